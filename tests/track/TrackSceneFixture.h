#pragma once
// A tiny track built in code against the real physics: flat ground, a race controller, the
// player's bike from its template, and level entries built through the level-file seam.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "race/GameController1.h"
#include "ride/Motorcycle_Controller.h"
#include "scenes/builders/BikeTemplate.h"
#include "scenes/builders/TrackVolumes.h"
#include "scenes/readers/AssetFile.h"

class TrackSceneFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    TrackSceneFixture() : profile_(engine::PrefStore::openInMemory()) {
        engine::Debug::setEcho(false);
        engine::Debug::clearCapture();
        engine::Audio::system().open(engine::AudioBackendKind::Null);
    }
    ~TrackSceneFixture() override {
        engine::CrossPlatformInput::setAxisZero("Vertical");
        engine::CrossPlatformInput::setAxisZero("Horizontal");
    }

    // Ground from x = -20 to 380 with its top at y = 0, the level object and the race controller.
    void buildTrack() {
        using namespace engine;
        const int ragdoll = Layers::nameToLayer("Ragdoll");
        Physics::ignoreLayerCollision(ragdoll, ragdoll, true);
        ground = GameObject::create("ground");
        ground->setTag("Ground");
        ground->transform()->setPosition({180, -0.5f, 0});
        ground->addComponent<BoxCollider>()->setSize({400, 1, 6});
        level = GameObject::create("Level");
        race = GameObject::create("GameController")->addComponent<GameController1>();
    }

    // The player's bike with its wheels on the ground at x, known to the race controller.
    engine::GameObject* addBike(float x = 0, engine::Transform* parent = nullptr) {
        bike = scenes::bikeTemplate("trial").instantiate({x, 0.05f, 0}, engine::Quaternion::identity(), parent);
        race->playerBike = bike;
        race->body = bike->transform()->getChild(1)->gameObject();
        return bike;
    }

    // Builds one level-file entry under the level object.
    engine::GameObject* build(const std::string& json) {
        const scenes::AssetFile file = scenes::AssetFile::parse("levels/test.json", json);
        return scenes::buildTrackObject(file, file.root(), "volumes[0]", level);
    }

    Motorcycle_Controller* controller() const { return Motorcycle_Controller::instance.get(); }
    engine::Rigidbody* bodyRb() const { return race->body->getComponent<engine::Rigidbody>(); }

    void throttle(bool on) { engine::CrossPlatformInput::setAxis("Vertical", on ? 1.0f : 0.0f); }
    void lean(float h) { engine::CrossPlatformInput::setAxis("Horizontal", h); }

    void run(float seconds) { engine_.runSeconds(seconds, kStep); }
    // Runs until `done` holds or `limit` seconds have passed; true when it held.
    bool runUntil(const std::function<bool()>& done, float limit) {
        for (float t = 0; t < limit; t += kStep) {
            if (done()) return true;
            engine_.tick(kStep);
        }
        return done();
    }
    float bodyX() const { return race->body->transform()->position().x; }

    engine::Prefs::Scope profile_;
    engine::Engine engine_;
    engine::GameObject* ground = nullptr;
    engine::GameObject* level = nullptr;
    GameController1* race = nullptr;
    engine::GameObject* bike = nullptr;
};
