#pragma once
#include "engine/physics/AxialCollider.h"

namespace engine {

// A solid cylinder along a local axis (direction 0 = x, 1 = y, 2 = z); wheels use direction 2.
// Default 1 m long, 0.5 m radius.
class CylinderCollider : public AxialCollider {
public:
    CylinderCollider() : AxialCollider(Ends::Flat, 1.0f) {}
};

}  // namespace engine
