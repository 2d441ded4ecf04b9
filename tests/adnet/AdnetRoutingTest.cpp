// Which network serves an interstitial or a rewarded advert: the mediation network when it has
// one ready, the mobile-ads wrapper otherwise, nothing when neither has one.
#include "sdk/AdMediation.h"
#include "tests/adnet/AdnetFixture.h"

using namespace engine;
namespace M = sdk::AdMediation;

namespace {

// Each row sets both networks' fill rates, where 1 fills every request and 0 none, and names the
// network that must serve. MediationReady fills both, so it is the row that shows mediation is
// preferred; the other rows take one network away at a time.
struct Route {
    const char* name;
    double mediationFill, mobileAdsFill;
    enum { Mediation, MobileAds, Neither } serves;
};

// Test names show the case by name, not its bytes.
void PrintTo(const Route& c, std::ostream* os) { *os << c.name; }

const Route kRoutes[] = {
    {"MediationReady", 1, 1, Route::Mediation},
    {"OnlyMobileAdsReady", 0, 1, Route::MobileAds},
    {"NeitherReady", 0, 0, Route::Neither},
};

// GoogleTest accepts only letters, digits and underscores in a parameter name, and each must be
// unique within the suite, so new rows in kRoutes must keep to that.
std::string routeName(const testing::TestParamInfo<Route>& info) { return info.param.name; }

class AdnetInterstitialRoute : public AdnetTest, public testing::WithParamInterface<Route> {};
class AdnetRewardedRoute : public AdnetTest, public testing::WithParamInterface<Route> {};

}  // namespace

TEST_P(AdnetInterstitialRoute, ServedByTheFirstNetworkWithOneReady) {
    const Route& r = GetParam();
    settings.mediationInterstitial.fill = r.mediationFill;
    settings.interstitial.fill = r.mobileAdsFill;
    AdsManager& m = start();
    ASSERT_TRUE(controller().isInitialize);
    // Clearing the log and taking the load counter as a baseline leaves start-up out of the
    // checks: what is counted below comes from Intersitial() alone.
    Debug::clearCapture();
    const int loadsBefore = M::counters().interstitialLoads;

    m.Intersitial();

    EXPECT_EQ(countLines("Interstitial"), 1) << "logged whichever way it went";
    EXPECT_EQ(countLines("adsmanger"), r.serves == Route::Mediation ? 1 : 0);
    EXPECT_EQ(countLines("Showing interstitial ad."), r.serves == Route::MobileAds ? 1 : 0);
    // OnlyMobileAdsReady expects a load too: mediation is asked for its next interstitial even
    // though the other network serves this one. Only the MediationReady row expects 0.
    EXPECT_EQ(M::counters().interstitialLoads - loadsBefore, r.serves == Route::Mediation ? 0 : 1)
        << "without a mediation interstitial one is asked for at once";
    EXPECT_EQ(countLines("Loading the interstitial ad."), r.serves == Route::Neither ? 1 : 0)
        << "asking the mobile-ads wrapper with none ready starts its load";
    EXPECT_EQ(m.IsAdShow, r.serves != Route::Neither) << "an advert shown by the game blocks the next app-open advert";
    EXPECT_EQ(sdk::testAdvertsShowing(), r.serves == Route::Neither ? 0 : 1);
}

TEST_P(AdnetRewardedRoute, ServedByTheFirstNetworkWithOneReady) {
    const Route& r = GetParam();
    settings.mediationRewarded.fill = r.mediationFill;
    settings.rewarded.fill = r.mobileAdsFill;
    AdsManager& m = start();
    Debug::clearCapture();
    const int mediationShows = M::counters().rewardedVideoShows;
    // Keeps every answer rather than the last, so a second call of the callback fails the
    // comparisons just as a missing one does.
    std::vector<bool> answers;

    m.Rewarded([&answers](bool v) { answers.push_back(v); });

    EXPECT_EQ(M::counters().rewardedVideoShows - mediationShows, r.serves == Route::Mediation ? 1 : 0);
    EXPECT_EQ(sdk::testAdvertsShowing(), r.serves == Route::Neither ? 0 : 1);
    // With no advert there is no countdown to wait for and nothing to close, so this row ends
    // here.
    if (r.serves == Route::Neither) {
        EXPECT_EQ(answers, std::vector<bool>{false}) << "answered before Rewarded returns";
        EXPECT_EQ(countLines("Loading the rewarded ad."), 1) << "the mobile-ads query starts a load";
        EXPECT_FALSE(m.IsAdShow);
        return;
    }
    EXPECT_TRUE(answers.empty()) << "the outcome comes when the advert has played";
    EXPECT_TRUE(m.IsAdShow);
    // Steps past the countdown while the advert is still open. The list is compared again after
    // closeAdvert(), so closing must not answer a second time.
    seconds(1.1f);
    EXPECT_EQ(answers, std::vector<bool>{true}) << "the reward is granted at the end of the countdown";
    EXPECT_TRUE(closeAdvert());
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(sdk::testAdvertsShowing(), 0);
}

INSTANTIATE_TEST_SUITE_P(Networks, AdnetInterstitialRoute, testing::ValuesIn(kRoutes), routeName);
INSTANTIATE_TEST_SUITE_P(Networks, AdnetRewardedRoute, testing::ValuesIn(kRoutes), routeName);
