#pragma once
// GameEnd: on a versus result panel; names the winner and the loser when the panel shows:
// the opponent wins when it reached its stop before the player crossed the finish line.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class GameEnd : public engine::Component {
public:
    engine::Ref<engine::Text> winner, loser;
    // Scene-set: the player's name while the profile has none (a race started without the
    // menu, before the first run's name panel); the menu's own default.
    std::string unnamedPlayer;

    void OnEnable() override;
};
