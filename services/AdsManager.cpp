/*
 * Gives the game one object for purchases, pop-ups, analytics events and the internet check. Awake
 * settles which copy is the lasting one, and Start then runs consent and analytics on that copy
 * alone. Rewarded adverts and purchases share a single pending callback slot, numbered per request
 * so that a late store answer can tell whether the slot is still its own. Pop-ups are copied from
 * a template and need CanvasObj to be set first.
 */
#include "services/AdsManager.h"

#include <cstdlib>

#include "engine/core/ClassState.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/Http.h"
#include "engine/prefs/Prefs.h"
#include "profile/ProfileKeys.h"
#include "sdk/Analytics.h"
#include "sdk/MainLoop.h"
#include "sdk/Platform.h"
#include "sdk/TestStore.h"
#include "services/DialogBox.h"
#include "services/InappManager.h"
#include "services/MobileAdsController.h"
#include "services/StoreProducts.h"

using namespace engine;

Ref<AdsManager> AdsManager::Instance;
static const engine::ClassSlot InstanceSlot("AdsManager::Instance", AdsManager::Instance);

namespace {

// The provider named in the sign-up-method user property: players do not sign in.
constexpr const char* kSignUpProvider = "device";
// 1800 seconds, half an hour.
constexpr double kVisitTimeoutSeconds = 30 * 60;
constexpr const char* kProductPrice = "$ 2.99";

}  // namespace

void AdsManager::Awake() {
    if (Instance && Instance.get() != this) {
        destroy(gameObject());  // a copy made by loading the menu again
        return;
    }
    dontDestroyOnLoad(gameObject());
    Instance = this;
    mobileAds = getComponent<MobileAdsController>();
    iap = getComponent<InappManager>();
    sdk::MainLoop::attach();
    // The store needs these before the first purchase: without them a sheet shows the bare id and
    // a lasting product would not be remembered.
    sdk::Store::setProducts(StoreProducts::all());
}

void AdsManager::Start() {
    if (Instance.get() != this) return;  // the copy removing itself does nothing else
    StartConsent();
    InitializeAnalytics();
}

// The ready flag is set last, because CustomEvent drops events until it is true.
void AdsManager::InitializeAnalytics() {
    sdk::Analytics::setAnalyticsCollectionEnabled(true);
    Debug::log("Set user properties.");
    sdk::Analytics::setUserProperty(sdk::Analytics::kUserPropertySignUpMethod, kSignUpProvider);
    sdk::Analytics::setUserId(sdk::Platform::deviceUniqueIdentifier());
    sdk::Analytics::setSessionTimeoutDuration(kVisitTimeoutSeconds);
    analyticsInitialized = true;
}

// A profile without the key reads 0, so ads stay on by default.
bool AdsManager::RemoveAds() const { return Prefs::getInt(ProfileKeys::RemoveAds, 0) == 1; }

void AdsManager::RemoveAds(bool value) {
    if (value) Banner(false);  // still acts: the flag is not stored yet
    Prefs::setInt(ProfileKeys::RemoveAds, value ? 1 : 0);
}

// The lambda shares ownership of the event, keeping it alive until the answer comes. An unearned
// reward or a null event runs nothing.
void AdsManager::Rewarded(std::shared_ptr<UiEvent<>> event) {
    Rewarded([event](bool earned) {
        if (earned && event) event->invoke();
    });
}

void AdsManager::DummyReward() {
    static const std::function<void(bool)> ignore = [](bool) {};
    Rewarded(ignore);
}

// Every request overwrites the slot and takes the next number, which IAP compares later to see
// whether it was replaced.
void AdsManager::pendingFor(Pending what, std::function<void(bool)> result) {
    temp = std::move(result);
    pending_ = what;
    ++pendingRequest_;
}

void AdsManager::ActionCallBack(bool value) {
    // Read before the callback runs, since the callback may start a purchase or another advert and
    // so change pending_. Read afterwards, a finished video could be taken for a purchase and lose
    // its event.
    const bool reward = pending_ != Pending::Purchase;
    // A copy: the callback may start the next request, which replaces `temp`.
    if (auto callback = temp) callback(value);
    if (value && reward) CustomEvent("RV_Completed");
}

void AdsManager::IAP(const std::string& sku, std::function<void(bool)> result) {
    IsAdShow = true;
    pendingFor(Pending::Purchase, result);
    // Say this purchase is request 5 and a rewarded advert then becomes request 6. The store's
    // answer finds 6, leaves the advert's callback alone and calls its own result instead.
    const int request = pendingRequest_;
    // The answer may come after this component is gone; the reference then tests false and the
    // result is called directly.
    Ref<AdsManager> self(this);
    sdk::Store::purchase(sku, LoaclPrice(sku), [self, request, sku, result](const sdk::Store::Answer& answer) {
        const bool bought = answer.outcome == sdk::Store::Outcome::Purchased;
        if (answer.outcome == sdk::Store::Outcome::Failed) Debug::log("Purchase of " + sku + " failed: " + answer.error);
        if (self && self->pendingRequest_ == request) self->ActionCallBack(bought);
        else if (result) result(bought);  // a later request took the pending slot
    });
}

