// Discounts: each completed video raises the part's count and takes 5 % per count off the
// already lowered price; the live button moves along the row of three.
#include "tests/garage/GarageFixture.h"

#include <climits>

#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "profile/ProfileKeys.h"
#include "services/AdsManager.h"
#include "services/AdsManagerObject.h"
#include "services/DialogBox.h"

using namespace engine;

namespace {

// Puts the discount panel on a part whose numbers are easy to follow. For bike 1, engine, level 2
// at 1000, the price key is 1001Engine_Price (1000 + 1) and the count key is 4Discount (1 + 1 +
// 2).
class DiscountsTest : public garagetest::GarageTest {
protected:
    // Bike 1's engine level 2, with its catalogue price set to 1000.
    void openOnEngine2() {
        // A copy, so the shipped catalogue keeps its price for the other tests.
        scenes::GarageCatalogue catalogue = scenes::garageCatalogue();
        catalogue.bikes[1].parts[1][2].price = 1000;
        build(catalogue);
        openUpgrades(1);
        upgrades->upgradesButton[1]->press();
        upgrades->upgradeButtons[2]->press();
        upgrades->discountBtn->press();
        // In googletest a failed ASSERT leaves only the function it stands in, so the calling test
        // would still go on after this helper.
        ASSERT_TRUE(upgrades->discountPanel->activeSelf());
        ASSERT_NE(Discounts::instance.get(), nullptr);
    }
    Discounts* row() const { return Discounts::instance.get(); }
    std::string labelOf(int i) const {
        // The label is the text on the button's first child, so that child has to stay first in
        // the hierarchy.
        return row()->discountButton[i]->transform()->getChild(0)->gameObject()->getComponent<Text>()->text;
    }
    // Gives the index of the button that can be pressed, or -1 if there is none. A second live
    // button is reported as a failure and the later index returned.
    int liveButton() const {
        int live = -1;
        for (int i = 0; i < static_cast<int>(row()->discountButton.size()); ++i)
            if (row()->discountButton[i]->interactable) {
                EXPECT_EQ(live, -1) << "exactly one button is live";
                live = i;
            }
        return live;
    }
};

TEST_F(DiscountsTest, VideosCompoundOnTheLoweredPriceAndMoveTheLiveButton) {
    openOnEngine2();
    EXPECT_EQ(liveButton(), 0);
    EXPECT_EQ(labelOf(0), "5% discount");
    struct Step {
        std::int32_t price;
        int live;
        const char* label;
    };
    // Step n takes n × 5 % off the price left by the step before, and drops the fraction of the
    // amount removed. From 855, 15 % is 128.25, so 128 goes and 727 stays; from 727, 20 % is
    // 145.4, leaving 582. The live button is n modulo 3, and its label offers the next step, (n +
    // 1) × 5 %.
    const Step steps[] = {{950, 1, "10% discount"}, {855, 2, "15% discount"}, {727, 0, "20% discount"},
                          {582, 1, "25% discount"}, {437, 2, "30% discount"}, {306, 0, "35% discount"},
                          {199, 1, "40% discount"}};
    int count = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.price);
        // Called directly, as if a video had been watched to its end, so no advert service is
        // needed.
        upgrades->Discount();
        ++count;
        EXPECT_EQ(pref("1001Engine_Price"), s.price) << "stored under the part's price key";
        EXPECT_EQ(upgrades->upgradePrice->text, std::to_string(s.price));
        EXPECT_EQ(upgrades->totalPrice, s.price);
        EXPECT_EQ(pref("4Discount"), count) << "bike 1 + engine 1 + level 2";
        EXPECT_EQ(liveButton(), s.live);
        EXPECT_EQ(labelOf(s.live), s.label);
    }
    EXPECT_EQ(pref("1Engine2Purchased"), 0) << "a discount does not buy the part";
}

TEST_F(DiscountsTest, AVideoOnAPartAlreadyAtZeroBuysIt) {
    openOnEngine2();
    // Written after the panel opened, so the result depends on the stored price being read again
    // and not on the 1000 taken from the catalogue.
    Prefs::setInt("1001Engine_Price", 0);
    Prefs::setInt("Cash", 77);
    // With nothing left to take off, the video hands the part over; the cash of 77 is not touched.
    upgrades->Discount();
    EXPECT_EQ(pref("1Engine2Purchased"), 1);
    EXPECT_EQ(MainmenuController::Cash(), 77);
    EXPECT_EQ(upgrades->upgradePrice->text, "Purchased");
}

