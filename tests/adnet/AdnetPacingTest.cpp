// Full-screen adverts one at a time, and interstitials paced: a failed ride shows one
// interstitial, not one per network, and RETRY right after it shows none.
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "records/RideInputScript.h"
#include "race/GameController1.h"
#include "ride/Motorcycle_Controller.h"
#include "scenes/builders/GameplayScene.h"
#include "sdk/AdMediation.h"
#include "sdk/MobileAds.h"
#include "tests/adnet/AdnetFixture.h"

using namespace engine;
namespace M = sdk::AdMediation;
namespace A = sdk::MobileAds;

namespace {

using AdnetPacing = AdnetTest;

// Which network has an interstitial ready when the ride fails.
struct Networks {
    const char* name;
    double mediationFill, mobileAdsFill;
};
void PrintTo(const Networks& n, std::ostream* os) { *os << n.name; }
const Networks kNetworks[] = {{"BothNetworks", 1, 1}, {"OnlyMobileAds", 0, 1}};

class AdnetFailedRide : public AdnetTest, public testing::WithParamInterface<Networks> {};

TEST_P(AdnetFailedRide, ShowsOneInterstitialAndRetryRightAfterShowsNone) {
    const Networks& n = GetParam();
    settings.mediationInterstitial.fill = n.mediationFill;
    settings.interstitial.fill = n.mobileAdsFill;
    settings.interstitialPacingSeconds = 8;
    AdsManager& m = start();
    controller().interstitial.HasInterstitial();  // the mobile-ads network loads one
    seconds(1.5f);

    // The real race: the bike rides into test/wall, the rider hits it and the failure sequence
    // asks for an interstitial twice.
    SceneManager::clearBuild();
    SceneManager::addToBuild("MainMenu", [] {});
    SceneManager::addToBuild("Gameplay", [] {
        scenes::GameplayOptions options;
        options.level = "test/wall";
        scenes::buildGameplayScene(options);
    });
    SceneManager::loadScene("Gameplay");
    engine_.tick(0.02f);
    engine_.tick(0);
    records::ScriptedRideInput throttle(records::parseInputScript("throttle 8"));
    Input::system().addSource(&throttle);
    Debug::clearCapture();
    for (int i = 0; i < 600 && !GameController1::instance->levelFail->activeSelf(); ++i) engine_.tick(0.02f);
    throttle.release(Input::system());
    Input::system().removeSource(&throttle);
    ASSERT_TRUE(Motorcycle_Controller::crashed) << "the rider hit the wall";
    ASSERT_TRUE(GameController1::instance->levelFail->activeSelf());
    EXPECT_EQ(countLines("Interstitial"), 1) << "the failure's second request never reaches a network";
    EXPECT_EQ(countLines("Interstitial dropped: an advert is showing"), 1);
    EXPECT_EQ(sdk::testAdvertsShowing(), 1) << "one advert, not one per network";
    EXPECT_TRUE(m.fullScreenShowing());

    // Closed, and RETRY pressed at once: pacing holds the next one back on either network.
    seconds(0.6f);  // the close button shows
    EXPECT_TRUE(closeAdvert());
    seconds(1.5f);  // the mediation network has loaded its next one by now
    EXPECT_FALSE(m.fullScreenShowing());
    GameController1::instance->Replay();
    seconds(0.1f);
    EXPECT_EQ(sdk::testAdvertsShowing(), 0) << "RETRY right after the failure's advert shows none";

    // Once the pacing has run out, the next request shows one again.
    seconds(8.0f);
    m.Intersitial();
    seconds(0.1f);
    EXPECT_EQ(sdk::testAdvertsShowing(), 1);
}

INSTANTIATE_TEST_SUITE_P(Networks, AdnetFailedRide, testing::ValuesIn(kNetworks),
                         [](const testing::TestParamInfo<Networks>& info) { return std::string(info.param.name); });

TEST_F(AdnetPacing, ARewardedRequestWhileAnAdvertShowsIsAnsweredFalseAndLeavesTheShowingOnesReward) {
    settings.interstitialPacingSeconds = 0;
    AdsManager& m = start();
    std::vector<std::string> answers;
    m.Rewarded([&answers](bool v) { answers.push_back(std::string("first ") + (v ? "true" : "false")); });
    ASSERT_EQ(sdk::testAdvertsShowing(), 1);

    m.Rewarded([&answers](bool v) { answers.push_back(std::string("second ") + (v ? "true" : "false")); });
    m.Intersitial();
    EXPECT_EQ(answers, std::vector<std::string>{"second false"}) << "answered at once, no video for it";
    EXPECT_EQ(sdk::testAdvertsShowing(), 1) << "nothing stacks over the rewarded advert";

    seconds(1.1f);
    EXPECT_EQ(answers, (std::vector<std::string>{"second false", "first true"})) << "the watched one still pays";
    EXPECT_TRUE(closeAdvert());
    seconds(0.1f);
    EXPECT_FALSE(m.fullScreenShowing());
}

TEST_F(AdnetPacing, NoAppOpenAdvertOverAnInterstitial) {
    settings.interstitialPacingSeconds = 0;
    AdsManager& m = start();
    seconds(0.5f);  // the app-open advert has loaded
    m.Intersitial();
    ASSERT_EQ(sdk::testAdvertsShowing(), 1);
    m.IsAdShow = false;  // as if the block had been used up: only the rule against stacking is left
    A::notifyAppState(A::AppState::Background);
    A::notifyAppState(A::AppState::Foreground);
    seconds(0.4f);
    EXPECT_EQ(sdk::testAdvertsShowing(), 1);
    EXPECT_EQ(countLines("Showing app open ad."), 0);
}

TEST_F(AdnetPacing, EachTestNetworkRefusesToShowOverAnotherAdvertAndKeepsItsOwn) {
    settings.interstitialPacingSeconds = 0;
    start();
    ASSERT_TRUE(M::isInterstitialReady());
    ASSERT_TRUE(controller().interstitial.HasInterstitial());
    std::vector<std::string> failures;
    const auto id = M::interstitialEvents().onAdShowFailed.subscribe(
        [&failures](M::AdError e, sdk::AdInfo) { failures.push_back(e.description); });

    // The mobile-ads interstitial is up; the mediation network is asked to show over it.
    controller().interstitial.interstitialAd->show();
    ASSERT_EQ(sdk::testAdvertsShowing(), 1);
    M::showInterstitial();
    seconds(0.1f);
    EXPECT_EQ(sdk::testAdvertsShowing(), 1);
    EXPECT_EQ(failures, std::vector<std::string>{sdk::TestAdSource::kAnotherAdvertShowing});
    EXPECT_TRUE(M::isInterstitialReady()) << "the refused advert stays ready";
    M::interstitialEvents().onAdShowFailed.unsubscribe(id);
}

// The first interstitial comes from one network, the next request finds the other (or the
// same) ready a while later.
struct Pacing {
    const char* name;
    double firstMediationFill;  // 0: the first one is the mobile-ads network's
    double pacing;
    float wait;
    bool shows;
};
void PrintTo(const Pacing& p, std::ostream* os) { *os << p.name; }
const Pacing kPacing[] = {
    {"MediationWithinPacing", 1, 5, 2, false},
    {"MediationAfterPacing", 1, 5, 5.2f, true},
    {"MobileAdsThenMediationWithinPacing", 0, 5, 2, false},
    {"MobileAdsThenMediationAfterPacing", 0, 5, 5.2f, true},
    {"NoPacing", 1, 0, 1.2f, true},
};

class AdnetInterstitialPacing : public AdnetTest, public testing::WithParamInterface<Pacing> {};

TEST_P(AdnetInterstitialPacing, HoldsBackTheNextInterstitialOfEitherNetworkForItsSeconds) {
    const Pacing& c = GetParam();
    settings.mediationInterstitial.fill = c.firstMediationFill;
    settings.interstitialPacingSeconds = c.pacing;
    AdsManager& m = start();
    controller().interstitial.HasInterstitial();
    seconds(0.2f);
    m.Intersitial();
    ASSERT_EQ(sdk::testAdvertsShowing(), 1);
    EXPECT_EQ(countLines("Showing interstitial ad."), c.firstMediationFill > 0 ? 0 : 1);
    seconds(0.6f);  // the close button shows
    EXPECT_TRUE(closeAdvert());

    // From now on the mediation network fills: its next interstitial loads a second later.
    settings.mediationInterstitial.fill = 1;
    sdk::setAdSettings(settings);
    seconds(c.wait);
    ASSERT_TRUE(M::isInterstitialReady());
    const int shows = M::counters().interstitialShows;
    m.Intersitial();
    seconds(0.1f);
    EXPECT_EQ(M::counters().interstitialShows, shows + 1) << "the mediation network is asked";
    EXPECT_EQ(sdk::testAdvertsShowing(), c.shows ? 1 : 0);
    EXPECT_EQ(M::isInterstitialReady(), !c.shows) << "an interstitial held back stays ready";
    EXPECT_FALSE(c.shows && !m.fullScreenShowing());
    EXPECT_FALSE(!c.shows && m.fullScreenShowing()) << "a refused show ends at once";
}

INSTANTIATE_TEST_SUITE_P(Table, AdnetInterstitialPacing, testing::ValuesIn(kPacing),
                         [](const testing::TestParamInfo<Pacing>& info) { return std::string(info.param.name); });

}  // namespace
