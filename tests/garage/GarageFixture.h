#pragma once
// A headless garage: a fresh engine and in-memory profile, a menu that records what the garage
// asks of it, and the showroom with the store and upgrade screens built from a catalogue.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiFactory.h"
#include "garage/BIkeUpgradeUI.h"
#include "garage/BikeCustomization.h"
#include "garage/BikeUI.h"
#include "garage/Discounts.h"
#include "garage/GarageMenu.h"
#include "garage/StoreCamera.h"
#include "menu/MainmenuController.h"
#include "scenes/builders/GarageScreens.h"
#include "scenes/builders/GarageShowroom.h"
#include "scenes/readers/GarageCatalogue.h"

namespace garagetest {

// Stands in for the main menu: counts every call and keeps the last cash shown.
class RecordingMenu : public garage::GarageMenu {
public:
    int clicks = 0, noCash = 0, upgradesOpened = 0, modesOpened = 0, grants = 0, mainOpened = 0, storeOpened = 0;
    std::optional<std::int32_t> cashShown;
    std::function<void()> onGrant;  // what the free-part grant writes, if anything

    void ClickSound() override { ++clicks; }
    void OpenMainmenuScreen() override { ++mainOpened; }
    void OpenBikeScreen() override { ++storeOpened; }
    void OpenBikeUpgrades() override { ++upgradesOpened; }
    void OpenModes() override { ++modesOpened; }
    void OpenNocashScreen() override { ++noCash; }
    void UpgradesUnlockFree() override {
        ++grants;
        if (onGrant) onGrant();
    }
    void ShowCash(std::int32_t cash) override { cashShown = cash; }
};

class GarageTest : public ::testing::Test {
protected:
    GarageTest() : profile_(engine::PrefStore::openInMemory()), menuScope_(&menu) {
        engine::Debug::setEcho(false);
    }

    // Builds the showroom and both screens; the store opens, the upgrade screen waits closed.
    void build(const scenes::GarageCatalogue& catalogue = scenes::garageCatalogue()) {
        showroom = scenes::buildGarageShowroom(catalogue);
        engine::Canvas* canvas = engine::createCanvas("MenuCanvas");
        showroom.cover = engine::createPanel(canvas, "Backdrop", engine::Color{0.1f, 0.1f, 0.2f, 1})->gameObject();
        store = scenes::fillBikeStoreScreen(screen(canvas, "BikeStore"), catalogue, showroom);
        upgrades = scenes::fillBikeUpgradeScreen(screen(canvas, "BikeUpgrade"), showroom);
        upgrades->gameObject()->setActive(false);
        frames(1);
    }

    static engine::GameObject* screen(engine::Canvas* canvas, const char* name) {
        engine::RectTransform* rt = engine::createUiObject(canvas, name);
        rt->stretch();
        return rt->gameObject();
    }

    // The store's Select button path: the upgrade screen opens on bike `bike`.
    void openUpgrades(int bike) {
        store->ShowBike(bike);
        store->gameObject()->setActive(false);
        upgrades->gameObject()->setActive(true);
        frames(1);
    }

    void frames(int n) { engine_.runFrames(n, 1.0f / 60.0f); }

    static bool shown(const engine::Component* widget) { return widget && widget->gameObject()->activeSelf(); }
    static std::int32_t pref(const std::string& key, std::int32_t fallback = 0) {
        return engine::Prefs::getInt(key, fallback);
    }

    engine::Prefs::Scope profile_;
    engine::Engine engine_;
    RecordingMenu menu;
    garage::GarageMenu::Scope menuScope_;
    scenes::GarageShowroom showroom;
    BikeUI* store = nullptr;
    BIkeUpgradeUI* upgrades = nullptr;
};

}  // namespace garagetest
