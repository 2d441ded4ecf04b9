// Recorded rides: every shipped level's replay finishes it, a recording plays back to the same
// result, and malformed replay files are refused with the line and the problem.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "records/ReplayFile.h"
#include "harness/RideRunner.h"
#include "scenes/builders/GameplayScene.h"
#include "scenes/readers/AssetFile.h"
#include "scenes/readers/LevelSummary.h"
#include "tests/support/RunFlipside.h"
#include "tests/support/TempDir.h"

using namespace scenes;
using namespace harness;
using namespace records;

namespace {

// Every level file of the three environments, as "desert/1".
std::vector<std::string> shippedEnvironmentLevels() {
    // Levels are numbered from 1 and the scan of a folder stops at the first number without a
    // file, so a gap would leave the later levels of that folder out of the tests.
    std::vector<std::string> out;
    for (const char* folder : kEnvironmentFolders)
        for (int n = 1; levelExists(std::string(folder) + "/" + std::to_string(n)); ++n)
            out.push_back(std::string(folder) + "/" + std::to_string(n));
    return out;
}

class SceneReplay : public ::testing::Test {
protected:
    // The in-memory profile is current for the whole test, so rides read and write no stored one.
    // Tests that ride more than once put a fresh scope on top of it.
    SceneReplay() : profile_(engine::PrefStore::openInMemory()) { engine::Debug::setEcho(false); }
    engine::Prefs::Scope profile_;
};

TEST_F(SceneReplay, EveryShippedLevelHasAReplayThatFinishesIt) {
    const auto levels = shippedEnvironmentLevels();
    ASSERT_GE(levels.size(), 5u) << "Desert 1-3, Snow 1 and Ship 1 at least";
    for (const std::string& level : levels) {
        // Cash adds up in the profile, so without a new one per level the payment checked below
        // would include the earlier levels' rewards. The engine is declared after the scope and so
        // is destroyed before the profile goes.
        engine::Prefs::Scope fresh(engine::PrefStore::openInMemory());
        engine::Engine engine;
        RideOptions options;
        options.replay = loadReplay(assetsDir() + "/replays/" + level + ".replay");
        // Catches a replay saved under another level's name, which would otherwise leave this
        // level untested.
        ASSERT_EQ(options.replay->level, level);
        const RideReport r = runRide(options);
        EXPECT_EQ(r.outcome, "finished") << level << ": " << r.toJson();
        // Level names count from 1 and the reward index from 0: "desert/3" gives index 2 and pays
        // 3000.
        const int index = parseLevelName(level).number - 1;
        EXPECT_EQ(r.cash, (index + 1) * 1000) << level << ": the first completion pays (index + 1) x 1000";
        EXPECT_EQ(r.experience, 60) << level;
        EXPECT_FALSE(r.levelChanged) << level << ": its replay was ridden on another version of the level";
        EXPECT_EQ(r.divergedAtStep, -1) << level << ": the ride left its recorded bike states; run flipside-levels restamp";
        // The medal times come from the replays (tools/levels/medals.py): the shipped ride wins one.
        const MedalTimes medals = readLevelSummary(level).medals;
        ASSERT_TRUE(medals.any()) << level << " has no medal times";
        EXPECT_NE(medals.medalFor(r.seconds), Medal::None)
            << level << ": the replay's " << r.seconds << " s wins no medal; run tools/levels/medals.py";
    }
}

TEST_F(SceneReplay, ALevelsVersionCoversWhatTheRideDependsOnOnly) {
    std::ifstream in(assetsDir() + "/levels/desert/1.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const nlohmann::json doc = nlohmann::json::parse(text);
    ASSERT_TRUE(doc.contains("idea") && doc.contains("medals"));
    const std::string version = levelVersionOfText(text);
    EXPECT_EQ(version, levelVersionOf("desert/1"));
    // Each edit works on its own copy of the parsed document, so edits don't build up. The copy is
    // written out again with sorted keys and two-space indents, so the version has to come from
    // the values and not from the file's layout.
    auto edited = [&](auto edit) {
        nlohmann::json d = doc;
        edit(d);
        return levelVersionOfText(d.dump(2));
    };
    EXPECT_EQ(edited([](nlohmann::json& d) { d["idea"] = "Another idea."; }), version) << "the idea is no part of a ride";
    EXPECT_EQ(edited([](nlohmann::json& d) { d["medals"]["gold"] = 10.0; }), version) << "nor are the medal times";
    EXPECT_EQ(edited([](nlohmann::json& d) { d.erase("medals"); }), version);
    // This and the finish edit below prove something only while the level's own values differ from
    // 71 and 300; choose other numbers if the level ever takes these.
    EXPECT_NE(edited([](nlohmann::json& d) { d["pieces"][1]["size"][0] = 71.0; }), version) << "a longer piece is another level";
    EXPECT_NE(edited([](nlohmann::json& d) { d["finish"][0] = 300.0; }), version);
}

TEST_F(SceneReplay, ARecordedRidePlaysBackToTheSameResult) {
    Replay recorded;
    std::string first;
    {
        // The block ends the recording engine before the playback engine is made, so the two never
        // exist together.
        engine::Engine engine;
        RideOptions options;
        options.scene.level = "desert/3";
        options.input = parseInputScript("throttle 2; none 0.4; throttle+back 0.5; none 1; throttle 2; brake 0.5; throttle 4");
        options.record = &recorded;
        first = runRide(options).toJson();
    }
    EXPECT_EQ(recorded.level, "desert/3");
    // The script lasts 10.4 s, which is 520 steps at 50 a second; the lower bound leaves room for
    // a ride that ends early.
    EXPECT_GT(recorded.stepCount(), 400);
    // Through the file format and back.
    TempDir dir;
    const std::string path = (dir / "ride.replay").string();
    saveReplay(path, recorded);
    // The report includes the cash, and the first ride may have changed the fixture's profile, so
    // the playback starts from an empty one to make the two reports comparable in full.
    engine::Prefs::Scope fresh(engine::PrefStore::openInMemory());
    engine::Engine engine;
    RideOptions again;
    again.replay = loadReplay(path);
    EXPECT_EQ(runRide(again).toJson(), first);
}

TEST_F(SceneReplay, APlaybackThatLeavesItsRecordingSaysWhereAndALevelEditIsNoticed) {
    Replay recorded;
    {
        engine::Engine engine;
        RideOptions options;
        options.scene.level = "desert/1";
        options.input = parseInputScript("throttle 3; throttle+back 0.3; throttle 6");
        options.record = &recorded;
        runRide(options);
    }
    EXPECT_EQ(recorded.levelVersion, levelVersionOf("desert/1"));
    // The script lasts 9.3 s and a check falls on every 50th step, so a full ride has checks at
    // 50, 100 and so on up to 450.
    ASSERT_GE(recorded.checks.size(), 8u) << "a check a second";
    EXPECT_EQ(recorded.checks[0].step, 50);
    // Every playback gets its own profile and engine, so the unchanged ride can't influence the
    // nudged one.
    auto play = [](const Replay& replay) {
        engine::Prefs::Scope fresh(engine::PrefStore::openInMemory());
        engine::Engine engine;
        RideOptions options;
        options.replay = replay;
        return runRide(options);
    };
    // Going through the text form also shows that the checks and the level version survive being
    // written and read.
    const Replay back = parseReplay("r.replay", formatReplay(recorded));
    const RideReport same = play(back);
    EXPECT_EQ(same.divergedAtStep, -1) << same.toJson();
    EXPECT_FALSE(same.levelChanged);

    // One step more of throttle before the lean (at step 150): the next check, at 200, differs.
    Replay nudged = back;
    ASSERT_EQ(controlsName(nudged.runs[0].controls), "throttle");
    ASSERT_EQ(nudged.runs[0].steps, 150);
    // Run 0 now holds the throttle for 151 steps and every later run starts one step late. The
    // first 150 steps are unchanged, so the checks at 50, 100 and 150 still match and the one at
    // 200 is the first that can differ.
    ++nudged.runs[0].steps;
    // Well formed, but not this level's version. The ride still runs to its report, so a changed
    // level is noted and not refused.
    nudged.levelVersion = "0123456789abcdef";
    const RideReport other = play(nudged);
    EXPECT_EQ(other.divergedAtStep, 200) << other.toJson();
    EXPECT_TRUE(other.levelChanged);
}

TEST_F(SceneReplay, MalformedReplaysAreRefusedNamingTheLine) {
    struct Case {
        const char* what;
        const char* text;
        const char* expected;
    } cases[] = {
        {"not a replay", "hello\n", "r.replay:1: not a replay"},
        {"no level", "flipside-replay 1\nstep 0.02\n10 throttle\n", "no level line"},
        {"unknown control", "flipside-replay 1\nlevel desert/1\n10 wheelie\n", "r.replay:3: unknown control 'wheelie'"},
        {"count missing", "flipside-replay 1\nlevel desert/1\nthrottle 10\n", "r.replay:3: a run starts with its number of steps"},
        {"bad step", "flipside-replay 1\nlevel desert/1\nstep -1\n", "r.replay:3: step must be positive"},
        {"three words", "flipside-replay 1\nlevel desert/1\n10 throttle now\n", "r.replay:3: expected two words"},
        {"empty", "", "r.replay:0: empty file"},
        {"short check", "flipside-replay 2\nlevel desert/1\ncheck 50 abc\n", "r.replay:3: expected a check"},
        {"checks out of order", "flipside-replay 2\nlevel desert/1\ncheck 50 0123456789abcdef\ncheck 50 0123456789abcdef\n",
         "r.replay:4: checks must come in step order"},
        {"bad version", "flipside-replay 2\nlevel desert/1\nversion xyz\n", "r.replay:3: version must be 16 hex digits"},
    };
    for (const Case& c : cases) {
        // Stays empty if the parser accepts the text, so the search below fails for that case. An
        // exception of another type isn't caught and fails the test too.
        std::string error;
        try {
            parseReplay("r.replay", c.text);
        } catch (const std::invalid_argument& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
    // What the recorder writes reads back the same.
    Replay r;
    r.level = "snow/1";
    // Equal controls in a row are merged into one run: these five appended steps become three
    // runs, of 3, 1 and 1 steps.
    for (int i = 0; i < 3; ++i) r.append({true, false, false, false, 0});
    r.append({true, false, true, false, 0});
    r.append({});
    const Replay back = parseReplay("r.replay", formatReplay(r));
    ASSERT_EQ(back.runs.size(), 3u);
    EXPECT_EQ(back.runs[0].steps, 3);
    EXPECT_EQ(controlsName(back.runs[1].controls), "throttle+back");
    EXPECT_EQ(controlsName(back.runs[2].controls), "none");
    EXPECT_EQ(back.level, "snow/1");
}

TEST_F(SceneReplay, RideCommandRecordsAndReplaysWithCashAndExperience) {
    TempDir dir;
    const std::string replay = (dir / "d1.replay").string();
    const FlipsideRun recorded = runFlipside("ride --level desert/1 --input 'throttle 40' --record " + replay +
                                      " --data-dir " + (dir / "a").string());
    ASSERT_EQ(recorded.status, 0);
    const auto first = nlohmann::json::parse(recorded.out);
    EXPECT_EQ(first["outcome"], "finished");
    EXPECT_EQ(first["cash"], 1000);
    EXPECT_EQ(first["experience"], 60);
    // A new data directory gives this ride the same empty start as the recorded one; the output is
    // compared whole, cash included.
    const FlipsideRun played = runFlipside("ride --replay " + replay + " --data-dir " + (dir / "b").string());
    ASSERT_EQ(played.status, 0);
    EXPECT_EQ(played.out, recorded.out) << "same binary, same result";
    // The profile of the first ride remembers the completion: a replay pays again.
    const FlipsideRun again = runFlipside("ride --replay " + replay + " --data-dir " + (dir / "a").string());
    // Directory a already holds 1000 from the first ride, and the reported cash is the profile's
    // total, not this ride's share.
    EXPECT_EQ(nlohmann::json::parse(again.out)["cash"], 2000);
    // The exit status tells the failures apart: 2 for a replay that can't be used as asked, 1 for
    // a level that doesn't exist.
    EXPECT_EQ(runFlipside("ride --replay " + replay + " --level desert/2").status, 2) << "another level than recorded";
    EXPECT_EQ(runFlipside("ride --replay " + (dir / "none.replay").string()).status, 2);
    // Desert has ten levels: an eleventh is no level.
    EXPECT_EQ(runFlipside("ride --level desert/11 --input 'throttle 1' --data-dir " + dir.str()).status, 1);
}

}  // namespace
