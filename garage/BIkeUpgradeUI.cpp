/*
 * Runs the garage's upgrade screen: a tab picks a category, a part button previews a part of the
 * current bike, and the part can then be bought, discounted or chosen. The five categories share
 * one path for preview, purchase and price, driven by a Category table of functions. upgradeType
 * and currentUpgrade hold the selection that the buying, pricing and discount methods act on, so a
 * preview has to come before them. The catalogue is read from BikeCustomization::instance, which
 * OnEnable points at the current bike. Ownership, lowered prices, discount counts and chosen parts
 * are kept in Prefs.
 */
#include "garage/BIkeUpgradeUI.h"

#include <algorithm>
#include <string>

#include "engine/core/ClassState.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "garage/BikeCustomization.h"
#include "garage/BikeUI.h"
#include "garage/Discounts.h"
#include "garage/GarageMenu.h"
#include "garage/GarageWidgets.h"
#include "garage/ShowAllUpGrades.h"
#include "garage/StoreCamera.h"
#include "profile/Profile.h"
#include "profile/ProfileKeys.h"
#include "services/AdsManager.h"

using namespace engine;
using garage::setShown;
using garage::setText;
using Parts = BikeCustomization::BikeParts;

static const engine::ClassSlot upgradeTypeSlot("BIkeUpgradeUI::upgradeType", BIkeUpgradeUI::upgradeType);
static const engine::ClassSlot showDiscountIdSlot("BIkeUpgradeUI::showDiscountId", BIkeUpgradeUI::showDiscountId);
static const engine::ClassSlot instanceSlot("BIkeUpgradeUI::instance", BIkeUpgradeUI::instance);

namespace {

const char* const kPurchased = "Purchased";

// The parts of one priced category, read the same way whatever the record's field names.
struct PartView {
    // Points into the catalogue record rather than copying it, so a PartView must not outlive the
    // catalogue it was read from.
    const std::string* name = nullptr;
    Ref<GameObject> model;
    std::int32_t price = 0;
    float balance = 0, accelration = 0, speed = 0;
};

void clickSound() {
    if (garage::GarageMenu* menu = garage::liveMenu()) menu->ClickSound();
}

void showCash() {
    if (garage::GarageMenu* menu = garage::liveMenu()) menu->ShowCash(Profile::Cash());
}

const Parts* catalogue() {
    // Gives nullptr while no bike's customization is set; callers have to test for that before
    // using a category's functions.
    BikeCustomization* c = BikeCustomization::instance.get();
    return c ? &c->bikeparts : nullptr;
}

void glide(const Ref<Image>& bar, float target, float t) {
    // Covers the fraction t of the remaining distance: from 0.2 towards 0.8 with t at 0.5 the bar
    // moves to 0.5. The steps shrink as the bar nears its target.
    if (bar) bar->fillAmount += (target - bar->fillAmount) * t;
}

}  // namespace

// What differs between the part categories, as plain function pointers, so that previewPart,
// buyPart and priceOf need no code of their own for each record type.
struct BIkeUpgradeUI::Category {
    std::size_t (*size)(const Parts&);
    // Does not check the index; callers compare it with size first.
    PartView (*at)(const Parts&, std::size_t);
    // The level is the part's index in its catalogue list.
    std::string (*ownedKey)(int bike, int level);
    // nullptr for wheel sets: they cost their catalogue price and are never discounted.
    std::string (*priceKey)(int catalogPrice, int bike);
    std::optional<Sprite> (*picture)(const Parts&, std::size_t);
};

