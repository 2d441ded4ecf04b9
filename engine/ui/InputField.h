#pragma once
// InputField: a one-line text entry. A click focuses it (one field at a time); typed text
// arrives through UiSystem::textInput, Backspace removes the last character, Return (or
// UiSystem::submit) ends the edit, as does a press anywhere else. onEndEdit then receives the
// text. While focused, the window's text input (the on-screen keyboard on phones) is on.
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class InputField : public Selectable, public LayoutDriver {
public:
    // Shows the text; shown with a caret while focused.
    Ref<Text> textComponent;
    // Shown while the text is empty.
    Ref<Graphic> placeholder;
    int characterLimit = 0;  // code points; 0 = no limit
    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to characterLimit; notifies onValueChanged when the text changes.
    void setText(const std::string& text);

    bool isFocused() const;
    void activateInputField();
    void deactivateInputField();

    // Editing, as the UI system forwards it to the focused field.
    void appendText(const std::string& utf8);
    void backspace();

    void updateLayout() override;
    void onPointerClick(const PointerEventData&) override;
    void OnDisable() override;

private:
    std::string text_;
};

}  // namespace engine
