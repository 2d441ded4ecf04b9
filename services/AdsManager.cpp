#include "services/AdsManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "sdk/Analytics.h"

using namespace engine;

Ref<AdsManager> AdsManager::Instance;

void AdsManager::Awake() {
    if (Instance && Instance.get() != this) {
        destroy(gameObject());  // a copy made by loading the menu again
        return;
    }
    Instance = this;
    dontDestroyOnLoad(gameObject());
}

void AdsManager::Intersitial() {
    Debug::log("interstitial requested: no advert network connected");
}

void AdsManager::Rewarded(std::function<void(bool)> result) {
    if (result) result(false);  // no advert network connected yet
}

void AdsManager::CustomEvent(const std::string& eventName) { sdk::Analytics::logEvent(eventName); }

void AdsManager::ShowPopUp(const std::string& popUpName, const std::string& heading, const std::string&,
                           const std::string&, const std::string&, std::shared_ptr<Texture>) {
    Debug::log("pop-up " + popUpName + ": " + heading);
}
