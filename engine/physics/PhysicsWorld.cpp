/*
 * Owns the Bullet world and advances it in fixed steps, keeping engine transforms and Bullet
 * bodies in agreement. flush() builds pending colliders, bodies and joints, and pullTransforms()
 * carries moved transforms into Bullet. fixedStep() does both before it simulates the sub-steps,
 * then writes poses back with pushBack() and delivers events last. The written pose kept for each
 * body and static collider tells a transform moved from outside apart from one the simulation
 * moved.
 */
#include "engine/physics/PhysicsWorld.h"
// The world itself: set-up and settings, the fixed step, and keeping bodies and transforms in step.

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>

#include "engine/core/FrameStats.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsConstants.h"
#include "engine/physics/PhysicsWorldShared.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace bullet;

namespace PC = PhysicsConstants;
using namespace worldparts;

namespace {
int gWorlds = 0;  // live worlds; Bullet's hooks are process-wide
}  // namespace

// ---------------------------------------------------------------- set-up

PhysicsWorld::PhysicsWorld() : subSteps_(PC::DefaultSubSteps) {
    buildBulletWorld(PC::DefaultSolverIterations);
    gCompoundChildShapePairCallback = &PhysicsWorld::shapesInteract;
    gCompoundCompoundChildShapePairCallback = &PhysicsWorld::shapesInteract;
    gContactAddedCallback = &PhysicsWorld::contactAdded;
    ++gWorlds;
}

namespace {
// Bullet reserves room for 4096 contact manifolds and 4096 pair algorithms up front (about
// 4.4 MB, every page written); a ride keeps a few dozen pairs in touch. Past the pool Bullet
// takes each one from the heap, so a crowded world still works, the same way.
constexpr int kContactPoolSize = 256;

btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kContactPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kContactPoolSize;
    return info;
}
}  // namespace

void PhysicsWorld::buildBulletWorld(int solverIterations) {
    // The old parts go in reverse order of construction, because the world points to the solver,
    // broadphase and dispatcher. config_ is replaced only after the dispatcher that uses its pools
    // is gone.
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    config_ = std::make_unique<btDefaultCollisionConfiguration>(poolSizes());
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The filter is made once and survives rebuilds, but each new pair cache has to be given it
    // again below.
    if (!filter_) filter_ = makePairFilter(this);
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    // A new Bullet world starts with its own default gravity, so the stored value is applied again
    // after every rebuild.
    world_->setGravity(toBt(gravity_));
    // Static objects keep their bounds; the ones we move are updated explicitly.
    world_->setForceUpdateAllAabbs(false);
    world_->getSolverInfo().m_numIterations = solverIterations;
    // Penetration is always resolved by moving bodies apart (split impulse), never by adding
    // velocity: Bullet's default does the latter below 4 cm, which makes landings bounce.
    world_->getSolverInfo().m_splitImpulse = 1;
    world_->getSolverInfo().m_splitImpulsePenetrationThreshold = PC::SplitImpulseThreshold;
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
}

void PhysicsWorld::sceneUnloaded() {
    // A ride depends only on its own level: Bullet's broadphase tree, pair cache and solver keep
    // what earlier scenes put in them (the order pairs and contacts are solved in), so once a
    // load has taken every physics object out, the next scene starts in a world built afresh.
    if (!bodies_.empty() || !colliders_.empty() || !joints_.empty()) return;
    // The iteration count is stored only in the Bullet world, so it is passed by value before the
    // rebuild destroys its source.
    buildBulletWorld(world_->getSolverInfo().m_numIterations);
    touching_.clear();
    touchingNext_.clear();
    events_.clear();
    orderDirty_ = true;
}

