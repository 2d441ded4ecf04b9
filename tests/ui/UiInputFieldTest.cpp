/*
 * Checks a text field through a full edit: focus by tap, typing, deletion, the end of the edit and
 * the events raised on the way. Text goes in through the UI's textInput() and reaches the field
 * only while it is focused, so the tests tap the field first. Key presses and the field's visible
 * widgets are checked after a frame has run.
 */
#include "engine/core/Time.h"
#include "tests/ui/UiTestSupport.h"

using namespace engine;
using uitest::UiTest;

namespace {

class UiInputField : public UiTest {
protected:
    Canvas* canvas = createCanvas("Canvas");
    InputField* field = createInputField(canvas, "PlayerName", "Enter name", {0, 100}, {600, 100});
};

TEST_F(UiInputField, TappingFocusesTheFieldAndTypingFillsIt) {
    std::vector<std::string> changes;
    field->onValueChanged.addListener([&](std::string t) { changes.push_back(t); });
    ui.textInput("ignored");
    EXPECT_EQ(field->text(), "") << "nothing is typed into a field that is not focused";

    tap(field);
    ASSERT_TRUE(field->isFocused());
    ui.textInput("Ri");
    ui.textInput("der");
    EXPECT_EQ(field->text(), "Rider");
    ui.keyBackspace();
    EXPECT_EQ(field->text(), "Ride");
    // Each accepted textInput() call raises one change however many characters it brings, and so
    // does the backspace. The text typed before the focus raised none.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes.back(), "Ride");

    // The key stays down for a whole frame so that the frame can see it, and is released
    // afterwards so that it does not go on deleting.
    input.keyDown(KeyCode::Backspace);
    frame();
    input.keyUp(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "Rid") << "the Backspace key deletes too";
    frame();
    EXPECT_EQ(field->textComponent->text, "Rid") << "the field's text widget shows what was typed";
    EXPECT_FALSE(field->placeholder->enabled()) << "the placeholder hides once there is text";
}

TEST_F(UiInputField, ReturnOrATapElsewhereEndsTheEdit) {
    std::vector<std::string> ended;
    field->onEndEdit.addListener([&](std::string t) { ended.push_back(t); });
    tap(field);
    ui.textInput("Ace");
    input.keyDown(KeyCode::Return);
    frame();
    input.keyUp(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "Ace");

    tap(field);
    // Focusing again keeps the old text and typing adds to its end, so the second edit ends as
    // "Ace!".
    ui.textInput("!");
    tap(Vector2{5, 5});
    EXPECT_FALSE(field->isFocused()) << "a tap outside the field ends the edit";
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[1], "Ace!");
    ui.textInput("x");
    EXPECT_EQ(field->text(), "Ace!");
}

TEST_F(UiInputField, TheCharacterLimitCountsCharactersNotBytes) {
    field->characterLimit = 5;
    tap(field);
    ui.textInput("Zoë");
    // "Zoë" is three characters but four bytes in UTF-8. Two places are left, which take "Mü"; a
    // limit of five bytes would have room for only one more.
    ui.textInput("Müller");
    EXPECT_EQ(field->text(), "ZoëMü") << "five characters kept, the rest refused";
    ui.keyBackspace();
    EXPECT_EQ(field->text(), "ZoëM") << "backspace removes a whole (two-byte) character";
    // Four of the five places are taken, so the limit cannot be what keeps these characters out.
    ui.textInput("\n\t");
    EXPECT_EQ(field->text(), "ZoëM") << "control characters are not typed";
}

TEST_F(UiInputField, TheCaretShowsOnlyWhileEditing) {
    frame();
    EXPECT_FALSE(field->textComponent->showCaret);
    EXPECT_TRUE(field->placeholder->enabled()) << "an empty field shows its placeholder";
    tap(field);
    bool seen = false;
    // A blinking caret may be hidden in the first frame looked at, so up to 60 frames are tried
    // and the loop ends at the first one that shows it.
    for (int i = 0; i < 60 && !seen; ++i) {
        frame();
        seen = field->textComponent->showCaret;
    }
    EXPECT_TRUE(seen) << "the caret blinks while the field is focused";
    ui.submit();
    frame();
    EXPECT_FALSE(field->textComponent->showCaret);
}

TEST_F(UiInputField, ANonInteractableFieldCannotBeFocused) {
    field->interactable = false;
    tap(field);
    EXPECT_FALSE(field->isFocused());
}

}  // namespace
