#pragma once
// The race screen's two reward panels, built inactive under the race canvas:
// the item-unlock pop-up ("unlock popup", carrying UnlockCompleteItem with the item table of
// assets/progress/items.json) and the rank-up panel ("world rank", carrying WorldRank).
// The race controller keeps the panels (its unlockPopup and worldRank) and binds the buttons.
#include <functional>

#include "engine/ui/UiFactory.h"

class UnlockCompleteItem;
class WorldRank;

namespace scenes {

struct UnlockPopupActions {
    std::function<void()> close;  // both claim and cancel close the pop-up
};

struct WorldRankActions {
    std::function<void()> close;         // "COLLECT"
    std::function<void()> doubleReward;  // "DOUBLE IT" (a rewarded video)
};

// Throws AssetError when the item table is malformed.
UnlockCompleteItem* buildUnlockPopup(engine::UiParent canvas, UnlockPopupActions actions);
WorldRank* buildWorldRankPanel(engine::UiParent canvas, WorldRankActions actions);

}  // namespace scenes
