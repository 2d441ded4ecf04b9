#include "scenes/builders/BikeTemplate.h"

#include <cmath>
#include <map>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SynthClips.h"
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
#include "scenes/art/Visuals.h"
#include "scenes/readers/AssetFile.h"

using namespace engine;

namespace scenes {
namespace {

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

GameObject* build(const AssetFile& f) {
    const auto& root = f.root();
    const auto& bodySpec = f.require(root, "body", "body");
    const auto& wheelSpec = f.require(root, "wheels", "wheels");
    const auto& rearSpec = f.require(root, "rearFork", "rearFork");
    const auto& frontSpec = f.require(root, "frontFork", "frontFork");
    const auto& riderSpec = f.require(root, "rider", "rider");
    const auto& drive = f.require(root, "drive", "drive");

    const int motorcycleLayer = Layers::nameToLayer("Motorcycle");
    const int ragdollLayer = Layers::nameToLayer("Ragdoll");

    GameObject* bike = GameObject::create("Bike");
    bike->setTag("Player");
    auto* controller = bike->addComponent<Motorcycle_Controller>();
    Transform* bt = bike->transform();

    GameObject* rider = GameObject::create("rider", bt);  // child 0

    // ---- the frame (child 1)
    const Vector3 bodySize = f.vec3(bodySpec, "size", "body.size");
    GameObject* body = GameObject::create("body", bt);
    body->transform()->setPosition(at(f.vec2(bodySpec, "position", "body.position")));
    Rigidbody* bodyRb = addBody(body, f.number(bodySpec, "mass", "body.mass"));
    body->addComponent<BoxCollider>()->setSize(bodySize);
    addBikeFrameVisual(body, bodySize, f.color(bodySpec, "color", "body.color", Color::red()));
    body->addComponent<CameraPostion>();  // the level's "CamPos" triggers retarget the chase camera
    auto* shadow = body->addComponent<BlobShadow>();
    shadow->setRadius(0.9f);
    shadow->setOpacity(0.45f);
    // The shadow falls on the track, not on the bike or rider above it.
    shadow->setLayerMask(~((1u << motorcycleLayer) | (1u << ragdollLayer) | (1u << Layers::nameToLayer("Ignore Raycast"))));
    auto* engineSound = body->addComponent<AudioSource>();
    engineSound->setClip(SynthClips::engineLoop());
    engineSound->setLoop(true);
    engineSound->setPlayOnAwake(true);
    engineSound->setVolume(0.6f);

    const float wheelRadius = f.number(wheelSpec, "radius", "wheels.radius");
    const float wheelWidth = f.number(wheelSpec, "width", "wheels.width");
    const float wheelMass = f.number(wheelSpec, "mass", "wheels.mass");
    const float wheelFriction = f.number(wheelSpec, "friction", "wheels.friction");
    const Color wheelColor = f.color(wheelSpec, "color", "wheels.color", Color::black());
    const Vector3 rearAxle = at(f.vec2(wheelSpec, "rear", "wheels.rear"));
    const Vector3 frontAxle = at(f.vec2(wheelSpec, "front", "wheels.front"));

    // ---- front fork (child 2): slides along its own length on a spring
    const Vector3 forkTop = at(f.vec2(frontSpec, "top", "frontFork.top"));
    GameObject* frontFork = segment("frontFork", bt, frontAxle, forkTop);
    Rigidbody* frontForkRb = addBody(frontFork, f.number(frontSpec, "mass", "frontFork.mass"));
    const float forkLength = (forkTop - frontAxle).magnitude();
    const float forkWidth = f.number(frontSpec, "width", "frontFork.width");
    frontFork->addComponent<BoxCollider>()->setSize({forkWidth, forkLength, forkWidth});
    addBoxVisual(frontFork, {forkWidth, forkLength, 0.22f}, f.color(frontSpec, "color", "frontFork.color", Color::gray()));
    {
        auto* slider = frontFork->addComponent<ConfigurableJoint>();
        slider->setConnectedBody(bodyRb);
        slider->setAnchor({0, 0, 0});
        slider->setAxis({1, 0, 0});
        slider->setSecondaryAxis({0, 1, 0});
        slider->setXMotion(ConfigurableJointMotion::Locked);
        slider->setYMotion(ConfigurableJointMotion::Limited);
        slider->setZMotion(ConfigurableJointMotion::Locked);
        slider->setAngularXMotion(ConfigurableJointMotion::Locked);
        slider->setAngularYMotion(ConfigurableJointMotion::Locked);
        slider->setAngularZMotion(ConfigurableJointMotion::Locked);
        slider->setLinearLimit(f.number(frontSpec, "travel", "frontFork.travel"));
        slider->setYDrive({f.number(frontSpec, "spring", "frontFork.spring"),
                           f.number(frontSpec, "damper", "frontFork.damper"), 1e6f});
    }

    // ---- rear fork (child 3): a swingarm on a sprung pivot
    const Vector3 pivot = at(f.vec2(rearSpec, "pivot", "rearFork.pivot"));
    GameObject* rearFork = segment("rearFork", bt, rearAxle, pivot);
    Rigidbody* rearForkRb = addBody(rearFork, f.number(rearSpec, "mass", "rearFork.mass"));
    const float armLength = (pivot - rearAxle).magnitude();
    const float armWidth = f.number(rearSpec, "width", "rearFork.width");
    rearFork->addComponent<BoxCollider>()->setSize({armWidth, armLength, armWidth});
    addBoxVisual(rearFork, {armWidth, armLength, 0.2f}, f.color(rearSpec, "color", "rearFork.color", Color::gray()));
    {
        HingeJoint* swing = hinge(rearFork, bodyRb, pivot);
        const Vector2 limit = f.vec2(rearSpec, "limitDegrees", "rearFork.limitDegrees");
        swing->setUseLimits(true);
        swing->setLimits({limit.x, limit.y});
        swing->setUseSpring(true);
        swing->setSpring({f.number(rearSpec, "spring", "rearFork.spring"), f.number(rearSpec, "damper", "rearFork.damper"), 0});
    }

    // ---- wheels (children 4 and 5)
    auto makeWheel = [&](const char* name, Vector3 axle, Rigidbody* fork) {
        GameObject* w = GameObject::create(name, bt);
        w->transform()->setPosition(axle);
        Rigidbody* rb = addBody(w, wheelMass);
        auto* shape = w->addComponent<SphereCollider>();
        shape->setRadius(wheelRadius);
        shape->setFriction(wheelFriction);
        addWheelVisual(w, wheelRadius, wheelWidth, wheelColor);
        hinge(w, fork, axle);
        return rb;
    };
    Rigidbody* frontWheelRb = makeWheel("frontWheel", frontAxle, frontForkRb);
    Rigidbody* rearWheelRb = makeWheel("rearWheel", rearAxle, rearForkRb);

    for (GameObject* part : {body, frontFork, rearFork, frontWheelRb->gameObject(), rearWheelRb->gameObject()}) {
        part->setLayer(motorcycleLayer);
        part->setTag("Player");
    }

    // ---- dirt spray (child 6)
    GameObject* dirtObject = GameObject::create("dirt", bt);
    dirtObject->transform()->setPosition(rearAxle);
    auto* dirt = dirtObject->addComponent<ParticleSystem>();
    configureDirt(*dirt);

    // ---- the rider
    const Color suit = f.color(riderSpec, "suitColor", "rider.suitColor", Color::blue());
    const Color skin = f.color(riderSpec, "skinColor", "rider.skinColor", Color::white());
    const Color helmet = f.color(riderSpec, "helmetColor", "rider.helmetColor", Color::white());
    const float padding = f.number(riderSpec, "triggerPadding", "rider.triggerPadding", 0.01f);
    std::map<std::string, Rigidbody*> limbs;
    const auto& limbList = f.require(riderSpec, "limbs", "rider.limbs");
    for (std::size_t i = 0; i < limbList.size(); ++i) {
        const auto& l = limbList[i];
        const std::string path = "rider.limbs[" + std::to_string(i) + "]";
        const std::string name = f.text(l, "name", path + ".name", "");
        if (name.empty()) f.fail(path + ".name", "is missing");
        const float z = f.number(l, "z", path + ".z", 0);
        const Vector3 from = at(f.vec2(l, "from", path + ".from"), z);
        const Vector3 to = at(f.vec2(l, "to", path + ".to"), z);
        const float radius = f.number(l, "radius", path + ".radius");
        GameObject* limb = segment(name, rider->transform(), from, to);
        limb->setLayer(ragdollLayer);
        Rigidbody* rb = addBody(limb, f.number(l, "mass", path + ".mass"));
        const float length = (to - from).magnitude();
        auto* capsule = limb->addComponent<CapsuleCollider>();
        capsule->setRadius(radius);
        capsule->setHeight(length + 2 * radius);
        capsule->setDirection(1);
        const std::string colorName = f.text(l, "color", path + ".color", "suit");
        addCapsuleVisual(limb, radius, length + 2 * radius, colorName == "skin" ? skin : colorName == "helmet" ? helmet : suit);

        GameObject* sensor = GameObject::create(name + " trigger", limb->transform());
        sensor->setLayer(ragdollLayer);
        auto* trigger = sensor->addComponent<CapsuleCollider>();
        trigger->setIsTrigger(true);
        trigger->setRadius(radius + padding);
        trigger->setHeight(length + 2 * (radius + padding));
        trigger->setDirection(1);
        auto* contact = sensor->addComponent<BodyTrigger>();
        contact->oohCrowdSound = SynthClips::crowdOoh();
        contact->hitSound = SynthClips::hit();
        contact->bonesCrackSound = SynthClips::hit();
        limbs[name] = rb;
    }
    auto limbNamed = [&](const std::string& name, const std::string& path) {
        auto it = limbs.find(name);
        if (it == limbs.end()) f.fail(path, "names no limb '" + name + "'");
        return it->second;
    };
    const auto& joints = f.require(riderSpec, "joints", "rider.joints");
    for (std::size_t i = 0; i < joints.size(); ++i) {
        const auto& j = joints[i];
        const std::string path = "rider.joints[" + std::to_string(i) + "]";
        Rigidbody* limb = limbNamed(f.text(j, "limb", path + ".limb", ""), path + ".limb");
        Rigidbody* to = limbNamed(f.text(j, "to", path + ".to", ""), path + ".to");
        HingeJoint* h = hinge(limb->gameObject(), to, at(f.vec2(j, "at", path + ".at"), limb->transform()->position().z));
        const Vector2 limit = f.vec2(j, "limitDegrees", path + ".limitDegrees");
        h->setUseLimits(true);
        h->setLimits({limit.x, limit.y});
        if (j.contains("spring")) {
            h->setUseSpring(true);
            h->setSpring({f.number(j, "spring", path + ".spring"), f.number(j, "damper", path + ".damper", 0), 0});
        }
    }

    // ---- the rider's hold on the bike
    const auto& grips = f.require(riderSpec, "grips", "rider.grips");
    auto grip = [&](const char* key) {
        const std::string path = std::string("rider.grips.") + key;
        const auto& g = f.require(grips, key, path);
        Rigidbody* limb = limbNamed(f.text(g, "limb", path + ".limb", ""), path + ".limb");
        return hinge(limb->gameObject(), bodyRb, at(f.vec2(g, "at", path + ".at"), limb->transform()->position().z));
    };
    controller->leftHand = grip("leftHand");
    controller->rightHand = grip("rightHand");
    controller->leftFoot = grip("leftFoot");
    controller->rightFoot = grip("rightFoot");

    const auto& hipsSpec = f.require(riderSpec, "hips", "rider.hips");
    Rigidbody* pelvis = limbNamed(f.text(hipsSpec, "limb", "rider.hips.limb", ""), "rider.hips.limb");
    auto* hips = pelvis->gameObject()->addComponent<ConfigurableJoint>();
    hips->setConnectedBody(bodyRb);
    hips->setAnchor({0, 0, 0});
    hips->setAxis({1, 0, 0});
    hips->setSecondaryAxis({0, 1, 0});
    hips->setXMotion(ConfigurableJointMotion::Limited);
    hips->setYMotion(ConfigurableJointMotion::Limited);
    hips->setZMotion(ConfigurableJointMotion::Locked);
    hips->setAngularXMotion(ConfigurableJointMotion::Locked);
    hips->setAngularYMotion(ConfigurableJointMotion::Locked);
    hips->setAngularZMotion(ConfigurableJointMotion::Locked);
    hips->setLinearLimit(f.number(hipsSpec, "limit", "rider.hips.limit"));
    const JointDrive hipDrive{f.number(hipsSpec, "spring", "rider.hips.spring"),
                              f.number(hipsSpec, "damper", "rider.hips.damper"), 1e6f};
    hips->setXDrive(hipDrive);
    hips->setYDrive(hipDrive);
    controller->hips = hips;
    controller->leanBackwardTargetPosition = f.vec3(hipsSpec, "leanBackward", "rider.hips.leanBackward");
    controller->leanForwardTargetPosition = f.vec3(hipsSpec, "leanForward", "rider.hips.leanForward");

    controller->body = bodyRb;
    controller->frontFork = frontForkRb;
    controller->rearFork = rearForkRb;
    controller->frontWheel = frontWheelRb;
    controller->rearWheel = rearWheelRb;
    controller->dirt = dirt;
    controller->speed = f.number(drive, "speed", "drive.speed");
    controller->groundedWeightFactor = f.number(drive, "groundedWeightFactor", "drive.groundedWeightFactor");
    controller->inAirRotationSpeed = f.number(drive, "inAirRotationSpeed", "drive.inAirRotationSpeed");
    controller->wheelieStrength = f.number(drive, "wheelieStrength", "drive.wheelieStrength");
    controller->leanSpeed = f.number(drive, "leanSpeed", "drive.leanSpeed");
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
    s.wheelRadius = f.number(wheels, "radius", "wheels.radius");
    s.wheelWidth = f.number(wheels, "width", "wheels.width");
    s.rearAxle = f.vec2(wheels, "rear", "wheels.rear");
    s.frontAxle = f.vec2(wheels, "front", "wheels.front");
    s.forkTop = f.vec2(root["frontFork"], "top", "frontFork.top");
    s.forkWidth = f.number(root["frontFork"], "width", "frontFork.width");
    s.swingPivot = f.vec2(root["rearFork"], "pivot", "rearFork.pivot");
    s.swingWidth = f.number(root["rearFork"], "width", "rearFork.width");
    return s;
}

Template bikeTemplate(const std::string& bikeName, const BikeLook& look) {
    std::shared_ptr<const AssetFile> file = checkedBikeFile(bikeName);
    return Template("bike " + bikeName, [file, look] {
        GameObject* bike = build(*file);
        applyLook(bike, look);
        return bike;
    });
}

namespace {

// Each bike file is read and checked once per engine: a restart rebuilds the scene, and the
// check (a trial build in a scratch engine) need not run again. A new engine reads the files afresh.
std::map<std::string, std::shared_ptr<const AssetFile>> checked;
const ClassSlot checkedSlot = ClassSlot::resetBy("bike files checked", [] { checked.clear(); });

std::shared_ptr<const AssetFile> checkedBikeFile(const std::string& bikeName) {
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
