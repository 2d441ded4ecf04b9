/*
 * Answers phone-style platform questions with POSIX calls: it starts a separate program for web
 * addresses, keeps a random device id in the SDK data folder, and reads the interface list for
 * reachability. The environment overrides are looked up afresh on each call, so a change takes
 * effect at once. The device id is cached per folder, so the data folder has to be set before the
 * first request if the stored id is wanted.
 */
#include "sdk/Platform.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/core/FileSave.h"
#include "sdk/SdkDataDir.h"

extern char** environ;

namespace sdk::Platform {
namespace {

constexpr const char* kApplicationIdentifier = "com.tarnu.flipsidemoto";
constexpr std::size_t kDeviceIdLength = 32;

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The unsigned char parameter matters: std::tolower is undefined for negative char values, which
// non-ASCII bytes can be.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool isDeviceId(const std::string& s) {
    return s.size() == kDeviceIdLength &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); });
}

std::string randomDeviceId() {
    std::random_device rd;  // the kernel's random source
    static const char* hex = "0123456789abcdef";
    std::string id;
    // Each 32-bit draw gives eight digits, lowest four bits first, so four draws fill the id. A
    // draw of 0x1a adds "a1000000".
    while (id.size() < kDeviceIdLength) {
        unsigned v = rd();
        for (int i = 0; i < 8 && id.size() < kDeviceIdLength; ++i, v >>= 4) id += hex[v & 0xf];
    }
    return id;
}

}  // namespace

bool isOpenableUrl(const std::string& url) {
    const auto colon = url.find("://");
    if (colon == std::string::npos) return false;
    const std::string scheme = lower(url.substr(0, colon));
    if (scheme != "http" && scheme != "https") return false;
    const std::string rest = url.substr(colon + 3);
    if (rest.empty() || rest[0] == '/' || rest[0] == '?' || rest[0] == '#') return false;  // no host
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

bool openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) {
        engine::Debug::logWarning("openUrl refused '" + url + "': only http and https addresses are opened");
        return false;
    }
    std::string opener = env("FLIPSIDE_URL_OPENER");
    if (opener.empty()) opener = kDefaultUrlOpener;
    std::string arg = url;
    char* argv[] = {opener.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // The call returns an error number instead of setting errno. Zero means the opener was
    // started, not that it managed to show the page.
    if (posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv, environ) != 0) {
        engine::Debug::logError("openUrl: cannot run " + opener);
        return false;
    }
    // Some openers stay until the browser closes; reap it off the main thread.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

std::string deviceUniqueIdentifier() {
    static std::string memoryId;           // without a data folder: one per run
    static std::filesystem::path cachedFor;
    static std::string cached;
    const std::filesystem::path& dir = dataDir();
    if (dir.empty()) {
        if (memoryId.empty()) memoryId = randomDeviceId();
        return memoryId;
    }
    // A changed data folder misses the cache, so the new folder's own id is read or made.
    if (!cached.empty() && cachedFor == dir) return cached;
    const std::filesystem::path file = dir / kDeviceIdFileName;
    std::string id;
    if (std::ifstream in(file); in) std::getline(in, id);
    // A missing, empty or damaged file ends up here alike, and its content is replaced by a new
    // id.
    if (!isDeviceId(id)) {
        id = randomDeviceId();
        std::string error;
        if (!engine::saveFileAtomically(file, id + "\n", error))
            engine::Debug::logError("cannot save the device id: " + error);
    }
    // Cached even when the save failed, so the id stays the same while this folder remains in use.
    cachedFor = dir;
    cached = id;
    return id;
}

Reachability internetReachability() {
    const std::string forced = lower(env("FLIPSIDE_REACHABILITY"));
    if (forced == "none") return Reachability::NotReachable;
    if (forced == "carrier") return Reachability::ReachableViaCarrierDataNetwork;
    if (forced == "lan") return Reachability::ReachableViaLocalAreaNetwork;

    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return Reachability::NotReachable;
    bool lan = false, carrier = false;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // An interface is listed once per address and ifa_addr may be null. Entries that carry
        // neither IPv4 nor IPv6 do not count as a connection.
        if (!a->ifa_addr || (a->ifa_addr->sa_family != AF_INET && a->ifa_addr->sa_family != AF_INET6)) continue;
        const unsigned flags = a->ifa_flags;
        if ((flags & IFF_LOOPBACK) || !(flags & IFF_UP) || !(flags & IFF_RUNNING)) continue;
        // Mobile broadband modems show up as wwan* (or ppp* for older dial-up style ones).
        const std::string name = a->ifa_name ? a->ifa_name : "";
        // rfind with position 0 is a prefix test: "wwan0" counts as carrier, while "eth0" and
        // "wlan0" count as lan.
        if (name.rfind("wwan", 0) == 0 || name.rfind("ppp", 0) == 0) carrier = true;
        else lan = true;
    }
    freeifaddrs(list);
    // A local network wins when both kinds are up. The answer tells that an interface is running
    // with an address; no connection is tried.
    if (lan) return Reachability::ReachableViaLocalAreaNetwork;
    if (carrier) return Reachability::ReachableViaCarrierDataNetwork;
    return Reachability::NotReachable;
}

std::string applicationIdentifier() { return kApplicationIdentifier; }

}  // namespace sdk::Platform
