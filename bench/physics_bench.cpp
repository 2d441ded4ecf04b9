// One fixed step of a race-shaped scene, through the engine's physics layer and through bare
// Bullet calls, in the same run; and the joint drift of a 60 s ride for each sub-step count.
//
// The scene: a static track (a long slab, bumps, ramps, checkpoint triggers), two bikes of five
// bodies (frame, forks, sphere wheels as the bike template has) with four joints each, and a
// rider of ten limbs with fourteen joints (nine between limbs; hands, feet and hips to the
// frame). Both bikes ride with the game's drive impulse and ground probe each step; the rider's
// hips drive swings back and forth. The bare version uses the same shapes, frames, limits, layer
// filter, solver settings, sub-step loop, explicit drives and angular drag, so the difference is
// what the engine's layer costs: transform sync, pair filtering, contact bookkeeping, queries.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsConstants.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// 50 steps a second. The 3000-step ride is therefore 60 s, and the 50 settling steps are 1 s.
constexpr float kStep = 0.02f;
// Used in two ways: kDrive * kStep = 1.2 is the impulse each rear wheel gets per fixed step, and
// the same 60 is the wheels' maximum angular velocity in the body list.
constexpr float kDrive = 60;  // the bike's drive strength: angular impulse per second

// ---------------------------------------------------------------- the scene as data

enum class Shape { Box, Sphere, Capsule };

struct BodyDesc {
    std::string name;
    Shape shape;
    Vector3 size;   // box: edge lengths; sphere: (radius, -, -); capsule: (radius, full height, -)
    int direction;  // capsule axis
    Vector3 pos;
    float mass;
    int layer;
    unsigned constraints;
    float maxAngularVelocity;
};

// The joint is described from its owning body only. Where the anchor falls on the connected body
// follows from the starting poses, so moving a body in the scene also moves its joints.
struct JointDesc {
    int own, connected;  // body indices; connected -1: the world
    Vector3 anchor;      // own-local
    bool hinge;
    float lo, hi;        // hinge limits in degrees; lo > hi: free
    // Configurable joints: linear limit on x and y (z locked), drive on x and y, angular locked.
    float linearLimit = 0, spring = 0, damper = 0;
};

struct Track {
    struct Piece {
        Vector3 pos, size;
        float tiltDeg;
        bool trigger;
    };
    std::vector<Piece> pieces;
};

// Both versions are built from this one description. Joints refer to bodies by index, so the order
// of bodies matters. rearWheels[i] and frames[i] must belong to the same bike, because the step
// loops pair them by position.
struct Scene {
    std::vector<BodyDesc> bodies;
    std::vector<JointDesc> joints;
    Track track;
    std::vector<int> rearWheels, frames, hips;  // per bike / rider
};

// The bare version also uses these as bit positions (1 << layer), so they must stay below 32 and
// differ from 0, the track's layer.
const int kMotorcycle = 8, kRagdoll = 9, kAI = 10;

