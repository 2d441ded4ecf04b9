// A level's records: the keys they live under, and which finishes beat them.
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "profile/GhostSetting.h"
#include "profile/LevelRecords.h"
#include "profile/ProfileKeys.h"

namespace {

// Follows a level's records from key names to stored values. Keys are built from an environment
// and a zero-based level index, medals come from a finish time held against three limits, and
// countFinish uses both to update the profile. The static calls take no store, so the tests that
// read or write records or the ghost setting first open a Prefs::Scope on an in-memory store. In
// the finish test the rows share one profile and build on each other, so their order matters.
TEST(ProfileLevelRecordsTest, KeysNameTheEnvironmentAndTheLevelNumber) {
    struct Case {
        std::string built;
        const char* expected;
    } cases[] = {
        {ProfileKeys::bestTime(0, 0), "Desert_1_BestTime"},
        {ProfileKeys::bestFlips(1, 4), "Snow_5_BestFlips"},
        {ProfileKeys::medal(2, 9), "Ship_10_Medal"},
        {ProfileKeys::bestTime(3, 0), ""},  // versus levels keep no records
        {ProfileKeys::medal(-1, 0), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
}

// The limits are inclusive and tried from the best medal down: 24 misses gold at 20 but is within
// 25, so it is silver, and 32.5 is past the last limit.
TEST(ProfileLevelRecordsTest, MedalTimesDecideTheMedalAndTheNextOne) {
    const MedalTimes t{20, 25, 32};
    EXPECT_EQ(t.medalFor(19.5f), Medal::Gold);
    EXPECT_EQ(t.medalFor(20), Medal::Gold) << "a finish on the gold time wins gold";
    EXPECT_EQ(t.medalFor(24), Medal::Silver);
    EXPECT_EQ(t.medalFor(32), Medal::Bronze);
    EXPECT_EQ(t.medalFor(32.5f), Medal::None);
    EXPECT_EQ(MedalTimes{}.medalFor(5), Medal::None) << "a level without medal times awards none";
    ASSERT_TRUE(t.nextAbove(Medal::Bronze));
    EXPECT_EQ(t.nextAbove(Medal::Bronze)->medal, Medal::Silver);
    EXPECT_EQ(t.nextAbove(Medal::Bronze)->seconds, 25);
    EXPECT_EQ(t.nextAbove(Medal::None)->medal, Medal::Bronze);
    EXPECT_FALSE(t.nextAbove(Medal::Gold)) << "nothing lies above gold";
}

// Time, flips and medal are judged separately: 40 s with 3 flips raises the flips and leaves the
// time at 30. A stored time of 0 means no record, so the first 30 s counts although it is larger.
TEST(ProfileLevelRecordsTest, AFinishStoresOnlyTheRecordsItBeats) {
    engine::Prefs::Scope profile(engine::PrefStore::openInMemory());
    const MedalTimes t{20, 25, 32};
    struct Step {
        const char* run;
        float seconds;
        int flips;
        float bestTime;
        int bestFlips;
        Medal medal;
    } steps[] = {
        {"first finish, bronze", 30, 1, 30, 1, Medal::Bronze},
        {"slower, more flips", 40, 3, 30, 3, Medal::Bronze},
        {"faster, silver, fewer flips", 22, 0, 22, 3, Medal::Silver},
        {"slower again: nothing changes", 31, 2, 22, 3, Medal::Silver},
        {"gold", 19.75f, 3, 19.75f, 3, Medal::Gold},
    };
    for (const Step& s : steps) {
        // Reset for each row, so a true must come from this call, even when the finish beats
        // nothing.
        bool saved = false;
        const LevelRecords::Finish f = LevelRecords::countFinish(1, 2, s.seconds, s.flips, t, &saved);
        EXPECT_TRUE(saved) << s.run;
        const LevelRecords::Record r = LevelRecords::read(1, 2);
        EXPECT_EQ(r.bestTime, s.bestTime) << s.run;
        EXPECT_EQ(r.bestFlips, s.bestFlips) << s.run;
        EXPECT_EQ(r.medal, s.medal) << s.run;
        EXPECT_EQ(f.after.bestTime, r.bestTime) << s.run;
    }
    EXPECT_EQ(engine::Prefs::getFloat("Snow_3_BestTime"), 19.75f);
    EXPECT_EQ(engine::Prefs::getInt("Snow_3_Medal"), 3);
    EXPECT_EQ(LevelRecords::read(1, 3).bestTime, 0) << "the next level keeps its own records";
}

TEST(ProfileLevelRecordsTest, TheGhostIsOnUntilTurnedOff) {
    engine::Prefs::Scope profile(engine::PrefStore::openInMemory());
    EXPECT_TRUE(GhostSetting::ghostOn()) << "a new player sees the ghost";
    EXPECT_TRUE(GhostSetting::setGhostOn(false));
    EXPECT_FALSE(GhostSetting::ghostOn());
    // The fallback of 7 tells a stored 0 from a missing key.
    EXPECT_EQ(engine::Prefs::getInt("Ghost", 7), 0);
    GhostSetting::setGhostOn(true);
    EXPECT_EQ(engine::Prefs::getInt("Ghost"), 1);
}

}  // namespace
