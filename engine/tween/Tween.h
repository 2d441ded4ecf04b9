#pragma once
// Value tweens on scene objects: move (world or local), scale and rotate over a duration, with
// a delay, an ease and an optional ping-pong loop. A tween runs in game time on its object's
// TweenRunner (added on first use), so it stalls while the time scale is 0 and ends with the
// object (deactivating the object pauses it).
//
//   Tween::moveLocal(door, {0, 3, 0}, 0.8f);
//   Tween::scale(badge, {1.2f, 1.2f, 1}, 0.4f).setEase(Ease::InOutSine).setPingPong();
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InOutSine, OutBack };

// The ease every tween starts with.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction for a linear fraction t in [0, 1].
float easeValue(Ease ease, float t);

enum class TweenProperty { Position, LocalPosition, LocalScale, LocalEulerAngles };

struct TweenSpec {
    TweenProperty property = TweenProperty::LocalPosition;
    Vector3 from{}, to{};
    bool fromSet = false;  // otherwise the start value is read when the delay ends
    float duration = 0;
    float delay = 0;
    Ease ease = kDefaultEase;
    bool pingPong = false;  // back and forth for ever
    int id = 0;
};

class TweenRunner;

// A handle to adjust a tween right after it was made (before its first frame).
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(TweenRunner* runner, int id) : runner_(runner), id_(id) {}
    TweenHandle& setEase(Ease e);
    TweenHandle& setDelay(float seconds);
    TweenHandle& setPingPong(bool on = true);
    TweenHandle& setFrom(Vector3 from);
    int id() const { return id_; }
    bool running() const;

private:
    TweenSpec* spec() const;
    Ref<TweenRunner> runner_;
    int id_ = 0;
};

// Holds and advances the tweens of one object, each frame after the object's updates.
class TweenRunner : public Component {
public:
    int add(TweenSpec spec);
    TweenSpec* find(int id);
    bool running(int id) const;
    std::size_t count() const { return tweens_.size(); }
    void cancelAll() { tweens_.clear(); }
    void LateUpdate() override;

private:
    struct Running {
        TweenSpec spec;
        float elapsed = 0;
        bool started = false;
    };
    static Vector3 read(const Transform* t, TweenProperty p);
    static void write(Transform* t, TweenProperty p, Vector3 v);
    std::vector<Running> tweens_;
    int nextId_ = 1;
};

namespace Tween {
TweenHandle move(GameObject* object, Vector3 worldTo, float duration);
TweenHandle moveLocal(GameObject* object, Vector3 localTo, float duration);
TweenHandle scale(GameObject* object, Vector3 to, float duration);
// Local Euler angles in degrees, interpolated component by component (no short-way wrap).
TweenHandle rotateLocal(GameObject* object, Vector3 eulerTo, float duration);
// Stops every tween of the object where it is.
void cancel(GameObject* object);
bool isTweening(GameObject* object);
}  // namespace Tween

}  // namespace engine
