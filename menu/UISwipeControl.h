#pragma once
// UISwipeControl: a carousel. Its pages are the children of its object; while the player
// holds the pointer it remembers the scroll bar's value, and once released it eases the bar
// to the page that value was nearest to and enlarges that page, shrinking the others.
#include <vector>

#include "engine/core/Component.h"

class UISwipeControl : public engine::Component {
public:
    static constexpr float kEase = 0.1f;          // share of the way moved per frame
    static constexpr float kFocusScale = 1.05f;   // the page in view
    static constexpr float kOtherScale = 0.9f;

    engine::Ref<engine::GameObject> scrollbar;  // carries the carousel's horizontal scroll bar
    float scroll_pos = 0;
    std::vector<float> pos;

    void Update() override;
};
