// The advert stand-ins: no network has an advert, answers come later on the main loop, and a
// different advert source plugs in without changing them.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "sdk/AdMediation.h"
#include "sdk/MainLoop.h"
#include "sdk/MobileAds.h"

namespace {

// Exercises the advert calls of sdk::AdMediation and sdk::MobileAds against a real engine whose
// frames deliver the answers. A test subscribes or passes callbacks, makes its calls, and then
// runs one frame, which is when the posted answers arrive. The state behind those calls is global,
// so the fixture resets it on the way in and takes any plugged-in source away on the way out.
// FillingSource stands for a network that does have adverts. The last test stays outside the
// fixture because it needs two engines, one after the other.
class AdStandIns : public ::testing::Test {
protected:
    AdStandIns() {
        engine::Debug::setEcho(false);
        // engine_ is a member, so it is already built when this body runs and attach has an engine
        // to work with.
        sdk::AdMediation::reset();
        sdk::MobileAds::resetAll();
        sdk::MainLoop::attach();
    }
    // The source is global: a FillingSource left in place would go on filling the requests of
    // later tests.
    ~AdStandIns() override { sdk::setAdSource(nullptr); }
    engine::Engine engine_;
};

// Fills every request with the same advert.
class FillingSource : public sdk::AdSource {
public:
    // Counts requests of all formats together, so a rewarded video and an interstitial both add to
    // it.
    int requests = 0;
    void request(sdk::AdFormat format, const std::string&, std::function<void(sdk::AdFill)> done) override {
        ++requests;
        // Posting keeps the rule that nothing is answered inside the call. format and done are
        // captured by value because the action runs after request has returned.
        sdk::MainLoop::post([format, done] { done({true, {"TestNetwork", "test", sdk::adFormatName(format), 0.01}, ""}); });
    }
};

}  // namespace

TEST_F(AdStandIns, MediationHasNoAdvertAndSaysSoOnTheNextFrame) {
    namespace M = sdk::AdMediation;
    std::vector<std::string> seen;
    M::interstitialEvents().onAdLoadFailed.subscribe([&](M::AdError e) { seen.push_back("load failed: " + e.description); });
    M::rewardedVideoEvents().onAdUnavailable.subscribe([&] { seen.push_back("rewarded unavailable"); });
    M::rewardedVideoEvents().onAdShowFailed.subscribe([&](M::AdError, sdk::AdInfo) { seen.push_back("show failed"); });

    // init asks for a rewarded video on its own, ahead of the two calls below, which is why
    // "rewarded unavailable" comes first in the list.
    M::init("key");
    M::loadInterstitial();
    M::showRewardedVideo();
    EXPECT_TRUE(seen.empty()) << "nothing is answered inside the call";
    EXPECT_FALSE(M::isInterstitialReady());
    EXPECT_FALSE(M::isRewardedVideoAvailable());
    engine_.runFrames(1);
    // One frame delivers all three answers, in the order of the calls that caused them.
    EXPECT_EQ(seen, (std::vector<std::string>{"rewarded unavailable", "load failed: No fill", "show failed"}));
    EXPECT_EQ(M::counters().interstitialLoads, 1);
    EXPECT_EQ(M::counters().rewardedVideoLoads, 1) << "init loads the first rewarded video by itself";
}

TEST_F(AdStandIns, AnotherAdSourcePlugsIntoTheSameCalls) {
    namespace M = sdk::AdMediation;
    auto source = std::make_shared<FillingSource>();
    // This has to come before init, whose own rewarded request would otherwise go to the default
    // source and leave the count at 2.
    sdk::setAdSource(source);
    std::vector<std::string> ready;
    // The id is kept because it is what unsubscribe takes further down.
    const auto id = M::interstitialEvents().onAdReady.subscribe([&](sdk::AdInfo i) { ready.push_back(i.adUnit); });
    M::init("key");
    M::loadInterstitial();
    engine_.runFrames(1);
    EXPECT_TRUE(M::isInterstitialReady());
    EXPECT_TRUE(M::isRewardedVideoAvailable());
    EXPECT_EQ(ready, std::vector<std::string>{"INTERSTITIAL"});
    M::showInterstitial();
    EXPECT_FALSE(M::isInterstitialReady()) << "an advert is shown once";
    M::interstitialEvents().onAdReady.unsubscribe(id);
    M::loadInterstitial();
    engine_.runFrames(1);
    EXPECT_EQ(ready.size(), 1u) << "unsubscribed";
    // One rewarded request from init and two interstitial loads make 3, so showing the
    // interstitial did not request a new one.
    EXPECT_EQ(source->requests, 3);
}

