#pragma once
// PlayerStats: the statistics screen of the menu. Each time it is shown it reads the profile
// afresh: the name, levels completed per environment out of ten, overall completion (a filled
// picture and a whole percentage of thirty levels), failures, flips and the world rank.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class PlayerStats : public engine::Component {
public:
    // The denominators are fixed, whatever the levels the race scene holds.
    static constexpr std::int32_t kLevelsPerEnvironment = 10;
    static constexpr std::int32_t kLevelsInAll = 30;

    // Scene-set.
    engine::Ref<engine::Text> nameTxt;
    engine::Ref<engine::Text> desert, snow, ship;
    engine::Ref<engine::Image> completeImg;
    engine::Ref<engine::Text> LvlComplete;
    engine::Ref<engine::Text> lvlFailed;
    engine::Ref<engine::Text> frontFlips, backFlips;
    engine::Ref<engine::Text> rank;
    engine::Ref<engine::Text> cash;      // not written
    engine::Ref<engine::Image> failImg;  // not written
    inline static std::int32_t totalFail = 0;  // not written

    void OnEnable() override;

    // The completion fraction and its whole percentage (nearest, a half to the even one).
    static float completion(std::int32_t desertDone, std::int32_t snowDone, std::int32_t shipDone);
    static int percentOf(float fraction);
};