TEST_F(DiscountsTest, AVideoOnTheWheelTabMovesTheCountAndNoPrice) {
    openOnEngine2();
    upgrades->upgradesButton[4]->press();
    upgrades->upgradeButtons[1]->press();
    // Taken after the tab and slot taps, so only what the video itself writes can differ.
    const auto keysBefore = Prefs::store().keys();
    upgrades->Discount();
    EXPECT_EQ(pref("6Discount"), 1) << "bike 1 + wheels 4 + set 1";
    EXPECT_EQ(liveButton(), 1);
    auto keys = Prefs::store().keys();
    // With the expected new count removed, the remaining keys must equal the earlier list; a price
    // entry for the wheels would show up here.
    std::erase(keys, std::string("6Discount"));
    EXPECT_EQ(keys, keysBefore) << "no price is written";
}

TEST_F(DiscountsTest, ASlotTapMakesTheFirstButtonLiveForThatPartsCount) {
    openOnEngine2();
    upgrades->Discount();
    upgrades->Discount();
    // Two videos moved the live button to index 2. Tapping another slot puts it back to 0, so one
    // part's position does not carry over to the next.
    EXPECT_EQ(BIkeUpgradeUI::showDiscountId, 2);
    upgrades->OffDiscountPanel();
    upgrades->upgradeButtons[3]->press();
    EXPECT_EQ(BIkeUpgradeUI::showDiscountId, 0);
    Prefs::setInt("5Discount", 3);  // bike 1 + engine 1 + level 3
    upgrades->discountBtn->press();
    EXPECT_EQ(liveButton(), 0);
    // The label comes from the stored count and not from the button's position: after 3 discounts
    // the next is (3 + 1) × 5 = 20 %, though the first button is live.
    EXPECT_EQ(labelOf(0), "20% discount");
}

TEST_F(DiscountsTest, AnUnwatchedVideoChangesNothing) {
    openOnEngine2();
    // No advert network is connected here: the rewarded request answers false.
    const auto keysBefore = Prefs::store().keys();
    row()->discountButton[0]->press();
    // The list of profile keys must stay the same, so neither a count nor a price entry may
    // appear.
    EXPECT_EQ(Prefs::store().keys(), keysBefore);
    EXPECT_EQ(BIkeUpgradeUI::showDiscountId, 0);
}

TEST_F(DiscountsTest, AWatchedVideoDiscountsThePartAndShowsTheDialog) {
    openOnEngine2();
    createAdsManagerObject();
    frames(1);
    AdsManager* ads = AdsManager::Instance.get();
    ASSERT_NE(ads, nullptr);
    // The dialog is opened under this canvas object, which is also where the search below looks
    // for it.
    ads->CanvasObj = upgrades->transform()->parent()->gameObject();
    row()->discountButton[0]->press();
    // The default of -1 shows that the key is still absent, which a default of 0 could not tell
    // from a price of 0.
    EXPECT_EQ(pref("1001Engine_Price", -1), -1) << "no video ready: nothing yet";
    // Reports the reward by hand, in place of an advert network. A frame is then run before the
    // results are read.
    ads->ActionCallBack(true);  // the video was watched to its reward
    frames(1);
    EXPECT_EQ(pref("1001Engine_Price"), 950);
    EXPECT_EQ(pref("4Discount"), 1);
    DialogBox* dialog = nullptr;
    // The canvas may hold several dialogs, so the right one is found by its object's name.
    for (DialogBox* d : ads->CanvasObj->getComponentsInChildren<DialogBox>())
        if (d->gameObject()->name() == "Discount") dialog = d;
    ASSERT_NE(dialog, nullptr) << "the discount dialog opens";
    EXPECT_EQ(dialog->instructionText->text, "Congratulation, You get Discount");
    EXPECT_EQ(dialog->headingText->text, "Discount");
}

TEST(DiscountsPrice, TheRemovedAmountIsTruncatedAndNeverMoreThanThePrice) {
    struct Case {
        std::int32_t price, count, expected;
    };
    const Case cases[] = {
        {1000, 1, 950}, {950, 2, 855}, {855, 3, 727}, {199, 8, 120},  // the worked sequence
        {3, 14, 1},       // 3 × 70 / 100 = 2.1: 2 removed
        {1, 19, 1},       // less than one cash off: nothing removed
        {1, 20, 0},       // twenty discounts take the whole price
        {1000, 26, 0},    // a count shared with other parts never makes a price negative
        {INT32_MAX, 3, INT32_MAX - static_cast<std::int32_t>(static_cast<std::int64_t>(INT32_MAX) * 15 / 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.price) + " x" + std::to_string(c.count));
        EXPECT_EQ(BIkeUpgradeUI::discountedPrice(c.price, c.count), c.expected);
    }
}

}  // namespace
