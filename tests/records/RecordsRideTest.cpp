// A ride's records: a finish counts into the level's best time, flips and medal and saves the
// best run with its ghost; a slower finish keeps them; the ghost rides along unless it is of an
// older version of the level or the switch is off; a watched run pays and records nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "harness/RideRunner.h"
#include "profile/GhostSetting.h"
#include "profile/LevelRecords.h"
#include "profile/Profile.h"
#include "profile/ProfileKeys.h"
#include "garage/BikeUI.h"
#include "scenes/readers/GarageCatalogue.h"
#include "race/GameController1.h"
#include "race/LevelComplete.h"
#include "race/RaceCountdown.h"
#include "records/CrashCause.h"
#include "records/GhostRider.h"
#include "records/RaceHud.h"
#include "records/RideRecords.h"
#include "records/RunViewer.h"
#include "scenes/builders/GameScenes.h"
#include "scenes/readers/AssetFile.h"
#include "scenes/readers/LevelSummary.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

using namespace records;

namespace {

// Gives each test an empty in-memory preference store and a temporary folder for ride files. Those
// two are what one ride hands to the next within a test, since ride() builds a new engine each
// time.
class RecordsRide : public ::testing::Test {
protected:
    RecordsRide() : profile_(engine::PrefStore::openInMemory()) {
        engine::Debug::setEcho(false);
        // The folder is static and so shared by the whole test program. The destructor clears it
        // again, before dir_ itself goes, so that no later test is left pointing at this test's
        // directory.
        RideRecords::folder = dir_ / "rides";
    }
    ~RecordsRide() override { RideRecords::folder.clear(); }

    // A ride of desert/1 with `input`, or with its shipped replay when `input` is empty.
    harness::RideReport ride(const std::string& input = {}) {
        // Lives only for this call, so the scene is gone when the report comes back. Tests that
        // read the screen or the scene's singletons after a ride have to make an engine of their
        // own.
        engine::Engine engine;
        harness::RideOptions options;
        if (input.empty()) {
            options.replay = loadReplay(scenes::assetsDir() + "/replays/desert/1.replay");
        } else {
            options.scene.level = "desert/1";
            options.input = parseInputScript(input);
        }
        return harness::runRide(options);
    }

    // The best run's file as raw text, so that two reads can be compared to show whether it was
    // rewritten at all.
    std::string best() const { return readFile(RideRecords::bestRunPath("desert/1")); }