// The tables are built on first use and live until the program ends, so references to them may be
// kept. An unknown type falls back to the body table, which is why UpdateUI and Discount check the
// range before calling.
const BIkeUpgradeUI::Category& BIkeUpgradeUI::category(int type) {
    static const Category kBody{
        [](const Parts& p) { return p.Body.size(); },
        [](const Parts& p, std::size_t i) {
            const auto& e = p.Body[i];
            return PartView{&e.bodyName, e.bodyModel, e.bodyPrice, e.bodyBalance, e.bodyAccelration, e.bodySpeed};
        },
        ProfileKeys::bodyPurchased, ProfileKeys::bodyPrice,
        [](const Parts& p, std::size_t i) { return p.Body[i].bodyImg; }};
    static const Category kEngine{
        [](const Parts& p) { return p.Engine.size(); },
        [](const Parts& p, std::size_t i) {
            const auto& e = p.Engine[i];
            return PartView{&e.engineName, e.engineModel, e.enginePrice, e.engineBalance, e.engineAccelration,
                            e.engineSpeed};
        },
        ProfileKeys::enginePurchased, ProfileKeys::enginePrice,
        [](const Parts& p, std::size_t i) { return p.Engine[i].engineImg; }};
    static const Category kFrontFork{
        [](const Parts& p) { return p.FrontFork.size(); },
        [](const Parts& p, std::size_t i) {
            const auto& e = p.FrontFork[i];
            return PartView{&e.fForkname, e.fForkModel, e.fForkPrice, e.fForkBalance, e.fForkAccelration, e.fForkSpeed};
        },
        ProfileKeys::fforkPurchased, ProfileKeys::frontForkPrice,
        [](const Parts& p, std::size_t i) { return p.FrontFork[i].fForkImg; }};
    static const Category kRareFork{
        [](const Parts& p) { return p.RearFork.size(); },
        [](const Parts& p, std::size_t i) {
            const auto& e = p.RearFork[i];
            return PartView{&e.rForkname, e.rForkModel, e.rForkprice, e.rForkBalance, e.rAccelration, e.rForkSpeed};
        },
        ProfileKeys::rforkPurchased, ProfileKeys::rareForkPrice,
        [](const Parts& p, std::size_t i) { return p.RearFork[i].rForkImg; }};
    static const Category kWheels{
        [](const Parts& p) { return p.Wheels.size(); },
        [](const Parts& p, std::size_t i) {
            const auto& e = p.Wheels[i];
            return PartView{&e.wheelName, e.wheelModel, e.wheelPrice, e.wheelBalance, e.wheelAccelration, e.wheelSpeed};
        },
        [](int, int level) { return ProfileKeys::wheelPurchased(level); },  // shared by every bike
        nullptr,
        [](const Parts& p, std::size_t i) { return p.Wheels[i].wheelImg; }};
    switch (type) {
        case 1: return kEngine;
        case 2: return kFrontFork;
        case 3: return kRareFork;
        case 4: return kWheels;
        default: return kBody;
    }
}

void BIkeUpgradeUI::Awake() { instance = this; }

void BIkeUpgradeUI::OnEnable() {
    // The current bike's catalogue has to be in place before OnUpgradeClick reads it for the
    // pictures and the first preview. An index outside mybikes or an empty slot leaves the
    // previous instance standing.
    const int bike = BikeUI::mybike;
    if (bike >= 0 && bike < static_cast<int>(mybikes.size()) && mybikes[bike])
        BikeCustomization::instance = mybikes[bike]->getComponent<BikeCustomization>();
    OnUpgradeClick(0);
    // The preview sets this already when part 0 exists; without a catalogue or with an empty list
    // it returns early, and the index from the last visit would remain.
    currentUpgrade = 0;
    if (garage::GarageMenu* menu = garage::liveMenu()) menu->UpgradesUnlockFree();
}

void BIkeUpgradeUI::OnDisable() {
    const int bike = BikeUI::mybike;
    if (bike < 0 || bike >= static_cast<int>(mybikes.size()) || !mybikes[bike]) return;
    // Previews switch part models on and off on the bike, so on leaving the screen its
    // ShowAllUpGrades is told to refresh.
    if (auto* fitted = mybikes[bike]->getComponent<ShowAllUpGrades>()) fitted->Refresh();
}

