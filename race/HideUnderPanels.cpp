#include "race/HideUnderPanels.h"

void HideUnderPanels::LateUpdate() {
    if (!target) return;
    bool covered = false;
    for (const auto& panel : panels) covered = covered || (panel && panel->activeSelf());
    if (target->activeSelf() == covered) target->setActive(!covered);
}
