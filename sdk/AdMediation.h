#pragma once
// Stand-in for the ad-mediation SDK: interstitials and rewarded videos from whatever networks
// the mediation reaches, with notifications for each step. One process-wide SDK, as on a phone.
// Every load asks the AdSource (see AdSource.h); notifications are raised on the main loop.
//
// Interstitials are loaded on request; rewarded videos load by themselves after init and after
// each one is shown, and are loaded again on request.
#include <string>

#include "sdk/AdSource.h"
#include "sdk/Signal.h"

namespace sdk::AdMediation {

// The SDK's name as it reports it in impression data.
inline constexpr const char* kPlatformName = "FlipsideMediation";

struct AdError {
    int code = 0;
    std::string description;
};

struct InterstitialEvents {
    Signal<AdInfo> onAdReady;
    Signal<AdError> onAdLoadFailed;
    Signal<AdInfo> onAdOpened;
    Signal<AdInfo> onAdClosed;
    Signal<AdInfo> onAdShowSucceeded;
    Signal<AdError, AdInfo> onAdShowFailed;
    Signal<AdInfo> onAdClicked;
};

struct RewardedVideoEvents {
    Signal<AdInfo> onAdAvailable;
    Signal<> onAdUnavailable;
    Signal<AdInfo> onAdOpened;
    Signal<AdInfo> onAdClosed;
    Signal<AdInfo> onAdRewarded;  // the player earned the reward
    Signal<AdError, AdInfo> onAdShowFailed;
    Signal<AdInfo> onAdClicked;
};

struct BannerEvents {
    Signal<AdInfo> onAdLoaded;
    Signal<AdError> onAdLoadFailed;
    Signal<AdInfo> onAdClicked;
    Signal<AdInfo> onAdScreenPresented;
    Signal<AdInfo> onAdScreenDismissed;
    Signal<AdInfo> onAdLeftApplication;
};

InterstitialEvents& interstitialEvents();
RewardedVideoEvents& rewardedVideoEvents();
BannerEvents& bannerEvents();

void init(const std::string& appKey);
bool initialized();

bool isInterstitialReady();
void loadInterstitial();
// Shows the ready interstitial; without one, raises onAdShowFailed.
void showInterstitial();

bool isRewardedVideoAvailable();
void loadRewardedVideo();
// Shows the available rewarded video; without one, raises onAdShowFailed.
void showRewardedVideo();

// What the SDK has been asked, for support screens and tests.
struct Counters {
    int interstitialLoads = 0;
    int interstitialShows = 0;
    int rewardedVideoLoads = 0;
    int rewardedVideoShows = 0;
};
const Counters& counters();

// Back to a fresh, uninitialised SDK without subscribers (a new run; tests).
void reset();

}  // namespace sdk::AdMediation
