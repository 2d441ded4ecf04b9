#pragma once
// TextOnShow: fills its object's text widget from `text` each time the object is shown, for a
// line that depends on a choice made after the screen was built (the chosen level's idea on the
// loading screen).
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class TextOnShow : public engine::Component {
public:
    std::function<std::string()> text;  // scene-set

    void OnEnable() override;
};
