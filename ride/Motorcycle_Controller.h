#pragma once
// Motorcycle_Controller: makes the player's bike rideable. Turns input into rear-wheel
// drive, braking and lean torques, counts flips, drives the engine sound and the dirt spray,
// and turns a crash signal from the rider's body into a limp rider and the end of the ride.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "ride/RiderPose.h"

class Motorcycle_Controller : public engine::Component {
public:
    // Scene-set.
    bool forMobile = false;
    bool is2D = false;
    bool usingAccelerometer = false;

    // Found at start.
    engine::Ref<engine::GameObject> mobileButtons;
    engine::Ref<engine::Image> throttleTexture, brakeTexture, leftTexture, rightTexture;

    engine::Ref<engine::Rigidbody> body, frontFork, rearFork, frontWheel, rearWheel;

    float speed = 60;                 // drive impulse per second; also the wheels' spin cap (rad/s)
    float groundedWeightFactor = 20;  // lean torque factor on the ground
    float inAirRotationSpeed = 10;    // lean torque factor in the air
    float wheelieStrength = 15;
    // The held brake locks the rear wheel and its tyre grips brakeGrip times as hard as when it
    // rolls: a stronger engine comes with a matching brake, so a faster bike still stops short.
    float brakeGrip = 1;

    engine::Ref<engine::HingeJoint> leftHand, rightHand, leftFoot, rightFoot;
    engine::Ref<engine::ConfigurableJoint> hips;
    engine::Vector3 leanBackwardTargetPosition;
    engine::Vector3 leanForwardTargetPosition;
    float leanSpeed = 2;
    engine::Ref<RiderPose> pose;  // when set, the lean steps go through it (it adds the landing sag)

    engine::Ref<engine::ParticleSystem> dirt;
    engine::Ref<engine::ParticleSystem> backflipParticle, frontflipParticle;

    engine::RaycastHit hit{};
    float rollingGrip = -1;  // the rear tyre's own friction, read at start (-1: no rear collider)
    bool onGround = false;
    bool inAir = false;
    float wheelieShare = 1;  // of the drive and lean-back while the front is up, from the last step

    engine::Ref<engine::AudioSource> audioSource;
    float pitch = 0;
    bool flip = false;

    bool accelerate = false, brake = false, left = false, right = false, leftORright = false;
    int fail = 0;
    bool down = false, up = false;

    // Shared ride state, one value for the whole program.
    static bool crash;
    static bool crashed;
    static bool isControllable;
    static int score;
    static engine::Ref<Motorcycle_Controller> instance;

    // Flip window and bounds, degrees of the body's rotation about z.
    static constexpr float kFlipArmLow = 210, kFlipArmHigh = 220;
    static constexpr float kBackFlipDone = 320, kFrontFlipDone = 30;
    static constexpr float kPitchMin = 0.5f, kPitchMax = 1.8f;
    static constexpr float kTiltThreshold = 0.07f;  // device acceleration x, in g
    static constexpr float kProbeLength = 2;
    static constexpr float kEndOfRideDelay = 1.5f;

    void Ondown() { down = true; }
    void OnUp() { up = true; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    engine::Sequence WaitForLose();
    engine::Sequence ResetPanel();
    engine::Sequence LevelFail();

    // The flip rule for one reading of the body's z angle; returns +1 for a back flip,
    // -1 for a front flip, 0 otherwise. Public so the rule can be checked with tables.
    int detectFlip(float z);

    // What the input asks of the bike now: the touch-control package's axes and the pad, or in
    // touch-screen mode the device's tilt. Read every frame and again before every fixed step.
    struct Controls {
        bool accelerate = false, brake = false, left = false, right = false, leftORright = false;
    };
    Controls controlsFromInput() const;
    // Moves the hips' drive target one lean step (leanSpeed·dt, at most all the way) toward
    // `target`: leanBackwardTargetPosition or leanForwardTargetPosition. No hips, no step.
    void stepHipsToward(const engine::Vector3& target, float dt);

private:
    void readControls();
    Controls touchControlControls() const;
    Controls touchScreenControls() const;
    void leanPose(float dt);
    void enginePitch(float dt);
    void crashTransition();
    void restartAndCheckpointRequests();
    void setFollowerTarget(engine::Transform* target);
    void playDirt();
};
