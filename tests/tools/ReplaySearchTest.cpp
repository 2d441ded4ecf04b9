// The replay search: on the real first level it finds controls that finish it, those controls
// finish it again when ridden from the start in this process, and most of their shifted
// variants finish too (counted in child processes as they ride here); a bike flying off the end of the track is no progress; calmer controls
// score higher; killing the search takes every ride process with it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "harness/RideRunner.h"
#include "scenes/readers/AssetFile.h"
#include "tools/ReplaySearch.h"
#include "tools/ReplaySearchVariants.h"

namespace {

harness::RideReport rideInThisProcess(records::Replay replay) { return tools::rideAndStamp(replay); }

TEST(ReplaySearch, FindsAFinishOnTheFirstLevelThatRidesAgainAndHoldsUp) {
    engine::Debug::setEcho(false);
    tools::SearchSettings settings;
    settings.level = "desert/1";
    settings.beam = 6;
    settings.maxSeconds = 40;
    settings.variants = 8;
    std::ostringstream log;
    const tools::SearchResult found = tools::searchForFinish(settings, log);
    ASSERT_TRUE(found.replay) << found.failure;
    EXPECT_EQ(found.replay->level, "desert/1");
    EXPECT_GT(found.ridesSimulated, found.stretches);
    // Two variants per boundary between runs of controls, at most the eight asked for.
    EXPECT_EQ(found.variantsRidden, std::min(8, 2 * (static_cast<int>(found.replay->runs.size()) - 1)));
    EXPECT_GE(2 * found.variantsFinished, found.variantsRidden) << "kept only when at least half its variants finish";
    EXPECT_GE(found.finishesChecked, 1);
    EXPECT_NE(log.str().find(tools::variantsText(found)), std::string::npos) << log.str();

    const harness::RideReport ride = rideInThisProcess(*found.replay);
    EXPECT_EQ(ride.outcome, "finished");
    EXPECT_NEAR(ride.seconds, found.finishSeconds, 1e-4);

}

TEST(ReplaySearch, VariantsRiddenInChildrenFinishAsTheyDoHere) {
    // The shipped ride of desert/4, a level where shifted controls often crash.
    engine::Debug::setEcho(false);
    const records::Replay shipped = records::loadReplay(scenes::assetsDir() + "/replays/desert/4.replay");
    const std::vector<records::Replay> variants = tools::shiftedVariants(shipped, 0.1f, 16, 3.0f);
    ASSERT_EQ(variants.size(), 16u);
    const int inChildren = tools::countFinishing(variants);
    int here = 0;
    for (const records::Replay& v : variants) here += rideInThisProcess(v).outcome == "finished";
    EXPECT_EQ(inChildren, here);
    EXPECT_EQ(rideInThisProcess(shipped).outcome, "finished");
}

TEST(ReplaySearch, KeepsNoFinishWhoseVariantsDoNotHoldUp) {
    engine::Debug::setEcho(false);
    tools::SearchSettings settings;
    settings.level = "test/finish";
    settings.beam = 3;
    settings.maxSeconds = 20;
    settings.minVariantShare = 1.01f;  // more than every variant: nothing can be kept
    settings.finishesTried = 2;
    std::ostringstream log;
    const tools::SearchResult found = tools::searchForFinish(settings, log);
    EXPECT_FALSE(found.replay);
    EXPECT_EQ(found.finishesChecked, 2);
    EXPECT_GT(found.variantsRidden, 0);
    EXPECT_NE(found.failure.find("holds up"), std::string::npos) << found.failure;
    EXPECT_NE(found.failure.find(tools::variantsText(found)), std::string::npos) << found.failure;
}

TEST(ReplaySearch, GivesUpWithAReasonWhenTimeRunsOut) {
    engine::Debug::setEcho(false);
    tools::SearchSettings settings;
    settings.level = "desert/1";
    settings.beam = 2;
    settings.maxSeconds = 1.5f;  // far too short to reach the finish
    std::ostringstream log;
    const tools::SearchResult found = tools::searchForFinish(settings, log);
    EXPECT_FALSE(found.replay);
    EXPECT_FALSE(found.failure.empty());
    EXPECT_GT(found.bestDistance, 1.0f);
}

TEST(ReplaySearch, FlyingOffTheEndOfTheTrackIsNoProgress) {
    // test/flat is a strip ending at x 200 with no finish: full throttle carries a bike 300 m
    // along x in 20 s, most of it falling past the end.
    engine::Debug::setEcho(false);
    tools::SearchSettings settings;
    settings.level = "test/flat";
    settings.beam = 2;
    settings.maxSeconds = 20;
    std::ostringstream log;
    const tools::SearchResult found = tools::searchForFinish(settings, log);
    EXPECT_FALSE(found.replay);
    EXPECT_NE(found.failure.find("fell off the world"), std::string::npos) << found.failure;
    EXPECT_GT(found.bestDistance, 195.0f) << "it rode to the end";
    EXPECT_LT(found.bestDistance, 215.0f) << "and no further counts";
}

TEST(ReplaySearch, LowestTrackPointComesFromTheLevelsPieces) {
    struct Case {
        const char* level;
        bool readable;
        float lowest;
    } cases[] = {
        {"test/flat", true, -1.0f},      // a box 1 m thick with its top at 0
        {"test/kicker", true, -1.0f},    // boxes, and ramps standing on 0
        {"test/none", false, 0},         // no such level
        {"../levels/test/flat", false, 0},  // not a level name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const std::optional<float> lowest = tools::lowestTrackPoint(c.level);
        ASSERT_EQ(lowest.has_value(), c.readable);
        if (c.readable) {
            EXPECT_FLOAT_EQ(*lowest, c.lowest);
        }
    }
    // A real level: below every box's bottom, and not far below (its lowest boxes sit at most
    // a ramp's metre above its lowest point).
    const scenes::AssetFile level = scenes::AssetFile::load("levels/desert/4.json");
    float lowestBox = 1e9f;
    for (const auto& p : level.root()["pieces"])
        if (p["shape"] == "box" && !p.contains("angle"))
            lowestBox = std::min(lowestBox, p["center"][1].get<float>() - p["size"][1].get<float>() / 2);
    const std::optional<float> lowest = tools::lowestTrackPoint("desert/4");
    ASSERT_TRUE(lowest);
    EXPECT_LE(*lowest, lowestBox);
    EXPECT_GT(*lowest, lowestBox - 1.5f);
}

TEST(ReplaySearch, CalmerControlsScoreHigherAtTheSameDistance) {
    tools::SearchSettings settings;  // 0 throttle, 1 throttle+back, 2 throttle+forward, 3 none
    settings.changePenalty = 0.15f;
    settings.leanPenalty = 0.05f;
    struct Case {
        std::vector<std::uint8_t> choices;
        float score;
    } cases[] = {
        {{0, 0, 0, 0}, 10.0f},
        {{1, 1, 1, 1}, 10.0f - 4 * 0.05f},             // leaning all along
        {{0, 1, 1, 0}, 10.0f - 2 * 0.15f - 2 * 0.05f},  // two changes, two leaning stretches
        {{0, 3, 0, 3}, 10.0f - 3 * 0.15f},             // changes without a lean
        {{2, 1, 2, 1}, 10.0f - 3 * 0.15f - 4 * 0.05f},  // rocking forward and back
    };
    for (const Case& c : cases) EXPECT_NEAR(tools::rideScore(settings, 10.0f, c.choices), c.score, 1e-5);
    settings.leanPenalty = 0;
    EXPECT_FLOAT_EQ(tools::rideScore(settings, 10.0f, {1, 1, 1, 1}), 10.0f);
}

TEST(ReplaySearch, ShiftedVariantsMoveOneBoundaryOfTheShippedReplay) {
    const records::Replay shipped = records::loadReplay(scenes::assetsDir() + "/replays/desert/4.replay");
    ASSERT_GE(shipped.runs.size(), 10u);
    const int shift = 5;  // 0.1 s of 0.02 s steps
    const int tail = 150;
    records::Replay withTail = shipped;  // each variant's last controls are held 3 s longer
    withTail.runs.back().steps += tail;
    for (int count : {8, 16, 1000}) {
        SCOPED_TRACE(count);
        const std::vector<records::Replay> variants = tools::shiftedVariants(shipped, 0.1f, count, 3.0f);
        const std::size_t every = 2 * (shipped.runs.size() - 1);  // no run of the replay is that short
        EXPECT_EQ(variants.size(), std::min<std::size_t>(every, static_cast<std::size_t>(count)));
        int earlier = 0, later = 0;
        for (const records::Replay& v : variants) {
            ASSERT_EQ(v.runs.size(), shipped.runs.size());
            EXPECT_EQ(v.stepCount(), shipped.stepCount() + tail);
            EXPECT_TRUE(v.checks.empty());
            std::vector<std::size_t> moved;
            for (std::size_t i = 0; i < v.runs.size(); ++i) {
                const records::InputSegment &a = v.runs[i].controls, &b = withTail.runs[i].controls;
                EXPECT_TRUE(a.throttle == b.throttle && a.brake == b.brake && a.back == b.back && a.forward == b.forward) << i;
                if (v.runs[i].steps != withTail.runs[i].steps) moved.push_back(i);
            }
            ASSERT_EQ(moved.size(), 2u) << "the two runs either side of one boundary";
            ASSERT_EQ(moved[1], moved[0] + 1);
            const int d = v.runs[moved[0]].steps - withTail.runs[moved[0]].steps;
            EXPECT_EQ(std::abs(d), shift);
            EXPECT_EQ(v.runs[moved[1]].steps - withTail.runs[moved[1]].steps, -d);
            (d > 0 ? later : earlier)++;
        }
        EXPECT_GT(earlier, 0);
        EXPECT_GT(later, 0);
    }
}

// Every live process whose parent is `parent`.
std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> children;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/task/%d/children", parent, parent);
    if (FILE* f = std::fopen(path, "r")) {
        int pid;
        while (std::fscanf(f, "%d", &pid) == 1) children.push_back(pid);
        std::fclose(f);
    }
    return children;
}

