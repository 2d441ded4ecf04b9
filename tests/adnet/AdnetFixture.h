#pragma once
// The ads manager with both advert networks serving test adverts: the services fixture (fresh
// engine, in-memory profile, SDK files in a temp folder, fresh SDKs) plus a TestAdSource with
// quick settings (answers on the next frame, short countdowns, no consent needed) that a test
// changes before it starts the ads manager.
#include <memory>

#include "engine/ui/Button.h"
#include "sdk/AdMediation.h"
#include "sdk/AdSettings.h"
#include "sdk/MainLoop.h"
#include "sdk/TestAdOverlay.h"
#include "sdk/TestAdSource.h"
#include "services/MobileAdsController.h"
#include "tests/services/ServicesFixture.h"

class AdnetTest : public ServicesTest {
protected:
    AdnetTest() {
        settings.closeAfterSeconds = 0.5;
        settings.rewardAfterSeconds = 1.0;
        for (auto* f : {&settings.mediationInterstitial, &settings.mediationRewarded, &settings.banner,
                        &settings.rectBanner, &settings.interstitial, &settings.rewarded, &settings.appOpen})
            f->latencySeconds = 0;
        sdk::setAdSettings(settings);
        sdk::setAdSource(std::make_shared<sdk::TestAdSource>());
        engine_.subsystem<engine::UiSystem>().setScreenSize({1280, 720});
        sdk::MainLoop::attach();
    }
    ~AdnetTest() override {
        sdk::setAdSource(nullptr);
        sdk::setAdSettings(sdk::AdSettings{});
        // No advert stays loaded for the next test of the process: shown, it would pause its game.
        sdk::AdMediation::reset();
        sdk::MobileAds::resetAll();
    }

    // Applies `settings`, makes the ads manager and lets consent and start-up run: both networks
    // have answered their first loads when it returns (when consent allowed them).
    AdsManager& start() {
        sdk::setAdSettings(settings);
        AdsManager& m = ads();
        engine_.runSeconds(1.2f, 0.02f);
        return m;
    }
    MobileAdsController& controller() { return *ads(false).mobileAds; }

    // A finger on the centre of a button, as a player presses it.
    void press(const engine::Component* widget) {
        auto& ui = engine_.subsystem<engine::UiSystem>();
        const engine::Vector2 p = ui.screenCenterOf(widget->getComponent<engine::RectTransform>());
        engine::Input::system().touchBegin(0, p);
        engine::Input::system().touchEnd(0);
        engine_.runFrames(2);
    }
    // Closes the topmost test advert with its button; false when none can be closed.
    bool closeAdvert() {
        engine::Button* close = sdk::testAdvertCloseButton();
        if (!close) return false;
        press(close);
        return true;
    }
    void seconds(float s) { engine_.runSeconds(s, 0.02f); }

    sdk::AdSettings settings;
};
