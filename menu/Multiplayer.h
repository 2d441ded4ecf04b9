#pragma once
// Multiplayer: the versus screen's stake tiers. So far it holds the fee table the race scene
// reads (the rematch check and the versus prize) and the class-wide slot it is reached through.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Multiplayer : public engine::Component {
public:
    struct MultiPlayerData {
        std::string name;
        std::int32_t fee = 0;
    };

    // Indexed by tier number ("Multiplayer" in the profile).
    std::vector<MultiPlayerData> mData;

    static engine::Ref<Multiplayer> instance;

    void Awake() override { instance = this; }
};
