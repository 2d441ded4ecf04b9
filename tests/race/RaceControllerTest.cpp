/*
 * Drives the race controller inside the real Gameplay scene and checks what the player sees, is
 * paid and has logged, from the start of a race to the way back to the menu. Each test picks a
 * level through profile keys, lets the fixture run the race start, calls the controller's button
 * methods directly and then reads panels, cash and sent events. Profile, event list and gravity
 * outlive a single race, so keys are written before the start, while cash, rank and events are set
 * or cleared just before the step being measured. Answers of rewarded videos are fed in through
 * the ads manager's callback.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSettings.h"
#include "menu/SoundController.h"
#include "ride/Motorcycle_Controller.h"
#include "ride/Checkpoint.h"
#include "services/AdsManager.h"
#include "scenes/readers/ProgressAssets.h"
#include "tests/race/RaceFixture.h"

using namespace engine;

namespace {

using RaceController = RaceFixture;

TEST_F(RaceController, RaceStartPerStage) {
    struct Case {
        // levelIndex counts from 0 while events and texts count from 1: index 1 on stage 0 gives
        // "Desert_LVL_2_Start" and "Level No: 2".
        int stage, levelIndex;
        const char* event;  // nullptr: no start event
        int levelsPlayed;
        bool fog;
        bool replayButton;
        const char* levelText;
    } cases[] = {
        {0, 1, "Desert_LVL_2_Start", 1, false, true, "Level No: 2"},
        {1, 0, "Snow_LVL_1_Start", 1, true, true, "Level No: 1"},
        {2, 0, "Ship_LVL_1_Start", 1, false, true, "Level No: 1"},
        {3, 0, nullptr, 0, true, false, "Level No: 1"},  // versus: the scene's fog is left alone
    };
    for (const Case& c : cases) {
        // A new empty profile for each case keeps the played count exact: one environment start
        // gives 1 and a versus start leaves 0. With a shared profile the second case would already
        // read 2.
        Prefs::Scope fresh(PrefStore::openInMemory());
        sdk::Analytics::clearSentEvents();
        static const std::string_view keys[] = {ProfileKeys::Desert_No, ProfileKeys::Snow_No, ProfileKeys::Ship_No};
        Prefs::setInt(ProfileKeys::Stage, c.stage);
        // Stage 3 has no level key and the array holds three entries, so the index has to be
        // guarded.
        if (c.stage < 3) Prefs::setInt(keys[c.stage], c.levelIndex);
        // The scene's own fog is on before the race starts.
        GameController1* race = startRace("", [] { RenderSettings::current().fog = true; });
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        ASSERT_NE(race, nullptr);
        // The list was cleared at the top of the case, so its size also proves that nothing else
        // is sent along with the start event.
        EXPECT_EQ(sdk::Analytics::sentEvents().size(), c.event ? 1u : 0u);
        if (c.event) {
            EXPECT_TRUE(sdk::Analytics::wasSent(c.event));
        }
        EXPECT_EQ(MainmenuController{}.TotalLvlPlayed(), c.levelsPlayed);
        EXPECT_EQ(RenderSettings::current().fog, c.fog);
        // Fog was already on before the start, so the flag alone would not show that Snow set up
        // anything; the colour does.
        if (c.stage == 1) {
            EXPECT_EQ(RenderSettings::current().fogColor, race->snowFog);
        }
        EXPECT_EQ(race->replay->gameObject()->activeSelf(), c.replayButton);
        EXPECT_EQ(race->levelNo->text, c.levelText);
        EXPECT_FALSE(race->isReset);
        EXPECT_EQ(race->aiProgress->gameObject()->activeSelf(), c.stage == 3);
        if (c.stage == 3) continue;
        // The bike stands on the start point of the level, which is the one activated.
        ASSERT_TRUE(race->currentLevelobj);
        EXPECT_TRUE(race->currentLevelobj->activeSelf());
        EXPECT_EQ(race->currentLevel, c.levelIndex);
        // Child 0 of a level object is its start point. The fixture runs the race start in a tick
        // of zero length, so the bike has had no time to roll or fall away from it.
        const Vector3 start = race->currentLevelobj->transform()->getChild(0)->position();
        EXPECT_LT(distance(race->playerBike->transform()->position(), start), 1e-3f);
        EXPECT_GT(race->totalDistance, 50) << "measured from the bike's body to the finish";
        int active = 0;
        // A null slot adds 0 and an active level adds 1. Summing over all three stages also
        // catches a level of another stage that was left on.
        for (const auto* levels : {&race->desertLevels, &race->snowLevels, &race->shipLevels})
            for (const auto& level : *levels) active += level && level->activeSelf();
        EXPECT_EQ(active, 1) << "only the chosen level is active";
    }
}

// A zone's gravity lasts for the rest of a ride, not into the next level or a restart.
TEST_F(RaceController, ANewLevelStartsAtTheStandardGravity) {
    // (A restart: RaceVersus.GravityOfAVolumeLastsTheRideButNotARestart.)
    ASSERT_NE(startEnvironmentRace(1, 0), nullptr);
    Physics::setGravity({0, -12, 0});  // as a DecreaseSpeed zone on Snow 1 leaves it
    // Both races run in the same engine, so the -12 would still be in force here if starting a
    // level did not put gravity back.
    ASSERT_NE(startEnvironmentRace(0, 0), nullptr);
    EXPECT_NEAR(Physics::gravity().y, -9.81f, 1e-5f) << "Desert 1 after Snow 1";
}

// The bar shows the covered share of totalDistance, held between 0 and 1: with a total of 100, 50
// left gives 0.5, while 130 left would give -0.3 and has to read 0. A total of 0 leaves nothing to
// divide by, so those rows expect 0 even on the finish point.
TEST_F(RaceController, ProgressRunsFromStartToFinishWithinZeroAndOne) {
    GameController1* race = startEnvironmentRace(0, 0);
    ASSERT_NE(race, nullptr);
    const Vector3 finish = race->finalObj->transform()->getChild(1)->position();
    GameObject* marker = GameObject::create("measured body");
    // The marker replaces the bike's body as the measured object, so each row sets the distance
    // exactly and no riding disturbs it.
    race->body = marker;
    struct Case {
        const char* what;
        float total;
        Vector3 at;
        float expected;
    } cases[] = {
        {"at the start", 100, finish + Vector3{-100, 0, 0}, 0},
        {"half way", 100, finish + Vector3{-50, 0, 0}, 0.5f},
        {"at the finish", 100, finish, 1},
        {"rolled back behind the start", 100, finish + Vector3{-130, 0, 0}, 0},
        {"a zero start distance", 0, finish + Vector3{-40, 0, 0}, 0},
        {"a zero start distance at the finish", 0, finish, 0},
    };
    for (const Case& c : cases) {
        race->totalDistance = c.total;
        marker->transform()->setPosition(c.at);
        // Called directly because no frame runs between the rows; without the call the bar would
        // keep the value of the row before.
        race->LevelProgress();
        EXPECT_NEAR(race->progress->value(), c.expected, 1e-4f) << c.what;
    }
}

TEST_F(RaceController, VersusLevelDrawStaysInsideTheTierRange) {
    struct Case {
        // The high end is exclusive, and indices count from 0: tier 0 with {0, 5} draws 0 to 4,
        // which are versus 1 to 5. Index 5 is practice track 6 and stays out. A tier outside 0 to
        // 3 answers -1 for both ends.
        int tier, low, high;
    } cases[] = {{0, 0, 5}, {1, 6, 9}, {2, 10, 13}, {3, 14, 17}, {4, -1, -1}, {-1, -1, -1}};
    for (const Case& c : cases) {
        const auto r = GameController1::versusDrawRange(c.tier);
        EXPECT_EQ(r.low, c.low) << "tier " << c.tier;
        EXPECT_EQ(r.high, c.high) << "tier " << c.tier;
    }
    // A race draws among the tier's levels: versus 1-5, 7-9, 11-13 and 15-17, never the
    // practice tracks 6, 10 and 14 between them. Every draw has a track to ride.
    struct Draw {
        int tier;
        std::set<int> levels;
    } draws[] = {{0, {0, 1, 2, 3, 4}}, {1, {6, 7, 8}}, {2, {10, 11, 12}}, {3, {14, 15, 16}}};
    for (const Draw& d : draws) {
        std::set<int> drawn;
        // The draw happens during the race start, so the generator is seeded before each start.
        // Fixed seeds make the twelve results repeatable, and a failure shows up again on the next
        // run.
        for (std::uint32_t seed = 1; seed <= 12; ++seed) {
            Prefs::setInt(ProfileKeys::Stage, 3);
            MainmenuController::MultiplayerLvl(d.tier);
            Random::seed(seed);
            GameController1* race = startRace();
            ASSERT_NE(race, nullptr);
            EXPECT_TRUE(d.levels.count(race->mylvl)) << "tier " << d.tier << " drew " << race->mylvl;
            ASSERT_TRUE(race->currentLevelobj) << "tier " << d.tier << " drew a level that does not exist";
            EXPECT_TRUE(race->currentLevelobj->activeSelf());
            EXPECT_TRUE(Debug::capturedContains("myLvl " + std::to_string(race->mylvl)));
            drawn.insert(race->mylvl);
        }
        // The set keeps distinct levels only. Each tier here has at least three, so twelve draws
        // must hit at least two of them; a draw stuck on one level fails.
        EXPECT_EQ(drawn.size() > 1, d.levels.size() > 1) << "tier " << d.tier << ": the draw is random";
    }
    // A tier without a range draws nothing: the scene's value stays.
    MainmenuController::MultiplayerLvl(7);
    GameController1* race = startRace();
    EXPECT_EQ(race->mylvl, 0);
}

TEST_F(RaceController, RematchNeedsTheFeeAndDoesNotChargeIt) {
    struct Case {
        const char* what;
        int cashBelowFee;
        bool reloads;
    } cases[] = {{"cash equal to the fee", 0, true}, {"one short of the fee", 1, false}};
    for (const Case& c : cases) {
        Prefs::setInt(ProfileKeys::Stage, 3);
        MainmenuController::MultiplayerLvl(1);
        GameController1* race = startRace();
        // The shipped tier table, as a race started without the menu reads it.
        const int fee = scenes::loadVersusSetup().tiers.at(1).fee;
        // Cash is set after the start, so the amount is exact when Rematch compares it: the fee
        // itself is enough, the fee minus 1 is not.
        MainmenuController::Cash(fee - c.cashBelowFee);
        run(0.1f);
        // The reference turns empty when its controller is destroyed, which is how the test sees a
        // reload. After the reload the raw pointer must not be used any more, so the later checks
        // go through the static instance.
        const Ref<GameController1> before = race;
        race->Rematch();
        // Read before any frame runs: the no-cash panel has to answer within the call itself.
        EXPECT_EQ(race->noCash->activeSelf(), !c.reloads) << c.what;
        run(0.06f);
        EXPECT_EQ(!before, c.reloads) << c.what << ": the race scene reloads";
        EXPECT_TRUE(GameController1::instance) << c.what;
        // The balance is the same in both cases, so neither the refused nor the accepted rematch
        // takes the fee.
        EXPECT_EQ(MainmenuController::Cash(), fee - c.cashBelowFee) << c.what;
    }
}

TEST_F(RaceController, ResetOfferWithAndWithoutTheRewardedVideo) {
    GameController1* race = startEnvironmentRace(0, 2);  // desert/3 has checkpoint gates
    ASSERT_NE(race, nullptr);
    race->resetPanel->setActive(true);
    const Ref<GameObject> crashedBike = race->playerBike;

    // No video can be shown: the answer is false and the offer stays.
    race->YesReset();
    EXPECT_TRUE(sdk::Analytics::wasSent("DT_lvl_3_Rst"));
    EXPECT_FALSE(race->forreset);
    run(0.1f);
    EXPECT_TRUE(race->resetPanel->activeSelf());
    EXPECT_EQ(race->playerBike.get(), crashedBike.get());

    // The video is watched to the end: the bike is replaced in the next frame.
    ASSERT_TRUE(AdsManager::Instance);
    // Stands for the end of a watched video. YesReset is not called again, so the answer still
    // belongs to the reset requested above.
    AdsManager::Instance->ActionCallBack(true);
    EXPECT_TRUE(race->forreset);
    // Two frames of 0.02 s: forreset is only a request, and the swap of the bike happens in the
    // frame update that clears it.
    run(0.04f);
    EXPECT_FALSE(race->forreset);
    EXPECT_FALSE(race->resetPanel->activeSelf());
    EXPECT_FALSE(crashedBike) << "the crashed bike is gone";
    ASSERT_TRUE(race->playerBike);
    EXPECT_EQ(race->playerBike.get(), Checkpoint::newBike.get());
    // The body has to move over to child 1 of the new bike, because progress is measured from it
    // and the old one went with the crashed bike.
    EXPECT_EQ(race->body.get(), race->playerBike->transform()->getChild(1)->gameObject());
}

TEST_F(RaceController, DecliningTheResetFailsTheLevel) {
    struct Case {
        int stage;
        const char* event;
    } cases[] = {{0, "DT_lvl_1FL"}, {1, "SN_lvl_1FL"}, {2, "Ship_lvl_1FL"}, {3, nullptr}};
    for (const Case& c : cases) {
        sdk::Analytics::clearSentEvents();
        GameController1* race = startEnvironmentRace(0, 0);
        // The race always starts on Desert 1, and the stage is switched afterwards because
        // startEnvironmentRace writes that key itself. NoReset picks the event by the stage stored
        // at the time of the call; stage 3 sends none.
        Prefs::setInt(ProfileKeys::Stage, c.stage);
        // Drops the start event of the race, which would otherwise make the count 2 instead of 1.
        sdk::Analytics::clearSentEvents();
        race->resetPanel->setActive(true);
        race->NoReset();
        EXPECT_FALSE(race->resetPanel->activeSelf());
        EXPECT_TRUE(race->levelFail->activeSelf());
        EXPECT_TRUE(race->inappPop->activeSelf());
        EXPECT_EQ(sdk::Analytics::sentEvents().size(), c.event ? 1u : 0u) << "stage " << c.stage;
        if (c.event) {
            EXPECT_TRUE(sdk::Analytics::wasSent(c.event));
        }
    }
}

TEST_F(RaceController, RewardedBonusesPayOnlyWhenTheVideoWasWatched) {
    GameController1* race = startEnvironmentRace(0, 0);
    ASSERT_TRUE(AdsManager::Instance);
    MainmenuController::Cash(0);
    race->OnFreeCash();  // no video: answered false at once
    EXPECT_TRUE(race->DoubleRewardPopUp->activeSelf());
    EXPECT_EQ(race->Title->text, "No Internet");
    EXPECT_EQ(race->Message->text, "Please Check Your Internet Connection.");
    EXPECT_EQ(MainmenuController::Cash(), 0);

    // The callback pays whichever bonus was asked for last, so each grant needs its own OnFreeCash
    // first. The request pays nothing by itself; the watched video adds 100.
    for (int i = 0; i < 2; ++i) {
        race->OnFreeCash();
        AdsManager::Instance->ActionCallBack(true);
    }
    EXPECT_EQ(MainmenuController::Cash(), 200) << "two free-cash grants add 200";
    EXPECT_TRUE(sdk::Analytics::wasSent("Dbl_RWD_FreeCash"));
    EXPECT_FALSE(race->controlPanel->activeSelf()) << "all panels closed";
    EXPECT_FALSE(race->inappPop->activeSelf());
    EXPECT_EQ(race->Title->text, "No Internet") << "success keeps the scene's texts";

    GameController1::Rank(3);
    race->worldRank->setActive(true);
    // Showing the rank panel already pays rank x 500, so the balance is read after it: 200 + 1500
    // = 1700. The double reward then adds 3000 for rank 3, ending at 4700.
    const int beforeDouble = MainmenuController::Cash();
    race->OnDoubleReward();
    AdsManager::Instance->ActionCallBack(true);
    EXPECT_EQ(MainmenuController::Cash(), beforeDouble + 3000);
    EXPECT_FALSE(race->worldRank->activeSelf());
    EXPECT_TRUE(sdk::Analytics::wasSent("Dbl_RWD_RankUP"));
}

// One closing takes at most one step, even when enough experience for another is left: 250 becomes
// 150 and rank 2 becomes 3. Exactly 100 is enough and leaves 0; 99 changes nothing.
TEST_F(RaceController, ClosingTheItemPopUpRaisesTheRankOncePerHundredExperience) {
    struct Case {
        int xp, rank, expectedXp, expectedRank;
        bool rankPanel;
        int rankReward;
    } cases[] = {{250, 2, 150, 3, true, 1500}, {100, 0, 0, 1, true, 500}, {99, 4, 99, 4, false, 0}};
    for (const Case& c : cases) {
        GameController1* race = startEnvironmentRace(0, 0);
        // The cases share one profile, so experience, rank and cash are all overwritten after the
        // start to drop what the case before left behind.
        GameController1::TotalXp(c.xp);
        GameController1::Rank(c.rank);
        MainmenuController::Cash(0);
        race->unlockPopup->setActive(true);
        race->CloseUnlockPopup();
        EXPECT_FALSE(race->unlockPopup->activeSelf());
        EXPECT_EQ(GameController1::TotalXp(), c.expectedXp) << c.xp;
        EXPECT_EQ(GameController1::Rank(), c.expectedRank) << c.xp;
        EXPECT_EQ(race->worldRank->activeSelf(), c.rankPanel) << c.xp;
        EXPECT_EQ(MainmenuController::Cash(), c.rankReward) << "the rank panel pays rank x 500";
        if (!c.rankPanel) continue;
        // The rank-up saved the panel's first payment with it; a later showing pays as before.
        race->CloseRankScreen();
        race->worldRank->setActive(true);
        EXPECT_EQ(MainmenuController::Cash(), 2 * c.rankReward) << "the panel pays each time it is shown";
    }
}

// The steps build on each other: time must be running again after ResumeButton, and HomeButton
// comes last because it leaves the scene.
TEST_F(RaceController, PauseStopsGameTimeAndSmallSwitchesWork) {
    // The menu's music object, kept alive into the race.
    GameObject* music = GameObject::create("Music");
    auto* tune = music->addComponent<AudioSource>();
    music->addComponent<SoundController>();
    GameController1* race = startEnvironmentRace(0, 0);
    ASSERT_TRUE(race->sound) << "the race's music switch drives the menu's music";
    EXPECT_TRUE(tune->enabled());
    race->PauseButton();
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(race->pauseScreen->activeSelf());
    race->ResumeButton();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(race->pauseScreen->activeSelf());
    race->MusicOff();
    EXPECT_TRUE(race->musicOff->activeSelf());
    EXPECT_FALSE(race->musicOn->activeSelf());
    EXPECT_FALSE(tune->enabled());
    race->MusicOn();
    EXPECT_TRUE(tune->enabled());
    EXPECT_TRUE(race->musicOn->activeSelf());
    race->SoundOff();
    EXPECT_TRUE(race->offButton->activeSelf());
    EXPECT_FALSE(race->onButton->activeSelf());
    ASSERT_TRUE(Motorcycle_Controller::instance);
    // SoundOff reaches the bike's own audio source, which is separate from the music source
    // switched above.
    EXPECT_FALSE(Motorcycle_Controller::instance->audioSource->enabled()) << "the engine sound is off";
    race->UnlockAllGame();  // no live menu controller here: nothing happens
    race->HomeButton();
    // The loading panel is up within the call, while the scene itself changes in one of the
    // following frames.
    EXPECT_TRUE(race->loading->activeSelf());
    run(0.2f);
    EXPECT_EQ(activeScene(), "MainMenu");
}

}  // namespace
