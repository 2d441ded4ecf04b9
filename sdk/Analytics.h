#pragma once
// Stand-in for the analytics SDK. Nothing leaves the machine: every call is appended as one
// JSON object per line to analytics.jsonl in the game's data folder (see SdkDataDir.h), where a
// player or a test can read exactly what would have been sent. Each line carries "time" (UTC,
// ISO 8601) and "type": "collection" (enabled), "user_property" (name, value), "user_id"
// (value), "session_timeout" (seconds) or "event" (name, params: an object in the order given).
// While collection is off, events are dropped. Events are also kept in memory, in order, and
// named in the debug log.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace sdk::Analytics {

using Parameters = std::vector<std::pair<std::string, std::string>>;

struct Event {
    std::string name;
    Parameters parameters;
};

// The log's file name in the data folder.
inline constexpr const char* kLogFileName = "analytics.jsonl";
// The predefined user property for how the player signed up.
inline constexpr const char* kUserPropertySignUpMethod = "sign_up_method";

void setAnalyticsCollectionEnabled(bool enabled);
bool collectionEnabled();
void setUserProperty(const std::string& name, const std::string& value);
void setUserId(const std::string& id);
// After this long without activity the next event counts as a new visit.
void setSessionTimeoutDuration(double seconds);
void logEvent(const std::string& name, Parameters parameters = {});

// The file records go to; empty while no data folder is set.
std::filesystem::path logFile();

// The events logged in this process (since clearSentEvents), oldest first.
const std::vector<Event>& sentEvents();
bool wasSent(const std::string& name);
void clearSentEvents();

}  // namespace sdk::Analytics
