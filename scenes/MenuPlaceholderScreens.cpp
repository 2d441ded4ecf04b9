#include "scenes/MenuPlaceholderScreens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/InputField.h"
#include "menu/MainmenuController.h"
#include "profile/ProfileKeys.h"
#include "scenes/GarageScreens.h"
#include "scenes/GarageShowroom.h"
#include "scenes/MenuWidgets.h"

using namespace engine;
using namespace scenes::menuui;

namespace scenes {

void buildSettingScreen(GameObject* screen, MainmenuController& menu) {
    heading(screen, "SETTINGS");
    MainmenuController* m = &menu;
    label(screen, "MusicLabel", "Music", kButtonText, {-300, 150}, {400, 100}, kTextLight, TextAnchor::MiddleRight);
    Button* on = button(screen, "MusicOn", "ON", {100, 150}, {300, 100}, kPrimary, [m] { m->SoundOff(); });
    Button* off = button(screen, "MusicOff", "OFF", {100, 150}, {300, 100}, kNeutral, [m] { m->SoundOn(); });
    off->gameObject()->setActive(false);
    menu.onButton = on->gameObject();
    menu.offButton = off->gameObject();
    // The panel opens with the current name in the field, so DONE without typing keeps it.
    button(screen, "ChangeName", "CHANGE NAME", {0, 10}, {700, 100}, kSecondary, [m] {
        Transform* field = m->namePanel ? m->namePanel->transform()->find("Box/NameField") : nullptr;
        if (auto* input = field ? field->gameObject()->getComponent<InputField>() : nullptr)
            input->setText(Prefs::getString(ProfileKeys::Name));
        m->ShowNamePanel();
    });
    button(screen, "Restore", "RESTORE PURCHASES", {0, -130}, {700, 100}, kSecondary, [m] { m->OnRestorePurchase(); });
    backButton(screen, [m] { m->OpenMainmenuScreen(); });
}

void buildStagesScreen(GameObject* screen, MainmenuController& menu) {
    MainmenuController* m = &menu;
    heading(screen, "STAGES");
    button(screen, "ChooseMode", "CHOOSE A MODE", {0, 0}, {700, 120}, kPrimary, [m] { m->OpenModes(); });
    backButton(screen, [m] { m->OpenMainmenuScreen(); });
}

// The garage screens show the showroom (built on first use, with the garage camera on the
// menu's camera) through the menu's backdrop.
namespace {
GarageShowroom menuShowroom() {
    GameObject* cameraObject = GameObject::find("Main Camera");
    GarageShowroom showroom =
        garageShowroom(garageCatalogue(), cameraObject ? cameraObject->getComponent<Camera>() : nullptr);
    showroom.cover = GameObject::findIncludingInactive("Backdrop");
    return showroom;
}
}  // namespace

void buildBikeStoreScreen(GameObject* screen, MainmenuController&) {
    fillBikeStoreScreen(screen, garageCatalogue(), menuShowroom());
}

void buildBikeUpgradeScreen(GameObject* screen, MainmenuController&) {
    fillBikeUpgradeScreen(screen, menuShowroom());
}

void buildInappsScreen(GameObject* screen, MainmenuController& menu) {
    MainmenuController* m = &menu;
    heading(screen, "STORE");
    label(screen, "CashLabel", "your cash:", kBodyText, {-90, -250}, {300, 60}, kTextDim, TextAnchor::MiddleRight);
    menu.CashCount = label(screen, "CashCount", "0", kButtonText, {150, -250}, {300, 60}, Color::fromHex(0xffd966),
                           TextAnchor::MiddleLeft, true);
    struct Offer {
        const char* name;
        const char* label;
        void (MainmenuController::*buy)();
    };
    const Offer offers[] = {
        {"BagOfCoins", "5000 CASH", &MainmenuController::BagOfcoins},
        {"CrateOfCoins", "10000 CASH", &MainmenuController::CrateOfCoins},
        {"TruckloadOfCoins", "50000 CASH", &MainmenuController::TruckloadOfCoins},
        {"RemoveAds", "REMOVE ADS", &MainmenuController::Removeads},
        {"UnlockAll", "UNLOCK ALL", &MainmenuController::UnlockAll},
    };
    for (int i = 0; i < 5; ++i) {
        const float x = static_cast<float>(i % 3) * 520 - 520 + (i >= 3 ? 260 : 0);
        const float y = i < 3 ? 120 : -80;
        auto buy = offers[i].buy;
        button(screen, offers[i].name, offers[i].label, {x, y}, {460, 150}, i < 3 ? kPrimary : kSecondary,
               [m, buy] { (m->*buy)(); });
    }
    backButton(screen, [m] { m->OpenMainmenuScreen(); });
}

}  // namespace scenes
