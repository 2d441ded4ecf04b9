// The same controls in game time ride the same in the window as headless: ship/10's first
// thirteen seconds (its FreezeRot zone at x 162.8-193.8 and the bumps reached inside it), the
// window drawing every frame at 60 frames a second, compared row by row with `flipside ride`;
// and a whole ride to past its finish, where both let go of the scripted controls.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "records/ReplayFile.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace {

// The replay's controls as an --input script, cut after `seconds`.
std::string inputScriptOf(const records::Replay& replay, double seconds) {
    std::ostringstream script;
    double at = 0;
    for (const records::ReplayRun& run : replay.runs) {
        const double length = std::min(run.steps * static_cast<double>(replay.step), seconds - at);
        if (length <= 0) break;
        script << records::controlsName(run.controls) << " " << length << "; ";
        at += length;
    }
    return script.str();
}

// A --trace file: its rows by their seconds column (a frame without a step repeats a row).
std::map<double, std::string> traceRows(const std::string& file) {
    std::map<double, std::string> rows;
    std::istringstream in(readFile(file));
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        const auto space = line.find(' ');
        if (space != std::string::npos) rows[std::stod(line.substr(0, space))] = line.substr(space + 1);
    }
    return rows;
}

int run(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WindowedRide, AFreezeRotZoneRidesTheSameInTheWindowAsHeadless) {
    const records::Replay replay = records::loadReplay(std::string(FLIPSIDE_ASSETS_DIR) + "/replays/ship/10.replay");
    ASSERT_EQ(replay.level, "ship/10");
    constexpr double kSeconds = 13.0;
    constexpr int kFps = 60;
    const std::string input = inputScriptOf(replay, kSeconds);
    const std::string bin = FLIPSIDE_BINARY;
    const std::string ride = " --level " + replay.level + " --bike " + replay.bike + " --input \"" + input + "\"" +
                             " --fps " + std::to_string(kFps);

    TempDir headless, window;
    ASSERT_EQ(run(bin + " ride --data-dir " + headless.str() + ride + " --trace " + (headless / "t.txt").string() +
                  " > " + (headless / "out.json").string()),
              0);
    ASSERT_EQ(run(bin + " profile set PauseOnFocusLoss 0 --data-dir " + window.str() + " > /dev/null"), 0);
    const int frames = static_cast<int>(kSeconds * kFps) + 30;
    ASSERT_EQ(run("FLIPSIDE_CONSENT_REQUIRED=0 " + bin + " --data-dir " + window.str() + ride + " --trace " +
                  (window / "t.txt").string() + " --screenshot " + (window / "s.png").string() + " --frames " +
                  std::to_string(frames) + " > /dev/null 2>&1"),
              0);

    const auto h = traceRows((headless / "t.txt").string());
    const auto w = traceRows((window / "t.txt").string());
    // Headless the ride simply runs out of controls: it neither crashes nor finishes by then.
    EXPECT_NE(readFile(headless / "out.json").find("\"outcome\":\"timeout\""), std::string::npos)
        << readFile(headless / "out.json");
    ASSERT_GE(h.size(), static_cast<std::size_t>(kSeconds / replay.step) - 1);
    int compared = 0;
    for (const auto& [seconds, row] : h) {
        const auto it = w.find(seconds);
        ASSERT_NE(it, w.end()) << "the window never showed the step at " << seconds << " s";
        ASSERT_EQ(it->second, row) << "the window left the headless ride at " << seconds << " s";
        ++compared;
    }
    // Through the zone: the bike was past x 162.8, where rotation freezes.
    double lastX = 0;
    std::istringstream(h.rbegin()->second) >> lastX;
    EXPECT_GT(lastX, 170.0);
    EXPECT_GE(compared, 640);
}

// A scripted ride in the window lets go of the controls at the finish, as the headless ride
// does: snow/8's shipped ride with six more seconds of throttle after it rides the same in both
// to the end of the headless ride, six seconds past the finish. Its bike crosses the line before
// its rider touches it, so the bike still answers the throttle there.
TEST(WindowedRide, TheWindowLetsGoOfScriptedControlsAtTheFinishAsHeadlessDoes) {
    const records::Replay replay = records::loadReplay(std::string(FLIPSIDE_ASSETS_DIR) + "/replays/snow/8.replay");
    ASSERT_EQ(replay.level, "snow/8");
    constexpr int kFps = 60;
    const double length = static_cast<double>(replay.stepCount()) * replay.step;
    const std::string input = inputScriptOf(replay, length) + "throttle 6";
    const std::string bin = FLIPSIDE_BINARY;
    const std::string ride = " --level " + replay.level + " --bike " + replay.bike + " --input \"" + input + "\"" +
                             " --fps " + std::to_string(kFps);

    TempDir headless, window;
    ASSERT_EQ(run(bin + " ride --data-dir " + headless.str() + ride + " --trace " + (headless / "t.txt").string() +
                  " > " + (headless / "out.json").string()),
              0);
    const std::string report = readFile(headless / "out.json");
    ASSERT_NE(report.find("\"outcome\":\"finished\""), std::string::npos) << report;
    const auto h = traceRows((headless / "t.txt").string());
    ASSERT_FALSE(h.empty());
    const double finish = nlohmann::json::parse(report).at("seconds").get<double>();
    const double last = h.rbegin()->first;
    ASSERT_GE(last - finish, 5.0) << "the headless ride goes on past the finish, its controls let go";
    ASSERT_LT(finish, length + 6) << "the ride finishes while the script still holds the throttle";

    ASSERT_EQ(run(bin + " profile set PauseOnFocusLoss 0 --data-dir " + window.str() + " > /dev/null"), 0);
    const int frames = static_cast<int>(last * kFps) + 30;
    ASSERT_EQ(run("FLIPSIDE_CONSENT_REQUIRED=0 " + bin + " --data-dir " + window.str() + ride + " --trace " +
                  (window / "t.txt").string() + " --screenshot " + (window / "s.png").string() + " --frames " +
                  std::to_string(frames) + " > /dev/null 2>&1"),
              0);
    const auto w = traceRows((window / "t.txt").string());
    int afterFinish = 0;
    for (const auto& [seconds, row] : h) {
        const auto it = w.find(seconds);
        ASSERT_NE(it, w.end()) << "the window never showed the step at " << seconds << " s";
        ASSERT_EQ(it->second, row) << "the window left the headless ride at " << seconds << " s (finish at " << finish
                                   << " s)";
        afterFinish += seconds > finish;
    }
    EXPECT_GE(afterFinish, 5 * kFps) << "rows compared after the finish";
}

}  // namespace
