#pragma once
// HideUnderPanels: keeps a race-screen text (the crash line) out of sight while a panel is
// over it, so a line like "PRESS 'R' TO RESTART" does not show through a dimmed panel whose
// buttons say something else. The text comes back when the panels close.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class HideUnderPanels : public engine::Component {
public:
    // Scene-set: the object hidden, and the panels that cover it.
    engine::Ref<engine::GameObject> target;
    std::vector<engine::Ref<engine::GameObject>> panels;

    void LateUpdate() override;
};
