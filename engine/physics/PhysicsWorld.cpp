#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsConstants.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace bullet;
namespace PC = PhysicsConstants;

namespace {

int gWorlds = 0;  // live worlds; Bullet's hooks are process-wide

// Broadphase pair filter: a pair is created only when the two objects may interact.
struct PairFilter : btOverlapFilterCallback {
    explicit PairFilter(const PhysicsWorld* w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return world->objectsInteract(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                      static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
    const PhysicsWorld* world;
};

int depthOf(const Transform* t) {
    int d = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
    return d;
}

// World pose of a collider's shape: its transform moved by the scaled centre.
void shapePose(const Collider* c, Vector3& pos, Quaternion& rot) {
    const Transform* t = c->transform();
    rot = t->rotation();
    pos = t->position() + rot * scale(t->lossyScale(), c->center());
}

unsigned layerBit(int layer) { return 1u << (layer & 31); }

}  // namespace

// ---------------------------------------------------------------- set-up

PhysicsWorld::PhysicsWorld() : subSteps_(PC::DefaultSubSteps) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    filter_ = std::make_unique<PairFilter>(this);
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(toBt(gravity_));
    // Static objects keep their bounds; the ones we move are updated explicitly.
    world_->setForceUpdateAllAabbs(false);
    world_->getSolverInfo().m_numIterations = PC::DefaultSolverIterations;
    // Penetration is always resolved by moving bodies apart (split impulse), never by adding
    // velocity: Bullet's default does the latter below 4 cm, which makes landings bounce.
    world_->getSolverInfo().m_splitImpulse = 1;
    world_->getSolverInfo().m_splitImpulsePenetrationThreshold = PC::SplitImpulseThreshold;
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    gCompoundChildShapePairCallback = &PhysicsWorld::shapesInteract;
    gCompoundCompoundChildShapePairCallback = &PhysicsWorld::shapesInteract;
    gContactAddedCallback = &PhysicsWorld::contactAdded;
    ++gWorlds;
}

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
    if (--gWorlds == 0) {
        gCompoundChildShapePairCallback = nullptr;
        gCompoundCompoundChildShapePairCallback = nullptr;
        gContactAddedCallback = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::current() { return Engine::current().subsystem<PhysicsWorld>(); }

// ---------------------------------------------------------------- settings

void PhysicsWorld::setGravity(Vector3 g) {
    if (!finite(g)) return;
    gravity_ = g;
    world_->setGravity(toBt(g));
    for (Rigidbody* b : bodies_) {
        b->body_->setGravity(b->useGravity_ ? toBt(g) : btVector3(0, 0, 0));
        if (b->inWorld_ && !b->kinematic_) b->body_->activate(true);
    }
}

void PhysicsWorld::setSubSteps(int n) { subSteps_ = std::clamp(n, 1, PC::MaxSubSteps); }

int PhysicsWorld::solverIterations() const { return world_->getSolverInfo().m_numIterations; }

void PhysicsWorld::setSolverIterations(int n) {
    world_->getSolverInfo().m_numIterations = std::clamp(n, 1, PC::MaxSolverIterations);
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= Layers::Count || b < 0 || b >= Layers::Count) {
        Debug::logWarning("ignoreLayerCollision: layer out of range (" + std::to_string(a) + ", " +
                          std::to_string(b) + ")");
        return;
    }
    if (getIgnoreLayerCollision(a, b) == ignore) return;
    if (ignore) {
        layerIgnore_[a] |= layerBit(b);
        layerIgnore_[b] |= layerBit(a);
    } else {
        layerIgnore_[a] &= ~layerBit(b);
        layerIgnore_[b] &= ~layerBit(a);
    }
    for (Collider* c : colliders_)
        if (c->binding_ != Collider::Binding::None && (c->layer_ == a || c->layer_ == b)) refreshFilter(c);
}

bool PhysicsWorld::getIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= Layers::Count || b < 0 || b >= Layers::Count) return false;
    return (layerIgnore_[a] & layerBit(b)) != 0;
}

namespace {
std::pair<const Collider*, const Collider*> orderedPair(const Collider* a, const Collider* b) {
    return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}
}  // namespace

