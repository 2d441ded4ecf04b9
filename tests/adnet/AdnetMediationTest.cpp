// The mediation network's notifications: the impression event and its parameters, the
// interstitial reload loop, and a reward whose callback fails.
#include <stdexcept>

#include "sdk/AdMediation.h"
#include "sdk/Analytics.h"
#include "tests/adnet/AdnetFixture.h"

using namespace engine;
namespace M = sdk::AdMediation;
using Params = sdk::Analytics::Parameters;

namespace {

// Keeps only the ad_impression events, in the order sent, so other events such as RV_Completed do
// not disturb a comparison.
std::vector<Params> impressions() {
    std::vector<Params> out;
    for (const auto& e : sdk::Analytics::sentEvents())
        if (e.name == "ad_impression") out.push_back(e.parameters);
    return out;
}

// The value is passed as text because its printed form is part of what is checked: revenue 2.0 has
// to arrive as "2", not "2.0".
Params expected(const std::string& unit, const std::string& format, const std::string& value) {
    return {{"ad_platform", M::kPlatformName}, {"ad_source", "FlipsideTestNetwork"}, {"ad_unit_name", unit},
            {"ad_format", format},            {"currency", "USD"},                  {"value", value}};
}

}  // namespace

using AdnetImpression = AdnetTest;

// Calls the handler directly on a manager from ads(), without start(), because no advert has to
// load or show for this.
TEST_F(AdnetImpression, SixParametersInOrder) {
    AdsManager& m = ads();
    struct Case {
        const char* what;
        std::optional<sdk::AdInfo> info;
        std::vector<Params> sent;
    };
    // Missing revenue and missing information differ: the first still sends an event, with an
    // empty value, while the second sends nothing.
    const Case cases[] = {
        {"with revenue", sdk::AdInfo{"FlipsideTestNetwork", "unit-a", "INTERSTITIAL", 0.0125},
         {expected("unit-a", "INTERSTITIAL", "0.0125")}},
        {"whole revenue", sdk::AdInfo{"FlipsideTestNetwork", "unit-b", "REWARDED_VIDEO", 2.0},
         {expected("unit-b", "REWARDED_VIDEO", "2")}},
        {"without revenue: empty value", sdk::AdInfo{"FlipsideTestNetwork", "unit-c", "INTERSTITIAL", std::nullopt},
         {expected("unit-c", "INTERSTITIAL", "")}},
        {"no information: nothing", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        // Without this each case would also see the events of the cases before it.
        sdk::Analytics::clearSentEvents();
        m.ImpressionSuccessEvent(c.info);
        EXPECT_EQ(impressions(), c.sent) << c.what;
    }
    // The last case cleared the events and sent none, so the list is already empty here; a case
    // added at the end that does send would need a clear before this check. The information is
    // that of the first case, which did send an event, so the flag alone makes the difference.
    m.analyticsInitialized = false;
    m.ImpressionSuccessEvent(cases[0].info);
    EXPECT_TRUE(impressions().empty()) << "dropped before analytics is initialised";
}

TEST_F(AdnetImpression, SentAfterAMediationInterstitialShowsAndAfterAMediationReward) {
    // Two different revenues, so each impression can be matched to its own advert. They are set
    // before start(), which applies them.
    settings.mediationInterstitial.revenue = 0.0021;
    settings.mediationRewarded.revenue = 0.0125;
    AdsManager& m = start();
    sdk::Analytics::clearSentEvents();
    m.Intersitial();
    EXPECT_TRUE(impressions().empty()) << "sent when the network reports the show";
    engine_.runFrames(1);
    EXPECT_EQ(impressions(), std::vector<Params>{expected("mediation-interstitial-test", "INTERSTITIAL", "0.0021")});
    // Passes closeAfterSeconds, 0.5, since an interstitial has no close button before that.
    seconds(0.6f);
    ASSERT_TRUE(closeAdvert());

    sdk::Analytics::clearSentEvents();
    std::vector<std::string> order;
    // This advert was loaded while fill was still 1, so the change to 0 below does not take it
    // away; it only empties the loads that follow.
    m.Rewarded([&](bool v) { order.push_back(v ? "true" : "false"); });
    settings.mediationRewarded.fill = 0;  // the reloads after this one find none
    sdk::setAdSettings(settings);
    seconds(1.1f);
    EXPECT_EQ(order, std::vector<std::string>{"true"});
    EXPECT_EQ(impressions(), std::vector<Params>{expected("mediation-rewarded-video-test", "REWARDED_VIDEO", "0.0125")});
    std::vector<std::string> names;
    for (const auto& e : sdk::Analytics::sentEvents()) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"RV_Completed", "ad_impression"})) << "the reward first";

    // Mobile-ads adverts send no analytics.
    closeAdvert();
    seconds(0.5f);
    // Makes sure the mediation network has run dry, so that the next request is served by the
    // mobile-ads network.
    ASSERT_FALSE(m.HasRewardedVideo());
    sdk::Analytics::clearSentEvents();
    m.Rewarded([](bool) {});
    seconds(1.1f);
    closeAdvert();
    EXPECT_TRUE(impressions().empty());
}

