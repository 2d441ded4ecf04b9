#pragma once
// MobileAdsController: the game's wrapper of the mobile-ads SDK, beside the ads manager on its
// long-lived object. It initialises the SDK once consent allows adverts (OnStart), owns the top
// banner, the rectangle banner, one interstitial, one rewarded and one app-open advert, loads
// a fresh full-screen advert after each is used or fails, and shows an app-open advert 0.2 s
// of game time after each return to the foreground, unless the game itself had just started a
// full-screen advert or a purchase (the ads manager's IsAdShow, read here as appOpenAdsBlock;
// exactly one app-open advert is skipped). A player who bought remove-ads gets neither the
// banner the end of initialisation asks for nor app-open adverts; rewarded adverts stay.
// Nearly every step writes a debug line.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "sdk/MobileAds.h"
#include "services/Interstitial.h"
#include "services/Rewarded.h"

class AdsManager;

class MobileAdsController : public engine::Component {
public:
    std::unique_ptr<sdk::MobileAds::BannerView> bannerView;
    std::unique_ptr<sdk::MobileAds::BannerView> rectBannerView;
    bool isInitialize = false;
    ::Interstitial interstitial;
    ::Rewarded rewarded;
    std::shared_ptr<sdk::MobileAds::AppOpenAd> appOpenAd;

    // The keyword on banner, rectangle-banner and interstitial requests.
    static constexpr const char* kRequestKeyword = "motorbike-stunts";
    static constexpr float kAppOpenDelay = 0.2f;  // game seconds after a return to the foreground

    void Start() override;
    void OnDestroy() override;

    // The ads manager's IsAdShow (false, and writes ignored, while there is no ads manager).
    bool appOpenAdsBlock() const;
    void appOpenAdsBlock(bool value);
    bool HasInterstitial() { return interstitial.HasInterstitial(); }
    bool HasRewarded() { return rewarded.HasRewarded(); }

    void OnStart();
    void HandleInitCompleteAction(sdk::MobileAds::InitializationStatus status);

    void RequestBannerAd();
    void DestroyBannerAd();
    void RequestRectBannerAd();
    void DestroyRectBannerAd();
    void RequestAndLoadInterstitialAd() { interstitial.RequestAndLoadInterstitialAd(); }
    void ShowInterstitialAd();
    void RequestAndLoadRewardedAd() { rewarded.RequestAndLoadRewardedAd(); }
    void ShowRewardedAd();
    void LoadAppOpenAd();
    void ShowAppOpenAd();
    void OnAppStateChanged(sdk::MobileAds::AppState state);
    void OnTestSuite();

    // A fresh request carrying the keyword.
    static sdk::MobileAds::AdRequest CreateAdRequest();
    // One of the ads manager's unit ids, trimmed of surrounding white space (empty without one).
    static std::string UnitId(std::string AdsManager::* id);

private:
    engine::Sequence ShowAppOpenAdWithDelay();
    void BannerEvent();
    void RegisterEventHandlers(const std::shared_ptr<sdk::MobileAds::AppOpenAd>& ad);

    int appStateSubscription_ = 0;
    std::shared_ptr<char> life_ = std::make_shared<char>();
};
