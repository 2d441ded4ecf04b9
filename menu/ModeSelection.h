#pragma once
// ModeSelection: the mode screen. Environment button i is usable when i is at most the
// unlocked-modes value of the profile; a locked one shows its lock icon. Choosing an
// environment is MainmenuController::StageIndex, bound to each button by the scene.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class ModeSelection : public engine::Component {
public:
    std::vector<engine::Ref<engine::Button>> modes;  // in stage order
    std::vector<engine::Ref<engine::Image>> locks;   // drawn over each mode button

    void OnEnable() override;
};
