#pragma once
// WorldRank: the rank-up panel of the race screen. Each time it is shown it displays the rank
// just reached and the one before it, pays rank × 500 cash, and fills its bar in 2 s of game
// time. The race controller shows it when closing the item pop-up raises the rank.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class WorldRank : public engine::Component {
public:
    // Cash paid per rank when the panel is shown.
    static constexpr std::int32_t kRewardPerRank = 500;

    std::int32_t wRank = 0;
    // Scene-set.
    engine::Ref<engine::Text> rankText, rewardText, minRank, maxRank;
    engine::Ref<engine::Slider> filler;
    float fill = 0;
    std::int32_t minrank = 0;
    // Set by the caller that already saved this showing's reward with the rank-up (one profile
    // write); the next showing pays again.
    bool rewardSaved = false;

    void OnEnable() override;
    void Update() override;
};
