#pragma once
// LevelSelection: the level screen. Shows the chosen environment's level panel with its
// buttons as completed, next to play, or locked; a click on a playable level stores it as
// the environment's chosen level, opens the loading panel and asks for an interstitial.
// Each level finished shows its medal and best time, and a WATCH button for its best run.
// The arrows glide the panel's scroll bar to its end or its start (landing exactly on it).
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "profile/Stage.h"

class LevelSelection : public engine::Component {
public:
    // ---- scene-set ----
    std::vector<engine::Ref<engine::GameObject>> stagesScreen;  // by stage: 0 Desert, 1 Snow, 2 Ship
    // Level buttons in level order; each button's first child is its lock icon.
    std::vector<engine::Ref<engine::Button>> desertLevel, snowLevel, shipLevel;
    std::vector<engine::Ref<engine::Scrollbar>> scrollbar;  // by stage
    std::optional<engine::Sprite> completed, selected, locked;
    std::optional<engine::Sprite> yellowStar, blackStar;
    engine::Ref<engine::GameObject> loadingScreen;
    float scrolSpeed = 2;  // per second
    bool right = false, left = false;

    void OnEnable() override;
    void Update() override;

    void OpenStage(int index);
    void DesertLevel();
    void SnowLevel();
    void ShipLevel();
    // Watching a level's saved best run (its WATCH button, shown once there is one).
    void WatchClick(GameMode environment, int index);
    void DesertLevelClick(int index);
    void SnowLevelClick(int index);
    void ShipLevelClick(int index);
    void Right();
    void Left();
    void ScrolValue();

private:
    void refresh(std::vector<engine::Ref<engine::Button>>& buttons, GameMode environment);
    void levelClick(GameMode environment, int index);
    engine::Scrollbar* currentScrollbar() const;
};
