#pragma once
// Stand-in for the mobile-ads SDK: banners, interstitials, rewarded and app-open adverts, the
// app-state notifier and the privacy-consent facility. Loads ask the AdSource (AdSource.h) and
// complete on the main loop; with NoFillSource every load fails with "No fill", so nothing is
// ever shown. Initialisation completes on the main loop too, after the call returns.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/AdSource.h"
#include "sdk/Signal.h"

namespace sdk::MobileAds {

struct AdError {
    std::string message;
};

// A paid event: value in millionths of the currency unit.
struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode;
};

struct Reward {
    std::string type;
    double amount = 0;
};

struct AdRequest {
    std::vector<std::string> keywords;
};

struct AdSize {
    int width = 0;
    int height = 0;
    static AdSize banner() { return {320, 50}; }
    static AdSize mediumRectangle() { return {300, 250}; }
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

enum class ChildDirectedTreatment { Unspecified, False, True };

struct RequestConfiguration {
    ChildDirectedTreatment tagForChildDirectedTreatment = ChildDirectedTreatment::Unspecified;
    std::vector<std::string> testDeviceIds;
};

// The SDK's marker for emulators in the test device list.
inline constexpr const char* kSimulatorTestDeviceId = "SIMULATOR";

struct InitializationStatus {
    bool ready = false;
};

void setiOSAppPauseOnBackground(bool pause);
void setRequestConfiguration(const RequestConfiguration& configuration);
const RequestConfiguration& requestConfiguration();
// Completes through `done` on the main loop.
void initialize(std::function<void(InitializationStatus)> done);
// Runs `action` on the main loop at its next update; safe from any thread.
void executeInUpdate(std::function<void()> action);
// The diagnostic overlay; `closed` runs when it closes (at once here: there is nothing to inspect).
void openAdInspector(std::function<void(std::optional<AdError>)> closed);

// Notifications of a full-screen advert.
struct FullScreenEvents {
    Signal<AdValue> onAdPaid;
    Signal<> onAdImpressionRecorded;
    Signal<> onAdClicked;
    Signal<> onAdFullScreenContentOpened;
    Signal<> onAdFullScreenContentClosed;
    Signal<AdError> onAdFullScreenContentFailed;
};

// A banner shows itself once loaded and stays until destroyed.
class BannerView {
public:
    BannerView(std::string unitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void loadAd(const AdRequest& request);
    void destroy();
    bool loaded() const { return loaded_; }
    bool destroyed() const { return destroyed_; }
    const std::string& unitId() const { return unitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

    Signal<> onBannerAdLoaded;
    Signal<AdError> onBannerAdLoadFailed;
    Signal<AdValue> onAdPaid;
    Signal<> onAdImpressionRecorded;
    Signal<> onAdClicked;
    Signal<> onAdFullScreenContentOpened;
    Signal<> onAdFullScreenContentClosed;

private:
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false;
    bool destroyed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
// Banner views not yet destroyed, oldest first.
int liveBannerCount();

// One loaded full-screen advert of a format. Loads complete with the advert or an error.
class FullScreenAd {
public:
    explicit FullScreenAd(AdFormat format, AdInfo info) : format_(format), info_(std::move(info)) {}
    virtual ~FullScreenAd() = default;

    bool canShowAd() const { return !shown_ && !destroyed_; }
    void destroy() { destroyed_ = true; }
    std::string responseInfo() const;
    AdFormat format() const { return format_; }

    FullScreenEvents events;

protected:
    void markShown() { shown_ = true; }

private:
    AdFormat format_;
    AdInfo info_;
    bool shown_ = false;
    bool destroyed_ = false;
};

class InterstitialAd : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    using LoadDone = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;
    static void load(const std::string& unitId, const AdRequest& request, LoadDone done);
    void show();
};

class RewardedAd : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    using LoadDone = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;
    static void load(const std::string& unitId, const AdRequest& request, LoadDone done);
    // `earned` runs when the player has watched enough for the reward.
    void show(std::function<void(Reward)> earned);
};

class AppOpenAd : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    using LoadDone = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)>;
    static void load(const std::string& unitId, const AdRequest& request, LoadDone done);
    void show();
};

// The application going to the background and back; the window layer reports the changes.
enum class AppState { Background, Foreground };
const char* appStateName(AppState state);
Signal<AppState>& appStateChanged();
void notifyAppState(AppState state);

// The privacy-consent facility. On the desktop no consent is required: updates succeed,
// no form is shown, and adverts may be requested.
namespace Consent {

struct RequestParameters {
    bool tagForUnderAgeOfConsent = false;
};
struct FormError {
    std::string message;
};
enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
const char* consentStatusName(ConsentStatus status);

void update(const RequestParameters& parameters, std::function<void(std::optional<FormError>)> done);
void loadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> dismissed);
bool canRequestAds();
ConsentStatus consentStatus();
void reset();

}  // namespace Consent

// Back to a fresh SDK: not initialised, no subscribers, no consent information (tests).
void resetAll();
bool initialized();

}  // namespace sdk::MobileAds
