#pragma once
// AxisTouchButton: an on-screen control of the touch-control package. While a finger or the
// mouse holds it down, it feeds its value into a virtual axis ("Horizontal" or "Vertical").
// With a highlight graphic it lights up while its axis reads its direction, whether the
// finger, a key or the pad holds it, so the player sees which control is working.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

class AxisTouchButton : public Component, public PointerHandler {
public:
    std::string axis = "Horizontal";
    float value = 1;
    Ref<Graphic> highlight;
    Color normalColor{1, 1, 1, 0.28f};
    Color litColor{1, 0.85f, 0.2f, 0.75f};

    bool held() const { return held_; }
    // The axis reads this control's direction now.
    bool lit() const;

    void Update() override;
    void onPointerDown(const PointerEventData&) override;
    void onPointerUp(const PointerEventData&) override;
    void OnDisable() override;

private:
    void release();
    bool held_ = false;
};

}  // namespace engine
