#pragma once
// Stand-in for the analytics SDK: events are recorded in order and written to the debug log,
// so tests and support can see exactly what would have been sent.
#include <string>
#include <utility>
#include <vector>

namespace sdk::Analytics {

struct Event {
    std::string name;
    std::vector<std::pair<std::string, std::string>> parameters;
};

void logEvent(const std::string& name, std::vector<std::pair<std::string, std::string>> parameters = {});
const std::vector<Event>& sentEvents();
bool wasSent(const std::string& name);
void clearSentEvents();

}  // namespace sdk::Analytics
