#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

float easeValue(Ease ease, float t) {
    t = Mathf::clamp01(t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InOutSine: return 0.5f - 0.5f * std::cos(Mathf::PI * t);
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1;
            const float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

// ---------------------------------------------------------------- runner

int TweenRunner::add(TweenSpec spec) {
    spec.id = nextId_++;
    tweens_.push_back({spec});
    return spec.id;
}

TweenSpec* TweenRunner::find(int id) {
    for (Running& r : tweens_)
        if (r.spec.id == id) return &r.spec;
    return nullptr;
}

bool TweenRunner::running(int id) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [id](const Running& r) { return r.spec.id == id; });
}

Vector3 TweenRunner::read(const Transform* t, TweenProperty p) {
    switch (p) {
        case TweenProperty::Position: return t->position();
        case TweenProperty::LocalPosition: return t->localPosition();
        case TweenProperty::LocalScale: return t->localScale();
        case TweenProperty::LocalEulerAngles: return t->localEulerAngles();
    }
    return {};
}

void TweenRunner::write(Transform* t, TweenProperty p, Vector3 v) {
    switch (p) {
        case TweenProperty::Position: t->setPosition(v); break;
        case TweenProperty::LocalPosition: t->setLocalPosition(v); break;
        case TweenProperty::LocalScale: t->setLocalScale(v); break;
        case TweenProperty::LocalEulerAngles: t->setLocalEulerAngles(v); break;
    }
}

void TweenRunner::LateUpdate() {
    const float dt = Time::deltaTime();
    // A tween written to the same property later in the list wins, as the newest request should.
    for (std::size_t i = 0; i < tweens_.size();) {
        Running& r = tweens_[i];
        r.elapsed += dt;
        if (r.elapsed < r.spec.delay) {
            ++i;
            continue;
        }
        if (!r.started) {
            if (!r.spec.fromSet) r.spec.from = read(transform(), r.spec.property);
            r.started = true;
        }
        const float active = r.elapsed - r.spec.delay;
        const float duration = std::max(r.spec.duration, 1e-6f);
        float t = active / duration;
        bool done = false;
        if (r.spec.pingPong) {
            const float phase = std::fmod(t, 2.0f);
            t = phase <= 1 ? phase : 2 - phase;
        } else if (t >= 1) {
            t = 1;
            done = true;
        }
        const float k = easeValue(r.spec.ease, t);
        write(transform(), r.spec.property, r.spec.from + (r.spec.to - r.spec.from) * k);
        if (done) {
            tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// ---------------------------------------------------------------- handle

TweenSpec* TweenHandle::spec() const { return runner_ ? runner_->find(id_) : nullptr; }

TweenHandle& TweenHandle::setEase(Ease e) {
    if (TweenSpec* s = spec()) s->ease = e;
    return *this;
}
TweenHandle& TweenHandle::setDelay(float seconds) {
    if (TweenSpec* s = spec()) s->delay = std::max(0.0f, seconds);
    return *this;
}
TweenHandle& TweenHandle::setPingPong(bool on) {
    if (TweenSpec* s = spec()) s->pingPong = on;
    return *this;
}
TweenHandle& TweenHandle::setFrom(Vector3 from) {
    if (TweenSpec* s = spec()) {
        s->from = from;
        s->fromSet = true;
    }
    return *this;
}
bool TweenHandle::running() const { return runner_ && runner_->running(id_); }

// ---------------------------------------------------------------- entry points

namespace Tween {
namespace {
TweenHandle start(GameObject* object, TweenProperty property, Vector3 to, float duration) {
    if (!object) return {};
    TweenRunner* runner = object->getComponent<TweenRunner>();
    if (!runner) runner = object->addComponent<TweenRunner>();
    TweenSpec spec;
    spec.property = property;
    spec.to = to;
    spec.duration = std::max(0.0f, duration);
    return {runner, runner->add(spec)};
}
}  // namespace

TweenHandle move(GameObject* o, Vector3 to, float d) { return start(o, TweenProperty::Position, to, d); }
TweenHandle moveLocal(GameObject* o, Vector3 to, float d) { return start(o, TweenProperty::LocalPosition, to, d); }
TweenHandle scale(GameObject* o, Vector3 to, float d) { return start(o, TweenProperty::LocalScale, to, d); }
TweenHandle rotateLocal(GameObject* o, Vector3 to, float d) { return start(o, TweenProperty::LocalEulerAngles, to, d); }

void cancel(GameObject* object) {
    if (TweenRunner* r = object ? object->getComponent<TweenRunner>() : nullptr) r->cancelAll();
}
bool isTweening(GameObject* object) {
    const TweenRunner* r = object ? object->getComponent<TweenRunner>() : nullptr;
    return r && r->count() > 0;
}
}  // namespace Tween

}  // namespace engine