TEST_F(AdStandIns, MobileAdsLoadsFailAndInitialisationCompletesOnTheMainLoop) {
    namespace A = sdk::MobileAds;
    bool initialised = false;
    A::initialize([&](A::InitializationStatus) { initialised = true; });
    EXPECT_FALSE(initialised);
    std::vector<std::string> errors;
    A::InterstitialAd::load("unit", {}, [&](std::shared_ptr<A::InterstitialAd> ad, std::optional<A::AdError> e) {
        // The error is read just when there is no advert, so a failed load has to carry one:
        // reading an empty optional is undefined.
        errors.push_back(ad ? "advert" : e->message);
    });
    A::RewardedAd::load("unit", {}, [&](std::shared_ptr<A::RewardedAd> ad, std::optional<A::AdError> e) {
        errors.push_back(ad ? "advert" : e->message);
    });
    // Here an empty error means success, which is recorded as "consent ok".
    A::Consent::update({}, [&](std::optional<A::Consent::FormError> e) { errors.push_back(e ? e->message : "consent ok"); });
    engine_.runFrames(1);
    EXPECT_TRUE(initialised);
    EXPECT_TRUE(A::initialized());
    // The three answers arrive in call order within the same frame, the two failed loads before
    // the consent update.
    EXPECT_EQ(errors, (std::vector<std::string>{"No fill", "No fill", "consent ok"}));
    EXPECT_TRUE(A::Consent::canRequestAds());
    EXPECT_STREQ(A::Consent::consentStatusName(A::Consent::consentStatus()), "NotRequired");
}

TEST_F(AdStandIns, BannerViewsCountUntilDestroyed) {
    namespace A = sdk::MobileAds;
    // The count is shared by the whole process, so the test compares with its starting value and
    // not with zero.
    const int before = A::liveBannerCount();
    bool failed = false;
    {
        A::BannerView top("banner", A::AdSize::banner(), A::AdPosition::Top);
        top.onBannerAdLoadFailed.subscribe([&](A::AdError) { failed = true; });
        top.loadAd({});
        EXPECT_EQ(A::liveBannerCount(), before + 1);
        engine_.runFrames(1);
        EXPECT_TRUE(failed);
        EXPECT_FALSE(top.loaded());
        // The destructor still runs at the end of the block. A view counted down twice would leave
        // the last check at before - 1.
        top.destroy();
        EXPECT_EQ(A::liveBannerCount(), before);
    }
    auto view = std::make_unique<A::BannerView>("rect", A::AdSize::mediumRectangle(), A::AdPosition::BottomLeft);
    view->loadAd({});
    view.reset();  // the answer arrives after the view is gone
    engine_.runFrames(1);
    EXPECT_EQ(A::liveBannerCount(), before);
}

TEST_F(AdStandIns, ActionsPostedFromAnotherThreadRunOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    // join makes sure the post has happened before the count is read, and that the posting thread
    // is gone by the time the action runs.
    std::thread([&] { sdk::MainLoop::post([&] { ranOn = std::this_thread::get_id(); }); }).join();
    EXPECT_EQ(sdk::MainLoop::pendingCount(), 1);
    engine_.runFrames(1);
    // A default thread id belongs to no thread, so this also fails if the action did not run.
    EXPECT_EQ(ranOn, mainThread);
    EXPECT_EQ(sdk::MainLoop::pendingCount(), 0);
}

TEST(AdStandInsEngine, AnEndedEngineLeavesNothingForTheNext) {
    int ran = 0;
    {
        engine::Engine first;
        sdk::MainLoop::attach();
        // No frame runs before the block ends, so the action is still waiting when its engine goes
        // away.
        sdk::MainLoop::post([&] { ++ran; });
    }
    engine::Engine second;
    sdk::MainLoop::attach();
    // An action carried over from the first engine would run in this frame and make ran 1.
    second.runFrames(1);
    EXPECT_EQ(ran, 0);
}
