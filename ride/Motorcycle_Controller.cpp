/*
 * Runs the player's bike from controls to crash. Update() handles the engine sound and the restart
 * or respawn requests, while FixedUpdate() reads the controls again and applies drive, brake and
 * lean, using the ground state and wheelie share that the previous step's probe left in the
 * members. A crash arrives as the static flag `crash`, set by BodyTrigger; whichever update sees
 * it first runs crashTransition(), which frees the rider and starts one of three delayed endings.
 * Start() must come before all this, since it clears the flags and sets up the collision rules.
 */
#include "ride/Motorcycle_Controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ClassState.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Mathf.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "profile/KeyBindings.h"
#include "profile/LevelEvents.h"
#include "profile/Profile.h"
#include "profile/Stage.h"
#include "race/GameController1.h"
#include "ride/BikeLean.h"
#include "ride/CameraFollow2D.h"
#include "ride/Checkpoint.h"
#include "ride/SmoothFollow.h"
#include "services/AdsManager.h"

using namespace engine;

bool Motorcycle_Controller::crash = false;
bool Motorcycle_Controller::crashed = false;
bool Motorcycle_Controller::isControllable = true;
int Motorcycle_Controller::score = 0;
Ref<Motorcycle_Controller> Motorcycle_Controller::instance;
static const engine::ClassSlot crashSlot("Motorcycle_Controller::crash", Motorcycle_Controller::crash);
static const engine::ClassSlot crashedSlot("Motorcycle_Controller::crashed", Motorcycle_Controller::crashed);
static const engine::ClassSlot isControllableSlot("Motorcycle_Controller::isControllable", Motorcycle_Controller::isControllable);
static const engine::ClassSlot scoreSlot("Motorcycle_Controller::score", Motorcycle_Controller::score);
static const engine::ClassSlot instanceSlot("Motorcycle_Controller::instance", Motorcycle_Controller::instance);

namespace {

Collider* colliderOf(const Ref<Rigidbody>& rb) { return rb ? rb->getComponent<Collider>() : nullptr; }

float bodyAngleZ(const Ref<Rigidbody>& rb) { return rb ? rb->transform()->eulerAngles().z : 0.0f; }

}  // namespace

void Motorcycle_Controller::Awake() { instance = this; }

void Motorcycle_Controller::Start() {
    Input::setMultiTouchEnabled(true);
    // These flags are static and outlast a single bike, so a bike made by a respawn has to clear
    // the crash of the one before it.
    crash = false;
    crashed = false;
    isControllable = true;

    mobileButtons = GameObject::find("mobile buttons");
    if (mobileButtons) {
        auto imageOf = [&](const char* child) -> Image* {
            Transform* t = mobileButtons->transform()->find(child);
            return t ? t->gameObject()->getComponent<Image>() : nullptr;
        };
        throttleTexture = imageOf("throttle");
        brakeTexture = imageOf("brake");
        leftTexture = imageOf("left");
        rightTexture = imageOf("right");
    } else {
        Debug::logWarning("Motorcycle_Controller: no \"mobile buttons\" object in the scene");
    }

    // A missing emitter costs only the effect: detectFlip() tests the pointer and still counts the
    // flip.
    auto emitterOn = [](const char* name) -> ParticleSystem* {
        GameObject* o = GameObject::find(name);
        if (!o) {
            Debug::logWarning(std::string("Motorcycle_Controller: no \"") + name + "\" object in the scene");
            return nullptr;
        }
        return o->getComponent<ParticleSystem>();
    };
    backflipParticle = emitterOn("backflip particle");
    frontflipParticle = emitterOn("frontflip particle");

    setFollowerTarget(body ? body->transform() : nullptr);

    Physics::ignoreCollision(colliderOf(frontWheel), colliderOf(body));
    Physics::ignoreCollision(colliderOf(rearWheel), colliderOf(body));
    const int motorcycle = Layers::nameToLayer("Motorcycle");
    const int ragdoll = Layers::nameToLayer("Ragdoll");
    // The rider sits on the bike, so the two layers must not push each other apart during the
    // ride. crashTransition() turns their contact back on.
    Physics::ignoreLayerCollision(motorcycle, ragdoll, true);
    Physics::ignoreLayerCollision(motorcycle, motorcycle, true);

    audioSource = body ? body->getComponent<AudioSource>() : nullptr;

    // `speed` is both the limit on wheel spin set here and the scale of the drive torque in
    // FixedUpdate().
    if (rearWheel) rearWheel->setMaxAngularVelocity(speed);
    if (frontWheel) frontWheel->setMaxAngularVelocity(speed);
    // The unbraked friction is kept because FixedUpdate() works out the braked value from it.
    if (Collider* tyre = colliderOf(rearWheel)) rollingGrip = tyre->friction();
}

