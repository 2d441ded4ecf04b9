/*
 * Turns elapsed fixed steps into a pose on the object's transform. Enabling rewinds the clock and
 * applies the first pose at once; each fixed step then advances the clock, samples the sorted keys
 * and writes the result. With no keys the transform is left alone.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void Animation::setKeys(std::vector<Key> keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

Animation::Key Animation::sample(float t) const {
    if (keys_.empty()) return {};
    const float len = length();
    if (loop_ && len > 0) t = std::fmod(std::max(0.0f, t), len);
    if (t <= keys_.front().time) return keys_.front();
    if (t >= keys_.back().time) return keys_.back();
    // The early returns leave t strictly between the first and last key times, so next and its
    // predecessor both exist. With keys at 0 and 2 s, t = 0.5 gives f = 0.25.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    const float f = span > 0 ? (t - a.time) / span : 1;
    return {t, a.localPosition + (b.localPosition - a.localPosition) * f,
            a.localEulerAngles + (b.localEulerAngles - a.localEulerAngles) * f};
}

void Animation::apply() {
    if (keys_.empty()) return;
    const Key k = sample(time_);
    transform()->setLocalPosition(k.localPosition);
    transform()->setLocalEulerAngles(k.localEulerAngles);
}

void Animation::OnEnable() {
    time_ = 0;
    apply();
}

void Animation::FixedUpdate() {
    time_ += Time::fixedDeltaTime();
    if (!loop_) time_ = std::min(time_, length());
    apply();
}

}  // namespace engine
