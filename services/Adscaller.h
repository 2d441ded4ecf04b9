#pragma once
// Adscaller: placed on a UI panel, asks the ads manager for one advert of its kind each time
// the panel is shown. An interstitial caller asks at most once per 3 seconds of game time.
#include "engine/core/Component.h"

class Adscaller : public engine::Component {
public:
    enum class Type { Interstitial = 0, Banner = 1, RectBanner = 2 };

    // Game time before which this caller asks for no further interstitial.
    double tempDelay = 0;
    Type type = Type::Interstitial;  // scene-set

    static constexpr double kInterstitialSpacing = 3.0;  // game seconds

    void OnEnable() override;
    void OnDisable() override;
};
