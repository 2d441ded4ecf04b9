// Every screen reads right at 1280×720 and at 1920×1080: no two texts in view overlap, no text
// runs out of the panel (button, box, bar) it sits on or out of the window, and none shows
// through a panel drawn over it. A text is in view when it is shown, not blank, not faint and
// not under an opaque panel; a dimming over the whole window lets the screen below show on
// purpose.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "garage/BIkeUpgradeUI.h"
#include "garage/BikeUI.h"
#include "menu/MainmenuController.h"
#include "profile/ProfileKeys.h"
#include "race/GameController1.h"
#include "race/RaceCountdown.h"
#include "records/RaceHud.h"
#include "scenes/builders/GameScenes.h"
#include "sdk/AdSettings.h"
#include "sdk/Consent.h"
#include "sdk/MainLoop.h"
#include "sdk/TestAdOverlay.h"
#include "sdk/TestStore.h"
#include "services/AdsManager.h"
#include "tests/race/RaceFixture.h"

using namespace engine;

namespace {

constexpr float kSlack = 1.5f;  // window pixels: rounding of glyph edges
constexpr float kFaint = 0.1f;  // texts fainter than this are decoration
constexpr float kCovering = 0.5f;  // panels fainter than this are tints, not panels
constexpr float kOpaque = 0.99f;   // a panel this opaque hides what is under it

const Vector2 kWindows[] = {{1280, 720}, {1920, 1080}};

Rect toScreen(const RectTransform::Layout& l, Rect local) {
    const Vector2 a = l.toScreen.apply({local.x, local.y});
    const Vector2 b = l.toScreen.apply({local.x + local.width, local.y + local.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Rect intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool inside(Rect inner, Rect outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

bool isAncestor(const Transform* maybe, const Transform* of) {
    for (const Transform* t = of ? of->parent() : nullptr; t; t = t->parent())
        if (t == maybe) return true;
    return false;
}

std::string describe(const Text* t) { return "\"" + t->text + "\" (" + t->gameObject()->name() + ")"; }

struct Drawn {
    Graphic* graphic;
    Rect clip;  // the masks it is drawn inside, window pixels
};

// Every graphic shown, in the order it is drawn: root canvases by sort order, each tree depth
// first (a parent before its children).
std::vector<Drawn> drawOrder(Vector2 window) {
    std::vector<Canvas*> canvases;
    for (GameObject* o : GameObject::allLoaded(false))
        if (auto* c = o->getComponent<Canvas>(); c && c->isActiveAndEnabled() && c->isRootCanvas()) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<Drawn> out;
    std::function<void(Transform*, Rect)> walk = [&](Transform* t, Rect clip) {
        if (!t->gameObject()->activeInHierarchy()) return;
        if (auto* rt = t->gameObject()->getComponent<RectTransform>(); rt && t->gameObject()->getComponent<RectMask>())
            clip = intersect(clip, rt->screenRect());
        for (Graphic* g : t->gameObject()->getComponents<Graphic>())
            if (g->enabled()) out.push_back({g, clip});
        for (int i = 0; i < t->childCount(); ++i) walk(t->getChild(i), clip);
    };
    for (Canvas* c : canvases) walk(c->transform(), Rect{0, 0, window.x, window.y});
    return out;
}

struct ShownText {
    const Text* text;
    Rect box;    // the glyphs' extent, window pixels
    Rect panel;  // the panel it sits on, or the window
    std::size_t order;
};

// The texts in view, with where their glyphs land; `faults` gets the texts that show through a
// panel drawn over them.
std::vector<ShownText> textsInView(Vector2 window, std::vector<std::string>& faults) {
    const std::vector<Drawn> drawn = drawOrder(window);
    std::vector<ShownText> out;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const auto* text = dynamic_cast<const Text*>(drawn[i].graphic);
        if (!text || text->color.a < kFaint) continue;
        if (text->text.find_first_not_of(" \n\t") == std::string::npos) continue;
        const RectTransform* rt = text->rectTransform();
        Canvas* canvas = rt ? rt->canvas() : nullptr;
        if (!canvas) continue;
        const Text::Layout glyphs = text->layoutText(canvas->scaleFactorFor(window));
        if (glyphs.glyphs.empty()) continue;
        Rect box = intersect(toScreen(rt->layout(), glyphs.bounds), drawn[i].clip);
        if (box.width <= 0 || box.height <= 0) continue;  // scrolled out of its list's window
        // Under something drawn later (not a panel it sits on)? A dimming over the whole window
        // or an opaque panel over all of it puts it in the background; a translucent panel over
        // it lets it show through, and an opaque one over part of it half hides it.
        bool background = false;
        std::string through, halfUnder;
        for (std::size_t j = i + 1; j < drawn.size(); ++j) {
            const auto* image = dynamic_cast<const Image*>(drawn[j].graphic);
            if (!image || image->color.a < kCovering || isAncestor(image->transform(), text->transform())) continue;
            const Rect over = intersect(image->rectTransform()->screenRect(), drawn[j].clip);
            const Rect shared = intersect(over, box);
            if (shared.width <= kSlack || shared.height <= kSlack) continue;
            const bool wholeWindow = inside(Rect{0, 0, window.x, window.y}, over);
            const bool opaque = image->color.a >= kOpaque;
            if (wholeWindow || (opaque && inside(box, over))) background = true;
            else if (!opaque && through.empty()) through = image->gameObject()->name();
            else if (opaque && halfUnder.empty()) halfUnder = image->gameObject()->name();
        }
        if (!through.empty()) {
            faults.push_back(describe(text) + " shows through '" + through + "'");
            continue;
        }
        if (background) continue;
        if (!halfUnder.empty()) {
            faults.push_back(describe(text) + " is half under '" + halfUnder + "'");
            continue;
        }
        Rect panel{0, 0, window.x, window.y};
        for (const Transform* t = text->transform()->parent(); t; t = t->parent())
            if (auto* image = t->gameObject()->getComponent<Image>(); image && image->enabled()) {
                panel = image->rectTransform()->screenRect();
                break;
            }
        out.push_back({text, box, panel, i});
    }
    return out;
}

// Every fault of the view now, one line each; `checked` counts the texts looked at.
std::vector<std::string> layoutFaults(const std::string& state, Vector2 window, int& checked) {
    std::vector<std::string> through;
    const std::vector<ShownText> texts = textsInView(window, through);
    checked += static_cast<int>(texts.size());
    const std::string where = state + " at " + std::to_string(static_cast<int>(window.x)) + "x" +
                              std::to_string(static_cast<int>(window.y)) + ": ";
    std::vector<std::string> faults;
    for (const std::string& t : through) faults.push_back(where + t);
    for (std::size_t a = 0; a < texts.size(); ++a) {
        if (!inside(texts[a].box, texts[a].panel))
            faults.push_back(where + describe(texts[a].text) + " runs out of its panel");
        for (std::size_t b = a + 1; b < texts.size(); ++b) {
            const Rect both = intersect(texts[a].box, texts[b].box);
            if (both.width > kSlack && both.height > kSlack)
                faults.push_back(where + describe(texts[a].text) + " overlaps " + describe(texts[b].text));
        }
    }
    return faults;
}

class TextLayout : public RaceFixture {
protected:
    TextLayout() {
        Prefs::setInt(ProfileKeys::ShowName, 1);
        Prefs::setString(ProfileKeys::Name, "Rider");
        Prefs::setInt(ProfileKeys::Cash, 123456);
        Prefs::setInt(ProfileKeys::Rank, 12);
        Debug::setEcho(false);
    }

    // Checks the view as it is now at both window sizes.
    void check(const std::string& state) {
        for (Vector2 window : kWindows) {
            engine_.subsystem<UiSystem>().setScreenSize(window);
            for (const std::string& fault : layoutFaults(state, window, checked_)) ADD_FAILURE() << fault;
        }
        engine_.subsystem<UiSystem>().setScreenSize({1280, 720});
    }
    // Shows `panel` over the view, checks, and hides it again.
    void checkWith(const std::string& state, const Ref<GameObject>& panel) {
        ASSERT_TRUE(panel) << state;
        panel->setActive(true);
        run(kFrame);
        check(state);
        panel->setActive(false);
        run(kFrame);
    }

    int checked_ = 0;
};

TEST_F(TextLayout, EveryMenuScreenAndPopUpReadsRight) {
    SceneManager::clearBuild();
    scenes::registerGameScenes({});
    SceneManager::loadScene("MainMenu");
    run(kFrame * 2);
    Ref<MainmenuController> menu = MainmenuController::Instance;
    ASSERT_TRUE(menu);
    menu->ClosePopup();
    constexpr int kLoadingScreen = 2;  // last: it loads the race
    for (int screen = 0; screen < 13; ++screen) {
        if (screen == kLoadingScreen) continue;
        menu->OpenScreen(screen);
        run(kFrame * 2);
        check("menu screen " + std::to_string(screen));
    }
    for (int stage = 0; stage < 3; ++stage) {
        menu->StageIndex(stage);
        run(kFrame * 2);
        check("levels of environment " + std::to_string(stage));
    }
    menu->OpenScreen(0);
    run(kFrame);
    checkWith("no-cash panel", menu->noCashScreen);
    checkWith("daily reward", menu->dailyReward);
    checkWith("welcome back", menu->popUp);
    checkWith("name panel", menu->namePanel);
    checkWith("restore purchases", menu->RestorePurchase);
    ASSERT_TRUE(AdsManager::Instance);
    AdsManager::Instance->ShowPopUp("Free Cash", "Free Cash", "Claim", "Yes", "You have been rewarded 100 coins");
    run(kFrame * 2);
    check("the free cash note");
    // The garage: every bike of the store, every tab of the upgrades and the discount offers.
    constexpr int kBikeStore = 6, kUpgrades = 7;
    menu->OpenScreen(kBikeStore);
    run(kFrame);
    auto* store = GameObject::findObjectOfType<BikeUI>();
    ASSERT_NE(store, nullptr);
    for (int b = 0; b < static_cast<int>(store->bike.size()); ++b) {
        store->ShowBike(b);
        run(kFrame * 2);
        check("bike store showing bike " + std::to_string(b));
    }
    menu->OpenScreen(kUpgrades);
    run(kFrame);
    auto* upgrades = GameObject::findObjectOfType<BIkeUpgradeUI>();
    ASSERT_NE(upgrades, nullptr);
    for (int tab = 0; tab < static_cast<int>(upgrades->upgradesButton.size()); ++tab) {
        upgrades->OnUpgradeClick(tab);
        run(kFrame * 2);
        check("upgrade tab " + std::to_string(tab));
    }
    checkWith("discount offers", upgrades->discountPanel);
    menu->OpenScreen(0);
    run(kFrame);

    menu->OpenScreen(kLoadingScreen);
    run(kFrame);
    ASSERT_TRUE(menu) << "the loading screen is still up";
    check("the loading screen");
    EXPECT_GT(checked_, 300) << "the walk saw the menu's texts";
}

// The overlays that cover the whole game, over the menu: the test store's sheet, the consent
// form, a full-screen test advert before and after its close button shows, a rewarded one.
TEST_F(TextLayout, EveryOverlayOverTheMenuReadsRight) {
    SceneManager::clearBuild();
    scenes::registerGameScenes({});
    SceneManager::loadScene("MainMenu");
    run(kFrame * 2);
    ASSERT_TRUE(MainmenuController::Instance);
    MainmenuController::Instance->ClosePopup();
    sdk::MainLoop::attach();

    sdk::Store::setProducts({{"com.tarnu.truckloadofcoins", "A truckload of coins", true}});
    sdk::Store::purchase("com.tarnu.truckloadofcoins", "$ 19.99", [](sdk::Store::Answer) {});
    run(kFrame);
    ASSERT_TRUE(sdk::Store::sheetShowing());
    check("the test store's sheet");
    GameObject::find("TestStoreCancel")->getComponent<Button>()->press();
    run(kFrame * 2);
    ASSERT_FALSE(sdk::Store::sheetShowing());

    sdk::AdSettings settings;
    settings.consentRequired = true;
    sdk::setAdSettings(settings);
    namespace Consent = sdk::MobileAds::Consent;
    Consent::reset();
    Consent::update({}, [](std::optional<Consent::FormError>) {});
    run(kFrame * 2);
    Consent::loadAndShowConsentFormIfRequired([](std::optional<Consent::FormError>) {});
    run(kFrame * 2);
    ASSERT_TRUE(Consent::formShowing());
    check("the consent form");
    GameObject::find("ConsentDecline")->getComponent<Button>()->press();
    run(kFrame * 2);
    ASSERT_FALSE(Consent::formShowing());
    sdk::setAdSettings(sdk::AdSettings{});
    Consent::reset();  // the declined answer is stored: later cases in this process start unasked

    sdk::presentTestAdvert({sdk::AdFormat::Interstitial, "Mediation", 2, 0, true, {}, {}});
    run(kFrame);
    check("an interstitial counting down");
    run(2.2f);
    ASSERT_NE(sdk::testAdvertCloseButton(), nullptr);
    check("an interstitial that can close");
    sdk::testAdvertCloseButton()->press();
    run(kFrame * 2);
    sdk::presentTestAdvert({sdk::AdFormat::RewardedVideo, "Mobile ads", 2, 2.5, true, {}, {}});
    run(kFrame);
    check("a rewarded video");
    run(2.7f);
    check("a rewarded video that paid");
    sdk::testAdvertCloseButton()->press();
    run(kFrame * 2);
    EXPECT_EQ(sdk::testAdvertsShowing(), 0);
    EXPECT_GT(checked_, 40) << "the walk saw the overlays' texts";
}

TEST_F(TextLayout, EveryRaceScreenPanelReadsRight) {
    GameController1* race = startEnvironmentRace(0, 0);
    ASSERT_NE(race, nullptr);
    run(kFrame);
    check("a first ride with its controls note");
    race->crashtxt->text = "PRESS 'C' TO GO TO LAST CHECKPOINT \n PRESS 'R' TO RESTART";
    race->crashtxt->setEnabled(true);  // as a crash shows it
    run(kFrame);
    check("the crash line");
    race->levelReward->text = "10000";
    race->multiplayerReward->text = "20000";
    const struct {
        const char* state;
        Ref<GameObject> GameController1::*panel;
    } panels[] = {
        {"pause", &GameController1::pauseScreen},       {"level failed", &GameController1::levelFail},
        {"level complete", &GameController1::levelComplete}, {"reset offer", &GameController1::resetPanel},
        {"versus win", &GameController1::youWin},       {"versus loss", &GameController1::youLose},
        {"rank up", &GameController1::worldRank},       {"item unlock", &GameController1::unlockPopup},
        {"no cash", &GameController1::noCash},          {"reward note", &GameController1::DoubleRewardPopUp},
        {"loading", &GameController1::loading},
    };
    for (const auto& p : panels) checkWith(p.state, race->*(p.panel));
    EXPECT_GT(checked_, 60) << "the walk saw the race's texts";
}

// The in-app offer shows with the end-of-ride panels: it keeps clear of every one's box.
TEST_F(TextLayout, TheOfferStripKeepsClearOfTheEndPanels) {
    GameController1* race = startEnvironmentRace(0, 0);
    ASSERT_NE(race, nullptr);
    run(kFrame);
    Ref<GameObject> GameController1::*panels[] = {&GameController1::levelComplete, &GameController1::levelFail,
                                                  &GameController1::youWin,        &GameController1::youLose,
                                                  &GameController1::worldRank,     &GameController1::unlockPopup};
    race->inappPop->setActive(true);
    const Rect offer = race->inappPop->transform()->getChild(0)->gameObject()->getComponent<RectTransform>()->screenRect();
    for (Vector2 window : kWindows) {
        engine_.subsystem<UiSystem>().setScreenSize(window);
        const Rect strip = race->inappPop->transform()->getChild(0)->gameObject()->getComponent<RectTransform>()->screenRect();
        for (auto member : panels) {
            GameObject* panel = (race->*member).get();
            ASSERT_NE(panel, nullptr);
            panel->setActive(true);
            // The panel's box: its first child with an image, the largest one drawn.
            Rect box{};
            for (Transform* child : panel->transform()->children())
                if (auto* image = child->gameObject()->getComponent<Image>(); image && image->enabled()) {
                    const Rect r = image->rectTransform()->screenRect();
                    if (r.width * r.height > box.width * box.height) box = r;
                }
            const Rect both = intersect(box, strip);
            EXPECT_TRUE(both.width <= kSlack || both.height <= kSlack)
                << panel->name() << " at " << window.x << "x" << window.y << ": its box reaches "
                << box.y << " px up from the bottom, the offer's top is at " << strip.y + strip.height;
            panel->setActive(false);
        }
    }
    engine_.subsystem<UiSystem>().setScreenSize({1280, 720});
    EXPECT_GT(offer.width, 0) << "the offer is laid out";
}

// A versus race: its start countdown and both progress bars over the HUD, whose numbers are
// at their widest.
TEST_F(TextLayout, AVersusRaceHudReadsRight) {
    Prefs::setInt(ProfileKeys::Stage, 3);
    Prefs::setInt(ProfileKeys::Multiplayer, 0);
    GameController1* race = startRace();
    ASSERT_NE(race, nullptr);
    run(0.6f);
    ASSERT_TRUE(race->startCountdown && race->startCountdown->display &&
                race->startCountdown->display->gameObject()->activeInHierarchy())
        << "the countdown runs";
    auto* hud = race->gameObject()->getComponent<records::RaceHud>();
    ASSERT_NE(hud, nullptr);
    hud->time->text = "TIME 999.99 s";
    hud->speed->text = "188 KM/H";
    hud->best->text = "BEST 999.99 s";
    race->levelNo->text = "Level No: 17";
    check("a versus start");
    race->wintxt->text = "YOU WIN!";
    race->wintxt->setEnabled(true);
    check("a versus finish line");
    EXPECT_GT(checked_, 10);
}

}  // namespace
