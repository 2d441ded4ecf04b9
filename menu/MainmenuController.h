#pragma once
// MainmenuController: the main menu's controller. So far it holds the class-wide slot other
// components reach it through and its profile accessors.
//
// Profile accessors: a property P is read with P() and written with P(value). Each call is
// exactly one read or one write of the profile key named beside it, at the moment of the call:
// no caching, no bounds. Cash and MultiplayerLvl are class-wide; the others are members that
// never touch the object, so they work on any MainmenuController, live or not.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class MainmenuController {
public:
    // The live menu controller, or nullptr outside the menu scene.
    inline static MainmenuController* Instance = nullptr;

    // The menu parts the versus screens use (set by the menu scene).
    std::vector<engine::Ref<engine::GameObject>> screen;  // by screen number
    engine::Ref<engine::GameObject> noCashScreen;
    engine::Ref<engine::Text> screenNameText;
    engine::Ref<engine::Text> mainCoin;
    engine::Ref<engine::AudioSource> click;

    void ClickSound();
    // Shows screen `index` and hides every other one.
    void OpenScreen(int index);
    void OpenNocashScreen();
    void OpenMultiplayerScreen();  // screen 11, "multiplayer"
    void OpenVersesScreen();       // screen 12, "verses"
    // Starts a versus race: "Stage" 3, then the loading screen (2).
    void MultiPlayer();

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
