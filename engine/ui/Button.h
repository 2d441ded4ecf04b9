#pragma once
// Button: runs its onClick handlers when pressed and released over it while interactable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
public:
    UiEvent<> onClick;

    // What a click does: the handlers run when the button is interactable and active.
    void press();

    void onPointerClick(const PointerEventData&) override { press(); }
};

}  // namespace engine
