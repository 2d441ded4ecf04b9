// Adverts never cover a control. The real menu and race scenes run with both test advert
// networks serving, so the top banner shows from the start-up and the rectangle banner with the
// race's pause panel, as in the game. Every menu screen, every overlay and every race panel is
// opened in turn, in a 1280x720, a 1920x1080 and a phone's 2400x1080 window, and no button or
// touch control the player can press there (the topmost thing under its middle) may share a
// pixel with a banner. While riding, nothing the race screen draws (the level number, the
// progress bars, the time, speed and best, the countdown, the controls) may either, in every
// environment and in a versus race.
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/input/AxisTouchButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "garage/BIkeUpgradeUI.h"
#include "menu/MainmenuController.h"
#include "profile/ProfileKeys.h"
#include "race/GameController1.h"
#include "scenes/builders/GameplayScene.h"
#include "scenes/builders/MainMenuScene.h"
#include "tests/adnet/AdnetFixture.h"

using namespace engine;

namespace {

const Vector2 kWindows[] = {{1280, 720}, {1920, 1080}, {2400, 1080}};

bool overlap(const Rect& a, const Rect& b) {
    // Rectangles that only touch along an edge (within half a pixel) do not overlap.
    constexpr float kSlack = 0.5f;
    return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width && a.y + kSlack < b.y + b.height &&
           b.y + kSlack < a.y + a.height;
}

std::string describe(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ") " +
           std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height));
}

bool onTestAdvert(const GameObject* o) {
    const auto* rect = o->getComponent<RectTransform>();
    const Canvas* canvas = rect ? rect->canvas() : nullptr;
    return canvas && canvas->sortOrder >= sdk::kTestAdSortOrder;
}

// The banners on screen now, in window pixels.
std::vector<Rect> bannerRects() {
    std::vector<Rect> out;
    for (GameObject* o : GameObject::allLoaded(false)) {
        if (o->destroyed() || o->name() != "TestBanner") continue;
        if (Transform* strip = o->transform()->find("Banner"))
            out.push_back(strip->gameObject()->getComponent<RectTransform>()->screenRect());
    }
    return out;
}

struct Control {
    std::string name;
    Rect rect;
};

// What a canvas draws now: every shown graphic with some area (a blank text draws nothing).
std::vector<Control> drawnGraphics(const GameObject* canvas) {
    std::vector<Control> out;
    for (Graphic* g : canvas->getComponentsInChildren<Graphic>(false)) {
        if (!g->enabled() || g->drawColor().a <= 0) continue;
        if (const auto* text = dynamic_cast<const Text*>(g); text && text->text.empty()) continue;
        const Rect r = g->rectTransform()->screenRect();
        if (r.width <= 0 || r.height <= 0) continue;
        out.push_back({g->gameObject()->name(), r});
    }
    return out;
}

// Buttons, text fields and touch controls the player can press now: shown, and the topmost
// thing under their middle (not under a dimmed panel or another screen's backdrop).
std::vector<Control> pressableControls(UiSystem& ui) {
    std::vector<Control> out;
    for (GameObject* o : GameObject::allLoaded(false)) {
        if (o->destroyed() || !o->activeInHierarchy() || onTestAdvert(o)) continue;
        if (!o->getComponent<Button>() && !o->getComponent<InputField>() && !o->getComponent<AxisTouchButton>()) continue;
        const auto* rect = o->getComponent<RectTransform>();
        const Graphic* hit = ui.raycast(ui.screenCenterOf(rect));
        if (!hit || !hit->transform()->isChildOf(o->transform())) continue;
        out.push_back({o->name(), rect->screenRect()});
    }
    return out;
}

class AdvertLayout : public AdnetTest {
protected:
    AdvertLayout() {
        Audio::system().open(AudioBackendKind::Null);
        Prefs::setInt(ProfileKeys::ShowName, 1);  // a returning player
        SceneManager::clearBuild();
        SceneManager::addToBuild("MainMenu", [] { scenes::buildMainMenuScene(); });
        SceneManager::addToBuild("Gameplay", [this] {
            scenes::GameplayOptions options;
            options.level = raceLevel_;
            scenes::buildGameplayScene(options);
        });
    }
    ~AdvertLayout() override { SceneManager::clearBuild(); }

    UiSystem& ui() { return engine_.subsystem<UiSystem>(); }

    std::string raceLevel_ = "desert/1";  // the level the race scene builds

    // Closes every full-screen test advert as a player would, once its close button is there:
    // they cover the whole game while they show.
    void closeFullScreenAdverts() {
        for (int tries = 0; sdk::testAdvertsShowing() > 0 && tries < 100; ++tries)
            if (!closeAdvert()) seconds(0.1f);
        ASSERT_EQ(sdk::testAdvertsShowing(), 0);
    }

