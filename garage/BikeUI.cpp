/*
 * Shows one catalogue bike at a time and lets the player browse, buy and select. Enabling the
 * screen, the arrows and any direct ShowBike call meet in ShowBike, which sets mybike and
 * currentBike and redraws the panel for an owned or unowned bike. Update then moves the stat bars
 * toward that bike's values. Ownership is read from Prefs on each query, so a purchase counts as
 * soon as Buy has written the key.
 */
#include "garage/BikeUI.h"

#include "engine/core/ClassState.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "garage/GarageMenu.h"
#include "garage/GarageWidgets.h"
#include "garage/StoreCamera.h"
#include "profile/Profile.h"
#include "profile/ProfileKeys.h"

using namespace engine;
using garage::setShown;
using garage::setText;

static const engine::ClassSlot instanceSlot("BikeUI::instance", BikeUI::instance);
static const engine::ClassSlot currentBikeSlot("BikeUI::currentBike", BikeUI::currentBike);
static const engine::ClassSlot mybikeSlot("BikeUI::mybike", BikeUI::mybike);
static const engine::ClassSlot selectedBikeSlot("BikeUI::selectedBike", BikeUI::selectedBike);

namespace {

const char* const kPurchased = "Purchased";

void clickSound() {
    if (garage::GarageMenu* menu = garage::liveMenu()) menu->ClickSound();
}

// Covers the fraction t of the distance still left, so the bar slows as it nears the target. With
// a fill of 0.2, a target of 0.8 and t at 0.5, one call gives 0.5 and the next 0.65.
void glide(const Ref<Image>& bar, float target, float t) {
    if (bar) bar->fillAmount += (target - bar->fillAmount) * t;
}

}  // namespace

void BikeUI::Awake() { instance = this; }

void BikeUI::OnEnable() {
    StoreCamera::isMove = false;
    // Browsing restarts at bike 0 on each enable, which resets mybike and currentBike but leaves
    // selectedBike alone.
    ShowBike(0);
}

void BikeUI::Start() {
    // The ownership pass: once, before the store's first frame.
    for (int i = 0; i < static_cast<int>(locks.size()); ++i)
        if (Prefs::getInt(ProfileKeys::bikePurchased(i)) == 1) purcahsed(i);
}

void BikeUI::Update() {
    // ShowBike stores currentBike before it checks the range, so the index has to be tested again
    // here before it is used on the catalogue.
    if (!click || currentBike < 0 || currentBike >= static_cast<int>(bike.size())) return;
    const float t = garage::glideWeight(speed, Time::deltaTime());
    const BikeStore& b = bike[currentBike];
    glide(blncImg, b.balance, t);
    glide(accelImg, b.accelration, t);
    glide(speedImg, b.topSpeed, t);
}

bool BikeUI::isOwned(int index) const {
    if (index < 0 || index >= static_cast<int>(bike.size())) return false;
    return Prefs::getInt(ProfileKeys::bikePurchased(index)) == 1 || bike[index].price == 0;
}

// The lock icon is the thumbnail's first child. A missing thumbnail or one without children is
// skipped.
void BikeUI::showLockOf(int index, bool shown) {
    if (index < 0 || index >= static_cast<int>(bikeButton.size()) || !bikeButton[index]) return;
    Transform* t = bikeButton[index]->transform();
    if (t->childCount() > 0) t->getChild(0)->gameObject()->setActive(shown);
}

void BikeUI::ShowBike(int index) {
    clickSound();
    click = true;
    mybike = index;
    for (int i = 0; i < static_cast<int>(bike.size()); ++i) {
        const bool inView = i == index;
        setShown(bike[i].model, inView);
        if (inView) setText(bName, bike[i].bikeName);
        // The thumbnail row may be shorter than the catalogue; bikes beyond it get no face change.
        if (i < static_cast<int>(bikeButton.size())) garage::setFace(bikeButton[i], inView ? selectBike : unSelectBike);
    }
    currentBike = index;
    // OnEnable passes 0 even when the catalogue is empty, so this return must come before the
    // first use of bike[index].
    if (index < 0 || index >= static_cast<int>(bike.size())) return;
    if (isOwned(index)) {
        setText(priceText, kPurchased);
        if (index < static_cast<int>(locks.size())) setShown(locks[index], false);
        setShown(buyButton, false);
        setShown(ownImg, true);
        setShown(selectedImg, true);
        setShown(nextButton, true);
    } else {
        setText(priceText, std::to_string(bike[index].price));
        showLockOf(index, true);
        setShown(buyButton, true);
        setShown(ownImg, false);
        setShown(selectedImg, false);
        setShown(nextButton, false);
    }
}

void BikeUI::LeftBtn() {
    const int count = static_cast<int>(bike.size());
    // With four bikes, 0 wraps to 3, and 3 steps to 2.
    ShowBike(mybike <= 0 ? count - 1 : mybike - 1);
}

void BikeUI::RightBtn() {
    const int count = static_cast<int>(bike.size());
    // With four bikes, 3 is above 2 and wraps to 0. The count is a signed int, so a single bike
    // compares 0 with -1 and stays at 0 instead of wrapping an unsigned size.
    ShowBike(mybike > count - 2 ? 0 : mybike + 1);
}

void BikeUI::Buy() {
    clickSound();
    if (currentBike < 0 || currentBike >= static_cast<int>(bike.size())) return;
    const std::int32_t price = bike[currentBike].price;
    // Cash equal to the price is enough: 500 buys a bike priced 500 and leaves 0.
    if (Profile::Cash() < price) {
        if (garage::GarageMenu* menu = garage::liveMenu()) menu->OpenNocashScreen();
        return;
    }
    Prefs::setInt(ProfileKeys::bikePurchased(currentBike), 1);
    Profile::Cash(Profile::Cash() - price);
    setText(priceText, kPurchased);
    showLockOf(currentBike, false);
    setShown(buyButton, false);
    setShown(selectButton, true);
    setShown(nextButton, true);
    // The balance is read again after the deduction, so the menu shows what is left.
    if (garage::GarageMenu* menu = garage::liveMenu()) menu->ShowCash(Profile::Cash());
}

void BikeUI::SelectedBike() {
    garage::GarageMenu* menu = garage::liveMenu();
    // Without a menu nothing changes, and selectedBike keeps its earlier value.
    if (!menu) return;
    menu->ClickSound();
    menu->OpenBikeUpgrades();
    selectedBike = currentBike;
}

// Opens the same screen as SelectedBike but does not change which bike is chosen for riding.
void BikeUI::UpgradeButton() {
    clickSound();
    if (garage::GarageMenu* menu = garage::liveMenu()) menu->OpenBikeUpgrades();
}

void BikeUI::Back() {
    clickSound();
    for (const BikeStore& b : bike) setShown(b.model, false);
}

// Redraws the price and buttons for a bike without changing which model is in view. Unlike
// ShowBike, it switches selectButton and leaves ownImg and selectedImg as they are.
void BikeUI::purcahsed(int index) {
    if (index < 0 || index >= static_cast<int>(bike.size())) return;
    if (isOwned(index)) {
        setText(priceText, kPurchased);
        if (index < static_cast<int>(locks.size())) setShown(locks[index], false);
        setShown(buyButton, false);
        setShown(selectButton, true);
        setShown(nextButton, true);
    } else {
        setText(priceText, std::to_string(bike[index].price));
        showLockOf(index, true);
        setShown(buyButton, true);
        setShown(selectButton, false);
        setShown(nextButton, false);
    }
}
