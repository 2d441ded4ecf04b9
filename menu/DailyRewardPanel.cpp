/*
 * Redraws the prize text, status text and claim button from the reward object when the panel is
 * enabled and again after a claim. No claimed state is kept here, so the reward object decides
 * what is shown.
 */
#include "menu/DailyRewardPanel.h"

#include "engine/core/GameObject.h"
#include "menu/MainmenuController.h"

void DailyRewardPanel::OnEnable() { refresh(); }

void DailyRewardPanel::refresh() {
    if (!reward || reward->prizes().empty()) {
        if (prizeText) prizeText->text = "";
        if (statusText) statusText->text = "No rewards today";
        if (claimButton) claimButton->interactable = false;
        return;
    }
    // The index is only asked for once the list is known to hold a prize; an empty list returned
    // above.
    const sdk::DailyPrize& prize = reward->prizes()[static_cast<std::size_t>(reward->nextPrizeIndex())];
    const bool open = reward->canClaim();
    if (prizeText) prizeText->text = prize.label + ": " + std::to_string(prize.amount) + " cash";
    if (statusText) statusText->text = open ? "Your reward for today" : "Come back tomorrow";
    if (claimButton) claimButton->interactable = open;
}

bool DailyRewardPanel::rewardWaiting() const { return reward && !reward->prizes().empty() && reward->canClaim(); }

int DailyRewardPanel::Claim() {
    if (MainmenuController::Instance) MainmenuController::Instance->ClickSound();
    const int amount = reward ? reward->claim() : 0;
    if (amount > 0) {
        // With a live menu the cash labels change too; without one the sum goes straight to the
        // profile. An amount of 0 skips both.
        if (MainmenuController::Instance) MainmenuController::Instance->AddCash(amount);
        else MainmenuController::Cash(MainmenuController::Cash() + amount);
    }
    refresh();
    return amount;
}

void DailyRewardPanel::Close() {
    if (MainmenuController::Instance) MainmenuController::Instance->ClickSound();
    gameObject()->setActive(false);
}