void Motorcycle_Controller::setFollowerTarget(Transform* target) {
    GameObject* cam = GameObject::findWithTag("MainCamera");
    if (!cam) {
        Debug::logWarning("Motorcycle_Controller: no main camera to follow the bike");
        return;
    }
    if (is2D) {
        if (auto* f = cam->getComponent<CameraFollow2D>()) f->target = target;
    } else {
        if (auto* f = cam->getComponent<SmoothFollow>()) f->target = target;
    }
}

// ---------------------------------------------------------------- every frame

void Motorcycle_Controller::Update() {
    const float dt = Time::deltaTime();
    if (isControllable) {
        readControls();
        enginePitch(dt);
    }
    if (crash && !crashed) crashTransition();

    // This comes on top of enginePitch(), so the pitch of a coasting bike falls by 4 a second and
    // that of a bike out of control by 2, down to kPitchMin.
    pitch = Mathf::clamp(pitch - 2 * dt, kPitchMin, kPitchMax);
    if (audioSource) audioSource->setPitch(pitch);

    restartAndCheckpointRequests();
}

Motorcycle_Controller::Controls Motorcycle_Controller::controlsFromInput() const {
    return forMobile ? touchScreenControls() : touchControlControls();
}

void Motorcycle_Controller::readControls() {
    const Controls c = controlsFromInput();
    accelerate = c.accelerate;
    brake = c.brake;
    left = c.left;
    right = c.right;
    leftORright = c.leftORright;
}

Motorcycle_Controller::Controls Motorcycle_Controller::touchControlControls() const {
    const float h = CrossPlatformInput::getAxisRaw("Horizontal");
    const float v = CrossPlatformInput::getAxisRaw("Vertical");
    Controls c;
    c.leftORright = h != 0;
    c.right = h > 0;
    c.left = h < 0;
    c.accelerate = v > 0 || Input::getJoystickButton(1, 2);
    c.brake = v < 0 || Input::getJoystickButton(1, 1);
    return c;
}

Motorcycle_Controller::Controls Motorcycle_Controller::touchScreenControls() const {
    Controls c;
    const DeviceOrientation o = Input::deviceOrientation();
    // Tilt counts only while the device is held in landscape; in any other orientation it gives no
    // lean.
    if (usingAccelerometer && (o == DeviceOrientation::LandscapeLeft || o == DeviceOrientation::LandscapeRight)) {
        const float ax = Input::acceleration().x;
        // Between the two thresholds, ends included, there is no lean, so a hand that is not quite
        // steady does not rock the bike.
        if (ax > kTiltThreshold) {
            c.left = true;
        } else if (ax < -kTiltThreshold) {
            c.right = true;
        }
        if (c.left || c.right) c.leftORright = true;
    }
    for (const Touch& t : CrossPlatformInput::touches()) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        if (c.left || c.right) c.leftORright = true;
    }
    return c;
}

// Counts a flip in two stages. The body's angle must first pass through the middle window, which
// arms `flip`; leaving at the high end then counts a backflip, as leaning back raises z, and
// leaving at the low end counts a frontflip. Counting clears `flip`, so an angle that stays past
// the mark is not counted again. Returns 1, -1 or 0 for none.
int Motorcycle_Controller::detectFlip(float z) {
    int counted = 0;
    if (z > kFlipArmLow && z < kFlipArmHigh) flip = true;
    if (z > kBackFlipDone && flip) {
        Profile::BackFlips(Profile::BackFlips() + 1);
        flip = false;
        if (backflipParticle) backflipParticle->emit(1);
        counted = 1;
    }
    if (z < kFrontFlipDone && flip) {
        Profile::FrontFlips(Profile::FrontFlips() + 1);
        flip = false;
        if (frontflipParticle) frontflipParticle->emit(1);
        counted = -1;
    }
    return counted;
}

