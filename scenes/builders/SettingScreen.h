#pragma once
// The menu's settings screen (screen 3): sound, picture and window on the left, the riding
// keys on the right, the name and restore-purchase buttons below (menu/SettingsScreen runs it).
class MainmenuController;

namespace engine {
class GameObject;
}

namespace scenes {

void buildSettingScreen(engine::GameObject* screen, MainmenuController& menu);

}  // namespace scenes
