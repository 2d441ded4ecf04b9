// The stage-selected keys, the level event names and the versus fee lookup of profile/.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "profile/LevelEvents.h"
#include "profile/Stage.h"
#include "profile/VersusTiers.h"

namespace {

using engine::Prefs;
using engine::PrefStore;

// Covers three lookups that turn a stage or tier number into something stored or sent: profile
// keys, event names and entry fees. Out-of-range numbers are part of each contract and give 0, an
// empty string or nullopt. The key tests open a new in-memory store per stage, so the list of keys
// shows exactly what that stage wrote. The fee test runs on shared static state, and its steps
// must stay in order: attach a table, release it, then replace the copy.
TEST(ProfileStageTest, EachEnvironmentReadsAndWritesItsOwnLevelKeys) {
    struct Case {
        std::int32_t stage;
        const char* chosenKey;
        const char* unlockKey;
    } cases[] = {{0, "Desert_No", "Desert_Unlock"}, {1, "Snow_No", "Snow_Unlock"}, {2, "Ship_No", "Ship_Unlock"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosenKey);
        const auto store = PrefStore::openInMemory();
        Prefs::Scope scope(store);
        Profile::chosenLevel(c.stage, 4);
        EXPECT_EQ(store->keys(), std::vector<std::string>{c.chosenKey});
        EXPECT_EQ(store->getInt(c.chosenKey), 4);
        // Written straight to the store, past Profile, so a value remembered from the earlier call
        // would still read 4.
        ASSERT_TRUE(store->setInt(c.chosenKey, 7));
        EXPECT_EQ(Profile::chosenLevel(c.stage), 7) << "no caching";

        Profile::unlockedLevels(c.stage, 9);
        EXPECT_EQ(store->getInt(c.unlockKey), 9);
        EXPECT_EQ(Profile::unlockedLevels(c.stage), 9);
        EXPECT_EQ(store->keys().size(), 2u);
    }
}

TEST(ProfileStageTest, AStageWithoutLevelsReadsZeroAndWritesNothing) {
    for (const std::int32_t stage : {stageOf(GameMode::Multiplayer), -1, 4, INT_MAX}) {
        SCOPED_TRACE(stage);
        const auto store = PrefStore::openInMemory();
        Prefs::Scope scope(store);
        // The seeded desert key exposes a fallback to environment 0: chosenLevel would then return
        // a stored number instead of 0, and the unlock write would add a second key.
        ASSERT_TRUE(store->setInt("Desert_No", 5));
        Profile::chosenLevel(stage, 3);
        Profile::unlockedLevels(stage, 3);
        EXPECT_EQ(store->keys(), std::vector<std::string>{"Desert_No"});
        EXPECT_EQ(Profile::chosenLevel(stage), 0);
        EXPECT_EQ(Profile::unlockedLevels(stage), 0);
    }
}

// The level number is the index plus one, so index 9 gives 10. Start events spell the environment
// out, while the others shorten two of the three: Desert becomes DT and Snow becomes SN, but Ship
// stays.
TEST(ProfileStageTest, LevelEventNamesJoinPrefixLevelNumberAndSuffix) {
    struct Case {
        std::string built;
        const char* expected;
    } cases[] = {
        {LevelEvents::start(0, 0), "Desert_LVL_1_Start"},
        {LevelEvents::start(1, 4), "Snow_LVL_5_Start"},
        {LevelEvents::start(2, 9), "Ship_LVL_10_Start"},
        {LevelEvents::complete(0, 2), "DT_lvl_3CM"},
        {LevelEvents::complete(1, 0), "SN_lvl_1CM"},
        {LevelEvents::complete(2, 6), "Ship_lvl_7CM"},
        {LevelEvents::failed(0, 2), "DT_lvl_3FL"},
        {LevelEvents::failed(2, 0), "Ship_lvl_1FL"},
        {LevelEvents::reset(1, 3), "SN_lvl_4_Rst"},
        {LevelEvents::reset(0, 0), "DT_lvl_1_Rst"},
        // A versus race, and any number that is not an environment, sends no level event.
        {LevelEvents::start(3, 0), ""},
        {LevelEvents::complete(3, 2), ""},
        {LevelEvents::failed(-1, 0), ""},
        {LevelEvents::reset(7, 0), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
}

TEST(ProfileStageTest, VersusTiersReadTheLiveTableThenTheCopyItLeaves) {
    std::vector<VersusTier> screen = {{"Rookie", 100}, {"Pro", 400}};
    VersusTiers::attach(&screen);
    EXPECT_TRUE(VersusTiers::known());
    EXPECT_EQ(VersusTiers::fee(1), 400);
    screen[1].fee = 450;
    EXPECT_EQ(VersusTiers::fee(1), 450) << "the live table as it is now";
    EXPECT_EQ(VersusTiers::fee(2), std::nullopt);
    EXPECT_EQ(VersusTiers::fee(-1), std::nullopt);

    std::vector<VersusTier> other = {{"Other", 5}};
    // Release goes by the table's address, so a screen that closes late cannot detach the table of
    // another one.
    VersusTiers::release(&other);
    EXPECT_EQ(VersusTiers::fee(0), 100) << "another table going leaves this one alone";

    // The fees have been copied by the time release returns, which is why clearing the vector
    // afterwards does no harm.
    VersusTiers::release(&screen);
    screen.clear();
    EXPECT_EQ(VersusTiers::fee(1), 450) << "the copy outlives the screen";

    // The new list replaces the old copy whole, so tier 1 has no fee any more.
    VersusTiers::keep({{"Solo", 30}});
    EXPECT_EQ(VersusTiers::fee(0), 30);
    EXPECT_EQ(VersusTiers::fee(1), std::nullopt);
}

}  // namespace
