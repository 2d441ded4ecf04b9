// A Low race on a real window, Desert 1 two seconds in. With the 3D scene drawn smaller than
// the window and stretched over it (as a graphics chip does at Low), the scene's buffer is
// three quarters of the window's width and height, the race HUD is drawn at the window's own
// size (its bright glyph pixels are those of the same frame drawn whole) and the scene itself is
// not (its edges differ). The plain sky of Low comes out within a few steps of 255 of the sky
// worked out for every pixel.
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
class LowRaceWindowed : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        Debug::setEcho(false);
        WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.vsync = false;
        settings.msaaSamples = 0;
        settings.gles = GetParam();
        std::string error;
        window = Window::open(settings, &error);
        ASSERT_TRUE(window) << error;
        Prefs::setInt(ProfileKeys::ControlsHelpShown, 1);
        engine = std::make_unique<Engine>();
        rs = &engine->subsystem<RenderSystem>();
        Window* w = window.get();
        auto backend = std::make_unique<GlBackend>([w](int& width, int& height) { w->drawableSize(width, height); });
        gl = backend.get();
        rs->setBackend(std::move(backend));
        rs->setPictureQuality(PictureQuality::Low);
        scenes::GameSceneOptions options;
        options.gameplay.level = "desert/1";
        scenes::registerGameScenes(options);
        SceneManager::loadScene("Gameplay");
    }
    void TearDown() override {
        engine.reset();
        window.reset();
    }

    // Draws the moment again as it stands (no game time passes) and reads it back.
    PixelImage redraw(const char* name) {
        rs->render();
        PixelImage shot;
        EXPECT_TRUE(rs->captureFrame(shot));
        window->swap();
        if (const char* dir = std::getenv("FLIPSIDE_SHOT_DIR")) shot.savePng(std::string(dir) + "/" + name + ".png");
        return shot;
    }

    Prefs::Scope profile{PrefStore::openInMemory()};
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    RenderSystem* rs = nullptr;
    GlBackend* gl = nullptr;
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

TEST_P(LowRaceWindowed, ThePlainSkyLooksLikeTheSkyWorkedOutPerPixel) {
    engine->runFrames(120);
    ASSERT_TRUE(gl->simpleSky()) << "Low draws the plain sky";
    EXPECT_FLOAT_EQ(gl->renderScale(), 1.0f) << "a software renderer draws the scene whole at Low";
    const PixelImage plain = redraw("race-sky-plain");
    gl->setSimpleSky(false);
    const PixelImage perPixel = redraw("race-sky-per-pixel");
    int changed = 0, largest = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int step = largestChannelStep(plain.pixel(x, y), perPixel.pixel(x, y));
            changed += step > 0;
            largest = std::max(largest, step);
        }
    EXPECT_GT(changed, 1000) << "the two skies are worked out apart";
    EXPECT_LE(largest, 6) << "in steps of 255";
}

INSTANTIATE_TEST_SUITE_P(GlApis, LowRaceWindowed, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Gles3" : "DesktopGl"; });

}  // namespace
