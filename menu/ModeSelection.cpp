/*
 * Compares each button's index with the profile's Modes value on every showing; a value of 1
 * leaves buttons 0 and 1 usable.
 */
#include "menu/ModeSelection.h"

#include "engine/core/GameObject.h"
#include "garage/StoreCamera.h"
#include "profile/Profile.h"

void ModeSelection::OnEnable() {
    StoreCamera::isMove = false;
    for (std::size_t i = 0; i < modes.size(); ++i) {
        const bool open = static_cast<std::int32_t>(i) <= Profile::Modes();
        if (modes[i]) modes[i]->interactable = open;
        if (i < locks.size() && locks[i]) locks[i]->gameObject()->setActive(!open);
    }
}
