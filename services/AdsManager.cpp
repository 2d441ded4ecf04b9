#include "services/AdsManager.h"

#include "engine/core/Debug.h"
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

void AdsManager::CustomEvent(const std::string& eventName) { sdk::Analytics::logEvent(eventName); }
