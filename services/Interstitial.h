#pragma once
// Interstitial: the mobile-ads controller's holder of its one interstitial advert. A shown or
// failed interstitial is destroyed and a fresh one loaded; every "not ready" answer starts a
// load too. Unit id and block flag come from the ads manager.
#include <memory>

#include "sdk/MobileAds.h"

class Interstitial {
public:
    std::shared_ptr<sdk::MobileAds::InterstitialAd> interstitialAd;

    // Drops any held advert and loads a fresh one with the keyworded request.
    void RequestAndLoadInterstitialAd();
    // True when an advert is held and can be shown; otherwise starts a load and answers false.
    bool HasInterstitial();
    // Shows the held advert (or logs that none is ready), then attaches the handlers to it.
    void ShowInterstitialAd();
    void RegisterEventHandlers(const std::shared_ptr<sdk::MobileAds::InterstitialAd>& ad);

private:
    // Answers and notifications that arrive after the holder is gone are dropped.
    std::shared_ptr<char> life_ = std::make_shared<char>();
};
