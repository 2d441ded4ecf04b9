/*
 * Drives the mobile-ads SDK from its set-up to each advert shown. OnStart configures and
 * initialises the SDK; completion is passed to the main loop, where isInitialize is set and the
 * first adverts are requested. Separately, Start listens for app state changes, and a return to
 * the foreground leads through a short wait to ShowAppOpenAd. The two paths meet in isInitialize
 * and in the ads manager's IsAdShow flag, which the interstitial and rewarded show methods set so
 * that the next app-open attempt is skipped.
 */
#include "services/MobileAdsController.h"

#include "engine/core/Debug.h"
#include "sdk/AdSettings.h"
#include "services/AdsManager.h"

using engine::Debug::log;
using engine::Debug::logError;
namespace A = sdk::MobileAds;

namespace {

std::string trim(const std::string& text) {
    const char* space = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(space);
    // Text that is blank throughout must leave here, because substr throws when its start is npos.
    if (first == std::string::npos) return {};
    // Both ends are inclusive, hence the + 1: for "  ab " first is 2 and last is 3, giving 3 - 2 +
    // 1 = 2 characters.
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

bool adsRemoved() { return AdsManager::Instance && AdsManager::Instance->RemoveAds(); }

}  // namespace

std::string MobileAdsController::UnitId(std::string AdsManager::* id) {
    // The id is a pointer to member, read at each call, so a unit id changed on the ads manager is
    // used by the next request.
    return AdsManager::Instance ? trim((*AdsManager::Instance).*id) : std::string{};
}

A::AdRequest MobileAdsController::CreateAdRequest() { return A::AdRequest{{kRequestKeyword}}; }

void MobileAdsController::Start() {
    A::followWindowFocus();
    // The handler holds a Ref and tests it before the call, so a state change that arrives after
    // this component has gone is ignored.
    engine::Ref<MobileAdsController> self(this);
    appStateSubscription_ = A::appStateChanged().subscribe([self](A::AppState state) {
        if (self) self->OnAppStateChanged(state);
    });
}

void MobileAdsController::OnDestroy() {
    // 0 stands for no subscription, so a destroy without a Start before it, or a second destroy,
    // unsubscribes nothing.
    if (appStateSubscription_) A::appStateChanged().unsubscribe(appStateSubscription_);
    appStateSubscription_ = 0;
}

bool MobileAdsController::appOpenAdsBlock() const { return AdsManager::Instance && AdsManager::Instance->IsAdShow; }

void MobileAdsController::appOpenAdsBlock(bool value) {
    if (AdsManager::Instance) AdsManager::Instance->IsAdShow = value;
}

void MobileAdsController::OnStart() {
    A::setiOSAppPauseOnBackground(true);
    A::RequestConfiguration configuration;
    configuration.tagForChildDirectedTreatment = A::ChildDirectedTreatment::Unspecified;
    configuration.testDeviceIds = {A::kSimulatorTestDeviceId, sdk::adSettings().testDeviceId};
    A::setRequestConfiguration(configuration);
    engine::Ref<MobileAdsController> self(this);
    A::initialize([self](A::InitializationStatus status) {
        if (self) self->HandleInitCompleteAction(status);
    });
}

void MobileAdsController::HandleInitCompleteAction(A::InitializationStatus) {
    // The SDK may finish on a thread of its own: the steps run on the main loop.
    engine::Ref<MobileAdsController> self(this);
    A::executeInUpdate([self] {
        // Tested again because this step runs later than the call that queued it, and the
        // component may have gone in between.
        if (!self) return;
        // Must come before the requests: RequestBannerAd returns at once while this is false.
        self->isInitialize = true;
        // A player who bought remove-ads gets no banner (the ads manager's own requests check it too).
        if (!adsRemoved()) self->RequestBannerAd();
        self->interstitial.RequestAndLoadInterstitialAd();
        self->rewarded.RequestAndLoadRewardedAd();
        // The app-open advert is loaded even for a player with remove-ads; ShowAppOpenAd makes
        // that test before showing it.
        self->LoadAppOpenAd();
    });
}

void MobileAdsController::RequestBannerAd() {
    if (!isInitialize) return;
    // The old view gets its destroy() call before the pointer to it is replaced, which keeps one
    // top banner at a time.
    DestroyBannerAd();
    bannerView = std::make_unique<A::BannerView>(UnitId(&AdsManager::bannerID), A::AdSize::banner(), A::AdPosition::Top);
    bannerView->loadAd(CreateAdRequest());
    BannerEvent();
}

// Dereferences bannerView without a test, so it may run only once the view has been made. The
// handlers are empty: banner events change no state here.
void MobileAdsController::BannerEvent() {
    A::BannerView& v = *bannerView;
    v.onBannerAdLoaded.subscribe([] {});
    v.onBannerAdLoadFailed.subscribe([](A::AdError) {});
    v.onAdPaid.subscribe([](A::AdValue) {});
    v.onAdImpressionRecorded.subscribe([] {});
    v.onAdClicked.subscribe([] {});
    v.onAdFullScreenContentOpened.subscribe([] {});
    v.onAdFullScreenContentClosed.subscribe([] {});
}

void MobileAdsController::DestroyBannerAd() {
    if (bannerView) bannerView->destroy();
    bannerView = nullptr;
}

void MobileAdsController::RequestRectBannerAd() {
    if (!isInitialize) return;
    // Same order as for the top banner, with a view of its own, so the two kinds replace only
    // themselves.
    DestroyRectBannerAd();
    rectBannerView = std::make_unique<A::BannerView>(UnitId(&AdsManager::rectID), A::AdSize::mediumRectangle(),
                                                     A::AdPosition::BottomLeft);
    rectBannerView->loadAd(CreateAdRequest());
}

void MobileAdsController::DestroyRectBannerAd() {
    if (rectBannerView) rectBannerView->destroy();
    rectBannerView = nullptr;
}

void MobileAdsController::ShowInterstitialAd() {
    if (!isInitialize || !interstitial.HasInterstitial()) return;
    // Set only once an advert is known to be ready, and before the show, so that the app's next
    // return to the foreground finds the flag. A refused request leaves app-open adverts
    // unaffected.
    appOpenAdsBlock(true);
    interstitial.ShowInterstitialAd();
}

void MobileAdsController::ShowRewardedAd() {
    // HasRewarded starts a load when it answers false, so a refused request also fetches an advert
    // for a later one. Before initialisation the first test stops that call.
    if (!isInitialize || !rewarded.HasRewarded()) return;
    appOpenAdsBlock(true);
    rewarded.ShowRewardedAd();
}

void MobileAdsController::LoadAppOpenAd() {
    if (appOpenAd) {
        appOpenAd->destroy();
        appOpenAd = nullptr;
    }
    log("Loading the app open ad.");
    // life_ is owned by this controller alone, so the weak pointer expires with it; the callback
    // tests that before it touches any member.
    std::weak_ptr<char> alive = life_;
    A::AppOpenAd::load(UnitId(&AdsManager::appOpenID), A::AdRequest{},
                       [this, alive](std::shared_ptr<A::AppOpenAd> ad, std::optional<A::AdError> error) {
                           if (alive.expired()) return;
                           // No advert and a reported error both count as failure. There is no
                           // retry here; ShowAppOpenAd starts another load when it finds nothing
                           // to show.
                           if (!ad || error) {
                               logError("app open ad failed to load an ad with error : " +
                                        (error ? error->message : std::string("no advert")));
                               return;
                           }
                           log("App open ad loaded with response : " + ad->responseInfo());
                           appOpenAd = std::move(ad);
                           // Passes the member, since ad was emptied by the move above.
                           RegisterEventHandlers(appOpenAd);
                       });
}

void MobileAdsController::RegisterEventHandlers(const std::shared_ptr<A::AppOpenAd>& ad) {
    std::weak_ptr<char> alive = life_;
    A::FullScreenEvents& e = ad->events;
    e.onAdPaid.subscribe([](A::AdValue v) {
        log("App open ad paid " + std::to_string(v.valueMicros) + " " + v.currencyCode + ".");
    });
    e.onAdImpressionRecorded.subscribe([] { log("App open ad recorded an impression."); });
    e.onAdClicked.subscribe([] { log("App open ad was clicked."); });
    e.onAdFullScreenContentOpened.subscribe([] { log("App open ad full screen content opened."); });
    e.onAdFullScreenContentClosed.subscribe([this, alive] {
        log("App open ad full screen content closed.");
        // Kept outside the alive test: the ads manager was told of the start and must hear of the
        // end even if this controller has gone.
        if (AdsManager::Instance) AdsManager::Instance->fullScreenEnded();
        if (!alive.expired()) LoadAppOpenAd();
    });
    e.onAdFullScreenContentFailed.subscribe([this, alive](A::AdError error) {
        logError("App open ad failed to open full screen content with error : " + error.message);
        // ShowAppOpenAd reports the start before show(), so a failed show has to report the end as
        // well.
        if (AdsManager::Instance) AdsManager::Instance->fullScreenEnded();
        if (!alive.expired()) LoadAppOpenAd();
    });
}

void MobileAdsController::OnAppStateChanged(A::AppState state) {
    log(std::string("App State changed to : ") + A::appStateName(state));
    if (state == A::AppState::Foreground) startSequence("ShowAppOpenAdWithDelay", ShowAppOpenAdWithDelay());
}

engine::Sequence MobileAdsController::ShowAppOpenAdWithDelay() {
    // The wait comes before every check, so ShowAppOpenAd judges the flags as they stand after the
    // delay.
    co_await engine::wait(kAppOpenDelay);
    ShowAppOpenAd();
}

void MobileAdsController::ShowAppOpenAd() {
    // Finding the flag set also clears it, so it costs one attempt: after an interstitial the
    // first return to the foreground shows nothing, and the second may show an advert. An attempt
    // before initialisation clears it too.
    if (appOpenAdsBlock() || !isInitialize) {
        appOpenAdsBlock(false);
        return;
    }
    if (AdsManager::Instance && AdsManager::Instance->fullScreenShowing()) return;  // never over another
    if (adsRemoved()) return;  // bought away with the other adverts the player did not ask for
    if (appOpenAd && appOpenAd->canShowAd()) {
        log("Showing app open ad.");
        if (AdsManager::Instance) AdsManager::Instance->fullScreenStarted();
        appOpenAd->show();
        return;
    }
    // The advert fetched here is not shown when it arrives; it waits for a later return to the
    // foreground.
    LoadAppOpenAd();
    logError("App open ad is not ready yet.");
}

void MobileAdsController::OnTestSuite() {
    A::openAdInspector([](std::optional<A::AdError>) {});
}