    TempDir dir_;
    engine::Prefs::Scope profile_;
};

TEST_F(RecordsRide, AFinishSetsTheRecordsAndTheBestRunAndASlowerOneDoesNot) {
    const MedalTimes medals = scenes::readLevelSummary("desert/1").medals;
    const harness::RideReport fast = ride();
    ASSERT_EQ(fast.outcome, "finished") << fast.toJson();
    // Both indexes count from 0 while level names count from 1, so (0, 0) is the record of
    // desert/1.
    LevelRecords::Record r = LevelRecords::read(0, 0);
    EXPECT_FLOAT_EQ(r.bestTime, fast.seconds) << "the finish's time is the level's best";
    EXPECT_EQ(r.medal, medals.medalFor(fast.seconds));
    // Pinned to gold as well as to the medal table, because the slower ride below can only show
    // that a medal is not lowered if it starts from the top one.
    EXPECT_EQ(r.medal, Medal::Gold) << "the shipped ride is within the gold time";
    ASSERT_FALSE(best().empty()) << "the best run is saved";
    const Replay bestRun = parseReplay("best", best());
    EXPECT_EQ(bestRun.level, "desert/1");
    EXPECT_EQ(bestRun.levelVersion, levelVersionOf("desert/1"));
    const GhostTrack ghost = loadGhost(RideRecords::bestGhostPath("desert/1").string());
    EXPECT_EQ(ghost.levelVersion, levelVersionOf("desert/1"));
    EXPECT_EQ(ghost.bodies, 16) << "frame, two forks, two wheels and eleven limbs";
    // The last sample may fall short of the finish, but by less than one sampling interval. At
    // 0.02 s a step a 20 s ride is 1000 steps, so the last sample plus kGhostSampleSteps has to
    // pass 1000.
    EXPECT_GT(ghost.lastStep() + kGhostSampleSteps, static_cast<int>(fast.seconds / 0.02f)) << "the ghost reaches the finish";
    // A 20 s ride has to hold at least 200 samples.
    EXPECT_GE(ghost.samples.size(), static_cast<std::size_t>(fast.seconds * 10)) << "ten samples a second";
    // Kept before the second ride, which saves into the same folder.
    const std::string bestText = best();

    // A slower finish: the best time, the medal and the best run stay; the last run is this one.
    const harness::RideReport slow = ride("none 2; throttle 40");
    ASSERT_EQ(slow.outcome, "finished") << slow.toJson();
    // The margin of a second makes sure the best-time check below can tell the two rides apart.
    ASSERT_GT(slow.seconds, fast.seconds + 1) << "a slower ride";
    r = LevelRecords::read(0, 0);
    EXPECT_FLOAT_EQ(r.bestTime, fast.seconds) << "a slower finish does not replace the best time";
    EXPECT_EQ(r.medal, Medal::Gold) << "nor lowers the medal";
    EXPECT_EQ(best(), bestText) << "nor replaces the best run";
    const std::string last = readFile(RideRecords::lastRunPath("desert/1"));
    EXPECT_NE(last, bestText) << "the last run is the slower one";

    // The saved last run plays back to the same finish.
    engine::Prefs::Scope fresh(engine::PrefStore::openInMemory());
    // The new preference scope hides the records of the earlier rides, so this playback starts
    // from an empty store and has to get its ride from the replay alone.
    engine::Engine engine;
    harness::RideOptions again;
    again.replay = parseReplay("last", last);
    const harness::RideReport played = harness::runRide(again);
    EXPECT_EQ(played.outcome, "finished");
    EXPECT_FLOAT_EQ(played.seconds, slow.seconds);
    // -1 means that no step strayed from the replay, which says more than an equal finish time.
    EXPECT_EQ(played.divergedAtStep, -1) << played.toJson();
}

// One saved best run is tried in three states: as saved, with the switch off, and marked as
// another version. The switch is turned on again before the last, so that the refusal there can
// come only from the version.
TEST_F(RecordsRide, TheGhostRidesAlongUnlessItIsOfAnOlderLevelOrSwitchedOff) {
    ASSERT_EQ(ride().outcome, "finished");
    bool shown = false;
    std::string refusal;
    // A second of the next ride: the ghost is built once the bike is there.
    auto rideWatchingTheGhost = [&] {
        // Destroyed when the lambda returns, taking the ghost rider with it, so both results are
        // copied out to the variables outside while it still runs.
        engine::Engine engine;
        harness::RideOptions options;
        options.scene.level = "desert/1";
        options.input = parseInputScript("throttle 1");
        harness::runRide(options);
        const GhostRider* ghost = GhostRider::instance.get();
        shown = ghost && ghost->showing();
        // Without a ghost rider the text is not empty, so the check for an empty refusal cannot
        // pass by accident.
        refusal = ghost ? ghost->refusal() : "no ghost rider";
    };
    rideWatchingTheGhost();
    EXPECT_TRUE(shown) << "the best run's ghost rides along: " << refusal;
    EXPECT_EQ(refusal, "");

    GhostSetting::setGhostOn(false);
    rideWatchingTheGhost();
    EXPECT_FALSE(shown) << "\"Ghost\" 0 hides it";
    GhostSetting::setGhostOn(true);

    // The same ghost saved on another version of the level.
    GhostTrack old = loadGhost(RideRecords::bestGhostPath("desert/1").string());
    // Only the version changes. Level, bodies and samples stay as ridden, so nothing else can be
    // the cause of the refusal.
    old.levelVersion = "0123456789abcdef";
    saveGhost(RideRecords::bestGhostPath("desert/1").string(), old);
    rideWatchingTheGhost();
    EXPECT_FALSE(shown) << "a ghost of an older version of the level is not used";
    EXPECT_NE(refusal.find("older version of this level"), std::string::npos) << refusal;
    // Asked directly with the ghost's own body count, the rule gives the same words the ride
    // showed. With another level, the next line expects the level to be named although the version
    // is out of date too.
    EXPECT_EQ(GhostRider::refusalFor(old, "desert/1", old.bodies), refusal);
    EXPECT_NE(GhostRider::refusalFor(old, "desert/2", old.bodies).find("not desert/2"), std::string::npos);

    // Watching a run of an older version says why it may ride differently.
    Replay run = loadReplay(RideRecords::bestRunPath("desert/1").string());
    EXPECT_EQ(RunViewer::noteFor(run), "");
    run.levelVersion = "0123456789abcdef";
    EXPECT_NE(RunViewer::noteFor(run).find("older version of the level"), std::string::npos);
}

TEST_F(RecordsRide, AWatchedRunRidesAgainAndPaysAndRecordsNothing) {
    ASSERT_EQ(ride().outcome, "finished");
    // Taken after the first ride has paid and recorded, so any later change has to come from
    // watching.
    const std::int32_t cash = Profile::Cash(), xp = Profile::XP();
    const LevelRecords::Record before = LevelRecords::read(0, 0);
    const std::string last = readFile(RideRecords::lastRunPath("desert/1"));
    engine::Engine engine;
    // Only puts the run in RunViewer::pending. The watching itself begins when the Gameplay scene
    // is loaded, so this has to come first.
    ASSERT_TRUE(RunViewer::watchBest("desert/1"));
    // A copy of the pending run, taken before the scene is built from it.
    const Replay watched = *RunViewer::pending;
    scenes::registerGameScenes({});
    engine::SceneManager::loadScene("Gameplay");
    bool finished = false;
    // Gives up after 60 * 30 = 1800 frames, which is 30 s of play, so a run that never finishes
    // fails the test instead of hanging it.
    for (int frame = 0; frame < 60 * 30 && !finished; ++frame) {
        engine.tick(1.0f / 60);
        // LevelComplete getting its player is the sign that the bike has reached the finish.
        finished = LevelComplete::instance && LevelComplete::instance->player;
    }
    ASSERT_TRUE(RunViewer::instance) << "the race scene shows the run";
    EXPECT_TRUE(finished) << "the watched run reaches the finish as it did";
    // Runs on for six seconds past the finish, so that a reward or record that came late would
    // still be caught by the checks below.
    engine.runSeconds(6, 1.0f / 60);
    EXPECT_EQ(Profile::Cash(), cash) << "watching pays no reward";
    EXPECT_EQ(Profile::XP(), xp);
    EXPECT_EQ(LevelRecords::read(0, 0).bestTime, before.bestTime);
    EXPECT_EQ(readFile(RideRecords::lastRunPath("desert/1")), last) << "a watched run is not the player's last run";
    EXPECT_EQ(watched.level, "desert/1");
}

// The race screen's texts at the end of a ride (the engine still running it).
struct HudTexts {
    // Copies of the strings, so that they can be compared after the engine that owned the texts is
    // gone.
    std::string time, best, finishTime, flips, cash, medal, nextMedal, bestLine, crash;
};
// Must be called while the ride's engine is alive. With no race or no HUD every text comes back
// empty, and a text that is not set reads "(none)", so it cannot pass for one that is blank.
HudTexts hudTexts() {
    const RaceHud* hud = GameController1::instance ? GameController1::instance->gameObject()->getComponent<RaceHud>() : nullptr;
    if (!hud) return {};
    auto text = [](const engine::Ref<engine::Text>& t) { return t ? t->text : std::string("(none)"); };
    // The values fill HudTexts by position, so this order has to follow its fields. The cash text
    // comes from the race controller, the others from the HUD.
    return {text(hud->time),       text(hud->best),      text(hud->finishTime),
            text(hud->finishFlips), text(GameController1::instance->levelReward),
            text(hud->finishMedal), text(hud->finishNextMedal), text(hud->finishBest), text(hud->crashCause)};
}

// The three rides share one preference store, so the second meets the first one's time as its
// best. Each block ends its engine before the next begins and keeps only the copied texts.
TEST_F(RecordsRide, TheRaceScreenShowsTheRideAndThePanelsHowItEnded) {
    const MedalTimes medals = scenes::readLevelSummary("desert/1").medals;
    HudTexts first, second, crashed;
    float fast = 0, slow = 0;
    {
        engine::Engine engine;
        harness::RideOptions options;
        options.replay = loadReplay(scenes::assetsDir() + "/replays/desert/1.replay");
        const harness::RideReport r = harness::runRide(options);
        ASSERT_EQ(r.outcome, "finished");
        fast = r.seconds;
        first = hudTexts();
    }
    ASSERT_EQ(medals.medalFor(fast), Medal::Gold) << "the shipped ride is within the gold time";
    EXPECT_EQ(first.time, "TIME " + RaceHud::seconds(fast)) << "the clock stops at the finish";
    // Read after the finish, yet still without a time: this line shows the best as it stood before
    // the ride, and bestLine tells how the ride compares.
    EXPECT_EQ(first.best, "BEST --") << "nothing to beat on a first ride";
    EXPECT_EQ(first.finishTime, RaceHud::seconds(fast));
    EXPECT_EQ(first.flips, "0");
    EXPECT_EQ(first.cash, "1000");
    EXPECT_EQ(first.medal, "GOLD MEDAL");
    EXPECT_EQ(first.nextMedal, "The fastest medal there is");
    EXPECT_EQ(first.bestLine, "FIRST FINISH");
    {
        // Four seconds standing at the start: slower than gold.
        engine::Engine engine;
        harness::RideOptions options;
        options.scene.level = "desert/1";
        options.input = parseInputScript("none 4; throttle 30");
        const harness::RideReport r = harness::runRide(options);
        ASSERT_EQ(r.outcome, "finished");
        slow = r.seconds;
        second = hudTexts();
    }
    const Medal won = medals.medalFor(slow);
    // Gold would have no faster medal to name, so the ride has to land on silver or bronze for
    // nextAbove to give the target used below.
    ASSERT_TRUE(won == Medal::Silver || won == Medal::Bronze) << slow;
    const auto next = medals.nextAbove(won);
    ASSERT_TRUE(next);
    EXPECT_EQ(second.best, "BEST " + RaceHud::seconds(fast)) << "the time to beat";
    EXPECT_EQ(second.medal, medalName(won) + " MEDAL");
    // With a ride of 27.50 s and gold at 25.00 s this reads "2.50 s faster for GOLD (25.00 s)".
    EXPECT_EQ(second.nextMedal, RaceHud::seconds(slow - next->seconds) + " faster for " + medalName(next->medal) + " (" +
                                    RaceHud::seconds(next->seconds) + ")");
    EXPECT_EQ(second.bestLine, "BEST " + RaceHud::seconds(fast)) << "not a new best";
    {
        engine::Engine engine;
        harness::RideOptions options;
        options.scene.level = "test/wall";  // the rider's head meets the wall
        options.input = parseInputScript("throttle 8");
        const harness::RideReport r = harness::runRide(options);
        ASSERT_EQ(r.outcome, "crashed") << r.toJson();
        crashed = hudTexts();
        // The panel has to show the worded cause, not the raw contact text that the ride report
        // carries.
        EXPECT_EQ(crashed.crash, crashCauseText(r.crashCause));
    }
}

TEST_F(RecordsRide, ARunOnAnUpgradedStoreBikePlaysBackOnTheSameBike) {
    // Stored before the ride, under the key of bike 1, the same bike that is selected below.
    engine::Prefs::setInt(ProfileKeys::bikeUpgradeEngine(1), 2);  // a tuned engine fitted
    // The lambda ends its engine before the playbacks make theirs, while the replay it saved stays
    // in the folder.
    const harness::RideReport ridden = [] {
        engine::Engine engine;
        BikeUI::selectedBike = 1;  // after the engine: a new engine starts from bike 0
        harness::RideOptions options;
        options.scene.level = "desert/1";
        options.scene.bike.clear();  // the store's selected bike, as the menu's races ride it
        options.input = parseInputScript("throttle 25");
        return harness::runRide(options);
    }();
    ASSERT_EQ(ridden.outcome, "finished") << ridden.toJson();
    const Replay last = loadReplay(RideRecords::lastRunPath("desert/1").string());
    EXPECT_EQ(last.bike, scenes::garageCatalogue().bikes[1].bike);
    EXPECT_FALSE(last.parts.empty()) << "the fitted parts are named in the replay";
    // Plays in an empty store where no upgrade is fitted, so the tuned engine can come only from
    // the parts named in the replay.
    auto play = [](const Replay& r) {
        engine::Prefs::Scope fresh(engine::PrefStore::openInMemory());
        engine::Engine engine;
        harness::RideOptions options;
        options.replay = r;
        return harness::runRide(options);
    };
    const harness::RideReport same = play(last);
    EXPECT_FLOAT_EQ(same.seconds, ridden.seconds) << same.toJson();
    EXPECT_EQ(same.divergedAtStep, -1) << "the bike rides as it did, step for step: " << same.toJson();
    // The counter-check: the same inputs without the parts have to diverge, or the match above
    // would not show that the parts were applied.
    Replay bare = last;
    bare.parts.clear();
    EXPECT_NE(play(bare).divergedAtStep, -1) << "without its parts it is another bike";
}

TEST_F(RecordsRide, ABestRunThatDoesNotFitTheGameIsNotWatchedAndTheRaceGoesOn) {
    ASSERT_EQ(ride().outcome, "finished");
    const std::string path = RideRecords::bestRunPath("desert/1").string();
    const Replay saved = loadReplay(path);
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the edits capture nothing and change only the
        // replay they are given.
        void (*edit)(Replay&);
    } refused[] = {
        {"a bike the game does not have", [](Replay& r) { r.bike = "nosuch"; }},
        {"a run of another level", [](Replay& r) { r.level = "desert/2"; }},
    };
    for (const Case& c : refused) {
        // Each case starts again from the good run, so only one thing is wrong at a time.
        Replay r = saved;
        c.edit(r);
        saveReplay(path, r);
        engine::Engine engine;
        EXPECT_FALSE(RunViewer::watchBest("desert/1")) << c.what;
        // Nothing may be left pending after a refusal, since a scene loaded later would take it
        // up.
        EXPECT_FALSE(RunViewer::pending) << c.what;
    }
    // Parts that make no bike (wheels 35 m across): the race scene is built as a race instead.
    Replay r = saved;
    // A well-formed factor, so watchBest still accepts the run. That it cannot ride comes out only
    // when the scene builds the bike, which is the second place where a run can be turned down.
    r.parts = {{"wheels.radius", 100}};
    saveReplay(path, r);
    engine::Engine engine;
    ASSERT_TRUE(RunViewer::watchBest("desert/1"));
    // The race that takes the run's place has no replay to name its level, so stage and level are
    // set before the scene is loaded.
    engine::Prefs::setInt("Stage", 0);
    engine::Prefs::setInt("Desert_No", 0);
    scenes::registerGameScenes({});
    engine::SceneManager::loadScene("Gameplay");
    engine.runFrames(3, 1.0f / 60);
    EXPECT_FALSE(RunViewer::instance) << "no watch bar for a run that cannot ride";
    EXPECT_TRUE(GameController1::instance) << "the race goes on";
}

