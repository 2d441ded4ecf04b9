// The shipped levels, as the race scene holds them: every level the menu, NEXT and the versus
// draw can reach is there, and past the second level of an environment holding the throttle
// alone does not finish.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "harness/RideRunner.h"
#include "profile/Profile.h"
#include "profile/Stage.h"
#include "scenes/builders/GameplayScene.h"
#include "scenes/builders/MainMenuScene.h"
#include "tests/race/RaceFixture.h"

using namespace engine;

namespace {

using RaceContent = RaceFixture;

// The index counts from 0 and the name from 1, so "desert" with 0 gives "Level desert/1".
std::string levelObjectName(const std::string& folder, int index) { return "Level " + folder + "/" + std::to_string(index + 1); }

// The stage has to be 0 (desert), 1 (snow) or 2 (ship), as there is no range check. The result
// refers to the race's own list and must not be used after that race is gone.
const std::vector<Ref<GameObject>>& environmentLevels(GameController1& race, int stage) {
    const std::vector<Ref<GameObject>>* levels[] = {&race.desertLevels, &race.snowLevels, &race.shipLevels};
    return *levels[stage];
}

TEST_F(RaceContent, EveryLevelTheMenuAndTheVersusDrawOfferIsBuilt) {
    GameController1* race = startRace();
    ASSERT_NE(race, nullptr);
    // The menu offers ten levels an environment.
    for (int stage = 0; stage < 3; ++stage) {
        const auto& levels = environmentLevels(*race, stage);
        ASSERT_EQ(levels.size(), static_cast<std::size_t>(scenes::kLevelsPerEnvironment)) << scenes::kEnvironmentFolders[stage];
        for (int i = 0; i < scenes::kLevelsPerEnvironment; ++i) {
            ASSERT_TRUE(levels[i]) << levelObjectName(scenes::kEnvironmentFolders[stage], i) << " did not build";
            EXPECT_EQ(levels[i]->name(), levelObjectName(scenes::kEnvironmentFolders[stage], i));
        }
    }
    // Each tier draws from its range; the slots between the ranges are practice tracks, ridden
    // by name. Every slot holds its level and the opponent's start.
    ASSERT_EQ(race->multiplayerLevel.size(), static_cast<std::size_t>(scenes::kVersusSlots));
    // A set, so that a slot offered by two tiers counts once; overlapping ranges would bring the
    // total below 14.
    std::set<int> drawn;
    // A negative low marks the end of the tiers, so the loop needs no count of its own.
    for (int tier = 0; GameController1::versusDrawRange(tier).low >= 0; ++tier) {
        const auto range = GameController1::versusDrawRange(tier);
        // The upper end is exclusive, so it may equal the number of slots.
        EXPECT_LE(range.high, scenes::kVersusSlots) << "tier " << tier;
        for (int i = range.low; i < range.high; ++i) drawn.insert(i);
    }
    EXPECT_EQ(drawn.size(), 14u) << "four tiers: 5, 3, 3 and 3 levels";
    for (int i = 0; i < scenes::kVersusSlots; ++i) {
        SCOPED_TRACE(levelObjectName(scenes::kVersusFolder, i) + (drawn.count(i) ? " (drawn)" : " (practice)"));
        ASSERT_TRUE(race->multiplayerLevel[i]);
        EXPECT_EQ(race->multiplayerLevel[i]->name(), levelObjectName(scenes::kVersusFolder, i));
        // at() throws if the list of opponent starts is shorter than the levels, which fails the
        // test instead of reading past the end.
        EXPECT_TRUE(race->aiBikepos.at(i));
    }
}

TEST_F(RaceContent, NextRidesEachEnvironmentFromItsFirstLevelToTheMenu) {
    for (int stage = 0; stage < 3; ++stage) {
        const std::string folder = scenes::kEnvironmentFolders[stage];
        // Each environment begins with an empty in-memory store, so progress made in the one
        // before does not count.
        Prefs::Scope fresh(PrefStore::openInMemory());
        GameController1* race = startEnvironmentRace(stage, 0);
        for (int i = 0; i < scenes::kLevelsPerEnvironment; ++i) {
            SCOPED_TRACE(levelObjectName(folder, i));
            ASSERT_NE(race, nullptr);
            EXPECT_EQ(race->currentLevel, i);
            ASSERT_TRUE(race->currentLevelobj);
            EXPECT_EQ(race->currentLevelobj->name(), levelObjectName(folder, i));
            EXPECT_TRUE(race->currentLevelobj->activeSelf());
            // Read before the button is pressed, because NEXT on the last level raises it.
            const int modes = Profile::Modes();
            race->NextButton();
            // The button goes dead at once, before any frame has run.
            EXPECT_FALSE(race->nextButton->interactable);
            run(0.2f);
            // True for the tenth level, where i is 9. Only there does NEXT lead to the menu and
            // raise Modes; before that it stores i + 1 as the chosen level.
            const bool last = i + 1 == scenes::kLevelsPerEnvironment;
            if (last) {
                EXPECT_EQ(activeScene(), "MainMenu") << "after the last level, the menu";
                EXPECT_EQ(Profile::Modes(), modes + 1) << "the next environment opens";
            } else {
                EXPECT_EQ(activeScene(), "Gameplay");
                EXPECT_EQ(Profile::chosenLevel(stage), i + 1);
                EXPECT_EQ(Profile::Modes(), modes);
            }
            // NEXT has replaced the scene, so the old pointer is stale and the race is fetched
            // again. After the last level the loop ends before the new value is used.
            race = GameController1::instance.get();
        }
    }
}

TEST_F(RaceContent, NextAfterAVersusRaceDrawsAnotherOfTheTier) {
    for (int tier = 0; GameController1::versusDrawRange(tier).low >= 0; ++tier) {
        SCOPED_TRACE("tier " + std::to_string(tier));
        const auto range = GameController1::versusDrawRange(tier);
        Prefs::Scope fresh(PrefStore::openInMemory());
        // Stage 3 is the versus mode, after the environments 0 to 2. It and the tier are set
        // before the race starts, because the draw depends on them.
        Prefs::setInt(ProfileKeys::Stage, 3);
        MainmenuController::MultiplayerLvl(tier);
        // A fixed seed for each tier makes the draws repeatable.
        Random::seed(static_cast<std::uint32_t>(tier + 1));
        GameController1* race = startRace();
        ASSERT_NE(race, nullptr);
        race->NextButton();
        run(0.2f);
        EXPECT_EQ(activeScene(), "Gameplay");
        // Fetched again, since the race that NEXT was pressed in belongs to the scene that has
        // been replaced.
        race = GameController1::instance.get();
        ASSERT_NE(race, nullptr);
        EXPECT_GE(race->mylvl, range.low);
        EXPECT_LT(race->mylvl, range.high);
        ASSERT_TRUE(race->currentLevelobj);
        EXPECT_EQ(race->currentLevelobj->name(), levelObjectName(scenes::kVersusFolder, race->mylvl));
        // The store began empty, so any environment opened by the versus race would show as more
        // than 0.
        EXPECT_EQ(Profile::Modes(), 0) << "a versus race opens no environment";
    }
}

class RaceContentThrottleOnly : public RaceFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(RaceContentThrottleOnly, PastTheSecondLevelHoldingTheThrottleDoesNotFinish) {
    // Counts from 1 like the level names, so it starts at the third level; the first two are left
    // out because full throttle may be enough for them.
    for (int n = 3; n <= scenes::kLevelsPerEnvironment; ++n) {
        const std::string level = std::string(GetParam()) + "/" + std::to_string(n);
        Prefs::Scope fresh(PrefStore::openInMemory());
        // Each level gets its own engine and empty store, so one ride leaves nothing behind for
        // the next.
        Engine engine;
        harness::RideOptions options;
        options.scene.level = level;
        // The script holds the throttle and gives no other input, so the rider neither leans nor
        // brakes.
        options.input = records::parseInputScript("throttle 120");
        options.afterCrashSeconds = 0;
        const harness::RideReport r = harness::runRide(options);
        // Any outcome other than a finish passes, whether the bike crashes or simply does not
        // arrive.
        EXPECT_NE(r.outcome, "finished") << level << " asks nothing of the rider: " << r.toJson();
    }
}

// Each value is the folder part of a level name, so "desert" with 3 rides "desert/3".
INSTANTIATE_TEST_SUITE_P(Environments, RaceContentThrottleOnly, ::testing::Values("desert", "snow", "ship"));

}  // namespace
