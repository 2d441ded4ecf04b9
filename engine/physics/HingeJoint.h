#pragma once
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

// One rotational degree of freedom about axis(). The angle is the rotation of this body
// relative to the connected body about the axis, positive by the right-hand rule of the
// quaternion maths (Quaternion::angleAxis), zero at the pose the joint was built in.
class HingeJoint : public Joint {
public:
    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool on);
    // Degrees, within [-180, 180].
    JointLimits limits() const { return limits_; }
    void setLimits(JointLimits l);
    bool useSpring() const { return useSpring_; }
    void setUseSpring(bool on);
    JointSpring spring() const { return spring_; }
    void setSpring(JointSpring s);

    // Degrees, and degrees per second about the axis; 0 while not built.
    float angle() const;
    float velocity() const;

protected:
    void configure(btGeneric6DofSpring2Constraint& c) const override;
    void applyDrives(float h) override;

private:
    bool useLimits_ = false;
    JointLimits limits_{};
    bool useSpring_ = false;
    JointSpring spring_{};
};

}  // namespace engine
