#pragma once
// How the test adverts of both advert stand-ins (and the test store) behave: per network and format a fill rate,
// a load latency, a failure-to-show rate, an earn rate (rewarded) and the revenue reported
// with each advert; the countdowns of the full-screen adverts; the consent facility's test
// switches; the test device id handed to the mobile-ads request configuration.
//
// The game reads them at start-up (loadAdSettings) from ad-settings.json in the data folder,
// then applies environment overrides; tests set them with setAdSettings. Rates are shares of
// 0..1 applied deterministically: with a rate r the n-th try (from 0) succeeds exactly when
// ceil((n+1)·r) > ceil(n·r), so 1 always succeeds, 0 never, 0.5 every other try from the first.
//
// Environment (each overrides the file):
//   FLIPSIDE_TEST_ADS=0|off          every load answers "No fill" (no test advert anywhere)
//   FLIPSIDE_ADS_FILL=R              the fill rate of every format of both networks
//   FLIPSIDE_ADS_<NET>_<FORMAT>_<FIELD>=V   one value: NET MEDIATION|MOBILEADS, FORMAT
//                                    BANNER|RECTBANNER|INTERSTITIAL|REWARDED|APPOPEN, FIELD
//                                    FILL|LATENCY|SHOWFAILURE|EARN|REVENUE
//   FLIPSIDE_ADS_CLOSE_AFTER=S, FLIPSIDE_ADS_REWARD_AFTER=S, FLIPSIDE_ADS_INTERSTITIAL_PACING=S,
//   FLIPSIDE_ADS_TEST_DEVICE_ID=ID,
//   FLIPSIDE_MEDIATION_KEY=KEY
//   FLIPSIDE_CONSENT_REQUIRED=0|1, FLIPSIDE_CONSENT_UPDATE_ERROR=TEXT, FLIPSIDE_CONSENT_FORM_ERROR=TEXT
//   FLIPSIDE_TEST_STORE=0|off        the test store cannot be reached (every purchase fails)
//   FLIPSIDE_STORE_ANSWER=player|buy|cancel, FLIPSIDE_STORE_FAILURE=R, FLIPSIDE_STORE_LATENCY=S
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sdk/AdSource.h"

namespace sdk {

struct TestAdFormatSettings {
    double fill = 1;            // share of loads answered with an advert
    double latencySeconds = 0.5;  // real seconds from a load to its answer
    double showFailure = 0;     // share of shows that fail to open
    double earn = 1;            // rewarded: share of watched adverts that grant the reward
    double revenue = 0;         // USD per impression, reported with the advert
};

// The test store's answers (TestStore.h).
struct TestStoreSettings {
    bool enabled = true;           // false: the store cannot be reached; purchases fail at once
    // "player": the purchase sheet waits for Buy or Cancel; "buy" or "cancel": the sheet answers
    // so by itself on the frame after it shows (for unattended runs).
    std::string answer = "player";
    double failure = 0;            // share of bought purchases the store declines
    double latencySeconds = 0.5;   // real seconds from Buy to the store's answer
};

struct AdSettings {
    bool testAdverts = true;           // false: no network ever has an advert
    double closeAfterSeconds = 2;      // interstitial and app-open: the close button appears
    double rewardAfterSeconds = 2.5;   // rewarded: watched long enough for the reward
    // Pacing, as a mediation dashboard sets it: after an interstitial of either test network
    // has shown, neither shows another for this many real seconds (0: no pacing).
    double interstitialPacingSeconds = 60;
    // The application key the game gives the mediation SDK at initialisation.
    std::string mediationKey = "flipside-moto-mediation";
    // The advertising id of the physical test device given to the mobile-ads SDK.
    std::string testDeviceId = "6B3F0D2A9C4E4F1B8A7D5E3C2B1A0F9E";
    // The first run asks for consent with a form. Off in the SDK's own defaults (as a desktop
    // SDK needs no consent); the game's defaults (gameDefaults) turn it on.
    bool consentRequired = false;
    std::string consentUpdateError;    // non-empty: updating the consent information fails so
    std::string consentFormError;      // non-empty: the consent form fails to load

    TestAdFormatSettings mediationInterstitial{1, 0.5, 0, 1, 0.0021};
    TestAdFormatSettings mediationRewarded{1, 0.5, 0, 1, 0.0125};
    TestAdFormatSettings banner{1, 0.5, 0, 1, 0.0004};
    TestAdFormatSettings rectBanner{1, 0.5, 0, 1, 0.0006};
    TestAdFormatSettings interstitial{1, 0.5, 0, 1, 0.0018};
    TestAdFormatSettings rewarded{1, 0.5, 0, 1, 0.011};
    TestAdFormatSettings appOpen{1, 0.5, 0, 1, 0.0009};

    // The test store, beside the test adverts in the same file ("store": {...}).
    TestStoreSettings store;

    // What the game starts from before its settings file and the environment: as above, with
    // consent asked for on the first run.
    static AdSettings gameDefaults();

    // The entry of a format on a network (the mediation serves interstitials and rewarded
    // videos only: other formats there answer its interstitial entry).
    TestAdFormatSettings& of(AdNetwork network, AdFormat format);
    const TestAdFormatSettings& of(AdNetwork network, AdFormat format) const;
};

// The settings file's name in the data folder.
inline constexpr const char* kAdSettingsFileName = "ad-settings.json";

// The settings both stand-ins use now (the defaults until set).
const AdSettings& adSettings();
void setAdSettings(const AdSettings& settings);

// Starts from gameDefaults(), reads `file` (a missing file keeps them) and then the environment
// through `getenv`.
// A value that cannot be used is skipped and named in `problems`.
AdSettings loadAdSettings(const std::filesystem::path& file, const std::function<const char*(const char*)>& getenv,
                          std::vector<std::string>* problems);

// Whether the n-th try (from 0) succeeds at rate `rate`.
bool rateAllows(double rate, long long n);

}  // namespace sdk
