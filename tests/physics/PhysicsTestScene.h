/*
 * Gives physics tests a fixture that owns an Engine, plus helpers that put objects, colliders and
 * bodies into it. Googletest builds a new fixture for each test, so no scene carries over. The
 * helpers return raw pointers that the fixture never deletes. A test builds its scene first, then
 * either queries it or calls steps() and reads what a ContactLog gathered.
 */
#pragma once
// A tiny scene builder for physics tests: a fresh Engine per case, one fixed step per tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/core/Time.h"

namespace physics_test {

using namespace engine;

// Records the contact callbacks its object receives, as "enter:<other object>" and the like.
class ContactLog : public Component {
public:
    std::vector<std::string> entries;
    // Grows together with the "collide:" entries, so the nth collision belongs to the nth such
    // entry.
    std::vector<Collision> collisions;
    void OnTriggerEnter(Collider* other) override { entries.push_back("enter:" + other->gameObject()->name()); }
    void OnTriggerExit(Collider* other) override { entries.push_back("exit:" + other->gameObject()->name()); }
    void OnCollisionEnter(const Collision& c) override {
        entries.push_back("collide:" + c.gameObject->name());
        collisions.push_back(c);
    }
    // Matches whole entries, so the argument needs its prefix, as in "enter:zone".
    int count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : entries) n += e == entry ? 1 : 0;
        return n;
    }
};

class PhysicsScene : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    // The engine member is already constructed by now, so clearing here also drops messages logged
    // while it started.
    void SetUp() override {
        Debug::setEcho(false);
        Debug::clearCapture();
    }

    PhysicsWorld& world() { return PhysicsWorld::current(); }
    // n frames of one fixed step each.
    void steps(int n) { engine.runFrames(n, kStep); }

    GameObject* object(const std::string& name, Vector3 pos, Transform* parent = nullptr) {
        GameObject* o = GameObject::create(name, parent);
        o->transform()->setPosition(pos);
        return o;
    }
    // The position is the box's centre and the size its full edge lengths.
    BoxCollider* box(const std::string& name, Vector3 pos, Vector3 size, Transform* parent = nullptr) {
        auto* c = object(name, pos, parent)->addComponent<BoxCollider>();
        c->setSize(size);
        return c;
    }
    SphereCollider* sphere(const std::string& name, Vector3 pos, float radius, Transform* parent = nullptr) {
        auto* c = object(name, pos, parent)->addComponent<SphereCollider>();
        c->setRadius(radius);
        return c;
    }
    // A static ground slab whose top face is at y = 0.
    BoxCollider* ground(const std::string& name = "ground") {
        // Centred at -0.5 with thickness 1, so the top is at -0.5 + 0.5 = 0. It reaches 50 units
        // from the origin along x and z.
        BoxCollider* g = box(name, {0, -0.5f, 0}, {100, 1, 100});
        g->gameObject()->setTag("Ground");
        return g;
    }
    Rigidbody* body(Collider* c, float mass = 1) {
        auto* rb = c->gameObject()->addComponent<Rigidbody>();
        rb->setMass(mass);
        return rb;
    }
    // A body with no collider, for motion that contacts can't disturb.
    Rigidbody* freeBody(const std::string& name, Vector3 pos, float mass = 1) {
        auto* rb = object(name, pos)->addComponent<Rigidbody>();
        rb->setMass(mass);
        return rb;
    }

    Engine engine;
};

// The tolerance applies to each axis separately, not to the distance between the points. The
// checks are non-fatal, so one call can report all three axes.
inline void expectNear(Vector3 a, Vector3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

}  // namespace physics_test
