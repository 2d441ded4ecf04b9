// The showroom shows through the menu's backdrop exactly while a garage screen is open.
#include "tests/garage/GarageFixture.h"

#include "garage/GarageView.h"

namespace {

class GarageViewTest : public garagetest::GarageTest {};

// The steps run on from one another, starting with the store open and the upgrade screen closed as
// build() leaves them. Both orders of handing over are covered: while one screen closes with the
// other still open, the backdrop must stay hidden, so a closing screen may not simply bring it
// back.
TEST_F(GarageViewTest, TheBackdropHidesWhileAnyGarageScreenIsOpen) {
    build();
    engine::GameObject* backdrop = showroom.cover;
    engine::GameObject* storeScreen = store->gameObject();
    engine::GameObject* upgradeScreen = upgrades->gameObject();
    EXPECT_FALSE(backdrop->activeSelf()) << "the store is open";

    struct Step {
        const char* what;
        engine::GameObject* screen;
        bool open;
        bool backdropShown;
    };
    const Step steps[] = {
        {"store closes", storeScreen, false, true},   {"upgrades open", upgradeScreen, true, false},
        {"store opens first", storeScreen, true, false}, {"then upgrades close", upgradeScreen, false, false},
        {"upgrades open first", upgradeScreen, true, false}, {"then the store closes", storeScreen, false, false},
        {"upgrades close", upgradeScreen, false, true},
    };
    for (const Step& s : steps) {
        s.screen->setActive(s.open);
        EXPECT_EQ(backdrop->activeSelf(), s.backdropShown) << s.what;
    }
    // Both screens are closed by now, so a missed or doubled decrement would show here.
    EXPECT_EQ(GarageView::openViews(), 0);
}

}  // namespace