    // Checks the screen as it is now in every window; `state` names it in the messages.
    // Returns how many pressable controls were checked, over all windows.
    int expectNoBannerOverControls(const std::string& state, std::size_t banners = 1) {
        int checked = 0;
        for (Vector2 window : kWindows) {
            ui().setScreenSize(window);
            const std::string where = state + " at " + std::to_string(static_cast<int>(window.x)) + "x" +
                                      std::to_string(static_cast<int>(window.y));
            const std::vector<Rect> shown = bannerRects();
            EXPECT_EQ(shown.size(), banners) << where << ": the banners the game shows here";
            for (const Control& c : pressableControls(ui())) {
                ++checked;
                for (const Rect& b : shown)
                    EXPECT_FALSE(overlap(c.rect, b))
                        << where << ": the banner at " << describe(b) << " covers '" << c.name << "' at " << describe(c.rect);
            }
        }
        ui().setScreenSize(kWindows[0]);
        return checked;
    }
};

TEST_F(AdvertLayout, TheCheckSeesAButtonUnderTheTopBanner) {
    start();
    ASSERT_EQ(bannerRects().size(), 1u) << "the top banner comes with the start-up";
    Canvas* canvas = createCanvas("Probe");
    Button* probe = createButton(canvas, "Probe", "UNDER THE BANNER", {0, 0}, {300, 80});
    probe->rectTransform()->anchorAt({0.5f, 1});
    probe->rectTransform()->anchoredPosition = {0, -20};
    const std::vector<Control> controls = pressableControls(ui());
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_TRUE(overlap(controls[0].rect, bannerRects()[0])) << "a button at the top middle is under the top banner";
    probe->rectTransform()->anchoredPosition = {0, -300};
    EXPECT_FALSE(overlap(pressableControls(ui())[0].rect, bannerRects()[0]));
}

TEST_F(AdvertLayout, NoBannerCoversAControlOnAnyMenuScreenOrOverlay) {
    SceneManager::loadScene("MainMenu");
    seconds(2);  // consent, start-up, the top banner; the welcome-back pop-up opens after 1.5 s
    MainmenuController& menu = *MainmenuController::Instance;
    const std::vector<Ref<GameObject>> overlays = {menu.noCashScreen, menu.dailyReward, menu.popUp, menu.namePanel,
                                                   menu.RestorePurchase};
    auto closeOverlays = [&] {
        for (const Ref<GameObject>& o : overlays) o->setActive(false);
    };
    const char* const screens[] = {"main menu",  "levels", "loading",     "settings",    "exit",
                                   "stages",     "bike store", "bike upgrades", "player stats", "in-app store",
                                   "modes",      "multiplayer", "versus"};
    // The top bar has no buttons, but the player reads it: the title, name, rank and cash stay
    // clear of the top banner too.
    for (Vector2 window : kWindows) {
        ui().setScreenSize(window);
        ASSERT_EQ(bannerRects().size(), 1u);
        for (const Ref<Text>& t : {menu.screenNameText, menu.myText, menu.rank, menu.mainCoin})
            EXPECT_FALSE(overlap(t->rectTransform()->screenRect(), bannerRects()[0]))
                << "the top banner covers the top bar's '" << t->gameObject()->name() << "' at " << window.x << "x" << window.y;
    }
    ui().setScreenSize(kWindows[0]);

    for (int i = 0; i < static_cast<int>(std::size(screens)); ++i) {
        if (i == 2) continue;  // the loading screen starts the race: checked last
        closeOverlays();
        menu.OpenScreen(i);
        engine_.runFrames(2);
        EXPECT_GT(expectNoBannerOverControls(screens[i]), 0) << screens[i] << " has controls to check";
    }
    for (int stage = 0; stage < 3; ++stage) {
        menu.StageIndex(stage);
        engine_.runFrames(2);
        expectNoBannerOverControls("levels of stage " + std::to_string(stage));
    }

    menu.OpenMainmenuScreen();
    struct Overlay {
        const char* name;
        std::function<void()> open;
    };
    const Overlay opened[] = {
        {"no-cash panel", [&] { menu.OpenNocashScreen(); }},
        {"daily reward", [&] { menu.OpenRewardScreen(); }},
        {"welcome back", [&] { menu.Openpop(); }},
        {"name panel", [&] { menu.ShowNamePanel(); }},
        {"restore purchases", [&] { menu.OnRestorePurchase(); }},
        {"dialog", [] { AdsManager::Instance->ShowPopUp("Free Cash", "Free Cash", "Claim", "Yes", "You have been rewarded 100 coins"); }},
        {"discount panel", [&] {
             menu.OpenBikeUpgrades();
             engine_.runFrames(1);
             BIkeUpgradeUI::instance->OnDiscountPanel();
         }},
    };
    for (const Overlay& o : opened) {
        closeOverlays();
        o.open();
        engine_.runFrames(2);
        EXPECT_GT(expectNoBannerOverControls(o.name), 0) << o.name;
    }

    closeOverlays();
    menu.OpenScreen(2);
    expectNoBannerOverControls("loading");
}

