#include "sdk/AdMediation.h"

#include <optional>

#include "engine/core/Debug.h"
#include "sdk/MainLoop.h"

namespace sdk::AdMediation {
namespace {

constexpr int kNoFillCode = 509;
constexpr int kNotReadyCode = 520;

struct State {
    InterstitialEvents interstitial;
    RewardedVideoEvents rewarded;
    BannerEvents banner;
    bool initialized = false;
    std::string appKey;
    std::optional<AdInfo> readyInterstitial;
    std::optional<AdInfo> availableRewarded;
    bool rewardedLoading = false;
    Counters counters;
    int generation = 0;  // answers to a load made before reset() are dropped
};

State& state() {
    static State s;
    return s;
}

}  // namespace

InterstitialEvents& interstitialEvents() { return state().interstitial; }
RewardedVideoEvents& rewardedVideoEvents() { return state().rewarded; }
BannerEvents& bannerEvents() { return state().banner; }

void init(const std::string& appKey) {
    State& s = state();
    s.appKey = appKey;
    s.initialized = true;
    engine::Debug::log("ad mediation initialised");
    loadRewardedVideo();
}

bool initialized() { return state().initialized; }

bool isInterstitialReady() { return state().readyInterstitial.has_value(); }

void loadInterstitial() {
    State& s = state();
    ++s.counters.interstitialLoads;
    const int generation = s.generation;
    adSource().request(AdFormat::Interstitial, s.appKey, [generation](AdFill fill) {
        State& st = state();
        if (generation != st.generation) return;
        if (fill.filled) {
            st.readyInterstitial = fill.info;
            st.interstitial.onAdReady.emit(fill.info);
        } else {
            st.interstitial.onAdLoadFailed.emit(AdError{kNoFillCode, fill.error});
        }
    });
}

void showInterstitial() {
    State& s = state();
    ++s.counters.interstitialShows;
    if (!s.readyInterstitial) {
        const int generation = s.generation;
        MainLoop::post([generation] {
            if (generation == state().generation)
                state().interstitial.onAdShowFailed.emit(AdError{kNotReadyCode, "no interstitial ready"}, AdInfo{});
        });
        return;
    }
    // Presenting a filled advert belongs to the advert source; none fills in this build.
    s.readyInterstitial.reset();
}

bool isRewardedVideoAvailable() { return state().availableRewarded.has_value(); }

void loadRewardedVideo() {
    State& s = state();
    if (s.rewardedLoading || s.availableRewarded) return;
    ++s.counters.rewardedVideoLoads;
    s.rewardedLoading = true;
    const int generation = s.generation;
    adSource().request(AdFormat::RewardedVideo, s.appKey, [generation](AdFill fill) {
        State& st = state();
        if (generation != st.generation) return;
        st.rewardedLoading = false;
        if (fill.filled) {
            st.availableRewarded = fill.info;
            st.rewarded.onAdAvailable.emit(fill.info);
        } else {
            st.rewarded.onAdUnavailable.emit();
        }
    });
}

void showRewardedVideo() {
    State& s = state();
    ++s.counters.rewardedVideoShows;
    if (!s.availableRewarded) {
        const int generation = s.generation;
        MainLoop::post([generation] {
            if (generation == state().generation)
                state().rewarded.onAdShowFailed.emit(AdError{kNotReadyCode, "no rewarded video available"}, AdInfo{});
        });
        return;
    }
    s.availableRewarded.reset();
}

const Counters& counters() { return state().counters; }

void reset() {
    State& s = state();
    const int generation = s.generation + 1;
    s = State{};
    s.generation = generation;
}

}  // namespace sdk::AdMediation
