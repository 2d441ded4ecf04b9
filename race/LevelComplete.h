#pragma once
// LevelComplete: the finish line of a level. So far it holds what the opponent's finish reads
// and writes: whether the player's bike has crossed the line.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class LevelComplete : public engine::Component {
public:
    // The live finish line.
    static engine::Ref<LevelComplete> instance;

    // True once the player's bike has crossed the finish line.
    bool player = false;

    void Awake() override { instance = this; }
};
