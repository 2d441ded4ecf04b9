#pragma once
// Multiplayer: the versus tier screen of the menu. Each tier has an entry fee, paid at once when
// the player picks it; too little cash opens the menu's no-cash panel and charges nothing, and
// a tier with no track to draw charges nothing either.
//
// The race scene reads the fee of the chosen tier (rematch, prize) through `instance` after the
// menu scene has gone, so the slot must outlive this component: when the live component is
// destroyed, the slot moves to a detached copy of its fee table that lives until the next one
// is created.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

class Multiplayer : public engine::Component {
public:
    struct MultiPlayerData {
        std::string name;  // label only
        std::int32_t fee = 0;
        // Whether the tier's draw has a track to race on; a tier without one takes no fee.
        bool hasTrack = true;
        // The opponent of the tier: its bike file and its drive strength, which is also its
        // wheels' spin cap (so its top speed).
        std::string opponentBike = "cub";
        float opponentSpeed = 60;
    };

    // Scene-set: the tiers, by tier number.
    std::vector<MultiPlayerData> mData;

    // The live component, or the kept fee table of the last one; nullptr before any.
    static Multiplayer* instance;

    // Bound to the tier buttons.
    void OnMultiPlayerClick(std::int32_t index);

    void Awake() override;
    void OnDestroy() override;
};
