#pragma once
// AdsManager: the one entry point for adverts and analytics events. It lives once and
// survives scene loads. Until an advert network is connected, advert requests show nothing.
#include <string>

#include "engine/core/Component.h"

class AdsManager : public engine::Component {
public:
    static engine::Ref<AdsManager> Instance;

    void Awake() override;
    // Requests an interstitial advert.
    void Intersitial();
    // Sends an analytics event with the given name.
    void CustomEvent(const std::string& eventName);
};
