/*
 * Keeps one rewarded advert in hand and shows it on request. A finished load stores the advert and
 * attaches its event handlers; the reward, close and failure callbacks each start the next load.
 * Those callbacks test a weak reference to life_ before touching the holder, while the ads manager
 * is reached through its Instance whether or not the holder is still there.
 */
#include "services/Rewarded.h"

#include "engine/core/Debug.h"
#include "services/AdsManager.h"
#include "services/MobileAdsController.h"

using engine::Debug::log;
using engine::Debug::logError;
namespace A = sdk::MobileAds;

void Rewarded::RequestAndLoadRewardedAd() {
    if (rewardedAd) {
        rewardedAd->destroy();
        rewardedAd = nullptr;
    }
    log("Loading the rewarded ad.");
    const std::string unit = MobileAdsController::UnitId(&AdsManager::rewardedID);
    std::weak_ptr<char> alive = life_;
    A::RewardedAd::load(unit, A::AdRequest{},
                        [this, alive](std::shared_ptr<A::RewardedAd> ad, std::optional<A::AdError> error) {
                            if (alive.expired()) return;
                            // A failed load is not repeated here; the next HasRewarded call starts
                            // a new one.
                            if (!ad || error) {
                                logError("Rewarded ad failed to load an ad with error : " +
                                         (error ? error->message : std::string("no advert")));
                                return;
                            }
                            log("Rewarded ad loaded with response : " + ad->responseInfo());
                            rewardedAd = std::move(ad);
                            RegisterEventHandlers(rewardedAd);
                        });
}

bool Rewarded::HasRewarded() {
    if (rewardedAd && rewardedAd->canShowAd()) return true;
    // The load also destroys a held advert that can no longer be shown.
    RequestAndLoadRewardedAd();
    return false;
}

void Rewarded::ShowRewardedAd() {
    // Tests the advert directly instead of calling HasRewarded, so a refused show starts no load.
    if (!rewardedAd || !rewardedAd->canShowAd()) return;
    std::weak_ptr<char> alive = life_;
    if (AdsManager::Instance) AdsManager::Instance->fullScreenStarted();
    rewardedAd->show([this, alive](A::Reward) {
        // Answered outside the alive test, so an earned reward reaches the ads manager even after
        // this holder has gone.
        if (AdsManager::Instance) AdsManager::Instance->ActionCallBack(true);
        if (!alive.expired()) RequestAndLoadRewardedAd();
    });
}

void Rewarded::RegisterEventHandlers(const std::shared_ptr<A::RewardedAd>& ad) {
    std::weak_ptr<char> alive = life_;
    A::FullScreenEvents& e = ad->events;
    e.onAdPaid.subscribe([](A::AdValue v) {
        log("Rewarded ad paid " + std::to_string(v.valueMicros) + " " + v.currencyCode + ".");
    });
    e.onAdImpressionRecorded.subscribe([] { log("Rewarded ad recorded an impression."); });
    e.onAdClicked.subscribe([] { log("Rewarded ad was clicked."); });
    e.onAdFullScreenContentOpened.subscribe([] { log("Rewarded ad full screen content opened."); });
    e.onAdFullScreenContentClosed.subscribe([this, alive] {
        // Balances the fullScreenStarted call made before show(); the failure handler below does
        // the same.
        if (AdsManager::Instance) AdsManager::Instance->fullScreenEnded();
        if (!alive.expired()) RequestAndLoadRewardedAd();
    });
    e.onAdFullScreenContentFailed.subscribe([this, alive](A::AdError) {
        if (AdsManager::Instance) AdsManager::Instance->fullScreenEnded();
        if (!alive.expired()) RequestAndLoadRewardedAd();
    });
}
