// The menu's presentation components: the loading screen, the typewriter, the music object
// across scene loads, the carousel and the tween on enable.
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"
#include "menu/Loading.h"
#include "menu/SoundController.h"
#include "menu/TextTypeWriter.h"
#include "menu/TweenUI.h"
#include "engine/ui/ScrollRect.h"
#include "menu/UISwipeControl.h"
#include "promo/MoreGames.h"
#include "promo/MoreGamesList.h"
#include "tests/menu/MenuSceneFixture.h"

namespace menutest {
namespace {

using MenuPresentation = MenuSceneTest;

// A progress value for which progress / 0.9 × 100 is exactly `percent` in floats.
float progressFor(float percent) {
    // The direct inverse can miss by a rounding step once barValue divides by 0.9 again, so it
    // only serves as the starting point of the search below.
    float p = percent / 100.0f * 0.9f;
    // Moves p one representable float at a time, up when the percentage is too low and down when
    // it is too high. 64 steps bound the search; if none hits the value, the expectation after the
    // loop reports it.
    for (int i = 0; i < 64 && Loading::barValue(p) * 100.0f != percent; ++i)
        p = std::nextafter(p, Loading::barValue(p) * 100.0f < percent ? 1.0f : 0.0f);
    EXPECT_EQ(Loading::barValue(p) * 100.0f, percent) << "no progress value gives exactly " << percent;
    return p;
}

// A half has to be exact to test the rounding rule: 12.5 goes to the even 12, where rounding
// halves up would give 13. Progress is measured against 0.9, so 0.45 shows 50 %, and 0.95, which
// would be about 106 %, is held at 100 %. Negative progress is held at 0.
TEST(MenuLoading, PercentageTextRoundsHalvesToEvenAndStopsAt100) {
    struct Case {
        float progress;
        const char* text;
        float bar;
    } cases[] = {
        {0.0f, "0 %", 0.0f},      {0.45f, "50 %", 0.5f},   {progressFor(12.5f), "12 %", 0.125f},
        {0.675f, "75 %", 0.75f}, {0.9f, "100 %", 1.0f}, {0.95f, "100 %", 1.0f},
        {1.0f, "100 %", 1.0f},    {-0.2f, "0 %", 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Loading::percentText(c.progress), c.text) << c.progress;
        EXPECT_NEAR(Loading::barValue(c.progress), c.bar, 1e-6f) << c.progress;
    }
}

TEST_F(MenuPresentation, TheLoadingScreenLoadsTheRaceSceneWithAPercentage) {
    MainmenuController& menu = openMenu();
    auto* loading = menu.screen[2]->getComponent<Loading>();
    ASSERT_NE(loading, nullptr);
    // Drops what was logged while the menu opened, so the percentage line found below was written
    // by this loading.
    engine::Debug::clearCapture();
    menu.OpenLoadingScreen();
    engine.runFrames(1);
    EXPECT_EQ(activeScene(), "MainMenu") << "loading runs over frames";
    EXPECT_TRUE(engine::Debug::capturedContains("Loading Percentage ")) << "each frame logs its percentage";
    const std::string shown = loading->progressText->text;
    EXPECT_EQ(shown.substr(shown.size() - 2), " %");
    // Thirty frames are an upper bound for the loading to finish, not its expected length.
    engine.runFrames(30);
    EXPECT_EQ(activeScene(), "Gameplay");
    EXPECT_NE(engine::GameObject::find("RaceMarker"), nullptr);
}

// The loading screen names the chosen level and its idea, read from the shipped level file.
TEST_F(MenuPresentation, TheLoadingScreenShowsTheChosenLevelsIdea) {
    MainmenuController& menu = openMenu();
    struct Case {
        int stage, level;
        std::string starts;
    } cases[] = {{0, 2, "DESERT 3: Whoops"}, {1, 0, "SNOW 1: "}, {3, 0, ""}};
    for (const Case& c : cases) {
        engine::Prefs::setInt(ProfileKeys::Stage, c.stage);
        if (c.stage == 0) engine::Prefs::setInt(ProfileKeys::Desert_No, c.level);
        if (c.stage == 1) engine::Prefs::setInt(ProfileKeys::Snow_No, c.level);
        // Switching the panel off and on makes it read the profile again for this case. No frame
        // runs inside the loop, so the loading cannot carry on into the race scene between cases.
        menu.screen[2]->setActive(false);
        menu.screen[2]->setActive(true);
        const engine::GameObject* idea = engine::GameObject::find("LevelIdea");
        ASSERT_NE(idea, nullptr);
        const std::string shown = idea->getComponent<engine::Text>()->text;
        EXPECT_EQ(shown.substr(0, c.starts.size()), c.starts) << shown;
        // For the versus case the prefix check above compares two empty strings and would pass
        // with any text; this line is what demands an empty label there.
        EXPECT_EQ(shown.empty(), c.starts.empty()) << "a versus race is drawn later: no idea yet; " << shown;
    }
}

TEST_F(MenuPresentation, TypewriterTypesOneCharacterEachEighthOfASecond) {
    auto* text = engine::GameObject::create("Story")->addComponent<engine::Text>();
    // The text is set before the component is added, because the typewriter takes its story and
    // types the first character as it is added.
    text->text = "Flip";
    text->gameObject()->addComponent<TextTypeWriter>();
    EXPECT_EQ(text->text, "F") << "the first character comes at once";
    const std::string expected[] = {"F", "Fl", "Fli", "Flip"};
    // Dividing by 4 only changes a float's exponent, so four such frames add up to exactly one
    // character time. A rounded step could let a character appear a frame early or late.
    constexpr float kQuarter = TextTypeWriter::kCharacterTime / 4;  // exact in binary
    // Three quarter frames must leave the text as it was and the fourth must add one character,
    // which pins both sides of the moment: Fl is due on frame 4, Fli on frame 8, Flip on frame 12.
    for (int step = 1; step < 4; ++step) {
        engine.runFrames(3, kQuarter);
        EXPECT_EQ(text->text, expected[step - 1]) << "not yet at step " << step;
        engine.runFrames(1, kQuarter);
        EXPECT_EQ(text->text, expected[step]) << step;
    }
    // The sequence waits once more after its last character, so it needs these four frames to
    // finish although the text is already complete.
    engine.runFrames(4, kQuarter);
    EXPECT_FALSE(text->getComponent<TextTypeWriter>()->isSequenceRunning("PlayText"))
        << "done a character time after the last one";
}

TEST_F(MenuPresentation, TypewriterAppendsToTextWrittenMeanwhile) {
    auto* text = engine::GameObject::create("Story")->addComponent<engine::Text>();
    text->text = "Go!";
    auto* typer = text->gameObject()->addComponent<TextTypeWriter>();
    EXPECT_EQ(typer->story, "Go!");
    // The typewriter adds its next character to whatever the label holds and does not rewrite it
    // from the story. G becomes G[hint], then o and ! follow. Half a second leaves room for four
    // characters where two are due.
    text->text += "[hint]";
    engine.runSeconds(0.5f);
    EXPECT_EQ(text->text, "G[hint]o!");
}

TEST_F(MenuPresentation, TypewriterWithAnEmptyTextEndsAtOnce) {
    auto* text = engine::GameObject::create("Story")->addComponent<engine::Text>();
    auto* typer = text->gameObject()->addComponent<TextTypeWriter>();
    engine.runFrames(1);
    EXPECT_FALSE(typer->isSequenceRunning("PlayText"));
    EXPECT_EQ(text->text, "");
}

TEST_F(MenuPresentation, TheMusicPlaysOnThroughTheRaceAndOneTunePlaysBackInTheMenu) {
    MainmenuController& menu = openMenu();
    engine::GameObject* music = menu.sound.get();
    ASSERT_NE(music, nullptr);
    auto* source = music->getComponent<engine::AudioSource>();
    EXPECT_TRUE(source->isPlaying());
    // Loading a scene drops the old scene's objects, so source and music are only still usable
    // here because the music object outlives the load.
    load("Gameplay");
    ASSERT_TRUE(SoundController::live);
    EXPECT_EQ(SoundController::live->gameObject(), music) << "the same music object lives in the race";
    EXPECT_TRUE(source->isPlaying());
    // The menu is built a second time while the first music object is still alive. After two
    // frames one must be left, and the new controller must refer to the old object, so the tune is
    // not cut off.
    openMenu();
    engine.runFrames(2);
    int tunes = 0;
    for (engine::GameObject* o : engine::GameObject::allLoaded(true))
        if (o->getComponent<SoundController>()) ++tunes;
    EXPECT_EQ(tunes, 1);
    EXPECT_EQ(MainmenuController::Instance->sound.get(), music);
}

TEST_F(MenuPresentation, TheMenuPlacesOneLongLivedMoreGamesLoaderWithTheFeedAddress) {
    // Replaces the fixture's scene list, because its MainMenu entry builds the menu without a feed
    // address. The lambda keeps its own copy of the address for each later load of the scene.
    engine::SceneManager::clearBuild();
    const std::string feedUrl = "http://127.0.0.1:9/feed.xml";  // nothing listens there: no feed, no buttons
    engine::SceneManager::addToBuild("MainMenu", [feedUrl] { scenes::buildMainMenuScene(feedUrl); });
    engine::SceneManager::addToBuild("Gameplay", [] { engine::GameObject::create("RaceMarker"); });
    MainmenuController& menu = openMenu();
    ASSERT_TRUE(MoreGames::Instance);
    EXPECT_EQ(MoreGames::Instance->URL, feedUrl);
    EXPECT_NE(menu.screen[0]->getComponentInChildren<MoreGamesList>(true), nullptr) << "the main screen shows our games";
    // Kept only to compare addresses after two scene loads: the loader in the second menu must be
    // the very same object and not a new one with the same settings.
    MoreGames* first = MoreGames::Instance.get();
    load("Gameplay");
    openMenu();
    engine.runFrames(2);
    EXPECT_EQ(MoreGames::Instance.get(), first);
    int loaders = 0;
    for (engine::GameObject* o : engine::GameObject::allLoaded(true))
        if (o->getComponent<MoreGames>()) ++loaders;
    EXPECT_EQ(loaders, 1);
}

TEST_F(MenuPresentation, ASecondMusicObjectRemovesItself) {
    openMenu();
    // The Ref turns false once its object is destroyed, which a raw pointer could not show.
    engine::Ref<engine::GameObject> copy = engine::GameObject::create("Music copy");
    copy->addComponent<SoundController>();
    engine.runFrames(2);
    EXPECT_FALSE(copy) << "the copy is gone";
    int live = 0;
    for (engine::GameObject* o : engine::GameObject::allLoaded(false))
        if (o->getComponent<SoundController>()) ++live;
    EXPECT_EQ(live, 1);
}

// ---------------------------------------------------------------- carousel

class MenuSwipe : public MenuSceneTest {
protected:
    // Makes a row of pages with the carousel on it and a separate scrollbar. The carousel gets its
    // scrollbar before any frame runs, so its first update already has one to read. Call this
    // once, at the start of a test.
    void build(int pages) {
        engine::Canvas* canvas = engine::createCanvas("Canvas");
        bar = engine::createScrollbar(canvas, "Bar", {0, -300}, {800, 30});
        engine::RectTransform* row = engine::createUiObject(canvas, "Pages");
        for (int i = 0; i < pages; ++i) engine::createUiObject(row, "Page" + std::to_string(i));
        swipe = row->gameObject()->addComponent<UISwipeControl>();
        swipe->scrollbar = bar->gameObject();
    }
    float scaleOf(int page) { return swipe->transform()->getChild(page)->localScale().x; }