// Appends five bodies and then four joints that find them as base + 0 to base + 4; reordering the
// bodies means renumbering the joints. Heights are absolute: a wheel of radius 0.35 centred at y =
// 0.35 just touches the slab, whose top is y = 0.
void addBike(Scene& s, float x, int layer) {
    namespace RC = RigidbodyConstraints;
    // Leaves movement in x and y and spin about z, so a bike can pitch and jump but not tip
    // sideways or leave the track's line.
    const unsigned flat = RC::FreezePositionZ | RC::FreezeRotationX | RC::FreezeRotationY;
    const int base = static_cast<int>(s.bodies.size());
    s.bodies.push_back({"body", Shape::Box, {1.0f, 0.35f, 0.3f}, 0, {x, 0.85f, 0}, 5, layer, flat, 7});
    s.bodies.push_back({"rearFork", Shape::Box, {0.55f, 0.08f, 0.15f}, 0, {x - 0.3f, 0.45f, 0}, 1, layer, flat, 7});
    s.bodies.push_back({"frontFork", Shape::Box, {0.08f, 0.6f, 0.15f}, 0, {x + 0.6f, 0.6f, 0}, 1, layer, flat, 7});
    s.bodies.push_back({"rearWheel", Shape::Sphere, {0.35f, 0, 0}, 0, {x - 0.55f, 0.35f, 0}, 1, layer, flat, kDrive});
    s.bodies.push_back({"frontWheel", Shape::Sphere, {0.35f, 0, 0}, 0, {x + 0.6f, 0.35f, 0}, 1, layer, flat, kDrive});
    s.joints.push_back({base + 1, base, {0.25f, 0, 0}, true, -20, 20});                // swing arm
    s.joints.push_back({base + 2, base, {0, 0.3f, 0}, false, 0, 0, 0.08f, 4000, 100});  // front suspension
    // The range 1 to -1 has lo above hi, which marks a hinge without limits, so the wheel spins
    // freely.
    s.joints.push_back({base + 3, base + 1, {0, 0, 0}, true, 1, -1});                 // rear axle
    s.joints.push_back({base + 4, base + 2, {0, 0, 0}, true, 1, -1});                 // front axle
    s.rearWheels.push_back(base + 3);
    s.frames.push_back(base);
}

// Needs the bike's frame to be in the scene already. Only x is taken from the frame; heights are
// absolute. The limbs carry no constraints, so unlike the bikes they can move and turn on all
// axes.
void addRider(Scene& s, int frame) {
    const float x = s.bodies[frame].pos.x;
    const int b = static_cast<int>(s.bodies.size());
    auto limb = [&](const char* name, Vector3 p, float r, float h, int dir, float m) {
        s.bodies.push_back({name, Shape::Capsule, {r, h, 0}, dir, {x + p.x, p.y, p.z}, m, kRagdoll, 0, 7});
    };
    limb("hips", {-0.15f, 1.25f, 0}, 0.12f, 0.4f, 2, 0.8f);        // b+0
    limb("torso", {-0.1f, 1.7f, 0}, 0.13f, 0.7f, 1, 1.4f);          // b+1, head included
    for (float side : {-0.15f, 0.15f}) {
        limb("upperArm", {0.1f, 1.7f, side}, 0.05f, 0.35f, 0, 0.3f);  // b+2, b+6
        limb("forearm", {0.35f, 1.55f, side}, 0.045f, 0.3f, 0, 0.25f);
        limb("thigh", {0.05f, 1.15f, side}, 0.07f, 0.45f, 0, 0.6f);
        limb("shin", {0.25f, 0.9f, side}, 0.055f, 0.4f, 1, 0.4f);
    }
    s.joints.push_back({b + 0, frame, {0, 0, 0}, false, 0, 0, 0.15f, 300, 20});  // hips
    s.joints.push_back({b + 1, b + 0, {0, -0.4f, 0}, true, -30, 30});
    for (int k = 0; k < 2; ++k) {
        // Each side adds four limbs after hips and torso, so the first side starts at b+2 and the
        // second at b+6. Within a side, arm + 1 is the forearm, arm + 2 the thigh and arm + 3 the
        // shin.
        const int arm = b + 2 + 4 * k;
        // The anchors meet the neighbouring limb in the starting pose: the upper arm is centred at
        // x = 0.1 and reaches back 0.2 to -0.1, the torso's x. Change a limb's position and its
        // anchor needs the same care.
        s.joints.push_back({arm, b + 1, {-0.2f, 0, 0}, true, -60, 60});
        s.joints.push_back({arm + 1, arm, {-0.15f, 0, 0}, true, 0, 90});
        s.joints.push_back({arm + 2, b + 0, {-0.2f, 0, 0}, true, -60, 60});
        s.joints.push_back({arm + 3, arm + 2, {0, 0.2f, 0}, true, -90, 0});
        s.joints.push_back({arm + 1, frame, {0.15f, 0, 0}, true, 1, -1});   // hand on the bar
        s.joints.push_back({arm + 3, frame, {0, -0.2f, 0}, true, 1, -1});  // foot on the peg
    }
    s.hips.push_back(b);
}