void BIkeUpgradeUI::Update() {
    // The bars stay as they are until a first preview has set their targets.
    if (!isClick) return;
    // One weight serves all three bars, so they close the same share of their distance in a frame.
    const float t = garage::glideWeight(fillSpeed, Time::deltaTime());
    glide(blncImg, cBlncfill, t);
    glide(accelImg, cAccelfill, t);
    glide(speedImg, cSpeedfill, t);
}

void BIkeUpgradeUI::OnUpgradeClick(int index) {
    clickSound();
    StoreCamera::isMove = true;
    for (int i = 0; i < static_cast<int>(upgradesButton.size()); ++i) {
        const bool active = i == index;
        garage::setFace(upgradesButton[i], active ? selectUpgrade : unSelectUpgrade);
        if (!upgradesButton[i]) continue;
        Transform* tab = upgradesButton[i]->transform();
        // The tab's caption is expected as its first child; a tab without children, or whose first
        // child has no Text, just keeps its look.
        if (tab->childCount() > 0)
            if (auto* label = tab->getChild(0)->gameObject()->getComponent<Text>())
                label->color = active ? selectColor : unselectColor;
    }
    // Takes the new index as an argument because upgradeType still names the old tab at this
    // point.
    UpdateUI(index);
    // The category changes before part 0 is previewed, so the name, bars, price and buttons
    // are the new tab's (previewing first would show the old tab's part under the new title).
    upgradeType = index;
    Upgrade(0);
}

void BIkeUpgradeUI::Upgrade(int index) {
    clickSound();
    isClick = true;
    // Each preview restarts the step that Discount moves, so it does not carry over from the part
    // seen before.
    showDiscountId = 0;
    SelectUnselect(index);
    switch (upgradeType) {
        case 0: bodyUpgrade(index); break;
        case 1: EngineUpgrade(index); break;
        case 2: FrontForkUpgrade(index); break;
        case 3: RareForkUpgrade(index); break;
        case 4: WheelsUpgrade(index); break;
        default: break;
    }
}

void BIkeUpgradeUI::SelectUnselect(int index) {
    for (int i = 0; i < static_cast<int>(upgradeButtons.size()); ++i) {
        if (!upgradeButtons[i]) continue;
        // An index that matches no button leaves them all unselected and at the smaller scale.
        const bool picked = i == index;
        garage::setFace(upgradeButtons[i], picked ? select : unSelect);
        const float s = picked ? 1.0f : 0.8f;
        upgradeButtons[i]->transform()->setLocalScale({s, s, s});
    }
}

void BIkeUpgradeUI::UpdateUI(int index) {
    const Parts* parts = catalogue();
    // Without the range check, category would answer an unknown tab with the body's pictures.
    if (!parts || index < 0 || index > 4) return;
    const Category& c = category(index);
    // At most four pictures are set. A category with fewer parts leaves the remaining images
    // showing what they had before.
    for (std::size_t i = 0; i < 4 && i < upgradesImges.size(); ++i)
        if (upgradesImges[i] && i < c.size(*parts)) upgradesImges[i]->sprite = c.picture(*parts, i);
}

