/*
 * Animates one property of an object from a start value to a target. The Tween functions find or
 * add a Tweener on the object and hand it a TweenAction, which it owns. Update() advances the
 * actions, removes the finished ones and only then calls their completion handlers. An action
 * reads its start value when its delay is over, not when it is created.
 */
#include "engine/tween/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Shared by all Tweeners, so an id is not repeated between objects.
int nextTweenId = 1;

// t is not clamped, so the Back and Elastic curves can carry the value beyond its ends.
Vector3 mix(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

}  // namespace

Vector3 TweenAction::read(GameObject& object) const {
    Transform* t = object.transform();
    switch (property_) {
        case TweenProperty::LocalPosition: return t->localPosition();
        case TweenProperty::AnchoredPosition: {
            // Without a RectTransform this reads as zero, and write() does nothing.
            const RectTransform* rt = object.getComponent<RectTransform>();
            return rt ? Vector3{rt->anchoredPosition.x, rt->anchoredPosition.y, 0} : Vector3{};
        }
        case TweenProperty::LocalScale: return t->localScale();
        case TweenProperty::LocalRotation: return t->localEulerAngles();
    }
    return {};
}

void TweenAction::write(GameObject& object, Vector3 v) const {
    Transform* t = object.transform();
    switch (property_) {
        case TweenProperty::LocalPosition: t->setLocalPosition(v); break;
        case TweenProperty::AnchoredPosition:
            if (RectTransform* rt = object.getComponent<RectTransform>()) rt->anchoredPosition = {v.x, v.y};
            break;
        case TweenProperty::LocalScale: t->setLocalScale(v); break;
        // Angles are mixed axis by axis, not along the shortest turn: from 350 to 10 passes
        // through 180.
        case TweenProperty::LocalRotation: t->setLocalEulerAngles(v); break;
    }
}

void TweenAction::advance(GameObject& object, float dt) {
    if (finished_) return;
    // A negative value means the delay has not been loaded. Once started_ is set the countdown is
    // skipped, so loading it again has no effect.
    if (delayLeft_ < 0) delayLeft_ = delay_;
    if (!started_) {
        // The frame that ends the delay passes its remainder on: a delay of 0.10 with steps of
        // 0.04 ends in the third frame, which animates for 0.02.
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        dt = -delayLeft_;  // the part of this frame past the delay
        // A start value given beforehand wins; otherwise the tween begins wherever the object is
        // now.
        if (!from_) from_ = read(object);
        started_ = true;
    }
    elapsed_ += dt;
    // One pass per finished leg, so long frames are handled: duration 1 and elapsed 2.3 flip twice
    // and leave 0.3 going forwards. Testing for a positive duration keeps the loop from running
    // forever.
    while (duration_ > 0 && elapsed_ >= duration_ && pingPong_) {
        elapsed_ -= duration_;
        backwards_ = !backwards_;
    }
    float t = duration_ > 0 ? elapsed_ / duration_ : 1;
    // A duration of 0 gives t = 1 and finishes at once, even with ping-pong, which otherwise runs
    // until cancelled.
    if (t >= 1 && !(pingPong_ && duration_ > 0)) {
        // Writes the target itself, so no rounding from the mix remains.
        write(object, to_);
        finished_ = true;
        return;
    }
    if (backwards_) t = 1 - t;
    write(object, mix(*from_, to_, evaluate(ease_, t)));
}

// The returned reference survives growth of the vector, since the action lives on the heap, but
// not the action's removal.
TweenAction& Tweener::add(std::unique_ptr<TweenAction> action) {
    action->id_ = nextTweenId++;
    actions_.push_back(std::move(action));
    return *actions_.back();
}

void Tweener::cancel(int id) {
    // A cancelled action is dropped without calling its completion handler, and the object keeps
    // the last value written.
    std::erase_if(actions_, [id](const auto& a) { return a->id() == id; });
}

void Tweener::cancelAll() { actions_.clear(); }

void Tweener::Update() {
    const float dt = Time::deltaTime();
    const std::size_t running = actions_.size();
    for (std::size_t i = 0; i < running; ++i) actions_[i]->advance(*gameObject(), dt);
    // Completion handlers run after the finished tweens are gone, so they may start or
    // cancel tweens of this object freely.
    std::vector<std::function<void()>> done;
    std::erase_if(actions_, [&done](const auto& a) {
        // The handler is moved out because erasing destroys the action that holds it.
        if (a->finished() && a->onComplete_) done.push_back(std::move(a->onComplete_));
        return a->finished();
    });
    for (auto& fn : done) fn();
}

namespace Tween {
namespace {

// The object must not be null. Starting a tween does not cancel earlier ones on the same property:
// while both are running, the one added later writes last and wins the frame.
TweenAction& start(GameObject* object, TweenProperty property, Vector3 to, float duration) {
    Tweener* runner = object->getComponent<Tweener>();
    if (!runner) runner = object->addComponent<Tweener>();
    return runner->add(std::make_unique<TweenAction>(property, to, duration));
}

}  // namespace

TweenAction& moveLocal(GameObject* object, Vector3 to, float duration) {
    return start(object, TweenProperty::LocalPosition, to, duration);
}
TweenAction& moveRect(RectTransform* rect, Vector2 to, float duration) {
    return start(rect->gameObject(), TweenProperty::AnchoredPosition, {to.x, to.y, 0}, duration);
}
TweenAction& scale(GameObject* object, Vector3 to, float duration) {
    return start(object, TweenProperty::LocalScale, to, duration);
}
TweenAction& rotateLocal(GameObject* object, Vector3 to, float duration) {
    return start(object, TweenProperty::LocalRotation, to, duration);
}

// Clears the actions but leaves the Tweener on the object for later tweens.
void cancel(GameObject* object) {
    if (Tweener* runner = object->getComponent<Tweener>()) runner->cancelAll();
}

std::size_t count(const GameObject* object) {
    const Tweener* runner = object->getComponent<Tweener>();
    return runner ? runner->count() : 0;
}

}  // namespace Tween
}  // namespace engine
