#pragma once
// TextTypeWriter: types the text of its object's text widget out again, one character each
// 0.125 s of game time, once, when created. Each step appends to whatever the widget holds
// then, so text written into it meanwhile stays and the rest follows it.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class TextTypeWriter : public engine::Component {
public:
    static constexpr float kCharacterTime = 0.125f;

    engine::Ref<engine::Text> txt;
    std::string story;

    void Awake() override;

private:
    engine::Sequence PlayText();
};