void BIkeUpgradeUI::previewPart(const Category& c, int UpgradeId) {
    const Parts* parts = catalogue();
    if (!parts) return;
    const std::size_t count = c.size(*parts);
    // Exactly the previewed model is shown and the category's others are hidden. This runs before
    // the range check, so an index outside the list hides them all and leaves the texts, bars and
    // currentUpgrade untouched.
    for (std::size_t j = 0; j < count; ++j) setShown(c.at(*parts, j).model, static_cast<int>(j) == UpgradeId);
    if (UpgradeId < 0 || static_cast<std::size_t>(UpgradeId) >= count) return;
    const PartView part = c.at(*parts, UpgradeId);
    // Has to be set before priceOf below, which prices the part at currentUpgrade and would
    // otherwise show the previous part's price.
    currentUpgrade = UpgradeId;
    setText(nameText, *part.name);
    // These are only targets; Update moves the bars towards them over the following frames.
    cBlncfill = part.balance;
    cAccelfill = part.accelration;
    cSpeedfill = part.speed;
    // A stored price of 0 does not make a part owned; only its key or a free catalogue price does.
    const bool owned = Prefs::getInt(c.ownedKey(BikeUI::mybike, UpgradeId)) == 1 || part.price == 0;
    if (owned) {
        setText(upgradePrice, kPurchased);
        setShown(upgrade, false);
        setShown(discountBtn, false);
        setShown(nextbtn, true);
    } else {
        // Shows the price as lowered by earlier discounts, the same figure buyPart will charge.
        setText(upgradePrice, std::to_string(priceOf(c)));
        setShown(upgrade, true);
        setShown(discountBtn, c.priceKey != nullptr);  // a video never lowers a wheel set's price
        setShown(nextbtn, false);
    }
}

void BIkeUpgradeUI::bodyUpgrade(int UpgradeId) { previewPart(category(0), UpgradeId); }
void BIkeUpgradeUI::EngineUpgrade(int UpgradeId) { previewPart(category(1), UpgradeId); }
void BIkeUpgradeUI::FrontForkUpgrade(int UpgradeId) { previewPart(category(2), UpgradeId); }
void BIkeUpgradeUI::RareForkUpgrade(int UpgradeId) { previewPart(category(3), UpgradeId); }

// A wheel set previews like a part: its name, bars and price, and buy for a set not owned.
void BIkeUpgradeUI::WheelsUpgrade(int UpgradeId) { previewPart(category(4), UpgradeId); }

// Buys the part last previewed, in the category of the current tab; an unknown type buys nothing.
void BIkeUpgradeUI::BuyUpgrade() {
    switch (upgradeType) {
        case 0: Buybody(); break;
        case 1: BuyEngine(); break;
        case 2: BuyFrontFork(); break;
        case 3: BuyRareFork(); break;
        case 4: BuyWheels(); break;
        default: break;
    }
}

void BIkeUpgradeUI::buyPart(const Category& c) {
    const Parts* parts = catalogue();
    // Tested here as well as in priceOf, because priceOf answers 0 when there is no such part and
    // that would pass for a free purchase.
    if (!parts || currentUpgrade < 0 || static_cast<std::size_t>(currentUpgrade) >= c.size(*parts)) return;
    const std::int32_t p = priceOf(c);
    // Cash equal to the price is enough: 500 against a price of 500 buys the part and leaves 0. A
    // price of 0 goes through whatever the balance, even a negative one.
    if (Profile::Cash() < p && p > 0) {
        if (garage::GarageMenu* menu = garage::liveMenu()) menu->OpenNocashScreen();
        return;
    }
    // previewPart reads this same key, so the part shows as purchased on later visits. A wheel
    // set's key ignores the bike, so buying it once covers them all.
    Prefs::setInt(c.ownedKey(BikeUI::mybike, currentUpgrade), 1);
    setText(upgradePrice, kPurchased);
    Profile::Cash(Profile::Cash() - p);
    setShown(upgrade, false);
    setShown(discountBtn, false);  // nothing left to discount on a part that is owned
    setShown(nextbtn, true);
    // Comes after the deduction, so the menu shows the new balance.
    showCash();
}

void BIkeUpgradeUI::Buybody() { buyPart(category(0)); }
void BIkeUpgradeUI::BuyEngine() { buyPart(category(1)); }
void BIkeUpgradeUI::BuyFrontFork() { buyPart(category(2)); }
void BIkeUpgradeUI::BuyRareFork() { buyPart(category(3)); }

void BIkeUpgradeUI::BuyWheels() { buyPart(category(4)); }

