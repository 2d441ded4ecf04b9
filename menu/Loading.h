#pragma once
// Loading: on the menu's loading screen. The first time the screen is shown it loads the race
// scene in the background and shows the progress as a bar and a percentage until it is ready.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class Loading : public engine::Component {
public:
    static constexpr int kRaceScene = 1;  // build index of "Gameplay"

    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> progressText;
    bool isLoad = false;  // not used

    void Start() override;

    // The bar value for the platform's load progress (which stops at 0.9 until the scene
    // switches): progress / 0.9 clamped to [0, 1].
    static float barValue(float progress);
    // The whole percentage shown, halves going to the even neighbour (12.5 shows 12).
    static int percent(float progress);
    // The text shown: the percentage and " %".
    static std::string percentText(float progress);

private:
    engine::Sequence LoadLevel();
};
