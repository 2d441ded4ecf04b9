// The bike store: buying, free bikes, browsing, the bars, selecting the bike to ride.
#include "tests/garage/GarageFixture.h"

#include "profile/ProfileKeys.h"

using namespace engine;

namespace {

// Adds nothing to the shared garage fixture but a suite name; build(), store, menu and showroom
// are inherited.
class BikeStoreTest : public garagetest::GarageTest {};

TEST_F(BikeStoreTest, BuyingABikeSpendsItsPriceOnlyWhenAffordable) {
    // The rows test both sides of the limit: cash equal to the price buys and leaves 0, and one
    // less is refused with the cash untouched.
    struct Case {
        std::int32_t cash;
        bool bought;
        std::int32_t cashAfter;
    };
    // Bike 1 of the shipped catalogue costs 6000.
    const Case cases[] = {{9000, true, 3000}, {6000, true, 0}, {5999, false, 5999}, {0, false, 0}};
    build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cash);
        // The previous row may have bought the bike, so its key is cleared before the next try.
        Prefs::setInt(ProfileKeys::bikePurchased(1), 0);
        Prefs::setInt("Cash", c.cash);
        // Resets the counters of the recording menu, so that noCash counts this row alone.
        menu = {};
        // Must follow the writes above: the price text and the buttons are drawn from the stored
        // ownership when the bike is shown.
        store->ShowBike(1);
        ASSERT_EQ(store->bike[1].price, 6000);
        ASSERT_EQ(store->priceText->text, "6000");
        store->buyButton->press();

        EXPECT_EQ(MainmenuController::Cash(), c.cashAfter);
        EXPECT_EQ(pref("Bike1Purchased"), c.bought ? 1 : 0);
        EXPECT_EQ(menu.noCash, c.bought ? 0 : 1) << "too little cash opens the no-cash panel";
        EXPECT_EQ(store->priceText->text, c.bought ? "Purchased" : "6000");
        EXPECT_EQ(shown(store->buyButton.get()), !c.bought);
        EXPECT_EQ(shown(store->nextButton.get()), c.bought);
        EXPECT_EQ(shown(store->locks[1].get()), !c.bought) << "the thumbnail's lock goes with the purchase";
        if (c.bought) {
            EXPECT_EQ(menu.cashShown, c.cashAfter) << "the menu's cash text shows the new cash";
        }
    }
}

TEST_F(BikeStoreTest, AFreeBikeIsOwnedWithoutAKey) {
    build();
    store->ShowBike(0);
    // A price of 0 is what makes the bike owned; nothing is written to the profile for it, so code
    // that looks at the key alone would call it unowned.
    EXPECT_EQ(store->bike[0].price, 0);
    EXPECT_FALSE(Prefs::hasKey(ProfileKeys::bikePurchased(0)));
    EXPECT_EQ(store->priceText->text, "Purchased");
    EXPECT_FALSE(shown(store->buyButton.get()));
    EXPECT_TRUE(shown(store->nextButton.get()));
    EXPECT_TRUE(shown(store->ownImg.get()));

    // A priced bike without a key is the counterpart: it shows its price and the buy button, and
    // the owned picture goes away.
    store->ShowBike(2);
    EXPECT_EQ(store->priceText->text, std::to_string(store->bike[2].price));
    EXPECT_TRUE(shown(store->buyButton.get()));
    EXPECT_FALSE(shown(store->ownImg.get()));
}