void BIkeUpgradeUI::RecentSelect() {
    clickSound();
    switch (upgradeType) {
        // The overload with an argument stores the part's index for the current bike; the one
        // without reads it back.
        case 0: body(currentUpgrade); break;
        case 1: Engine(currentUpgrade); break;
        case 2: FrontFork(currentUpgrade); break;
        case 3: RareFork(currentUpgrade); break;
        default: break;  // wheels have no chosen-part key
    }
    if (garage::GarageMenu* menu = garage::liveMenu()) menu->OpenModes();
}

// ---- current prices

std::int32_t BIkeUpgradeUI::priceOf(const Category& c) const {
    const Parts* parts = catalogue();
    if (!parts || currentUpgrade < 0 || static_cast<std::size_t>(currentUpgrade) >= c.size(*parts)) return 0;
    const std::int32_t catalogPrice = c.at(*parts, currentUpgrade).price;
    // Wheel sets have no price key, so they cost what the catalogue says.
    if (!c.priceKey) return catalogPrice;
    // Until a discount is stored the catalogue price is the default. The key is built from that
    // catalogue price, not from the lowered one, so it stays the same after each discount and the
    // stored value is found again.
    return Prefs::getInt(c.priceKey(catalogPrice, BikeUI::mybike), catalogPrice);
}

void BIkeUpgradeUI::storePrice(const Category& c, std::int32_t value) {
    const Parts* parts = catalogue();
    // Does nothing for wheel sets or when no valid part is selected.
    if (!c.priceKey || !parts || currentUpgrade < 0 || static_cast<std::size_t>(currentUpgrade) >= c.size(*parts))
        return;
    Prefs::setInt(c.priceKey(c.at(*parts, currentUpgrade).price, BikeUI::mybike), value);
}

// These accessors combine their own category with the shared currentUpgrade, so they give the
// selected part's price only while their tab is the current one. On another tab, the same index
// picks whatever part stands there in their list.
std::int32_t BIkeUpgradeUI::BodyPrice() const { return priceOf(category(0)); }
void BIkeUpgradeUI::BodyPrice(std::int32_t value) { storePrice(category(0), value); }
std::int32_t BIkeUpgradeUI::EnginePrice() const { return priceOf(category(1)); }
void BIkeUpgradeUI::EnginePrice(std::int32_t value) { storePrice(category(1), value); }
std::int32_t BIkeUpgradeUI::FrontForkPrice() const { return priceOf(category(2)); }
void BIkeUpgradeUI::FrontForkPrice(std::int32_t value) { storePrice(category(2), value); }
std::int32_t BIkeUpgradeUI::RareForkPrice() const { return priceOf(category(3)); }
void BIkeUpgradeUI::RareForkPrice(std::int32_t value) { storePrice(category(3), value); }

// ---- chosen parts

std::int32_t BIkeUpgradeUI::body() { return Prefs::getInt(ProfileKeys::bikeUpGradeBody(BikeUI::mybike)); }
void BIkeUpgradeUI::body(std::int32_t value) { Prefs::setInt(ProfileKeys::bikeUpGradeBody(BikeUI::mybike), value); }
std::int32_t BIkeUpgradeUI::Engine() { return Prefs::getInt(ProfileKeys::bikeUpgradeEngine(BikeUI::mybike)); }
void BIkeUpgradeUI::Engine(std::int32_t value) { Prefs::setInt(ProfileKeys::bikeUpgradeEngine(BikeUI::mybike), value); }
std::int32_t BIkeUpgradeUI::FrontFork() { return Prefs::getInt(ProfileKeys::bikeUpgradeFrontFork(BikeUI::mybike)); }
void BIkeUpgradeUI::FrontFork(std::int32_t value) {
    Prefs::setInt(ProfileKeys::bikeUpgradeFrontFork(BikeUI::mybike), value);
}
std::int32_t BIkeUpgradeUI::RareFork() { return Prefs::getInt(ProfileKeys::bikeUpgradeRareFork(BikeUI::mybike)); }
void BIkeUpgradeUI::RareFork(std::int32_t value) {
    Prefs::setInt(ProfileKeys::bikeUpgradeRareFork(BikeUI::mybike), value);
}

