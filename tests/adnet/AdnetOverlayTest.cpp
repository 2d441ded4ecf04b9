// The full-screen test adverts on screen: labelled as test adverts, an interstitial closable
// after its countdown, a rewarded one closable at once.
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "sdk/AdMediation.h"
#include "tests/adnet/AdnetFixture.h"

using namespace engine;

using AdnetOverlay = AdnetTest;

TEST_F(AdnetOverlay, AnInterstitialIsLabelledAndClosesWithAButtonAfterItsCountdown) {
    AdsManager& m = start();
    m.Intersitial();
    ASSERT_EQ(sdk::testAdvertsShowing(), 1);
    GameObject* title = GameObject::find("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getComponent<Text>()->text, "TEST ADVERT");
    EXPECT_EQ(GameObject::find("Format")->getComponent<Text>()->text, "Interstitial from Mediation");
    EXPECT_EQ(sdk::testAdvertCloseButton(), nullptr);
    // The fixture's countdown is 0.5 seconds, and the label shows the part second as 1.
    EXPECT_EQ(GameObject::find("Countdown")->getComponent<Text>()->text, "Close in 1");
    // The point is the centre of the 1280 by 720 screen that the fixture sets.
    EXPECT_NE(Engine::current().subsystem<UiSystem>().raycast({640, 360}), nullptr)
        << "the advert covers the game: presses do not reach it";
    // Just past the countdown of 0.5 seconds, so the button that was null above is there.
    seconds(0.55f);
    ASSERT_TRUE(closeAdvert());
    EXPECT_EQ(sdk::testAdvertsShowing(), 0);
    EXPECT_EQ(GameObject::find("Title"), nullptr);
}

TEST_F(AdnetOverlay, TheCountdownRunsWhileTheGameIsPaused) {
    AdsManager& m = start();
    m.Intersitial();
    // Scaled game time stops here, so the countdown can only finish if it does not depend on the
    // time scale.
    Time::setTimeScale(0);
    seconds(0.6f);
    EXPECT_NE(sdk::testAdvertCloseButton(), nullptr) << "a paused game does not hold the advert open";
    // Put back so that the scale does not stay at 0. The check above is an EXPECT, so this line
    // runs even when it fails.
    Time::setTimeScale(1);
}

TEST_F(AdnetOverlay, ShowFailuresRaiseTheNetworksFailureInsteadOfAnOverlay) {
    // With the mediation network empty the request goes to the mobile-ads network, whose advert
    // loads but fails each time it is shown.
    settings.mediationInterstitial.fill = 0;
    settings.interstitial.showFailure = 1;
    AdsManager& m = start();
    // Drops the lines of start-up, including the first load, so the one load counted below is the
    // one that follows the failure.
    Debug::clearCapture();
    m.Intersitial();
    engine_.runFrames(1);
    EXPECT_EQ(sdk::testAdvertsShowing(), 0);
    EXPECT_EQ(countLines("Interstitial ad failed to open full screen content with error : Test advert failed to show"), 1);
    EXPECT_EQ(countLines("Loading the interstitial ad."), 1) << "and a fresh one loads";
}

TEST_F(AdnetOverlay, MobileAdsNotificationsAreLoggedInOrder) {
    settings.mediationInterstitial.fill = 0;
    // The paid line reports millionths: 0.0018 times 1,000,000 is the 1800 expected below.
    settings.interstitial.revenue = 0.0018;
    AdsManager& m = start();
    Debug::clearCapture();
    m.Intersitial();
    engine_.runFrames(1);
    seconds(0.55f);
    ASSERT_TRUE(closeAdvert());
    std::vector<std::string> lines;
    // rfind(text, 0) == 0 tests for a prefix. The "Interstitial ad loaded" line is left out, so
    // the list does not depend on whether the reload has already been answered.
    for (const std::string& l : Debug::captured())
        if ((l.rfind("Interstitial ad", 0) == 0 && l.rfind("Interstitial ad loaded", 0) != 0) ||
            l.rfind("Showing", 0) == 0 || l.rfind("Loading the inter", 0) == 0)
            lines.push_back(l);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Showing interstitial ad.",
                         "Interstitial ad full screen content opened.",
                         "Interstitial ad recorded an impression.",
                         "Interstitial ad paid 1800 USD.",
                         "Interstitial ad full screen content closed.",
                         "Loading the interstitial ad.",
                     }));
}
