/*
 * Holds one process-wide folder path for the SDK's files, empty until set. useDataDir() resolves
 * and creates the folder before handing it to setDataDir(), and dataDir() returns a reference that
 * shows later changes.
 */
#include "sdk/SdkDataDir.h"

#include "engine/core/Debug.h"
#include "engine/prefs/DataDir.h"

namespace sdk {
namespace {
std::filesystem::path& current() {
    static std::filesystem::path dir;
    return dir;
}
}  // namespace

bool useDataDir(const std::string& commandLineDataDir) {
    const std::filesystem::path dir =
        engine::resolveDataDir(engine::DataDirSources::fromEnvironment(commandLineDataDir));
    std::string error = "no data folder";
    if (!dir.empty() && engine::ensureDir(dir, error)) {
        setDataDir(dir);
        return true;
    }
    engine::Debug::logError("SDK files cannot use the data folder '" + dir.string() + "' (" + error +
                            "); analytics and the device id stay in memory");
    // Clears a folder set earlier, so a failed call does not leave the old one in use.
    setDataDir({});
    return false;
}

void setDataDir(const std::filesystem::path& dir) { current() = dir; }

const std::filesystem::path& dataDir() { return current(); }

}  // namespace sdk
