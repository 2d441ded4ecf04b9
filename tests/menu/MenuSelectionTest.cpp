// The mode and level screens of the real menu: locks, button faces, level clicks and paging.
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "menu/LevelSelection.h"
#include "menu/ModeSelection.h"
#include "scenes/art/MenuArt.h"
#include "sdk/AdMediation.h"
#include "tests/menu/MenuSceneFixture.h"

using engine::Prefs;

namespace menutest {
namespace {

using MenuSelection = MenuSceneTest;

// What a level button shows. Completed and Next can be pressed; Locked cannot, and carries the
// lock icon.
enum class Face { Completed, Next, Locked };

// Reads a button's state from its picture, by comparing the texture with those of the three
// sprites of the level screen. The button's target has to be an Image with a sprite. A texture
// that matches none of them fails the test and is then reported as Locked.
Face faceOf(const engine::Button* b, const LevelSelection& s) {
    const auto* image = dynamic_cast<const engine::Image*>(b->target());
    const auto& tex = image->sprite->texture;
    if (tex == s.completed->texture) return Face::Completed;
    if (tex == s.selected->texture) return Face::Next;
    EXPECT_EQ(tex, s.locked->texture);
    return Face::Locked;
}

TEST_F(MenuSelection, LevelButtonsShowCompletedNextAndLockedForTheUnlockValue) {
    struct Case {
        int unlocked;
        int completed;  // buttons 0 .. completed-1 are completed
        int next;       // -1: none
    } cases[] = {{0, 0, 0}, {3, 3, 3}, {10, 10, -1}, {-1, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlocked);
        Prefs::setInt(ProfileKeys::Desert_Unlock, c.unlocked);
        MainmenuController& menu = openMenu();
        menu.StageIndex(0);
        auto* levels = menu.screen[1]->getComponent<LevelSelection>();
        ASSERT_EQ(levels->desertLevel.size(), 10u);
        for (int i = 0; i < 10; ++i) {
            const engine::Button* b = levels->desertLevel[static_cast<std::size_t>(i)].get();
            const Face want = i < c.completed ? Face::Completed : (i == c.next ? Face::Next : Face::Locked);
            EXPECT_EQ(faceOf(b, *levels), want) << "button " << i;
            EXPECT_EQ(b->interactable, want != Face::Locked) << "button " << i;
            // The lock icon is found by position, so it has to stay the first child of its button.
            EXPECT_EQ(b->transform()->getChild(0)->gameObject()->activeSelf(), want == Face::Locked)
                << "lock icon of button " << i;
        }
    }
}

TEST_F(MenuSelection, TheLevelScreenShowsTheChosenEnvironmentsPanel) {
    MainmenuController& menu = openMenu();
    auto* levels = menu.screen[1]->getComponent<LevelSelection>();
    for (int stage = 0; stage < 3; ++stage) {
        // Going back to the mode screen first makes each choice enter the level screen afresh,
        // which is when its panel is picked.
        menu.OpenModes();
        menu.StageIndex(stage);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(levels->stagesScreen[static_cast<std::size_t>(i)]->activeSelf(), i == stage) << stage;
    }
}

TEST_F(MenuSelection, VersusStageShowsNoPanelAndLeavesScrollingAlone) {
    MainmenuController& menu = openMenu();
    // Visits a normal stage first, so the buttons have faces and the scroll flags have values that
    // a wrong refresh would change. The flags are then set to the opposite of what entering the
    // screen sets, a glide to the left. No frame runs after that, so only opening the screen could
    // alter them.
    menu.StageIndex(0);
    auto* levels = menu.screen[1]->getComponent<LevelSelection>();
    levels->scrollbar[0]->setValue(0.6f);
    levels->right = true;
    levels->left = false;
    menu.OpenModes();
    Prefs::setInt(ProfileKeys::Desert_Unlock, 5);  // would change the faces if refreshed
    Prefs::setInt(ProfileKeys::Stage, 3);
    menu.OpenScreen(1);
    for (const auto& panel : levels->stagesScreen) EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(levels->right);
    EXPECT_FALSE(levels->left);
    // With an unlock value of 5, button 3 would count as completed and be pressable. That it is
    // still locked shows the faces date from the first visit.
    EXPECT_FALSE(levels->desertLevel[3]->interactable) << "no button was refreshed";
}

TEST_F(MenuSelection, ALevelClickStoresTheLevelOpensTheLoadingPanelAndAsksForAnInterstitial) {
    struct Case {
        int stage;
        const char* key;
        const char* button;
    } cases[] = {{0, "Desert_No", "DesertLevel3"}, {1, "Snow_No", "SnowLevel1"}, {2, "Ship_No", "ShipLevel2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A value of 4 makes buttons 0 to 4 pressable, which covers the levels clicked in each of
        // the three stages.
        Prefs::setInt(ProfileKeys::Desert_Unlock, 4);
        Prefs::setInt(ProfileKeys::Snow_Unlock, 4);
        Prefs::setInt(ProfileKeys::Ship_Unlock, 4);
        Prefs::setInt(ProfileKeys::Modes, 2);
        MainmenuController& menu = openMenu();
        menu.StageIndex(c.stage);
        engine.runFrames(30);  // the list glides back to its start
        // A copy on purpose: counters() is bound by reference below, and two references could show
        // the same numbers before and after the tap.
        const sdk::AdMediation::Counters before = sdk::AdMediation::counters();
        tap(button(c.button));
        // The last character of the button's name is its level counted from 1, so DesertLevel3
        // gives '3' - '1' = 2, the stored index. This holds for one-digit levels only.
        const int level = c.button[std::string(c.button).size() - 1] - '1';
        EXPECT_EQ(Prefs::getInt(c.key), level);
        EXPECT_TRUE(shown(menu.screen[2])) << "the loading panel";
        const sdk::AdMediation::Counters& after = sdk::AdMediation::counters();
        // Loads and shows are added up, because a request may show an advert that is ready or only
        // start loading one; either counts as asking.
        EXPECT_GT(after.interstitialLoads + after.interstitialShows, before.interstitialLoads + before.interstitialShows)
            << "an interstitial was asked for";
        engine.runFrames(30);
        EXPECT_EQ(activeScene(), "Gameplay") << "the loading panel loads the race";
    }
}

TEST_F(MenuSelection, PagingGlidesToTheEndAndBackAndStops) {
    MainmenuController& menu = openMenu();
    menu.StageIndex(0);
    auto* levels = menu.screen[1]->getComponent<LevelSelection>();
    engine::Scrollbar* bar = levels->scrollbar[0].get();
    engine.runFrames(5);
    EXPECT_FALSE(levels->left) << "entering the screen glides to the start, already there";
    engine::Debug::clearCapture();
    levels->Right();
    engine.runSeconds(4);
    EXPECT_FLOAT_EQ(bar->value(), 1);
    EXPECT_FALSE(levels->right) << "the glide ends on the end";
    // Each step of the glide logs a line, so counting the lines tells how long paging went on. The
    // list is copied here, before more frames can add to it.
    const auto lines = engine::Debug::captured();
    const auto rights = std::count(lines.begin(), lines.end(), "right");
    EXPECT_GT(rights, 3);
    // One more second at the end must add no line: reaching the end has to stop the paging itself,
    // not just hold the bar at 1.
    engine.runSeconds(1);
    EXPECT_EQ(std::count(engine::Debug::captured().begin(), engine::Debug::captured().end(), "right"), rights)
        << "no more paging once at the end";
    levels->Left();
    engine.runSeconds(4);
    EXPECT_FLOAT_EQ(bar->value(), 0);
    EXPECT_FALSE(levels->left);
}

// The stored mode value is the highest open index. With 1, modes 0 and 1 can be pressed and only
// the third shows its lock.
TEST_F(MenuSelection, ModeButtonsUnlockInOrder) {
    for (int m = 0; m <= 2; ++m) {
        SCOPED_TRACE(m);
        Prefs::setInt(ProfileKeys::Modes, m);
        MainmenuController& menu = openMenu();
        menu.OpenModes();
        auto* modes = menu.screen[10]->getComponent<ModeSelection>();
        ASSERT_EQ(modes->modes.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(modes->modes[static_cast<std::size_t>(i)]->interactable, i <= m) << "mode " << i;
            EXPECT_EQ(modes->locks[static_cast<std::size_t>(i)]->gameObject()->activeSelf(), i > m) << "lock " << i;
        }
    }
}

TEST_F(MenuSelection, ChoosingAnEnvironmentOnTheModeScreenOpensItsLevels) {
    Prefs::setInt(ProfileKeys::Modes, 1);
    MainmenuController& menu = openMenu();
    menu.OpenModes();
    // Ship needs a mode value of 2 and the profile has 1. The tap goes through the real touch
    // path, so a disabled button must swallow it and leave the mode screen open.
    tap(button("Ship"));
    EXPECT_EQ(menu.activeScreen(), 10) << "Ship is locked";
    tap(button("Snow"));
    EXPECT_EQ(menu.activeScreen(), 1);
    EXPECT_EQ(Prefs::getInt(ProfileKeys::Stage), 1);
}

}  // namespace
}  // namespace menutest