TEST_F(AdvertLayout, NoBannerCoversAControlOnTheRaceScreenOrItsPanels) {
    SceneManager::loadScene("MainMenu");
    seconds(1.5f);
    SceneManager::loadScene("Gameplay");
    seconds(1);
    closeFullScreenAdverts();
    GameController1* race = GameController1::instance.get();
    ASSERT_NE(race, nullptr);
    EXPECT_GT(expectNoBannerOverControls("riding"), 0) << "the pause button and the touch controls";

    race->PauseButton();
    engine_.runFrames(3);
    closeFullScreenAdverts();  // pausing shows an interstitial first
    const int onPause = expectNoBannerOverControls("paused", 2);
    EXPECT_EQ(onPause, static_cast<int>(std::size(kWindows)) * 4) << "resume, home, and the sound and music switches, in every window";
    race->ResumeButton();
    engine_.runFrames(2);
    EXPECT_EQ(bannerRects().size(), 1u) << "the rectangle banner goes with the pause panel";

    struct Panel {
        const char* name;
        Ref<GameObject> panel;
        bool withOffer;  // the in-app offer shows over the end panels
    };
    const Panel panels[] = {
        {"reset offer", race->resetPanel, false},   {"level failed", race->levelFail, true},
        {"level complete", race->levelComplete, true}, {"versus won", race->youWin, true},
        {"versus lost", race->youLose, true},       {"rank up", race->worldRank, false},
        {"item unlock", race->unlockPopup, false},  {"no cash", race->noCash, false},
        {"reward pop-up", race->DoubleRewardPopUp, false},
    };
    for (const Panel& p : panels) {
        ASSERT_TRUE(p.panel) << p.name;
        p.panel->setActive(true);
        race->inappPop->setActive(p.withOffer);
        engine_.runFrames(2);
        EXPECT_GT(expectNoBannerOverControls(p.name), 0) << p.name;
        p.panel->setActive(false);
        race->inappPop->setActive(false);
    }
}

TEST_F(AdvertLayout, NoBannerCoversAnythingOfTheRaceScreenWhileRiding) {
    SceneManager::loadScene("MainMenu");
    seconds(1.5f);
    for (const char* level : {"desert/1", "snow/1", "ship/1", "versus/1"}) {
        raceLevel_ = level;
        SceneManager::loadScene("Gameplay");
        seconds(1);
        closeFullScreenAdverts();
        GameController1* race = GameController1::instance.get();
        ASSERT_NE(race, nullptr) << level;
        const bool versus = std::string(level).starts_with("versus");
        ASSERT_EQ(race->aiProgress->gameObject()->activeInHierarchy(), versus) << level << ": the opponent's bar";
        if (versus) {
            ASSERT_TRUE(race->startCountdown->display->gameObject()->activeInHierarchy()) << "the count shows";
        }
        for (Vector2 window : kWindows) {
            ui().setScreenSize(window);
            engine_.runFrames(1);  // the texts' plates fit their glyphs at this size
            const std::string where = std::string(level) + " at " + std::to_string(static_cast<int>(window.x)) + "x" +
                                      std::to_string(static_cast<int>(window.y));
            const std::vector<Rect> shown = bannerRects();
            ASSERT_EQ(shown.size(), 1u) << where << ": the top banner";
            std::vector<Control> drawn = drawnGraphics(race->canvas.get());
            EXPECT_GT(drawn.size(), 10u) << where << ": the race screen draws its bar, numbers and controls";
            drawn.push_back({"progress bar", race->progress->rectTransform()->screenRect()});
            if (versus) drawn.push_back({"opponent's progress bar", race->aiProgress->rectTransform()->screenRect()});
            for (const Control& g : drawn) {
                for (const Rect& b : shown) {
                    EXPECT_FALSE(overlap(g.rect, b))
                        << where << ": the banner at " << describe(b) << " covers the race screen's '" << g.name << "' at "
                        << describe(g.rect);
                }
            }
        }
        ui().setScreenSize(kWindows[0]);
    }
}

}  // namespace
