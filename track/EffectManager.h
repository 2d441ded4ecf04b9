#pragma once
// EffectManager: a viewer for visual effects. Shows one effect of a list at a time; the left and
// right arrow keys step through them.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/VisualEffect.h"

class EffectManager : public engine::Component {
public:
    // Scene-set: objects each holding a visual effect.
    std::vector<engine::Ref<engine::GameObject>> effects;
    // Built at start: the effect of each object.
    std::vector<engine::Ref<engine::VisualEffect>> vfxs;
    int currentEffect = 0;

    void Start() override;
    void Update() override;

private:
    void step(int by);
};
