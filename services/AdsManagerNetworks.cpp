// The ads manager's side of the two advert networks: the consent step and start-up, the
// routing of interstitials, banners and rewarded adverts between the mediation network and
// the mobile-ads wrapper, the mediation notifications and the impression event.
#include <charconv>

#include "engine/core/Debug.h"
#include "sdk/AdMediation.h"
#include "sdk/Analytics.h"
#include "services/AdsManager.h"
#include "services/MobileAdsController.h"

using namespace engine;
namespace M = sdk::AdMediation;
namespace Consent = sdk::MobileAds::Consent;

namespace {

constexpr float kMediationInterstitialDelay = 1.0f;  // game seconds before each mediation load

// The shortest text that reads back as the same number, as the platform prints a double.
std::string numberText(double value) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// The mediation network sends an empty record when it has no advert information.
std::optional<sdk::AdInfo> present(const sdk::AdInfo& info) {
    if (info.adNetwork.empty()) return std::nullopt;
    return info;
}

}  // namespace

// ---- consent and start-up ----

void AdsManager::StartConsent() {
    Consent::RequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    Ref<AdsManager> self(this);
    Consent::update(parameters, [self](std::optional<Consent::FormError> error) {
        if (self) self->OnConsentInfoUpdated(std::move(error));
    });
}

void AdsManager::OnConsentInfoUpdated(std::optional<Consent::FormError> error) {
    if (error) {
        Debug::logError(error->message);
        return;  // no adverts during this run
    }
    Ref<AdsManager> self(this);
    Consent::loadAndShowConsentFormIfRequired([self](std::optional<Consent::FormError> formError) {
        if (self) self->OnConsentFormDismissed(std::move(formError));
    });
}

void AdsManager::OnConsentFormDismissed(std::optional<Consent::FormError> error) {
    if (error) {
        Debug::logError("Consent Error:" + error->message);
        return;
    }
    const bool allowed = Consent::canRequestAds();
    Debug::log(std::string("Consent CanRequestAds:") + (allowed ? "True" : "False"));
    Debug::log(std::string("Consent Status:") + Consent::consentStatusName(Consent::consentStatus()));
    if (allowed) InitilizeAds();
}

void AdsManager::ResetConsent() { Consent::reset(); }

void AdsManager::InitilizeAds() {
    InitMediation();
    if (mobileAds) mobileAds->OnStart();
}

void AdsManager::InitMediation() {
    M::init(mediationKey);
    StartMediationInterstitialRequest();
}

void AdsManager::StartMediationInterstitialRequest() {
    startSequence("RequestMediationInterstitial", RequestMediationInterstitial());
}

Sequence AdsManager::RequestMediationInterstitial() {
    co_await wait(kMediationInterstitialDelay);
    M::loadInterstitial();
}

// ---- routing ----

bool AdsManager::HasRewardedVideo() const { return M::isRewardedVideoAvailable(); }

void AdsManager::Intersitial() {
    if (RemoveAds()) return;
    if (fullScreenShowing()) {
        Debug::log("Interstitial dropped: an advert is showing");
        return;
    }
    if (M::isInterstitialReady()) {
        IsAdShow = true;
        fullScreenStarted();
        M::showInterstitial();
        Debug::log("adsmanger");
    } else {
        // The query itself starts a mobile-ads load when none is ready.
        if (mobileAds && mobileAds->interstitial.HasInterstitial()) mobileAds->ShowInterstitialAd();
        M::loadInterstitial();
    }
    Debug::log("Interstitial");
}

void AdsManager::Banner(bool value) {
    if (RemoveAds() || !mobileAds) return;
    if (value) mobileAds->RequestBannerAd();
    else mobileAds->DestroyBannerAd();
}

void AdsManager::Rect(bool value) {
    if (RemoveAds() || !mobileAds) return;
    if (value) mobileAds->RequestRectBannerAd();
    else mobileAds->DestroyRectBannerAd();
}

