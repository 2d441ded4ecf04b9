/*
 * Checks what crossing the finish line pays, unlocks, shows and logs, and when. Most tests hand a
 * tagged collider straight to the finish trigger, while others ride the real bike there with
 * scripted throttle. Rewards are saved at the trigger for environment levels but with the win
 * panel in versus, and the panels follow on a timeline, so tests step the clock to just before and
 * just after each moment. The last tests leave or close the game early and expect the saved result
 * to be complete and paid once.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "records/RideInputScript.h"
#include "race/GameEnd.h"
#include "race/LevelComplete.h"
#include "ride/BodyTrigger.h"
#include "ride/SmoothFollow.h"
#include "scenes/readers/ProgressAssets.h"
#include "tests/race/RaceFixture.h"

using namespace engine;

namespace {

using RaceFinish = RaceFixture;

// Copies of the values the result sequence changes, taken at one moment. A stored snapshot does
// not follow the race, so it has to be taken again after each run.
struct Snapshot {
    bool itemPopup, completePanel, fireworks;
    int cash, xp, unlock;
};

// Needs a live LevelComplete instance, so it can only be used while the race scene is loaded. The
// key selects which stage's unlock counter is read.
Snapshot snapshot(const GameController1& race, const std::string_view unlockKey) {
    return {race.unlockPopup->activeSelf(), race.levelComplete->activeSelf(),
            LevelComplete::instance->fireParticle->activeSelf(), MainmenuController::Cash(), GameController1::TotalXp(),
            Prefs::getInt(unlockKey)};
}

TEST_F(RaceFinish, EnvironmentFinishFollowsItsTimeline) {
    struct Case {
        const char* what;
        int stage, levelIndex, unlockBefore;
        // The reward is 1000 for each level number, so index 2 pays 3000. The unlock counter rises
        // to index + 1 but never falls: index 2 with 0 before gives 3, index 1 with 3 before stays
        // 3.
        int reward, unlockAfter;
        bool itemPopup;
        const char* event;
    } cases[] = {
        {"first completion of Desert 1", 0, 0, 0, 1000, 1, true, "DT_lvl_1CM"},
        {"replay of a completed Desert 2", 0, 1, 3, 2000, 3, false, "DT_lvl_2CM"},
        {"Desert 3 above its unlock counter", 0, 2, 0, 3000, 3, true, "DT_lvl_3CM"},
        {"first completion of Snow 1", 1, 0, 0, 1000, 1, true, "SN_lvl_1CM"},
        {"replay of Ship 1", 2, 0, 6, 1000, 6, false, "Ship_lvl_1CM"},
    };
    static const std::string_view kUnlock[] = {ProfileKeys::Desert_Unlock, ProfileKeys::Snow_Unlock,
                                               ProfileKeys::Ship_Unlock};
    for (const Case& c : cases) {
        // An empty profile per case makes the totals exact; otherwise experience would add up to
        // 120 in the second case.
        Prefs::Scope fresh(PrefStore::openInMemory());
        sdk::Analytics::clearSentEvents();
        // Written before the race and the trigger, since the finish compares it with the level: a
        // counter above the index means a replay, which pays again but brings no item pop-up.
        Prefs::setInt(kUnlock[c.stage], c.unlockBefore);
        GameController1* race = startEnvironmentRace(c.stage, c.levelIndex);
        ASSERT_TRUE(LevelComplete::instance) << c.what;
        sdk::Analytics::clearSentEvents();
        LevelComplete::instance->OnTriggerEnter(thing("Player"));
        EXPECT_EQ(LevelComplete::instance->alreadyPlayed, !c.itemPopup) << c.what;
        const std::string_view key = kUnlock[c.stage];

        // The whole reward is saved at the finish, in one write; the panels show it later.
        Snapshot s = snapshot(*race, key);
        EXPECT_EQ(s.xp, 60) << c.what << ": experience at once";
        EXPECT_EQ(s.cash, c.reward) << c.what << ": cash with the experience";
        EXPECT_EQ(s.unlock, c.unlockAfter) << c.what << ": the unlock with the experience";
        // The runs add up from the trigger: 1.4, 1.6, 2.4, 2.6, 4.4 and 4.6 s. Each pair stands
        // 0.1 s either side of an expected moment, so an event that comes too early fails as well
        // as one that comes too late.
        run(1.4f);
        EXPECT_FALSE(snapshot(*race, key).fireworks) << c.what;
        run(0.2f);
        EXPECT_TRUE(snapshot(*race, key).fireworks) << c.what << ": fireworks at 1.5 s";
        EXPECT_TRUE(race->crowd->isPlaying()) << c.what;
        run(0.8f);  // 2.4 s
        EXPECT_FALSE(snapshot(*race, key).itemPopup) << c.what;
        run(0.2f);  // 2.6 s
        EXPECT_EQ(snapshot(*race, key).itemPopup, c.itemPopup) << c.what << ": item pop-up at 2.5 s";
        run(1.8f);  // 4.4 s
        s = snapshot(*race, key);
        EXPECT_FALSE(s.completePanel) << c.what;
        EXPECT_EQ(race->levelReward->text, "0") << c.what << ": the reward shows with the complete panel";
        EXPECT_EQ(s.cash, c.reward) << c.what << ": paid once";
        run(0.2f);  // 4.6 s
        s = snapshot(*race, key);
        EXPECT_TRUE(s.completePanel) << c.what << ": complete panel at 4.5 s";
        EXPECT_TRUE(race->inappPop->activeSelf()) << c.what;
        EXPECT_FALSE(race->crowd->isPlaying()) << c.what;
        EXPECT_EQ(s.cash, c.reward) << c.what;
        EXPECT_EQ(race->levelReward->text, std::to_string(c.reward)) << c.what;
        EXPECT_EQ(s.unlock, c.unlockAfter) << c.what;
        EXPECT_EQ(s.xp, 60) << c.what;
        EXPECT_TRUE(sdk::Analytics::wasSent(c.event)) << c.what;
        EXPECT_TRUE(Debug::capturedContains("Level Reward " + std::to_string(c.reward))) << c.what;
    }
}

TEST_F(RaceFinish, ASecondPlayerColliderDoesNotPayAgain) {
    GameController1* race = startEnvironmentRace(0, 0);
    ASSERT_TRUE(LevelComplete::instance);
    // A bike can touch the volume with several colliders, each causing its own trigger call. Here
    // five separate ones enter before any frame runs, and only the first may count.
    for (int part = 0; part < 5; ++part) LevelComplete::instance->OnTriggerEnter(thing("Player"));
    run(5.0f);
    EXPECT_EQ(GameController1::TotalXp(), 60);
    EXPECT_EQ(MainmenuController::Cash(), 1000);
    EXPECT_EQ(Prefs::getInt(ProfileKeys::Desert_Unlock), 1);
    int completions = 0;
    // Counted by name because the list also holds the start event of the race.
    for (const auto& e : sdk::Analytics::sentEvents()) completions += e.name == "DT_lvl_1CM";
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(race->levelComplete->activeSelf());
}

TEST_F(RaceFinish, OnlyThePlayerFinishes) {
    GameController1* race = startEnvironmentRace(0, 0);
    for (const char* tag : {"AI", "Untagged", "Ground"}) LevelComplete::instance->OnTriggerEnter(thing(tag));
    // Longer than the 4.5 s the complete panel takes, so a sequence started by mistake would be
    // visible by now.
    run(5.0f);
    EXPECT_FALSE(LevelComplete::instance->player);
    EXPECT_FALSE(race->levelComplete->activeSelf());
    EXPECT_EQ(GameController1::TotalXp(), 0);
}

TEST_F(RaceFinish, TheRealBikeFinishesDesertOneAndTheCameraGlides) {
    GameController1* race = startEnvironmentRace(0, 0);
    ASSERT_TRUE(SmoothFollow::instace);
    // Full throttle to the line: the bike's own colliders enter the finish volume.
    records::ScriptedRideInput throttle(records::parseInputScript("throttle 40"));
    Input::system().addSource(&throttle);
    // The limit of 2000 frames of 0.02 s equals the 40 s of scripted throttle, so a bike that gets
    // stuck ends the loop instead of hanging the test.
    for (int frame = 0; frame < 2000 && !LevelComplete::instance->player; ++frame) run(kFrame);
    // The source lives on this test's stack and the input system was given its address. It is
    // removed before the assertion below, which can return early.
    Input::system().removeSource(&throttle);
    ASSERT_TRUE(LevelComplete::instance->player);
    EXPECT_GT(race->progress->value(), 0.97f) << "the progress bar is full at the line";
    EXPECT_TRUE(LevelComplete::instance->cahngeCam);
    run(4.0f);
    EXPECT_NEAR(SmoothFollow::instace->pos, LevelComplete::instance->wantedPos, 1e-3f) << "the glide ends at 60";
    // Together with the 4 s above this makes 5 s, past the end of the result sequence, and the
    // cash is still a single reward.
    run(1.0f);
    EXPECT_EQ(MainmenuController::Cash(), 1000);
}

TEST_F(RaceFinish, VersusWinPaysTwiceTheFeeAfterFiveAndAHalfSeconds) {
    GameController1* race = startEnvironmentRace(0, 0);
    // The versus result sequence runs when the race is a versus race.
    Prefs::setInt(ProfileKeys::Stage, 3);
    MainmenuController::MultiplayerLvl(0);
    // The shipped tier table, as a race started without the menu reads it.
    const int fee = scenes::loadVersusSetup().tiers.at(0).fee;
    LevelComplete::instance->OnTriggerEnter(thing("Player"));
    EXPECT_TRUE(race->gameWin->isPlaying());
    // 5.4 s and then 5.6 s enclose the expected 5.5 s. Unlike an environment level, nothing is
    // paid before the panel shows.
    run(5.4f);
    EXPECT_FALSE(race->youWin->activeSelf());
    EXPECT_EQ(MainmenuController::Cash(), 0);
    run(0.2f);
    EXPECT_TRUE(race->youWin->activeSelf());
    EXPECT_TRUE(race->inappPop->activeSelf());
    EXPECT_EQ(MainmenuController::Cash(), 2 * fee);
    EXPECT_EQ(race->multiplayerReward->text, std::to_string(2 * fee));
    EXPECT_EQ(GameController1::TotalXp(), 0) << "no experience in versus";
    EXPECT_EQ(Prefs::getInt(ProfileKeys::Desert_Unlock), 0);
    EXPECT_TRUE(sdk::Analytics::sentEvents().size() <= 1u) << "no completion event";
    // The win panel names the player the winner.
    Prefs::setString(ProfileKeys::Name, "Ana");
    Prefs::setString(ProfileKeys::OpponentName, "Rex");
    // The names were stored after the panel had first opened. Switching it off and on makes it
    // read the profile again.
    race->youWin->setActive(false);
    race->youWin->setActive(true);
    auto* names = race->youWin->getComponent<GameEnd>();
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->winner->text, "Ana");
    EXPECT_EQ(names->loser->text, "Rex");
}

}  // namespace

// However fast the player leaves after the finish, and by whichever way, the finish pays the
// reward, unlocks the next level and takes the item step exactly once.
TEST_F(RaceFinish, LeavingRightAfterTheFinishStillPaysAndUnlocks) {
    struct Case {
        const char* what;
        float leaveAfter;  // seconds after the bike crossed the line
        bool space;        // Space ("PRESS SPACE FOR NEXT LEVEL"), else the pause panel's HOME
    } cases[] = {
        {"Space in the first frame after the finish", 0.0f, true},
        {"Space after the item pop-up, before the reward", 3.0f, true},
        {"Space after the reward was paid", 5.0f, true},
        {"HOME on the pause panel during the fireworks", 1.0f, false},
    };
    for (const Case& c : cases) {
        Prefs::Scope fresh(PrefStore::openInMemory());
        sdk::Analytics::clearSentEvents();
        GameController1* race = startEnvironmentRace(0, 0);
        ASSERT_TRUE(race) << c.what;
        // The real bike rides Desert 1 over the line.
        records::ScriptedRideInput throttle(records::parseInputScript("throttle 40"));
        Input::system().addSource(&throttle);
        // The flag is static, so it has to be clear again once the race of each case has started.
        // If it were still set, the loop would be skipped and no reward earned.
        for (int frame = 0; frame < 2000 && !BodyTrigger::finish; ++frame) run(kFrame);
        Input::system().removeSource(&throttle);
        ASSERT_TRUE(BodyTrigger::finish) << c.what << ": the bike reaches the finish";
        run(c.leaveAfter);
        if (c.space) {
            Input::system().keyDown(KeyCode::Space);
            // The key is held for one whole frame so that the scene's update sees it before it is
            // released.
            run(kFrame);
            Input::system().keyUp(KeyCode::Space);
        } else {
            race->PauseButton();
            // Half a second passes for the engine while the time scale is 0. The finish was only 1
            // s ago, so the complete panel has not opened when HOME is pressed.
            run(0.5f);  // paused: the result sequence stands still
            race->HomeButton();
        }
        // The change of scene takes some frames; the limit of 20 turns a missing change into a
        // failure.
        for (int frame = 0; frame < 20 && activeScene() != "MainMenu"; ++frame) run(kFrame);
        ASSERT_EQ(activeScene(), "MainMenu") << c.what;
        EXPECT_EQ(MainmenuController::Cash(), 1000) << c.what << ": the reward of Desert 1 is paid once";
        EXPECT_EQ(Prefs::getInt(ProfileKeys::Desert_Unlock), 1) << c.what << ": Desert 2 is open";
        EXPECT_EQ(Prefs::getInt(ProfileKeys::Times), 1) << c.what << ": one step towards the next item";
        EXPECT_EQ(GameController1::TotalXp(), 60) << c.what;
        int completions = 0;
        for (const auto& e : sdk::Analytics::sentEvents()) completions += e.name == "DT_lvl_1CM";
        EXPECT_EQ(completions, 1) << c.what;
    }
}

TEST_F(RaceFinish, ClosingTheGameRightAfterTheFinishStillPays) {
    Prefs::setInt(ProfileKeys::Stage, 0);
    Prefs::setInt(ProfileKeys::Desert_No, 0);
    {
        // While this engine exists it is the current one, and startRace ticks that one. The frames
        // below therefore go through game, not through run(), which drives the fixture's engine.
        Engine game;  // the window is closed with the game still in the race
        startRace();
        ASSERT_TRUE(LevelComplete::instance);
        LevelComplete::instance->OnTriggerEnter(thing("Player"));
        // Half a second is before even the fireworks. The block then ends and destroys the engine,
        // while the profile belongs to the fixture and can still be read below.
        game.runSeconds(0.5f, kFrame);
    }
    EXPECT_EQ(MainmenuController::Cash(), 1000);
    EXPECT_EQ(Prefs::getInt(ProfileKeys::Desert_Unlock), 1);
}
