/*
 * Runs one process-wide advert state: loads ask the AdSource and keep a filled advert, and shows
 * take it and present a TestAdShow. Both advert kinds follow this path, except that rewarded
 * videos start loading in init and again after a show. Answers can arrive later, so callbacks
 * carry the generation they were made in and do nothing once reset has moved on. An answer that
 * arrives before init has run is turned into a failure. Failed shows are posted to MainLoop rather
 * than raised inside the show call.
 */
#include "sdk/AdMediation.h"

#include <algorithm>
#include <optional>

#include "engine/core/Debug.h"
#include "sdk/AdSettings.h"
#include "sdk/MainLoop.h"
#include "sdk/TestAdOverlay.h"

namespace sdk::AdMediation {
namespace {

constexpr int kNoFillCode = 509;
constexpr int kNotReadyCode = 520;
constexpr int kShowFailedCode = 510;
constexpr const char* kNetworkLabel = "Mediation";
// Loads are answered only once the SDK is initialised (so nothing is served without consent).
constexpr const char* kNotInitialised = "Mediation is not initialised";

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
    // Set before the load, because the load's callback turns the answer into a failure while this
    // is false.
    s.initialized = true;
    engine::Debug::log("ad mediation initialised");
    loadRewardedVideo();
}

bool initialized() { return state().initialized; }

bool isInterstitialReady() { return state().readyInterstitial.has_value(); }

// Has no guard against a second request; a later fill replaces the advert already held.
void loadInterstitial() {
    State& s = state();
    ++s.counters.interstitialLoads;
    const int generation = s.generation;
    adSource().request(AdNetwork::Mediation, AdFormat::Interstitial, s.appKey, [generation](AdFill fill) {
        State& st = state();
        if (generation != st.generation) return;
        // Checked when the answer arrives, not when the load is made: a load begun before init can
        // still succeed if init has run by then.
        if (!st.initialized) fill = AdFill{false, {}, kNotInitialised};
        if (fill.filled) {
            // Stored before the signal, so a handler of onAdReady can show the advert at once.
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
    // Copied because the stored advert may be cleared below while the callbacks still need its
    // info.
    const AdInfo info = *s.readyInterstitial;
    const int generation = s.generation;
    auto live = [generation] { return generation == state().generation; };
    const AdShowPlan plan = adSource().planShow(AdNetwork::Mediation, AdFormat::Interstitial);
    // A plan that keeps the advert leaves it ready for another show call.
    if (!plan.keepsAdvert) s.readyInterstitial.reset();
    if (plan.fails) {
        MainLoop::post([live, info, error = plan.error] {
            if (live()) state().interstitial.onAdShowFailed.emit(AdError{kShowFailedCode, error}, info);
        });
        return;
    }
    TestAdShow show;
    show.format = AdFormat::Interstitial;
    show.network = kNetworkLabel;
    show.closeAfterSeconds = adSettings().closeAfterSeconds;
    show.closed = [live, info] {
        if (live()) state().interstitial.onAdClosed.emit(info);
    };
    presentTestAdvert(std::move(show));
    MainLoop::post([live, info] {
        if (!live()) return;
        state().interstitial.onAdOpened.emit(info);
        // Tested again because a handler of onAdOpened may have called reset.
        if (live()) state().interstitial.onAdShowSucceeded.emit(info);
    });
}

bool isRewardedVideoAvailable() { return state().availableRewarded.has_value(); }

void loadRewardedVideo() {
    State& s = state();
    // At most one load runs at a time, and none starts while an advert is held; such extra calls
    // do nothing and are not counted.
    if (s.rewardedLoading || s.availableRewarded) return;
    ++s.counters.rewardedVideoLoads;
    s.rewardedLoading = true;
    const int generation = s.generation;
    adSource().request(AdNetwork::Mediation, AdFormat::RewardedVideo, s.appKey, [generation](AdFill fill) {
        State& st = state();
        if (generation != st.generation) return;
        // Cleared before the signals, so a handler of onAdUnavailable can ask for another load.
        st.rewardedLoading = false;
        if (!st.initialized) fill = AdFill{false, {}, kNotInitialised};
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
    const AdInfo info = *s.availableRewarded;
    const int generation = s.generation;
    auto live = [generation] { return generation == state().generation; };
    const AdShowPlan plan = adSource().planShow(AdNetwork::Mediation, AdFormat::RewardedVideo);
    if (!plan.keepsAdvert) s.availableRewarded.reset();
    if (plan.fails) {
        MainLoop::post([live, info, error = plan.error] {
            if (!live()) return;
            state().rewarded.onAdShowFailed.emit(AdError{kShowFailedCode, error}, info);
            if (live()) loadRewardedVideo();  // nothing to do while the refused one is still there
        });
        return;
    }
    TestAdShow show;
    show.format = AdFormat::RewardedVideo;
    show.network = kNetworkLabel;
    // A setting of 0 becomes 0.001 seconds, so the show gets a delay above zero.
    show.rewardAfterSeconds = std::max(adSettings().rewardAfterSeconds, 1e-3);
    show.earns = plan.earns;
    show.earned = [live, info] {
        if (live()) state().rewarded.onAdRewarded.emit(info);
    };
    show.closed = [live, info] {
        if (!live()) return;
        state().rewarded.onAdClosed.emit(info);
        if (live()) loadRewardedVideo();  // the next one loads by itself
    };
    presentTestAdvert(std::move(show));
    MainLoop::post([live, info] {
        if (live()) state().rewarded.onAdOpened.emit(info);
    });
}

const Counters& counters() { return state().counters; }

void reset() {
    State& s = state();
    // Carried over the wipe: State{} alone would return it to 0, where callbacks from the first
    // run would match again. From 3 it goes to 4, and answers to loads made under 3 are dropped.
    // The State object itself stays, so references from the event getters remain valid.
    const int generation = s.generation + 1;
    s = State{};
    s.generation = generation;
}

}  // namespace sdk::AdMediation
