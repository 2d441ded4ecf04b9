/*
 * A pointer click and a direct press() share one path, gated by isInteractable().
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::press() {
    if (isInteractable()) onClick.invoke();
}

}  // namespace engine
