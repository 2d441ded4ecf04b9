#pragma once
// GameEnd: on a versus result panel; names the winner and the loser when the panel shows:
// the opponent wins when it reached its stop before the player crossed the finish line.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class GameEnd : public engine::Component {
public:
    engine::Ref<engine::Text> winner, loser;

    void OnEnable() override;
};
