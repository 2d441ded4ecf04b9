#include "race/WorldRank.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "profile/Profile.h"

namespace {
// The bar fills in 2 s of game time.
constexpr float kFillPerSecond = 0.5f;
constexpr const char* kLevelWord = "level ";
}  // namespace

void WorldRank::OnEnable() {
    wRank = Profile::Rank();
    const std::string shown = std::to_string(wRank);
    if (rankText) rankText->text = shown;
    // The bar's two ends read "level 2" and "level 3": "level" joined to the number without
    // a space showed as a raw "level2", and a bare "3" at the other end did not say what it was.
    if (maxRank) maxRank->text = kLevelWord + shown;
    minrank = wRank - 1;
    if (minRank) minRank->text = kLevelWord + std::to_string(minrank);
    const std::int32_t reward = wRank * kRewardPerRank;
    if (!rewardSaved) Profile::Cash(Profile::Cash() + reward);
    rewardSaved = false;
    if (rewardText) rewardText->text = std::to_string(reward);
}

void WorldRank::Update() {
    fill += kFillPerSecond * engine::Time::deltaTime();
    if (filler) filler->setValue(std::clamp(fill, 0.0f, 1.0f));
}