// The slab runs from x = -10 to 1510 with its top at y = 0. The loop puts a piece every 20 units
// from 20 to 1180: 19 kickers, 40 bumps, and 4 checkpoints at x = 245, 485, 725 and 965.
Scene raceScene() {
    Scene s;
    s.track.pieces.push_back({{750, -0.5f, 0}, {1520, 1, 10}, 0, false});
    for (int i = 1; i < 60; ++i) {
        const float x = 20.0f * i;
        if (i % 3 == 0) {
            // The tilt lifts the end at larger x, the way the bikes ride, to about 0.9 above the
            // slab. The near end lies below the surface, so the wheels meet a slope and not a
            // step.
            s.track.pieces.push_back({{x, 0, 0}, {6, 0.6f, 10}, 12, false});  // kicker
        } else {
            // Centred just below the surface, so only 0.075 of its 0.25 height stands out.
            s.track.pieces.push_back({{x, -0.05f, 0}, {2, 0.25f, 10}, 0, false});  // bump
        }
        if (i % 12 == 0) s.track.pieces.push_back({{x + 5, 2, 0}, {1, 4, 10}, 0, true});  // checkpoint
    }
    addBike(s, 5, kMotorcycle);
    // Both bikes start at the same spot. They can overlap because their layers ignore each other.
    addBike(s, 5, kAI);
    addRider(s, s.frames[0]);
    return s;
}

// These six pairs are every combination of the three layers, including each with itself. Bikes and
// rider therefore collide with the track alone and are held together by joints, not contacts.
void ignoredLayerPairs(std::vector<std::pair<int, int>>& out) {
    out = {{kMotorcycle, kRagdoll}, {kMotorcycle, kMotorcycle}, {kAI, kMotorcycle},
           {kAI, kRagdoll},         {kAI, kAI},                 {kRagdoll, kRagdoll}};
}

// A sine of amplitude 0.1 at 2 radians per second, so one swing takes about 157 steps. The
// amplitude stays inside the hips joint's linear limit of 0.15.
float hipsTarget(int step) { return 0.1f * std::sin(step * kStep * 2.0f); }

// ---------------------------------------------------------------- through the engine

struct WrapperScene {
    Engine engine;
    PhysicsWorld* world = nullptr;
    // Filled in the order of layout.bodies, so the layout's indices work here too.
    std::vector<Rigidbody*> bodies;
    std::vector<Joint*> joints;
    std::vector<ConfigurableJoint*> hipJoints;
    Scene layout;
    int step = 0;

