/*
 * Imitates an advert SDK on the desktop: loads go to the shared AdSource, and what it fills is
 * drawn by the test overlay. Setup flags, the live banner count and the app-state subscribers sit
 * in one static State. A load's answer is checked against the initialised flag before it becomes
 * an advert or an error, so initialize() has to complete first. A banner draws itself when its
 * load is filled, while a full-screen advert waits for show(), which asks the source for a plan
 * and then either posts a failure or puts up the overlay.
 */
#include "sdk/MobileAds.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "sdk/AdSettings.h"
#include "sdk/MainLoop.h"
#include "sdk/TestAdOverlay.h"

namespace sdk::MobileAds {
namespace {

struct State {
    RequestConfiguration configuration;
    bool pauseOnBackground = false;
    bool initialized = false;
    int liveBanners = 0;
    Signal<AppState> appState;
};

State& state() {
    static State s;
    return s;
}

// showTestBanner uses the pair as both anchor and pivot, so {1, 1} puts the banner's own top-right
// corner on the screen's top-right corner.
struct Anchor {
    float x, y;
};

// Where a position puts a banner, as a fraction of the screen from the bottom-left.
Anchor anchorOf(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return {0.5f, 1};
        case AdPosition::Bottom: return {0.5f, 0};
        case AdPosition::TopLeft: return {0, 1};
        case AdPosition::TopRight: return {1, 1};
        case AdPosition::BottomLeft: return {0, 0};
        case AdPosition::BottomRight: return {1, 0};
        case AdPosition::Center: return {0.5f, 0.5f};
    }
    return {0.5f, 1};
}

const char* networkLabel() { return "Mobile ads"; }
// A load is answered only by an initialised SDK (so nothing is served without consent).
constexpr const char* kNotInitialised = "Mobile ads are not initialised";

// Height alone decides: 320x50 gives Banner because 50 is below 250, and 300x250 gives RectBanner.
AdFormat formatOf(AdSize size) {
    return size.height >= AdSize::mediumRectangle().height ? AdFormat::RectBanner : AdFormat::Banner;
}

// A full-screen load: the source's answer becomes an advert or an error, on the main loop.
template <class Ad>
void loadFullScreen(AdFormat format, const std::string& unitId,
                    std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)> done) {
    adSource().request(AdNetwork::MobileAds, format, unitId, [format, done = std::move(done)](AdFill fill) {
        if (!done) return;
        // Tested when the answer arrives rather than when the load is asked for, so a load started
        // before initialize() completes can still succeed. Without initialisation even a filled
        // answer is turned into an error.
        if (!state().initialized) fill = AdFill{false, {}, kNotInitialised};
        if (fill.filled) done(std::make_shared<Ad>(format, fill.info), std::nullopt);
        else done(nullptr, AdError{fill.error});
    });
}

}  // namespace

void setiOSAppPauseOnBackground(bool pause) { state().pauseOnBackground = pause; }
void setRequestConfiguration(const RequestConfiguration& configuration) { state().configuration = configuration; }
const RequestConfiguration& requestConfiguration() { return state().configuration; }

void initialize(std::function<void(InitializationStatus)> done) {
    // The flag flips when the queue runs, so a first call returns with initialized() still false.
    // It is set before `done` runs, which lets `done` start loads.
    MainLoop::post([done = std::move(done)] {
        state().initialized = true;
        if (done) done(InitializationStatus{true});
    });
}

bool initialized() { return state().initialized; }

void executeInUpdate(std::function<void()> action) { MainLoop::post(std::move(action)); }

void openAdInspector(std::function<void(std::optional<AdError>)> closed) {
    MainLoop::post([closed = std::move(closed)] {
        if (closed) closed(std::nullopt);
    });
}

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : unitId_(std::move(unitId)), size_(size), position_(position) {
    ++state().liveBanners;
}

BannerView::~BannerView() { destroy(); }

void BannerView::loadAd(const AdRequest&) {
    if (destroyed_) return;
    // The answer may come after this view is gone. The weak pointer expires with alive_, and it
    // must be tested before destroyed_, because reading a member through a dangling `this` would
    // be undefined.
    std::weak_ptr<bool> alive = alive_;
    const AdFormat format = formatOf(size_);
    adSource().request(AdNetwork::MobileAds, format, unitId_, [this, alive, format](AdFill fill) {
        if (alive.expired() || destroyed_) return;
        if (!state().initialized) fill = AdFill{false, {}, kNotInitialised};
        loaded_ = fill.filled;
        if (!fill.filled) {
            onBannerAdLoadFailed.emit(AdError{fill.error});
            return;
        }
        // A repeated load replaces the strip instead of stacking a second one on it; an id that
        // names no banner is ignored.
        hideTestBanner(overlay_);
        const Anchor a = anchorOf(position_);
        overlay_ = showTestBanner(size_.width, size_.height, a.x, a.y,
                                  std::string(format == AdFormat::Banner ? "Banner " : "Rectangle banner ") +
                                      std::to_string(size_.width) + "x" + std::to_string(size_.height));
        onBannerAdLoaded.emit();
        // Without a revenue figure no paid event is raised. Rounding to the nearest millionth
        // avoids losing a unit to binary fractions: 0.0125 becomes 12500.
        if (fill.info.revenue) onAdPaid.emit(AdValue{std::llround(*fill.info.revenue * 1e6), "USD"});
        onAdImpressionRecorded.emit();
    });
}

