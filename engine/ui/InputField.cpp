/*
 * Edits a one-line text and mirrors it into the child text and placeholder. Typing and backspace
 * build a new string and hand it to setText(), which alone applies the limit and raises
 * onValueChanged. Focus is held by UiSystem, so the field asks it instead of keeping its own flag.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {
constexpr double kCaretBlinkSeconds = 0.53;  // on, then off, for this long each
}

void InputField::setText(const std::string& text) {
    std::string cut = characterLimit > 0 ? utf8::prefix(text, static_cast<std::size_t>(characterLimit)) : text;
    // Comparing after the cut keeps a full field quiet: with limit 3, "abc" plus "d" is cut back
    // to "abc" and raises no event.
    if (cut == text_) return;
    text_ = std::move(cut);
    onValueChanged.invoke(text_);
}

bool InputField::isFocused() const {
    const UiSystem* ui = Engine::exists() ? Engine::current().findSubsystem<UiSystem>() : nullptr;
    return ui && ui->focusedInputField() == this;
}

void InputField::activateInputField() {
    if (isInteractable()) Engine::current().subsystem<UiSystem>().setFocus(this);
}

void InputField::deactivateInputField() {
    if (isFocused()) Engine::current().subsystem<UiSystem>().setFocus(nullptr);
}

void InputField::appendText(const std::string& utf8) {
    std::string typed;
    // Line breaks and other control characters do not belong in a one-line field.
    for (char32_t cp : utf8::decode(utf8))
        if (cp >= 0x20 && cp != 0x7F) utf8::append(typed, cp);
    if (typed.empty()) return;
    setText(text_ + typed);
}

void InputField::backspace() {
    if (text_.empty()) return;
    // Edits a copy, because changing text_ directly would make setText() see no difference and
    // skip the event.
    std::string shorter = text_;
    utf8::popBack(shorter);
    setText(shorter);
}

void InputField::updateLayout() {
    const bool focused = isFocused();
    if (Text* t = textComponent.get()) {
        t->text = text_;
        // The remainder runs over a 1.06 s cycle: at 0.3 s the caret shows, at 0.7 s it is hidden.
        t->showCaret = focused && std::fmod(Time::realtimeSinceStartup(), 2 * kCaretBlinkSeconds) < kCaretBlinkSeconds;
    }
    if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty());
}

void InputField::onPointerClick(const PointerEventData&) { activateInputField(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Gives up focus so that a disabled field does not remain the focused one.
    deactivateInputField();
}

}  // namespace engine
