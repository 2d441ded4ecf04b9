#pragma once
// The folder the running executable lives in, so an installed game finds the files installed
// beside it (bin/../share/flipside) wherever it was installed to.
#include <filesystem>

namespace engine {

// Empty when the platform cannot tell.
std::filesystem::path executableDir();

}  // namespace engine
