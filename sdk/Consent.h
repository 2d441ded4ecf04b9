#pragma once
// The mobile-ads SDK's privacy-consent facility.
//
// On the first run (no decision stored) consent is required: update() reports status
// Required, and loadAndShowConsentFormIfRequired shows a real consent form over the game
// (buttons "ConsentAgree" and "ConsentDecline"). The player's answer is stored in the data
// folder ("consent": "granted" or "denied"; in memory while no data folder is set) and later
// runs report Obtained without a form. Adverts may be requested when consent is not required
// or was granted; a declined form leaves them off. reset() forgets the stored decision.
//
// AdSettings (AdSettings.h) can make consent not required, or make the update or the form
// fail with a given error text, so every branch of the caller can be reached.
#include <functional>
#include <optional>
#include <string>

namespace sdk::MobileAds::Consent {

struct RequestParameters {
    bool tagForUnderAgeOfConsent = false;
};
struct FormError {
    std::string message;
};
enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
const char* consentStatusName(ConsentStatus status);

// The stored decision's file in the data folder.
inline constexpr const char* kDecisionFileName = "consent";

// Both answer through their callback on the main loop, never inside the call.
void update(const RequestParameters& parameters, std::function<void(std::optional<FormError>)> done);
void loadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> dismissed);
bool canRequestAds();
ConsentStatus consentStatus();
// Forgets the stored decision and the consent information: the next update asks again.
void reset();

// Whether the consent form is on screen.
bool formShowing();
// A new run: no consent information in memory (the stored decision stays).
void clearSession();

}  // namespace sdk::MobileAds::Consent