TEST(ReplaySearch, KillingTheSearchEndsEveryRide) {
    engine::Debug::setEcho(false);
    // Rides orphaned by the killed search are handed to this process, so it can see them go.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int logPipe[2];
    ASSERT_EQ(::pipe(logPipe), 0);
    const pid_t search = ::fork();
    ASSERT_GE(search, 0);
    if (search == 0) {
        ::close(logPipe[0]);
        tools::SearchSettings settings;
        settings.level = "desert/1";
        settings.beam = 4;
        settings.maxSeconds = 100;
        struct PipeLog : std::streambuf {
            int fd;
            int overflow(int c) override {
                const char ch = static_cast<char>(c);
                return ::write(fd, &ch, 1) == 1 ? c : EOF;
            }
        } sink;
        sink.fd = logPipe[1];
        std::ostream log(&sink);
        tools::searchForFinish(settings, log);
        _exit(0);
    }
    ::close(logPipe[1]);
    // The first progress line: rides are out on the track.
    std::string line;
    char c;
    while (line.find('\n') == std::string::npos && ::read(logPipe[0], &c, 1) == 1) line += c;
    ASSERT_NE(line.find("desert/1"), std::string::npos) << line;
    ASSERT_EQ(::kill(search, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(search, &status, 0), search);
    ::close(logPipe[0]);

    // Reap every orphaned ride; one left sleeping would never come. The limit only keeps a
    // broken search from hanging the test run.
    int reaped = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < giveUp) {
        const pid_t pid = ::waitpid(-1, nullptr, WNOHANG);
        if (pid > 0) {
            ++reaped;
            continue;
        }
        if (pid < 0 && errno == ECHILD) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::vector<pid_t> left = childrenOf(::getpid());
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    for (pid_t pid : left) ::kill(pid, SIGKILL);
    EXPECT_TRUE(left.empty()) << left.size() << " ride processes outlived the search";
    EXPECT_GT(reaped, 0) << "the search had rides out";
}

}  // namespace