void PhysicsWorld::ignoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b || a == b) return;
    const auto key = orderedPair(a, b);
    auto it = std::lower_bound(ignoredPairs_.begin(), ignoredPairs_.end(), key);
    const bool present = it != ignoredPairs_.end() && *it == key;
    if (present == ignore) return;
    if (ignore) {
        ignoredPairs_.insert(it, key);
    } else {
        ignoredPairs_.erase(it);
    }
    refreshFilter(a);
    refreshFilter(b);
}

bool PhysicsWorld::getIgnoreCollision(const Collider* a, const Collider* b) const {
    if (!a || !b) return false;
    return std::binary_search(ignoredPairs_.begin(), ignoredPairs_.end(), orderedPair(a, b));
}

void PhysicsWorld::forgetCollider(Collider* c) {
    ignoredPairs_.erase(std::remove_if(ignoredPairs_.begin(), ignoredPairs_.end(),
                                       [c](const auto& p) { return p.first == c || p.second == c; }),
                        ignoredPairs_.end());
}

// ---------------------------------------------------------------- filtering

bool PhysicsWorld::collidersInteract(const Collider* a, const Collider* b) const {
    if (!a || !b || a == b) return false;
    const Rigidbody* ra = a->body_;
    const Rigidbody* rb = b->body_;
    if (ra && ra == rb) return false;
    if (!ra && !rb) return false;  // static scenery never meets static scenery
    const bool aDynamic = ra && !ra->kinematic_;
    const bool bDynamic = rb && !rb->kinematic_;
    // Kinematic and static solids push nothing and report nothing to each other.
    if (!a->trigger_ && !b->trigger_ && !aDynamic && !bDynamic) return false;
    if (layerIgnore_[a->layer_ & 31] & layerBit(b->layer_)) return false;
    if (!ignoredPairs_.empty() && getIgnoreCollision(a, b)) return false;
    return true;
}

namespace {
// The colliders an object stands for: one for a collider's own object, all solid ones of a body.
template <class Fn>
bool anyCollider(const btCollisionObject* o, Fn&& fn) {
    if (!o) return false;
    if (o->getUserIndex() == OwnObject) return fn(static_cast<const Collider*>(o->getUserPointer()));
    if (o->getUserIndex() == BodyObject) {
        // Rigidbody's list is private; reached through PhysicsWorld::colliderOf by index.
        for (int i = 0;; ++i) {
            const Collider* c = PhysicsWorld::colliderOf(o, i);
            if (!c) return false;
            if (fn(c)) return true;
        }
    }
    return false;
}
}  // namespace

bool PhysicsWorld::objectsInteract(const btCollisionObject* a, const btCollisionObject* b) const {
    return anyCollider(a, [&](const Collider* ca) {
        return anyCollider(b, [&](const Collider* cb) { return collidersInteract(ca, cb); });
    });
}

Collider* PhysicsWorld::colliderOf(const btCollisionObject* o, int childIndex) {
    if (!o) return nullptr;
    if (o->getUserIndex() == OwnObject) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() != BodyObject) return nullptr;
    auto* b = static_cast<Rigidbody*>(o->getUserPointer());
    if (b->plainCollider_) return childIndex <= 0 ? b->plainCollider_ : nullptr;
    if (childIndex >= 0 && childIndex < static_cast<int>(b->colliders_.size())) return b->colliders_[childIndex];
    return nullptr;
}

bool PhysicsWorld::shapesInteract(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ca = static_cast<const Collider*>(a->getUserPointer());
    const auto* cb = static_cast<const Collider*>(b->getUserPointer());
    if (!ca || !cb || !ca->world_) return true;
    return ca->world_->collidersInteract(ca, cb);
}

namespace {
const Collider* colliderOfWrapper(const btCollisionObjectWrapper* w) {
    if (auto* c = static_cast<const Collider*>(w->getCollisionShape()->getUserPointer())) return c;
    return PhysicsWorld::colliderOf(w->getCollisionObject(), -1);  // a triangle of a mesh
}
}  // namespace

