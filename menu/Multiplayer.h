#pragma once
// Multiplayer: the versus tier screen of the menu. Each tier has an entry fee, paid at once when
// the player picks it; too little cash opens the menu's no-cash panel and charges nothing, and
// a tier with no track to draw charges nothing either. Leaving the versus screen by its BACK
// (or Esc) before the race gives the fee back: a fee is paid for a race.
//
// The race scene reads the fee of the chosen tier (rematch, prize) after the menu scene has
// gone: the table is lent to profile/VersusTiers while this component lives, and a copy stays
// there when it goes.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "profile/VersusTiers.h"

class Multiplayer : public engine::Component {
public:
    using MultiPlayerData = VersusTier;

    // Scene-set: the tiers, by tier number.
    std::vector<MultiPlayerData> mData;

    // The live component, or nullptr.
    static Multiplayer* instance;

    // Bound to the tier buttons.
    void OnMultiPlayerClick(std::int32_t index);
    // Bound to the versus screen's BACK: returns the fee held for the race not ridden (once)
    // and opens the tier screen again.
    void LeaveVersus();

    void Awake() override;
    void OnDestroy() override;

private:
    std::int32_t feeHeld_ = 0;  // paid for the versus screen now showing, not yet raced
};
