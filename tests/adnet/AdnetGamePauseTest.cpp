// Whatever covers the whole screen (a full-screen test advert, the consent form) pauses the race
// under it, as a phone pauses a game: the player's bike and the opponent stand where they were,
// game time and the race's sequences wait, and everything goes on when the cover goes.
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "profile/ProfileKeys.h"
#include "race/GameController1.h"
#include "scenes/builders/GameScenes.h"
#include "sdk/Consent.h"
#include "tests/adnet/AdnetFixture.h"

using namespace engine;

namespace {

class AdnetGamePause : public AdnetTest {
protected:
    AdnetGamePause() {
        Prefs::setInt(ProfileKeys::ShowName, 1);
        SceneManager::clearBuild();
        scenes::registerGameScenes({});
        settings.interstitialPacingSeconds = 0;
    }
    ~AdnetGamePause() override {
        Input::system().keyUp(KeyCode::UpArrow);
        SceneManager::clearBuild();
    }

    // A versus race on the first tier, the player holding the throttle.
    GameController1& versusRace() {
        Prefs::setInt(ProfileKeys::Stage, 3);
        Prefs::setInt(ProfileKeys::Multiplayer, 0);
        sdk::setAdSettings(settings);
        SceneManager::loadScene("Gameplay");
        seconds(1.5f);  // consent and the networks' first loads; the race is under way
        EXPECT_TRUE(GameController1::instance);
        Input::system().keyDown(KeyCode::UpArrow);
        seconds(1.0f);
        return *GameController1::instance;
    }
    static Vector3 at(const Ref<GameObject>& o) { return o ? o->transform()->position() : Vector3{}; }
};

float apart(Vector3 a, Vector3 b) { return (a - b).magnitude(); }

}  // namespace

TEST_F(AdnetGamePause, AnInterstitialHoldsTheVersusRaceWhereItWasUntilItCloses) {
    GameController1& race = versusRace();
    ASSERT_TRUE(race.aiBody) << "a versus race has an opponent";
    ASSERT_TRUE(race.body);
    const Vector3 opponent = at(race.aiBody), player = at(race.body);
    const double time = Time::time();

    AdsManager::Instance->Intersitial();
    ASSERT_EQ(sdk::testAdvertsShowing(), 1);
    seconds(3.0f);  // the player cannot see or steer
    EXPECT_LT(apart(at(race.aiBody), opponent), 1e-4f) << "the opponent does not ride on under the advert";
    EXPECT_LT(apart(at(race.body), player), 1e-4f) << "nor does the player's bike roll";
    EXPECT_NEAR(Time::time(), time, 0.05) << "game time stands still";

    ASSERT_TRUE(closeAdvert());
    EXPECT_LT(apart(at(race.aiBody), opponent), 0.5f) << "it goes on from where it was";
    seconds(2.0f);
    EXPECT_GT(apart(at(race.aiBody), opponent), 1.0f) << "and the race is running again";
    EXPECT_GT(Time::time(), time + 1.9);
}

TEST_F(AdnetGamePause, TheConsentFormOverARaceHoldsItUntilAnswered) {
    settings.consentRequired = true;
    Prefs::setInt(ProfileKeys::Stage, 0);
    sdk::setAdSettings(settings);
    SceneManager::loadScene("Gameplay");  // as a race started straight from the command line
    Input::system().keyDown(KeyCode::UpArrow);
    seconds(0.5f);
    ASSERT_TRUE(sdk::MobileAds::Consent::formShowing());
    ASSERT_TRUE(GameController1::instance);
    GameController1& race = *GameController1::instance;
    const Vector3 player = at(race.body);
    const double time = Time::time();
    seconds(3.0f);
    EXPECT_LT(apart(at(race.body), player), 1e-4f) << "the bike waits for the answer";
    EXPECT_NEAR(Time::time(), time, 1e-9);

    GameObject* agree = GameObject::find("ConsentAgree");
    ASSERT_NE(agree, nullptr);
    press(agree->getComponent<Button>());
    seconds(1.5f);
    EXPECT_FALSE(sdk::MobileAds::Consent::formShowing());
    EXPECT_GT(apart(at(race.body), player), 0.5f) << "the throttle moves the bike once the form is gone";
}
