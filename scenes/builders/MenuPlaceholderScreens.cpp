#include "scenes/builders/MenuPlaceholderScreens.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "menu/MainmenuController.h"
#include "menu/UISwipeControl.h"
#include "scenes/builders/GarageScreens.h"
#include "scenes/builders/GarageShowroom.h"
#include "scenes/builders/MenuWidgets.h"

using namespace engine;
using namespace scenes::menuui;

namespace scenes {

void buildStagesScreen(GameObject* screen, MainmenuController& menu) {
    MainmenuController* m = &menu;
    heading(screen, "STAGES");
    // Back to the levels of the environment played last (after a versus race: the choice of one).
    button(screen, "Continue", "CONTINUE", {0, 130}, {700, 120}, kPrimary, [m] {
        if (m->Stage() >= 0 && m->Stage() <= 2) m->OpenLevelScreen();
        else m->OpenModes();
    });
    button(screen, "ChooseMode", "CHOOSE A MODE", {0, -10}, {700, 120}, kSecondary, [m] { m->OpenModes(); });
    button(screen, "StagesVersus", "VERSUS", {0, -150}, {700, 120}, kSecondary, [m] { m->OpenMultiplayerScreen(); });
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
    label(screen, "CashLabel", "your cash:", kBodyText, {-160, -250}, {300, 60}, kTextDim, TextAnchor::MiddleRight);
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
    // The offers sit in a carousel: swipe or drag the bar, and it settles on the nearest offer.
    // The content is padded so that every offer can come to rest in the middle of the view.
    constexpr float kView = 1500, kPitch = 520;
    constexpr int kOffers = static_cast<int>(std::size(offers));
    ScrollRect* view = createScrollView(screen, "Offers", {0, 20}, {kView, 260}, true);
    RectTransform* content = view->content.get();
    content->sizeDelta = {kOffers * kPitch + (kView - kPitch), content->sizeDelta.y};
    for (int i = 0; i < kOffers; ++i) {
        auto buy = offers[i].buy;
        Button* b = button(content, offers[i].name, offers[i].label, {0, 0}, {460, 150}, i < 3 ? kPrimary : kSecondary,
                           [m, buy] { (m->*buy)(); });
        RectTransform* rt = b->rectTransform();
        rt->anchorAt({0, 0.5f});
        rt->pivot = {0.5f, 0.5f};
        rt->anchoredPosition = {kView / 2 + static_cast<float>(i) * kPitch, 0};
    }
    auto* swipe = content->gameObject()->addComponent<UISwipeControl>();
    swipe->scrollbar = view->horizontalScrollbar->gameObject();
    // Arrows (and so the keyboard and the pad) page the carousel: the carousel settles on the
    // page its remembered value is nearest to.
    Ref<UISwipeControl> carousel = swipe;
    Ref<Scrollbar> bar = view->horizontalScrollbar;
    auto page = [carousel, bar](int step) {
        if (!carousel || !bar) return;
        const float last = static_cast<float>(kOffers - 1);
        const float at = std::clamp(std::round(carousel->scroll_pos * last) + static_cast<float>(step), 0.0f, last);
        carousel->scroll_pos = at / last;
        bar->setValue(at / last);
    };
    button(screen, "StoreRestore", "RESTORE PURCHASES", {600, -250}, {560, 90}, kNeutral, [m] { m->OnRestorePurchase(); },
           kSmallText);
    button(screen, "OffersLeft", "<", {-840, 20}, {110, 160}, kNeutral, [page] { page(-1); }, 72);
    button(screen, "OffersRight", ">", {840, 20}, {110, 160}, kNeutral, [page] { page(1); }, 72);
    backButton(screen, [m] { m->OpenMainmenuScreen(); });
}

}  // namespace scenes
