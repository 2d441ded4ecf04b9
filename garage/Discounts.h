#pragma once
// Discounts: the row of discount buttons on the discount panel. Exactly one is live, labelled
// with the percentage the next rewarded video takes off the previewed part; refreshes when enabled.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"

class Discounts : public engine::Component {
public:
    std::vector<engine::Ref<engine::Button>> discountButton;  // child 0 of each carries its label
    std::optional<engine::Sprite> lockIcon, videoIcon;

    inline static engine::Ref<Discounts> instance;

    void Awake() override { instance = this; }
    void OnEnable() override { DiscountShow(); }

    void DiscountShow();
};
