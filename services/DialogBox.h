#pragma once
// DialogBox: the one pop-up: a heading, an instruction, an optional picture, a positive and a
// negative button and an optional bottom line. The ads manager makes a fresh copy of the
// template for each pop-up and fills it with one of the three SetPopUpDetails forms; the
// pop-up then handles its buttons and removes itself. Its kind is its object's name:
// "RateUsPopUp" and "RemoveAdsPopUp" act on the positive button, every other name only closes.
// Esc closes any pop-up with the answer that does nothing.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/StoreProducts.h"

namespace engine {
class Button;
class Image;
class Text;
class Texture;
}  // namespace engine

class DialogBox : public engine::Component {
public:
    // Scene-set on the template.
    engine::Ref<engine::Text> headingText;
    engine::Ref<engine::Text> instructionText;
    engine::Ref<engine::Image> displayImage;
    engine::Ref<engine::Button> positiveButton;
    engine::Ref<engine::Button> negativeButton;
    engine::Ref<engine::Text> bottomLineText;
    bool autoDestroy = false;
    bool hasBottomLine = false;

    static constexpr float kAutoDestroySeconds = 2.0f;
    // Where the positive button goes when there is no picture, and in the shorter forms.
    static constexpr float kPositiveXWithoutPicture = -150.0f;
    static constexpr float kPositiveXAlone = 0.0f;
    static constexpr const char* kRemoveAdsSku = StoreProducts::kRemoveAdsOffer;

    // The full form.
    void SetPopUpDetails(const std::string& popUpName, const std::string& heading, const std::string& positiveButtonText,
                         const std::string& negativeButtonText, const std::string& instruction,
                         std::shared_ptr<engine::Texture> image, const std::string& bottomLine);
    // Without a negative button.
    void SetPopUpDetails(const std::string& popUpName, const std::string& heading, const std::string& positiveButtonText,
                         const std::string& instruction, std::shared_ptr<engine::Texture> image);
    // The positive button only.
    void SetPopUpDetails(const std::string& popUpName, const std::string& heading, const std::string& positiveButtonText,
                         std::shared_ptr<engine::Texture> image);

    void Start() override;
    void PositiveButtonCallBack();
    void NegativeButtonCallBack();

    // A button's label: the first text on the button or below it.
    static engine::Text* labelOf(const engine::Button* button);

    // Every kind but the rate-us and remove-ads offers only informs: its buttons just close it.
    bool onlyInforms() const;

private:
    void pictureStep(const std::shared_ptr<engine::Texture>& image);
};
