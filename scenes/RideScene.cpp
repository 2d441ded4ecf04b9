#include "scenes/RideScene.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "race/GameController1.h"
#include "ride/CameraFollow2D.h"
#include "ride/SmoothFollow.h"
#include "scenes/BikeTemplate.h"
#include "scenes/RaceScreen.h"
#include "scenes/Visuals.h"
#include "services/AdsManagerObject.h"

using namespace engine;

namespace scenes {

RideSceneObjects buildRideScene(const RideSceneOptions& options) {
    RideSceneObjects out;
    // The rider's limbs never collide with each other; their joints hold them together.
    const int ragdoll = Layers::nameToLayer("Ragdoll");
    Physics::ignoreLayerCollision(ragdoll, ragdoll, true);

    createAdsManagerObject();  // a copy made by a restart removes itself

    GameObject* cameraObject = GameObject::create("Main Camera");
    cameraObject->setTag("MainCamera");
    auto* camera = cameraObject->addComponent<Camera>();
    camera->setFieldOfView(50);
    auto* chase = cameraObject->addComponent<SmoothFollow>();
    chase->distance = 9;
    chase->height = 1.6f;
    cameraObject->addComponent<CameraFollow2D>();  // follows only when the bike is set up flat
    cameraObject->addComponent<AudioListener>();
    cameraObject->transform()->setPosition({0, 3, -9});

    GameObject* sun = GameObject::create("Sun");
    sun->transform()->setRotation(Quaternion::euler(50, 35, 0));
    auto* light = sun->addComponent<Light>();
    light->setIntensity(1.05f);

    for (const char* name : {"backflip particle", "frontflip particle"}) {
        GameObject* burst = GameObject::create(name);
        auto* ps = burst->addComponent<ParticleSystem>();
        configureFlipBurst(*ps, name[0] == 'b' ? Color::fromHex(0xffd23a) : Color::fromHex(0x4ad0ff));
    }

    GameObject* race = GameObject::create("GameController");
    auto* controller = race->addComponent<GameController1>();
    buildRaceScreen(*controller);

    out.level = buildLevel(options.level, &out.info);
    applyEnvironment(out.info.environment);
    Transform* start = out.level->transform()->getChild(0);
    out.bike = bikeTemplate(options.bike).instantiate(start->position(), Quaternion::identity());
    // The chase camera starts where it will settle, so the first frames don't swoop.
    if (out.bike) {
        const Vector3 b = out.bike->transform()->position();
        cameraObject->transform()->setPosition({b.x, b.y + 0.86f + chase->height, b.z - chase->distance});
    }
    return out;
}

}  // namespace scenes
