#pragma once
// AxisTouchButton: an on-screen control of the touch-control package. While a finger or the
// mouse holds it down, it feeds its value into a virtual axis ("Horizontal" or "Vertical").
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class AxisTouchButton : public Component, public PointerHandler {
public:
    std::string axis = "Horizontal";
    float value = 1;

    bool held() const { return held_; }

    void onPointerDown(const PointerEventData&) override;
    void onPointerUp(const PointerEventData&) override;
    void OnDisable() override;

private:
    void release();
    bool held_ = false;
};

}  // namespace engine
