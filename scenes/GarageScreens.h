#pragma once
// The garage's two menu screens, built as a scene editor would lay them out: the bike store
// (BikeUI) and the upgrade screen (BIkeUpgradeUI) with its discount panel (Discounts). Both
// leave the middle of the screen clear so the showroom's bike shows through.
#include "engine/ui/UiFactory.h"
#include "scenes/GarageCatalogue.h"
#include "scenes/GarageShowroom.h"

class BikeUI;
class BIkeUpgradeUI;

namespace scenes {

// The store screen "BikeStore" under `parent` (a menu canvas), active; its root carries BikeUI.
BikeUI* buildBikeStoreScreen(engine::UiParent parent, const GarageCatalogue& catalogue,
                             const GarageShowroom& showroom);
// The upgrade screen "BikeUpgrade" under `parent`, active; its root carries BIkeUpgradeUI, and
// its child "DiscountPanel" (inactive) the Discounts row.
// The part catalogues are the showroom bikes' BikeCustomization components.
BIkeUpgradeUI* buildBikeUpgradeScreen(engine::UiParent parent, const GarageShowroom& showroom);

}  // namespace scenes