    explicit WrapperScene(int subSteps) : layout(raceScene()) {
        Debug::setEcho(false);
        world = &PhysicsWorld::current();
        world->setSubSteps(subSteps);
        std::vector<std::pair<int, int>> ignored;
        ignoredLayerPairs(ignored);
        for (auto [a, b] : ignored) Physics::ignoreLayerCollision(a, b, true);
        for (const Track::Piece& p : layout.track.pieces) {
            GameObject* o = GameObject::create(p.trigger ? "checkpoint" : "track");
            o->transform()->setPosition(p.pos);
            o->transform()->setRotation(Quaternion::euler(0, 0, p.tiltDeg));
            o->setTag("Ground");
            auto* c = o->addComponent<BoxCollider>();
            c->setSize(p.size);
            c->setIsTrigger(p.trigger);
        }
        for (const BodyDesc& b : layout.bodies) {
            GameObject* o = GameObject::create(b.name);
            o->setLayer(b.layer);
            o->transform()->setPosition(b.pos);
            if (b.shape == Shape::Box) {
                o->addComponent<BoxCollider>()->setSize(b.size);
            } else if (b.shape == Shape::Sphere) {
                o->addComponent<SphereCollider>()->setRadius(b.size.x);
            } else {
                auto* c = o->addComponent<CapsuleCollider>();
                c->setRadius(b.size.x);
                c->setHeight(b.size.y);
                c->setDirection(b.direction);
            }
            auto* rb = o->addComponent<Rigidbody>();
            rb->setMass(b.mass);
            rb->setConstraints(b.constraints);
            rb->setMaxAngularVelocity(b.maxAngularVelocity);
            bodies.push_back(rb);
        }
        for (const JointDesc& j : layout.joints) {
            GameObject* o = bodies[j.own]->gameObject();
            Rigidbody* other = j.connected >= 0 ? bodies[j.connected] : nullptr;
            if (j.hinge) {
                auto* h = o->addComponent<HingeJoint>();
                h->setConnectedBody(other);
                h->setAnchor(j.anchor);
                h->setAxis({0, 0, 1});
                // An inverted range leaves the limits off, which is how the axles, hands and feet
                // turn freely.
                if (j.lo <= j.hi) {
                    h->setUseLimits(true);
                    h->setLimits({j.lo, j.hi});
                }
                joints.push_back(h);
            } else {
                auto* c = o->addComponent<ConfigurableJoint>();
                c->setConnectedBody(other);
                c->setAnchor(j.anchor);
                c->setXMotion(ConfigurableJointMotion::Limited);
                c->setYMotion(ConfigurableJointMotion::Limited);
                c->setZMotion(ConfigurableJointMotion::Locked);
                c->setAngularXMotion(ConfigurableJointMotion::Locked);
                c->setAngularYMotion(ConfigurableJointMotion::Locked);
                c->setAngularZMotion(ConfigurableJointMotion::Locked);
                c->setLinearLimit(j.linearLimit);
                c->setXDrive({j.spring, j.damper, 1e6f});
                c->setYDrive({j.spring, j.damper, 1e6f});
                joints.push_back(c);
            }
        }
        // The hips drive is found through the body that owns the joint, so the hips must stay the
        // owning side of their joint to the frame.
        for (int h : layout.hips)
            for (ConfigurableJoint* c : bodies[h]->gameObject()->getComponents<ConfigurableJoint>())
                hipJoints.push_back(c);
        world->flush();
    }

    // What the bike controllers do each physics step, then the step itself.
    void fixedStep() {
        // The drive impulse and the probe come before the step, so they act on the pose the
        // previous step left. The probe goes from the wheel's centre along the frame's own
        // downward direction, which tilts with the bike.
        for (int i = 0; i < static_cast<int>(layout.rearWheels.size()); ++i) {
            Rigidbody* wheel = bodies[layout.rearWheels[i]];
            wheel->addTorque({0, 0, -kDrive * kStep}, ForceMode::Impulse);
            RaycastHit hit;
            benchmark::DoNotOptimize(
                Physics::raycast(wheel->position(), -bodies[layout.frames[i]]->transform()->up(), hit, 2));
        }
        // The step counter goes up after the physics step, so the first step gets target 0 and the
        // bare version sees the same series of targets.
        for (ConfigurableJoint* c : hipJoints) c->setTargetPosition({hipsTarget(step), 0, 0});
        world->fixedStep(kStep);
        ++step;
    }

    // The two anchors of a hinge should coincide, so their distance is pure solver error.
    // Configurable joints are left out because they may move within their linear limit, and that
    // movement would look like drift.
    float worstHingeGap() const {
        float worst = 0;
        for (const Joint* j : joints)
            if (dynamic_cast<const HingeJoint*>(j)) worst = std::max(worst, distance(j->worldAnchor(), j->worldConnectedAnchor()));
        return worst;
    }
};

// ---------------------------------------------------------------- bare Bullet

struct BareScene {
    // The world takes the addresses of the four parts above it. Members are built in declaration
    // order, so those parts have to be declared first.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet keeps plain pointers to shapes, bodies and joints. Holding each one on the heap keeps
    // its address fixed while these vectors grow.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints;
    Scene layout;
    int subSteps;
    int step = 0;

    static btVector3 bt(Vector3 v) { return {v.x, v.y, v.z}; }

