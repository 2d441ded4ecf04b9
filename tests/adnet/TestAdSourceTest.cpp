// The deterministic test adverts: fill by rate per network and format, answers after their
// latency, advert information with each advert, show failures and rewards by rate.
#include "tests/adnet/AdnetFixture.h"

using sdk::AdFormat;
using sdk::AdNetwork;

using TestAdSourceLoads = AdnetTest;

TEST_F(TestAdSourceLoads, EachNetworkAndFormatFillsByItsOwnRate) {
    settings.of(AdNetwork::Mediation, AdFormat::Interstitial).fill = 0.5;
    settings.of(AdNetwork::MobileAds, AdFormat::Interstitial).fill = 0;
    sdk::setAdSettings(settings);
    sdk::TestAdSource source;
    std::vector<std::string> got;
    auto ask = [&](AdNetwork n, AdFormat f) {
        // Records one word per answer in the order the answers arrive, so a single list checks
        // both the outcome and the order across the two networks.
        source.request(n, f, "unit", [&got](sdk::AdFill fill) { got.push_back(fill.filled ? "ad" : fill.error); });
    };
    for (int i = 0; i < 3; ++i) {
        ask(AdNetwork::Mediation, AdFormat::Interstitial);
        ask(AdNetwork::MobileAds, AdFormat::Interstitial);
    }
    EXPECT_TRUE(got.empty()) << "answers come later, on the main loop";
    engine_.runFrames(1);
    // The requests alternate, so mediation's answers are the first, third and fifth: "ad", "No
    // fill", "ad", which is a rate of 0.5 starting with a fill. The mobile-ads answers between
    // them are all "No fill" at rate 0, and they do not disturb mediation's alternation.
    EXPECT_EQ(got, (std::vector<std::string>{"ad", "No fill", "No fill", "No fill", "ad", "No fill"}));
}

TEST_F(TestAdSourceLoads, AnswersArriveAfterTheirLatency) {
    settings.banner.latencySeconds = 0.5;
    sdk::setAdSettings(settings);
    sdk::TestAdSource source;
    bool answered = false;
    source.request(AdNetwork::MobileAds, AdFormat::Banner, "unit", [&](sdk::AdFill) { answered = true; });
    // The two runs lie either side of the 0.5 s latency: 0.4 s is too early, and 0.4 + 0.2 = 0.6 s
    // is past it.
    engine_.runSeconds(0.4f, 0.02f);
    EXPECT_FALSE(answered);
    engine_.runSeconds(0.2f, 0.02f);
    EXPECT_TRUE(answered);
}

TEST_F(TestAdSourceLoads, AdvertsCarryTheirInformationAndTheOffSwitchStopsThem) {
    settings.mediationRewarded.revenue = 0.0125;
    sdk::setAdSettings(settings);
    sdk::TestAdSource source;
    std::vector<sdk::AdFill> fills;
    source.request(AdNetwork::Mediation, AdFormat::RewardedVideo, "key", [&](sdk::AdFill f) { fills.push_back(f); });
    // The switch goes off after the first request but before any frame has run. The first request
    // still fills, so a request is settled by the settings in force when it was made, not when its
    // answer is delivered.
    settings.testAdverts = false;
    sdk::setAdSettings(settings);
    source.request(AdNetwork::Mediation, AdFormat::RewardedVideo, "key", [&](sdk::AdFill f) { fills.push_back(f); });
    engine_.runFrames(1);
    ASSERT_EQ(fills.size(), 2u);
    ASSERT_TRUE(fills[0].filled);
    EXPECT_EQ(fills[0].info.adNetwork, "FlipsideTestNetwork");
    EXPECT_EQ(fills[0].info.instanceName, "mediation-rewarded-video-test");
    EXPECT_EQ(fills[0].info.adUnit, "REWARDED_VIDEO");
    EXPECT_EQ(fills[0].info.revenue, 0.0125);
    EXPECT_FALSE(fills[1].filled);
    EXPECT_EQ(fills[1].error, "Test adverts are off");
}

TEST_F(TestAdSourceLoads, ShowsFailAndEarnByTheirRates) {
    settings.rewarded.showFailure = 0.5;
    settings.rewarded.earn = 0.5;
    sdk::setAdSettings(settings);
    sdk::TestAdSource source;
    std::vector<std::string> plans;
    for (int i = 0; i < 6; ++i) {
        // A plan is returned at once, with no frame to run. If failed shows used up turns of the
        // earn rate, shows 1, 3 and 5 would take the earning turns and shows 2, 4 and 6 would all
        // read "no reward"; the expected list rules that out.
        const sdk::AdShowPlan p = source.planShow(AdNetwork::MobileAds, AdFormat::RewardedVideo);
        plans.push_back(p.fails ? "fails" : p.earns ? "earns" : "no reward");
    }
    // Failures take every other show; of the shows that open, every other one earns.
    EXPECT_EQ(plans, (std::vector<std::string>{"fails", "earns", "fails", "no reward", "fails", "earns"}));
}
