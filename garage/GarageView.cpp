#include "garage/GarageView.h"

// Counted, so that switching from one garage screen to the other in either order (the menu
// enables the new screen before or after it disables the old) leaves the cover hidden.
void GarageView::OnEnable() {
    if (!counted_) {
        counted_ = true;
        ++open_;
    }
    if (cover) cover->setActive(false);
}

void GarageView::OnDisable() {
    if (counted_) {
        counted_ = false;
        --open_;
    }
    if (open_ == 0 && cover) cover->setActive(true);
}

void GarageView::setCover(engine::GameObject* object) {
    cover = object;
    if (counted_ && cover) cover->setActive(false);
}
