#include "scenes/builders/GarageScreens.h"

#include <array>
#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "garage/BIkeUpgradeUI.h"
#include "garage/BikeCustomization.h"
#include "garage/BikeUI.h"
#include "garage/Discounts.h"
#include "garage/GarageMenu.h"
#include "garage/GarageView.h"
#include "scenes/art/GarageIcons.h"
#include "scenes/art/MenuArt.h"
#include "scenes/builders/MenuWidgets.h"

using namespace engine;

namespace scenes {
namespace {

const Color kInk{1, 1, 1, 1};
const Color kGold = Color::fromHex(0xffd23a);
const Color kPanel{0.08f, 0.09f, 0.11f, 0.78f};
const Color kAccent = Color::fromHex(0xe0a020);
const Color kIdle = Color::fromHex(0x3a3f48);
const Color kBarTrack{0.15f, 0.16f, 0.19f, 0.9f};
const Color kBarFill = Color::fromHex(0x4ad07a);

constexpr float kBarSpeed = 3;  // per second

// The garage screens keep the middle of the screen for the 3D bike: the stat bars sit in a left
// column, price and buttons in a right one, and names above the bike or in the right column.
// Layout units of the screen (below the menu's top bar; the canvas's y is 70 lower).
constexpr float kColumnX = 640;      // centre of either side column
constexpr float kColumnWidth = 600;  // the columns end 340 from the middle: the bike shows between

Text* label(UiParent parent, const std::string& name, const std::string& content, int size, Vector2 at, Vector2 box,
            Color color = kInk, TextAnchor align = TextAnchor::MiddleCenter) {
    Text* t = createText(parent, name, content, size, at, box, align);
    t->color = color;
    t->fontStyle = FontStyle::Bold;
    t->raycastTarget = false;
    return t;
}

// Buttons whose face is a sprite get a white colour, so the sprite shows as drawn.
Button* button(UiParent parent, const std::string& name, const std::string& caption, Vector2 at, Vector2 size,
               Color face = kAccent, int fontSize = 44) {
    Button* b = createButton(parent, name, caption, at, size, fontSize);
    b->getComponent<Image>()->color = face;
    if (Transform* t = b->transform()->find("Text"))
        if (auto* text = t->gameObject()->getComponent<Text>()) {
            text->color = kInk;
            text->fontStyle = FontStyle::Bold;
        }
    return b;
}

// A stat bar: caption, dark track and a filled image on top; returns the fill.
Image* statBar(UiParent parent, const std::string& caption, Vector2 at) {
    label(parent, caption + " label", caption, 30, {at.x - 290, at.y}, {250, 50}, kInk, TextAnchor::MiddleRight);
    createImage(parent, caption + " track", at, {300, 28}, kBarTrack)->raycastTarget = false;
    Image* fill = createImage(parent, caption + " bar", at, {300, 28}, kBarFill);
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillOrigin = FillOrigin::Left;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    return fill;
}

// The left column: a box with the balance, acceleration and top-speed bars, `pitch` apart.
void statsColumn(UiParent parent, float centreY, float height, float pitch, Ref<Image>& balance,
                 Ref<Image>& acceleration, Ref<Image>& speed) {
    createImage(parent, "StatsBox", {-kColumnX, centreY}, {kColumnWidth, height}, kPanel)->raycastTarget = false;
    const float barX = -kColumnX + 130;  // the bar ends 20 inside the box, its caption 15 before it
    balance = statBar(parent, "Balance", {barX, centreY + pitch});
    acceleration = statBar(parent, "Acceleration", {barX, centreY});
    speed = statBar(parent, "Top speed", {barX, centreY - pitch});
}

RectTransform* screenRoot(UiParent parent, const std::string& name) {
    RectTransform* rt = createUiObject(parent, name);
    rt->stretch();
    return rt;
}

// While the screen is open the showroom shows through whatever backdrop covers the 3D view.
void showThroughTo(GameObject* screen, const GarageShowroom& showroom) {
    auto* view = screen->addComponent<GarageView>();
    view->setCover(showroom.cover);
}

void onGarageMenu(void (garage::GarageMenu::*op)()) {
    if (garage::GarageMenu* menu = garage::liveMenu()) (menu->*op)();
}

}  // namespace

BikeUI* fillBikeStoreScreen(GameObject* screen, const GarageCatalogue& catalogue, const GarageShowroom& showroom) {
    showThroughTo(screen, showroom);
    auto* ui = screen->addComponent<BikeUI>();
    Ref<BikeUI> self(ui);
    ui->speed = kBarSpeed;

    // Name and badge above the bike, under the top banner's strip.
    ui->bName = label(screen, "BikeName", "", 84, {0, 380}, {1000, 110});
    ui->ownImg = createImage(screen, "Owned", {0, 300}, {220, 54}, Color::fromHex(0x2e9a4a));
    label(ui->ownImg.get(), "Text", "OWNED", 34, {0, 0}, {220, 54});
    ui->selectedImg = createImage(screen, "SelectedMarker", {0, 262}, {420, 8}, kGold);
    ui->ownImg->raycastTarget = ui->selectedImg->raycastTarget = false;

    button(screen, "Left", "<", {-820, 100}, {140, 160}, kIdle, 90)->onClick.addListener([self] {
        if (self) self->LeftBtn();
    });
    button(screen, "Right", ">", {820, 100}, {140, 160}, kIdle, 90)->onClick.addListener([self] {
        if (self) self->RightBtn();
    });
    menuui::backButton(screen, [self] {
        if (self) self->Back();
        onGarageMenu(&garage::GarageMenu::OpenMainmenuScreen);
    });

    statsColumn(screen, -120, 250, 80, ui->blncImg, ui->accelImg, ui->speedImg);

    createImage(screen, "BuyBox", {kColumnX, -120}, {kColumnWidth, 250}, kPanel)->raycastTarget = false;
    ui->priceText = label(screen, "Price", "", 60, {kColumnX, -50}, {560, 80}, kGold);
    ui->buyButton = button(screen, "Buy", "BUY", {535, -160}, {260, 96});
    ui->buyButton->onClick.addListener([self] {
        if (self) self->Buy();
    });
    // "Select" rides the bike in view; it is shown only for an owned bike.
    ui->nextButton = button(screen, "Select", "SELECT", {535, -160}, {260, 96}, Color::fromHex(0x2e9a4a));
    ui->nextButton->onClick.addListener([self] {
        if (self) self->SelectedBike();
    });
    // Shown once a bike is bought (or found owned by the ownership pass); showing a bike leaves it.
    ui->selectButton = button(screen, "Upgrades", "UPGRADES", {800, -160}, {240, 96}, kIdle, 34);
    ui->selectButton->onClick.addListener([self] {
        if (self) self->UpgradeButton();
    });
    ui->selectButton->gameObject()->setActive(false);

    ui->selectBike = faceSprite(kAccent);
    ui->unSelectBike = faceSprite(kIdle);
    const int count = static_cast<int>(catalogue.bikes.size());
    for (int b = 0; b < count; ++b) {
        const float x = (b - (count - 1) / 2.0f) * 300;
        Button* thumb = button(screen, "Bike" + std::to_string(b), "", {x, -395}, {280, 96}, kInk);
        Image* lock = createSpriteImage(thumb, "Lock", MenuArt::padlock(), {112, 30});  // the level buttons' padlock
        lock->rectTransform()->sizeDelta = {40, 40};
        lock->raycastTarget = false;
        label(thumb, "Name", catalogue.bikes[b].name, 36, {0, 0}, {260, 80});
        thumb->onClick.addListener([self, b] {
            if (self) self->ShowBike(b);
        });
        ui->bikeButton.push_back(thumb);
        ui->locks.push_back(lock);

        const CatalogueBike& entry = catalogue.bikes[b];
        BikeStore row;
        row.bikeName = entry.name;
        row.model = b < static_cast<int>(showroom.bikes.size()) ? showroom.bikes[b] : nullptr;
        row.price = entry.price;
        row.balance = entry.balance;
        row.accelration = entry.accelration;
        row.topSpeed = entry.topSpeed;
        ui->bike.push_back(row);
    }
    return ui;
}

BIkeUpgradeUI* fillBikeUpgradeScreen(GameObject* screen, const GarageShowroom& showroom) {
    showThroughTo(screen, showroom);
    auto* ui = screen->addComponent<BIkeUpgradeUI>();
    Ref<BIkeUpgradeUI> self(ui);
    ui->fillSpeed = kBarSpeed;
    ui->selectColor = kInk;
    ui->unselectColor = Color{0.7f, 0.7f, 0.7f, 1};
    ui->selectUpgrade = faceSprite(kAccent);
    ui->unSelectUpgrade = faceSprite(kIdle);
    ui->select = faceSprite(Color::fromHex(0x2a6fd0));
    ui->unSelect = faceSprite(kIdle);

    const std::array<const char*, 5> tabs{"BODY", "ENGINE", "FRONT FORK", "REAR FORK", "WHEELS"};
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
        Button* tab = button(screen, std::string("Tab ") + tabs[i], tabs[i], {-600.0f + i * 300, 320}, {280, 84}, kInk, 34);
        tab->onClick.addListener([self, i] {
            if (self) self->OnUpgradeClick(i);
        });
        ui->upgradesButton.push_back(tab);
    }
    menuui::backButton(screen, [] { onGarageMenu(&garage::GarageMenu::OpenBikeScreen); });

