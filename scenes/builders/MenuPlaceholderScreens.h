#pragma once
// The menu screens whose content comes later, each built by its own function into its empty
// screen object: a title and a way back for now, so the menu's layout stays untouched when one
// of them is filled in. The in-app store screen already carries the menu's purchase buttons.
// The settings screen has its own builder, SettingScreen.
class MainmenuController;

namespace engine {
class GameObject;
}

namespace scenes {

void buildStagesScreen(engine::GameObject* screen, MainmenuController& menu);
void buildBikeStoreScreen(engine::GameObject* screen, MainmenuController& menu);
void buildBikeUpgradeScreen(engine::GameObject* screen, MainmenuController& menu);
void buildInappsScreen(engine::GameObject* screen, MainmenuController& menu);

}  // namespace scenes