// Joints go first because a Bullet constraint refers to its bodies, which are taken out last. The
// components are not deleted here; clearing world_ keeps them from pointing at a dead world.
PhysicsWorld::~PhysicsWorld() {
    for (Joint* j : joints_) {
        dropJoint(j);
        j->world_ = nullptr;
    }
    for (Collider* c : colliders_) {
        unbindCollider(c);
        c->world_ = nullptr;
        c->pending_ = false;
    }
    for (Rigidbody* b : bodies_) {
        takeBodyOut(b);
        b->world_ = nullptr;
    }
    // Only the last world clears the hooks: with two alive, destroying one leaves the count at 1
    // and the other keeps its callbacks.
    if (--gWorlds == 0) {
        gCompoundChildShapePairCallback = nullptr;
        gCompoundCompoundChildShapePairCallback = nullptr;
        gContactAddedCallback = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::current() { return Engine::current().subsystem<PhysicsWorld>(); }

// ---------------------------------------------------------------- settings

void PhysicsWorld::setGravity(Vector3 g) {
    // A NaN or infinite vector is ignored and the old gravity stays.
    if (!finite(g)) return;
    gravity_ = g;
    world_->setGravity(toBt(g));
    // Bullet keeps gravity per body, and its world setter skips sleeping ones and knows nothing of
    // useGravity_, so each body is set here. Waking them matters, since a sleeping body would not
    // react to the change.
    for (Rigidbody* b : bodies_) {
        b->body_->setGravity(b->useGravity_ ? toBt(g) : btVector3(0, 0, 0));
        if (b->inWorld_ && !b->kinematic_) b->body_->activate(true);
    }
}

// The lower bound of 1 also keeps fixedStep() from dividing by zero.
void PhysicsWorld::setSubSteps(int n) { subSteps_ = std::clamp(n, 1, PC::MaxSubSteps); }

int PhysicsWorld::solverIterations() const { return world_->getSolverInfo().m_numIterations; }

void PhysicsWorld::setSolverIterations(int n) {
    world_->getSolverInfo().m_numIterations = std::clamp(n, 1, PC::MaxSolverIterations);
}

// ---------------------------------------------------------------- flush and sync

void PhysicsWorld::flush() {
    if (!dirty_) return;
    // Cleared before the work, so anything marked dirty during the build is kept for the next
    // flush.
    dirty_ = false;
    // The order matters: bodies are rebuilt once their colliders are bound, and constraints are
    // built once the bodies they connect are up to date.
    for (Collider* c : colliders_) {
        if (!c->pending_) continue;
        unbindCollider(c);
        bindCollider(c);
    }
    for (Rigidbody* b : bodies_)
        if (b->needsRebuild_) rebuildBody(b);
    for (Joint* j : joints_)
        if (!j->constraint_) buildJoint(j);
}

void PhysicsWorld::pullTransforms(bool forStep) {
    for (Collider* c : colliders_) {
        if (c->binding_ == Collider::Binding::None) continue;
        // Keeps the layer within the 32 bits of a layer mask: 33 becomes 1.
        const int layer = c->gameObject()->layer() & 31;
        if (layer != c->layer_) {
            c->layer_ = layer;
            refreshFilter(c);
        }
        Rigidbody* expected = c->binding_ == Collider::Binding::Static ? nullptr : c->body_;
        // The hierarchy now puts the collider under another body, or under none. It is only marked
        // here, which is why callers run flush() again after this method.
        if (nearestBody(c) != expected) {
            c->pending_ = true;
            dirty_ = true;
            continue;
        }
        if (c->binding_ != Collider::Binding::Static) continue;
        const Transform* t = c->transform();
        const Vector3 p = t->position();
        const Quaternion q = t->rotation();
        if (p == c->writtenPosition_ && q == c->writtenRotation_) continue;
        if (!finite(p) || !finite(q)) continue;
        c->writtenPosition_ = p;
        c->writtenRotation_ = q;
        btCollisionObject* o = c->object_.get();
        // The centre is scaled, rotated and then added to the position: centre (1, 0, 0) at scale
        // 2 on an unrotated object at x = 5 lands at x = 7.
        o->setWorldTransform(pose(p + q * scale(t->lossyScale(), c->center()), q));
        o->setInterpolationWorldTransform(o->getWorldTransform());
        // A moved static object keeps its bounds up to date from now on.
        o->forceActivationState(ACTIVE_TAG);
        world_->updateSingleAabb(o);
    }

    // Checks whether bodies_ is still ordered by hierarchy depth, which pushBack() relies on.
    // Depths 0, 2, 1 fail at the last body and cause a sort below.
    bool sorted = true;
    int lastDepth = -1;
    for (Rigidbody* b : bodies_) {
        b->kinematicMoving_ = false;
        const Transform* t = b->transform();
        b->depth_ = depthOf(t);
        if (b->depth_ < lastDepth) sorted = false;
        lastDepth = b->depth_;
        if (!b->inWorld_) continue;
        const Vector3 p = t->position();
        const Quaternion q = t->rotation();
        if (p == b->writtenPosition_ && q == b->writtenRotation_) continue;
        if (!finite(p) || !finite(q)) continue;
        btRigidBody* r = b->body_.get();
        if (b->kinematic_ && forStep) {
            // Moved over the coming step, so what it pushes gets its speed.
            b->kinematicFromPos_ = b->position();
            b->kinematicFromRot_ = b->rotation();
            b->kinematicToPos_ = p;
            b->kinematicToRot_ = q;
            b->kinematicMoving_ = true;
        } else {
            // Dynamic bodies, and kinematic ones outside a step, are placed at once. Bullet's body
            // transform sits at the centre of mass, hence the rotated comOffset_.
            r->setCenterOfMassTransform(pose(p + q * b->comOffset_, q));
            r->setInterpolationWorldTransform(r->getWorldTransform());
            world_->updateSingleAabb(r);
            if (!b->kinematic_) r->activate(true);
        }
        // Stored in both branches so that the same move is not taken twice.
        b->writtenPosition_ = p;
        b->writtenRotation_ = q;
    }
    if (!sorted || orderDirty_) {
        // Stable, so bodies of equal depth keep their relative order and the simulation stays
        // repeatable.
        std::stable_sort(bodies_.begin(), bodies_.end(),
                         [](const Rigidbody* x, const Rigidbody* y) { return x->depth_ < y->depth_; });
        orderDirty_ = false;
    }
}

void PhysicsWorld::syncTransforms() {
    flush();
    pullTransforms(false);
    flush();
    placeRidingColliders();
}

// A trigger attached to a body has its own collision object, which Bullet does not move along. Its
// pose is the body's pose combined with the stored offset, so this must run again whenever bodies
// have moved.
void PhysicsWorld::placeRidingColliders() {
    for (Collider* c : colliders_) {
        if (c->binding_ != Collider::Binding::Trigger || !c->body_ || !c->body_->inWorld_) continue;
        const Vector3 bp = c->body_->position();
        const Quaternion bq = c->body_->rotation();
        c->object_->setWorldTransform(pose(bp + bq * c->bodyOffsetPos_, bq * c->bodyOffsetRot_));
    }
}

void PhysicsWorld::pushBack() {
    // Parents first: writing a parent moves its children, whose world pose is written after.
    for (Rigidbody* b : bodies_) {
        // A kinematic body follows its transform, so nothing is written back to it.
        if (!b->inWorld_ || b->kinematic_) continue;
        const Vector3 p = b->position();
        const Quaternion q = b->rotation();
        if (!finite(p) || !finite(q)) continue;
        b->transform()->setPositionAndRotation(p, q);
    }
    // Read back in a second loop, once no parent can move a child any more. The values come from
    // the transform, not from Bullet, because pullTransforms() compares exactly and rounding in
    // the conversion would look like a move from outside.
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_) continue;
        b->writtenPosition_ = b->transform()->position();
        b->writtenRotation_ = b->transform()->rotation();
    }
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::fixedStep(float dt) {
    // Written this way round so that NaN is rejected too.
    if (!(dt > 0)) return;
    const FrameStats::Section timed(FramePart::Physics);
    flush();
    pullTransforms(true);
    flush();
    placeRidingColliders();

    const int n = subSteps_;
    const float h = dt / static_cast<float>(n);
    const float inv = 1.0f / static_cast<float>(n);
    // With drag 1, dt 0.02 and 2 sub-steps, the factor is the square root of 1/1.02, about 0.990,
    // and two sub-steps multiply back to 0.980. Negative drag counts as 0.
    for (Rigidbody* b : bodies_) {
        // 1/(1 + drag·dt) per fixed step, spread evenly over the sub-steps.
        b->linearStepFactor_ = std::pow(1.0f / (1.0f + std::max(0.0f, b->drag_) * dt), inv);
        b->angularStepFactor_ = std::pow(1.0f / (1.0f + std::max(0.0f, b->angularDrag_) * dt), inv);
    }

    for (int i = 0; i < n; ++i) {
        for (Rigidbody* b : bodies_) {
            if (!b->inWorld_) continue;
            btRigidBody* r = b->body_.get();
            if (b->kinematic_) {
                if (b->kinematicMoving_) {
                    // With 2 sub-steps this is 0.5 and then 1, so the target is reached exactly in
                    // the last one. Bullet derives a kinematic body's velocity from the distance
                    // covered in each.
                    const float a = static_cast<float>(i + 1) * inv;
                    const Vector3 p = lerp(b->kinematicFromPos_, b->kinematicToPos_, a);
                    const Quaternion q = Quaternion::slerp(b->kinematicFromRot_, b->kinematicToRot_, a);
                    r->setWorldTransform(pose(p + q * b->comOffset_, q));
                }
                b->previousVelocity_ = fromBt(r->getLinearVelocity());
                b->previousAngularVelocity_ = fromBt(r->getAngularVelocity());
                continue;
            }
            if (r->isActive()) {
                r->setLinearVelocity(r->getLinearVelocity() * b->linearStepFactor_);
                r->setAngularVelocity(r->getAngularVelocity() * b->angularStepFactor_);
            }
            // Bullet clears applied forces after each stepSimulation(), so they are applied again
            // in every sub-step. An acceleration becomes a force through the mass: 3 m/s² on 2 kg
            // adds 6 N.
            const Vector3 f = b->force_ + b->acceleration_ * b->mass_;
            if (!(f == Vector3{})) r->applyCentralForce(toBt(f));
            if (!(b->torque_ == Vector3{})) r->applyTorque(toBt(b->torque_));
            // Added straight to the velocity, so no inertia is involved: 100 rad/s² with h = 0.01
            // adds 1 rad/s per sub-step. The angular factor keeps locked axes still.
            if (!(b->angularAcceleration_ == Vector3{}))
                r->setAngularVelocity(r->getAngularVelocity() +
                                      toBt(b->angularAcceleration_ * h) * r->getAngularFactor());
            // Sampled before stepSimulation(), so the velocity from before the contact response is
            // still known afterwards.
            b->previousVelocity_ = fromBt(r->getLinearVelocity());
            b->previousAngularVelocity_ = fromBt(r->getAngularVelocity());
        }
        for (Joint* j : joints_)
            if (j->constraint_) j->applyDrives(h);

        // With 0 as the maximum of sub-steps Bullet takes one step of exactly h, without
        // accumulating or interpolating time.
        world_->stepSimulation(h, 0, h);
        projectJoints();

        for (Rigidbody* b : bodies_) {
            if (!b->inWorld_ || b->kinematic_) continue;
            btRigidBody* r = b->body_.get();
            if (!r->isActive()) continue;
            // Locked axes are zeroed before the length is taken, so they do not count towards the
            // speed limit. Scaling keeps the direction: 14 rad/s under a limit of 7 is halved.
            btVector3 w = r->getAngularVelocity() * r->getAngularFactor();
            const btScalar speed = w.length();
            if (speed > b->maxAngularVelocity_) w *= b->maxAngularVelocity_ / speed;
            r->setAngularVelocity(w);
            r->setLinearVelocity(r->getLinearVelocity() * r->getLinearFactor());
        }
        // Triggers must follow their bodies before touches are collected, or they would be tested
        // where the sub-step began.
        placeRidingColliders();
        collectTouches();
    }

    // Cleared only after the last sub-step, since each one needs the same inputs, and before
    // deliver(), so forces added by event handlers count for the next step.
    for (Rigidbody* b : bodies_) b->force_ = b->torque_ = b->acceleration_ = b->angularAcceleration_ = {};
    pushBack();
    deliver();
}

int PhysicsWorld::bodyCount() {
    flush();
    int n = 0;
    for (Rigidbody* b : bodies_) n += b->inWorld_ ? 1 : 0;
    return n;
}

int PhysicsWorld::colliderCount() {
    flush();
    int n = 0;
    for (Collider* c : colliders_) n += c->binding_ != Collider::Binding::None ? 1 : 0;
    return n;
}

// Counts the constraints present in Bullet, so a joint that has none is not included.
int PhysicsWorld::jointCount() {
    flush();
    return world_->getNumConstraints();
}

}  // namespace engine
