#pragma once
// MainmenuController: the main menu's controller. So far it holds the class-wide slot other
// components reach it through and its profile accessors.
//
// Profile accessors: a property P is read with P() and written with P(value). Each call is
// exactly one read or one write of the profile key named beside it, at the moment of the call:
// no caching, no bounds. Cash and MultiplayerLvl are class-wide; the others are members that
// never touch the object, so they work on any MainmenuController, live or not.
#include <cstdint>

class MainmenuController {
public:
    // The live menu controller, or nullptr outside the menu scene.
    inline static MainmenuController* Instance = nullptr;

    // The unlock-all purchase button (the race screen's unlock button calls it while the menu
    // is alive). The store purchase itself comes with the menu's purchase buttons.
    void UnlockAll();

    static std::int32_t Cash();                        // "Cash"
    static void Cash(std::int32_t value);
    static std::int32_t MultiplayerLvl();              // "Multiplayer"
    static void MultiplayerLvl(std::int32_t value);

    std::int32_t Stage() const;                        // "Stage" (a GameController1::mode value)
    void Stage(std::int32_t value);
    std::int32_t mode() const;                         // "Modes"
    void mode(std::int32_t value);
    std::int32_t DesertLevel() const;                  // "Desert_No"
    void DesertLevel(std::int32_t value);
    std::int32_t SnowLevel() const;                    // "Snow_No"
    void SnowLevel(std::int32_t value);
    std::int32_t ShipLevel() const;                    // "Ship_No"
    void ShipLevel(std::int32_t value);
    std::int32_t TotalFail() const;                    // "Failed"
    void TotalFail(std::int32_t value);
    std::int32_t TotalLvlPlayed() const;               // "LevelPlayed"
    void TotalLvlPlayed(std::int32_t value);
};
