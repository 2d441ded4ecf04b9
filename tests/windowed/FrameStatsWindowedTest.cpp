// The real game in a window: --frame-stats prints where the frames' time went on exit, and
// the picture quality kept in the profile is the one the renderer uses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/GameScript.h"

namespace {

// Runs the binary's own profile command in a separate process, so the value is stored before the
// game starts. Key and value go into the shell line unquoted, so each must be one plain word. A
// failed ASSERT here leaves only this helper; the calling test carries on.
void setProfile(const TempDir& dir, const std::string& key, const std::string& value) {
    const std::string command =
        std::string(FLIPSIDE_BINARY) + " profile set " + key + " " + value + " --data-dir " + dir.str() + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

TEST(FrameStatsWindowed, ExitPrintsPercentilesAndTheSplitOfAFrame) {
    TempDir dir;
    setProfile(dir, "ShowName", "1");
    const ScriptRun r = runGameScript(dir, "wait 0.5\nquit\n", false, "--frame-stats");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    // The later searches start from this offset, so text logged before the report cannot satisfy
    // them.
    const auto report = r.output.find("frame stats: ");
    ASSERT_NE(report, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("p50      p99      max", report), std::string::npos) << r.output;
    // The newline and two spaces tie each label to the start of a row, so the "frame stats: "
    // heading cannot pass for the "frame" row.
    for (const char* part : {"\n  frame ", "\n  game ", "\n  physics ", "\n  render submit ", "\n  swap "})
        EXPECT_NE(r.output.find(part, report), std::string::npos) << "no row for" << part << " in\n" << r.output;
}

TEST(FrameStatsWindowed, ThePictureQualityOfTheProfileIsUsed) {
    const struct {
        const char* stored;
        const char* logged;
    } cases[] = {
        {"3", "picture quality high (setting high), 4x multisampling"},
        {"2", "picture quality medium (setting medium), 2x multisampling"},
        {"1", "picture quality low (setting low), 0x multisampling"},
    };
    for (const auto& c : cases) {
        // A fresh directory for each case keeps one stored quality from reaching the next.
        TempDir dir;
        setProfile(dir, "ShowName", "1");
        setProfile(dir, "PictureQuality", c.stored);
        const ScriptRun r = runGameScript(dir, "wait 0.2\nquit\n");
        ASSERT_EQ(r.exitCode, 0) << r.errors;
        EXPECT_NE((r.output + r.errors).find(c.logged), std::string::npos) << c.stored << ":\n" << r.output << r.errors;
    }
}

}  // namespace
