#include "scenes/builders/BikeTemplate.h"

#include <cmath>
#include <map>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ClassState.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "ride/BodyTrigger.h"
#include "ride/CameraPostion.h"
#include "ride/Motorcycle_Controller.h"
#include "ride/RiderPose.h"
#include "scenes/art/SynthClips.h"
#include "scenes/art/Visuals.h"
#include "scenes/readers/AssetFile.h"
#include "scenes/readers/BikeStats.h"

using namespace engine;

namespace scenes {
namespace {

constexpr Range kBikePartSize = Range::positive(10);  // metres: a wheel's radius, a fork's width

// m. Every joint of the bike and rider is held within this by projection: light wheels and
// limbs on a heavy frame would otherwise part from it on hard landings at few sub-steps.
constexpr float kJointProjection = 0.002f;

constexpr unsigned kPlanar = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                             RigidbodyConstraints::FreezeRotationY;

Vector3 at(Vector2 p, float z = 0) { return {p.x, p.y, z}; }

// An object between two points whose local y runs from `from` to `to`.
GameObject* segment(const std::string& name, Transform* parent, Vector3 from, Vector3 to) {
    GameObject* o = GameObject::create(name, parent);
    const Vector3 d = to - from;
    const float angle = std::atan2(d.y, d.x) * Mathf::Rad2Deg - 90.0f;
    o->transform()->setPositionAndRotation((from + to) * 0.5f, Quaternion::euler(0, 0, angle));
    return o;
}

Rigidbody* addBody(GameObject* o, float mass) {
    auto* rb = o->addComponent<Rigidbody>();
    rb->setMass(mass);
    rb->setConstraints(kPlanar);
    return rb;
}

HingeJoint* hinge(GameObject* o, Rigidbody* to, Vector3 worldAnchor) {
    auto* j = o->addComponent<HingeJoint>();
    j->setConnectedBody(to);
    j->setAnchor(o->transform()->inverseTransformPoint(worldAnchor));
    j->setAxis({0, 0, 1});
    return j;
}

using Json = nlohmann::json;

// The sections of a bike file (assets/bikes/README.md).
struct BikeSections {
    const Json& body;
    const Json& wheels;
    const Json& rearFork;
    const Json& frontFork;
    const Json& rider;
    const Json& drive;
};

BikeSections requireSections(const AssetFile& f) {
    const Json& root = f.root();
    return {f.require(root, "body", "body"),         f.require(root, "wheels", "wheels"),
            f.require(root, "rearFork", "rearFork"), f.require(root, "frontFork", "frontFork"),
            f.require(root, "rider", "rider"),       f.require(root, "drive", "drive")};
}

struct WheelValues {
    float radius, width, mass, friction;
    Color color;
    Vector3 rearAxle, frontAxle;
    float rearFriction;     // the rear tyre's grip: drive and the only brake
    float rearAngularDrag;  // per second: the engine holding the rear wheel back
};

WheelValues readWheels(const AssetFile& f, const Json& wheels) {
    return {f.number(wheels, "radius", "wheels.radius", kBikePartSize),
            f.number(wheels, "width", "wheels.width", kBikePartSize),
            f.number(wheels, "mass", "wheels.mass", kMass),
            f.number(wheels, "friction", "wheels.friction"),
            f.color(wheels, "color", "wheels.color", Color::black()),
            at(f.vec2(wheels, "rear", "wheels.rear")),
            at(f.vec2(wheels, "front", "wheels.front")),
            f.number(wheels, "rearFriction", "wheels.rearFriction", f.number(wheels, "friction", "wheels.friction")),
            f.number(wheels, "rearAngularDrag", "wheels.rearAngularDrag", 0.05f)};
}

// A joint that holds every rotation and the z position; `x` and `y` say how the other two move.
ConfigurableJoint* slideJoint(GameObject* o, Rigidbody* to, ConfigurableJointMotion x, ConfigurableJointMotion y) {
    auto* j = o->addComponent<ConfigurableJoint>();
    j->setConnectedBody(to);
    j->setAnchor({0, 0, 0});
    j->setAxis({1, 0, 0});
    j->setSecondaryAxis({0, 1, 0});
    j->setXMotion(x);
    j->setYMotion(y);
    j->setZMotion(ConfigurableJointMotion::Locked);
    j->setAngularXMotion(ConfigurableJointMotion::Locked);
    j->setAngularYMotion(ConfigurableJointMotion::Locked);
    j->setAngularZMotion(ConfigurableJointMotion::Locked);
    return j;
}

// A capsule along the limb's local y, covering a segment of `length` with round ends.
CapsuleCollider* addLimbCapsule(GameObject* o, float radius, float length) {
    auto* capsule = o->addComponent<CapsuleCollider>();
    capsule->setRadius(radius);
    capsule->setHeight(length + 2 * radius);
    capsule->setDirection(1);
    return capsule;
}

// Child 1: the frame, with the chase camera's target, the blob shadow and the engine sound.
Rigidbody* buildFrame(const AssetFile& f, const Json& section, Transform* bike) {
    const Vector3 size = f.vec3(section, "size", "body.size");
    GameObject* body = GameObject::create("body", bike);
    body->transform()->setPosition(at(f.vec2(section, "position", "body.position")));
    Rigidbody* rb = addBody(body, f.number(section, "mass", "body.mass", kMass));
    rb->setDrag(f.number(section, "drag", "body.drag", 0, Range::between(0, 1000)));
    rb->setAngularDrag(f.number(section, "angularDrag", "body.angularDrag", rb->angularDrag(), Range::between(0, 1000)));
    body->addComponent<BoxCollider>()->setSize(size);
    addBikeFrameVisual(body, size, f.color(section, "color", "body.color", Color::red()));
    body->addComponent<CameraPostion>();  // the level's "CamPos" triggers retarget the chase camera
    auto* shadow = body->addComponent<BlobShadow>();
    shadow->setRadius(0.9f);
    shadow->setOpacity(0.45f);
    // The shadow falls on the track, not on the bike or rider above it.
    shadow->setLayerMask(~((1u << Layers::nameToLayer("Motorcycle")) | (1u << Layers::nameToLayer("Ragdoll")) |
                           (1u << Layers::nameToLayer("Ignore Raycast"))));
    auto* engineSound = body->addComponent<AudioSource>();
    engineSound->setClip(SynthClips::engineLoop());
    engineSound->setLoop(true);
    engineSound->setPlayOnAwake(true);
    engineSound->setVolume(0.6f);
    return rb;
}

struct ForkPart {
    GameObject* object;
    Rigidbody* body;
};

// A fork named after its section: a box from its axle to `end`, `depth` deep where it shows.
ForkPart buildForkBox(const AssetFile& f, const Json& section, const std::string& name, Vector3 axle, Vector3 end,
                      float depth, Transform* bike) {
    GameObject* fork = segment(name, bike, axle, end);
    Rigidbody* rb = addBody(fork, f.number(section, "mass", name + ".mass", kMass));
    const float length = (end - axle).magnitude();
    const float width = f.number(section, "width", name + ".width", kBikePartSize);
    fork->addComponent<BoxCollider>()->setSize({width, length, width});
    addBoxVisual(fork, {width, length, depth}, f.color(section, "color", name + ".color", Color::gray()));
    return {fork, rb};
}

// Child 2: the front fork, sliding along its own length on a spring.
Rigidbody* buildFrontFork(const AssetFile& f, const Json& section, Vector3 frontAxle, Transform* bike, Rigidbody* frame) {
    const Vector3 top = at(f.vec2(section, "top", "frontFork.top"));
    const ForkPart fork = buildForkBox(f, section, "frontFork", frontAxle, top, 0.22f, bike);
    ConfigurableJoint* slider =
        slideJoint(fork.object, frame, ConfigurableJointMotion::Locked, ConfigurableJointMotion::Limited);
    slider->setProjectionDistance(kJointProjection);
    slider->setLinearLimit(f.number(section, "travel", "frontFork.travel"));
    slider->setYDrive({f.number(section, "spring", "frontFork.spring"), f.number(section, "damper", "frontFork.damper"), 1e6f});
    return fork.body;
}

// Child 3: the rear fork, a swingarm on a sprung pivot.
Rigidbody* buildRearFork(const AssetFile& f, const Json& section, Vector3 rearAxle, Transform* bike, Rigidbody* frame) {
    const Vector3 pivot = at(f.vec2(section, "pivot", "rearFork.pivot"));
    const ForkPart arm = buildForkBox(f, section, "rearFork", rearAxle, pivot, 0.2f, bike);
    HingeJoint* swing = hinge(arm.object, frame, pivot);
    swing->setProjectionDistance(kJointProjection);
    const Vector2 limit = f.vec2(section, "limitDegrees", "rearFork.limitDegrees");
    swing->setUseLimits(true);
    swing->setLimits({limit.x, limit.y});
    swing->setUseSpring(true);
    swing->setSpring({f.number(section, "spring", "rearFork.spring"), f.number(section, "damper", "rearFork.damper"), 0});
    return arm.body;
}

// Children 4 and 5: a wheel on its fork's axle.
Rigidbody* buildWheel(const char* name, const WheelValues& wheels, Vector3 axle, Transform* bike, Rigidbody* fork) {
    GameObject* w = GameObject::create(name, bike);
    w->transform()->setPosition(axle);
    Rigidbody* rb = addBody(w, wheels.mass);
    auto* shape = w->addComponent<SphereCollider>();
    shape->setRadius(wheels.radius);
    shape->setFriction(wheels.friction);
    addWheelVisual(w, wheels.radius, wheels.width, wheels.color);
    hinge(w, fork, axle)->setProjectionDistance(kJointProjection);
    return rb;
}

// Child 6: the dirt spray at the rear axle.
ParticleSystem* buildDirt(Transform* bike, Vector3 rearAxle) {
    GameObject* dirtObject = GameObject::create("dirt", bike);
    dirtObject->transform()->setPosition(rearAxle);
    auto* dirt = dirtObject->addComponent<ParticleSystem>();
    configureDirt(*dirt);
    return dirt;
}

struct RiderColors {
    Color suit, skin, helmet;
};

using Limbs = std::map<std::string, Rigidbody*>;

// One limb of `rider.limbs`: a solid capsule, and a child trigger capsule `padding` larger that
// reports a crash through BodyTrigger.
void buildLimb(const AssetFile& f, const Json& limbSection, const std::string& path, const RiderColors& colors,
               float padding, Transform* rider, Limbs& limbs) {
    const int ragdollLayer = Layers::nameToLayer("Ragdoll");
    const std::string name = f.text(limbSection, "name", path + ".name", "");
    if (name.empty()) f.fail(path + ".name", "is missing");
    const float z = f.number(limbSection, "z", path + ".z", 0);
    const Vector3 from = at(f.vec2(limbSection, "from", path + ".from"), z);
    const Vector3 to = at(f.vec2(limbSection, "to", path + ".to"), z);
    const float radius = f.number(limbSection, "radius", path + ".radius", kBikePartSize);
    GameObject* limb = segment(name, rider, from, to);
    limb->setLayer(ragdollLayer);
    Rigidbody* rb = addBody(limb, f.number(limbSection, "mass", path + ".mass", kMass));
    const float length = (to - from).magnitude();
    addLimbCapsule(limb, radius, length);
    const std::string colorName = f.text(limbSection, "color", path + ".color", "suit");
    const Color color = colorName == "skin" ? colors.skin : colorName == "helmet" ? colors.helmet : colors.suit;
    addCapsuleVisual(limb, radius, length + 2 * radius, color);

    GameObject* sensor = GameObject::create(name + " trigger", limb->transform());
    sensor->setLayer(ragdollLayer);
    addLimbCapsule(sensor, radius + padding, length)->setIsTrigger(true);
    auto* contact = sensor->addComponent<BodyTrigger>();
    contact->oohCrowdSound = SynthClips::crowdOoh();
    contact->hitSound = SynthClips::hit();
    contact->bonesCrackSound = SynthClips::hit();
    limbs[name] = rb;
}

Limbs buildLimbs(const AssetFile& f, const Json& riderSection, Transform* rider) {
    const RiderColors colors{f.color(riderSection, "suitColor", "rider.suitColor", Color::blue()),
                             f.color(riderSection, "skinColor", "rider.skinColor", Color::white()),
                             f.color(riderSection, "helmetColor", "rider.helmetColor", Color::white())};
    const float padding = f.number(riderSection, "triggerPadding", "rider.triggerPadding", 0.01f);
    Limbs limbs;
    const Json& limbList = f.require(riderSection, "limbs", "rider.limbs");
    for (std::size_t i = 0; i < limbList.size(); ++i)
        buildLimb(f, limbList[i], "rider.limbs[" + std::to_string(i) + "]", colors, padding, rider, limbs);
    return limbs;
}

// The limb that `section[key]` names; `path` names that field in messages.
Rigidbody* limbNamed(const AssetFile& f, const Limbs& limbs, const Json& section, const char* key, const std::string& path) {
    const std::string name = f.text(section, key, path, "");
    auto it = limbs.find(name);
    if (it == limbs.end()) f.fail(path, "names no limb '" + name + "'");
    return it->second;
}

// `rider.joints`: hinges between limbs, limited and optionally sprung.
void joinLimbs(const AssetFile& f, const Json& riderSection, const Limbs& limbs) {
    const Json& joints = f.require(riderSection, "joints", "rider.joints");
    for (std::size_t i = 0; i < joints.size(); ++i) {
        const Json& j = joints[i];
        const std::string path = "rider.joints[" + std::to_string(i) + "]";
        Rigidbody* limb = limbNamed(f, limbs, j, "limb", path + ".limb");
        Rigidbody* to = limbNamed(f, limbs, j, "to", path + ".to");
        HingeJoint* h = hinge(limb->gameObject(), to, at(f.vec2(j, "at", path + ".at"), limb->transform()->position().z));
        h->setProjectionDistance(kJointProjection);
        const Vector2 limit = f.vec2(j, "limitDegrees", path + ".limitDegrees");
        h->setUseLimits(true);
        h->setLimits({limit.x, limit.y});
        if (j.contains("spring")) {
            h->setUseSpring(true);
            h->setSpring({f.number(j, "spring", path + ".spring"), f.number(j, "damper", path + ".damper", 0), 0});
        }
    }
}

// `rider.grips`: the hands and feet hinged to the frame; a crash lets go of them.
void gripBike(const AssetFile& f, const Json& riderSection, const Limbs& limbs, Rigidbody* frame,
              Motorcycle_Controller& controller) {
    const Json& grips = f.require(riderSection, "grips", "rider.grips");
    auto grip = [&](const char* key) {
        const std::string path = std::string("rider.grips.") + key;
        const Json& g = f.require(grips, key, path);
        Rigidbody* limb = limbNamed(f, limbs, g, "limb", path + ".limb");
        HingeJoint* h = hinge(limb->gameObject(), frame, at(f.vec2(g, "at", path + ".at"), limb->transform()->position().z));
        h->setProjectionDistance(kJointProjection);
        return h;
    };
    controller.leftHand = grip("leftHand");
    controller.rightHand = grip("rightHand");
    controller.leftFoot = grip("leftFoot");
    controller.rightFoot = grip("rightFoot");
}

// `rider.hips`: the pelvis on a sprung slide over the frame; leaning moves its target.
void seatHips(const AssetFile& f, const Json& riderSection, const Limbs& limbs, Rigidbody* frame,
              Motorcycle_Controller& controller) {
    const Json& section = f.require(riderSection, "hips", "rider.hips");
    Rigidbody* pelvis = limbNamed(f, limbs, section, "limb", "rider.hips.limb");
    ConfigurableJoint* hips =
        slideJoint(pelvis->gameObject(), frame, ConfigurableJointMotion::Limited, ConfigurableJointMotion::Limited);
    hips->setProjectionDistance(kJointProjection);
    hips->setLinearLimit(f.number(section, "limit", "rider.hips.limit"));
    const JointDrive drive{f.number(section, "spring", "rider.hips.spring"), f.number(section, "damper", "rider.hips.damper"), 1e6f};
    hips->setXDrive(drive);
    hips->setYDrive(drive);
    controller.hips = hips;
    controller.leanBackwardTargetPosition = f.vec3(section, "leanBackward", "rider.hips.leanBackward");
    controller.leanForwardTargetPosition = f.vec3(section, "leanForward", "rider.hips.leanForward");
}

// Degrees the spine aims at fully leaned: back sits the chest up and back on straight arms
// (more than a few degrees moves enough weight back to loop a bike on a short lean tap),
// forward folds it over the bars. Landing sag: a 1 m drop
// (a 4.4 m/s fall) sinks the hips 8 cm (knees and elbows bend), back up in about half a second.
constexpr float kSpineBack = 4;
constexpr float kSpineForward = -20;
constexpr float kLandingMinFallSpeed = 1;
constexpr float kLandingDropPerSpeed = 0.018f;
constexpr float kLandingMaxDrop = 0.12f;
constexpr float kLandingRecovery = 6;

// The rider's pose through the ride: the lean and the landing move the hips' and spine's targets.
void poseRider(const Limbs& limbs, Rigidbody* frame, Motorcycle_Controller& controller) {
    auto* pose = controller.gameObject()->addComponent<RiderPose>();
    pose->hips = controller.hips;
    pose->frame = frame;
    auto torso = limbs.find("torso");
    if (torso != limbs.end()) pose->spine = torso->second->getComponent<HingeJoint>();
    // The slide's axes are the pelvis capsule's own: the frame's down, in the joint's terms.
    pose->sagDirection = controller.hips->transform()->inverseTransformDirection(-frame->transform()->up());
    pose->leanBackward = controller.leanBackwardTargetPosition;
    pose->leanForward = controller.leanForwardTargetPosition;
    pose->spineBack = kSpineBack;
    pose->spineForward = kSpineForward;
    pose->landingMinFallSpeed = kLandingMinFallSpeed;
    pose->landingDropPerSpeed = kLandingDropPerSpeed;
    pose->landingMaxDrop = kLandingMaxDrop;
    pose->landingRecovery = kLandingRecovery;
    controller.pose = pose;
}

void readDrive(const AssetFile& f, const Json& section, Motorcycle_Controller& controller) {
    controller.speed = f.number(section, "speed", "drive.speed");
    controller.groundedWeightFactor = f.number(section, "groundedWeightFactor", "drive.groundedWeightFactor");
    controller.inAirRotationSpeed = f.number(section, "inAirRotationSpeed", "drive.inAirRotationSpeed");
    controller.wheelieStrength = f.number(section, "wheelieStrength", "drive.wheelieStrength");
    controller.leanSpeed = f.number(section, "leanSpeed", "drive.leanSpeed");
    controller.brakeGrip = f.number(section, "brakeGrip", "drive.brakeGrip", 1, Range::between(0, 10));
}

GameObject* build(const AssetFile& f) {
    const BikeSections sections = requireSections(f);

    GameObject* bike = GameObject::create("Bike");
    bike->setTag("Player");
    auto* controller = bike->addComponent<Motorcycle_Controller>();
    Transform* bt = bike->transform();
    GameObject* rider = GameObject::create("rider", bt);  // child 0

    Rigidbody* frame = buildFrame(f, sections.body, bt);
    const WheelValues wheels = readWheels(f, sections.wheels);
    Rigidbody* frontFork = buildFrontFork(f, sections.frontFork, wheels.frontAxle, bt, frame);
    Rigidbody* rearFork = buildRearFork(f, sections.rearFork, wheels.rearAxle, bt, frame);
    Rigidbody* frontWheel = buildWheel("frontWheel", wheels, wheels.frontAxle, bt, frontFork);
    Rigidbody* rearWheel = buildWheel("rearWheel", wheels, wheels.rearAxle, bt, rearFork);
    rearWheel->getComponent<SphereCollider>()->setFriction(wheels.rearFriction);
    rearWheel->setAngularDrag(wheels.rearAngularDrag);
    const int motorcycleLayer = Layers::nameToLayer("Motorcycle");
    for (Rigidbody* part : {frame, frontFork, rearFork, frontWheel, rearWheel}) {
        part->gameObject()->setLayer(motorcycleLayer);
        part->gameObject()->setTag("Player");
    }
    ParticleSystem* dirt = buildDirt(bt, wheels.rearAxle);

    const Limbs limbs = buildLimbs(f, sections.rider, rider->transform());
    joinLimbs(f, sections.rider, limbs);
    gripBike(f, sections.rider, limbs, frame, *controller);
    seatHips(f, sections.rider, limbs, frame, *controller);
    poseRider(limbs, frame, *controller);

    controller->body = frame;
    controller->frontFork = frontFork;
    controller->rearFork = rearFork;
    controller->frontWheel = frontWheel;
    controller->rearWheel = rearWheel;
    controller->dirt = dirt;
    readDrive(f, sections.drive, *controller);
    return bike;
}

void paint(GameObject* part, const std::optional<Color>& color) {
    if (!part || !color) return;
    if (auto* r = part->getComponent<MeshRenderer>()) r->setColor(*color);
}

GameObject* childNamed(GameObject* parent, const char* name) {
    Transform* t = parent->transform()->find(name);
    return t ? t->gameObject() : nullptr;
}

// Fitted parts show as colours: the tank, the engine block, the forks and the tyres.
void applyLook(GameObject* bike, const BikeLook& look) {
    Transform* bt = bike->transform();
    GameObject* body = bt->getChild(1)->gameObject();
    paint(childNamed(body, "tank"), look.body);
    paint(childNamed(body, "engine"), look.engine);
    paint(bt->getChild(2)->gameObject(), look.frontFork);
    paint(bt->getChild(3)->gameObject(), look.rearFork);
    for (int wheel : {4, 5}) paint(childNamed(bt->getChild(wheel)->gameObject(), "tyre"), look.wheels);
}

std::shared_ptr<const AssetFile> checkedBikeFile(const std::string& bikeName);

}  // namespace

BikeShape bikeShape(const std::string& bikeName) {
    const std::shared_ptr<const AssetFile> file = checkedBikeFile(bikeName);
    const AssetFile& f = *file;
    const auto& root = f.root();
    const auto& body = root["body"];
    const auto& wheels = root["wheels"];
    BikeShape s;
    s.bodyPosition = f.vec2(body, "position", "body.position");
    s.bodySize = f.vec3(body, "size", "body.size");
    s.bodyColor = f.color(body, "color", "body.color", Color::red());
    s.wheelRadius = f.number(wheels, "radius", "wheels.radius", kBikePartSize);
    s.wheelWidth = f.number(wheels, "width", "wheels.width", kBikePartSize);
    s.rearAxle = f.vec2(wheels, "rear", "wheels.rear");
    s.frontAxle = f.vec2(wheels, "front", "wheels.front");
    s.forkTop = f.vec2(root["frontFork"], "top", "frontFork.top");
    s.forkWidth = f.number(root["frontFork"], "width", "frontFork.width", kBikePartSize);
    s.swingPivot = f.vec2(root["rearFork"], "pivot", "rearFork.pivot");
    s.swingWidth = f.number(root["rearFork"], "width", "rearFork.width", kBikePartSize);
    return s;
}

Template bikeTemplate(const std::string& bikeName, const BikeLook& look,
                      const std::vector<std::pair<std::string, float>>& parts) {
    std::shared_ptr<const AssetFile> file = checkedBikeFile(bikeName);
    // Fitted parts change the checked file's values by factors; the file stays valid.
    if (!parts.empty())
        file = std::make_shared<const AssetFile>(AssetFile::parse(file->name(), fitParts(file->root(), parts).dump(2)));
    return Template("bike " + bikeName, [file, look] {
        GameObject* bike = build(*file);
        applyLook(bike, look);
        return bike;
    });
}

std::string bikeProblem(const std::string& bikeName, const std::vector<std::pair<std::string, float>>& parts) {
    try {
        const std::shared_ptr<const AssetFile> file = checkedBikeFile(bikeName);
        if (parts.empty()) return "";
        const AssetFile fitted = AssetFile::parse(file->name(), fitParts(file->root(), parts).dump(2));
        // A trial build in a scratch engine, as a bike file is checked.
        Engine probe;
        Audio::system().open(AudioBackendKind::Null);
        build(fitted);
    } catch (const AssetError& e) {
        return e.what();
    }
    return "";
}

namespace {

// Each bike file is read and checked once per engine: a restart rebuilds the scene, and the
// check (a trial build in a scratch engine) need not run again. A new engine reads the files afresh.
std::map<std::string, std::shared_ptr<const AssetFile>> checked;
const ClassSlot checkedSlot = ClassSlot::resetBy("bike files checked", [] { checked.clear(); });

std::shared_ptr<const AssetFile> checkedBikeFile(const std::string& bikeName) {
    // Names come from the command line and from replay files: they stay inside the bikes folder.
    if (!validAssetName(bikeName, false))
        throw AssetError("bike name '" + bikeName + "' is not a bike (letters, digits, - and _, like trial)");
    const std::string relative = "bikes/" + bikeName + ".json";
    const std::string key = assetsDir() + "/" + relative;
    auto it = checked.find(key);
    if (it == checked.end()) {
        auto file = std::make_shared<const AssetFile>(AssetFile::load(relative));
        {
            Engine probe;
            Audio::system().open(AudioBackendKind::Null);
            build(*file);
        }
        it = checked.emplace(key, std::move(file)).first;
    }
    return it->second;
}

}  // namespace

}  // namespace scenes
