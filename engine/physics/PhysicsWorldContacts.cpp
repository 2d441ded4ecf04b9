/*
 * Turns Bullet's contact points into one touch per collider pair and tells components when pairs
 * begin or, for triggers, end. After a sub-step, collectTouches builds a sorted list, compares it
 * with the previous one in touching_ and queues the differences in events_. deliver later empties
 * that queue into the callbacks of both sides. The order set by Touch::before must hold in
 * touching_ at all times, because both the lookup and the comparison depend on it. contactAdded
 * works apart from this, setting friction and bounciness while Bullet creates contacts.
 */
#include "engine/physics/PhysicsWorld.h"
// Contacts: the material combine, touches collected after each sub-step, and the events they raise.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <vector>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsConstants.h"
#include "engine/physics/Rigidbody.h"

namespace engine {


using namespace bullet;
namespace PC = PhysicsConstants;

namespace {
const Collider* colliderOfWrapper(const btCollisionObjectWrapper* w) {
    // For a compound, Bullet's wrapper carries the child shape, so the part is found directly.
    if (auto* c = static_cast<const Collider*>(w->getCollisionShape()->getUserPointer())) return c;
    return PhysicsWorld::colliderOf(w->getCollisionObject(), -1);  // a triangle of a mesh
}
}  // namespace

bool PhysicsWorld::contactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                const btCollisionObjectWrapper* w1, int, int) {
    const Collider* a = colliderOfWrapper(w0);
    const Collider* b = colliderOfWrapper(w1);
    // Without both colliders, the values Bullet combined itself stay in place.
    if (!a || !b) return true;
    // Mean of the two, as the usual engine's default material combine.
    cp.m_combinedFriction = 0.5f * (a->friction() + b->friction());
    cp.m_combinedRestitution = 0.5f * (a->bounciness() + b->bounciness());
    return true;
}

// ---------------------------------------------------------------- contacts and events

void PhysicsWorld::forgetPairs(const Collider* c) {
    auto gone = [c](const Touch& t) { return t.a == c || t.b == c; };
    // remove_if keeps the remaining touches in order, so the list can still be searched and
    // merged.
    touching_.erase(std::remove_if(touching_.begin(), touching_.end(), gone), touching_.end());
}

bool PhysicsWorld::Touch::before(const Collider* x, const Collider* y) {
    // Unlike addresses, creation order does not make the order of events depend on memory layout.
    return x->creationOrder_ < y->creationOrder_;
}

