/*
 * Gathers the candidate folders from the process, then picks one by rule; only the installed
 * folder is checked on disk.
 */
#include "scenes/readers/AssetsDir.h"

#include <cstdlib>
#include <system_error>

#include "engine/platform/ExecutableDir.h"

namespace scenes {

AssetsDirSources AssetsDirSources::fromProcess() {
    AssetsDirSources s;
    if (const char* env = std::getenv("FLIPSIDE_ASSETS")) s.environment = env;
    s.executableDir = engine::executableDir();
    s.buildTree = FLIPSIDE_ASSETS_DIR;
    return s;
}

std::string resolveAssetsDir(const AssetsDirSources& s) {
    if (!s.environment.empty()) return s.environment;
    if (!s.executableDir.empty()) {
        // Every assets folder has its levels; a stray share/flipside without them is not ours.
        const std::filesystem::path installed = (s.executableDir / FLIPSIDE_ASSETS_FROM_BINARY).lexically_normal();
        std::error_code ec;
        // With an error code the test returns false instead of throwing, so an unreadable folder
        // falls through to the build tree.
        if (std::filesystem::is_directory(installed / "levels", ec)) {
            std::string dir = installed.string();
            // Callers append "/" themselves; the size test keeps a bare root "/" from becoming
            // empty.
            if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
            return dir;
        }
    }
    return s.buildTree;
}

}  // namespace scenes
