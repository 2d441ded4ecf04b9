/*
 * Gives the garage screens one pointer for calling the menu, either an installed replacement or a
 * link to the live controller. The choice is made on each liveMenu call, so callers should ask
 * again rather than keep the pointer.
 */
#include "garage/GarageMenu.h"

#include <string>

#include "menu/MainmenuController.h"

namespace garage {
namespace {

GarageMenu* installed = nullptr;

// The menu scene's controller, reached through its class-wide slot at the moment of each call.
class MainMenuLink : public GarageMenu {
public:
    // These forwards use Instance without a null test of their own; they rely on liveMenu handing
    // out the link only while a controller exists.
    void ClickSound() override { MainmenuController::Instance->ClickSound(); }
    void OpenMainmenuScreen() override { MainmenuController::Instance->OpenMainmenuScreen(); }
    void OpenBikeScreen() override { MainmenuController::Instance->OpenBikeScreen(); }
    void OpenBikeUpgrades() override { MainmenuController::Instance->OpenBikeUpgrades(); }
    void OpenModes() override { MainmenuController::Instance->OpenModes(); }
    void OpenNocashScreen() override { MainmenuController::Instance->OpenNocashScreen(); }
    void UpgradesUnlockFree() override { MainmenuController::Instance->UpgradesUnlockFree(); }
    void ShowCash(std::int32_t cash) override {
        if (engine::Text* coin = MainmenuController::Instance->mainCoin.get()) coin->text = std::to_string(cash);
    }
};

}  // namespace

// Scopes can nest, each remembering the menu it replaced, so they must end in reverse order for
// the right one to return.
GarageMenu::Scope::Scope(GarageMenu* menu) : previous_(installed) { installed = menu; }
GarageMenu::Scope::~Scope() { installed = previous_; }

GarageMenu* liveMenu() {
    if (installed) return installed;
    // One link serves every call, since it holds no state and looks up the controller itself.
    static MainMenuLink link;
    return MainmenuController::Instance ? &link : nullptr;
}

}  // namespace garage
