#include "services/Adscaller.h"

#include "engine/core/Time.h"
#include "services/AdsManager.h"

void Adscaller::OnEnable() {
    AdsManager* ads = AdsManager::Instance.get();
    if (!ads) return;  // a panel shown without the ads manager asks for nothing
    switch (type) {
        case Type::RectBanner: ads->Rect(true); break;
        case Type::Banner: ads->Banner(true); break;
        case Type::Interstitial:
            if (engine::Time::time() > tempDelay) {
                ads->Intersitial();
                tempDelay = engine::Time::time() + kInterstitialSpacing;
            }
            break;
    }
}

void Adscaller::OnDisable() {
    // A top banner stays on screen after its panel closes; the rectangle banner goes with it.
    if (type == Type::RectBanner && AdsManager::Instance) AdsManager::Instance->Rect(false);
}
