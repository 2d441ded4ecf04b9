// The progression panels and screens on a real window: the item pop-up's bar glides to its
// new fill, the versus screen ends with the opponent revealed and the play button up, and the
// statistics screen fills its completion picture. Set FLIPSIDE_SHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "menu/MainmenuController.h"
#include "menu/Multiplayer.h"
#include "menu/PlayerStats.h"
#include "menu/Verses.h"
#include "race/UnlockCompleteItem.h"
#include "scenes/builders/ProgressPopups.h"
#include "scenes/builders/ProgressScreens.h"

using namespace engine;

namespace {

// Gold and orange split at green 0.7, so no colour passes both tests. The camera's background,
// with red at 0.3, passes neither, so a spot where nothing is drawn can't be taken for a lit one.
bool gold(Color c) { return c.r > 0.85f && c.g > 0.7f && c.b < 0.45f; }
bool orange(Color c) { return c.r > 0.85f && c.g > 0.4f && c.g < 0.7f && c.b < 0.3f; }

// Each test hands `shoot` a function that builds the screen and, where things move, a delayed call
// that measures positions. The engine lives only inside `shoot`, so `canvas`, `ui` and the built
// objects are usable only until it returns. Tests therefore copy out plain coordinates and look
// them up in the returned picture afterwards.
class ProgressWindowed : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::setEcho(false);
        WindowSettings settings;
        settings.vsync = false;
        settings.msaaSamples = 0;
        std::string error;
        window = Window::open(settings, &error);
        // A fatal failure here makes GoogleTest skip the test body, so `shoot` can use the window
        // without checking it.
        ASSERT_TRUE(window) << error;
    }

    // Builds with `build`, runs `seconds` of game time, and returns the last frame.
    PixelImage shoot(const std::string& name, float seconds, const std::function<void()>& build) {
        // A new in-memory store for every call keeps one test's values out of the next. The store
        // and its scope are declared before the engine, so they are destroyed after it.
        const auto store = PrefStore::openInMemory();
        Prefs::Scope scope(store);
        Engine engine;
        RenderSystem& rs = engine.subsystem<RenderSystem>();
        Window* w = window.get();
        rs.setBackend(std::make_unique<GlBackend>([w](int& width, int& height) { w->drawableSize(width, height); }));
        Camera* camera = GameObject::create("Camera")->addComponent<Camera>();
        camera->setClearFlags(CameraClearFlags::SolidColor);
        camera->setBackgroundColor(Color{0.3f, 0.35f, 0.4f, 1});
        canvas = createCanvas("Canvas");
        ui = &engine.subsystem<UiSystem>();
        // Runs only after `canvas` and `ui` are set, because the build functions use both.
        build();
        // Fixed steps of 1/60 s: 3 seconds are about 180 updates, however fast the machine runs.
        engine.runSeconds(seconds, 1.0f / 60.0f);
        PixelImage shot;
        // Captured before the swap, since the back buffer's content is undefined after it.
        EXPECT_TRUE(rs.captureFrame(shot));
        window->swap();
        if (const char* dir = std::getenv("FLIPSIDE_SHOT_DIR")) shot.savePng(std::string(dir) + "/" + name + ".png");
        return shot;
    }

    Color at(const PixelImage& shot, Vector2 p) const {
        return shot.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    Vector2 centre(const Component* c) const { return ui->screenCenterOf(c->getComponent<RectTransform>()); }

    std::unique_ptr<Window> window;
    Canvas* canvas = nullptr;
    UiSystem* ui = nullptr;
};

TEST_F(ProgressWindowed, ItemPopupBarGlidesToHalfForATwoStepItem) {
    Vector2 fillCentre, barCentre, picture;
    const PixelImage shot = shoot("unlock-popup", 3, [&] {
        UnlockCompleteItem* item = scenes::buildUnlockPopup(canvas, {});
        // The delay must stay below the 3 seconds passed to `shoot`, or the positions would never
        // be measured.
        item->gameObject()->setActive(true);
        // Measured after the glide: the fill covers the left half of the bar.
        item->invoke("measure", 2.9f, [&, item] {
            fillCentre = centre(item->ProgressSlider->fillRect.get());
            barCentre = centre(item->ProgressSlider.get());
            picture = centre(item->fillImg.get());
        });
    });
    EXPECT_TRUE(gold(at(shot, fillCentre))) << "the filled half of the bar is gold";
    // Mirrors the fill's centre about the bar's: with the fill at x 300 and the bar at 400, it
    // samples 500. A full bar would put both centres at the same point, and this check would fail.
    EXPECT_FALSE(gold(at(shot, barCentre + (barCentre - fillCentre)))) << "the other half is still empty";
    EXPECT_GT(at(shot, picture).r, 0.5f) << "the first item's picture is bike 1's red body";
}

TEST_F(ProgressWindowed, VersusScreenEndsWithOpponentAndPlayButton) {
    MainmenuController menu;
    Vector2 play, star;
    const PixelImage shoot5 = shoot("versus", 5, [&] {
        GameObject* tiers = createUiObject(canvas, "multiplayer screen")->gameObject();
        GameObject* versus = createUiObject(canvas, "versus screen")->gameObject();
        versus->setActive(false);
        Multiplayer* multiplayer = scenes::buildVersusTiers(tiers);
        Verses* verses = scenes::buildVersusMatch(versus, [] {});
        Prefs::setString("Name", "mad max");
        MainmenuController::Cash(10000);
        // Thirteen slots make indices 11 and 12 valid; the others stay empty.
        menu.screen = std::vector<Ref<GameObject>>(13);
        menu.screen[11] = tiers;
        menu.screen[12] = versus;
        // The menu, its screens and the cash must be in place before the tier is picked on the
        // next line.
        MainmenuController::Instance = &menu;
        multiplayer->OnMultiPlayerClick(0);
        verses->invoke("measure", 4.9f, [&, verses] {
            play = centre(verses->playButton.get());
            star = centre(verses->dullStar.get());
        });
    });
    // `menu` is a local, so the global pointer must not outlive this test.
    MainmenuController::Instance = nullptr;
    EXPECT_TRUE(orange(at(shoot5, play))) << "the play button shows";
    EXPECT_TRUE(gold(at(shoot5, star))) << "the opponent's star lights up";
}

TEST_F(ProgressWindowed, StatsScreenFillsHalfTheCompletionPicture) {
    Vector2 ring;
    const PixelImage shot = shoot("stats", 0.2f, [&] {
        // The unlock counts are stored before the screen is built, so they are there whenever it
        // reads them.
        Prefs::setInt("Desert_Unlock", 10);
        Prefs::setInt("Snow_Unlock", 5);
        PlayerStats* stats = scenes::buildStatistics(canvas);
        ring = centre(stats->completeImg.get());
    });
    // Half a turn clockwise from the top: the right side of the ring is filled, the left not.
    const float r = 155 * static_cast<float>(shot.height) / 1080.0f;
    // The ring's radius is scaled from a 1080-unit height: in a picture 720 pixels high, 155 units
    // become about 103 pixels.
    EXPECT_TRUE(gold(at(shot, {ring.x + r, ring.y}))) << "the right half of the ring is filled";
    EXPECT_FALSE(gold(at(shot, {ring.x - r, ring.y}))) << "the left half is empty";
}

}  // namespace
