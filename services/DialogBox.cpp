/*
 * Fills one pop-up, wires its buttons and carries out the answer. A SetPopUpDetails form comes
 * first: it writes the texts, hides what the form lacks and renames the object. Start then reads
 * that name and the buttons still active to choose the Esc answer and the colours, so filling the
 * pop-up after Start would leave those choices stale. The button callbacks read the name again
 * when pressed, and both end by destroying the object.
 */
#include "services/DialogBox.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigation.h"
#include "profile/ProfileKeys.h"
#include "promo/StoreLink.h"
#include "sdk/Platform.h"
#include "services/AdsManager.h"
#include "services/StoreProducts.h"

using namespace engine;

namespace {

void moveX(Component* widget, float x) {
    if (!widget) return;
    if (auto* rect = widget->getComponent<RectTransform>()) rect->anchoredPosition.x = x;
}

void show(const Ref<Text>& text, const std::string& content) {
    if (text) text->text = content;
}

void deactivate(Component* widget) {
    if (widget) widget->gameObject()->setActive(false);
}

}  // namespace

Text* DialogBox::labelOf(const Button* button) {
    return button ? button->gameObject()->getComponentInChildren<Text>() : nullptr;
}

// Without a picture the texts move to the centre and the positive button to -150. That last move
// is right only for the two-button form, so the shorter forms must set their own button position
// after this call.
void DialogBox::pictureStep(const std::shared_ptr<Texture>& image) {
    if (image) {
        if (displayImage) {
            displayImage->sprite = Sprite{image};
            displayImage->setNativeSize();
        }
        return;
    }
    deactivate(displayImage.get());
    moveX(instructionText.get(), 0);
    moveX(headingText.get(), 0);
    moveX(positiveButton.get(), kPositiveXWithoutPicture);
}

void DialogBox::SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                                const std::string& positiveButtonText, const std::string& negativeButtonText,
                                const std::string& instruction, std::shared_ptr<Texture> image,
                                const std::string& bottomLine) {
    gameObject()->setName(popUpName);
    show(headingText, heading);
    pictureStep(image);
    show(instructionText, instruction);
    // The bottomLine argument is ignored unless hasBottomLine was set before this call.
    if (hasBottomLine) show(bottomLineText, bottomLine);
    else deactivate(bottomLineText.get());
    if (Text* label = labelOf(positiveButton.get())) label->text = positiveButtonText;
    if (Text* label = labelOf(negativeButton.get())) label->text = negativeButtonText;
}

void DialogBox::SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                                const std::string& positiveButtonText, const std::string& instruction,
                                std::shared_ptr<Texture> image) {
    gameObject()->setName(popUpName);
    show(headingText, heading);
    show(instructionText, instruction);
    pictureStep(image);
    deactivate(negativeButton.get());
    // Must follow pictureStep, which puts the button at -150 when image is null; the lone button
    // belongs at 0.
    moveX(positiveButton.get(), kPositiveXAlone);
    if (Text* label = labelOf(positiveButton.get())) label->text = positiveButtonText;
}

void DialogBox::SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                                const std::string& positiveButtonText, std::shared_ptr<Texture> image) {
    gameObject()->setName(popUpName);
    show(headingText, heading);
    pictureStep(image);
    // Hidden rather than emptied, since this form takes no instruction.
    deactivate(instructionText.get());
    deactivate(negativeButton.get());
    moveX(positiveButton.get(), kPositiveXAlone);
    if (Text* label = labelOf(positiveButton.get())) label->text = positiveButtonText;
}

// Exact match on the object's name, so an unknown or misspelled kind counts as informing. A new
// kind that acts in PositiveButtonCallBack must be listed here too, or Esc could trigger its
// action when no negative button is shown.
bool DialogBox::onlyInforms() const {
    const std::string& kind = gameObject()->name();
    return kind != "RateUsPopUp" && kind != "RemoveAdsPopUp";
}

void DialogBox::Start() {
    if (positiveButton) positiveButton->onClick.addListener([this] { PositiveButtonCallBack(); });
    if (negativeButton) negativeButton->onClick.addListener([this] { NegativeButtonCallBack(); });
    // Runs beside the buttons: an unanswered pop-up goes after 2 seconds without either callback.
    if (autoDestroy) destroy(gameObject(), kAutoDestroySeconds);

    // Esc (or the pad's B) gives the answer that does nothing: the negative button, or the one
    // button of a pop-up that only informs. Keys reach it on any canvas.
    const bool negativeShown = negativeButton && negativeButton->gameObject()->activeSelf();
    // A "RemoveAdsPopUp" with its negative button hidden gets no Esc answer at all, because its
    // only button would start a purchase.
    Button* escape = negativeShown ? negativeButton.get() : (onlyInforms() ? positiveButton.get() : nullptr);
    if (escape && !escape->getComponent<BackButton>()) escape->gameObject()->addComponent<BackButton>();
    if (!gameObject()->getComponentInParent<UiNavigationArea>()) gameObject()->addComponent<UiNavigationArea>();
    // Both buttons of a pop-up that only informs close it: one colour, so that two labels like
    // "Claim" and "Yes" do not read as two different answers.
    if (negativeShown && onlyInforms() && positiveButton && positiveButton->targetGraphic && negativeButton->targetGraphic)
        negativeButton->targetGraphic->color = positiveButton->targetGraphic->color;
}

void DialogBox::PositiveButtonCallBack() {
    const std::string& kind = gameObject()->name();
    if (kind == "RateUsPopUp") {
        sdk::Platform::openUrl(promo::storeDetailsUrl(sdk::Platform::applicationIdentifier()));
        // Stored even when no page could be opened: the player has answered the offer.
        Prefs::setString(ProfileKeys::RateUsClicked, "true");
    } else if (kind == "RemoveAdsPopUp") {
        // The purchase answer may come after this pop-up is destroyed, so the callback captures
        // nothing from it and looks the manager up again.
        if (AdsManager::Instance) {
            AdsManager::Instance->IAP(kRemoveAdsSku, [](bool purchased) {
                if (purchased && AdsManager::Instance) AdsManager::Instance->RemoveAds(true);
            });
        }
    }
    destroy(gameObject());
}

// Nothing is stored, so declining the rate-us offer leaves RateUsClicked as it was.
void DialogBox::NegativeButtonCallBack() { destroy(gameObject()); }
