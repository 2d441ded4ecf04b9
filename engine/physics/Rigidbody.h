#pragma once
// Rigidbody: puts its object (and the colliders on it and on children without a body of their
// own) under Bullet's simulation. The object's transform and the body stay in step both ways:
// the body writes its pose back after every fixed step, and moving the transform (or a parent)
// teleports a dynamic body or drives a kinematic one.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/physics/PhysicsTypes.h"

class btRigidBody;
class btCollisionShape;
class btCompoundShape;

namespace engine {

class Collider;
class Joint;
class PhysicsWorld;

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // kg, clamped to [1e-4, 1e7]. The inertia tensor scales with it unless overridden.
    float mass() const { return mass_; }
    void setMass(float kg);
    // 1/s. Each fixed step dt the velocity is scaled by 1/(1 + drag·dt); angular drag likewise.
    float drag() const { return drag_; }
    void setDrag(float perSecond);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float perSecond);

    // World, m/s and rad/s. Locked axes stay zero; the angular speed is capped at
    // maxAngularVelocity().
    Vector3 velocity() const;
    void setVelocity(Vector3 v);
    Vector3 angularVelocity() const;
    void setAngularVelocity(Vector3 w);
    // Velocity of the body's material at a world point.
    Vector3 getPointVelocity(Vector3 worldPoint) const;

    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    // A kinematic body ignores forces and follows its transform, pushing dynamic bodies.
    bool isKinematic() const { return kinematic_; }
    void setIsKinematic(bool on);

    void addForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void addTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);

    // RigidbodyConstraints bits, in world axes.
    unsigned constraints() const { return constraints_; }
    void setConstraints(unsigned flags);
    // True when all three rotation bits are set; setting it sets or clears exactly those bits.
    bool freezeRotation() const;
    void setFreezeRotation(bool on);

    // rad/s, default 7.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float radPerSecond);

    // World pose of the object this body moves (its transform's origin, not the centre of mass).
    Vector3 position() const;
    Quaternion rotation() const;
    // Centre of mass in the object's local space. By default the volume-weighted centre of the
    // solid colliders; an explicit value holds until resetCenterOfMass().
    Vector3 centerOfMass() const;
    void setCenterOfMass(Vector3 local);
    void resetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Principal moments (kg·m²) about the centre of mass, along the object's local axes.
    // By default computed from the solid colliders and the mass.
    Vector3 inertiaTensor() const;
    void setInertiaTensor(Vector3 diagonal);
    void resetInertiaTensor();

    void wakeUp();
    void sleep();
    bool isSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

    // The Bullet body (for engine code and benchmarks).
    btRigidBody* bulletBody() const { return body_.get(); }

private:
    friend class PhysicsWorld;
    friend class Joint;

    void ensureBuilt() const;
    void applyFactors();
    void updateMassProps();
    Vector3 comWorldOffset() const;  // centre of mass relative to the object origin, world axes

    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCollisionShape> emptyShape_;
    std::unique_ptr<btCompoundShape> compound_;

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_;
    float maxAngularVelocity_;
    bool useGravity_ = true;
    bool kinematic_ = false;
    unsigned constraints_ = RigidbodyConstraints::None;

    bool comOverridden_ = false;
    Vector3 comLocal_{};        // object-local, as set
    Vector3 comOffset_{};       // metres in the object's rotated frame (scale applied), as built
    bool inertiaOverridden_ = false;
    Vector3 inertiaOverride_{};
    Vector3 inertiaPerKg_{1, 1, 1};  // computed from shapes at the last build

    // Forces and accelerations gathered since the last fixed step.
    Vector3 force_{}, torque_{}, acceleration_{}, angularAcceleration_{};

    // Bookkeeping of the world.
    PhysicsWorld* world_ = nullptr;
    bool inWorld_ = false;
    bool needsRebuild_ = true;
    std::vector<Collider*> colliders_;  // solid colliders bound to this body, in compound order
    Collider* plainCollider_ = nullptr;  // set when the body uses that collider's shape directly
    Vector3 writtenPosition_{};
    Quaternion writtenRotation_{};
    int depth_ = 0;
    Vector3 previousVelocity_{}, previousAngularVelocity_{};
    Vector3 kinematicFromPos_{}, kinematicToPos_{};
    Quaternion kinematicFromRot_{}, kinematicToRot_{};
    bool kinematicMoving_ = false;
    float linearStepFactor_ = 1, angularStepFactor_ = 1;  // per sub-step drag factors
};

}  // namespace engine
