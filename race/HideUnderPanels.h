#pragma once
// HideUnderPanels: keeps a race-screen element (the crash line, the controls note) out of sight
// while a panel is over it, so a line like "PRESS 'R' TO RESTART" does not show through a
// panel whose buttons say something else. What it hid comes back when the panels close; what
// went away by itself meanwhile stays away.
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

private:
    bool hidden_ = false;
};