bool PhysicsWorld::contactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                const btCollisionObjectWrapper* w1, int, int) {
    const Collider* a = colliderOfWrapper(w0);
    const Collider* b = colliderOfWrapper(w1);
    if (!a || !b) return true;
    // Mean of the two, as the usual engine's default material combine.
    cp.m_combinedFriction = 0.5f * (a->friction() + b->friction());
    cp.m_combinedRestitution = 0.5f * (a->bounciness() + b->bounciness());
    return true;
}

void PhysicsWorld::refreshFilter(Collider* c) {
    if (c->binding_ == Collider::Binding::Static || c->binding_ == Collider::Binding::Trigger) {
        refreshObject(c->object_.get());
    } else if (c->binding_ == Collider::Binding::BodyShape && c->body_ && c->body_->inWorld_) {
        refreshObject(c->body_->body_.get());
    }
}

void PhysicsWorld::refreshObject(btCollisionObject* o) {
    // A new proxy re-runs the pair filter against everything it overlaps.
    if (o && o->getBroadphaseHandle()) world_->refreshBroadphaseProxy(o);
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::addBody(Rigidbody* b) {
    if (b->world_) return;
    b->world_ = this;
    b->needsRebuild_ = true;
    b->depth_ = depthOf(b->transform());
    bodies_.push_back(b);
    b->body_->setGravity(b->useGravity_ ? toBt(gravity_) : btVector3(0, 0, 0));
    orderDirty_ = true;
    dirty_ = true;
    markSubtree(b->gameObject());
}

void PhysicsWorld::removeBody(Rigidbody* b) {
    if (b->world_ != this) return;
    for (Joint* j : joints_)
        if (j->own_.get() == b || j->builtConnected_ == b) dropJoint(j);
    for (Collider* c : colliders_) {
        if (c->body_ != b) continue;
        unbindCollider(c);
        c->pending_ = true;
    }
    takeBodyOut(b);
    b->colliders_.clear();
    b->plainCollider_ = nullptr;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end());
    b->world_ = nullptr;
    markSubtree(b->gameObject());  // its colliders may now be static or join a parent's body
    dirty_ = true;
}

void PhysicsWorld::bodyChanged(Rigidbody* b) {
    b->needsRebuild_ = true;
    dirty_ = true;
}

void PhysicsWorld::addCollider(Collider* c) {
    if (c->world_) return;
    c->world_ = this;
    c->pending_ = true;
    colliders_.push_back(c);
    dirty_ = true;
}

void PhysicsWorld::removeCollider(Collider* c) {
    if (c->world_ != this) return;
    unbindCollider(c);
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
    c->world_ = nullptr;
    c->pending_ = false;
}

void PhysicsWorld::colliderChanged(Collider* c) {
    c->pending_ = true;
    dirty_ = true;
}

void PhysicsWorld::addJoint(Joint* j) {
    if (j->world_) return;
    j->world_ = this;
    joints_.push_back(j);
    dirty_ = true;
}

void PhysicsWorld::removeJoint(Joint* j) {
    if (j->world_ != this) return;
    dropJoint(j);
    joints_.erase(std::remove(joints_.begin(), joints_.end(), j), joints_.end());
    j->world_ = nullptr;
}

void PhysicsWorld::jointChanged(Joint* j) {
    dropJoint(j);
    dirty_ = true;
}

void PhysicsWorld::markSubtree(GameObject* root) {
    for (Collider* c : root->getComponentsInChildren<Collider>(true)) {
        if (c->world_ != this) continue;
        c->pending_ = true;
        dirty_ = true;
    }
}

Rigidbody* PhysicsWorld::nearestBody(const Collider* c) const {
    for (const Transform* t = c->transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject()->components())
            if (auto* r = dynamic_cast<Rigidbody*>(comp.get()); r && r->world_ == this) return r;
    return nullptr;
}

// ---------------------------------------------------------------- binding