void Motorcycle_Controller::stepHipsToward(const Vector3& target, float dt) {
    if (!hips) return;
    // The share of the remaining way to take in this step: a leanSpeed of 5 and a step of 0.02 s
    // give 0.1. The limit of 1 keeps a long step from going past the target.
    const float t = Mathf::clamp(leanSpeed * dt, 0.0f, 1.0f);
    if (pose) {
        pose->leanToward(target, t);
        return;
    }
    const Vector3 cur = hips->targetPosition();
    hips->setTargetPosition(cur + (target - cur) * t);
}

// With no lean held nothing is moved here, so the hips' target stays where the last lean left it.
void Motorcycle_Controller::leanPose(float dt) {
    if (leftORright) {
        if (left) stepHipsToward(leanBackwardTargetPosition, dt);
        if (right) stepHipsToward(leanForwardTargetPosition, dt);
    }
}

void Motorcycle_Controller::enginePitch(float dt) {
    if (accelerate && rearWheel) {
        // At the spin limit the square over `speed` is `speed` itself: with 100 and a frame of
        // 0.02 s the pitch would be 1 + 2 * 0.02 * 100 = 5 before the clamp.
        const float p = rearWheel->angularVelocity().sqrMagnitude() / speed;
        pitch = Mathf::clamp(1 + 2 * dt * p, kPitchMin, kPitchMax);
    } else {
        pitch = Mathf::clamp(pitch - 2 * dt, kPitchMin, kPitchMax);
    }
}

void Motorcycle_Controller::crashTransition() {
    // The camera turns to the rider's hand while `leftHand` still exists, as it is among the
    // joints destroyed next.
    setFollowerTarget(leftHand ? leftHand->transform() : nullptr);
    for (Component* joint : std::initializer_list<Component*>{leftHand.get(), rightHand.get(), leftFoot.get(),
                                                               rightFoot.get(), hips.get()})
        if (joint) destroy(joint);
    Physics::ignoreLayerCollision(Layers::nameToLayer("Motorcycle"), Layers::nameToLayer("Ragdoll"), false);
    // In the 3D set-up the bike's parts lose their axis locks and can tumble sideways; in 2D they
    // keep them.
    if (!is2D) {
        for (const Ref<Rigidbody>* rb : {&body, &frontFork, &frontWheel, &rearFork, &rearWheel})
            if (*rb) (*rb)->setConstraints(RigidbodyConstraints::None);
    }
    // Both updates test `crashed` before calling this, so setting it here makes the transition run
    // once per crash.
    crashed = true;
    isControllable = false;

    GameController1* race = GameController1::instance.get();
    // Multiplayer is tested first, so a crash there ends in the lose panel even after a gate was
    // passed. Only LevelFail() adds to the profile's failures.
    if (Profile::Stage() == stageOf(GameMode::Multiplayer)) {
        startSequence("WaitForLose", WaitForLose());
    } else if (race && race->isReset) {
        startSequence("ResetPanel", ResetPanel());
    } else {
        startSequence("LevelFail", LevelFail());
    }
}

void Motorcycle_Controller::restartAndCheckpointRequests() {
    const bool twoFingerTap = Input::touchCount() >= 2 && Input::getTouch(0).phase == TouchPhase::Began;
    const bool tap = Input::touchCount() >= 1 && Input::getTouch(0).phase == TouchPhase::Began;
    if (crashed && (twoFingerTap || Input::getKeyDown(KeyBindings::key(KeyBindings::Action::Restart)))) {
        score = 0;
        SceneManager::loadScene(SceneManager::getActiveScene().buildIndex());
    }
    // A respawn asked for after a crash past a checkpoint brings the bike back at the marker, as
    // the reset panel's answer does; destroying the bike alone would leave the race with none.
    GameController1* race = GameController1::instance.get();
    if (Checkpoint::lastPoint && crashed && (tap || Input::getKeyDown(KeyBindings::key(KeyBindings::Action::Checkpoint))) && race &&
        race->canRespawnAtCheckpoint())
        race->forreset = true;
}

