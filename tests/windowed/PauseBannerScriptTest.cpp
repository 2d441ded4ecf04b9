// The real game with its test adverts on: a race paused shows the rectangle banner in the
// bottom-left corner beside the pause panel, RESUME is not under it and closes the panel (the
// pause button can be pressed again, which a panel left open would cover). That the banner
// goes with the panel is checked headless (tests/layout): the desert's sand is yellow too.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/GameScript.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

// The test banner's yellow, as drawn over the game.
bool bannerYellow(const unsigned char* p) { return p[0] > 200 && p[1] > 170 && p[2] < 130 && p[0] - p[2] > 100; }
// The pause box's blue.
bool panelBlue(const unsigned char* p) { return p[2] > p[0] + 60 && p[2] > p[1] + 30; }

// A point of the race canvas (1920x1080 layout units from the middle, y up) in a screenshot
// of a 16:9 window (pixels from the top-left).
struct Pixel {
    int x, y;
};
Pixel at(const Screenshot& s, float x, float y) {
    const float scale = static_cast<float>(s.h) / 1080.0f;
    return {static_cast<int>(s.w / 2.0f + x * scale), static_cast<int>(s.h / 2.0f - y * scale)};
}

TEST(PauseBannerScript, TheRectangleBannerLeavesResumeFreeAndResumeClosesThePanel) {
    TempDir dir;
    const ScopedEnvironment env({{"FLIPSIDE_TEST_ADS", "on"},
                                 {"FLIPSIDE_CONSENT_REQUIRED", "1"},
                                 {"FLIPSIDE_ADS_CLOSE_AFTER", "0.5"}});
    const std::string paused = (dir / "paused.png").string(), resumed = (dir / "resumed.png").string();
    const ScriptRun run = runGameScript(dir, "wait 0.2\n"
                                             "click ConsentAgree\n"
                                             "wait 2.1\n"
                                             "click DONE\n"
                                             "wait 1\n"
                                             "click PLAY\n"
                                             "click Desert\n"
                                             "click DesertLevel1\n"
                                             "wait 3\n"
                                             "click TestAdClose\n"  // the interstitial before the race
                                             "wait 1\n"
                                             "click pause\n"
                                             "wait 1\n"
                                             "screenshot " + paused + "\n"
                                             "click RESUME\n"
                                             "wait 0.5\n"
                                             "screenshot " + resumed + "\n"
                                             "click pause\n"  // covered by the panel if it had stayed
                                             "wait 0.5\n"
                                             "click RESUME\n"
                                             "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;

    const Screenshot shot(paused);
    ASSERT_NE(shot.rgb, nullptr) << paused;
    // The rectangle banner is 300x250 phone points in the bottom-left corner (360 points high).
    const float points = shot.h / 360.0f;
    const unsigned char* banner = shot.at(static_cast<int>(20 * points), shot.h - static_cast<int>(20 * points));
    EXPECT_TRUE(bannerYellow(banner)) << "the rectangle banner shows while paused: " << int(banner[0]) << ","
                                      << int(banner[1]) << "," << int(banner[2]);
    // RESUME: 240x90 at (-180, -150) in a box whose right edge is 60 in from the screen's.
    const float resumeX = 960 - 60 - 450 - 180, resumeY = -150;
    for (const auto& [dx, dy] : {std::pair{0.0f, 0.0f}, {-110.0f, -38.0f}, {-110.0f, 38.0f}, {110.0f, -38.0f}, {110.0f, 38.0f}}) {
        const Pixel p = at(shot, resumeX + dx, resumeY + dy);
        EXPECT_FALSE(bannerYellow(shot.at(p.x, p.y))) << "RESUME is under the banner at pixel " << p.x << "," << p.y;
    }
    const Pixel box = at(shot, resumeX + 330, 150);
    EXPECT_TRUE(panelBlue(shot.at(box.x, box.y))) << "the pause box is where the test looks";

    const Screenshot after(resumed);
    ASSERT_NE(after.rgb, nullptr) << resumed;
    EXPECT_FALSE(panelBlue(after.at(box.x, box.y))) << "RESUME closed the pause panel";
}

}  // namespace