// A versus race's clock starts at GO: it stands at 0 through the 3-2-1 and shows the ride's
// seconds less the count from then on, to the finish. The ride's own seconds (the replay's
// steps, the headless ride's report) still run from the first step, the count included.
TEST_F(RecordsRide, AVersusRaceClockStartsAtGo) {
    // Made here and not inside a helper, because the HUD is read again after the ride has ended.
    engine::Engine engine;
    harness::RideOptions options;
    options.replay = loadReplay(scenes::assetsDir() + "/replays/versus/1.replay");
    // Rounded because the division may land just under a whole number: 149.999 steps would be cut
    // to 149 and move both checks after GO by one step.
    const long long go = std::llround(RaceCountdown::kSecondsToGo / options.replay->step);
    // A set folds equal texts together, so a single entry means the clock read the same in every
    // counted frame. If the count never showed, the set would be empty and the check would fail
    // too.
    std::set<std::string> duringCount;
    std::map<long long, std::string> afterGo;
    options.afterFrame = [&](long long steps) {
        const GameController1* race = GameController1::instance.get();
        const RaceHud* hud = race ? race->gameObject()->getComponent<RaceHud>() : nullptr;
        // Skips frames in which the race, its HUD or the countdown is not there yet.
        if (!hud || !race->startCountdown) return;
        const std::string count = race->startCountdown->display->text;
        if (count == "3" || count == "2" || count == "1") duringCount.insert(hud->time->text);
        // The first step after GO gives 1 * 0.02 = 0.02 s and the hundredth 100 * 0.02 = 2.00 s. A
        // step that no frame ended on would leave an empty text and fail.
        if (steps == go + 1 || steps == go + 100) afterGo[steps] = hud->time->text;
    };
    const harness::RideReport r = harness::runRide(options);
    ASSERT_TRUE(r.versus);
    ASSERT_EQ(r.outcome, "finished");
    EXPECT_EQ(duringCount, std::set<std::string>{"TIME 0.00 s"}) << "the clock waits for GO";
    EXPECT_EQ(afterGo[go + 1], "TIME 0.02 s") << "the first step after the count";
    EXPECT_EQ(afterGo[go + 100], "TIME 2.00 s");
    const RaceHud* hud = GameController1::instance->gameObject()->getComponent<RaceHud>();
    // The report counts from the first step, so the countdown is taken off before comparing it
    // with the clock.
    EXPECT_EQ(hud->time->text, "TIME " + RaceHud::seconds(r.seconds - RaceCountdown::kSecondsToGo))
        << "the clock stops at the finish, the count not counted";
    EXPECT_GT(r.seconds, RaceCountdown::kSecondsToGo + 5) << "the ride's seconds include the count";
}

}  // namespace