    statsColumn(screen, -100, 330, 90, ui->blncImg, ui->accelImg, ui->speedImg);

    // The right column: the previewed part's name and price over its buttons, clear of the bike.
    createImage(screen, "BuyBox", {kColumnX, -100}, {kColumnWidth, 330}, kPanel)->raycastTarget = false;
    ui->nameText = label(screen, "PartName", "", 46, {kColumnX, 20}, {560, 70});
    ui->upgradePrice = label(screen, "UpgradePrice", "", 56, {kColumnX, -60}, {560, 80}, kGold);
    ui->upgrade = button(screen, "Buy", "BUY", {535, -180}, {260, 96});
    ui->upgrade->onClick.addListener([self] {
        if (self) self->BuyUpgrade();
    });
    ui->discountBtn = button(screen, "Discount", "DISCOUNT", {800, -180}, {240, 96}, Color::fromHex(0x2a6fd0), 34);
    ui->discountBtn->onClick.addListener([self] {
        if (self) self->OnDiscountPanel();
    });
    ui->nextbtn = button(screen, "Next", "NEXT", {535, -180}, {260, 96}, Color::fromHex(0x2e9a4a));
    ui->nextbtn->onClick.addListener([self] {
        if (self) self->RecentSelect();
    });

    // Part slots: one per level; the first four carry the level's picture.
    const int slots = 4;
    for (int i = 0; i < slots; ++i) {
        Button* slot = button(screen, "Slot" + std::to_string(i), "", {-450.0f + i * 300, -372}, {240, 150}, kInk);
        Image* picture = createImage(slot, "Picture", {0, 0}, {120, 120}, kInk);
        picture->raycastTarget = false;
        picture->preserveAspect = true;
        slot->onClick.addListener([self, i] {
            if (self) self->Upgrade(i);
        });
        ui->upgradeButtons.push_back(slot);
        ui->upgradesImges.push_back(picture);
    }