void PhysicsWorld::collectTouches() {
    touchingNext_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            Collider* c0 = colliderOf(m->getBody0(), pt.m_index0);
            Collider* c1 = colliderOf(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // A fixed order within the pair makes it the same touch whichever object Bullet puts
            // first.
            const bool swapped = Touch::before(c1, c0);
            Touch t{};
            t.a = swapped ? c1 : c0;
            t.b = swapped ? c0 : c1;
            const bool was = std::binary_search(touching_.begin(), touching_.end(), t);
            // A new pair must actually meet, at distance 0 or less, while a known pair lasts until
            // the gap exceeds TouchReleaseDistance. This keeps a tiny bounce from raising a fresh
            // enter event.
            if (pt.getDistance() > (was ? PC::TouchReleaseDistance : 0.0f)) continue;
            t.trigger = t.a->trigger_ || t.b->trigger_;
            t.point = fromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body1 towards body0.
            const Vector3 n = fromBt(pt.m_normalWorldOnB);
            // Negated along with the swap, so that it still points from b towards a.
            t.normal = swapped ? -n : n;
            auto pointVelocity = [&](const Collider* c) {
                const Rigidbody* r = c->body_;
                if (!r) return Vector3{};
                const Vector3 arm = t.point - fromBt(r->body_->getCenterOfMassPosition());
                // The stored velocity is used because Bullet's current one already includes the
                // contact's response. Spin adds to it: (0, 0, 2) rad/s with an arm of (3, 0, 0)
                // gives (0, 6, 0).
                return r->previousVelocity_ + cross(r->previousAngularVelocity_, arm);
            };
            t.relativeVelocity = pointVelocity(t.b) - pointVelocity(t.a);
            touchingNext_.push_back(t);
        }
    }
    // Several points of one pair collapse into the first one found, which the stable sort keeps in
    // front.
    std::stable_sort(touchingNext_.begin(), touchingNext_.end());
    touchingNext_.erase(std::unique(touchingNext_.begin(), touchingNext_.end(),
                                    [](const Touch& x, const Touch& y) { return x.a == y.a && x.b == y.b; }),
                        touchingNext_.end());

    // Compare with the last sub-step: new pairs enter, missing trigger pairs exit.
    auto prev = touching_.begin();
    auto next = touchingNext_.begin();
    while (prev != touching_.end() || next != touchingNext_.end()) {
        // Both lists are sorted, so one pass finds the differences. Going from {1-2, 1-4} to {1-2,
        // 1-3}, pair 1-2 is silent, 1-3 enters, and 1-4 exits if it was a trigger pair.
        if (next == touchingNext_.end() || (prev != touching_.end() && *prev < *next)) {
            if (prev->trigger) events_.push_back({Event::TriggerExit, prev->a, prev->b, {}, {}, {}});
            ++prev;
        } else if (prev == touching_.end() || *next < *prev) {
            events_.push_back({next->trigger ? Event::TriggerEnter : Event::CollisionEnter, next->a, next->b,
                               next->point, next->normal, next->relativeVelocity});
            ++next;
        } else {
            ++prev;
            ++next;
        }
    }
    std::swap(touching_, touchingNext_);
}

namespace {
// The objects told about a contact of `self`: its own, and its body's when that is another one.
template <class Fn>
void forEachReceiver(Collider* self, Rigidbody* body, Fn&& fn) {
    // Targets are gathered before any callback runs, since a handler may change the component
    // lists. Each is checked again just before its call.
    std::vector<Ref<Component>> targets;
    GameObject* objects[2] = {self->gameObject(), body ? body->gameObject() : nullptr};
    if (objects[1] == objects[0]) objects[1] = nullptr;
    for (GameObject* o : objects) {
        if (!o) continue;
        for (const auto& c : o->components())
            if (c.get() != o->transform()) targets.emplace_back(c.get());
    }
    for (const Ref<Component>& r : targets) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (!fn(c)) return;
    }
}
}  // namespace

void PhysicsWorld::deliver() {
    if (events_.empty()) return;
    // Moved out first, so events queued during a callback go into a fresh list and not the one
    // being walked.
    auto events = std::move(events_);
    events_.clear();
    for (const Event& e : events) {
        for (int side = 0; side < 2; ++side) {
            const Ref<Collider>& selfRef = side == 0 ? e.a : e.b;
            const Ref<Collider>& otherRef = side == 0 ? e.b : e.a;
            Collider* self = selfRef.get();
            // Once either collider is gone, neither side hears any more of this event.
            if (!self || !otherRef) break;
            const float sign = side == 0 ? 1.0f : -1.0f;
            forEachReceiver(self, self->body_, [&](Component* c) {
                // Looked up again for each receiver, because the previous callback may have
                // destroyed it.
                Collider* other = otherRef.get();
                if (!other) return false;
                switch (e.kind) {
                    case Event::TriggerEnter:
                        c->OnTriggerEnter(other);
                        break;
                    case Event::TriggerExit:
                        c->OnTriggerExit(other);
                        break;
                    case Event::CollisionEnter: {
                        Collision col;
                        col.collider = other;
                        col.rigidbody = other->body_;
                        col.gameObject = other->gameObject();
                        col.point = e.point;
                        // With the sign, each side sees the normal pointing towards itself and the
                        // velocity of the other relative to its own.
                        col.normal = e.normal * sign;
                        col.relativeVelocity = e.relativeVelocity * sign;
                        c->OnCollisionEnter(col);
                        break;
                    }
                }
                return true;
            });
        }
    }
}

}  // namespace engine
