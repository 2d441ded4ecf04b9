// The cost the track adds to a race frame: one 0.02 s frame of a ride on flat ground with the
// player's bike (throttle held), with and without the computer opponent, and with 0 or 60
// trigger volumes spread along the track (every bike passes one every few metres).
#include <benchmark/benchmark.h>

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
#include "scenes/builders/BikeTemplate.h"
#include "scenes/builders/OpponentBike.h"
#include "scenes/builders/TrackVolumes.h"
#include "scenes/readers/AssetFile.h"

using namespace engine;

namespace {

void BM_TrackRaceFrame(benchmark::State& state) {
    const bool opponent = state.range(0) != 0;
    const int volumes = static_cast<int>(state.range(1));
    Debug::setEcho(false);
    Prefs::Scope profile(PrefStore::openInMemory());
    Engine engine;
    Audio::system().open(AudioBackendKind::Null);
    const int ragdoll = Layers::nameToLayer("Ragdoll");
    // Objects on this layer stop colliding with one another. With the opponent present, both bikes
    // start at the same point, (0, 0.05, 0).
    Physics::ignoreLayerCollision(ragdoll, ragdoll, true);
    GameObject* ground = GameObject::create("ground");
    ground->setTag("Ground");
    ground->transform()->setPosition({1000, -0.5f, 0});
    // Centred at x 1000 and 2100 long, the box runs from x -50 to 2050. Its top is at -0.5 + 0.5 =
    // 0, just under the bikes' starting height.
    ground->addComponent<BoxCollider>()->setSize({2100, 1, 6});
    GameObject* level = GameObject::create("Level");
    auto* race = GameObject::create("GameController")->addComponent<GameController1>();
    GameObject* bike = scenes::bikeTemplate("trial").instantiate({0, 0.05f, 0}, Quaternion::identity());
    race->playerBike = bike;
    // Child 1 is taken by position, so this depends on the order in which the template adds its
    // children. The closing counter reads this object's x.
    race->body = bike->transform()->getChild(1)->gameObject();
    if (opponent) {
        GameObject* ai = scenes::buildOpponentBike("trial", 60);
        ai->transform()->setPosition({0, 0.05f, 0});
        race->bikeAI = ai;
        race->aiBody = ai->transform()->getChild(1)->gameObject();
        // Activation comes last, once the opponent is placed and the controller holds both
        // references to it.
        ai->setActive(true);
    }
    static const char* kinds[] = {"PlaySpeed", "AIIncreaseSpeed", "LeftLean"};
    for (int i = 0; i < volumes; ++i) {
        // Volume i is centred at x 5 + 5i, so 60 of them reach x 300, with the three kinds taking
        // turns. Each is 1 wide and spans y 0 to 3, across the bikes' path.
        const std::string json = std::string(R"({"type": ")") + kinds[i % 3] + R"(", "center": [)" +
                                 std::to_string(5 + i * 5) + R"(, 1.5], "size": [1, 3]})";
        const scenes::AssetFile f = scenes::AssetFile::parse("bench.json", json);
        scenes::buildTrackObject(f, f.root(), "volumes[0]", level);
    }
    // The axis outlives this function's objects, so it is zeroed after the loop to keep the
    // throttle out of the next case.
    CrossPlatformInput::setAxis("Vertical", 1);
    engine.runFrames(10, 0.02f);
    for (auto _ : state) engine.tick(0.02f);
    CrossPlatformInput::setAxisZero("Vertical");
    state.counters["body_x_m"] = race->body->transform()->position().x;
}
// The fixed count gives each case the same 30 simulated seconds (1500 × 0.02), so body_x_m can be
// compared between them.
BENCHMARK(BM_TrackRaceFrame)
    ->ArgNames({"opponent", "volumes"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 60})
    ->Args({1, 60})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1500);

}  // namespace
