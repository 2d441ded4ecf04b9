// A versus fee pays for a race: leaving the versus screen by BACK (a tap or Esc) before the
// race gives it back, once, and shows it in the cash display. The real menu scene and tiers.
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"
#include "menu/Multiplayer.h"
#include "tests/menu/MenuSceneFixture.h"

namespace {

class MenuVersusLeave : public menutest::MenuSceneTest {
protected:
    MenuVersusLeave() { engine::Prefs::setInt(ProfileKeys::ShowName, 1); }

    engine::Button* versesBack() {
        engine::GameObject* screen = find("VersesScreen");
        engine::Transform* back = screen ? screen->transform()->find("Back") : nullptr;
        return back ? back->gameObject()->getComponent<engine::Button>() : nullptr;
    }
    void pickFirstTier() {
        tap(button("Versus"));
        tap(button("VersusTier1"));
        ASSERT_TRUE(find("VersesScreen")->activeSelf()) << "the versus screen after paying";
    }
    void escape() {
        engine::Input::system().keyDown(engine::KeyCode::Escape);
        engine.runFrames(1);
        engine::Input::system().keyUp(engine::KeyCode::Escape);
        engine.runFrames(1);
    }
};

TEST_F(MenuVersusLeave, BackBeforeTheRaceReturnsTheFeeOnce) {
    MainmenuController& menu = openMenu();
    MainmenuController::Cash(2000);
    ASSERT_NE(Multiplayer::instance, nullptr);
    const int fee = Multiplayer::instance->mData.at(0).fee;
    ASSERT_GT(fee, 0) << "the first tier has an entry fee";

    struct Way {
        const char* name;
        std::function<void()> leave;
    } ways[] = {
        {"the BACK button", [this] { tap(versesBack()); }},
        {"Esc", [this] { escape(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        pickFirstTier();
        EXPECT_EQ(MainmenuController::Cash(), 2000 - fee) << "paid on the tier's RACE";
        way.leave();
        EXPECT_TRUE(find("MultiplayerScreen")->activeSelf()) << "back on the tier screen";
        EXPECT_EQ(MainmenuController::Cash(), 2000) << "the fee came back: no race was ridden";
        EXPECT_EQ(menu.mainCoin->text, "2000") << "and the cash display shows it";
    }
    // Nothing is held any more: leaving again from code gives nothing.
    Multiplayer::instance->LeaveVersus();
    EXPECT_EQ(MainmenuController::Cash(), 2000);
}

}  // namespace
