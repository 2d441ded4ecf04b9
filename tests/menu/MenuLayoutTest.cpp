// The menu's layout: every text is legible in a 1280×720 window, every button sits inside the
// window, and every screen but the loading screen has a way back that Esc reaches.
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigation.h"
#include "tests/menu/MenuSceneFixture.h"

namespace menutest {
namespace {

using MenuLayout = MenuSceneTest;

constexpr float kMinTextPixels = 12;

TEST_F(MenuLayout, EveryTextIsAtLeastTwelvePixelsTallAt1280x720) {
    engine.subsystem<engine::UiSystem>().setScreenSize({1280, 720});
    openMenu();
    int checked = 0;
    for (engine::GameObject* o : engine::GameObject::allLoaded(true))
        for (engine::Text* t : o->getComponents<engine::Text>()) {
            engine::Canvas* canvas = t->rectTransform()->canvas();
            ASSERT_NE(canvas, nullptr) << o->name();
            const float px = static_cast<float>(t->bestFit ? t->minSize : t->fontSize) * canvas->scaleFactorFor({1280, 720});
            EXPECT_GE(px, kMinTextPixels) << o->name() << " \"" << t->text << "\"";
            ++checked;
        }
    EXPECT_GT(checked, 50);
}

TEST_F(MenuLayout, EveryScreenKeepsItsButtonsInsideTheWindow) {
    engine.subsystem<engine::UiSystem>().setScreenSize({1280, 720});
    MainmenuController& menu = openMenu();
    auto inside = [](engine::Button* b) {
        const engine::Rect r = b->rectTransform()->screenRect();
        return r.x >= 0 && r.y >= 0 && r.x + r.width <= 1280 && r.y + r.height <= 720;
    };
    for (int i = 0; i < 13; ++i) {
        menu.OpenScreen(i);
        for (engine::Button* b : menu.screen[static_cast<std::size_t>(i)]->getComponentsInChildren<engine::Button>()) {
            // Buttons scrolling inside a list's window (levels, store offers) may lie outside it;
            // the list itself and its arrows are checked.
            if (b->gameObject()->getComponentInParent<engine::ScrollRect>()) continue;
            EXPECT_TRUE(inside(b)) << "screen " << i << ": " << b->gameObject()->name();
        }
    }
}

TEST_F(MenuLayout, EscapeLeadsBackFromEveryScreenButTheLoadingScreen) {
    MainmenuController& menu = openMenu();
    auto& nav = engine.subsystem<engine::UiNavigation>();
    struct Case {
        int screen;
        int backTo;
    } cases[] = {{0, 4},  {1, 10}, {3, 0}, {4, 0},  {5, 0},   {6, 0},   {7, 6},
                 {8, 0},  {9, 0},  {10, 0}, {11, 0}, {12, 11}};
    for (const Case& c : cases) {
        menu.OpenScreen(c.screen);
        engine.runFrames(1);
        EXPECT_TRUE(nav.back()) << "screen " << c.screen << " has a back button";
        EXPECT_EQ(menu.activeScreen(), c.backTo) << "back from screen " << c.screen;
    }
    // Over the screen, a pop-up's own back button wins.
    menu.OpenScreen(0);
    menu.Openpop();
    engine.runFrames(1);
    EXPECT_TRUE(nav.back());
    EXPECT_FALSE(shown(menu.popUp));
    EXPECT_EQ(menu.activeScreen(), 0);
}

}  // namespace
}  // namespace menutest
