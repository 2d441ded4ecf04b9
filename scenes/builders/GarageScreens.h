#pragma once
// The garage's two menu screens, built as a scene editor would lay them out: the bike store
// (BikeUI) and the upgrade screen (BIkeUpgradeUI) with its discount panel (Discounts). Both
// leave the middle of the screen clear so the showroom's bike shows through.
#include "engine/ui/UiFactory.h"
#include "scenes/builders/GarageShowroom.h"
#include "scenes/readers/GarageCatalogue.h"

class BikeUI;
class BIkeUpgradeUI;

namespace scenes {

// Fills `screen` (an empty full-screen UI object, such as the menu's screen 6) with the store;
// BikeUI goes on the screen object.
BikeUI* fillBikeStoreScreen(engine::GameObject* screen, const GarageCatalogue& catalogue,
                            const GarageShowroom& showroom);
// Fills `screen` (such as the menu's screen 7) with the upgrade screen; BIkeUpgradeUI goes on
// the screen object and its child "DiscountPanel" (inactive) carries the Discounts row. The
// part catalogues are the showroom bikes' BikeCustomization components.
BIkeUpgradeUI* fillBikeUpgradeScreen(engine::GameObject* screen, const GarageShowroom& showroom);

}  // namespace scenes
