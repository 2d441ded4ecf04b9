#pragma once
// Rewarded: the mobile-ads controller's holder of its one rewarded advert. An earned reward
// answers the ads manager's pending result callback with true and loads the next advert; a
// close or a failure to show only loads the next one (the pending callback is not answered).
#include <memory>

#include "sdk/MobileAds.h"

class Rewarded {
public:
    std::shared_ptr<sdk::MobileAds::RewardedAd> rewardedAd;

    // Drops any held advert and loads a fresh one (a request without keyword).
    void RequestAndLoadRewardedAd();
    // True when an advert is held and can be shown; otherwise starts a load and answers false.
    bool HasRewarded();
    void ShowRewardedAd();
    void RegisterEventHandlers(const std::shared_ptr<sdk::MobileAds::RewardedAd>& ad);

private:
    std::shared_ptr<char> life_ = std::make_shared<char>();
};
