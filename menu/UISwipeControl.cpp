/*
 * While a touch is down, each frame only records the bar's value in scroll_pos. With no touch, the
 * recorded value picks a page, and the bar and the page scales each move a tenth of their
 * remaining way towards it.
 */
#include "menu/UISwipeControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Scrollbar.h"

void UISwipeControl::Update() {
    engine::Transform* pages = transform();
    const int n = pages->childCount();
    engine::Scrollbar* bar = scrollbar ? scrollbar->getComponent<engine::Scrollbar>() : nullptr;
    // One page has no neighbours to snap between.
    if (n < 2 || !bar) return;
    // Pages are spread evenly over the bar's 0 to 1. Five pages give d = 0.25, so a release at 0.6
    // falls in page 2's window, 0.375 to 0.625, and the bar eases to 0.5.
    const float d = 1.0f / static_cast<float>(n - 1);
    pos.assign(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i) pos[static_cast<std::size_t>(i)] = static_cast<float>(i) * d;

    if (engine::Input::touchCount() > 0) {
        scroll_pos = bar->value();
        return;
    }
    auto inWindow = [&](int i) {
        const float p = pos[static_cast<std::size_t>(i)];
        // Both bounds are strict: a value exactly midway between two pages is in neither window,
        // and nothing moves.
        return scroll_pos < p + d / 2 && scroll_pos > p - d / 2;
    };
    for (int i = 0; i < n; ++i) {
        if (!inWindow(i)) continue;
        const float v = bar->value();
        bar->setValue(v + (pos[static_cast<std::size_t>(i)] - v) * kEase);
    }
    for (int i = 0; i < n; ++i) {
        if (!inWindow(i)) continue;
        for (int j = 0; j < n; ++j) {
            engine::Transform* page = pages->getChild(j);
            const engine::Vector3 s = page->localScale();
            const float target = j == i ? kFocusScale : kOtherScale;
            page->setLocalScale({s.x + (target - s.x) * kEase, s.y + (target - s.y) * kEase, 0});
        }
    }
}
