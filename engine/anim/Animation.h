#pragma once
// Animation: a keyframed clip of its object's local position and rotation, played while the
// component is enabled. Enabling it starts the clip from the beginning; a clip that does not
// loop holds its last key. Keys are linear in position and in Euler angles (degrees).
//
// The clip advances with the physics steps, by the fixed step each time, not with the drawn
// frames: what rides or meets a lift or a door sees it in the same place at every step,
// whatever the frame rate.
//
// Scenes build it disabled when something along the track switches it on (a lift, a door).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

class Animation : public Component {
public:
    struct Key {
        float time = 0;            // seconds from the start of the clip
        Vector3 localPosition{};
        Vector3 localEulerAngles{};
    };

    // Keys in rising time order (sorted when set).
    void setKeys(std::vector<Key> keys);
    const std::vector<Key>& keys() const { return keys_; }
    bool loop() const { return loop_; }
    void setLoop(bool on) { loop_ = on; }
    float length() const { return keys_.empty() ? 0 : keys_.back().time; }
    float time() const { return time_; }
    bool isPlaying() const { return isActiveAndEnabled() && (loop_ || time_ < length()); }

    // The pose of the clip at `t` seconds (wrapped when looping).
    Key sample(float t) const;

    void OnEnable() override;
    void FixedUpdate() override;

private:
    void apply();
    std::vector<Key> keys_;
    bool loop_ = false;
    float time_ = 0;
};

}  // namespace engine
