// Picture quality: which renderers count as software, what Auto chooses and when it steps
// down, and the overlay layer that hides everything drawn before it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/OverlayCover.h"
#include "engine/render/PictureQuality.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace {

using engine::PictureQuality;
using engine::QualityGovernor;

// Checks how the picture level is chosen and what follows from it. The renderer's name decides
// whether it counts as software, and that flag together with the player's setting gives
// QualityGovernor its starting level. Under Auto, windows of late frames then lower the level, and
// effectsOf turns a level into samples, scale and sky. The second half builds UI draw lists by
// hand and asks findOverlayCover from which batch on the screen is fully hidden.
TEST(RenderPictureQuality, SoftwareRenderersAreRecognisedByName) {
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"Mali-G78", false},
    };
    // One of the hardware names contains LLVM too, so a match on that word alone would send a real
    // graphics chip to the software path.
    for (const auto& c : cases) EXPECT_EQ(engine::isSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

// Levels are stored as 0 to 3. The values just outside, -1 and 4, fall back to Auto instead of
// being cast to a level that does not exist.
TEST(RenderPictureQuality, StoredNumbersOutsideTheLevelsReadAsAuto) {
    EXPECT_EQ(engine::pictureQualityFromInt(0), PictureQuality::Auto);
    EXPECT_EQ(engine::pictureQualityFromInt(1), PictureQuality::Low);
    EXPECT_EQ(engine::pictureQualityFromInt(3), PictureQuality::High);
    EXPECT_EQ(engine::pictureQualityFromInt(4), PictureQuality::Auto);
    EXPECT_EQ(engine::pictureQualityFromInt(-1), PictureQuality::Auto);
}

TEST(RenderPictureQuality, EachLevelDrawsWhatItCosts) {
    const struct {
        PictureQuality level;
        bool software;
        int samples;
        float scale;
        bool simpleSky;
    } cases[] = {
        // A graphics chip at Low fills fewer pixels: the scene is stretched under a whole UI.
        {PictureQuality::Low, false, 0, 0.75f, true},
        // A software renderer would spend a pass over every pixel on the stretch: whole.
        {PictureQuality::Low, true, 0, 1.0f, true},
        {PictureQuality::Medium, false, 2, 1.0f, false},
        {PictureQuality::Medium, true, 2, 1.0f, false},
        {PictureQuality::High, false, 4, 1.0f, false},
        {PictureQuality::High, true, 4, 1.0f, false},
    };
    // Auto is not in the table, because the governor has turned it into a concrete level before
    // effects are looked up. The software flag changes the outcome at Low only, where the scale is
    // 1 instead of 0.75.
    for (const auto& c : cases) {
        const engine::QualityEffects e = engine::effectsOf(c.level, c.software);
        SCOPED_TRACE(std::string(engine::pictureQualityName(c.level)) + (c.software ? " software" : " chip"));
        EXPECT_EQ(e.msaaSamples, c.samples);
        EXPECT_FLOAT_EQ(e.renderScale, c.scale);
        EXPECT_EQ(e.simpleSky, c.simpleSky);
    }
}

// Feeds `frames` frames of `seconds` each; returns the level after them.
PictureQuality feed(QualityGovernor& governor, int frames, double seconds) {
    // The governor is not reset here, so repeated calls continue the same run and a level reached
    // earlier carries over.
    for (int i = 0; i < frames; ++i) governor.frame(seconds);
    return governor.level();
}

TEST(RenderPictureQuality, AutoStartsFromTheRendererAndStepsDownOnMissedFrames) {
    // The frame times are derived from the governor's own constants, so the cases keep their
    // meaning when the budget or the limit is tuned: one is clearly within budget, the other
    // clearly missed.
    const double onTime = QualityGovernor::kFrameBudget * 0.9;
    const double late = QualityGovernor::kMissedFrame * 1.5;
    const int window = QualityGovernor::kWindowFrames;
    const struct {
        const char* name;
        PictureQuality setting;
        bool software;
        std::vector<double> windows;  // one frame time per window of frames
        PictureQuality expected;
    } cases[] = {
        {"a graphics chip starts high", PictureQuality::Auto, false, {}, PictureQuality::High},
        {"a software renderer starts low", PictureQuality::Auto, true, {}, PictureQuality::Low},
        {"frames on time keep high", PictureQuality::Auto, false, {onTime, onTime, onTime}, PictureQuality::High},
        {"a late window steps to medium", PictureQuality::Auto, false, {late}, PictureQuality::Medium},
        {"two late windows reach low", PictureQuality::Auto, false, {late, late}, PictureQuality::Low},
        {"low is the floor", PictureQuality::Auto, false, {late, late, late, late}, PictureQuality::Low},
        {"a fixed setting ignores frame times", PictureQuality::High, true, {late, late}, PictureQuality::High},
        {"a fixed low stays low", PictureQuality::Low, false, {onTime}, PictureQuality::Low},
    };
    // Each number in windows stands for a full window of equal frames, and a late window costs one
    // level: High, Medium, Low, then no further. An empty list tests what configure() chooses by
    // itself.
    for (const auto& c : cases) {
        QualityGovernor governor;
        governor.configure(c.setting, c.software);
        for (const double seconds : c.windows) feed(governor, window, seconds);
        EXPECT_EQ(governor.level(), c.expected) << c.name;
        // Stepping down changes the level but not the setting, so a player who chose Auto still
        // sees Auto.
        EXPECT_EQ(governor.setting(), c.setting) << c.name;
    }
}

// Exactly kAllowedMisses frames are slow and the rest take half the budget. Reaching the allowance
// is therefore still accepted; a step needs more misses than that.
TEST(RenderPictureQuality, AFewSlowFramesInAWindowAreNotEnough) {
    QualityGovernor governor;
    governor.configure(PictureQuality::Auto, false);
    // A scene load and a few hitches: fewer misses than allowed.
    for (int i = 0; i < QualityGovernor::kWindowFrames; ++i)
        governor.frame(i < QualityGovernor::kAllowedMisses ? 0.3 : QualityGovernor::kFrameBudget * 0.5);
    EXPECT_EQ(governor.level(), PictureQuality::High);
}

// A fixed setting is used because its level does not depend on the renderer, so both values must
// survive the change of backend.
TEST(RenderPictureQuality, TheRenderSystemKeepsTheSettingAcrossBackends) {
    engine::Engine engine;
    auto& rs = engine.subsystem<engine::RenderSystem>();
    EXPECT_EQ(rs.pictureQuality(), PictureQuality::Auto);
    rs.setPictureQuality(PictureQuality::Medium);
    rs.setBackend(std::make_unique<engine::NullBackend>());
    EXPECT_EQ(rs.pictureQuality(), PictureQuality::Medium);
    EXPECT_EQ(rs.pictureLevel(), PictureQuality::Medium);
}

// ---------------------------------------------------------------- overlay cover

engine::UiVertex at(float x, float y, float alpha = 1.0f) { return {x, y, 0, 0, engine::Color{1, 1, 1, alpha}}; }

// Draws a rectangle as two triangles that share the diagonal from (x0, y0) to (x1, y1). The
// default clip means no clipping, and alpha is the same at every corner.
void quad(engine::UiDrawList& list, const engine::Texture* texture, float x0, float y0, float x1, float y1,
          float alpha = 1.0f, engine::Rect clip = {}) {
    list.addTriangle(texture, at(x0, y0, alpha), at(x1, y0, alpha), at(x1, y1, alpha), clip);
    list.addTriangle(texture, at(x0, y0, alpha), at(x1, y1, alpha), at(x0, y1, alpha), clip);
}

TEST(RenderPictureQuality, AnOpaqueFullScreenLayerHidesWhatCameBefore) {
    const auto opaqueTexture = std::make_shared<engine::Texture>(2, 2, engine::Color{0.2f, 0.3f, 0.4f, 1});
    const auto seeThrough = std::make_shared<engine::Texture>(2, 2, engine::Color{0.2f, 0.3f, 0.4f, 0.5f});
    const engine::Texture* white = engine::Texture::white().get();
    // findOverlayCover gets the opacity test as a callable, so it does not have to inspect pixels
    // itself.
    const auto opaque = [](const engine::Texture& t) { return engine::textureIsOpaque(t); };
    const int w = 1280, h = 720;

    // batch is compared only when covered is true; the 0 in the other rows is filler.
    struct Case {
        const char* name;
        std::function<void(engine::UiDrawList&)> build;
        bool covered;
        int batch;
    };
    // Each uncovered row with a quad breaks one condition: vertex alpha of 0.5, a texture with
    // alpha 0.5, a right edge at 1278 instead of 1280, or a clip of 100 by 100. A change of
    // texture or clip starts a new batch, which is how the expected batch numbers come about.
    const Case cases[] = {
        {"a backdrop over the screen",
         [&](engine::UiDrawList& l) {
             quad(l, white, 10, 10, 50, 50);
             quad(l, opaqueTexture.get(), 0, 0, w, h);
             quad(l, white, 100, 100, 200, 150);
         },
         true, 1},
        {"a half-transparent dimmer", [&](engine::UiDrawList& l) { quad(l, white, 0, 0, w, h, 0.5f); }, false, 0},
        {"a texture with see-through pixels", [&](engine::UiDrawList& l) { quad(l, seeThrough.get(), 0, 0, w, h); }, false, 0},
        {"a panel short of the edge", [&](engine::UiDrawList& l) { quad(l, white, 0, 0, w - 2, h); }, false, 0},
        {"a clipped layer", [&](engine::UiDrawList& l) { quad(l, white, 0, 0, w, h, 1, engine::Rect{0, 0, 100, 100}); }, false, 0},
        {"the later of two backdrops",
         [&](engine::UiDrawList& l) {
             // This quad alone would count as a cover with batch 0. The expected 2 shows that the
             // last cover wins, since it hides the most.
             quad(l, white, 0, 0, w, h);
             quad(l, white, 5, 5, 10, 10, 0.5f, engine::Rect{0, 0, 100, 100});
             // The layer reaches 4 units past each edge, so covering means reaching the edges at
             // least, not matching them exactly.
             quad(l, opaqueTexture.get(), -4, -4, w + 4, h + 4);
         },
         true, 2},
        {"an empty overlay", [](engine::UiDrawList&) {}, false, 0},
    };
    for (const Case& c : cases) {
        engine::UiDrawList list;
        c.build(list);
        const auto cover = engine::findOverlayCover(list, w, h, opaque);
        ASSERT_EQ(cover.has_value(), c.covered) << c.name;
        // Without a cover there is nothing to dereference, and the assertion above has already
        // checked that this was expected.
        if (!cover) continue;
        EXPECT_EQ(cover->batch, c.batch) << c.name;
        // The cover starts at the first vertex of its batch, so drawing can begin there and skip
        // the vertices before it.
        EXPECT_EQ(cover->firstVertex, list.batches[c.batch].firstVertex) << c.name;
    }
}

}  // namespace
