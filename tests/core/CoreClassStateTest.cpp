// Class-wide state registered with ClassState goes back to its starting value when an Engine is
// created with no other running; a scratch engine inside a running one leaves it alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/ClassState.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"

using namespace engine;

namespace {

class Holder : public Component {
public:
    static Ref<Holder> instance;
    static int level;
    static std::string label;
    void Awake() override { instance = this; }
};
Ref<Holder> Holder::instance;
int Holder::level = 3;
std::string Holder::label = "start";
const ClassSlot instanceSlot("Holder::instance", Holder::instance);
const ClassSlot levelSlot("Holder::level", Holder::level);
const ClassSlot labelSlot("Holder::label", Holder::label);

int cacheClears = 0;
const ClassSlot cacheSlot = ClassSlot::resetBy("Holder cache", [] { ++cacheClears; });

bool registered(const std::string& name) {
    const auto names = ClassState::names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(CoreClassState, ANewEngineStartsFromTheRegisteredValues) {
    {
        Engine first;
        GameObject::create("holder")->addComponent<Holder>();
        ASSERT_TRUE(Holder::instance);
        Holder::level = 7;
        Holder::label = "changed";
    }
    Holder::level = 8;  // also between engines
    const int clearsBefore = cacheClears;
    Engine second;
    EXPECT_FALSE(Holder::instance) << "the old engine's object is not the new engine's instance";
    EXPECT_EQ(Holder::level, 3) << "back to its initialiser";
    EXPECT_EQ(Holder::label, "start");
    EXPECT_EQ(cacheClears, clearsBefore + 1) << "a cache is cleared once per new engine";
    for (const char* name : {"Holder::instance", "Holder::level", "Holder::label", "Holder cache"})
        EXPECT_TRUE(registered(name)) << name;
}

TEST(CoreClassState, AScratchEngineInsideARunningOneKeepsItsState) {
    Engine outer;
    Holder* live = GameObject::create("holder")->addComponent<Holder>();
    Holder::level = 9;
    const int clearsBefore = cacheClears;
    {
        Engine scratch;  // a trial build, as a bike file's check makes
        EXPECT_EQ(Holder::level, 9);
    }
    EXPECT_EQ(Holder::instance.get(), live);
    EXPECT_EQ(Holder::level, 9);
    EXPECT_EQ(cacheClears, clearsBefore);
}

TEST(CoreClassState, EngineStateOutsideTheSceneIsRegistered) {
    // A layer named while one engine ran is unknown to the next.
    {
        Engine first;
        Layers::define(20, "Sidecar");
        ASSERT_EQ(Layers::nameToLayer("Sidecar"), 20);
    }
    Engine second;
    EXPECT_EQ(Layers::nameToLayer("Sidecar"), -1);
    EXPECT_EQ(Layers::nameToLayer("Ragdoll"), 9) << "the built-in names stay";
    for (const char* name : {"Layers names", "Debug rays", "ParticleSystem emitter seeds", "VisualEffect burst seeds"})
        EXPECT_TRUE(registered(name)) << name;
}

}  // namespace
