#pragma once
// AdsManager: the game's one entry point for adverts, analytics events, the stock pop-ups and
// purchases. It lives once, on the "AdsManager" object that survives every scene load (see
// AdsManagerObject.h); a copy made by loading the menu again removes itself. Other parts reach
// it through Instance.
//
// Until an advert network has an advert ready, interstitial and banner requests show nothing
// and a rewarded request is answered false at once. Purchases go to the store (sdk/TestStore):
// IAP shows its purchase sheet, and the store's answer comes back through ActionCallBack.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/UiEvent.h"
#include "sdk/AdSource.h"
#include "sdk/Consent.h"

namespace engine {
class GameObject;
class Texture;
}  // namespace engine

class InappManager;
class MobileAdsController;

class AdsManager : public engine::Component {
public:
    // Scene-set: the mediation application key and the mobile-ads unit ids.
    std::string mediationKey;
    std::string bannerID;
    std::string rectID;
    std::string interstitialID;
    std::string rewardedID;
    std::string appOpenID;

    static engine::Ref<AdsManager> Instance;

    // The canvas pop-ups are attached under; the race and menu scenes set it when they start.
    engine::Ref<engine::GameObject> CanvasObj;
    // The pop-up template (a DialogBox on its root); scene-set.
    engine::Template DialogBox;
    // The pending result callback: the one outstanding answer target of a rewarded advert or a
    // purchase. Replaced by the next Rewarded or IAP, never cleared.
    std::function<void(bool)> temp;
    // The mobile-ads wrapper on the same object, looked up when created.
    engine::Ref<MobileAdsController> mobileAds;
    engine::Ref<InappManager> iap;
    // Set whenever the game starts a full-screen advert or a purchase, so the app-open advert
    // that would follow the return to the game is skipped.
    bool IsAdShow = false;
    // Events are dropped until analytics is initialised (before the first frame).
    bool analyticsInitialized = false;

    // Full-screen adverts never stack: from the show of one the game started until it closes or
    // fails to open, interstitial requests are dropped, a rewarded request is answered false at
    // once (the showing advert keeps its pending result) and no app-open advert is shown.
    bool fullScreenShowing() const { return fullScreenShowing_ > 0; }
    void fullScreenStarted() { ++fullScreenShowing_; }
    void fullScreenEnded() { fullScreenShowing_ = fullScreenShowing_ > 0 ? fullScreenShowing_ - 1 : 0; }

    void Awake() override;
    // Subscribe to and unsubscribe from the mediation network's notifications.
    void OnEnable() override;
    void OnDisable() override;
    // The consent step, then analytics.
    void Start() override;

    // True exactly when the profile's "RemoveAds" reads 1. Writing true removes the top banner
    // first, then stores 1; writing false stores 0.
    bool RemoveAds() const;
    void RemoveAds(bool value);
    // Whether the mediation network has a rewarded video available.
    bool HasRewardedVideo() const;
    engine::GameObject* _Canvas() const { return CanvasObj.get(); }
    void _Canvas(engine::GameObject* canvas) { CanvasObj = canvas; }

    void InitializeAnalytics();

    // Shows an interstitial advert when a network has one ready; nothing while ads are removed.
    void Intersitial();
    // Top banner: true requests a fresh one, false removes it. Nothing while ads are removed.
    void Banner(bool value);
    // The same for the rectangle banner.
    void Rect(bool value);
    // Plays a rewarded advert; `result` later receives whether the reward was earned
    // (false at once when no advert is ready).
    void Rewarded(std::function<void(bool)> result);
    // As above; `event` runs when the reward was earned.
    void Rewarded(std::shared_ptr<engine::UiEvent<>> event);
    // A rewarded advert whose outcome nobody needs.
    void DummyReward();
    // Answers the pending result callback; a granted reward also sends "RV_Completed" (a bought
    // purchase does not: it is no video).
    void ActionCallBack(bool value);

    // The purchase entry point: records `result` as the pending result callback, blocks the next
    // app-open advert and asks the store for `sku` at LoaclPrice(sku). The store's answer (true:
    // bought) comes later through ActionCallBack; should a rewarded request have taken the pending
    // slot meanwhile, the answer goes to `result` itself, so a paid purchase always lands.
    void IAP(const std::string& sku, std::function<void(bool)> result);
    // Asks the store for the products this player owns for good; `restored` hears whether the
    // store was reached and their ids.
    void RestorePurchases(std::function<void(bool reached, std::vector<std::string> owned)> restored);
    // The price text of a product.
    std::string LoaclPrice(const std::string& sku) const;

    // Sends an analytics event with the given name (dropped before analytics is initialised).
    void CustomEvent(const std::string& eventName);

    // Builds a pop-up under CanvasObj; the form follows from which texts are empty.
    void ShowPopUp(const std::string& popUpName, const std::string& heading, const std::string& positiveButtonText,
                   const std::string& negativeButtonText, const std::string& instruction,
                   std::shared_ptr<engine::Texture> image = nullptr);
    void ShowRateUsPopUp();
    void ShowRemoveAdsPopUp();
    // Tells the player that no video could be played ("No video available right now, try again
    // later"), for a rewarded request answered false; `heading` names what was asked for.
    void ShowNoVideoPopUp(const std::string& heading);
    static constexpr const char* kNoVideo = "No video available right now, try again later";

    // Answers `action` with whether a well-known web page can be fetched and the device reports
    // a network; a new call stops a check still under way.
    void InternetConnection(std::function<void(bool)> action);

    // The page the internet check fetches: $FLIPSIDE_INTERNET_CHECK_URL, else kInternetCheckUrl.
    static std::string internetCheckUrl();
    static constexpr const char* kInternetCheckUrl = "https://www.debian.org/";

    // ---- the advert networks (AdsManagerNetworks.cpp) ----
    // Asks the consent facility for the player's consent; neither network starts before it
    // allows advert requests, and a consent error keeps adverts off for the run.
    void StartConsent();
    void OnConsentInfoUpdated(std::optional<sdk::MobileAds::Consent::FormError> error);
    // Forgets the stored consent decision (the next run asks again).
    void ResetConsent();
    void InitilizeAds();
    void InitMediation();
    // Waits 1 second, then asks the mediation network for an interstitial.
    engine::Sequence RequestMediationInterstitial();
    // "ad_impression" with the advert's information (nothing without it or before analytics).
    void ImpressionSuccessEvent(const std::optional<sdk::AdInfo>& info);

private:
    void OnConsentFormDismissed(std::optional<sdk::MobileAds::Consent::FormError> error);
    void StartMediationInterstitialRequest();
    void OnMediationRewarded(const sdk::AdInfo& info);
    int fullScreenShowing_ = 0;
    // What the pending result callback waits for, and a count of requests that set it.
    enum class Pending { Nothing, Reward, Purchase };
    Pending pending_ = Pending::Nothing;
    int pendingRequest_ = 0;
    void pendingFor(Pending what, std::function<void(bool)> result);
    // Undo steps of the mediation subscriptions made in OnEnable.
    std::vector<std::function<void()>> mediationSubscriptions_;

    engine::Sequence CheckInternet(std::function<void(bool)> action);
    // A fresh pop-up under the canvas, or nullptr (logged) when there is no canvas or template.
    class DialogBox* makePopUp();
};
