/*
 * Sends a bike through, or drops boxes into, track volumes and checks the drive speed and gravity
 * that result. A table runs one parameterised test over four volume types, while the fixed tests
 * cover a single action per pass, the tag filter and a scene reload. Gravity and the crash flag
 * are read without going through an object, so they do not belong to one bike or one build of the
 * track.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "tests/track/TrackSceneFixture.h"
#include "track/TrackVolume.h"

using namespace engine;

namespace {

// With x = 6 the volume spans x 5.5..6.5 and y 0..3. std::to_string writes 6.000000, which is
// still a valid JSON number.
std::string volumeAt(const std::string& type, float x) {
    return R"({"type": ")" + type + R"(", "center": [)" + std::to_string(x) + R"(, 1.5], "size": [1, 3]})";
}

struct SpeedCase {
    const char* type;
    float speed;
    float gravityY;
    const char* logLine;  // written when the bike passes, or ""
};

class TrackSpeedGravity : public TrackSceneFixture, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(TrackSpeedGravity, RidingThroughSetsDriveAndGravity) {
    const SpeedCase& c = GetParam();
    buildTrack();
    addBike(0);
    GameObject* v = build(volumeAt(c.type, 6));
    run(0.1f);
    // 60 is also the drive of an untouched bike, so without this line the two rows that expect 60
    // would pass even if their volume did nothing.
    controller()->speed = 55;  // a value no volume sets
    throttle(true);
    // The volume ends at x 6.5. Waiting until the body is past 9 gives the trailing parts room to
    // leave, which the bikesInside() check at the end depends on.
    ASSERT_TRUE(runUntil([&] { return bodyX() > 9; }, 8)) << "the bike rides through the volume";
    EXPECT_FLOAT_EQ(controller()->speed, c.speed) << c.type;
    EXPECT_FLOAT_EQ(Physics::gravity().y, c.gravityY) << c.type;
    EXPECT_FLOAT_EQ(Physics::gravity().x, 0);
    EXPECT_FLOAT_EQ(Physics::gravity().z, 0);
    if (*c.logLine) {
        EXPECT_TRUE(Debug::capturedContains(c.logLine)) << c.logLine;
    }
    EXPECT_FALSE(Motorcycle_Controller::crash) << "a volume around the rider is no obstacle";
    EXPECT_EQ(v->getComponent<track::TrackVolume>()->bikesInside(), 0) << "the bike has left the volume";
}

INSTANTIATE_TEST_SUITE_P(EachVolume, TrackSpeedGravity,
                         ::testing::Values(SpeedCase{"IncreaseSpeed", 90, -9.18f, "gravity-9.18"},
                                           SpeedCase{"DecreaseSpeed", 60, -12, "Speed60"},
                                           SpeedCase{"ControlBike", 40, -13, ""},
                                           SpeedCase{"NormalBike", 60, -12, ""}),
                         [](const auto& info) { return std::string(info.param.type); });

class TrackVolumeContact : public TrackSceneFixture {};

TEST_F(TrackVolumeContact, ABikeActsOncePerPassThoughFivePartsEnter) {
    buildTrack();
    addBike(0);
    build(volumeAt("IncreaseSpeed", 6));
    run(0.1f);
    throttle(true);
    ASSERT_TRUE(runUntil([&] { return bodyX() > 10; }, 8));
    // The lines are counted because a plain search of the log would be just as content with five
    // of them.
    int lines = 0;
    for (const std::string& line : Debug::captured())
        if (line.find("gravity-9.18") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1) << "body, forks and wheels all enter, the volume acts once";
}

TEST_F(TrackVolumeContact, OnlyThePlayersTagSetsItOff) {
    buildTrack();
    addBike(-15);  // parked well away from the volume
    build(volumeAt("IncreaseSpeed", 6));
    struct Dropper {
        const char* tag;
    } droppers[] = {{"AI"}, {"Untagged"}, {"Ground"}};
    run(0.1f);
    // The boxes land at x 5.6, 6.0 and 6.4. At 0.3 wide they keep 0.1 between them and all stay
    // within 5.5..6.5, so each falls from y 4 into the volume.
    float x = 5.6f;
    for (const Dropper& d : droppers) {
        GameObject* box = GameObject::create(std::string("box ") + d.tag);
        box->setTag(d.tag);
        box->transform()->setPosition({x, 4, 0});
        box->addComponent<BoxCollider>()->setSize({0.3f, 0.3f, 0.3f});
        box->addComponent<Rigidbody>();
        x += 0.4f;
    }
    run(1.5f);
    EXPECT_FLOAT_EQ(controller()->speed, 60) << "the drive is untouched";
    EXPECT_FLOAT_EQ(Physics::gravity().y, -9.81f) << "gravity is untouched";
}

TEST_F(TrackVolumeContact, GravitySetByAVolumeSurvivesARestart) {
    int builds = 0;
    SceneManager::addToBuild("Track", [&] {
        ++builds;
        buildTrack();
        addBike(0);
        build(volumeAt("ControlBike", 5));
    });
    SceneManager::loadScene(0);
    engine_.tick(kStep);
    ASSERT_EQ(builds, 1);
    throttle(true);
    // -13 has an exact float value, so == can serve as the stop condition.
    ASSERT_TRUE(runUntil([&] { return Physics::gravity().y == -13.0f; }, 8)) << "the bike reaches the volume";
    SceneManager::loadScene(0);  // the level restarts
    // After 0.2 s the new bike is still short of the volume, which begins at x 4.5, so a gravity
    // of -13 can only come from the first ride.
    run(0.2f);
    ASSERT_EQ(builds, 2);
    EXPECT_LT(bodyX(), 2) << "a fresh bike at the start";
    EXPECT_FLOAT_EQ(Physics::gravity().y, -13) << "the heavier gravity stays for the restarted level";
}

}  // namespace
