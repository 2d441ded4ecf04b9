// The upgrade screen: entering it, category tabs, previews, buying parts with the exact profile
// keys, "next" storing the chosen part, the free-part grant, and the shared keys.
#include "tests/garage/GarageFixture.h"

#include "engine/core/Transform.h"
#include "garage/ShowAllUpGrades.h"
#include "profile/ProfileKeys.h"

using namespace engine;

namespace {

class BikeUpgradeTest : public garagetest::GarageTest {};

// Ties a tab index to the spellings used in its profile keys. They are not uniform, for example
// UpGrade in the body key against Upgrade in the others, and have to match exactly or stored
// progress would not be found.
struct CategoryCase {
    int type;
    const char* ownedWord;  // the part word of the ownership key
    // Follows a number in the price key. That number is the catalogue price plus the bike's index,
    // so a body part listed at 1000 on bike 1 is kept under 1001Body_Price.
    const char* priceSuffix;
    const char* chosenKey;  // for bike 1
};
const CategoryCase kCategories[] = {
    {0, "Body", "Body_Price", "Bike_1_UpGrade_Body"},
    {1, "Engine", "Engine_Price", "Bike_1_Upgrade_Engine"},
    {2, "Ffork", "Front_Fork", "Bike_1_Upgrade_FrontFork"},
    {3, "Rfork", "Rare_Fork", "Bike_1_Upgrade_RareFork"},
};

// Reads the shipped catalogue, so it does not fit a test that hands build() a changed one, and it
// knows nothing of discounts in the profile.
std::int32_t catalogPrice(int bike, int type, int level) {
    return scenes::garageCatalogue().bikes[bike].parts[type][level].price;
}

// Picks a category: the tab, then a slot.
void pick(BIkeUpgradeUI* ui, int type, int level) {
    // The four slot buttons serve whichever tab is open, so the tab must be pressed first.
    ui->upgradesButton[type]->press();
    ui->upgradeButtons[level]->press();
}

TEST_F(BikeUpgradeTest, BuyingAPartWritesItsKeyAndSpendsTheCurrentPrice) {
    build();
    openUpgrades(1);
    for (const CategoryCase& c : kCategories) {
        SCOPED_TRACE(c.ownedWord);
        const std::int32_t listed = catalogPrice(1, c.type, 2);
        // A discount already lowered the stored price: that is what the part costs now.
        const std::string priceKey = std::to_string(listed + 1) + c.priceSuffix;
        // Only the value falls with a discount; the number inside the key stays that of the
        // catalogue price, so the key can still be found after any number of discounts.
        Prefs::setInt(priceKey, listed - 123);
        // Refilled for each category, because the last round spent some; the cash expected below
        // is then a plain difference from 10000.
        Prefs::setInt("Cash", 10000);
        pick(upgrades, c.type, 2);
        EXPECT_EQ(upgrades->upgradePrice->text, std::to_string(listed - 123));
        EXPECT_TRUE(shown(upgrades->upgrade.get()));
        EXPECT_TRUE(shown(upgrades->discountBtn.get()));
        // Buying and moving on exclude each other: NEXT appears only once the previewed part is
        // owned.
        EXPECT_FALSE(shown(upgrades->nextbtn.get()));

        upgrades->upgrade->press();
        // The ownership key is bike, part word, level and Purchased run together, for example
        // 1Body2Purchased.
        EXPECT_EQ(pref(std::string("1") + c.ownedWord + "2Purchased"), 1);
        EXPECT_EQ(MainmenuController::Cash(), 10000 - (listed - 123));
        EXPECT_EQ(upgrades->upgradePrice->text, "Purchased");
        EXPECT_FALSE(shown(upgrades->upgrade.get()));
        EXPECT_FALSE(shown(upgrades->discountBtn.get())) << "an owned part offers no discount";
        EXPECT_TRUE(shown(upgrades->nextbtn.get()));
        EXPECT_EQ(menu.cashShown, MainmenuController::Cash());

        // Next stores the previewed part as the bike's chosen one and moves on to the modes.
        const int modes = menu.modesOpened;
        // The menu is not reset between categories, so its count is compared with the value taken
        // just before the press.
        upgrades->nextbtn->press();
        EXPECT_EQ(pref(c.chosenKey, -1), 2);
        EXPECT_EQ(menu.modesOpened, modes + 1);
    }
}

TEST_F(BikeUpgradeTest, TooLittleCashOpensTheNoCashPanelAndChangesNothing) {
    build();
    openUpgrades(2);
    // One less than the price, the largest amount that must still be refused.
    Prefs::setInt("Cash", catalogPrice(2, 1, 3) - 1);
    pick(upgrades, 1, 3);
    upgrades->BuyUpgrade();
    EXPECT_EQ(menu.noCash, 1);
    // A refusal leaves the ownership key, the cash and the displayed price as they were.
    EXPECT_EQ(pref("2Engine3Purchased"), 0);
    EXPECT_EQ(MainmenuController::Cash(), catalogPrice(2, 1, 3) - 1);
    EXPECT_EQ(upgrades->upgradePrice->text, std::to_string(catalogPrice(2, 1, 3)));
}

TEST_F(BikeUpgradeTest, APartDiscountedToZeroStillNeedsBuyingAndCostsNothing) {
    build();
    openUpgrades(0);
    const std::int32_t listed = catalogPrice(0, 0, 3);
    // On bike 0 the index adds nothing, so the key carries the bare catalogue price. A stored 0 is
    // a real price, different from a missing key, and it does not count as ownership.
    Prefs::setInt(std::to_string(listed) + "Body_Price", 0);
    Prefs::setInt("Cash", 40);
    pick(upgrades, 0, 3);
    EXPECT_EQ(upgrades->upgradePrice->text, "0") << "a stored price of 0 does not make it owned";
    EXPECT_TRUE(shown(upgrades->upgrade.get()));
    // Any cash covers a price of 0, so the purchase goes through, writes the key and leaves all
    // 40.
    upgrades->BuyUpgrade();
    EXPECT_EQ(pref("0Body3Purchased"), 1);
    EXPECT_EQ(MainmenuController::Cash(), 40);
    EXPECT_EQ(menu.noCash, 0);
}

TEST_F(BikeUpgradeTest, EnteringGrantsFreePartsAfterDrawingTheBodyPreview) {
    build();
    // The grant marks body level 1 of bike 0 owned, as the menu does for item 1.
    menu.onGrant = [] { Prefs::setInt(ProfileKeys::bodyPurchased(0, 1), 1); };
    // Counted from here, so grants made while the garage was built do not matter.
    const int before = menu.grants;
    openUpgrades(0);
    EXPECT_EQ(menu.grants, before + 1) << "opening the upgrade screen asks the menu for the free parts";
    // Opening the screen makes the shown bike's BikeCustomization the current instance.
    EXPECT_EQ(BikeCustomization::instance.get(), showroom.bikes[0]->getComponent<BikeCustomization>());
    EXPECT_EQ(upgrades->nameText->text, scenes::garageCatalogue().bikes[0].parts[0][0].name);
    EXPECT_EQ(upgrades->currentUpgrade, 0);
    // The grant comes after the first preview is drawn, so the part is picked afresh here to have
    // its text drawn from the new key.
    pick(upgrades, 0, 1);
    EXPECT_EQ(upgrades->upgradePrice->text, "Purchased") << "the granted part is owned";

    // Switching the object off and on is how the screen is closed and opened again.
    upgrades->gameObject()->setActive(false);
    upgrades->gameObject()->setActive(true);
    EXPECT_EQ(menu.grants, before + 2) << "every opening grants again";
}

// What a tab's part 0 is called and how its slot pictures look, on one bike's catalogue.
struct TabView {
    std::string name;
    std::vector<const engine::Texture*> pictures;
};
// The part lists have different row types, so the caller passes a pointer to the member that holds
// the picture, and the function applies it to each row. Textures are collected as plain pointers
// and later compared by identity, not by content.
template <class Row, class Picture>
TabView rowView(const std::vector<Row>& rows, const std::string& firstName, Picture picture) {
    TabView v{firstName, {}};
    for (const Row& r : rows) v.pictures.push_back((r.*picture)->texture.get());
    return v;
}
// Works out what a tab should show straight from the bike's parts, independently of the screen
// under test. The index order is body, engine, front fork, rear fork; any other value falls to
// wheels. Each list needs at least one row, since row 0 is read for the name.
TabView tabView(const BikeCustomization::BikeParts& p, int type) {
    using C = BikeCustomization;
    switch (type) {
        case 0: return rowView(p.Body, p.Body[0].bodyName, &C::Body::bodyImg);
        case 1: return rowView(p.Engine, p.Engine[0].engineName, &C::Engine::engineImg);
        case 2: return rowView(p.FrontFork, p.FrontFork[0].fForkname, &C::FrontFork::fForkImg);
        case 3: return rowView(p.RearFork, p.RearFork[0].rForkname, &C::RareFork::rForkImg);
        default: return rowView(p.Wheels, p.Wheels[0].wheelName, &C::Wheels::wheelImg);
    }
}

// A tab tap shows its own category at once: part 0's name and price, and its pictures on the
// slots, whichever tab was open before (wheels after engine, body after wheels, ...).
TEST_F(BikeUpgradeTest, ATabTapPreviewsPartZeroOfItsOwnCategory) {
    build();
    openUpgrades(1);
    const auto& parts = showroom.bikes[1]->getComponent<BikeCustomization>()->bikeparts;
    // The order puts different tabs next to each other so that leftovers of the previous one would
    // show. It ends on 4 because the camera check below expects the wheels close-up.
    for (int type : {1, 4, 0, 3, 2, 4}) {
        SCOPED_TRACE("tab " + std::to_string(type));
        upgrades->upgradesButton[type]->press();
        EXPECT_TRUE(StoreCamera::isMove);
        EXPECT_EQ(BIkeUpgradeUI::upgradeType, type);
        const TabView want = tabView(parts, type);
        EXPECT_EQ(upgrades->nameText->text, want.name) << "the title is the tapped tab's part 0";
        EXPECT_EQ(upgrades->upgradePrice->text, "Purchased") << "part 0 of every category comes with the bike";
        EXPECT_TRUE(shown(upgrades->nextbtn.get()));
        for (int i = 0; i < 4; ++i) {
            // The next line dereferences the sprite, so a missing one has to end the test here.
            ASSERT_TRUE(upgrades->upgradesImges[i]->sprite.has_value());
            EXPECT_EQ(upgrades->upgradesImges[i]->sprite->texture.get(), want.pictures[i]) << "slot " << i;
        }
    }
    // The camera glides to the close-up of the tab last tapped (wheels).
    StoreCamera* cam = showroom.camera;
    // The camera's stops share their index with the tabs, so 4 is the wheels view.
    const Vector3 goal = cam->camTrans[4]->position();
    const float d0 = (cam->transform()->position() - goal).magnitude();
    frames(1);
    const float d1 = (cam->transform()->position() - goal).magnitude();
    // Each frame of 1/60 s closes camSpeed / 60 of the distance. With a camSpeed of 6, for
    // instance, a gap of 10 would shrink to 9 in one frame.
    EXPECT_NEAR(d1, d0 * (1 - cam->camSpeed / 60.0f), 1e-3f);
    // The gap shrinks by a factor and not by a fixed step, so enough frames are run to bring it
    // under the tolerance.
    frames(300);
    EXPECT_LT((cam->transform()->position() - goal).magnitude(), 1e-3f);

    upgrades->upgradesButton[1]->press();
    upgrades->upgradeButtons[3]->press();
    EXPECT_EQ(upgrades->nameText->text, scenes::garageCatalogue().bikes[1].parts[1][3].name);
    // Exactly one engine model may be active; a second one would be drawn inside the first.
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(parts.Engine[j].engineModel->activeSelf(), j == 3) << "the model shows engine " << j;
}

// The wheels tab sells wheel sets as the other tabs sell parts: name, bars (this bike with the
// set fitted), price and BUY for a set not owned; no discount, since no video lowers its price.
TEST_F(BikeUpgradeTest, TheWheelsTabSellsWheelSets) {
    build();
    openUpgrades(2);
    const auto& catalogue = scenes::garageCatalogue();
    const auto& parts = showroom.bikes[2]->getComponent<BikeCustomization>()->bikeparts;
    // One short of the price, so the first press must be refused and the second, after the cash is
    // raised by one, accepted.
    Prefs::setInt("Cash", catalogue.wheels[2].price - 1);
    pick(upgrades, 4, 2);
    EXPECT_EQ(upgrades->nameText->text, catalogue.wheels[2].name);
    EXPECT_EQ(upgrades->upgradePrice->text, std::to_string(catalogue.wheels[2].price));
    // Name and price come from the wheel list common to the bikes, but the bars come from this
    // bike's own row, as the same set changes each bike differently.
    EXPECT_FLOAT_EQ(upgrades->cAccelfill, catalogue.bikes[2].wheelBars[2].accelration);
    EXPECT_FLOAT_EQ(upgrades->cBlncfill, catalogue.bikes[2].wheelBars[2].balance);
    EXPECT_FLOAT_EQ(upgrades->cSpeedfill, catalogue.bikes[2].wheelBars[2].speed);
    EXPECT_TRUE(shown(upgrades->upgrade.get())) << "BUY is offered for a set not owned";
    EXPECT_FALSE(shown(upgrades->discountBtn.get())) << "no discount button that could never lower the price";
    EXPECT_FALSE(shown(upgrades->nextbtn.get()));
    // The preview fits the set on the model although it is not owned yet.
    for (int j = 0; j < 4; ++j) EXPECT_EQ(parts.Wheels[j].wheelModel->activeSelf(), j == 2) << "the model wears set " << j;

    upgrades->upgrade->press();
    EXPECT_EQ(menu.noCash, 1) << "one short of the price opens the no-cash panel";
    // The key names no bike, unlike the keys of the other parts: one purchase serves the whole
    // garage.
    EXPECT_EQ(pref("Wheel2Purchased"), 0);

    Prefs::setInt("Cash", catalogue.wheels[2].price);
    // Pressed again without picking the set anew, so the purchase has to read the cash from the
    // profile at that moment.
    upgrades->upgrade->press();
    EXPECT_EQ(pref("Wheel2Purchased"), 1);
    EXPECT_EQ(MainmenuController::Cash(), 0) << "a price equal to the cash is affordable";
    EXPECT_EQ(menu.cashShown, 0);
    EXPECT_EQ(upgrades->upgradePrice->text, "Purchased");
    EXPECT_FALSE(shown(upgrades->upgrade.get()));
    EXPECT_TRUE(shown(upgrades->nextbtn.get())) << "an owned set moves on with NEXT";
}

TEST_F(BikeUpgradeTest, WheelsAreSharedByEveryBikeAndStoreNoChoice) {
    build();
    openUpgrades(0);
    Prefs::setInt("Cash", 10000);
    const auto& wheels = scenes::garageCatalogue().wheels;
    pick(upgrades, 4, 2);
    EXPECT_EQ(upgrades->upgradePrice->text, std::to_string(wheels[2].price));
    upgrades->BuyUpgrade();
    EXPECT_EQ(pref("Wheel2Purchased"), 1);
    EXPECT_EQ(MainmenuController::Cash(), 10000 - wheels[2].price);

    // Taken after the purchase, so its key is already in the list and only what NEXT adds would
    // make a difference. Names of keys are compared, not their values.
    const auto keysBefore = Prefs::store().keys();
    upgrades->RecentSelect();
    EXPECT_EQ(Prefs::store().keys(), keysBefore) << "next on the wheel tab stores nothing";
    EXPECT_EQ(menu.modesOpened, 1);

    upgrades->gameObject()->setActive(false);
    // Goes back through the store before another bike is entered, as a player would.
    store->gameObject()->setActive(true);
    openUpgrades(3);
    pick(upgrades, 4, 2);
    EXPECT_EQ(upgrades->upgradePrice->text, "Purchased") << "owned on another bike too";
}

// Previews try parts on the showroom model; leaving the screen puts back what the bike wears,
// so the store never shows the bike in parts or wheels it does not have.
TEST_F(BikeUpgradeTest, LeavingTheScreenTakesThePreviewsOffTheModel) {
    build();
    // The stored choice (engine 2, wheel set 1) differs from the previews picked below (3 and 3),
    // so that a preview left on the model cannot pass for the right part.
    Prefs::setInt("Bike_1_Upgrade_Engine", 2);
    Prefs::setInt("Wheel1Purchased", 1);
    openUpgrades(1);
    const auto& parts = showroom.bikes[1]->getComponent<BikeCustomization>()->bikeparts;
    pick(upgrades, 1, 3);
    pick(upgrades, 4, 3);
    // Without this check the test could pass by never having fitted a preview at all.
    ASSERT_TRUE(parts.Engine[3].engineModel->activeSelf() && parts.Wheels[3].wheelModel->activeSelf());

    // Closing the screen is what triggers the restore; no other call is made before the checks.
    upgrades->gameObject()->setActive(false);
    ASSERT_TRUE(showroom.bikes[1]->activeSelf()) << "the model stays shown for the store";
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(parts.Engine[i].engineModel->activeSelf(), i == 2) << "the chosen engine";
        // Wheels have no stored choice, so set 1, the highest one bought, goes back on. The body
        // has no key here and falls back to level 0.
        EXPECT_EQ(parts.Wheels[i].wheelModel->activeSelf(), i == 1) << "the best wheel set owned";
        EXPECT_EQ(parts.Body[i].bodyModel->activeSelf(), i == 0) << "a fresh chosen-part key reads 0";
    }
}

