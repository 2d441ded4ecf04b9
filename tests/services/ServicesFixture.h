#pragma once
// A fresh engine with an in-memory profile, the SDK files in a temp folder, fresh advert SDKs
// and the long-lived AdsManager object, as the menu scene makes it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "sdk/AdMediation.h"
#include "sdk/Analytics.h"
#include "sdk/MobileAds.h"
#include "sdk/SdkDataDir.h"
#include "sdk/TestStore.h"
#include "services/AdsManager.h"
#include "services/AdsManagerObject.h"
#include "tests/support/TempDir.h"

class ServicesTest : public ::testing::Test {
protected:
    ServicesTest() : profile_(engine::PrefStore::openInMemory()) {
        engine::Debug::setEcho(false);
        engine::Debug::clearCapture();
        sdk::setDataDir({});
        sdk::Analytics::setAnalyticsCollectionEnabled(true);
        sdk::Analytics::clearSentEvents();
        sdk::setDataDir(dataDir_.path());
        sdk::AdMediation::reset();
        sdk::MobileAds::resetAll();
        sdk::Store::clearSession();
        sdk::Store::forgetPurchases();
    }
    ~ServicesTest() override {
        sdk::Store::clearSession();
        sdk::setDataDir({});
    }

    // Presses Buy or Cancel on the test store's purchase sheet; false when none shows.
    bool answerPurchaseSheet(bool buy) {
        engine::GameObject* o = engine::GameObject::find(buy ? "TestStoreBuy" : "TestStoreCancel");
        if (!o) return false;
        auto& ui = engine_.subsystem<engine::UiSystem>();
        const engine::Vector2 p = ui.screenCenterOf(o->getComponent<engine::RectTransform>());
        engine::Input::system().touchBegin(0, p);
        engine::Input::system().touchEnd(0);
        engine_.runFrames(2);
        return true;
    }

    // The ads manager, started (analytics initialised) unless asked otherwise.
    AdsManager& ads(bool started = true) {
        if (!AdsManager::Instance) createAdsManagerObject();
        if (started) engine_.runFrames(1);
        return *AdsManager::Instance;
    }

    // A canvas for pop-ups, stored where the menu and race scenes store theirs.
    engine::Canvas* canvas() {
        if (!canvas_) {
            canvas_ = engine::createCanvas("Canvas");
            ads().CanvasObj = canvas_->gameObject();
        }
        return canvas_.get();
    }

    // Lines of the analytics log, parsed.
    std::vector<nlohmann::json> analyticsLines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(dataDir_ / sdk::Analytics::kLogFileName);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    std::vector<std::string> eventLinesNamed(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& j : analyticsLines())
            if (j["type"] == "event" && j["name"] == name) out.push_back(j.dump());
        return out;
    }

    int countLines(const std::string& text) const {
        int n = 0;
        for (const std::string& l : engine::Debug::captured()) n += l == text;
        return n;
    }

    TempDir dataDir_;
    engine::Prefs::Scope profile_;
    engine::Engine engine_;
    engine::Ref<engine::Canvas> canvas_;
};
