/*
 * Turns analytics calls into JSON records and writes them to a local log through append, which
 * opens the file anew for each line. Events take a longer path: logEvent checks the collection
 * switch, names the event in the debug log, writes the record and then adds it to the in-memory
 * list that sentEvents and wasSent read. The switch and the list are shared by the whole process.
 */
#include "sdk/Analytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "sdk/SdkDataDir.h"

namespace sdk::Analytics {
namespace {

std::vector<Event>& events() {
    static std::vector<Event> list;
    return list;
}
bool& enabled() {
    static bool on = true;  // collection is on until the game turns it off
    return on;
}

std::string utcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    // The part beyond whole seconds: 1700000000123 % 1000 gives 123, printed as ".123".
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

// Appends one record; a file that cannot be written costs the record, never the game.
void append(nlohmann::ordered_json record) {
    const std::filesystem::path file = logFile();
    if (file.empty()) return;
    nlohmann::ordered_json line;
    line["time"] = utcNow();
    // The ordered object keeps insertion order, so a line starts with the time and then has the
    // record's fields as given.
    for (auto& [k, v] : record.items()) line[k] = std::move(v);
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (out) out << line.dump() << '\n';
    if (!out) {
        // Warns once per process, so a folder that stays unwritable does not flood the debug log.
        static bool warned = false;
        if (!warned) engine::Debug::logError("analytics: cannot write " + file.string());
        warned = true;
    }
}

}  // namespace

void setAnalyticsCollectionEnabled(bool on) {
    enabled() = on;
    append({{"type", "collection"}, {"enabled", on}});
}

bool collectionEnabled() { return enabled(); }

void setUserProperty(const std::string& name, const std::string& value) {
    append({{"type", "user_property"}, {"name", name}, {"value", value}});
}

void setUserId(const std::string& id) { append({{"type", "user_id"}, {"value", id}}); }

void setSessionTimeoutDuration(double seconds) { append({{"type", "session_timeout"}, {"seconds", seconds}}); }

void logEvent(const std::string& name, Parameters parameters) {
    // Only events obey the switch; user properties, the user id and the session timeout are still
    // recorded while it is off.
    if (!enabled()) return;
    std::string line = "analytics event " + name;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [k, v] : parameters) {
        line += " " + k + "=" + v;
        // A repeated key ends with its last value here, while the in-memory event keeps both
        // pairs.
        params[k] = v;
    }
    engine::Debug::log(line);
    append({{"type", "event"}, {"name", name}, {"params", std::move(params)}});
    // The parameters are moved away last, after the loop has copied them.
    events().push_back({name, std::move(parameters)});
}

std::filesystem::path logFile() {
    const std::filesystem::path& dir = dataDir();
    return dir.empty() ? std::filesystem::path{} : dir / kLogFileName;
}

const std::vector<Event>& sentEvents() { return events(); }

bool wasSent(const std::string& name) {
    for (const Event& e : events())
        if (e.name == name) return true;
    return false;
}

void clearSentEvents() { events().clear(); }

}  // namespace sdk::Analytics
