#pragma once
// The pop-up template the ads manager copies for every pop-up: a dimmed backdrop over the
// whole canvas with a window holding the picture on the left, the heading and instruction on
// the right, the two buttons below and a bottom line under them.
#include "engine/core/Template.h"

namespace services {

engine::Template dialogBoxTemplate();

}  // namespace services