void AdsManager::RestorePurchases(std::function<void(bool reached, std::vector<std::string> owned)> restored) {
    sdk::Store::restorePurchases(std::move(restored));
}

// The product id is ignored: every product has the same price text.
std::string AdsManager::LoaclPrice(const std::string&) const { return kProductPrice; }

void AdsManager::CustomEvent(const std::string& eventName) {
    if (!analyticsInitialized) return;
    sdk::Analytics::logEvent(eventName);
}

::DialogBox* AdsManager::makePopUp() {
    // Checked before the template is copied, so a missing canvas leaves no stray object behind.
    if (!CanvasObj) {
        Debug::logError("pop-up not shown: no canvas to put it on");
        return nullptr;
    }
    GameObject* copy = DialogBox.instantiate(Vector3{}, Quaternion::identity());
    if (!copy) return nullptr;
    ::DialogBox* box = copy->getComponent<::DialogBox>();
    if (!box) {
        Debug::logError("pop-up not shown: the template has no DialogBox");
        // The copy has no parent yet and nobody else holds it, so it is removed here rather than
        // left in the scene.
        destroyImmediate(copy);
        return nullptr;
    }
    copy->transform()->setParent(CanvasObj->transform(), false);
    return box;
}

void AdsManager::ShowPopUp(const std::string& popUpName, const std::string& heading,
                           const std::string& positiveButtonText, const std::string& negativeButtonText,
                           const std::string& instruction, std::shared_ptr<Texture> image) {
    ::DialogBox* box = makePopUp();
    if (!box) return;
    // An instruction without a negative text gives the one-button form, as ShowNoVideoPopUp uses.
    // Without an instruction only the heading and positive button remain, and a negative text
    // passed along is dropped. With both, the full two-button form is built.
    if (negativeButtonText.empty() && !instruction.empty())
        box->SetPopUpDetails(popUpName, heading, positiveButtonText, instruction, image);
    else if (instruction.empty())
        box->SetPopUpDetails(popUpName, heading, positiveButtonText, image);
    else
        box->SetPopUpDetails(popUpName, heading, positiveButtonText, negativeButtonText, instruction, image, "");
}

void AdsManager::ShowRateUsPopUp() {
    // The flag is stored as text, and only the exact value "true" stops the pop-up.
    if (Prefs::getString(ProfileKeys::RateUsClicked) == "true") {
        Debug::log("User has rated this app, No need to show this pop up any more");
        return;
    }
    if (::DialogBox* box = makePopUp())
        box->SetPopUpDetails("RateUsPopUp", "Will you Rate Us?", "Yes", "No",
                             "You might have liked our game, tap on YES and give us a review.", nullptr, "");
}

void AdsManager::ShowRemoveAdsPopUp() {
    if (RemoveAds()) {
        Debug::log("Remove Ads has been purchased, No need to show this pop up any more");
        return;
    }
    if (::DialogBox* box = makePopUp())
        box->SetPopUpDetails("RemoveAdsPopUp", "Want to remove ads?", "Yes", "No",
                             "Tap on YES and purchase REMOVE_ADS bundle to make your game free from ads.", nullptr, "");
}

void AdsManager::ShowNoVideoPopUp(const std::string& heading) { ShowPopUp("NoVideo", heading, "OK", "", kNoVideo); }

// A variable that is set but empty counts as unset and gives the default page.
std::string AdsManager::internetCheckUrl() {
    const char* url = std::getenv("FLIPSIDE_INTERNET_CHECK_URL");
    return url && *url ? url : kInternetCheckUrl;
}

void AdsManager::InternetConnection(std::function<void(bool)> action) {
    // Stopping by name first leaves one check running at most. The action of a stopped check is
    // not called, so only the latest caller gets an answer.
    stopSequence("CheckInternet");
    startSequence("CheckInternet", CheckInternet(std::move(action)));
}

Sequence AdsManager::CheckInternet(std::function<void(bool)> action) {
    const std::shared_ptr<HttpRequest> page = Http::get(internetCheckUrl());
    // A plain frame loop: GCC 12 destroys a capturing lambda temporary inside a co_await
    // expression twice, so `co_await until([page] {...})` would release `page` twice.
    while (!page->done()) co_await nextFrame();
    // Both conditions must hold: the fetch ended without an error text and the device reports a
    // network. Reachability is not asked after a failed fetch.
    bool online = false;
    if (page->error().empty()) {
        const sdk::Platform::Reachability reach = sdk::Platform::internetReachability();
        online = reach != sdk::Platform::Reachability::NotReachable;
    }
    if (action) action(online);
}
