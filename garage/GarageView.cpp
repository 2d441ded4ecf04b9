#include "garage/GarageView.h"

#include "engine/core/ClassState.h"

namespace {
int openCount = 0;  // garage screens enabled now
const engine::ClassSlot openSlot("GarageView open views", openCount);
}  // namespace

int GarageView::openViews() { return openCount; }

// Counted, so that switching from one garage screen to the other in either order (the menu
// enables the new screen before or after it disables the old) leaves the cover hidden.
void GarageView::OnEnable() {
    if (!counted_) {
        counted_ = true;
        ++openCount;
    }
    if (cover) cover->setActive(false);
}

void GarageView::OnDisable() {
    if (counted_) {
        counted_ = false;
        --openCount;
    }
    if (openCount == 0 && cover) cover->setActive(true);
}

void GarageView::setCover(engine::GameObject* object) {
    cover = object;
    if (counted_ && cover) cover->setActive(false);
}
