#pragma once
// Joint: common part of HingeJoint and ConfigurableJoint. A joint sits on an object with a
// Rigidbody and ties it to connectedBody() (nullptr: to the world). The joint frame has its
// origin at anchor() (object-local) and its x axis along axis(); where the connected body holds
// the joint is fixed when the joint is first built, from the poses at that moment.
// Destroying or disabling the component removes the constraint at once.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

class btGeneric6DofSpring2Constraint;

namespace engine {

class Rigidbody;
class PhysicsWorld;

class Joint : public Component {
public:
    Joint();
    ~Joint() override;

    Rigidbody* connectedBody() const { return connected_.get(); }
    void setConnectedBody(Rigidbody* body);
    // Object-local point of the joint on its own body (scaled with the object).
    Vector3 anchor() const { return anchor_; }
    void setAnchor(Vector3 local);
    // Object-local primary axis (the hinge axis).
    Vector3 axis() const { return axis_; }
    void setAxis(Vector3 local);
    // Whether the two bodies still collide with each other (default: they do not).
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool on);

    // Projection: where the solver leaves the two anchors further apart than this along a held
    // axis (a locked one, or a limited one past its limit), the two bodies are moved and turned
    // back as an impulse there would share it, and their separating speed there is taken out,
    // after every sub-step. A body pressed on scenery stays put while the other comes to it.
    // Keeps a light part on a heavy one (a wheel on its axle, a hand on the bars) through hard
    // landings at few sub-steps. 0 (the default) leaves the joint to the solver alone.
    float projectionDistance() const { return projectionDistance_; }
    void setProjectionDistance(float metres);

    // The joint's anchor on the connected body (its object-local space, or world when connected
    // to the world), as fixed when the joint was built.
    Vector3 connectedAnchor() const;
    // World position of the anchor on each side; they coincide while the joint holds.
    Vector3 worldAnchor() const;
    Vector3 worldConnectedAnchor() const;
    // True while the constraint is in the world.
    bool isBuilt() const { return constraint_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

    btGeneric6DofSpring2Constraint* bulletConstraint() const { return constraint_.get(); }

protected:
    // The joint's secondary axis (object-local); the frame's y axis is built from it.
    virtual Vector3 secondaryAxisLocal() const;
    // Limits of the six axes; called whenever the constraint is (re)configured.
    virtual void configure(btGeneric6DofSpring2Constraint& c) const = 0;
    // Explicit drives, applied before every sub-step of length h.
    virtual void applyDrives(float h) { (void)h; }
    // Re-applies configure() to a built constraint; subclasses call it from their setters.
    void limitsChanged();
    // Frame anchors are re-derived from the current poses at the next build.
    void frameChanged();

    Rigidbody* ownBody() const { return own_.get(); }
    Rigidbody* builtConnectedBody() const { return builtConnected_; }
    // Helpers for drives, valid while built.
    void jointAxesWorld(Vector3 axes[3]) const;  // the frame on the connected side
    float reducedMassAlong(Vector3 worldDir, Vector3 ownPoint, Vector3 connectedPoint) const;
    float reducedInertiaAbout(Vector3 worldAxis) const;
    // The force (or torque) of a spring of stiffness k and damper c on a reduced mass (or
    // inertia) m over a sub-step h, `error` short of its target and closing at `closing`. The
    // damper is taken at the end of the step (it can be as strong as it likes and stays
    // stable); the spring is explicit, so it holds its full force at rest, and is capped where
    // an explicit spring would start to ring within a step.
    static float driveForce(float k, float c, float error, float closing, float m, float h);

private:
    friend class PhysicsWorld;

    Ref<Rigidbody> connected_;
    bool connectedToWorld_ = true;
    Vector3 anchor_{};
    Vector3 axis_{1, 0, 0};
    bool enableCollision_ = false;
    float projectionDistance_ = 0;

    // Bookkeeping of the world.
    PhysicsWorld* world_ = nullptr;
    Ref<Rigidbody> own_;
    Rigidbody* builtConnected_ = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint_;
    bool framesKnown_ = false;
    // Joint frame in the connected object's space (unit axes, metres; world space when
    // connected to the world), kept across rebuilds.
    Vector3 connectedFramePos_{};
    Quaternion connectedFrameRot_{};
};

}  // namespace engine
