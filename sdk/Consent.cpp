/*
 * Finds out whether adverts may be requested, asking the player when needed. update reads the
 * stored decision and sets the session's status; if that is Required,
 * loadAndShowConsentFormIfRequired builds a form whose two buttons both end in answer, which
 * stores the choice and reports back. Session holds what is known in this run, while the decision
 * itself lives in a file, or in memory without a data folder. An update has to succeed first:
 * until then canRequestAds is false and no form appears.
 */
#include "sdk/Consent.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/core/FileSave.h"
#include "engine/core/GameObject.h"
#include "engine/core/PauseWhileShown.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiNavigation.h"
#include "sdk/AdSettings.h"
#include "sdk/MainLoop.h"
#include "sdk/SdkDataDir.h"
#include "sdk/TestAdOverlay.h"

using namespace engine;

namespace sdk::MobileAds::Consent {
namespace {

constexpr const char* kGranted = "granted";
constexpr const char* kDenied = "denied";
constexpr Color kBackdrop{0, 0, 0, 0.75f};
constexpr Color kWindow{0.97f, 0.97f, 0.98f, 1};
constexpr Color kHeading{0.1f, 0.25f, 0.55f, 1};
constexpr Color kAgree{0.2f, 0.45f, 0.85f, 1};
constexpr Color kDecline{0.82f, 0.82f, 0.85f, 1};

struct Session {
    bool updated = false;
    ConsentStatus status = ConsentStatus::Unknown;
    std::optional<bool> granted;  // the decision, once known this run
    Ref<GameObject> form;
};

Session& session() {
    static Session s;
    return s;
}

// Where the decision lives while no data folder is set: this process only.
std::optional<bool>& memoryDecision() {
    static std::optional<bool> d;
    return d;
}

std::filesystem::path decisionFile() {
    return dataDir().empty() ? std::filesystem::path{} : dataDir() / kDecisionFileName;
}

// An empty result means there is no usable answer: no file, an empty file or an unknown word, of
// which only the last is logged. Reading with >> skips the newline that storeDecision writes.
std::optional<bool> readDecision() {
    const std::filesystem::path file = decisionFile();
    if (file.empty()) return memoryDecision();
    std::ifstream in(file);
    std::string word;
    if (!(in >> word)) return std::nullopt;
    if (word == kGranted) return true;
    if (word == kDenied) return false;
    Debug::logError("consent: the stored decision is unreadable, the player is asked again");
    return std::nullopt;
}

void storeDecision(bool granted) {
    const std::filesystem::path file = decisionFile();
    if (file.empty()) {
        memoryDecision() = granted;
        return;
    }
    std::string error;
    // A failed write is only logged; answer still records the choice in the session, so it holds
    // for the rest of this run.
    if (!saveFileAtomically(file, std::string(granted ? kGranted : kDenied) + "\n", error))
        Debug::logError("consent: the decision could not be stored (" + error + "); asked again next run");
}

// Both buttons end here. The session is complete before dismissed runs, so a callback that calls
// canRequestAds at once sees the new answer.
void answer(bool granted, const std::function<void(std::optional<FormError>)>& dismissed) {
    Session& s = session();
    if (s.form) destroy(s.form.get());
    s.form = nullptr;
    storeDecision(granted);
    s.granted = granted;
    s.status = ConsentStatus::Obtained;
    if (dismissed) dismissed(std::nullopt);
}

void showForm(std::function<void(std::optional<FormError>)> dismissed) {
    Canvas* canvas = createCanvas("ConsentForm", kTestAdSortOrder + 100);
    // Kept across scene loads, so a scene change does not take the form away unanswered and leave
    // dismissed uncalled.
    dontDestroyOnLoad(canvas->gameObject());
    canvas->gameObject()->addComponent<PauseWhileShown>();  // the game waits for the answer
    // The keys and a pad choose an answer too; there is no back button: the form needs one.
    canvas->gameObject()->addComponent<UiNavigationArea>();
    Image* backdrop = createPanel(canvas, "Backdrop", kBackdrop);
    Image* window = createImage(backdrop, "Window", {0, 0}, {1200, 700}, kWindow);
    Text* heading = createText(window, "Heading", "Your privacy", 64, {0, 240}, {1000, 100});
    heading->color = kHeading;
    heading->fontStyle = FontStyle::Bold;
    createText(window, "Message",
               "Flipside Moto shows adverts. May the advert networks use data from this device to choose "
               "the adverts you see? Your answer is kept on this device.",
               40, {0, 50}, {1040, 260});
    Button* agree = createButton(window, "ConsentAgree", "Consent", {250, -230}, {420, 110}, 42);
    agree->targetGraphic->color = kAgree;
    Button* decline = createButton(window, "ConsentDecline", "Do not consent", {-250, -230}, {420, 110}, 42);
    decline->targetGraphic->color = kDecline;
    // Each listener holds its own copy of dismissed, because showForm has returned long before a
    // button is pressed.
    agree->onClick.addListener([dismissed] { answer(true, dismissed); });
    decline->onClick.addListener([dismissed] { answer(false, dismissed); });
    session().form = canvas->gameObject();
}

}  // namespace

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
        // Read when the posted task runs, so settings changed after the call to update still
        // count.
        const AdSettings& settings = adSettings();
        // A failed update leaves the session untouched: an earlier answer stays valid, and if no
        // update has succeeded yet canRequestAds stays false.
        if (!settings.consentUpdateError.empty()) {
            if (done) done(FormError{settings.consentUpdateError});
            return;
        }
        Session& s = session();
        s.updated = true;
        s.granted = readDecision();
        // A stored answer wins over the setting: with "denied" on file and consentRequired false,
        // the status is Obtained, not NotRequired, and adverts stay off.
        if (s.granted) s.status = ConsentStatus::Obtained;
        else s.status = settings.consentRequired ? ConsentStatus::Required : ConsentStatus::NotRequired;
        if (done) done(std::nullopt);
    });
}

void loadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> dismissed) {
    MainLoop::post([dismissed = std::move(dismissed)] {
        // Unknown, NotRequired and Obtained all mean there is nothing to ask, which is reported
        // without an error.
        if (session().status != ConsentStatus::Required) {
            if (dismissed) dismissed(std::nullopt);
            return;
        }
        const std::string& error = adSettings().consentFormError;
        if (!error.empty()) {
            if (dismissed) dismissed(FormError{error});
            return;
        }
        if (session().form) return;  // already asking
        showForm(std::move(dismissed));
    });
}

bool canRequestAds() {
    const Session& s = session();
    if (!s.updated) return false;
    // Obtained says only that the player has answered, so granted must be checked too: a refusal
    // is Obtained with granted false.
    return s.status == ConsentStatus::NotRequired || (s.status == ConsentStatus::Obtained && s.granted.value_or(false));
}

ConsentStatus consentStatus() { return session().status; }

// Clears the in-memory decision as well as the file, whichever is in use now. The error_code form
// of remove reports a failure there instead of throwing.
void reset() {
    clearSession();
    memoryDecision().reset();
    const std::filesystem::path file = decisionFile();
    std::error_code ec;
    if (!file.empty()) std::filesystem::remove(file, ec);
}

bool formShowing() { return static_cast<bool>(session().form); }

// The form is destroyed before the session is replaced, since that drops the reference to it. Its
// dismissed callback is not called.
void clearSession() {
    Session& s = session();
    if (s.form) destroy(s.form.get());
    s = Session{};
}

}  // namespace sdk::MobileAds::Consent
