// The game end to end, headless: the menu's free-cash button plays a rewarded test advert and
// adds 100 cash; with no advert to be had, the race's free-cash bonus shows the no-internet texts.
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"
#include "menu/MainmenuController.h"
#include "profile/ProfileKeys.h"
#include "race/GameController1.h"
#include "services/DialogBox.h"
#include "scenes/builders/GameScenes.h"
#include "tests/adnet/AdnetFixture.h"

using namespace engine;

namespace {

// The profile is seeded after the base constructor has put the in-memory one in place and before a
// scene loads, so the menu finds a returning player with 500 cash. The scene list is cleared
// before registering and again on destruction, so no scene registered here outlives the test.
class AdnetFreeCash : public AdnetTest {
protected:
    AdnetFreeCash() {
        Prefs::setInt(ProfileKeys::ShowName, 1);  // a returning player: no name panel
        Prefs::setInt(ProfileKeys::Cash, 500);
        SceneManager::clearBuild();
        scenes::registerGameScenes({});
    }
    ~AdnetFreeCash() override { SceneManager::clearBuild(); }

    void openMenu() {
        // Hands over whatever the test body changed in `settings` since the fixture's constructor;
        // it has to come before the load, just as start() does it before making the ads manager.
        sdk::setAdSettings(settings);
        SceneManager::loadScene("MainMenu");
        seconds(1.2f);  // consent and both networks' first loads
    }
    // Null when the object is missing or carries no Button. press() reads through its argument, so
    // it needs a found button.
    Button* freeCashButton() {
        GameObject* o = GameObject::find("FreeCash");
        return o ? o->getComponent<Button>() : nullptr;
    }
};

}  // namespace

TEST_F(AdnetFreeCash, ARewardedTestAdvertAddsOneHundredCash) {
    openMenu();
    Button* button = freeCashButton();
    ASSERT_NE(button, nullptr);
    press(button);
    ASSERT_EQ(sdk::testAdvertsShowing(), 1) << "the free-cash button plays a rewarded advert";
    EXPECT_EQ(MainmenuController::Cash(), 500) << "nothing before the advert has played";
    // Passes the fixture's rewardAfterSeconds of 1.0, so the reward is earned before the advert is
    // closed.
    seconds(1.1f);
    ASSERT_TRUE(closeAdvert());
    EXPECT_EQ(MainmenuController::Cash(), 600);
    // "Free Cash" with a space is the pop-up; "FreeCash" without one is the menu button.
    GameObject* popUp = GameObject::find("Free Cash");
    ASSERT_NE(popUp, nullptr) << "the reward pop-up";
}

TEST_F(AdnetFreeCash, TheRewardNoteReadsAsOneAnswerAndEscClosesIt) {
    openMenu();
    press(freeCashButton());
    seconds(1.1f);
    ASSERT_TRUE(closeAdvert());
    engine_.runFrames(1);
    GameObject* popUp = GameObject::find("Free Cash");
    ASSERT_NE(popUp, nullptr);
    auto* box = popUp->getComponent<DialogBox>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->positiveButton && box->negativeButton);
    // Only red, green and blue are compared below; alpha may differ.
    const Color claim = box->positiveButton->targetGraphic->color, yes = box->negativeButton->targetGraphic->color;
    EXPECT_TRUE(claim.r == yes.r && claim.g == yes.g && claim.b == yes.b)
        << "\"Claim\" and \"Yes\" both only close the note: one colour, not a green and a red answer";

    // The key stays down for one frame so that a frame sees the press, and the frames after the
    // release let the note go before it is looked up.
    Input::system().keyDown(KeyCode::Escape);
    engine_.runFrames(1);
    Input::system().keyUp(KeyCode::Escape);
    engine_.runFrames(2);
    EXPECT_EQ(GameObject::find("Free Cash"), nullptr) << "Esc closes the note";
    ASSERT_TRUE(MainmenuController::Instance);
    EXPECT_EQ(MainmenuController::Instance->activeScreen(), 0) << "and only the note: the menu stays on its screen";
    EXPECT_EQ(MainmenuController::Cash(), 600);
}

TEST_F(AdnetFreeCash, WithNoAdvertToBeHadCashStaysAndTheRaceSaysNoInternet) {
    // Both networks have to be empty: with only the mediation one at 0, the request would fall
    // through to the mobile-ads network.
    settings.mediationRewarded.fill = 0;
    settings.rewarded.fill = 0;
    openMenu();
    press(freeCashButton());
    seconds(1.5f);
    EXPECT_EQ(sdk::testAdvertsShowing(), 0);
    EXPECT_EQ(MainmenuController::Cash(), 500) << "no advert, no cash";

    SceneManager::loadScene("Gameplay");
    engine_.runFrames(3);
    ASSERT_TRUE(GameController1::instance);
    // The handler is called directly; with both fills still 0 the race finds no advert either.
    GameController1::instance->OnFreeCash();
    engine_.runFrames(1);
    ASSERT_TRUE(GameController1::instance->Title);
    EXPECT_EQ(GameController1::instance->Title->text, "No Internet");
    EXPECT_EQ(GameController1::instance->Message->text, "Please Check Your Internet Connection.");
    // Read from the profile, since the menu scene has been replaced by the race.
    EXPECT_EQ(Prefs::getInt(ProfileKeys::Cash), 500);
}

TEST_F(AdnetFreeCash, PausingTheRaceShowsARectangleBannerUntilItResumes) {
    openMenu();
    SceneManager::loadScene("Gameplay");
    engine_.runFrames(3);
    ASSERT_TRUE(GameController1::instance);
    EXPECT_FALSE(controller().rectBannerView) << "no rectangle banner while riding";
    GameController1::instance->PauseButton();
    engine_.runFrames(2);
    EXPECT_TRUE(controller().rectBannerView) << "the pause panel asks for one";
    GameController1::instance->ResumeButton();
    engine_.runFrames(2);
    EXPECT_FALSE(controller().rectBannerView) << "and removes it when the race goes on";
}