TEST_F(BikeUpgradeTest, CoincidingCataloguePricesShareOnePriceKey) {
    // Body level 1 costs 1000 on bike 0 and 999 on bike 1: both keep "1000Body_Price".
    scenes::GarageCatalogue catalogue = scenes::garageCatalogue();
    // The price key's number is price plus bike index: 1000 + 0 and 999 + 1 both make 1000, so the
    // two parts share one entry.
    catalogue.bikes[0].parts[0][1].price = 1000;
    catalogue.bikes[1].parts[0][1].price = 999;
    build(catalogue);
    openUpgrades(0);
    pick(upgrades, 0, 1);
    upgrades->Discount();
    // The first discount takes 5 % of 1000, which is 50.
    EXPECT_EQ(pref("1000Body_Price"), 950);

    upgrades->gameObject()->setActive(false);
    store->gameObject()->setActive(true);
    openUpgrades(1);
    // Nothing was discounted on this bike, yet its part listed at 999 now costs 950, because the
    // shared entry wins over the catalogue price.
    pick(upgrades, 0, 1);
    EXPECT_EQ(upgrades->upgradePrice->text, "950") << "the other bike's part shows the shared price";
}

TEST_F(BikeUpgradeTest, ThreeGarageCombinationsCountDiscountsUnderOneKey) {
    build();
    struct Combo {
        int bike, type, level;
    };
    // The count's key is the sum of bike, type and level, and each of these sums is 1, so all
    // three use 1Discount. Changing how the key is built would cut players off from counts already
    // stored.
    const Combo combos[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    int taken = 0;
    for (const Combo& c : combos) {
        SCOPED_TRACE(std::to_string(c.bike) + "/" + std::to_string(c.type) + "/" + std::to_string(c.level));
        // Leaves the upgrade screen for the store each time, so that the next bike is entered
        // through a fresh opening.
        upgrades->gameObject()->setActive(false);
        store->gameObject()->setActive(true);
        openUpgrades(c.bike);
        pick(upgrades, c.type, c.level);
        // Read before this round's discount: the three rounds see 0, 1 and 2.
        EXPECT_EQ(upgrades->discountId(), taken) << "sees the discounts taken on the other combinations";
        upgrades->Discount();
        ++taken;
        EXPECT_EQ(pref("1Discount"), taken);
    }
}

TEST_F(BikeUpgradeTest, ShowAllUpGradesShowsTheChosenPartsOfTheBrowsedBike) {
    build();
    // Set directly, without browsing: the component takes the bike number for its keys from this
    // static field.
    BikeUI::mybike = 2;
    Prefs::setInt("Bike_2_UpGrade_Body", 3);
    Prefs::setInt("Bike_2_Upgrade_Engine", 1);
    Prefs::setInt("Bike_2_Upgrade_RareFork", 9);  // outside the array: none shows
    auto* show = showroom.bikes[2]->getComponent<ShowAllUpGrades>();
    // The models are chosen when the object becomes active, so the keys must be written first and
    // the object switched off and on to read them.
    show->gameObject()->setActive(false);
    show->gameObject()->setActive(true);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(show->body[i]->activeSelf(), i == 3);
        EXPECT_EQ(show->engine[i]->activeSelf(), i == 1);
        EXPECT_EQ(show->FrontFork[i]->activeSelf(), i == 0) << "a fresh key reads 0";
        // An index past the last model hides all four, whereas a missing key reads 0 and shows the
        // first.
        EXPECT_FALSE(show->RareFork[i]->activeSelf());
        EXPECT_EQ(show->wheels[i]->activeSelf(), i == 0) << "the free wheel set, while none is bought";
    }
    // Wheel sets have no chosen key: the model wears the best set owned.
    Prefs::setInt("Wheel1Purchased", 1);
    // Sets 1 and 3 are owned and 2 is not, so the search for the best set must not stop at the
    // gap.
    Prefs::setInt("Wheel3Purchased", 1);
    show->gameObject()->setActive(false);
    show->gameObject()->setActive(true);
    // Exactly set 3 may show; the free set 0 has to come off as soon as a better one is owned.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(show->wheels[i]->activeSelf(), i == 3) << "wheel set " << i;
}

}  // namespace
