/*
 * Checks how a stop volume hands a bike to a moving carrier and takes it back. On contact the bike
 * is reparented to the lift, its drive drops to 0 and the lift's animation is switched on; about
 * two seconds later it returns to its recorded parent with a drive of 60. The lift is built before
 * the stop, because the stop names it as carrier and is expected to hold it right after its own
 * build.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/physics/Collider.h"
#include "ride/BodyTrigger.h"
#include "tests/track/TrackSceneFixture.h"
#include "track/StopBike.h"

using namespace engine;

namespace {

// A lift at x 2..12 that raises what stands on it by 1.5 m and lowers it again within 1.6 s,
// Its child 0 is an empty guard. The bike starts on it and rolls slowly into the stop.
constexpr const char* kLift = R"({"type": "Carrier", "name": "lift", "center": [7, -0.1], "size": [10, 0.2],
    "animation": {"keys": [{"time": 0, "offset": [0, 0]}, {"time": 0.8, "offset": [0, 1.5]}, {"time": 1.6, "offset": [0, 0]}]}})";
// Spans x 6.3..6.7, well inside the lift's 2..12, so a bike started at x 4 is already standing on
// the lift when it makes contact.
constexpr const char* kStop = R"({"type": "StopBike", "carrier": "lift", "center": [6.5, 1], "size": [0.4, 2]})";

class TrackStopBike : public TrackSceneFixture {};

TEST_F(TrackStopBike, CarriesTheBikeForTwoSecondsThenGivesItBack) {
    struct Case {
        const char* name;
        bool underHolder;
    } cases[] = {{"at the scene top", false}, {"under a holder object", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        buildTrack();
        // A null holder puts the bike at the top of the scene. The recorded parent is then null
        // too, and the release has to restore that null and not leave the bike on the lift.
        GameObject* holder = c.underHolder ? GameObject::create("holder") : nullptr;
        addBike(4, holder ? holder->transform() : nullptr);
        GameObject* lift = build(kLift);
        auto* stop = build(kStop)->getComponent<StopBike>();
        ASSERT_NE(stop, nullptr);
        EXPECT_EQ(stop->parentObj.get(), lift);
        EXPECT_FALSE(lift->getComponent<Animation>()->enabled()) << "the lift waits for the bike";
        run(0.1f);
        throttle(true);

        ASSERT_TRUE(runUntil([&] { return stop->carrying(); }, 6)) << "the bike reaches the stop";
        EXPECT_EQ(bike->transform()->parent(), lift->transform()) << "the bike rides on the carrier";
        EXPECT_EQ(stop->childObj.get(), bike);
        EXPECT_EQ(stop->tempObj.get(), holder ? holder->transform() : nullptr);
        EXPECT_FLOAT_EQ(controller()->speed, 0) << "no drive while carried";
        EXPECT_TRUE(lift->getComponent<Animation>()->enabled());
        const float y0 = race->body->transform()->position().y;

        // The three runs reach 0.8, 1.5 and 2.1 s after contact: the top of the lift's travel,
        // just before the release and just after it. At the top the lift is 1.5 m up, so 1.2 m
        // leaves some slack for the bike's own movement.
        run(0.8f);
        EXPECT_GT(race->body->transform()->position().y, y0 + 1.2f) << "the lift raised the bike";
        run(0.7f);
        EXPECT_EQ(bike->transform()->parent(), lift->transform()) << "still carried before 2 s";
        EXPECT_TRUE(lift->transform()->getChild(0)->gameObject()->activeSelf()) << "the guard stays while carrying";

        run(0.6f);
        EXPECT_EQ(bike->transform()->parent(), holder ? holder->transform() : nullptr)
            << "back at its former place in the scene";
        EXPECT_FALSE(lift->transform()->getChild(0)->gameObject()->activeSelf()) << "the guard is gone";
        EXPECT_FLOAT_EQ(controller()->speed, 60) << "drives again";
        const float x = bodyX();
        run(1.5f);
        EXPECT_GT(bodyX(), x + 2) << "and rides off the lift";
        EXPECT_FALSE(Motorcycle_Controller::crash) << BodyTrigger::lastCrashCause;

        // Fresh engine state for the next case.
        for (GameObject* o : GameObject::allLoaded(true))
            if (!o->transform()->parent()) destroyImmediate(o);
        // Each case opens the throttle itself after its bike has settled for 0.1 s, so it must not
        // still be open from the previous one.
        throttle(false);
    }
}

TEST_F(TrackStopBike, ASecondContactWhileCarryingKeepsTheRecordedParent) {
    buildTrack();
    GameObject* holder = GameObject::create("holder");
    addBike(4, holder->transform());
    build(kLift);
    auto* stop = build(kStop)->getComponent<StopBike>();
    run(0.1f);
    throttle(true);
    ASSERT_TRUE(runUntil([&] { return stop->carrying(); }, 6));
    // The carried bike leaves the volume and comes back into it.
    Collider* wheel = controller()->rearWheel->getComponent<Collider>();
    // Every collider of the bike leaves before one wheel enters again, so the stop sees a complete
    // new contact. By now the bike's parent is the lift; recording the parent again would store
    // the lift, and the release would leave the bike on it.
    for (Collider* part : bike->getComponentsInChildren<Collider>()) stop->OnTriggerExit(part);
    stop->OnTriggerEnter(wheel);
    EXPECT_EQ(stop->tempObj.get(), holder->transform()) << "not the carrier";
    run(2.2f);
    EXPECT_EQ(bike->transform()->parent(), holder->transform());
}

}  // namespace
