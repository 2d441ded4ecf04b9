#pragma once
// AIController: the computer opponent's bike. The same drive, brake, lean and ground-probe
// physics as the player's bike, with the throttle held open from the start and no input,
// flips, crash handling, sound or dirt. The opponent's volumes change its drive strength and
// drags; StopAI stops it at the finish.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

class AIController : public engine::Component {
public:
    bool forMobile = false;
    engine::Ref<engine::Rigidbody> body, frontFork, rearFork, frontWheel, rearWheel;

    float speed = 60;                 // drive impulse per second; also the wheels' spin cap, fixed at start
    float groundedWeightFactor = 20;  // lean torque factor on the ground
    float inAirRotationSpeed = 10;    // lean torque factor in the air
    float wheelieStrength = 15;

    // The rider's joints. The opponent's rider never comes off: scenes/builders/OpponentBike makes
    // it part of the frame, so these stay empty.
    engine::Ref<engine::HingeJoint> leftHand, rightHand, leftFoot, rightFoot;
    engine::Ref<engine::ConfigurableJoint> hips;

    engine::RaycastHit hit{};
    bool onGround = false;
    bool inAir = false;
    float wheelieShare = 1;  // of the drive and lean-back while the front is up, from the last step

    bool accelerate = false;  // held open from start until StopAI; while false the step does nothing
    bool brake = false;
    bool left = false, right = false, leftORright = false;  // scene only

    static engine::Ref<AIController> instance;

    static constexpr float kProbeLength = 0.4f;

    void Awake() override { instance = this; }
    void Start() override;
    void FixedUpdate() override;
};
