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

constexpr int kFps = 60;

// One set of controls on a replay's level and bike, ridden by `flipside ride` and in the window,
// both at kFps frames a second and writing their --trace.
class RiddenBothWays {
public:
    RiddenBothWays(const records::Replay& replay, const std::string& input)
        : ride_(" --level " + replay.level + " --bike " + replay.bike + " --input \"" + input + "\"" + " --fps " +
                std::to_string(kFps)) {}

    // The headless ride; its JSON report.
    std::string headless() {
        const int code = run(bin_ + " ride --data-dir " + headless_.str() + ride_ + " --trace " + trace(headless_) +
                             " > " + (headless_ / "out.json").string());
        return code == 0 ? readFile(headless_ / "out.json") : "exit code " + std::to_string(code);
    }
    // The window, drawing `frames` frames; its exit code.
    int window(int frames) {
        if (int code = run(bin_ + " profile set PauseOnFocusLoss 0 --data-dir " + window_.str() + " > /dev/null"))
            return code;
        return run("FLIPSIDE_CONSENT_REQUIRED=0 " + bin_ + " --data-dir " + window_.str() + ride_ + " --trace " +
                   trace(window_) + " --screenshot " + (window_ / "s.png").string() + " --frames " +
                   std::to_string(frames) + " > /dev/null 2>&1");
    }
    std::map<double, std::string> headlessRows() const { return traceRows(trace(headless_)); }
    std::map<double, std::string> windowRows() const { return traceRows(trace(window_)); }

private:
    static std::string trace(const TempDir& dir) { return (dir / "t.txt").string(); }

    std::string bin_ = FLIPSIDE_BINARY;
    std::string ride_;
    TempDir headless_, window_;
};

// Where the window's ride leaves the headless one: the first headless row it did not show the
// same; empty when it showed them all. `compared` counts the rows that agreed.
std::string firstDifference(const std::map<double, std::string>& headless, const std::map<double, std::string>& window,
                            int& compared) {
    compared = 0;
    for (const auto& [seconds, row] : headless) {
        const auto it = window.find(seconds);
        if (it == window.end()) return "the window never showed the step at " + std::to_string(seconds) + " s";
        if (it->second != row) return "the window left the headless ride at " + std::to_string(seconds) + " s";
        ++compared;
    }
    return "";
}

TEST(WindowedRide, AFreezeRotZoneRidesTheSameInTheWindowAsHeadless) {
    const records::Replay replay = records::loadReplay(std::string(FLIPSIDE_ASSETS_DIR) + "/replays/ship/10.replay");
    ASSERT_EQ(replay.level, "ship/10");
    constexpr double kSeconds = 13.0;
    RiddenBothWays ride(replay, inputScriptOf(replay, kSeconds));
    // Headless the ride simply runs out of controls: it neither crashes nor finishes by then.
    const std::string report = ride.headless();
    EXPECT_NE(report.find("\"outcome\":\"timeout\""), std::string::npos) << report;
    ASSERT_EQ(ride.window(static_cast<int>(kSeconds * kFps) + 30), 0);

    const auto h = ride.headlessRows();
    ASSERT_GE(h.size(), static_cast<std::size_t>(kSeconds / replay.step) - 1);
    int compared = 0;
    EXPECT_EQ(firstDifference(h, ride.windowRows(), compared), "");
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
    const double length = static_cast<double>(replay.stepCount()) * replay.step;
    RiddenBothWays ride(replay, inputScriptOf(replay, length) + "throttle 6");
    const std::string report = ride.headless();
    ASSERT_NE(report.find("\"outcome\":\"finished\""), std::string::npos) << report;
    const auto h = ride.headlessRows();
    ASSERT_FALSE(h.empty());
    const double finish = nlohmann::json::parse(report).at("seconds").get<double>();
    const double last = h.rbegin()->first;
    ASSERT_GE(last - finish, 5.0) << "the headless ride goes on past the finish, its controls let go";
    ASSERT_LT(finish, length + 6) << "the ride finishes while the script still holds the throttle";

    ASSERT_EQ(ride.window(static_cast<int>(last * kFps) + 30), 0);
    int compared = 0;
    EXPECT_EQ(firstDifference(h, ride.windowRows(), compared), "") << "the finish at " << finish << " s";
    int afterFinish = 0;
    for (const auto& row : h) afterFinish += row.first > finish;
    EXPECT_GE(afterFinish, 5 * kFps) << "rows after the finish";
    EXPECT_EQ(compared, static_cast<int>(h.size()));
}

}  // namespace
