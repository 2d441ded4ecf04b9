// The first level of each environment, rendered by the real binary: the track stands out
// from the sky and from the ground behind it, the on-screen controls' captions read over
// whatever lies under them, and the backdrop shows the environment's own scenery.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/GameScript.h"
#include "tests/support/LevelPicture.h"
#include "tests/support/Luminance.h"
#include "tests/support/TempDir.h"

namespace {

// Measures on a screenshot, x and y from its top left.
struct Picture {
    const Screenshot& shot;

    Rgb at(int x, int y) const {
        const unsigned char* p = shot.at(x, y);
        return {p[0], p[1], p[2]};
    }
    // The median luminance of a rectangle, robust to a stray prop.
    double medianLuminance(int x0, int y0, int x1, int y1) const {
        std::vector<double> l;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) l.push_back(luminance(at(x, y)));
        std::nth_element(l.begin(), l.begin() + l.size() / 2, l.end());
        return l[l.size() / 2];
    }
    double brightest(int x0, int y0, int x1, int y1) const {
        double best = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) best = std::max(best, luminance(at(x, y)));
        return best;
    }
    int count(int y0, int y1, const std::function<bool(Rgb)>& match) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < shot.w; ++x) n += match(at(x, y)) ? 1 : 0;
        return n;
    }
};

struct Environment {
    const char* level;
    const char* scenery;  // what the backdrop must show
    std::function<bool(Rgb)> sceneryPixel;
};

const Environment kEnvironments[] = {
    {"desert/1", "red-rock mesas",
     [](Rgb c) { return c.r > 150 && c.r > c.g + 50 && c.g > c.b + 15; }},
    {"snow/1", "dark green pines", [](Rgb c) { return c.g > c.r + 25 && c.g > c.b + 5 && c.g < 150; }},
    {"ship/1", "the blue sea", [](Rgb c) { return c.b > c.r + 70 && c.b > c.g + 25; }},
};

void PrintTo(const Environment& e, std::ostream* out) { *out << e.level; }

class LevelLookScreenshot : public ::testing::TestWithParam<Environment> {};

TEST_P(LevelLookScreenshot, TrackControlsAndSceneryStandOut) {
    TempDir dir;
    const Environment& env = GetParam();
    const Screenshot png(renderLevelPicture(dir, env.level, 40));
    ASSERT_NE(png.rgb, nullptr) << "no picture of " << env.level;
    ASSERT_EQ(png.w, 1280);
    ASSERT_EQ(png.h, 720);
    const Picture shot{png};
    // At the start the bike stands in the middle; the track's lit side is the band under it,
    // its riding surface left of the bike, and the sky above the top bar.
    const double sky = shot.medianLuminance(300, 0, 980, 24);
    const double side = shot.medianLuminance(560, 530, 720, 560);
    const double surface = shot.medianLuminance(380, 425, 520, 440);
    const double ground = shot.medianLuminance(380, 340, 520, 356);
    EXPECT_GE(contrast(side, sky), 2.0) << "track side " << side << " against the sky " << sky;
    EXPECT_GE(contrast(side, surface), 1.6) << "track side " << side << " against its surface " << surface;
    EXPECT_GE(contrast(side, ground), 1.6) << "track side " << side << " against the ground behind " << ground;

    // Each control: its caption against the face around it. The BRAKE and GAS discs are 170
    // layout units wide, their corners 130 in from the bottom corners of a 1920 x 1080 layout,
    // shown at 1280 x 720: their middles lie 143 px in.
    for (int cx : {143, 1280 - 143}) {
        const int cy = 720 - 143;
        const double caption = shot.brightest(cx - 40, cy - 12, cx + 40, cy + 12);
        const double face = shot.medianLuminance(cx - 25, cy + 22, cx + 25, cy + 34);
        EXPECT_GE(contrast(caption, face), 3.0) << "control at x " << cx << ": caption " << caption << ", face " << face;
    }

    const int scenery = shot.count(0, 360, env.sceneryPixel);
    EXPECT_GT(scenery, 3000) << env.scenery << " above the track: " << scenery << " pixels";
}

INSTANTIATE_TEST_SUITE_P(Environments, LevelLookScreenshot, ::testing::ValuesIn(kEnvironments),
                         [](const ::testing::TestParamInfo<Environment>& info) {
                             std::string n = info.param.level;
                             return n.substr(0, n.find('/'));
                         });

}  // namespace
