#pragma once
// ControlsHelp: the first ride's note of the controls (keys as bound, the pad, the on-screen
// buttons). It shows once, at the start of the first ride ("ControlsHelpShown" in the
// profile), below the bike without stopping the ride, and goes away after kShowSeconds or when
// the player presses its button.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class ControlsHelp : public engine::Component {
public:
    static constexpr float kShowSeconds = 10;  // real seconds, so a paused ride keeps it up

    // Scene-set: the two lines that name the keyboard's keys.
    engine::Ref<engine::Text> keysText;

    // What keysText shows: the bound keys of the riding actions, in two lines.
    static std::string keysLine();

    void Start() override;
    void Update() override;
    void Close();

private:
    float shownFor_ = 0;
};
