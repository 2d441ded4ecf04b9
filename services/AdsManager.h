#pragma once
// AdsManager: the one entry point for adverts, analytics events and the stock pop-ups. It
// lives once and survives scene loads. Until an advert network is connected, interstitial and
// banner requests show nothing and a rewarded request is answered false at once.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Texture;
}  // namespace engine

class AdsManager : public engine::Component {
public:
    static engine::Ref<AdsManager> Instance;

    // The canvas pop-ups are attached under; the race and menu scenes set it when they start.
    engine::Ref<engine::GameObject> CanvasObj;

    void Awake() override;
    // Requests an interstitial advert.
    void Intersitial();
    // Plays a rewarded advert; `result` later receives whether the reward was earned
    // (false at once when no advert is ready).
    void Rewarded(std::function<void(bool)> result);
    // Sends an analytics event with the given name.
    void CustomEvent(const std::string& eventName);
    // Builds a pop-up under CanvasObj.
    void ShowPopUp(const std::string& popUpName, const std::string& heading, const std::string& positiveButtonText,
                   const std::string& negativeButtonText, const std::string& instruction,
                   std::shared_ptr<engine::Texture> image = nullptr);
};