    // The discount panel: a dimmed overlay over the whole window, as the menu's pop-ups are,
    // with a row of three video buttons.
    Canvas* canvas = screen->getComponent<RectTransform>()->canvas();
    RectTransform* panelRoot = canvas ? screenRoot(canvas, "DiscountPanel") : screenRoot(screen, "DiscountPanel");
    GameObject* panel = panelRoot->gameObject();
    panel->addComponent<Image>()->color = Color{0, 0, 0, 0.6f};
    createImage(panel, "Box", {0, 0}, {1200, 520}, Color{0.1f, 0.11f, 0.14f, 1});
    label(panel, "Title", "WATCH A VIDEO FOR A DISCOUNT", 52, {0, 170}, {1100, 90});
    auto* row = panel->addComponent<Discounts>();
    for (int i = 0; i < 3; ++i) {
        Button* offer = button(panel, "Offer" + std::to_string(i), std::to_string(5 * (i + 1)) + "% discount",
                               {-360.0f + i * 360, -10}, {320, 150}, Color::fromHex(0x2a6fd0), 38);
        offer->onClick.addListener([self] {
            if (self) self->ShowVideoForDiscount();
        });
        row->discountButton.push_back(offer);
    }
    Button* close = button(panel, "CloseDiscounts", "CLOSE", {0, -190}, {260, 90}, kIdle, 38);
    close->onClick.addListener([self] {
        if (self) self->OffDiscountPanel();
    });
    menuui::markBack(close);  // Esc and B close it
    ui->discountPanel = panel;
    panel->setActive(false);

    for (GameObject* bike : showroom.bikes) ui->mybikes.push_back(bike);
    return ui;
}

}  // namespace scenes
