// The UI reaches the screen through the render system's overlay. This file includes the
// render system, so it uses no Image widget (RenderSystem.h brings a screenshot type of that name).
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

TEST(UiOverlay, TheRenderSystemDrawsTheCanvasesEveryFrame) {
    Debug::setEcho(false);
    Engine engine;
    GameObject* root = GameObject::create("Canvas");
    root->addComponent<RectTransform>();
    root->addComponent<Canvas>();
    GameObject* label = GameObject::create("Label", root->transform());
    Text* text = label->addComponent<Text>();
    text->text = "Hi";
    text->fontSize = 60;

    RenderSystem& rs = engine.subsystem<RenderSystem>();
    engine.runFrames(1);
    EXPECT_EQ(rs.overlay().vertices.size(), 2u * 6u) << "two glyph quads reach the overlay";
    EXPECT_EQ(engine.subsystem<UiSystem>().screenSize(), (Vector2{1280, 720})) << "the null renderer's size";

    root->setActive(false);
    engine.runFrames(1);
    EXPECT_TRUE(rs.overlay().vertices.empty()) << "a hidden canvas leaves the overlay empty";
}

}  // namespace