void AdsManager::Rewarded(std::function<void(bool)> result) {
    if (fullScreenShowing()) {
        // The advert on screen keeps its pending result; this request has no video to play.
        Debug::log("Rewarded dropped: an advert is showing");
        if (result) result(false);
        return;
    }
    pendingFor(Pending::Reward, std::move(result));
    if (HasRewardedVideo()) {
        IsAdShow = true;
        fullScreenStarted();
        M::showRewardedVideo();
        return;  // the outcome arrives with the mediation's notifications
    }
    if (mobileAds && mobileAds->rewarded.HasRewarded()) {
        mobileAds->ShowRewardedAd();  // an earned reward answers through ActionCallBack(true)
        return;
    }
    ActionCallBack(false);
}

// ---- mediation notifications ----

void AdsManager::OnEnable() {
    if (Instance.get() != this) return;  // a copy that removes itself hears nothing
    Ref<AdsManager> self(this);
    auto& events = mediationSubscriptions_;
    auto add = [&events](auto& signal, auto handler) {
        const auto id = signal.subscribe(std::move(handler));
        events.push_back([&signal, id] { signal.unsubscribe(id); });
    };
    M::InterstitialEvents& i = M::interstitialEvents();
    add(i.onAdLoadFailed, [self](M::AdError) {
        if (self) self->StartMediationInterstitialRequest();  // again 1 s later, for as long as loads fail
    });
    add(i.onAdShowSucceeded, [self](sdk::AdInfo info) {
        if (!self) return;
        self->ImpressionSuccessEvent(present(info));
        self->StartMediationInterstitialRequest();
    });
    add(i.onAdClosed, [self](sdk::AdInfo) {
        if (!self) return;
        self->fullScreenEnded();
        self->StartMediationInterstitialRequest();
    });
    add(i.onAdReady, [](sdk::AdInfo) {});
    add(i.onAdOpened, [](sdk::AdInfo) {});
    add(i.onAdClicked, [](sdk::AdInfo) {});
    add(i.onAdShowFailed, [self](M::AdError, sdk::AdInfo) {
        if (self) self->fullScreenEnded();
    });

    M::RewardedVideoEvents& r = M::rewardedVideoEvents();
    add(r.onAdRewarded, [self](sdk::AdInfo info) {
        if (self) self->OnMediationRewarded(info);
    });
    add(r.onAdShowFailed, [self](M::AdError, sdk::AdInfo) {
        if (!self) return;
        self->fullScreenEnded();
        self->ActionCallBack(false);
    });
    add(r.onAdAvailable, [](sdk::AdInfo) {});
    add(r.onAdUnavailable, [] {});
    add(r.onAdOpened, [](sdk::AdInfo) {});
    add(r.onAdClosed, [self](sdk::AdInfo) {
        if (self) self->fullScreenEnded();
    });
    add(r.onAdClicked, [](sdk::AdInfo) {});

    // The mediation banner is never requested; its notifications are heard and ignored.
    M::BannerEvents& b = M::bannerEvents();
    add(b.onAdLoaded, [](sdk::AdInfo) {});
    add(b.onAdLoadFailed, [](M::AdError) {});
    add(b.onAdClicked, [](sdk::AdInfo) {});
    add(b.onAdScreenPresented, [](sdk::AdInfo) {});
    add(b.onAdScreenDismissed, [](sdk::AdInfo) {});
    add(b.onAdLeftApplication, [](sdk::AdInfo) {});
}

void AdsManager::OnDisable() {
    for (auto& undo : mediationSubscriptions_) undo();
    mediationSubscriptions_.clear();
}

void AdsManager::OnMediationRewarded(const sdk::AdInfo& info) {
    try {
        ActionCallBack(true);
        M::loadRewardedVideo();
    } catch (...) {
        Debug::log("Reward not given");
    }
    ImpressionSuccessEvent(present(info));
}

void AdsManager::ImpressionSuccessEvent(const std::optional<sdk::AdInfo>& info) {
    if (!info || !analyticsInitialized) return;
    sdk::Analytics::logEvent("ad_impression", {
                                                  {"ad_platform", M::kPlatformName},
                                                  {"ad_source", info->adNetwork},
                                                  {"ad_unit_name", info->instanceName},
                                                  {"ad_format", info->adUnit},
                                                  {"currency", "USD"},
                                                  {"value", info->revenue ? numberText(*info->revenue) : ""},
                                              });
}
