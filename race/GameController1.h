#pragma once
// GameController1: the race scene's controller. So far it holds the game mode enumeration and
// its class-wide profile accessors.
//
// Profile accessors: a property P is read with P() and written with P(value); each call is
// exactly one read or one write of the key named beside it, with no caching and no bounds.
#include <cstdint>

class GameController1 {
public:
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
