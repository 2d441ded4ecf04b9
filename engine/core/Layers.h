#pragma once
// Named physics/render layers (0..31). "Default" is 0; the game's layers are defined up front.
#include <string>

namespace engine::Layers {

inline constexpr int Count = 32;

// Index of a named layer, or -1 when no layer has that name.
int nameToLayer(const std::string& name);
std::string layerToName(int layer);
// Names a layer slot; used by scene set-up for project-specific layers.
void define(int layer, const std::string& name);
// Bit mask of the named layers; unknown names are skipped.
unsigned mask(std::initializer_list<const char*> names);

}  // namespace engine::Layers
