/*
 * Switches the target off while a listed panel is active, and back on only if it did the hiding
 * itself.
 */
#include "race/HideUnderPanels.h"

void HideUnderPanels::LateUpdate() {
    if (!target) return;
    bool covered = false;
    for (const auto& panel : panels) covered = covered || (panel && panel->activeSelf());
    if (covered && target->activeSelf()) {
        target->setActive(false);
        hidden_ = true;
    } else if (!covered && hidden_) {
        target->setActive(true);
        hidden_ = false;
    }
}