    explicit BareScene(int n) : layout(raceScene()), subSteps(n) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Skips recomputing the bounds of inactive objects on every step, which matters here
        // because the track is 64 pieces that never move.
        world.setForceUpdateAllAabbs(false);
        world.getSolverInfo().m_numIterations = PhysicsConstants::DefaultSolverIterations;
        world.getSolverInfo().m_splitImpulse = 1;
        world.getSolverInfo().m_splitImpulsePenetrationThreshold = PhysicsConstants::SplitImpulseThreshold;
        std::vector<std::pair<int, int>> ignored;
        ignoredLayerPairs(ignored);
        // Turns the ignored pairs into a Bullet collision mask. A pair has no order, so both ends
        // are checked: for layer 8, the pairs (8, 9), (8, 8) and (10, 8) clear bits 9, 8 and 10,
        // and the track's bit 0 stays set.
        auto maskOf = [&](int layer) {
            int mask = -1;
            for (auto [a, b] : ignored) {
                if (a == layer) mask &= ~(1 << b);
                if (b == layer) mask &= ~(1 << a);
            }
            return mask;
        };
        for (const Track::Piece& p : layout.track.pieces) {
            // Bullet takes half extents, while the layout holds full edge lengths.
            shapes.push_back(std::make_unique<btBoxShape>(bt(p.size * 0.5f)));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shapes.back().get());
            btTransform t(btQuaternion(btVector3(0, 0, 1), p.tiltDeg * Mathf::Deg2Rad), bt(p.pos));
            o->setWorldTransform(t);
            // A checkpoint is still tested for contact but pushes nothing, so bikes ride through
            // it.
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 (p.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
            world.addCollisionObject(o.get(), 1, maskOf(0) & ~1);  // track pieces never pair with each other
            statics.push_back(std::move(o));
        }
        for (const BodyDesc& b : layout.bodies) {
            std::unique_ptr<btCollisionShape> shape;
            if (b.shape == Shape::Box) {
                shape = std::make_unique<btBoxShape>(bt(b.size * 0.5f));
            } else if (b.shape == Shape::Sphere) {
                shape = std::make_unique<btSphereShape>(b.size.x);
            } else {
                // Bullet's capsule height leaves out the round caps, while the layout's includes
                // them. The hips, 0.4 high with radius 0.12, get a middle part of 0.16. The clamp
                // turns a capsule shorter than its diameter into a sphere.
                const float cyl = std::max(0.0f, b.size.y - 2 * b.size.x);
                if (b.direction == 0) shape = std::make_unique<btCapsuleShapeX>(b.size.x, cyl);
                else if (b.direction == 2) shape = std::make_unique<btCapsuleShapeZ>(b.size.x, cyl);
                else shape = std::make_unique<btCapsuleShape>(b.size.x, cyl);
            }
            btVector3 inertia;
            shape->calculateLocalInertia(b.mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, shape.get(), inertia);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), bt(b.pos));
            info.m_linearSleepingThreshold = PhysicsConstants::SleepLinearVelocity;
            info.m_angularSleepingThreshold = PhysicsConstants::SleepAngularVelocity;
            // Drag is applied by hand in fixedStep, so Bullet's own angular damping must stay off
            // or it would count twice.
            info.m_angularDamping = 0;
            auto body = std::make_unique<btRigidBody>(info);
            body->setFlags(0);  // no gyroscopic term, as the engine's bodies
            namespace RC = RigidbodyConstraints;
            // A factor of 0 blocks movement on that axis and 1 leaves it free. The bikes get
            // linear (1, 1, 0) and angular (0, 0, 1).
            auto f = [&](unsigned bit) { return (b.constraints & bit) ? 0.0f : 1.0f; };
            body->setLinearFactor(btVector3(f(RC::FreezePositionX), f(RC::FreezePositionY), f(RC::FreezePositionZ)));
            body->setAngularFactor(btVector3(f(RC::FreezeRotationX), f(RC::FreezeRotationY), f(RC::FreezeRotationZ)));
            world.addRigidBody(body.get(), 1 << b.layer, maskOf(b.layer));
            shapes.push_back(std::move(shape));
            bodies.push_back(std::move(body));
        }
        for (const JointDesc& j : layout.joints) {
            btRigidBody& own = *bodies[j.own];
            btRigidBody& other = j.connected >= 0 ? *bodies[j.connected] : btTypedConstraint::getFixedBody();
            // Hinge frames have x along z (a -90° turn about y), as the engine builds them from
            // axis (0, 0, 1); the configurable joints keep the bodies' axes.
            const btQuaternion turn = j.hinge ? btQuaternion(btVector3(0, 1, 0), -Mathf::PI / 2) : btQuaternion::getIdentity();
            const btTransform frameOwn(turn, bt(j.anchor));
            const btTransform frameWorld = own.getWorldTransform() * frameOwn;
            // Derived from the starting pose so that both halves coincide when the joint is made:
            // no initial error, and angle 0 is the starting pose. For the rear axle, the wheel's
            // centre becomes (-0.25, -0.1, 0) in the fork's space.
            const btTransform frameOther = other.getWorldTransform().inverse() * frameWorld;
            // The connected body is A and the owning body is B. The hips search below and the
            // signs in applyDrives depend on this order.
            auto c = std::make_unique<btGeneric6DofSpring2Constraint>(other, own, frameOther, frameOwn, RO_XYZ);
            for (int axis = 0; axis < 6; ++axis) c->setParam(BT_CONSTRAINT_STOP_ERP, PhysicsConstants::JointStopErp, axis);
            c->setLinearLowerLimit(btVector3(0, 0, 0));
            c->setLinearUpperLimit(btVector3(0, 0, 0));
            if (j.hinge) {
                // The sign flips, so the two ends swap to keep the lower one below the upper: the
                // elbow's 0 to 90 degrees becomes -90 to 0. For a free hinge, 1 and -1 put lower
                // above upper, which Bullet takes as no limit.
                const btScalar lo = j.lo <= j.hi ? -j.hi * Mathf::Deg2Rad : 1;
                const btScalar hi = j.lo <= j.hi ? -j.lo * Mathf::Deg2Rad : -1;
                c->setAngularLowerLimit(btVector3(lo, 0, 0));
                c->setAngularUpperLimit(btVector3(hi, 0, 0));
            } else {
                c->setLinearLowerLimit(btVector3(-j.linearLimit, -j.linearLimit, 0));
                c->setLinearUpperLimit(btVector3(j.linearLimit, j.linearLimit, 0));
                c->setAngularLowerLimit(btVector3(0, 0, 0));
                c->setAngularUpperLimit(btVector3(0, 0, 0));
                drives.push_back({c.get(), j.spring, j.damper, 0});
            }
            // The second argument turns off collisions between the two linked bodies.
            world.addConstraint(c.get(), true);
            joints.push_back(std::move(c));
        }
        // Stores pointers into the drives vector, so this must run after the last drive is added;
        // a later push_back could move the elements. The owning body is B, so comparing B with the
        // hips picks out the rider's drive and skips the bikes' suspensions.
        for (Drive& d : drives)
            for (int h : layout.hips)
                if (&d.c->getRigidBodyB() == bodies[h].get()) hipDrives.push_back(&d);
    }

    // The same explicit spring-damper as the engine's linear drives, on joint x and y.
    struct Drive {
        btGeneric6DofSpring2Constraint* c;
        float spring, damper, target;
    };
    std::vector<Drive> drives;
    std::vector<Drive*> hipDrives;

    // Has to run before every sub-step, since Bullet clears the applied forces at the end of each
    // stepSimulation call.
    void applyDrives() {
        for (const Drive& d : drives) {
            btRigidBody& a = d.c->getRigidBodyA();
            btRigidBody& b = d.c->getRigidBodyB();
            const btTransform fa = a.getCenterOfMassTransform() * d.c->getFrameOffsetA();
            const btVector3 pb = (b.getCenterOfMassTransform() * d.c->getFrameOffsetB()).getOrigin();
            const btVector3 pa = fa.getOrigin();
            // Velocity of B's anchor relative to A's, including what the bodies' spin adds at that
            // distance from their centres.
            const btVector3 v = b.getVelocityInLocalPoint(pb - b.getCenterOfMassPosition()) -
                                a.getVelocityInLocalPoint(pa - a.getCenterOfMassPosition());
            btVector3 force(0, 0, 0);
            for (int i = 0; i < 2; ++i) {
                const btVector3 axis = fa.getBasis().getColumn(i);
                const float target = i == 0 ? d.target : 0.0f;
                // Spring towards the target minus damping, along A's axes. With the hips' spring
                // 300 and damper 20, a target 0.1 ahead pulls with 30, and an anchor already
                // moving that way at 1 unit per second loses 20 of it.
                force += axis * (d.spring * (target - (pb - pa).dot(axis)) - d.damper * v.dot(axis));
            }
            b.applyForce(force, pb - b.getCenterOfMassPosition());
            // The opposite force at A's anchor keeps the drive internal to the pair, so it does
            // not push the two bodies along as a whole.
            a.applyForce(-force, pa - a.getCenterOfMassPosition());
        }
    }

    void fixedStep() {
        const float h = kStep / static_cast<float>(subSteps);
        for (int i = 0; i < static_cast<int>(layout.rearWheels.size()); ++i) {
            btRigidBody& wheel = *bodies[layout.rearWheels[i]];
            // Given once per fixed step, outside the sub-step loop, so the drive is equally strong
            // for each sub-step count.
            wheel.applyTorqueImpulse(btVector3(0, 0, -kDrive * kStep));
            // An impulse does not wake a sleeping Bullet body, so without this a wheel at rest
            // could stay asleep under drive.
            wheel.activate();
            const btVector3 from = wheel.getCenterOfMassPosition();
            const btVector3 up = bodies[layout.frames[i]]->getWorldTransform().getBasis().getColumn(1);
            btCollisionWorld::ClosestRayResultCallback probe(from, from - up * 2);
            world.rayTest(from, from - up * 2, probe);
            benchmark::DoNotOptimize(probe.hasHit());
        }
        for (Drive* d : hipDrives) d->target = hipsTarget(step);
        // The drag of a whole step, split by taking its root: with 8 sub-steps the eighth root is
        // applied eight times, which gives the same total as one step.
        const float angularDrag = std::pow(1.0f / (1.0f + PhysicsConstants::DefaultAngularDrag * kStep), 1.0f / subSteps);
        for (int i = 0; i < subSteps; ++i) {
            for (auto& b : bodies) b->setAngularVelocity(b->getAngularVelocity() * angularDrag);
            applyDrives();
            // With 0 as the maximum of sub-steps, Bullet advances by exactly h once and keeps no
            // leftover time, so this loop alone decides the sub-steps.
            world.stepSimulation(h, 0, h);
            // The speed cap of the wheels, as the engine applies it.
            for (int w : layout.rearWheels) {
                btRigidBody& wheel = *bodies[w];
                const btVector3 av = wheel.getAngularVelocity();
                // Scales the spin down and keeps its direction. The cap is reached quickly: the
                // wheel's inertia is 0.4 * 1 * 0.35² = 0.049, so an impulse of 1.2 adds about 24.5
                // radians per second, and a wheel off the ground would pass 60 on the third step.
                if (av.length() > kDrive) wheel.setAngularVelocity(av * (kDrive / av.length()));
            }
        }
        ++step;
    }
};

