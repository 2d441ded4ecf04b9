// Ref<T> conversions and dereferencing: towards a base class by itself, towards a derived class
// only through a checked as<T>(), and `->` on a Ref to nothing fails loudly.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

using namespace engine;

namespace {

class Wheel : public Component {
public:
    int spokes = 32;
};
class Seat : public Component {};

// A Ref<Component> does not turn into a Ref<Wheel> unasked; the other way round it does.
static_assert(!std::is_constructible_v<Ref<Wheel>, Ref<Component>>);
static_assert(std::is_convertible_v<Ref<Wheel>, Ref<Component>>);
// Seat and Wheel share only their base, so neither converts to the other, even explicitly.
static_assert(!std::is_constructible_v<Ref<Wheel>, Ref<Seat>>);

// googletest builds a new fixture for each test, so each one gets its own Engine. Turning the echo
// off does not stop capturing: the last test still finds its message through capturedContains().
class CoreRef : public ::testing::Test {
protected:
    void SetUp() override { Debug::setEcho(false); }
    Engine engine;
};

TEST_F(CoreRef, ABaseRefWatchesTheSameObject) {
    GameObject* bike = GameObject::create("bike");
    // The Refs are made while the object lives; they, and not a raw pointer, are what may be asked
    // about it after destruction.
    Ref<Wheel> wheel(bike->addComponent<Wheel>());
    Ref<Component> any = wheel;
    EXPECT_EQ(any.get(), wheel.get());
    destroyImmediate(wheel.get());
    EXPECT_FALSE(any) << "the converted Ref reads as nothing with its object gone";
    EXPECT_FALSE(wheel);
}

TEST_F(CoreRef, AsChecksTheType) {
    GameObject* bike = GameObject::create("bike");
    Wheel* w = bike->addComponent<Wheel>();
    Seat* s = bike->addComponent<Seat>();
    struct Case {
        const char* what;
        Ref<Component> from;
        Wheel* expected;
    } cases[] = {
        {"a wheel", Ref<Component>(w), w},
        {"a seat", Ref<Component>(s), nullptr},
        {"nothing", Ref<Component>(), nullptr},
    };
    // A failed cast gives an empty Ref and does not throw, so get() can be compared with nullptr
    // for both the seat and the empty Ref.
    for (const Case& c : cases) EXPECT_EQ(c.from.as<Wheel>().get(), c.expected) << c.what;

    // Taken before the wheel is destroyed, since w dangles afterwards.
    Ref<Component> gone(w);
    destroyImmediate(w);
    EXPECT_FALSE(gone.as<Wheel>()) << "a destroyed wheel is no wheel";
}

TEST_F(CoreRef, UsingARefToNothingThrowsNamingTheType) {
    GameObject* bike = GameObject::create("bike");
    Ref<Wheel> wheel(bike->addComponent<Wheel>());
    EXPECT_EQ(wheel->spokes, 32);
    destroyImmediate(wheel.get());
    Ref<Wheel> never;
    // Both ways to have no object are tried: one Ref outlived its wheel, the other was never given
    // one.
    for (const Ref<Wheel>* r : {&wheel, &never}) {
        try {
            (void)(*r)->spokes;
            ADD_FAILURE() << "a Ref to nothing was followed";
        } catch (const DeadRefError& e) {
            EXPECT_NE(std::string(e.what()).find("Wheel"), std::string::npos) << e.what();
        }
        // The first star follows the loop's pointer, the second is the Ref's own operator, which
        // must throw just as the arrow does.
        EXPECT_THROW((void)**r, DeadRefError);
    }
    EXPECT_TRUE(Debug::capturedContains("refers to nothing")) << "the log says it too";
}

}  // namespace
