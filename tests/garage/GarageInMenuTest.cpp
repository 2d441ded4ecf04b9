// The garage inside the real menu scene: its screens are the menu's screens 6 and 7, it reaches
// the live menu controller for the free-part grant, the no-cash panel and the cash text, and the
// showroom's camera is the menu's.
#include "tests/menu/MenuSceneFixture.h"

#include "garage/BIkeUpgradeUI.h"
#include "garage/BikeUI.h"
#include "garage/GarageMenu.h"
#include "garage/StoreCamera.h"
#include "profile/ProfileKeys.h"
#include "race/UnlockCompleteItem.h"
#include "scenes/readers/GarageCatalogue.h"

using namespace engine;

namespace {

class GarageInMenu : public menutest::MenuSceneTest {
protected:
    GarageInMenu() {
        Prefs::setInt(ProfileKeys::ShowName, 1);  // a returning player: no name panel
    }
};

TEST_F(GarageInMenu, TheStoreAndUpgradeScreensRunOnTheMenu) {
    UnlockCompleteItem::itemNo(2);  // the menu's grant for item 2: bike 0's engine level 1
    Prefs::setInt(ProfileKeys::Cash, 100);
    MainmenuController& menu = openMenu();
    ASSERT_NE(garage::liveMenu(), nullptr) << "the garage reaches the live controller";

    menu.OpenBikeScreen();
    engine.runFrames(1);
    ASSERT_NE(BikeUI::instance.get(), nullptr);
    EXPECT_EQ(BikeUI::instance->gameObject(), menu.screen[6].get()) << "the store is screen 6";
    EXPECT_FALSE(find("Backdrop")->activeSelf()) << "the showroom shows through";
    EXPECT_EQ(GameObject::find("Main Camera")->getComponent<StoreCamera>(), GameObject::findObjectOfType<StoreCamera>())
        << "the garage camera is the menu's camera";

    tap(button("Select"));  // bike 0 is free
    EXPECT_TRUE(shown(menu.screen[7])) << "selecting opens the upgrade screen";
    EXPECT_EQ(Prefs::getInt(ProfileKeys::enginePurchased(0, 1)), 1) << "opening it granted the free part";

    BIkeUpgradeUI* upgrades = BIkeUpgradeUI::instance.get();
    ASSERT_NE(upgrades, nullptr);
    upgrades->OnUpgradeClick(1);
    upgrades->Upgrade(1);
    EXPECT_EQ(upgrades->upgradePrice->text, "Purchased");

    upgrades->Upgrade(3);  // the dearest engine: more than 100
    upgrades->BuyUpgrade();
    EXPECT_TRUE(shown(menu.noCashScreen)) << "too little cash opens the menu's no-cash panel";
    menu.CloseNocashScreen();

    upgrades->OnUpgradeClick(4);
    Prefs::setInt(ProfileKeys::Cash, 5000);
    upgrades->Upgrade(1);
    upgrades->BuyUpgrade();
    const int wheelPrice = scenes::garageCatalogue().wheels[1].price;
    EXPECT_EQ(menu.mainCoin->text, std::to_string(5000 - wheelPrice)) << "the menu's cash text follows the purchase";

    tap(button("Next"));
    EXPECT_TRUE(shown(menu.screen[10])) << "next moves on to the modes";
    EXPECT_FALSE(StoreCamera::isMove) << "the mode screen sends the camera home";
    EXPECT_TRUE(find("Backdrop")->activeSelf()) << "the backdrop is back over the showroom";
}

}  // namespace
