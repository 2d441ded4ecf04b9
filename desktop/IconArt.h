#pragma once
// The game's launcher icon, painted from shapes at any size: a red trial bike mid back-flip
// over a desert dune, on a rounded square of sky.
#include "engine/render/PixelImage.h"

namespace desktop {

// A size x size RGBA picture; outside the rounded square it is transparent.
engine::PixelImage paintIcon(int size);

}  // namespace desktop
