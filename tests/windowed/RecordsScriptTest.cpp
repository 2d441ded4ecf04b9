// The player's rides in the real game: a ride in the window is saved and plays back headless to
// the same finish; the complete panel shows the medal and the time to the next one; the best run
// can be watched from the complete panel and from the level screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "tests/support/GameScript.h"
#include "tests/support/RunFlipside.h"

namespace {

std::string profileOf(const TempDir& dir) { return runFlipside("profile list --data-dir " + dir.str()).out; }

nlohmann::json rideReplay(const std::string& replay, const TempDir& dir, const std::string& folder) {
    const FlipsideRun r = runFlipside("ride --replay " + replay + " --data-dir " + (dir / folder).string());
    EXPECT_EQ(r.status, 0) << replay;
    return r.status == 0 ? nlohmann::json::parse(r.out) : nlohmann::json{};
}

TEST(RecordsScript, ARideInTheWindowPlaysBackHeadlessToTheSameFinish) {
    TempDir dir;
    // The shipped desert/1 ride's controls, held through the window's frames (60 a second, three
    // for every ten physics steps).
    const ScriptRun r = runGameScript(dir, "wait 25\nquit\n", false, "--level desert/1 --input 'throttle 22.5; none 3'");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const std::filesystem::path last = dir / "rides" / "desert" / "1.last.replay";
    ASSERT_TRUE(std::filesystem::exists(last)) << "the window's ride is saved as the last run";
    ASSERT_TRUE(std::filesystem::exists(dir / "rides" / "desert" / "1.best.ghost")) << "a first finish is the best run";

    const nlohmann::json windowed = rideReplay(last.string(), dir, "a");
    const nlohmann::json shipped = rideReplay(std::string(FLIPSIDE_ASSETS_DIR) + "/replays/desert/1.replay", dir, "b");
    EXPECT_EQ(windowed["outcome"], "finished") << windowed.dump();
    EXPECT_EQ(windowed["seconds"], shipped["seconds"]) << windowed.dump() << " vs " << shipped.dump();
    EXPECT_FALSE(windowed.contains("divergedAtStep")) << "every check of the window's bike holds headless: " << windowed.dump();
    EXPECT_NE(profileOf(dir).find("Desert_1_BestTime\tfloat\t" + shipped["seconds"].dump()), std::string::npos)
        << profileOf(dir);
}

TEST(RecordsScript, AFinishShowsTheMedalAndTheTimeToTheNextAndTheBestRunCanBeWatched) {
    TempDir dir;
    // Four seconds standing at the start: a silver ride. The item pop-up of a first completion
    // comes 2.5 s after the finish, the complete panel 2 s later.
    const std::string finish =
        "wait 30\nclick CONTINUE\nwait 2.5\nscreenshot " + (dir / "complete.png").string() +
        "\nclick WATCH\nwait 3\nexpect-scene Gameplay\nclick 0.5x\nwait 1\nclick PAUSE\nscreenshot " +
        (dir / "watch.png").string() + "\nclick 0.25x\nwait 1\nclick RESTART\nwait 1\nclick EXIT\nwait 2\nquit\n";
    ScriptRun r = runGameScript(dir, finish, false, "--level desert/1 --input 'none 4; throttle 30'");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    // The game's log (standard error) says what the panel shows.
    // "finish: 26.70 s, 0 flips, SILVER MEDAL; 1.70 s faster for GOLD (25.00 s); FIRST FINISH"
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.errors, m,
                                  std::regex(R"(finish: ([0-9.]+) s, 0 flips, (BRONZE|SILVER) MEDAL; ([0-9.]+) s faster for )"
                                             R"((SILVER|GOLD) \(([0-9.]+) s\); FIRST FINISH)")))
        << "a bronze or silver finish shows its medal and the time to the next: " << r.errors;
    EXPECT_NEAR(std::stod(m[1]) - std::stod(m[5]), std::stod(m[3]), 0.011) << m[0];
    EXPECT_EQ(m[4], m[2] == "SILVER" ? "GOLD" : "SILVER") << m[0];
    EXPECT_NE(profileOf(dir).find("Desert_1_Medal\tint\t" + std::string(m[2] == "SILVER" ? "2" : "1")), std::string::npos)
        << profileOf(dir);
    EXPECT_EQ(profileOf(dir).find("Cash\tint\t2000"), std::string::npos) << "watching paid no second reward";
    {
        Screenshot shot((dir / "complete.png").string());
        ASSERT_NE(shot.rgb, nullptr) << "the complete panel's screenshot";
    }

    // From the level screen of the next launch: its WATCH opens the best run.
    r = runGameScript(dir, "wait 2.1\nclick DONE\nclick PLAY\nclick Desert\nclick Watch\nwait 3\nexpect-scene Gameplay\n"
                           "click 1x\nclick EXIT\nwait 2\nexpect-scene MainMenu\nquit\n");
    EXPECT_EQ(r.exitCode, 0) << r.errors;
}

}  // namespace
