#include "scenes/builders/OpponentBike.h"

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "ride/AIController.h"
#include "ride/BodyTrigger.h"
#include "ride/CameraPostion.h"
#include "ride/Motorcycle_Controller.h"
#include "ride/RiderPose.h"
#include "scenes/builders/BikeTemplate.h"
#include "scenes/readers/AssetFile.h"

using namespace engine;

namespace scenes {
namespace {

// The opponent's colours: a green tank and an orange suit, against the player's red and blue.
const Color kOpponentTank = Color::fromHex(0x2f9e44);
const Color kOpponentSuit = Color::fromHex(0xe8590c);

bool sameColor(Color a, Color b) {
    auto near = [](float x, float y) { return x - y < 1e-3f && y - x < 1e-3f; };
    return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b);
}

void recolor(GameObject* bike, GameObject* body) {
    Transform* tank = body->transform()->find("tank");
    if (MeshRenderer* r = tank ? tank->gameObject()->getComponent<MeshRenderer>() : nullptr) r->setColor(kOpponentTank);
    // The suit colour is the torso's; helmet and skin keep theirs.
    Transform* rider = bike->transform()->getChild(0);
    Transform* torso = rider ? rider->find("torso") : nullptr;
    MeshRenderer* torsoRenderer = torso ? torso->gameObject()->getComponent<MeshRenderer>() : nullptr;
    if (!torsoRenderer) return;
    const Color suit = torsoRenderer->color();
    for (MeshRenderer* r : rider->gameObject()->getComponentsInChildren<MeshRenderer>(true))
        if (sameColor(r->color(), suit)) r->setColor(kOpponentSuit);
}

// The opponent's rider never crashes and never lets go, so it rides as part of the frame: its
// limbs lose their joints and bodies and become colliders of the frame, which takes their mass
// at their place. A versus race then simulates one jointed rider, not two.
void stiffenRider(GameObject* root, Rigidbody* frame) {
    Transform* rider = root->transform()->getChild(0);
    if (!rider || !frame) return;
    for (Joint* j : rider->gameObject()->getComponentsInChildren<Joint>(true)) destroyImmediate(j);
    Transform* ft = frame->transform();
    float mass = frame->mass();
    Vector3 moment{};  // mass times position, in the frame's space; the frame's own centre is its origin
    std::vector<Transform*> limbs;
    for (int i = 0; i < rider->childCount(); ++i) limbs.push_back(rider->getChild(i));
    for (Transform* limb : limbs) {
        Rigidbody* rb = limb->gameObject()->getComponent<Rigidbody>();
        if (!rb) continue;
        mass += rb->mass();
        moment = moment + ft->inverseTransformPoint(limb->position()) * rb->mass();
        destroyImmediate(rb);
        limb->setParent(ft, true);
    }
    // Drag scales the frame's velocity: spread over the added mass it slows the whole as much
    // as it slowed the frame alone.
    frame->setDrag(frame->drag() * frame->mass() / mass);
    frame->setMass(mass);
    frame->setCenterOfMass(moment * (1.0f / mass));
}

}  // namespace

GameObject* buildOpponentBike(const std::string& bikeName, float speed) {
    const Template bike = bikeTemplate(bikeName);
    LifecycleBatch batch;  // nothing of the player's kit wakes up: it is replaced below
    GameObject* root = bike.instantiate();
    if (!root) throw AssetError("opponent bike " + bikeName + ": the bike template built nothing");
    root->setActive(false);
    root->setName("Opponent");

    Motorcycle_Controller* player = root->getComponent<Motorcycle_Controller>();
    if (!player || !player->body) throw AssetError("opponent bike " + bikeName + ": the bike has no controller or body");
    auto* ai = root->addComponent<AIController>();
    ai->body = player->body;
    ai->frontFork = player->frontFork;
    ai->rearFork = player->rearFork;
    ai->frontWheel = player->frontWheel;
    ai->rearWheel = player->rearWheel;
    ai->groundedWeightFactor = player->groundedWeightFactor;
    ai->inAirRotationSpeed = player->inAirRotationSpeed;
    ai->wheelieStrength = player->wheelieStrength;
    ai->speed = speed;
    GameObject* body = player->body->gameObject();
    Rigidbody* frame = player->body.get();
    destroyImmediate(player);
    if (auto* pose = root->getComponent<RiderPose>()) destroyImmediate(pose);  // its rider rides stiff

    // No crash handling, engine sound or dirt: the rider's contact sensors go, and so do the
    // engine sound and the dirt emitter (the dirt object stays, so the children keep their order).
    std::vector<GameObject*> sensors;
    for (BodyTrigger* t : root->getComponentsInChildren<BodyTrigger>(true)) sensors.push_back(t->gameObject());
    for (GameObject* s : sensors) destroyImmediate(s);
    if (auto* sound = body->getComponent<AudioSource>()) destroyImmediate(sound);
    if (auto* camera = body->getComponent<CameraPostion>()) destroyImmediate(camera);  // the camera follows the player
    for (ParticleSystem* p : root->getComponentsInChildren<ParticleSystem>(true)) destroyImmediate(p);

    // Every part on the layer "AI", the bike's parts tagged "AI". The opponent's parts never touch
    // each other (the player's are kept apart by their two layers instead).
    const int aiLayer = Layers::nameToLayer("AI");
    std::vector<Transform*> stack{root->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject* o = t->gameObject();
        o->setLayer(aiLayer);
        if (o->compareTag("Player")) o->setTag("AI");
        for (int i = 0; i < t->childCount(); ++i) stack.push_back(t->getChild(i));
    }
    const std::vector<Collider*> colliders = root->getComponentsInChildren<Collider>(true);
    for (std::size_t i = 0; i < colliders.size(); ++i)
        for (std::size_t j = i + 1; j < colliders.size(); ++j) Physics::ignoreCollision(colliders[i], colliders[j]);

    if (auto* shadow = body->getComponent<BlobShadow>())
        shadow->setLayerMask(~Layers::mask({"Motorcycle", "Ragdoll", "AI", "Ignore Raycast"}));
    recolor(root, body);
    stiffenRider(root, frame);
    return root;
}

}  // namespace scenes
