/*
 * Enabling restarts the glide from wherever the object then stands.
 */
#include "track/Move.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace engine;

void Move::OnEnable() {
    from_ = transform()->localPosition();
    elapsed_ = 0;
}

void Move::FixedUpdate() {
    if (!gliding()) return;
    elapsed_ += Time::fixedDeltaTime();
    // Capped at 1 so the last step lands on finalPos; 0.4 s in, t is 0.5.
    const float t = std::min(1.0f, elapsed_ / kSeconds);
    transform()->setLocalPosition(from_ + (finalPos - from_) * t);
}

void Move::GetValues() { finalPos = transform()->localPosition(); }
