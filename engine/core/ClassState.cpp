#include "engine/core/ClassState.h"

namespace engine::ClassState {

namespace {
struct Entry {
    std::string name;
    std::function<void()> reset;
};
// Built on first use: slots register from static initialisers of other files.
std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}
}  // namespace

void add(std::string name, std::function<void()> reset) { entries().push_back({std::move(name), std::move(reset)}); }

void resetAll() {
    for (const Entry& e : entries()) e.reset();
}

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const Entry& e : entries()) out.push_back(e.name);
    return out;
}

}  // namespace engine::ClassState
