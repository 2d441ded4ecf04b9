// What the pending result callback receives for each way a rewarded advert can go, reached
// through the networks' own notifications.
#include "sdk/AdMediation.h"
#include "sdk/Analytics.h"
#include "tests/adnet/AdnetFixture.h"

using namespace engine;

namespace {

struct Outcome {
    const char* name;
    bool fromMediation;  // otherwise only the mobile-ads network fills
    double showFailure, earn;
    enum { Watch, CloseEarly } player;
    // Empty means that the callback is not called at all, which is different from being called
    // with false.
    std::vector<bool> answers;
};

// Test names show the case by name, not its bytes.
void PrintTo(const Outcome& c, std::ostream* os) { *os << c.name; }

// The networks differ when a show fails: the mediation one answers false, the mobile-ads one
// leaves the callback unanswered. An early close goes unanswered on both.
const Outcome kOutcomes[] = {
    {"MediationGrantsTheReward", true, 0, 1, Outcome::Watch, {true}},
    {"MediationFailsToShow", true, 1, 1, Outcome::Watch, {false}},
    {"MediationClosedEarly", true, 0, 1, Outcome::CloseEarly, {}},
    {"MobileAdsGrantsTheReward", false, 0, 1, Outcome::Watch, {true}},
    {"MobileAdsClosedEarly", false, 0, 1, Outcome::CloseEarly, {}},
    {"MobileAdsFailsToShow", false, 1, 1, Outcome::Watch, {}},
    {"MobileAdsWatchedWithoutReward", false, 0, 0, Outcome::Watch, {}},
};

class AdnetRewardOutcome : public AdnetTest, public testing::WithParamInterface<Outcome> {};

}  // namespace

TEST_P(AdnetRewardOutcome, PendingCallbackReceives) {
    const Outcome& o = GetParam();
    // A reference into `settings`, so the edits below reach the chosen network only if they are
    // made before start() applies them.
    sdk::TestAdFormatSettings& used = o.fromMediation ? settings.mediationRewarded : settings.rewarded;
    // At 0 the mediation network has nothing to offer and the request falls to the mobile-ads
    // network.
    settings.mediationRewarded.fill = o.fromMediation ? 1 : 0;
    used.showFailure = o.showFailure;
    used.earn = o.earn;
    AdsManager& m = start();
    std::vector<bool> answers;
    m.Rewarded([&answers](bool v) { answers.push_back(v); });
    EXPECT_TRUE(answers.empty()) << "an advert was ready: nothing is answered at once";

    if (o.player == Outcome::CloseEarly) {
        engine_.runFrames(1);
        EXPECT_TRUE(closeAdvert()) << "a rewarded advert can be closed at once";
    }
    // Passes the 1.0 seconds after which a watched advert pays; for an advert closed early it
    // shows that no late answer comes.
    seconds(1.2f);
    // The result is ignored because there is nothing left to close after an early close or a
    // failed show.
    closeAdvert();
    seconds(0.2f);

    EXPECT_EQ(answers, o.answers);
    // True only for exactly one answer of true. RV_Completed is expected in just those cases,
    // whichever network served the advert.
    const bool granted = o.answers == std::vector<bool>{true};
    EXPECT_EQ(sdk::Analytics::wasSent("RV_Completed"), granted);
    EXPECT_EQ(sdk::testAdvertsShowing(), 0);
}

// The case names become part of the test names, so GoogleTest needs them unique and made of
// letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Table, AdnetRewardOutcome, testing::ValuesIn(kOutcomes),
                         [](const testing::TestParamInfo<Outcome>& i) { return std::string(i.param.name); });

using AdnetRewardReload = AdnetTest;

TEST_F(AdnetRewardReload, AnEarnedMobileAdsRewardAnswersFirstThenReloadsAndReloadsAgainOnClose) {
    settings.mediationRewarded.fill = 0;
    AdsManager& m = start();
    std::vector<std::string> order;
    m.Rewarded([&order](bool v) { order.push_back(v ? "answered true" : "answered false"); });
    // Cleared once the advert is showing, so the load made at start-up is not counted.
    Debug::clearCapture();
    seconds(1.1f);
    for (const std::string& l : Debug::captured())
        if (l == "Loading the rewarded ad.") order.push_back(l);
    EXPECT_EQ(order, (std::vector<std::string>{"answered true", "Loading the rewarded ad."}));
    ASSERT_TRUE(closeAdvert());
    // The capture has not been cleared since the show, so the 2 takes in the load that followed
    // the reward.
    EXPECT_EQ(countLines("Loading the rewarded ad."), 2) << "closing starts the second load";
}
