// The --frame-stats report: percentiles of the frame times and of each part of a frame.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/FrameStats.h"

namespace {

// The numbers of the report's row `name`: p50, p99, max, mean.
std::vector<double> row(const std::string& report, const std::string& name) {
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  " + name + " ", 0) != 0) continue;
        std::istringstream numbers(line.substr(2 + name.size()));
        std::vector<double> values;
        for (double v; numbers >> v;) values.push_back(v);
        return values;
    }
    return {};
}

TEST(CoreFrameStats, ReportsPercentilesAndTheSplitOfAFrame) {
    engine::FrameStats stats;
    // 99 frames of 10 ms (2 ms physics, 3 ms render, 4 ms swap) and one of 50 ms.
    for (int i = 0; i < 99; ++i) stats.record({0.010, 0.006, 0.004, 0.002, 0.003});
    stats.record({0.050, 0.046, 0.004, 0.040, 0.003});
    const std::string report = stats.report();
    EXPECT_NE(report.find("100 frames"), std::string::npos) << report;
    const std::vector<double> frame = row(report, "frame");
    ASSERT_EQ(frame.size(), 4u) << report;
    EXPECT_DOUBLE_EQ(frame[0], 10.0);
    EXPECT_DOUBLE_EQ(frame[1], 10.0);  // the 99th of 100 frames
    EXPECT_DOUBLE_EQ(frame[2], 50.0);
    EXPECT_NEAR(frame[3], 10.4, 1e-9);
    const std::vector<double> physics = row(report, "physics");
    ASSERT_EQ(physics.size(), 4u);
    EXPECT_DOUBLE_EQ(physics[0], 2.0);
    EXPECT_DOUBLE_EQ(physics[2], 40.0);
    const std::vector<double> game = row(report, "game");  // tick less physics and render
    ASSERT_EQ(game.size(), 4u);
    EXPECT_NEAR(game[0], 1.0, 1e-9);
    EXPECT_NEAR(game[2], 3.0, 1e-9);
    EXPECT_EQ(row(report, "render submit").at(0), 3.0);
    EXPECT_EQ(row(report, "swap").at(0), 4.0);
}

TEST(CoreFrameStats, SectionsAddToTheCurrentFrameUntilItIsTaken) {
    engine::FrameStats::takeFrame();
    engine::FrameStats::add(engine::FramePart::Physics, 0.25);
    engine::FrameStats::add(engine::FramePart::Physics, 0.5);
    { const engine::FrameStats::Section timed(engine::FramePart::Render); }
    auto parts = engine::FrameStats::takeFrame();
    EXPECT_DOUBLE_EQ(parts[static_cast<int>(engine::FramePart::Physics)], 0.75);
    parts = engine::FrameStats::takeFrame();
    EXPECT_DOUBLE_EQ(parts[static_cast<int>(engine::FramePart::Physics)], 0.0) << "the next frame started with old time";
}

}  // namespace
