/*
 * Chooses the data folder, creates it and opens the profile store inside it. The inputs are first
 * copied into a DataDirSources, the choice is then made from that copy alone without touching the
 * disk, and only the chosen folder is created. If no folder can be used, the reason found on the
 * way goes to the log and into an in-memory store.
 */
#include "engine/prefs/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/core/Debug.h"

namespace engine {
namespace {

// Unset and empty variables both come back as "", so callers need only test empty().
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The account's home folder from the user database, for processes started without HOME.
std::string accountHome() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no size to suggest; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry is not an error: the call returns 0 and leaves `found` null.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return "";
    // pw_dir points into `buffer`, so it must be copied into the returned string before the buffer
    // is destroyed.
    return found->pw_dir;
}

}  // namespace

DataDirSources DataDirSources::fromEnvironment(std::string commandLine) {
    DataDirSources sources;
    sources.commandLine = std::move(commandLine);
    sources.flipsideDataDir = environment("FLIPSIDE_DATA_DIR");
    sources.xdgDataHome = environment("XDG_DATA_HOME");
    sources.home = environment("HOME");
    if (sources.home.empty()) sources.home = accountHome();
    return sources;
}

std::filesystem::path resolveDataDir(const DataDirSources& sources) {
    namespace fs = std::filesystem;
    // The two explicit choices are taken as given: they may be relative, and kDataDirName is not
    // appended.
    if (!sources.commandLine.empty()) return sources.commandLine;
    if (!sources.flipsideDataDir.empty()) return sources.flipsideDataDir;
    // With xdgDataHome "data" and home "/home/p", this test fails and the result is
    // "/home/p/.local/share/flipside".
    if (!sources.xdgDataHome.empty() && fs::path(sources.xdgDataHome).is_absolute())
        return fs::path(sources.xdgDataHome) / kDataDirName;
    if (!sources.home.empty()) return fs::path(sources.home) / ".local" / "share" / kDataDirName;
    return {};
}

bool ensureDir(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    if (!std::filesystem::is_directory(dir, ec)) {
        error = "not a folder";
        return false;
    }
    return true;
}

std::shared_ptr<PrefStore> openProfileStore(const std::string& commandLineDataDir) {
    const std::filesystem::path dir = resolveDataDir(DataDirSources::fromEnvironment(commandLineDataDir));
    std::string error;
    // Tested before ensureDir so that an empty path gets a message telling the player what to set.
    if (dir.empty()) {
        error = "no data folder: set FLIPSIDE_DATA_DIR or HOME, or pass --data-dir";
    } else if (ensureDir(dir, error)) {
        return PrefStore::open(dir / kProfileFileName);
    }
    Debug::logError("Cannot use the data folder '" + dir.string() + "' (" + error +
                    "); this session keeps the profile in memory and saves nothing");
    return PrefStore::openInMemory("the data folder " + dir.string() + " cannot be used (" + error + ")");
}

}  // namespace engine