// The callback throws only for an earned reward. The exception must end in the log instead of
// stopping the frame, and the impression must be reported regardless.
TEST_F(AdnetImpression, AFailingRewardCallbackIsLoggedAndTheImpressionStillGoes) {
    AdsManager& m = start();
    sdk::Analytics::clearSentEvents();
    Debug::clearCapture();
    m.Rewarded([](bool earned) {
        if (earned) throw std::runtime_error("the menu was gone");
    });
    // Taken after the request, so a load made by the request itself would not count against the
    // reward.
    const int loads = M::counters().rewardedVideoLoads;
    seconds(1.1f);
    EXPECT_EQ(countLines("Reward not given"), 1);
    EXPECT_EQ(M::counters().rewardedVideoLoads, loads) << "no load requested for that reward";
    EXPECT_EQ(impressions().size(), 1u);
}

using AdnetMediationReload = AdnetTest;

TEST_F(AdnetMediationReload, FailedInterstitialLoadsAreRetriedEverySecondUntilOneFills) {
    settings.mediationInterstitial.fill = 0;
    sdk::setAdSettings(settings);
    // Not start(), which would run 1.2 seconds and so hide the first load at 1 second.
    ads();
    auto loads = [] { return M::counters().interstitialLoads; };
    // The checks fall between loads, away from the whole seconds: 0.9 s sees none, 1.2 s one, 2.2
    // s two and 5.2 s five.
    seconds(0.9f);
    EXPECT_EQ(loads(), 0) << "the first load waits 1 second after start-up";
    seconds(0.3f);
    EXPECT_EQ(loads(), 1);
    seconds(1.0f);
    EXPECT_EQ(loads(), 2);
    seconds(3.0f);
    EXPECT_EQ(loads(), 5) << "one more each second for as long as loads fail";

    settings.mediationInterstitial.fill = 1;
    sdk::setAdSettings(settings);
    seconds(1.1f);
    EXPECT_TRUE(M::isInterstitialReady());
    // The count is read here rather than written as a number, so the checks below depend only on
    // what happens after the fill.
    const int filled = loads();
    seconds(3.0f);
    EXPECT_EQ(loads(), filled) << "a ready interstitial ends the loop";

    ads(false).Intersitial();
    seconds(0.6f);
    ASSERT_TRUE(closeAdvert());
    // The close comes about 0.6 s after the show, so by now about 1.7 s have passed since the show
    // and 1.1 s since the close: both delays of 1 second are over.
    seconds(1.1f);
    EXPECT_EQ(loads(), filled + 2) << "a load 1 second after the show succeeded and another 1 second after the close";
}
