#pragma once
// The player's picture quality choice, kept in the profile under "PictureQuality"
// (0 auto, 1 low, 2 medium, 3 high; a missing or unknown value reads as auto).
//
// A settings screen reads it with get() and changes it with set(), which stores the choice and
// hands it to the renderer at once; the game applies the stored choice at start-up with apply().
// Like every profile accessor, each call reads or writes the store at that moment.
#include "engine/render/PictureQuality.h"

namespace PictureQualitySetting {

engine::PictureQuality get();
// Stores `quality` and applies it. False when the profile could not be written (the renderer
// still uses it for this session).
bool set(engine::PictureQuality quality);
// Applies the stored choice to the running engine's renderer.
void apply();

}  // namespace PictureQualitySetting
