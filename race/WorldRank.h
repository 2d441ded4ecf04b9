#pragma once
// WorldRank: the rank-up panel. When shown it writes the new rank and pays the rank reward;
// its bar fills over two seconds.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class WorldRank : public engine::Component {
public:
    std::int32_t wRank = 0;
    engine::Ref<engine::Text> rankText, rewardText, minRank, maxRank;
    engine::Ref<engine::Slider> filler;
    float fill = 0;
    std::int32_t minrank = 0;

    static constexpr std::int32_t kRewardPerRank = 500;
    static constexpr float kFillPerSecond = 0.5f;

    void OnEnable() override;
    void Update() override;
};
