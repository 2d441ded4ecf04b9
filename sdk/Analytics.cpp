#include "sdk/Analytics.h"

#include "engine/core/Debug.h"

namespace sdk::Analytics {
namespace {
std::vector<Event>& events() {
    static std::vector<Event> list;
    return list;
}
}  // namespace

void logEvent(const std::string& name, std::vector<std::pair<std::string, std::string>> parameters) {
    std::string line = "analytics event " + name;
    for (const auto& [k, v] : parameters) line += " " + k + "=" + v;
    engine::Debug::log(line);
    events().push_back({name, std::move(parameters)});
}

const std::vector<Event>& sentEvents() { return events(); }

bool wasSent(const std::string& name) {
    for (const Event& e : events())
        if (e.name == name) return true;
    return false;
}

void clearSentEvents() { events().clear(); }

}  // namespace sdk::Analytics
