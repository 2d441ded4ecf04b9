#include "sdk/MobileAds.h"

#include "engine/core/Debug.h"
#include "sdk/MainLoop.h"

namespace sdk::MobileAds {
namespace {

struct State {
    RequestConfiguration configuration;
    bool pauseOnBackground = false;
    bool initialized = false;
    int liveBanners = 0;
    Signal<AppState> appState;
    bool consentUpdated = false;
    Consent::ConsentStatus consent = Consent::ConsentStatus::Unknown;
};

State& state() {
    static State s;
    return s;
}

AdFormat formatOf(AdSize size) {
    return size.height >= AdSize::mediumRectangle().height ? AdFormat::RectBanner : AdFormat::Banner;
}

// A full-screen load: the source's answer becomes an advert or an error, on the main loop.
template <class Ad>
void loadFullScreen(AdFormat format, const std::string& unitId,
                    std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)> done) {
    adSource().request(format, unitId, [format, done = std::move(done)](AdFill fill) {
        if (!done) return;
        if (fill.filled) done(std::make_shared<Ad>(format, fill.info), std::nullopt);
        else done(nullptr, AdError{fill.error});
    });
}

}  // namespace

void setiOSAppPauseOnBackground(bool pause) { state().pauseOnBackground = pause; }
void setRequestConfiguration(const RequestConfiguration& configuration) { state().configuration = configuration; }
const RequestConfiguration& requestConfiguration() { return state().configuration; }

void initialize(std::function<void(InitializationStatus)> done) {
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
    std::weak_ptr<bool> alive = alive_;
    adSource().request(formatOf(size_), unitId_, [this, alive](AdFill fill) {
        if (alive.expired() || destroyed_) return;
        loaded_ = fill.filled;
        if (fill.filled) onBannerAdLoaded.emit();
        else onBannerAdLoadFailed.emit(AdError{fill.error});
    });
}

void BannerView::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    loaded_ = false;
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

void InterstitialAd::show() {
    if (!canShowAd()) return;
    markShown();
}

void RewardedAd::load(const std::string& unitId, const AdRequest&, LoadDone done) {
    loadFullScreen<RewardedAd>(AdFormat::RewardedVideo, unitId, std::move(done));
}

void RewardedAd::show(std::function<void(Reward)>) {
    if (!canShowAd()) return;
    markShown();
}

void AppOpenAd::load(const std::string& unitId, const AdRequest&, LoadDone done) {
    loadFullScreen<AppOpenAd>(AdFormat::AppOpen, unitId, std::move(done));
}

void AppOpenAd::show() {
    if (!canShowAd()) return;
    markShown();
}

const char* appStateName(AppState s) { return s == AppState::Background ? "Background" : "Foreground"; }
Signal<AppState>& appStateChanged() { return state().appState; }
void notifyAppState(AppState s) { state().appState.emit(s); }

namespace Consent {

const char* consentStatusName(ConsentStatus s) {
    switch (s) {
        case ConsentStatus::Unknown: return "Unknown";
        case ConsentStatus::NotRequired: return "NotRequired";
        case ConsentStatus::Required: return "Required";
        case ConsentStatus::Obtained: return "Obtained";
    }
    return "Unknown";
}

void update(const RequestParameters&, std::function<void(std::optional<FormError>)> done) {
    MainLoop::post([done = std::move(done)] {
        state().consentUpdated = true;
        state().consent = ConsentStatus::NotRequired;
        if (done) done(std::nullopt);
    });
}

void loadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> dismissed) {
    MainLoop::post([dismissed = std::move(dismissed)] {
        if (dismissed) dismissed(std::nullopt);  // nothing is required, so no form is shown
    });
}

bool canRequestAds() { return state().consentUpdated && state().consent != ConsentStatus::Required; }
ConsentStatus consentStatus() { return state().consent; }

void reset() {
    state().consentUpdated = false;
    state().consent = ConsentStatus::Unknown;
}

}  // namespace Consent

void resetAll() {
    const int banners = state().liveBanners;
    state() = State{};
    state().liveBanners = banners;  // views still held by someone count until destroyed
}

}  // namespace sdk::MobileAds