void PhysicsWorld::unbindCollider(Collider* c) {
    switch (c->binding_) {
        case Collider::Binding::None:
            break;
        case Collider::Binding::Static:
        case Collider::Binding::Trigger:
            world_->removeCollisionObject(c->object_.get());
            break;
        case Collider::Binding::BodyShape: {
            Rigidbody* b = c->body_;
            takeBodyOut(b);
            // The body's shape refers to this collider's; nothing may use it until rebuilt.
            b->body_->setCollisionShape(b->emptyShape_.get());
            b->compound_.reset();
            b->plainCollider_ = nullptr;
            b->colliders_.erase(std::remove(b->colliders_.begin(), b->colliders_.end(), c), b->colliders_.end());
            b->needsRebuild_ = true;
            dirty_ = true;
            break;
        }
    }
    forgetPairs(c);
    c->binding_ = Collider::Binding::None;
    c->body_ = nullptr;
}

void PhysicsWorld::bindCollider(Collider* c) {
    c->pending_ = false;
    if (!c->isActiveAndEnabled()) return;
    Rigidbody* b = nearestBody(c);
    const bool moving = b != nullptr;
    const Vector3 scl = absolute(c->transform()->lossyScale());
    if (c->shapeDirty_ || !c->shape_ || !(scl == c->builtScale_) || moving != c->builtMoving_) {
        c->shape_ = c->createShape(scl, moving);
        if (c->shape_) c->shape_->setUserPointer(c);
        c->builtScale_ = scl;
        c->builtMoving_ = moving;
        c->shapeDirty_ = false;
    }
    if (!c->shape_) return;  // degenerate: nothing to collide with
    c->layer_ = c->gameObject()->layer() & 31;
    const Transform* t = c->transform();
    c->writtenPosition_ = t->position();
    c->writtenRotation_ = t->rotation();

    if (!c->trigger_ && b) {
        b->colliders_.push_back(c);
        c->binding_ = Collider::Binding::BodyShape;
        c->body_ = b;
        takeBodyOut(b);
        b->body_->setCollisionShape(b->emptyShape_.get());
        b->compound_.reset();
        b->plainCollider_ = nullptr;
        b->needsRebuild_ = true;
        return;
    }

    if (!c->object_) c->object_ = std::make_unique<btCollisionObject>();
    btCollisionObject* o = c->object_.get();
    o->setCollisionShape(c->shape_.get());
    o->setUserPointer(c);
    o->setUserIndex(OwnObject);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c->trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= b ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o->setCollisionFlags(flags);
    Vector3 pos;
    Quaternion rot;
    shapePose(c, pos, rot);
    o->setWorldTransform(pose(pos, rot));
    o->setInterpolationWorldTransform(o->getWorldTransform());
    if (b) {
        // A trigger riding on a body keeps its offset from the body's object.
        const Quaternion inv = b->transform()->rotation().inverse();
        c->bodyOffsetPos_ = inv * (pos - b->transform()->position());
        c->bodyOffsetRot_ = (inv * rot).normalized();
        o->forceActivationState(DISABLE_DEACTIVATION);
        c->binding_ = Collider::Binding::Trigger;
        c->body_ = b;
    } else {
        o->forceActivationState(ISLAND_SLEEPING);
        c->binding_ = Collider::Binding::Static;
    }
    world_->addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::takeBodyOut(Rigidbody* b) {
    if (!b->inWorld_) return;
    world_->removeRigidBody(b->body_.get());
    b->inWorld_ = false;
    for (Collider* c : b->colliders_) forgetPairs(c);
}

void PhysicsWorld::rebuildBody(Rigidbody* b) {
    takeBodyOut(b);
    b->needsRebuild_ = false;
    for (Joint* j : joints_)
        if (j->own_.get() == b || j->builtConnected_ == b) dropJoint(j);

    const Transform* t = b->transform();
    const Vector3 objPos = t->position();
    const Quaternion objRot = t->rotation();
    const Quaternion inv = objRot.inverse();

    struct Part {
        Collider* c;
        Vector3 pos;
        Quaternion rot;
        float volume;
    };
    std::vector<Part> parts;
    float totalVolume = 0;
    for (Collider* c : b->colliders_) {
        Vector3 p;
        Quaternion q;
        shapePose(c, p, q);
        const float v = std::max(c->volume(c->builtScale_), 1e-12f);
        parts.push_back({c, inv * (p - objPos), (inv * q).normalized(), v});
        totalVolume += v;
    }

    // Centre of mass in the object's rotated frame, metres.
    Vector3 com{};
    if (b->comOverridden_) {
        com = scale(t->lossyScale(), b->comLocal_);
    } else if (!parts.empty()) {
        for (const Part& p : parts) com += p.pos * (p.volume / totalVolume);
    }
    if (!finite(com)) com = {};
    b->comOffset_ = com;

    btCollisionShape* shape = b->emptyShape_.get();
    b->compound_.reset();
    b->plainCollider_ = nullptr;
    btVector3 perKg(PC::EmptyBodyInertiaPerKg, PC::EmptyBodyInertiaPerKg, PC::EmptyBodyInertiaPerKg);
    const bool plain = parts.size() == 1 && parts[0].c->gameObject() == b->gameObject() &&
                       (parts[0].pos - com).sqrMagnitude() < 1e-12f;
    if (plain) {
        b->plainCollider_ = parts[0].c;
        parts[0].c->bodyOffsetPos_ = {};
        parts[0].c->bodyOffsetRot_ = Quaternion::identity();
        shape = parts[0].c->shape_.get();
        shape->calculateLocalInertia(1, perKg);
    } else if (!parts.empty()) {
        b->compound_ = std::make_unique<btCompoundShape>(parts.size() > 8);
        // Inertia of the parts about the centre of mass, summed as full tensors, then the
        // diagonal is kept (principal axes are assumed to follow the object's axes).
        btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (const Part& p : parts) {
            p.c->bodyOffsetPos_ = p.pos - com;
            p.c->bodyOffsetRot_ = p.rot;
            b->compound_->addChildShape(pose(p.pos - com, p.rot), p.c->shape_.get());
            const float share = p.volume / totalVolume;
            btVector3 local;
            p.c->shape_->calculateLocalInertia(share, local);
            const btMatrix3x3 r(toBt(p.rot));
            btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
            btMatrix3x3 rotated = r * diag * r.transpose();
            const btVector3 d = toBt(p.pos - com);
            const btScalar d2 = d.length2();
            btMatrix3x3 parallel(d2 - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(),
                                 d2 - d.y() * d.y(), -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(),
                                 d2 - d.z() * d.z());
            for (int i = 0; i < 3; ++i) tensor[i] += rotated[i] + parallel[i] * share;
        }
        perKg = btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
        shape = b->compound_.get();
    }
    b->inertiaPerKg_ = fromBt(perKg);
    if (!finite(b->inertiaPerKg_)) b->inertiaPerKg_ = Vector3::one() * PC::EmptyBodyInertiaPerKg;

    btRigidBody* r = b->body_.get();
    r->setCollisionShape(shape);
    b->updateMassProps();
    b->applyFactors();
    r->setCenterOfMassTransform(pose(objPos + objRot * com, objRot));
    // Placed, not moved: Bullet would read a kinematic body's jump from its old pose as speed.
    r->setInterpolationWorldTransform(r->getWorldTransform());
    r->setGravity(b->useGravity_ ? toBt(gravity_) : btVector3(0, 0, 0));
    b->kinematicMoving_ = false;
    b->depth_ = depthOf(t);
    orderDirty_ = true;
    // Bodies without solid colliders still move but never pair with anything (see the filter).
    world_->addRigidBody(r, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (!b->kinematic_) r->activate(true);
    b->inWorld_ = true;
    b->writtenPosition_ = objPos;
    b->writtenRotation_ = objRot;
}

// ---------------------------------------------------------------- joints

namespace {
Quaternion frameRotation(Vector3 primary, Vector3 secondary) {
    Vector3 x = primary.normalized();
    if (x.sqrMagnitude() < 0.5f) x = {1, 0, 0};
    Vector3 y = secondary - x * dot(x, secondary);
    if (y.sqrMagnitude() < 1e-8f) {
        // Any perpendicular will do: take the world axis least aligned with x.
        const Vector3 pick = std::fabs(x.x) < 0.6f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        y = pick - x * dot(x, pick);
    }
    y = y.normalized();
    const Vector3 z = cross(x, y);
    const btMatrix3x3 m(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    btQuaternion q;
    m.getRotation(q);
    return fromBt(q).normalized();
}
}  // namespace

void PhysicsWorld::buildJoint(Joint* j) {
    if (j->constraint_ || !j->isActiveAndEnabled()) return;
    Rigidbody* own = nullptr;
    for (Rigidbody* r : j->gameObject()->getComponents<Rigidbody>())
        if (r->world_ == this && r->inWorld_) own = r;
    if (!own) return;
    Rigidbody* conn = j->connected_.get();
    if (!conn && !j->connectedToWorld_) return;  // the connected body is gone: the joint holds nothing
    if (conn && (conn->world_ != this || !conn->inWorld_)) return;
    if (conn == own) {
        Debug::logWarning("joint on '" + j->gameObject()->name() + "' is connected to its own body");
        return;
    }

    const Transform* ot = own->transform();
    const Vector3 anchor = scale(ot->lossyScale(), j->anchor_);
    const Quaternion frameRot = frameRotation(j->axis_, j->secondaryAxisLocal());
    if (!j->framesKnown_) {
        const Vector3 worldPos = own->position() + own->rotation() * anchor;
        const Quaternion worldRot = (own->rotation() * frameRot).normalized();
        if (conn) {
            const Quaternion inv = conn->rotation().inverse();
            j->connectedFramePos_ = inv * (worldPos - conn->position());
            j->connectedFrameRot_ = (inv * worldRot).normalized();
        } else {
            j->connectedFramePos_ = worldPos;
            j->connectedFrameRot_ = worldRot;
        }
        j->framesKnown_ = true;
    }
    const btTransform inOwn = pose(anchor - own->comOffset_, frameRot);
    const btTransform inConn = conn ? pose(j->connectedFramePos_ - conn->comOffset_, j->connectedFrameRot_)
                                    : pose(j->connectedFramePos_, j->connectedFrameRot_);
    btRigidBody& a = conn ? *conn->body_ : btTypedConstraint::getFixedBody();
    j->constraint_ = std::make_unique<btGeneric6DofSpring2Constraint>(a, *own->body_, inConn, inOwn, RO_XYZ);
    for (int axis = 0; axis < 6; ++axis) j->constraint_->setParam(BT_CONSTRAINT_STOP_ERP, PC::JointStopErp, axis);
    j->configure(*j->constraint_);
    world_->addConstraint(j->constraint_.get(), !j->enableCollision_);
    j->own_ = own;
    j->builtConnected_ = conn;
    own->body_->activate(true);
    if (conn) conn->body_->activate(true);
}

void PhysicsWorld::dropJoint(Joint* j) {
    if (j->constraint_) {
        world_->removeConstraint(j->constraint_.get());
        j->constraint_.reset();
        if (Rigidbody* own = j->own_.get(); own && own->inWorld_) own->body_->activate(true);
        if (j->builtConnected_ && j->builtConnected_->inWorld_) j->builtConnected_->body_->activate(true);
    }
    j->builtConnected_ = nullptr;
    dirty_ = true;
}

// ---------------------------------------------------------------- flush and sync

void PhysicsWorld::flush() {
    if (!dirty_) return;
    dirty_ = false;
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
        const int layer = c->gameObject()->layer() & 31;
        if (layer != c->layer_) {
            c->layer_ = layer;
            refreshFilter(c);
        }
        Rigidbody* expected = c->binding_ == Collider::Binding::Static ? nullptr : c->body_;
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
        o->setWorldTransform(pose(p + q * scale(t->lossyScale(), c->center()), q));
        o->setInterpolationWorldTransform(o->getWorldTransform());
        // A moved static object keeps its bounds up to date from now on.
        o->forceActivationState(ACTIVE_TAG);
        world_->updateSingleAabb(o);
    }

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
            r->setCenterOfMassTransform(pose(p + q * b->comOffset_, q));
            r->setInterpolationWorldTransform(r->getWorldTransform());
            world_->updateSingleAabb(r);
            if (!b->kinematic_) r->activate(true);
        }
        b->writtenPosition_ = p;
        b->writtenRotation_ = q;
    }
    if (!sorted || orderDirty_) {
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
        if (!b->inWorld_ || b->kinematic_) continue;
        const Vector3 p = b->position();
        const Quaternion q = b->rotation();
        if (!finite(p) || !finite(q)) continue;
        b->transform()->setPositionAndRotation(p, q);
    }
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_) continue;
        b->writtenPosition_ = b->transform()->position();
        b->writtenRotation_ = b->transform()->rotation();
    }
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::fixedStep(float dt) {
    if (!(dt > 0)) return;
    const FrameStats::Section timed(FramePart::Physics);
    flush();
    pullTransforms(true);
    flush();
    placeRidingColliders();

    const int n = subSteps_;
    const float h = dt / static_cast<float>(n);
    const float inv = 1.0f / static_cast<float>(n);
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
            const Vector3 f = b->force_ + b->acceleration_ * b->mass_;
            if (!(f == Vector3{})) r->applyCentralForce(toBt(f));
            if (!(b->torque_ == Vector3{})) r->applyTorque(toBt(b->torque_));
            if (!(b->angularAcceleration_ == Vector3{}))
                r->setAngularVelocity(r->getAngularVelocity() +
                                      toBt(b->angularAcceleration_ * h) * r->getAngularFactor());
            b->previousVelocity_ = fromBt(r->getLinearVelocity());
            b->previousAngularVelocity_ = fromBt(r->getAngularVelocity());
        }
        for (Joint* j : joints_)
            if (j->constraint_) j->applyDrives(h);

        world_->stepSimulation(h, 0, h);

        for (Rigidbody* b : bodies_) {
            if (!b->inWorld_ || b->kinematic_) continue;
            btRigidBody* r = b->body_.get();
            if (!r->isActive()) continue;
            btVector3 w = r->getAngularVelocity() * r->getAngularFactor();
            const btScalar speed = w.length();
            if (speed > b->maxAngularVelocity_) w *= b->maxAngularVelocity_ / speed;
            r->setAngularVelocity(w);
            r->setLinearVelocity(r->getLinearVelocity() * r->getLinearFactor());
        }
        placeRidingColliders();
        collectTouches();
    }

    for (Rigidbody* b : bodies_) b->force_ = b->torque_ = b->acceleration_ = b->angularAcceleration_ = {};
    pushBack();
    deliver();
}

