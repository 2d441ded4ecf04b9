#pragma once
#include "engine/physics/AxialCollider.h"

namespace engine {

// A capsule along a local axis (direction 0 = x, 1 = y, 2 = z). height() is the full length
// including both caps; a height below 2·radius gives a sphere. Default 2 m long, 0.5 m radius.
class CapsuleCollider : public AxialCollider {
public:
    CapsuleCollider() : AxialCollider(Ends::Round, 2.0f) {}
};

}  // namespace engine
