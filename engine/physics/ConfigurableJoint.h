#pragma once
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

// Six degrees of freedom, each Locked, Limited or Free, in the joint frame: x along axis(),
// y along secondaryAxis() (made perpendicular to x), z = cross(x, y).
//
// Linear drive. The frame is held by the connected body (or the world) at the connected anchor.
// Let d be the position of this body's anchor relative to the connected anchor, expressed in
// that frame (d = 0 when the joint is built). Each axis i of xDrive/yDrive/zDrive pulls with
//     F_i = clamp(positionSpring·(targetPosition_i − d_i) − positionDamper·ḋ_i, ±maximumForce)
// applied at this body's anchor (and the opposite force at the connected anchor) before every
// sub-step, so the anchor settles at connected anchor + targetPosition (in the joint frame) on
// every axis that is not Locked. A Limited axis still stops at ±linearLimit.
class ConfigurableJoint : public Joint {
public:
    Vector3 secondaryAxis() const { return secondaryAxis_; }
    void setSecondaryAxis(Vector3 local);

    ConfigurableJointMotion xMotion() const { return motion_[0]; }
    ConfigurableJointMotion yMotion() const { return motion_[1]; }
    ConfigurableJointMotion zMotion() const { return motion_[2]; }
    void setXMotion(ConfigurableJointMotion m);
    void setYMotion(ConfigurableJointMotion m);
    void setZMotion(ConfigurableJointMotion m);
    ConfigurableJointMotion angularXMotion() const { return motion_[3]; }
    ConfigurableJointMotion angularYMotion() const { return motion_[4]; }
    ConfigurableJointMotion angularZMotion() const { return motion_[5]; }
    void setAngularXMotion(ConfigurableJointMotion m);
    void setAngularYMotion(ConfigurableJointMotion m);
    void setAngularZMotion(ConfigurableJointMotion m);

    // Metres, the same for every Limited linear axis (±linearLimit).
    float linearLimit() const { return linearLimit_; }
    void setLinearLimit(float metres);
    // Degrees. Angular x is limited to [low, high] within [-180, 180]; y and z to ±limit, with
    // y capped at 85° (the frame's middle axis).
    float lowAngularXLimit() const { return lowAngularX_; }
    void setLowAngularXLimit(float deg);
    float highAngularXLimit() const { return highAngularX_; }
    void setHighAngularXLimit(float deg);
    float angularYLimit() const { return angularY_; }
    void setAngularYLimit(float deg);
    float angularZLimit() const { return angularZ_; }
    void setAngularZLimit(float deg);

    JointDrive xDrive() const { return drive_[0]; }
    JointDrive yDrive() const { return drive_[1]; }
    JointDrive zDrive() const { return drive_[2]; }
    void setXDrive(JointDrive d) { drive_[0] = d; }
    void setYDrive(JointDrive d) { drive_[1] = d; }
    void setZDrive(JointDrive d) { drive_[2] = d; }
    // Metres in the joint frame; may change every frame.
    Vector3 targetPosition() const { return target_; }
    void setTargetPosition(Vector3 t);

    // This body's anchor relative to the connected anchor, in the joint frame (d above).
    Vector3 currentOffset() const;

protected:
    Vector3 secondaryAxisLocal() const override { return secondaryAxis_; }
    void configure(btGeneric6DofSpring2Constraint& c) const override;
    void applyDrives(float h) override;

private:
    void setMotion(int index, ConfigurableJointMotion m);

    Vector3 secondaryAxis_{0, 1, 0};
    ConfigurableJointMotion motion_[6] = {ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                          ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                          ConfigurableJointMotion::Free, ConfigurableJointMotion::Free};
    float linearLimit_ = 0;
    float lowAngularX_ = 0, highAngularX_ = 0, angularY_ = 0, angularZ_ = 0;
    JointDrive drive_[3];
    Vector3 target_{};
};

}  // namespace engine
