#pragma once
// PhysicsWorld: the engine subsystem that owns the Bullet world. Components register with it
// when enabled and leave when disabled; each fixed step it
//   1. binds new colliders, bodies and joints and pushes moved transforms into the bodies,
//   2. runs subSteps() Bullet steps (drag, forces and drives before each, the angular-speed cap,
//      axis locks and contact bookkeeping after each),
//   3. writes the simulated poses back to the transforms (parents before children),
//   4. delivers trigger and collision events to the components of both objects.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btRigidBody;
class btCollisionObject;
class btCollisionShape;
class btManifoldPoint;
struct btCollisionObjectWrapper;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;

namespace engine {

class Collider;
class Joint;
class Rigidbody;

class PhysicsWorld : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the current Engine (created on first use).
    static PhysicsWorld& current();

    void fixedStep(float dt) override;
    void sceneUnloaded() override;

    Vector3 gravity() const { return gravity_; }
    void setGravity(Vector3 g);
    int subSteps() const { return subSteps_; }
    void setSubSteps(int n);
    int solverIterations() const;
    void setSolverIterations(int n);

    void ignoreLayerCollision(int a, int b, bool ignore);
    bool getIgnoreLayerCollision(int a, int b) const;
    void ignoreCollision(Collider* a, Collider* b, bool ignore);
    bool getIgnoreCollision(const Collider* a, const Collider* b) const;

    bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, unsigned layerMask,
                 QueryTriggerInteraction triggers);
    // The same ray against the world as it stands, pending registrations left for the next step.
    bool raycastAsStepped(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, unsigned layerMask,
                          QueryTriggerInteraction triggers);
    void syncTransforms();

    // Counts of what is in the Bullet world now (after pending registrations are applied).
    int bodyCount();
    int colliderCount();
    int jointCount();
    btDiscreteDynamicsWorld& bulletWorld() { return *world_; }

    // ---- called by the physics components ----
    void addBody(Rigidbody* b);
    void removeBody(Rigidbody* b);
    void bodyChanged(Rigidbody* b);
    void addCollider(Collider* c);
    void removeCollider(Collider* c);
    void colliderChanged(Collider* c);
    void forgetCollider(Collider* c);
    void addJoint(Joint* j);
    void removeJoint(Joint* j);
    void jointChanged(Joint* j);
    // Applies pending registrations; queries and steps call it first.
    void flush();
    // Pair filter of the layer matrix, the ignore list and the body kinds.
    bool collidersInteract(const Collider* a, const Collider* b) const;
    bool objectsInteract(const btCollisionObject* a, const btCollisionObject* b) const;
    // The collider a contact or ray result refers to (child index for compound bodies).
    static Collider* colliderOf(const btCollisionObject* o, int childIndex);
    // Bullet's compound child filter and contact-material hooks.
    static bool shapesInteract(const btCollisionShape* a, const btCollisionShape* b);
    static bool contactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                             const btCollisionObjectWrapper* w1, int part1, int index1);

private:
    struct RayQuery;
    struct Touch {
        Collider* a;
        Collider* b;
        bool trigger;
        Vector3 point, normal, relativeVelocity;  // normal from b towards a, velocity of b minus a
        static bool before(const Collider* x, const Collider* y);  // by creation order
        bool operator<(const Touch& o) const { return a != o.a ? before(a, o.a) : before(b, o.b); }
    };
    struct Event {
        enum Kind { TriggerEnter, TriggerExit, CollisionEnter } kind;
        Ref<Collider> a, b;
        Vector3 point, normal, relativeVelocity;
    };

    // (Re)creates Bullet's world, broadphase, dispatcher and solver with this world's settings.
    void buildBulletWorld(int solverIterations);
    void bindCollider(Collider* c);
    void unbindCollider(Collider* c);
    void rebuildBody(Rigidbody* b);
    void takeBodyOut(Rigidbody* b);
    void buildJoint(Joint* j);
    void dropJoint(Joint* j);
    void projectJoints();
    bool projectJoint(Joint& j);  // true when it moved the joint's bodies
    bool restsOnScenery(const btRigidBody& r) const;
    void markSubtree(GameObject* root);
    void refreshFilter(Collider* c);
    void refreshObject(btCollisionObject* o);
    Rigidbody* nearestBody(const Collider* c) const;
    void pullTransforms(bool forStep);
    void placeRidingColliders();
    void collectTouches();
    void pushBack();
    void deliver();
    void forgetPairs(const Collider* c);

    std::unique_ptr<btCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;  // outlives the world that calls it
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    Vector3 gravity_{0, -9.81f, 0};
    int subSteps_;
    std::array<unsigned, 32> layerIgnore_{};  // bit b of [a]: layers a and b do not interact
    std::vector<std::pair<const Collider*, const Collider*>> ignoredPairs_;  // sorted, a < b

    std::vector<Rigidbody*> bodies_;     // registered (enabled), in or waiting for the world
    std::vector<Collider*> colliders_;   // registered
    std::vector<Joint*> joints_;         // registered
    std::vector<const btRigidBody*> pinned_;  // during projection: bodies pressed on scenery
    bool pinsHeld_ = true;                     // during projection: pinned bodies stay put
    bool dirty_ = false;
    bool orderDirty_ = true;

    std::vector<Touch> touching_, touchingNext_;
    std::vector<Event> events_;
};

}  // namespace engine
