/*
 * Turns key codes into names and names back into key codes. keyName() works out letters, digits
 * and function keys from their offset in the enum and looks the rest up in a table. keyFromName()
 * searches a list built once from keyName(), so both directions share one spelling.
 */
#include "engine/input/KeyNames.h"

#include <vector>

namespace engine {
namespace {

constexpr int kCount = static_cast<int>(KeyCode::Count);

// Indexed by the offset from KeyCode::Space, so the entries must keep the order of the enumerators
// from Space to DownArrow.
const char* const kNamed[] = {"Space",      "Return",      "Escape",      "Backspace", "Tab",
                              "LeftShift",  "RightShift",  "LeftControl", "RightControl",
                              "Left",       "Right",       "Up",          "Down"};

}  // namespace

std::string keyName(KeyCode key) {
    const int k = static_cast<int>(key);
    if (k >= static_cast<int>(KeyCode::A) && k <= static_cast<int>(KeyCode::Z))
        return std::string(1, static_cast<char>('A' + (k - static_cast<int>(KeyCode::A))));
    if (k >= static_cast<int>(KeyCode::Alpha0) && k <= static_cast<int>(KeyCode::Alpha9))
        return std::string(1, static_cast<char>('0' + (k - static_cast<int>(KeyCode::Alpha0))));
    if (k >= static_cast<int>(KeyCode::Space) && k <= static_cast<int>(KeyCode::DownArrow))
        return kNamed[k - static_cast<int>(KeyCode::Space)];
    if (k >= static_cast<int>(KeyCode::F1) && k <= static_cast<int>(KeyCode::F12))
        return "F" + std::to_string(k - static_cast<int>(KeyCode::F1) + 1);
    return {};
}

KeyCode keyFromName(std::string_view name) {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all(kCount);
        for (int k = 1; k < kCount; ++k) all[k] = keyName(static_cast<KeyCode>(k));
        return all;
    }();
    // Codes that keyName() gives no name have empty entries in the list, and an empty name would
    // match the first of them.
    if (name.empty()) return KeyCode::None;
    for (int k = 1; k < kCount; ++k)
        if (names[k] == name) return static_cast<KeyCode>(k);
    return KeyCode::None;
}

}  // namespace engine