// ---------------------------------------------------------------- physics step

void Motorcycle_Controller::playDirt() {
    if (!dirt) return;
    // Play is called only when the effect is stopped, while its position is renewed at each call
    // so the dirt stays at the rear wheel.
    if (!dirt->isPlaying()) dirt->play();
    if (rearWheel) dirt->transform()->setPosition(rearWheel->position());
}

void Motorcycle_Controller::FixedUpdate() {
    const float dt = Time::deltaTime();
    // Everything that changes the ride happens per fixed step, so the same controls in game time
    // ride the same at any frame rate: the controls are read for this step, the body's pose of the
    // last step is checked for flips, the hips lean, and a crash signalled in the last step's
    // contacts takes the rider off before this step runs.
    if (isControllable) {
        readControls();
        detectFlip(bodyAngleZ(body));
        leanPose(dt);
    }
    if (crash && !crashed) crashTransition();
    if (onGround) {
        playDirt();
    } else if (dirt) {
        dirt->stop();
    }
    // Reached after a win as well as after a crash: from here on the bike gets no drive, brake or
    // lean.
    if (!isControllable) {
        if (dirt) dirt->stop();
        return;
    }
    if (!body || !rearWheel) return;

    if (accelerate) {
        // The brake may have left the wheel locked in the last step, and a locked wheel would not
        // take the torque. If brake and throttle are held together, the line further down locks it
        // again.
        rearWheel->setFreezeRotation(false);
        // The share comes from the last step's leanAndProbe(). Leaning back with the nose at 30
        // degrees gives (40 - 30) / 20 = 0.5, so half the torque; at 45 it is -0.25, which the
        // clamp turns into no drive rather than reverse drive.
        rearWheel->addTorque({0, 0, -speed * dt * Mathf::clamp01(wheelieShare)}, ForceMode::Impulse);
    }
    if (accelerate && onGround) {
        Time::setTimeScale(1);
        playDirt();
    } else if (dirt) {
        dirt->stop();
    }

    rearWheel->setFreezeRotation(brake);
    // Both cases start from the stored `rollingGrip`, so a brake held over many steps does not
    // multiply the friction again and again. A negative value leaves the tyre as it is.
    if (Collider* tyre = colliderOf(rearWheel); tyre && rollingGrip >= 0)
        tyre->setFriction(brake ? rollingGrip * brakeGrip : rollingGrip);

    // Comes last because it renews the probe hit, `onGround`, `inAir` and `wheelieShare`, which
    // the drive above reads in the next step.
    ride::leanAndProbe(*this, kProbeLength, dt);
}

// ---------------------------------------------------------------- end of ride

Sequence Motorcycle_Controller::WaitForLose() {
    co_await wait(kEndOfRideDelay);
    // The race controller is looked up after the wait, since it may have gone in the meantime.
    if (GameController1* race = GameController1::instance.get(); race && race->youLose) race->youLose->setActive(true);
}

Sequence Motorcycle_Controller::ResetPanel() {
    co_await wait(kEndOfRideDelay);
    if (GameController1* race = GameController1::instance.get(); race && race->resetPanel)
        race->resetPanel->setActive(true);
}

Sequence Motorcycle_Controller::LevelFail() {
    co_await wait(kEndOfRideDelay);
    if (AdsManager::Instance) AdsManager::Instance->Intersitial();
    // Each failure adds one to the profile's total, so the statistics show every failed ride.
    ++fail;
    Profile::Failed(Profile::Failed() + 1);
    Debug::log("Failed " + std::to_string(Profile::Failed()));
    if (AdsManager::Instance) AdsManager::Instance->Intersitial();
    GameController1* race = GameController1::instance.get();
    if (race && race->inappPop) race->inappPop->setActive(true);
    if (race && race->levelFail) race->levelFail->setActive(true);
    // Without a race controller the level is given as 0. An empty name means there is no event to
    // send.
    const std::string event = LevelEvents::failed(Profile::Stage(), race ? race->currentLevel : 0);
    if (!event.empty() && AdsManager::Instance) AdsManager::Instance->CustomEvent(event);
}
