// Text on a real window: the glyphs the UI lays out come out as dark pixels in a screenshot,
// exactly where the text stands and nowhere else. Runs under its own Xvfb (CTest).
//
// This file takes screenshots, so it uses no UI Image widget: RenderSystem.h brings the
// screenshot type, which is also named PixelImage.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

float luma(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

TEST(UiWindowed, TextShowsAsDarkPixelsWhereItIsLaidOut) {
    Debug::setEcho(false);
    WindowSettings settings;
    settings.vsync = false;
    settings.msaaSamples = 0;
    std::string error;
    std::unique_ptr<Window> window = Window::open(settings, &error);
    ASSERT_TRUE(window) << error;
    {
        Engine engine;
        RenderSystem& rs = engine.subsystem<RenderSystem>();
        Window* w = window.get();
        rs.setBackend(std::make_unique<GlBackend>([w](int& width, int& height) { w->drawableSize(width, height); }));

        GameObject* eye = GameObject::create("Camera");
        Camera* camera = eye->addComponent<Camera>();
        camera->setClearFlags(CameraClearFlags::SolidColor);
        camera->setBackgroundColor(Color::white());

        GameObject* root = GameObject::create("Canvas");
        root->addComponent<RectTransform>();
        root->addComponent<Canvas>();
        GameObject* label = GameObject::create("Title", root->transform());
        RectTransform* rt = label->addComponent<RectTransform>();
        rt->sizeDelta = {1400, 300};
        Text* text = label->addComponent<Text>();
        text->text = "FLIPSIDE\nMOTO";
        text->fontSize = 120;
        text->fontStyle = FontStyle::Bold;
        text->alignment = TextAnchor::MiddleCenter;
        text->color = Color::black();

        engine.runFrames(2);
        PixelImage shot;
        ASSERT_TRUE(rs.captureFrame(shot)) << "the GL backend reads back the frame";
        window->swap();
        ASSERT_EQ(shot.width, rs.screenWidth());
        ASSERT_EQ(shot.height, rs.screenHeight());

        // Where the glyphs were laid out, in window pixels.
        const Text::Layout layout = text->layoutText();
        ASSERT_EQ(layout.lineCount, 2);
        const Affine2D toScreen = rt->layout().toScreen;
        const Vector2 lo = toScreen.apply({layout.bounds.x, layout.bounds.y});
        const Vector2 hi = toScreen.apply({layout.bounds.x + layout.bounds.width, layout.bounds.y + layout.bounds.height});

        int darkInside = 0, darkOutside = 0, inside = 0;
        int minX = shot.width, maxX = -1, minY = shot.height, maxY = -1;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) {
                const bool in = x >= lo.x - 2 && x <= hi.x + 2 && y >= lo.y - 2 && y <= hi.y + 2;
                const bool dark = luma(shot.pixel(x, y)) < 0.35f;
                inside += in;
                if (!dark) continue;
                (in ? darkInside : darkOutside)++;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        EXPECT_GT(darkInside, inside / 10) << "the letters are drawn in black on the white screen";
        EXPECT_EQ(darkOutside, 0) << "nothing dark appears away from the text";
        // The ink spans the two lines: its top is near the text's top, its bottom near the bottom.
        EXPECT_NEAR(maxY, hi.y, 30) << "the first line's caps reach the top of the text block";
        EXPECT_NEAR(minY, lo.y, 40) << "the second line sits at the bottom of the text block";
        EXPECT_NEAR((minX + maxX) * 0.5f, shot.width * 0.5f, 6) << "centred text is centred on screen";
    }
}

}  // namespace
