/*
 * Builds the pop-up's object tree in code and hands the builder to a Template. The texts start
 * empty and the picture has no sprite; a SetPopUpDetails form fills them on each copy, through the
 * references set on the DialogBox here.
 */
#include "services/DialogBoxTemplate.h"

#include "engine/ui/UiFactory.h"
#include "services/DialogBox.h"

using namespace engine;

namespace services {
namespace {

constexpr Color kBackdrop{0, 0, 0, 0.6f};
constexpr Color kWindow{0.97f, 0.95f, 0.9f, 1};
constexpr Color kHeading{0.85f, 0.35f, 0.05f, 1};
constexpr Color kPositive{0.3f, 0.75f, 0.3f, 1};
// Replaced by the positive colour in DialogBox::Start when a pop-up that only informs shows both
// buttons.
constexpr Color kNegative{0.8f, 0.3f, 0.25f, 1};
// With a picture the texts sit right of it; without one they are centred.
constexpr float kTextX = 150;

GameObject* buildDialogBox() {
    Image* backdrop = createPanel(nullptr, "DialogBox", kBackdrop);
    GameObject* root = backdrop->gameObject();
    Image* window = createImage(backdrop, "Window", {0, 0}, {1100, 640}, kWindow);

    auto* box = root->addComponent<DialogBox>();
    Text* heading = createText(window, "Heading", "", 60, {kTextX, 215}, {760, 110});
    heading->color = kHeading;
    heading->fontStyle = FontStyle::Bold;
    box->headingText = heading;
    box->instructionText = createText(window, "Instruction", "", 38, {kTextX, 40}, {760, 230});
    box->displayImage = createImage(window, "Picture", {-360, 40}, {260, 260});
    // At -150 and 150 with a width of 280, the two buttons stand 20 units apart.
    Button* yes = createButton(window, "PositiveButton", "Yes", {DialogBox::kPositiveXWithoutPicture, -190}, {280, 100}, 44);
    yes->targetGraphic->color = kPositive;
    box->positiveButton = yes;
    Button* no = createButton(window, "NegativeButton", "No", {150, -190}, {280, 100}, 44);
    no->targetGraphic->color = kNegative;
    box->negativeButton = no;
    box->bottomLineText = createText(window, "BottomLine", "", 26, {0, -280}, {1000, 50});
    // Off, so a copy stays until it is answered.
    box->autoDestroy = false;
    box->hasBottomLine = false;
    return root;
}

}  // namespace

Template dialogBoxTemplate() { return Template("DialogBox", buildDialogBox); }

}  // namespace services