// ---------------------------------------------------------------- benchmarks

int touchingManifolds(btCollisionDispatcher* d) {
    // Bullet can keep a manifold for a pair whose bounds overlap without touching, so those with
    // no contact points are skipped. The result counts touching pairs, not points.
    int n = 0;
    for (int i = 0; i < d->getNumManifolds(); ++i) n += d->getManifoldByIndexInternal(i)->getNumContacts() > 0;
    return n;
}

void BM_RaceStepEngine(benchmark::State& state) {
    WrapperScene scene(static_cast<int>(state.range(0)));
    // One second of riding before timing starts, so that dropping onto the track and the joints'
    // first corrections are not measured.
    for (int i = 0; i < 50; ++i) scene.fixedStep();  // settle
    long contacts = 0;
    for (auto _ : state) {
        scene.fixedStep();
        // Counting contacts is left out of the measured time, which should hold the step alone.
        state.PauseTiming();
        contacts += touchingManifolds(static_cast<btCollisionDispatcher*>(scene.world->bulletWorld().getDispatcher()));
        state.ResumeTiming();
    }
    state.counters["contacts_per_step"] = static_cast<double>(contacts) / static_cast<double>(state.iterations());
    state.counters["bodies"] = static_cast<double>(scene.world->bodyCount());
    state.counters["joints"] = static_cast<double>(scene.world->jointCount());
}

