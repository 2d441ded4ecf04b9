/*
 * Fills the menu screens that have little or no content yet: each builder puts a heading on the
 * screen object it is given, adds its buttons, and ends with a back button. The buttons do no work
 * themselves; their callbacks call the MainmenuController, which handles navigation, sound and
 * purchases. The callbacks hold a plain pointer to that controller, so it must outlive the screens
 * built here.
 */
#include "scenes/MenuPlaceholderScreens.h"

#include "engine/core/GameObject.h"
#include "menu/MainmenuController.h"
#include "scenes/MenuWidgets.h"

using namespace engine;
using namespace scenes::menuui;

namespace scenes {
namespace {

// Heading plus one dimmed note above the centre. Buttons added by the caller should stay clear of
// the note's area, as UPGRADES does at y -120.
void comingSoon(GameObject* screen, const std::string& title, const std::string& note) {
    heading(screen, title);
    label(screen, "Note", note, kBodyText, {0, 60}, {1400, 120}, kTextDim);
}

}  // namespace

void buildSettingScreen(GameObject* screen, MainmenuController& menu) {
    heading(screen, "SETTINGS");
    MainmenuController* m = &menu;
    label(screen, "MusicLabel", "Music", kButtonText, {-300, 150}, {400, 100}, kTextLight, TextAnchor::MiddleRight);
    // Both buttons sit at the same position and size, so only one may be active at a time. The
    // caption names the present state, and a press asks for the opposite one: ON calls SoundOff,
    // OFF calls SoundOn.
    Button* on = button(screen, "MusicOn", "ON", {100, 150}, {300, 100}, kPrimary, [m] { m->SoundOff(); });
    Button* off = button(screen, "MusicOff", "OFF", {100, 150}, {300, 100}, kNeutral, [m] { m->SoundOn(); });
    // The screen starts with ON showing. Both objects are then handed to the menu, which needs the
    // hidden one as well to be able to show it.
    off->gameObject()->setActive(false);
    menu.onButton = on->gameObject();
    menu.offButton = off->gameObject();
    button(screen, "ChangeName", "CHANGE NAME", {0, 10}, {700, 100}, kSecondary, [m] { m->ShowNamePanel(); });
    button(screen, "Restore", "RESTORE PURCHASES", {0, -130}, {700, 100}, kSecondary, [m] { m->OnRestorePurchase(); });
    backButton(screen, [m] { m->OpenMainmenuScreen(); });
}

void buildStagesScreen(GameObject* screen, MainmenuController& menu) {
    MainmenuController* m = &menu;
    heading(screen, "STAGES");
    button(screen, "ChooseMode", "CHOOSE A MODE", {0, 0}, {700, 120}, kPrimary, [m] { m->OpenModes(); });
    backButton(screen, [m] { m->OpenMainmenuScreen(); });
}

void buildBikeStoreScreen(GameObject* screen, MainmenuController& menu) {
    MainmenuController* m = &menu;
    comingSoon(screen, "BIKES", "The bike store opens soon.");
    button(screen, "Upgrades", "UPGRADES", {0, -120}, {500, 110}, kSecondary, [m] { m->OpenBikeUpgrades(); });
    backButton(screen, [m] { m->OpenMainmenuScreen(); });
}

void buildBikeUpgradeScreen(GameObject* screen, MainmenuController& menu) {
    MainmenuController* m = &menu;
    comingSoon(screen, "UPGRADES", "Body, engine, forks and wheels: coming soon.");
    // Goes back one step to the bike screen, where the UPGRADES button is, not to the main menu.
    backButton(screen, [m] { m->OpenBikeScreen(); });
}

void buildPlayerStatsScreen(GameObject* screen, MainmenuController& menu) {
    MainmenuController* m = &menu;
    comingSoon(screen, "STATISTICS", "Your flips, failures and completion will show here.");
    backButton(screen, [m] { m->OpenMainmenuScreen(); });
}

void buildInappsScreen(GameObject* screen, MainmenuController& menu) {
    MainmenuController* m = &menu;
    heading(screen, "STORE");
    // One row per purchase. The member pointer lets a single loop wire up buttons that call
    // different controller methods.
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
    // The count is written out, so a row added to the table needs a new bound here and a place in
    // the layout below.
    for (int i = 0; i < 5; ++i) {
        // Three buttons in the upper row and two centred below: i = 0, 1, 2 give x = -520, 0, 520.
        // In the second row i = 3 gives -520 + 260 = -260 and i = 4 gives 0 + 260 = 260.
        const float x = static_cast<float>(i % 3) * 520 - 520 + (i >= 3 ? 260 : 0);
        const float y = i < 3 ? 120 : -80;
        // Copied out of the table because the table is gone once this function returns, while the
        // callback runs on a later press.
        auto buy = offers[i].buy;
        button(screen, offers[i].name, offers[i].label, {x, y}, {460, 150}, i < 3 ? kPrimary : kSecondary,
               [m, buy] { (m->*buy)(); });
    }
    backButton(screen, [m] { m->OpenMainmenuScreen(); });
}

void buildMultiplayerScreen(GameObject* screen, MainmenuController& menu) {
    MainmenuController* m = &menu;
    comingSoon(screen, "VERSUS", "Race a rival for a cash stake: coming soon.");
    backButton(screen, [m] { m->OpenMainmenuScreen(); });
}

void buildVersesScreen(GameObject* screen, MainmenuController& menu) {
    MainmenuController* m = &menu;
    comingSoon(screen, "VERSUS RACE", "Your opponent is on the way.");
    // This screen lies under the multiplayer screen, so back leads there.
    backButton(screen, [m] { m->OpenMultiplayerScreen(); });
}

}  // namespace scenes
