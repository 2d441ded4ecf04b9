// Where the game looks for its assets: the override, the copy installed beside the binary,
// then the source tree it was built from.
#include <gtest/gtest.h>

#include <filesystem>

#include "scenes/readers/AssetsDir.h"
#include "tests/support/TempDir.h"

namespace {

TEST(SceneAssetsDir, OverrideThenInstalledCopyThenBuildTree) {
    TempDir root;
    namespace fs = std::filesystem;
    // An installed prefix: bin/ beside share/flipside/levels.
    fs::create_directories(root / "usr/bin");
    fs::create_directories(root / "usr/share/flipside/levels");
    // A build folder's binary: nothing installed beside it.
    fs::create_directories(root / "build/app");
    // A share/flipside that is not a game's assets folder (no levels).
    fs::create_directories(root / "other/bin");
    fs::create_directories(root / "other/share/flipside");
    const std::string installed = (root / "usr/share/flipside").string();
    struct Case {
        const char* what;
        std::string environment;
        fs::path executableDir;
        std::string expected;
    } cases[] = {
        {"installed game", "", root / "usr/bin", installed},
        {"installed game, folder with a trailing slash", "", root / "usr/bin/", installed},
        {"installed game with an override", "/my/assets", root / "usr/bin", "/my/assets"},
        {"build-folder game", "", root / "build/app", "/src/assets"},
        {"build-folder game with an override", "/my/assets", root / "build/app", "/my/assets"},
        {"a share/flipside without levels is not the assets", "", root / "other/bin", "/src/assets"},
        {"binary's folder unknown", "", fs::path(), "/src/assets"},
    };
    for (const Case& c : cases) {
        const scenes::AssetsDirSources sources{c.environment, c.executableDir, "/src/assets"};
        EXPECT_EQ(scenes::resolveAssetsDir(sources), c.expected) << c.what;
    }
}

TEST(SceneAssetsDir, TheTestBinaryFindsTheSourceTreeAssets) {
    scenes::AssetsDirSources sources = scenes::AssetsDirSources::fromProcess();
    sources.environment.clear();
    EXPECT_EQ(scenes::resolveAssetsDir(sources), FLIPSIDE_ASSETS_DIR) << "nothing is installed beside a build folder";
    EXPECT_TRUE(std::filesystem::is_directory(sources.executableDir)) << sources.executableDir;
}

}  // namespace
