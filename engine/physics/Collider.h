#pragma once
// Collider: the shape of an object for contacts, triggers and ray casts. A solid collider on an
// object with a Rigidbody (or below one, with no nearer body) is part of that body; without a
// body it is static and follows its transform. A trigger never pushes anything; it reports
// OnTriggerEnter / OnTriggerExit to both objects when another collider starts or stops
// overlapping it.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/physics/ShapeRaycast.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class Rigidbody;
class PhysicsWorld;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return trigger_; }
    void setIsTrigger(bool on);
    // Coulomb friction coefficient (>= 0). Two colliders in contact use the mean of theirs.
    float friction() const { return friction_; }
    void setFriction(float mu);
    // Restitution in [0, 1]. Two colliders in contact use the mean of theirs.
    float bounciness() const { return bounciness_; }
    void setBounciness(float e);
    // Offset of the shape in the object's local space (scaled with the object).
    Vector3 center() const { return center_; }
    void setCenter(Vector3 local);

    // The Rigidbody this collider moves with: the nearest enabled one on this object or a parent.
    Rigidbody* attachedRigidbody() const;

    // True when the world point lies inside the shape (convex shapes; meshes report false).
    bool containsPoint(Vector3 worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    btCollisionShape* bulletShape() const { return shape_.get(); }

protected:
    // Builds the Bullet shape for the object's world scale; nullptr when no shape can be made.
    // `moving` is true when the shape will be part of a body or a moving trigger.
    virtual std::unique_ptr<btCollisionShape> createShape(Vector3 scale, bool moving) const = 0;
    // m³, for sharing a body's mass among its colliders.
    virtual float volume(Vector3 scale) const = 0;
    // Primitive shapes answer ray casts exactly, in the shape's frame (unit direction);
    // the others leave them to Bullet.
    virtual bool exactRaycasts() const { return false; }
    virtual shapes::RayOutcome intersectLocal(Vector3 origin, Vector3 dir, float maxDistance,
                                              shapes::LocalHit& hit) const {
        (void)origin, (void)dir, (void)maxDistance, (void)hit;
        return shapes::RayOutcome::Miss;
    }
    // The object scale the current shape was built for.
    Vector3 builtScale() const { return builtScale_; }
    // Call after any change of size parameters.
    void shapeChanged();
    // Leaves the world now; derived classes whose data the shape points into call it first.
    void detachFromWorld();

private:
    friend class PhysicsWorld;

    // World pose of the shape as the world last placed it.
    void shapeWorldPose(Vector3& pos, Quaternion& rot) const;

    enum class Binding { None, Static, Trigger, BodyShape };

    bool trigger_ = false;
    // Creation order: contacts and their events are ordered by it, so a step's events come in
    // the same order whatever addresses the allocator handed out (a windowed game and a
    // headless ride build different things around the same level).
    std::uint64_t creationOrder_ = 0;
    float friction_;
    float bounciness_;
    Vector3 center_{};

    // Bookkeeping of the world.
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // own object when static or a trigger
    Binding binding_ = Binding::None;
    bool pending_ = false;
    bool shapeDirty_ = true;
    Rigidbody* body_ = nullptr;  // the body it is bound to (as a shape, or a trigger riding on it)
    int layer_ = 0;
    Vector3 builtScale_{1, 1, 1};
    bool builtMoving_ = false;
    Vector3 writtenPosition_{};
    Quaternion writtenRotation_{};
    // Shape pose relative to the body: its centre-of-mass frame for shapes in the body, the
    // body object's frame for triggers riding on it.
    Vector3 bodyOffsetPos_{};
    Quaternion bodyOffsetRot_{};
};

}  // namespace engine
