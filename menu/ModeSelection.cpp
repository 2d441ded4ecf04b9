#include "menu/ModeSelection.h"

#include "engine/core/GameObject.h"
#include "menu/MainmenuController.h"

void ModeSelection::OnEnable() {
    for (std::size_t i = 0; i < modes.size(); ++i) {
        const bool open = static_cast<std::int32_t>(i) <= MainmenuController().mode();
        if (modes[i]) modes[i]->interactable = open;
        if (i < locks.size() && locks[i]) locks[i]->gameObject()->setActive(!open);
    }
}