    engine::Scrollbar* bar = nullptr;
    UISwipeControl* swipe = nullptr;
};

TEST_F(MenuSwipe, SnapsToThePageNearestWhereThePlayerLetGoAndEnlargesIt) {
    build(3);
    // While a finger is down the carousel follows the bar instead of snapping. Holding one in a
    // corner, away from the bar, lets the test set the value by hand and see it taken over into
    // scroll_pos.
    engine::Input::system().touchBegin(3, {10, 700});  // a finger held elsewhere on the screen
    engine.runFrames(1);
    bar->setValue(0.62f);
    engine.runFrames(1);
    EXPECT_FLOAT_EQ(swipe->scroll_pos, 0.62f);
    ASSERT_EQ(swipe->pos.size(), 3u);
    // Three pages lie 1 / (3 - 1) = 0.5 apart, at 0, 0.5 and 1. The bar is let go at 0.62, which
    // is 0.12 from the middle page and 0.38 from the last, so the middle one wins.
    EXPECT_FLOAT_EQ(swipe->pos[1], 0.5f);
    engine::Input::system().touchEnd(3);
    // The snap and the scaling are glides that close in on their targets, hence the many frames
    // and the tolerance in the checks below.
    engine.runFrames(120);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-3f);
    EXPECT_NEAR(scaleOf(1), 1.05f, 1e-3f);
    EXPECT_NEAR(scaleOf(0), 0.9f, 1e-3f);
    EXPECT_NEAR(scaleOf(2), 0.9f, 1e-3f);
    // The enlarged page ends with a z scale of 0, not 1; code that reads a page's full scale has
    // to expect that.
    EXPECT_EQ(swipe->transform()->getChild(1)->localScale().z, 0);
}

// A single page has no spacing, as 1 / (1 - 1) would divide by zero, so the carousel must leave
// both the bar and the page's scale alone.
TEST_F(MenuSwipe, FewerThanTwoPagesNeitherSnapNorScale) {
    build(1);
    bar->setValue(0.3f);
    engine.runFrames(30);
    EXPECT_FLOAT_EQ(bar->value(), 0.3f);
    EXPECT_EQ(scaleOf(0), 1);
}

TEST_F(MenuSwipe, TheStoreOffersPageWithTheArrowsAndSettleOnTheOfferInView) {
    MainmenuController& menu = openMenu();
    menu.OpenScreen(9);
    engine.runFrames(2);
    auto* offers = find("Offers")->getComponent<engine::ScrollRect>();
    ASSERT_NE(offers, nullptr);
    UISwipeControl* carousel = offers->content->gameObject()->getComponent<UISwipeControl>();
    ASSERT_NE(carousel, nullptr);
    tap(button("OffersRight"));
    tap(button("OffersRight"));  // a real tap: the carousel reads the bar while the finger is down
    engine.runFrames(60);
    // Five offers lie 0.25 apart, so two pages to the right end at 0.5 and the offer at index 2 is
    // the enlarged one.
    EXPECT_NEAR(offers->horizontalScrollbar->value(), 0.5f, 1e-3f) << "two pages of five along";
    EXPECT_NEAR(carousel->transform()->getChild(2)->localScale().x, 1.05f, 1e-2f) << "the third offer in view";
    EXPECT_NEAR(carousel->transform()->getChild(0)->localScale().x, 0.9f, 1e-2f);
    // Five presses are more than the two pages there are to go back; the extra ones must stop at 0
    // and not push the bar below it.
    for (int i = 0; i < 5; ++i) tap(button("OffersLeft"));
    engine.runFrames(60);
    EXPECT_NEAR(offers->horizontalScrollbar->value(), 0.0f, 1e-3f) << "the first offer is as far as it goes";
}

// ---------------------------------------------------------------- tween on enable

TEST_F(MenuPresentation, TweenUiPingPongLoopsPositionAndScaleButARotationRunsOnce) {
    engine::Canvas* canvas = engine::createCanvas("Canvas");
    struct Case {
        TweenUI::Type type;
        bool loops;
    } cases[] = {{TweenUI::Type::Position, true}, {TweenUI::Type::Scale, true}, {TweenUI::Type::Rotation, false}};
    for (const Case& c : cases) {
        engine::RectTransform* rect = engine::createUiObject(canvas, "Tweened");
        // The object is switched off before the component is added, so the tween starts only at
        // setActive(true), when all its fields have been filled in.
        rect->gameObject()->setActive(false);
        auto* tween = rect->gameObject()->addComponent<TweenUI>();
        tween->ActionType = c.type;
        tween->StartPoint = {0, 0, 0};
        tween->EndPoint = c.type == TweenUI::Type::Scale ? engine::Vector3{2, 2, 1} : engine::Vector3{0, 90, 90};
        tween->CompleteTime = 0.5f;
        tween->TweenType = engine::Ease::PingPong;
        rect->gameObject()->setActive(true);
        // 2.1 seconds cover four runs of 0.5 seconds, so a tween that does not loop has ended and
        // its count is 0, while a looping one is still counted once.
        engine.runSeconds(2.1f);
        EXPECT_EQ(engine::Tween::count(rect->gameObject()), c.loops ? 1u : 0u) << static_cast<int>(c.type);
    }
}

TEST_F(MenuPresentation, TweenUiMovesFromStartToEndAfterItsDelayEachTimeItIsShown) {
    engine::Canvas* canvas = engine::createCanvas("Canvas");
    engine::RectTransform* rect = engine::createUiObject(canvas, "Banner");
    rect->gameObject()->setActive(false);
    auto* tween = rect->gameObject()->addComponent<TweenUI>();
    tween->StartPoint = {0, -200, 0};
    tween->EndPoint = {0, 100, 0};
    tween->WaitTime = 0.5f;
    tween->CompleteTime = 0.35f;
    // The first showing leaves the banner at 100. The second must start from -200 again, so the
    // start point is applied each time the object is switched on.
    for (int showing = 0; showing < 2; ++showing) {
        rect->gameObject()->setActive(true);
        EXPECT_EQ(rect->anchoredPosition.y, -200);
        engine.runSeconds(0.45f);
        EXPECT_EQ(rect->anchoredPosition.y, -200) << "still waiting";
        // 0.45 seconds fall short of the 0.5 second wait. With 0.6 more the total is 1.05, past
        // the 0.85 at which wait and movement are both over, so the end point is reached exactly.
        engine.runSeconds(0.6f);
        EXPECT_EQ(rect->anchoredPosition.y, 100);
        rect->gameObject()->setActive(false);
    }
}

}  // namespace
}  // namespace menutest
