/*
 * Keeps one interstitial advert moving through load, show and reload. A successful load stores the
 * advert, showing it attaches the handlers, and its closing or failure starts the next load. The
 * ads manager is told when full-screen content starts and ends, which must stay paired or its
 * record of an advert on screen goes stale.
 */
#include "services/Interstitial.h"

#include "engine/core/Debug.h"
#include "services/AdsManager.h"
#include "services/MobileAdsController.h"

using engine::Debug::log;
using engine::Debug::logError;
namespace A = sdk::MobileAds;

void Interstitial::RequestAndLoadInterstitialAd() {
    if (interstitialAd) {
        interstitialAd->destroy();
        interstitialAd = nullptr;
    }
    log("Loading the interstitial ad.");
    const std::string unit = MobileAdsController::UnitId(&AdsManager::interstitialID);
    // The callback holds a raw this, so it must test this token before touching any member.
    std::weak_ptr<char> alive = life_;
    A::InterstitialAd::load(unit, MobileAdsController::CreateAdRequest(),
                            [this, alive](std::shared_ptr<A::InterstitialAd> ad, std::optional<A::AdError> error) {
                                if (alive.expired()) return;
                                // After a failure nothing is held and no retry is made here; the
                                // next HasInterstitial call starts one.
                                if (!ad || error) {
                                    logError("interstitial ad failed to load an ad with error : " +
                                             (error ? error->message : std::string("no advert")));
                                    return;
                                }
                                log("Interstitial ad loaded with response : " + ad->responseInfo());
                                interstitialAd = std::move(ad);
                            });
}

// Not a plain query: a false answer also drops an advert that is held but cannot be shown. With
// nothing held, the first call loads and returns false, and a later call returns true once the
// callback has stored a showable advert.
bool Interstitial::HasInterstitial() {
    if (interstitialAd && interstitialAd->canShowAd()) return true;
    RequestAndLoadInterstitialAd();
    return false;
}

void Interstitial::ShowInterstitialAd() {
    if (interstitialAd && interstitialAd->canShowAd()) {
        log("Showing interstitial ad.");
        if (AdsManager::Instance) AdsManager::Instance->fullScreenStarted();
        interstitialAd->show();
    } else {
        logError("Interstitial ad is not ready yet.");
    }
    if (interstitialAd) RegisterEventHandlers(interstitialAd);
}

// The handlers capture the token and not the advert, so the advert's own events never keep it
// alive.
void Interstitial::RegisterEventHandlers(const std::shared_ptr<A::InterstitialAd>& ad) {
    std::weak_ptr<char> alive = life_;
    A::FullScreenEvents& e = ad->events;
    // The value is logged in millionths of the currency unit: 1500000 means 1.5.
    e.onAdPaid.subscribe([](A::AdValue v) {
        log("Interstitial ad paid " + std::to_string(v.valueMicros) + " " + v.currencyCode + ".");
    });
    e.onAdImpressionRecorded.subscribe([] { log("Interstitial ad recorded an impression."); });
    e.onAdClicked.subscribe([] { log("Interstitial ad was clicked."); });
    e.onAdFullScreenContentOpened.subscribe([] { log("Interstitial ad full screen content opened."); });
    e.onAdFullScreenContentClosed.subscribe([this, alive] {
        log("Interstitial ad full screen content closed.");
        // Comes before the token test, because the manager must learn that the screen is free even
        // when this holder is gone.
        if (AdsManager::Instance) AdsManager::Instance->fullScreenEnded();
        if (alive.expired()) return;
        if (interstitialAd) {  // the closed advert: destroyed here once, so the reload finds none
            interstitialAd->destroy();
            interstitialAd = nullptr;
        }
        RequestAndLoadInterstitialAd();
    });
    e.onAdFullScreenContentFailed.subscribe([this, alive](A::AdError error) {
        logError("Interstitial ad failed to open full screen content with error : " + error.message);
        if (AdsManager::Instance) AdsManager::Instance->fullScreenEnded();
        // The failed advert is still held here; the reload destroys it first.
        if (!alive.expired()) RequestAndLoadInterstitialAd();
    });
}
