#include "scenes/MainMenuScene.h"

namespace scenes {

void buildMainMenuScene() {}  // the menu is not built yet

}  // namespace scenes
