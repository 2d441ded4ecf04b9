// A Low race on a real window, Desert 1 two seconds in. With the 3D scene drawn smaller than
// the window and stretched over it (as a graphics chip does at Low), the scene's buffer is
// three quarters of the window's width and height, the race HUD is drawn at the window's own
// size (its bright glyph pixels are those of the same frame drawn whole) and the scene itself is
// not (its edges differ). A software renderer, where the stretch costs more than it saves,
// draws the Low scene whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Window.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/GlBackend.h"
#include "engine/render/PictureQuality.h"
#include "engine/render/RenderSystem.h"
#include "profile/ProfileKeys.h"
#include "scenes/builders/GameScenes.h"
#include "tests/support/LowRaceWindow.h"

using namespace engine;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
// The race HUD's top rows (time, speed, best time and the level number hang there).
constexpr int kHudRows = 160;

float luma(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

int largestChannelStep(Color a, Color b) {
    const float d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    return static_cast<int>(d * 255.0f + 0.5f);
}

struct Comparison {
    int hudGlyphPixels = 0;  // bright pixels of the HUD's rows in the whole frame
    int hudGlyphsKept = 0;   // of those, the ones the other frame shows the same
    int sceneChanged = 0;    // pixels below the HUD's rows that differ plainly
};

Comparison compare(const PixelImage& whole, const PixelImage& other) {
    Comparison c;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Color w = whole.pixel(x, y), o = other.pixel(x, y);
            const int step = largestChannelStep(w, o);
            if (y >= kHeight - kHudRows) {
                if (luma(w) > 0.9f) {
                    ++c.hudGlyphPixels;
                    // A glyph's edge blends over the box behind it, and that box over the scene.
                    if (step <= 8) ++c.hudGlyphsKept;
                }
            } else if (step > 24) {
                ++c.sceneChanged;
            }
        }
    return c;
}

// Desert 1 two seconds into the race at Low, on a window of its own; the parameter: through
// OpenGL ES 3.0 instead of desktop OpenGL.
class LowRaceWindowed : public ::testing::TestWithParam<bool>, protected LowRaceWindow {
protected:
    void SetUp() override {
        open(kWidth, kHeight, GetParam());
    }
    void TearDown() override { close(); }

    // Draws the moment again as it stands and reads it back (kept as a PNG in
    // $FLIPSIDE_SHOT_DIR when that is set).
    PixelImage redraw(const char* name) {
        PixelImage shot = draw();
        if (const char* dir = std::getenv("FLIPSIDE_SHOT_DIR")) shot.savePng(std::string(dir) + "/" + name + ".png");
        return shot;
    }
};

TEST_P(LowRaceWindowed, ASceneDrawnSmallerIsStretchedUnderAWholeHud) {
    gl->setRenderScale(0.75f);
    engine->runFrames(120);
    ASSERT_EQ(rs->screenWidth(), kWidth);
    ASSERT_EQ(rs->screenHeight(), kHeight);
    EXPECT_EQ(gl->sceneWidthLastFrame(), 960);
    EXPECT_EQ(gl->sceneHeightLastFrame(), 540);
    EXPECT_GT(rs->stats().meshesDrawn, 20) << "the race's track and scenery were drawn";
    const PixelImage stretched = redraw("race-scene-stretched");

    // The very same moment at the window's size, twice.
    gl->setRenderScale(1.0f);
    const PixelImage whole = redraw("race-scene-whole");
    EXPECT_EQ(gl->sceneWidthLastFrame(), kWidth);
    EXPECT_EQ(gl->sceneHeightLastFrame(), kHeight);
    const PixelImage wholeAgain = redraw("race-scene-whole-again");

    const Comparison same = compare(whole, wholeAgain);
    EXPECT_EQ(same.sceneChanged, 0) << "a frame drawn twice comes out the same";
    EXPECT_EQ(same.hudGlyphsKept, same.hudGlyphPixels);

    const Comparison c = compare(whole, stretched);
    EXPECT_GT(c.hudGlyphPixels, 400) << "the HUD's texts show in its rows";
    EXPECT_EQ(c.hudGlyphsKept, c.hudGlyphPixels) << "the HUD is drawn at the window's size, not stretched";
    EXPECT_GT(c.sceneChanged, 1000) << "the scene's edges are those of a smaller picture stretched";
}

// Where the stretch would cost more than it saves, Low draws the scene at the window's size.
TEST_P(LowRaceWindowed, ASoftwareRendererDrawsTheSceneWhole) {
    engine->runFrames(120);
    ASSERT_TRUE(gl->softwareRenderer()) << "these tests draw with Mesa's software renderer";
    EXPECT_FLOAT_EQ(gl->renderScale(), 1.0f);
    EXPECT_EQ(gl->sceneWidthLastFrame(), kWidth);
    EXPECT_EQ(gl->sceneHeightLastFrame(), kHeight);
}

INSTANTIATE_TEST_SUITE_P(GlApis, LowRaceWindowed, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Gles3" : "DesktopGl"; });

}  // namespace
