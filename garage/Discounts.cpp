/*
 * Redraws the discount buttons from the upgrade screen's shared showDiscountId and its count of
 * discounts taken. The row keeps no progress of its own, so DiscountShow must run again after
 * either value changes.
 */
#include "garage/Discounts.h"

#include <string>

#include "engine/core/ClassState.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "garage/BIkeUpgradeUI.h"

using namespace engine;

static const engine::ClassSlot instanceSlot("Discounts::instance", Discounts::instance);

void Discounts::DiscountShow() {
    BIkeUpgradeUI* screen = BIkeUpgradeUI::instance.get();
    for (int i = 0; i < static_cast<int>(discountButton.size()); ++i) {
        Button* button = discountButton[i].get();
        if (!button) continue;
        // An id outside the row matches no button and leaves them all disabled.
        if (i != BIkeUpgradeUI::showDiscountId) {
            button->interactable = false;  // its label keeps whatever it last said
            continue;
        }
        button->interactable = true;
        if (!screen || button->transform()->childCount() == 0) continue;
        // With two discounts already taken, 2 * 5 + 5 gives "15% discount".
        if (auto* label = button->transform()->getChild(0)->gameObject()->getComponent<Text>())
            label->text = std::to_string(screen->discountId() * 5 + 5) + "% discount";
    }
}
