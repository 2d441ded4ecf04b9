#pragma once
// DailyRewardPanel: the menu's daily-reward panel over the daily-reward package. It shows
// today's prize, or that it was claimed; a claim adds the prize to the player's cash through
// the menu controller, which refreshes the cash display.
#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/DailyReward.h"

class DailyRewardPanel : public engine::Component {
public:
    std::shared_ptr<sdk::DailyReward> reward;
    engine::Ref<engine::Text> prizeText, statusText;
    engine::Ref<engine::Button> claimButton;

    void OnEnable() override;
    // Today's prize is there to claim.
    bool rewardWaiting() const;
    // Claims today's prize; the amount added to the cash (0 when already claimed today).
    int Claim();
    void Close();

private:
    void refresh();
};