// Takes effect once: the destructor calls it again after an explicit destroy(), and the guard
// keeps liveBanners from being decremented twice.
void BannerView::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    loaded_ = false;
    hideTestBanner(overlay_);
    overlay_ = 0;
    alive_.reset();
    --state().liveBanners;
}

int liveBannerCount() { return state().liveBanners; }

std::string FullScreenAd::responseInfo() const {
    return std::string("{ format: ") + adFormatName(format_) + ", network: " + info_.adNetwork + " }";
}

void InterstitialAd::load(const std::string& unitId, const AdRequest&, LoadDone done) {
    loadFullScreen<InterstitialAd>(AdFormat::Interstitial, unitId, std::move(done));
}

void FullScreenAd::present(std::function<void(Reward)> earned) {
    if (!canShowAd()) return;
    // The closures below hold this pointer, so the advert and its signals outlive the caller's own
    // reference until the overlay has closed. It needs an owning shared_ptr, which loadFullScreen
    // provides.
    const std::shared_ptr<FullScreenAd> self = shared_from_this();
    const AdShowPlan plan = adSource().planShow(AdNetwork::MobileAds, format_);
    shown_ = !plan.keepsAdvert;  // a refused show leaves the advert showable
    if (plan.fails) {
        MainLoop::post([self, error = plan.error] { self->events.onAdFullScreenContentFailed.emit(AdError{error}); });
        return;
    }
    const AdSettings& settings = adSettings();
    TestAdShow show;
    show.format = format_;
    show.network = networkLabel();
    show.closeAfterSeconds = settings.closeAfterSeconds;
    if (earned) {
        // The overlay takes a reward time above zero as the sign of a rewarded advert, so a
        // setting of 0 is raised to 0.001 seconds rather than turning this into a plain one.
        show.rewardAfterSeconds = std::max(settings.rewardAfterSeconds, 1e-3);
        show.earns = plan.earns;
        show.earned = [earned] { earned(Reward{"reward", 1}); };
    }
    show.closed = [self] { self->events.onAdFullScreenContentClosed.emit(); };
    presentTestAdvert(std::move(show));
    // These wait for the next run of the queue, so a caller may still subscribe after show()
    // returns and hear the opening.
    MainLoop::post([self] {
        self->events.onAdFullScreenContentOpened.emit();
        self->events.onAdImpressionRecorded.emit();
        if (self->info_.revenue)
            self->events.onAdPaid.emit(AdValue{std::llround(*self->info_.revenue * 1e6), "USD"});
    });
}

void InterstitialAd::show() { present(nullptr); }

void RewardedAd::load(const std::string& unitId, const AdRequest&, LoadDone done) {
    loadFullScreen<RewardedAd>(AdFormat::RewardedVideo, unitId, std::move(done));
}

void RewardedAd::show(std::function<void(Reward)> earned) {
    // Without a callback the reward still counts as a rewarded advert's.
    present(earned ? std::move(earned) : [](Reward) {});
}

void AppOpenAd::load(const std::string& unitId, const AdRequest&, LoadDone done) {
    loadFullScreen<AppOpenAd>(AdFormat::AppOpen, unitId, std::move(done));
}

void AppOpenAd::show() { present(nullptr); }

const char* appStateName(AppState s) { return s == AppState::Background ? "Background" : "Foreground"; }
Signal<AppState>& appStateChanged() { return state().appState; }
void notifyAppState(AppState s) { state().appState.emit(s); }

namespace {
// Lives with the engine; its listener goes with the engine's input system.
class FocusFollower : public engine::Subsystem {
public:
    FocusFollower() {
        engine::Engine::current().subsystem<engine::InputSystem>().onFocusChanged(
            [](bool focused) { notifyAppState(focused ? AppState::Foreground : AppState::Background); });
    }
};
}  // namespace

// Does nothing before an engine exists, so call it once the engine is up.
void followWindowFocus() {
    if (engine::Engine::exists()) engine::Engine::current().subsystem<FocusFollower>();
}


void resetAll() {
    // With two views alive, a count put back to 0 would fall to -2 once both were destroyed.
    const int banners = state().liveBanners;
    state() = State{};
    state().liveBanners = banners;  // views still held by someone count until destroyed
    Consent::clearSession();
}

}  // namespace sdk::MobileAds
