#pragma once
// Checks shared by the install and package tests: what an installed game's prefix holds, and
// that the game runs from it alone.
#include <filesystem>
#include <string>

namespace installed {

inline constexpr const char* kAppId = "com.tarnu.flipsidemoto";
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Every file a player's system needs, relative to the prefix.
void expectEveryFile(const std::filesystem::path& prefix);
// Each hicolor size is a picture of that size: transparent corners, an opaque middle, the red bike.
void expectIconsAtEverySize(const std::filesystem::path& prefix);
// The launcher entry and the AppStream metadata pass their validators.
void expectDesktopFilesValidate(const std::filesystem::path& prefix);
// `flipside --version` and a headless ride of Desert 1 work from the prefix's own files, with
// no help from the source tree: without its installed level the ride is refused, and
// $FLIPSIDE_ASSETS still overrides.
void expectGameRunsFromPrefix(const std::filesystem::path& prefix, const std::filesystem::path& dataDir);

}  // namespace installed