// ---- discounts

void BIkeUpgradeUI::OnDiscountPanel() {
    clickSound();
    setShown(discountPanel, true);
}

void BIkeUpgradeUI::OffDiscountPanel() {
    clickSound();
    setShown(discountPanel, false);
}

void BIkeUpgradeUI::ShowVideoForDiscount() {
    AdsManager* ads = AdsManager::Instance.get();
    if (!ads) return;
    // The video's answer may come after this screen is gone, so the callback holds a Ref and tests
    // it instead of using a bare this.
    Ref<BIkeUpgradeUI> self(this);
    ads->Rewarded([self](bool rewarded) {
        if (!self) return;
        if (!rewarded) {
            if (AdsManager* a = AdsManager::Instance.get()) a->ShowNoVideoPopUp("Discount");
            return;
        }
        // The discount goes to the bike, tab and part selected when the answer arrives, since
        // Discount reads them at that moment.
        self->Discount();
        if (AdsManager* a = AdsManager::Instance.get())
            a->ShowPopUp("Discount", "Discount", "Claim", "Yes", "Congratulation, You get Discount");
    });
}

std::int32_t BIkeUpgradeUI::discountId() const {
    // Counted separately for each bike, category and part, so discounts on one part leave the
    // others' counts alone.
    return Prefs::getInt(ProfileKeys::discount(BikeUI::mybike, upgradeType, currentUpgrade));
}

void BIkeUpgradeUI::discountId(std::int32_t value) {
    Prefs::setInt(ProfileKeys::discount(BikeUI::mybike, upgradeType, currentUpgrade), value);
}

std::int32_t BIkeUpgradeUI::discountedPrice(std::int32_t p, std::int32_t count) {
    // In 64 bits so a large price times a long run of discounts cannot overflow; a count past
    // 20 would take more than the whole price, and a negative price would pay the buyer.
    const std::int64_t removed = static_cast<std::int64_t>(p) * count * 5 / 100;
    // Each count takes 5 percent: a price of 1000 with count 3 loses 150 and becomes 850. The
    // division drops fractions, so 99 with count 1 loses 4 and becomes 95. The clamp needs p to be
    // 0 or more, which Discount makes sure of by handling lower prices first.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(p - removed, 0, p));
}

void BIkeUpgradeUI::Discount() {
    clickSound();
    // The new count is stored first and then used for the price, so the first discount works with
    // 1 and not 0.
    const std::int32_t count = discountId() + 1;
    discountId(count);
    // Steps through 0, 1 and 2 and then starts again at 0, independently of the stored count.
    showDiscountId = showDiscountId < 2 ? showDiscountId + 1 : 0;
    if (Discounts* row = Discounts::instance.get()) row->DiscountShow();
    if (upgradeType < 0 || upgradeType > 3) return;  // wheels: the count moves, no price changes
    const Category& c = category(upgradeType);
    const std::int32_t p = priceOf(c);
    // Once discounts have brought the price to 0, the next one completes the purchase for nothing.
    // priceOf also gives 0 when no part is selected, and then buyPart returns without buying.
    if (p <= 0) {
        BuyUpgrade();
        return;
    }
    // The share grows with the count and is taken from the already lowered price, so discounts
    // compound: 1000 falls to 950, then by 10 percent to 855, then by 15 percent to 727.
    totalPrice = discountedPrice(p, count);
    setText(upgradePrice, std::to_string(totalPrice));
    // Storing the result makes priceOf return it from now on, for the next preview, the purchase
    // and the next discount.
    storePrice(c, totalPrice);
}
