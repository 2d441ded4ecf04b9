#pragma once
// GameController1: the race scene's controller. So far it holds the game mode enumeration,
// its class-wide profile accessors, and the ride state and panels the bike's crash and
// finish sequences use.
//
// Profile accessors: a property P is read with P() and written with P(value); each call is
// exactly one read or one write of the key named beside it, with no caching and no bounds.
#include <cstdint>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class GameController1 : public engine::Component {
public:
    // The live race controller.
    static engine::Ref<GameController1> instance;

    // True once the bike has passed a checkpoint gate.
    bool isReset = false;
    // 0-based index of the level being played.
    int currentLevel = 0;
    // Panels shown at the end of a ride.
    engine::Ref<engine::GameObject> youLose, resetPanel, inappPop, levelFail;
    // The race screen's win and crash texts.
    engine::Ref<engine::Text> wintxt, crashtxt;
    // The player's bike and its body (child 1); the opponent's bike and its body (child 1).
    engine::Ref<engine::GameObject> playerBike, body, bikeAI, aiBody;
    // The on-screen riding controls and the lose sound of a versus race.
    engine::Ref<engine::GameObject> controlPanel;
    engine::Ref<engine::AudioSource> gameLose;

    void Awake() override { instance = this; }

    // The game mode, stored as the profile's "Stage". Scoped, so its names stay clear of the
    // class names they share (the versus screen's Multiplayer); compare with
    // static_cast<int>(mode::Multiplayer) or GameController1::stageOf().
    enum class mode : std::int32_t { Desert = 0, Snow = 1, Ship = 2, Multiplayer = 3 };

    // The "Stage" number of a mode.
    static constexpr std::int32_t stageOf(mode m) { return static_cast<std::int32_t>(m); }

    static std::int32_t FrontFlips();             // "FrontFlips"
    static void FrontFlips(std::int32_t value);
    static std::int32_t BackFlips();              // "BackFlips"
    static void BackFlips(std::int32_t value);
    static std::int32_t Rank();                   // "Rank"
    static void Rank(std::int32_t value);
    static std::int32_t TotalXp();                // "XP"
    static void TotalXp(std::int32_t value);
};
