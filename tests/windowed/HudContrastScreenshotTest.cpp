// The race's texts over the 3D scene (level number, time, speed, best time, a versus race's
// start countdown) read on every environment: the real binary draws the first second and a half
// of a ride, and each text's glyphs are measured against the pixels just above and below its
// line, which is what the eye reads them against. Snow 5 is bright snow and pines under a pale
// sky; a versus race starts in the desert with its countdown in the middle of the sky.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/GameScript.h"
#include "tests/support/LevelPicture.h"
#include "tests/support/Luminance.h"
#include "tests/support/TempDir.h"

namespace {

// Where the race screen puts a text: its centre in layout units (a 1920 x 1080 layout; x from
// the middle, y down from the top) and its font size.
struct HudText {
    const char* what;
    float x, yFromTop;
    float fontSize;
};

// The top bar hangs 70 below the top edge and is 120 high; the numbers' row 180 below, 60 high.
const HudText kLevelNumber{"level number", -700, 70 + 60, 40};
const HudText kTime{"time", -690, 180 + 30, 36};
const HudText kSpeed{"speed", -380, 180 + 30, 36};
const HudText kBest{"best time", -110, 180 + 30, 36};
const HudText kCountdown{"start countdown", 0, 355, 190};

struct Ride {
    const char* level;
    std::vector<HudText> texts;
};

const Ride kRides[] = {
    {"desert/1", {kLevelNumber, kTime, kSpeed, kBest}},
    {"snow/5", {kLevelNumber, kTime, kSpeed, kBest}},
    {"ship/1", {kLevelNumber, kTime, kSpeed, kBest}},
    {"versus/1", {kLevelNumber, kTime, kSpeed, kCountdown}},
};

void PrintTo(const Ride& r, std::ostream* out) { *out << r.level; }

constexpr int kFrames = 90;       // 1.5 s: a versus countdown shows "2"
constexpr double kScale = 720.0 / 1080.0;  // layout units to pixels in a 1280 x 720 window
constexpr double kHalfCore = 40;  // layout units either side of a text's middle that glyphs cover
constexpr double kMinimumContrast = 3;

struct Reading {
    double glyphs;      // the brightest glyph pixel near the text's middle
    double background;  // the brightest pixel of the rows just above and below its line
};

Rgb pixel(const Screenshot& shot, int x, int y) {
    const unsigned char* p = shot.at(x, y);
    return {p[0], p[1], p[2]};
}

double brightest(const Screenshot& shot, int x0, int y0, int x1, int y1) {
    double best = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) best = std::max(best, luminance(pixel(shot, x, y)));
    return best;
}

// The glyphs fill about 0.37 of the font size either side of the line's middle; the rows at
// 0.5 to 0.55 of it are clear of them and are what the text is seen against.
Reading read(const Screenshot& shot, const HudText& t) {
    const int cx = static_cast<int>(640 + t.x * kScale), cy = static_cast<int>(t.yFromTop * kScale);
    const int half = static_cast<int>(kHalfCore * kScale);
    const int core = static_cast<int>(0.25 * t.fontSize * kScale);
    const int near = static_cast<int>(0.5 * t.fontSize * kScale), far = static_cast<int>(0.55 * t.fontSize * kScale);
    Reading r;
    r.glyphs = brightest(shot, cx - half, cy - core, cx + half, cy + core);
    r.background = std::max(brightest(shot, cx - half, cy - far, cx + half, cy - near),
                            brightest(shot, cx - half, cy + near, cx + half, cy + far));
    return r;
}

class HudContrastScreenshot : public ::testing::TestWithParam<Ride> {};

TEST_P(HudContrastScreenshot, EveryRaceTextStandsOutFromWhatIsBehindIt) {
    TempDir dir;
    const Ride& ride = GetParam();
    const Screenshot shot(renderLevelPicture(dir, ride.level, kFrames));
    ASSERT_NE(shot.rgb, nullptr) << "no picture of " << ride.level;
    ASSERT_EQ(shot.w, 1280);
    ASSERT_EQ(shot.h, 720);
    for (const HudText& t : ride.texts) {
        const Reading r = read(shot, t);
        EXPECT_GE(r.glyphs, 0.5) << t.what << ": a light text is drawn there";
        EXPECT_GE(contrast(r.glyphs, r.background), kMinimumContrast)
            << ride.level << ", " << t.what << ": glyphs " << r.glyphs << " against " << r.background;
    }
}

INSTANTIATE_TEST_SUITE_P(Environments, HudContrastScreenshot, ::testing::ValuesIn(kRides),
                         [](const ::testing::TestParamInfo<Ride>& info) {
                             std::string n = info.param.level;
                             n.erase(n.find('/'), 1);
                             return n;
                         });

}  // namespace
