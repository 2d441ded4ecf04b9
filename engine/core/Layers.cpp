#include "engine/core/Layers.h"

#include <array>

#include "engine/core/ClassState.h"

namespace engine::Layers {
namespace {
std::array<std::string, Count> builtInNames() {
    std::array<std::string, Count> t{};
    t[0] = "Default";
    t[1] = "TransparentFX";
    t[2] = "Ignore Raycast";
    t[4] = "Water";
    t[5] = "UI";
    t[8] = "Motorcycle";
    t[9] = "Ragdoll";
    t[10] = "AI";
    t[11] = "Track";
    t[12] = "Trigger";
    return t;
}
// Built on first use: other files' static initialisers may ask for a layer.
std::array<std::string, Count>& names() {
    static std::array<std::string, Count> table = builtInNames();
    return table;
}
// A layer defined while one engine ran is gone in the next.
const ClassSlot namesSlot = ClassSlot::resetBy("Layers names", [] { names() = builtInNames(); });
}  // namespace

int nameToLayer(const std::string& name) {
    if (name.empty()) return -1;
    for (int i = 0; i < Count; ++i)
        if (names()[i] == name) return i;
    return -1;
}

std::string layerToName(int layer) { return layer >= 0 && layer < Count ? names()[layer] : std::string{}; }

void define(int layer, const std::string& name) {
    if (layer >= 0 && layer < Count) names()[layer] = name;
}

unsigned mask(std::initializer_list<const char*> list) {
    unsigned m = 0;
    for (const char* n : list) {
        const int l = nameToLayer(n);
        if (l >= 0) m |= 1u << l;
    }
    return m;
}

}  // namespace engine::Layers