// ---------------------------------------------------------------- contacts and events

void PhysicsWorld::forgetPairs(const Collider* c) {
    auto gone = [c](const Touch& t) { return t.a == c || t.b == c; };
    touching_.erase(std::remove_if(touching_.begin(), touching_.end(), gone), touching_.end());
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
            const bool swapped = c1 < c0;
            Touch t{};
            t.a = swapped ? c1 : c0;
            t.b = swapped ? c0 : c1;
            const bool was = std::binary_search(touching_.begin(), touching_.end(), t);
            if (pt.getDistance() > (was ? PC::TouchReleaseDistance : 0.0f)) continue;
            t.trigger = t.a->trigger_ || t.b->trigger_;
            t.point = fromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body1 towards body0.
            const Vector3 n = fromBt(pt.m_normalWorldOnB);
            t.normal = swapped ? -n : n;
            auto pointVelocity = [&](const Collider* c) {
                const Rigidbody* r = c->body_;
                if (!r) return Vector3{};
                const Vector3 arm = t.point - fromBt(r->body_->getCenterOfMassPosition());
                return r->previousVelocity_ + cross(r->previousAngularVelocity_, arm);
            };
            t.relativeVelocity = pointVelocity(t.b) - pointVelocity(t.a);
            touchingNext_.push_back(t);
        }
    }
    std::stable_sort(touchingNext_.begin(), touchingNext_.end());
    touchingNext_.erase(std::unique(touchingNext_.begin(), touchingNext_.end(),
                                    [](const Touch& x, const Touch& y) { return x.a == y.a && x.b == y.b; }),
                        touchingNext_.end());

    // Compare with the last sub-step: new pairs enter, missing trigger pairs exit.
    auto prev = touching_.begin();
    auto next = touchingNext_.begin();
    while (prev != touching_.end() || next != touchingNext_.end()) {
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
    auto events = std::move(events_);
    events_.clear();
    for (const Event& e : events) {
        for (int side = 0; side < 2; ++side) {
            const Ref<Collider>& selfRef = side == 0 ? e.a : e.b;
            const Ref<Collider>& otherRef = side == 0 ? e.b : e.a;
            Collider* self = selfRef.get();
            if (!self || !otherRef) break;
            const float sign = side == 0 ? 1.0f : -1.0f;
            forEachReceiver(self, self->body_, [&](Component* c) {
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

// ---------------------------------------------------------------- queries

namespace {
// Every collider an object stands for (see anyCollider), without stopping early.
template <class Fn>
void eachCollider(const btCollisionObject* o, Fn&& fn) {
    anyCollider(o, [&](const Collider* c) {
        fn(c);
        return false;
    });
}
}  // namespace

// Candidates come from Bullet's broadphase; primitives are tested exactly here, meshes and
// hulls by Bullet's own ray test (with its GJK caster, the more precise of its two).
struct PhysicsWorld::RayQuery : btCollisionWorld::ClosestRayResultCallback {
    RayQuery(const btVector3& from, const btVector3& to, Vector3 o, Vector3 d, float r, unsigned m, bool t)
        : ClosestRayResultCallback(from, to), origin(o), dir(d), reach(r), mask(m), triggers(t) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool accepts(const Collider* c) const {
        return c && (mask & (1u << (c->gameObject()->layer() & 31))) && (triggers || !c->isTrigger());
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        bool bulletNeeded = false;
        eachCollider(static_cast<const btCollisionObject*>(proxy->m_clientObject), [&](const Collider* c) {
            if (!accepts(c)) return;
            if (!c->exactRaycasts()) {
                bulletNeeded = true;
                return;
            }
            Vector3 pos;
            Quaternion rot;
            c->shapeWorldPose(pos, rot);
            const Quaternion inv = rot.inverse();
            shapes::LocalHit local;
            // A ray cast from inside a collider looks past it.
            if (c->intersectLocal(inv * (origin - pos), inv * dir, reach, local) != shapes::RayOutcome::Hit) return;
            if (local.distance >= exactDistance) return;
            exactDistance = local.distance;
            exactNormal = rot * local.normal;
            exactHit = const_cast<Collider*>(c);
        });
        return bulletNeeded;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::colliderOf(r.m_collisionObject, child);
        if (!accepts(c) || c->exactRaycasts() || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        if (c->containsPoint(origin)) return m_closestHitFraction;
        hit = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    Vector3 origin, dir;
    float reach;
    unsigned mask;
    bool triggers;
    Collider* hit = nullptr;  // from Bullet's test
    mutable Collider* exactHit = nullptr;
    mutable float exactDistance = std::numeric_limits<float>::infinity();
    mutable Vector3 exactNormal{};
};

bool PhysicsWorld::raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           unsigned layerMask, QueryTriggerInteraction triggers) {
    flush();
    if (!finite(origin) || !finite(direction) || std::isnan(maxDistance) || !(maxDistance > 0)) return false;
    const float len = direction.magnitude();
    if (!(len > 1e-12f)) return false;
    const Vector3 dir = direction / len;
    const float reach = std::min(maxDistance, PC::MaxRayDistance);
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + dir * reach);
    RayQuery q(from, to, origin, dir, reach, layerMask, triggers == QueryTriggerInteraction::Collide);
    world_->rayTest(from, to, q);
    Collider* c = nullptr;
    float distance = 0;
    Vector3 normal{};
    if (q.hit && q.hasHit()) {
        c = q.hit;
        distance = q.m_closestHitFraction * reach;
        normal = fromBt(q.m_hitNormalWorld).normalized();
    }
    if (q.exactHit && (!c || q.exactDistance < distance)) {
        c = q.exactHit;
        distance = q.exactDistance;
        normal = q.exactNormal.normalized();
    }
    if (!c) return false;
    hit.collider = c;
    hit.rigidbody = c->body_;
    hit.transform = c->transform();
    hit.distance = distance;
    hit.point = origin + dir * distance;
    hit.normal = normal;
    return true;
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

int PhysicsWorld::jointCount() {
    flush();
    return world_->getNumConstraints();
}

}  // namespace engine