TEST_F(BikeStoreTest, BrowsingWrapsAtBothEnds) {
    build();
    struct Step {
        const char* button;
        int from, to;
    };
    // With four bikes the first two steps wrap round the ends and the other three move by one.
    const Step steps[] = {{"left", 0, 3}, {"right", 3, 0}, {"right", 0, 1}, {"left", 2, 1}, {"right", 2, 3}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.button) + " from " + std::to_string(s.from));
        // Puts the starting bike in view, so each step stands alone and does not depend on where
        // the last one ended.
        store->ShowBike(s.from);
        if (std::string(s.button) == "left") {
            store->LeftBtn();
        } else {
            store->RightBtn();
        }
        // Two static fields hold the bike in view, and browsing has to keep them equal.
        EXPECT_EQ(BikeUI::mybike, s.to);
        EXPECT_EQ(BikeUI::currentBike, s.to);
        EXPECT_EQ(store->bName->text, store->bike[s.to].bikeName);
        for (int b = 0; b < 4; ++b) EXPECT_EQ(showroom.bikes[b]->activeSelf(), b == s.to) << "only the bike in view shows";
    }
}

TEST_F(BikeStoreTest, BarsGlideTowardTheBikeInViewAndReopeningReturnsToBikeZero) {
    build();
    store->ShowBike(3);
    const float before = store->speedImg->fillAmount;
    frames(1);
    // One frame of 1/60 s covers speed / 60 of the remaining gap; the cap at 1 keeps a high speed
    // from overshooting the target.
    const float t = std::min(1.0f, store->speed / 60.0f);
    EXPECT_NEAR(store->speedImg->fillAmount, before + (store->bike[3].topSpeed - before) * t, 1e-4f);
    // Each frame closes a share of what is left, so the bar only approaches its target; hence many
    // frames and a tolerance.
    frames(240);
    EXPECT_NEAR(store->accelImg->fillAmount, store->bike[3].accelration, 1e-3f);

    store->gameObject()->setActive(false);
    // Set while the store is closed, so that the check below proves that opening clears it.
    StoreCamera::isMove = true;
    store->gameObject()->setActive(true);
    EXPECT_EQ(BikeUI::currentBike, 0) << "the store opens on bike 0 every time";
    EXPECT_FALSE(StoreCamera::isMove);
    frames(1);
    // The bar stood at bike 3's value, so after a single frame it must still be above bike 0's; a
    // jump would have landed on it.
    EXPECT_GT(store->accelImg->fillAmount, store->bike[0].accelration) << "glides from where it was";
}

TEST_F(BikeStoreTest, SelectingRidesTheBikeInViewOnlyWithALiveMenu) {
    build();
    store->ShowBike(3);
    // The button is hidden for this unowned bike, and pressing it must have no effect.
    store->nextButton->press();
    EXPECT_EQ(BikeUI::selectedBike, 0) << "an unowned bike shows no select button";

    Prefs::setInt(ProfileKeys::bikePurchased(2), 1);
    store->ShowBike(2);
    {
        // Takes the live menu away until the block ends; the press after it reaches the menu
        // again.
        garage::GarageMenu::Scope noMenu(nullptr);
        store->SelectedBike();
        EXPECT_EQ(BikeUI::selectedBike, 0) << "no live menu: the selection is left alone";
    }
    store->nextButton->press();
    EXPECT_EQ(BikeUI::selectedBike, 2);
    EXPECT_EQ(menu.upgradesOpened, 1);

    // Bike 1 is in view but bike 2 is the ridden one, so a wrong assignment would show as 1.
    store->ShowBike(1);
    store->UpgradeButton();
    EXPECT_EQ(BikeUI::selectedBike, 2) << "the upgrade button does not change the ridden bike";
    EXPECT_EQ(menu.upgradesOpened, 2);
}

TEST_F(BikeStoreTest, OwnershipPassMarksStoredBikesBeforeTheFirstFrame) {
    // The key has to be there before build(), and no frame is run afterwards: the locks must
    // already be right once the store is built.
    Prefs::setInt(ProfileKeys::bikePurchased(3), 1);
    build();
    EXPECT_FALSE(shown(store->locks[3].get()));
    EXPECT_TRUE(shown(store->locks[1].get()));
    store->ShowBike(3);
    EXPECT_EQ(store->priceText->text, "Purchased");
}

}  // namespace
