#include "services/AdsManagerObject.h"

#include "engine/core/Template.h"
#include "services/AdsManager.h"
#include "services/DialogBoxTemplate.h"
#include "services/InappManager.h"

using namespace engine;

namespace {

// Scene-set ids of the advert networks. They name this game's placements to the networks;
// the desktop stand-ins accept any text.
constexpr const char* kMediationKey = "flipside-moto-mediation";
constexpr const char* kBannerId = "flipside-moto/banner";
constexpr const char* kRectId = "flipside-moto/rect-banner";
constexpr const char* kInterstitialId = "flipside-moto/interstitial";
constexpr const char* kRewardedId = "flipside-moto/rewarded";
constexpr const char* kAppOpenId = "flipside-moto/app-open";

}  // namespace

GameObject* createAdsManagerObject() {
    LifecycleBatch batch;  // Awake runs once the object is complete
    GameObject* object = GameObject::create("AdsManager");
    auto* ads = object->addComponent<AdsManager>();
    object->addComponent<InappManager>();
    ads->mediationKey = kMediationKey;
    ads->bannerID = kBannerId;
    ads->rectID = kRectId;
    ads->interstitialID = kInterstitialId;
    ads->rewardedID = kRewardedId;
    ads->appOpenID = kAppOpenId;
    ads->DialogBox = services::dialogBoxTemplate();
    return object;
}
