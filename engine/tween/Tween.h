#pragma once
// Tweens: move, scale and rotate scene objects and UI rectangles over time.
//
//     Tween::moveRect(banner, {0, -200}, 0.35f).setDelay(0.5f).setEase(Ease::OutBack);
//     Tween::scale(icon, {1.2f, 1.2f, 1}, 0.6f).setEase(Ease::PingPong).setLoopPingPong();
//     Tween::rotateLocal(wheel, {0, 0, 360}, 2).setFrom({0, 0, 0});
//
// A tween runs on a Tweener component added to its target object on first use, so it
// advances in game time (it stalls while the time scale is 0), pauses while the object is
// inactive and ends with the object. The start value is read when the delay is over,
// unless setFrom gave one. A ping-pong loop runs to the end, back to the start, and again,
// for ever (each way takes the duration); without it the tween ends on the target value.
// Rotations interpolate the three Euler angles (degrees) one by one, so 0 to 360 turns once.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/tween/Ease.h"

namespace engine {

class GameObject;
class RectTransform;

enum class TweenProperty { LocalPosition, AnchoredPosition, LocalScale, LocalRotation };

class TweenAction {
public:
    TweenAction(TweenProperty property, Vector3 to, float duration) : property_(property), to_(to), duration_(duration) {}

    TweenAction& setDelay(float seconds) { delay_ = seconds; return *this; }
    TweenAction& setEase(Ease ease) { ease_ = ease; return *this; }
    TweenAction& setLoopPingPong(bool on = true) { pingPong_ = on; return *this; }
    TweenAction& setFrom(Vector3 from) { from_ = from; return *this; }
    TweenAction& setOnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); return *this; }

    TweenProperty property() const { return property_; }
    Ease ease() const { return ease_; }
    float delay() const { return delay_; }
    float duration() const { return duration_; }
    bool loopsPingPong() const { return pingPong_; }
    Vector3 to() const { return to_; }
    bool finished() const { return finished_; }
    int id() const { return id_; }

    // Advances by dt game seconds and writes the value into `object`. Used by Tweener.
    void advance(GameObject& object, float dt);

private:
    friend class Tweener;
    Vector3 read(GameObject& object) const;
    void write(GameObject& object, Vector3 value) const;

    TweenProperty property_;
    Vector3 to_;
    float duration_;
    float delay_ = 0;
    Ease ease_ = Ease::Linear;
    bool pingPong_ = false;
    std::optional<Vector3> from_;
    std::function<void()> onComplete_;
    float elapsed_ = 0;     // seconds into the current run, delay excluded
    float delayLeft_ = -1;  // -1: not yet armed
    bool started_ = false;
    bool backwards_ = false;
    bool finished_ = false;
    int id_ = 0;
};

// Holds and runs the tweens of its object. Added by the Tween functions.
class Tweener : public Component {
public:
    TweenAction& add(std::unique_ptr<TweenAction> action);
    void cancel(int id);
    void cancelAll();
    std::size_t count() const { return actions_.size(); }
    void Update() override;

private:
    std::vector<std::unique_ptr<TweenAction>> actions_;
};

namespace Tween {

// Local position of an object (a 3D object; for UI rectangles use moveRect).
TweenAction& moveLocal(GameObject* object, Vector3 to, float duration);
// Anchored position of a UI rectangle (z unused).
TweenAction& moveRect(RectTransform* rect, Vector2 to, float duration);
TweenAction& scale(GameObject* object, Vector3 to, float duration);
// Local Euler angles, degrees.
TweenAction& rotateLocal(GameObject* object, Vector3 to, float duration);
// Stops every tween on the object, leaving it where it is.
void cancel(GameObject* object);
// The number of tweens running on the object.
std::size_t count(const GameObject* object);

}  // namespace Tween
}  // namespace engine