void BM_RaceStepBareBullet(benchmark::State& state) {
    BareScene scene(static_cast<int>(state.range(0)));
    for (int i = 0; i < 50; ++i) scene.fixedStep();
    long contacts = 0;
    for (auto _ : state) {
        scene.fixedStep();
        state.PauseTiming();
        contacts += touchingManifolds(&scene.dispatcher);
        state.ResumeTiming();
    }
    state.counters["contacts_per_step"] = static_cast<double>(contacts) / static_cast<double>(state.iterations());
    // 20 bodies (two bikes of five and ten limbs) and 22 joints (two times four and fourteen). The
    // track pieces are not in this list.
    state.counters["bodies"] = static_cast<double>(scene.bodies.size());
    state.counters["joints"] = static_cast<double>(scene.joints.size());
}

// 3000 fixed steps (60 s of riding): the rider swings on the bikes over bumps and kickers.
constexpr int kRideSteps = 3000;

// The cost of a step depends on where the bikes are on the track. A fixed iteration count makes
// both versions time the same steps of the ride, where an automatic count would give the faster
// one a longer stretch.
BENCHMARK(BM_RaceStepEngine)->Arg(2)->Arg(8)->Arg(16)->Iterations(kRideSteps)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaceStepBareBullet)->Arg(2)->Arg(8)->Arg(16)->Iterations(kRideSteps)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// The gap between the two halves of the hinges over a 60 s ride, for (sub-steps, solver
// iterations): the worst of the ride, and the 99th percentile of each step's worst.
void BM_RideJointDrift(benchmark::State& state) {
    float worst = 0, p99 = 0, distance = 0;
    for (auto _ : state) {
        // Built anew inside the loop so that a ride starts from the initial pose. The results live
        // outside because the scene is gone by the time they are reported.
        WrapperScene scene(static_cast<int>(state.range(0)));
        scene.world->setSolverIterations(static_cast<int>(state.range(1)));
        const float startX = scene.bodies[scene.layout.frames[0]]->position().x;
        std::vector<float> gaps;
        for (int i = 0; i < kRideSteps; ++i) {
            scene.fixedStep();
            gaps.push_back(scene.worstHingeGap());
        }
        std::sort(gaps.begin(), gaps.end());
        worst = gaps.back();
        // Integer index into the sorted gaps: 3000 * 99 / 100 = 2970, so 30 of the 3000 samples
        // lie at or above it.
        p99 = gaps[gaps.size() * 99 / 100];
        distance = scene.bodies[scene.layout.frames[0]]->position().x - startX;
    }
    state.counters["worst_gap_mm"] = worst * 1000;
    state.counters["p99_gap_mm"] = p99 * 1000;
    state.counters["ridden_m"] = distance;
}

// The first five runs vary the sub-steps at 10 iterations. The last two trade one for the other: 4
// x 40 and 8 x 20 both make 160 solver iterations per fixed step, as 16 x 10 does, so their drift
// can be compared at equal solver work.
BENCHMARK(BM_RideJointDrift)
    ->ArgNames({"substeps", "iterations"})
    ->Args({1, 10})->Args({2, 10})->Args({4, 10})->Args({8, 10})->Args({16, 10})
    ->Args({4, 40})->Args({8, 20})
    ->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
