#include "race/WorldRank.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "menu/MainmenuController.h"
#include "race/GameController1.h"

void WorldRank::OnEnable() {
    wRank = GameController1::Rank();
    if (rankText) rankText->text = std::to_string(wRank);
    if (maxRank) maxRank->text = std::to_string(wRank);
    minrank = wRank - 1;
    if (minRank) minRank->text = "level" + std::to_string(minrank);
    const std::int32_t reward = wRank * kRewardPerRank;
    MainmenuController::Cash(MainmenuController::Cash() + reward);
    if (rewardText) rewardText->text = std::to_string(reward);
}

void WorldRank::Update() {
    fill += kFillPerSecond * engine::Time::deltaTime();
    if (filler) filler->setValue(engine::Mathf::clamp(fill, 0.0f, 1.0f));
}
