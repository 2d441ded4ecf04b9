/*
 * Checks the buttons that advertise other games, alone and inside a rotating list, against a feed
 * loaded from local files or a test server. A loader reads the feed and its icons; a button takes
 * its game from the loader at the moment it is enabled, and a list waits for the feed, builds one
 * hidden copy per game and then shows one copy at a time. Most tests therefore create the loader
 * first, then the widget, and run a few frames before looking. Opened links are recorded instead
 * of launched, and rotation is driven by counted game frames.
 */
#include "tests/promo/PromoTestSupport.h"

#include "engine/core/Random.h"
#include "engine/ui/UiSystem.h"
#include "promo/MoreGamesWidgets.h"

using namespace engine;
using namespace promotest;

namespace {

// Replaces the URL opener with one that appends to opened and reports success, so a test can press
// a button and read back the exact link.
class MoreGamesButtons : public PromoTest {
protected:
    MoreGamesButtons() {
        ui.setScreenSize({1920, 1080});
        promo::setUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    // A feed of `entries` games, loaded to the end.
    MoreGames* loadedFeed(std::vector<Entry> entries) {
        // The feed file has to exist before the loader is made, as the loader is given its address
        // at creation. Icon files are named by the entries and must be served by the caller.
        serve("feed.xml", feedXml(entries));
        MoreGames* loader = makeLoader(fileUrl("feed.xml"));
        finishLoading(loader);
        return loader;
    }
    // A button hides by switching off its first child while its own object stays active, so this
    // looks at the child and not at the button.
    static bool shows(const MoreGamesButton* b) { return b->transform()->getChild(0)->gameObject()->activeSelf(); }
    MoreGamesList* makeList(float swipeTime = 10) {
        // The batch object lives until the function returns, so swipeTime is already set when the
        // batch ends.
        LifecycleBatch batch;
        MoreGamesList* list = promo::createMoreGamesList(canvas, "MoreGamesList", {0, 0});
        list->swipeTime = swipeTime;
        return list;
    }
    // Game seconds at 1/60 s a frame.
    void runGameSeconds(float seconds) { frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // The result follows feed order and skips empty slots. It dereferences gamesList, so the list
    // must have been built before this is called.
    std::vector<GameObject*> activeCopies(const MoreGamesList* list) {
        std::vector<GameObject*> out;
        for (const auto& b : *list->gamesList)
            if (b && b->activeSelf()) out.push_back(b.get());
        return out;
    }

    UiSystem& ui = engine.subsystem<UiSystem>();
    Canvas* canvas = createCanvas("Menu");
    std::vector<std::string> opened;
};

TEST_F(MoreGamesButtons, AStandAloneButtonHidesBeforeTheFeedIsReadyAndShowsTheFirstGameAfter) {
    serve("feed.xml", feedXml(threeGames()));
    // The loader exists but has not been pumped to the end, so the button below is enabled while
    // there is still no game to take.
    MoreGames* loader = makeLoader(fileUrl("feed.xml"));
    MoreGamesButton* button = promo::createMoreGamesButton(canvas, "MoreGamesButton", {0, 0});
    EXPECT_FALSE(shows(button)) << "enabled before the feed is ready";
    EXPECT_FALSE(button->game);
    button->OnButtonClick();
    EXPECT_TRUE(opened.empty()) << "a click without a game does nothing";

    finishLoading(loader);
    frames(1);
    EXPECT_FALSE(shows(button)) << "the button fills itself only when enabled";
    // Switching off and on again gives the button a fresh enable, which is the only moment it
    // looks at the feed.
    button->gameObject()->setActive(false);
    button->gameObject()->setActive(true);
    EXPECT_TRUE(shows(button));
    ASSERT_TRUE(button->game);
    EXPECT_EQ(button->game->Name, "Alpha");
    ASSERT_TRUE(button->icon->sprite);
    EXPECT_EQ(button->icon->sprite->texture, (*loader->games)[0].Icon) << "the whole first icon";
    EXPECT_EQ(button->icon->sprite->uv, (Rect{0, 0, 1, 1}));
    button->getComponent<Button>()->press();
    EXPECT_EQ(opened, std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.example.alpha"});
}

TEST_F(MoreGamesButtons, AButtonEnabledWhenTheFeedIsGoneKeepsItsGame) {
    MoreGames* loader = loadedFeed(threeGames());
    MoreGamesButton* button = promo::createMoreGamesButton(canvas, "MoreGamesButton", {0, 0});
    ASSERT_TRUE(button->game);
    // With the loader destroyed, the next enable finds no feed. The button then hides its child
    // but leaves game untouched, so hidden does not imply that game is null.
    destroyImmediate(loader->gameObject());
    button->gameObject()->setActive(false);
    button->gameObject()->setActive(true);
    EXPECT_FALSE(shows(button));
    ASSERT_TRUE(button->game) << "the game keeps its earlier value";
    EXPECT_EQ(button->game->Name, "Alpha");
}

// Letters, digits and the marks . _ - ~ pass unchanged, and other bytes become % and two
// upper-case hex digits. Encoding works byte by byte, so an accented e, two bytes in UTF-8, turns
// into %C3%A9, and a space turns into %20 rather than a plus sign. An empty package still yields a
// link, with an empty id.
TEST_F(MoreGamesButtons, TheStoreLinkCarriesThePackageNameAsOneEncodedQueryValue) {
    const struct {
        const char* package;
        const char* url;
    } cases[] = {
        {"com.example.alpha", "https://play.google.com/store/apps/details?id=com.example.alpha"},
        {"com.x_y-z~1", "https://play.google.com/store/apps/details?id=com.x_y-z~1"},
        {"a&referrer=evil", "https://play.google.com/store/apps/details?id=a%26referrer%3Devil"},
        {"x y#frag", "https://play.google.com/store/apps/details?id=x%20y%23frag"},
        {"../../etc;rm -rf", "https://play.google.com/store/apps/details?id=..%2F..%2Fetc%3Brm%20-rf"},
        {"caf\xc3\xa9", "https://play.google.com/store/apps/details?id=caf%C3%A9"},
        {"", "https://play.google.com/store/apps/details?id="},
    };
    for (const auto& c : cases) {
        // The opener appends, so the record is emptied to let each row expect exactly one link.
        opened.clear();
        EXPECT_EQ(promo::storeDetailsUrl(c.package), c.url);
        promo::openStorePage(c.package);
        EXPECT_EQ(opened, std::vector<std::string>{c.url});
    }
}

TEST_F(MoreGamesButtons, AListBuildsOneHiddenButtonPerGameInFeedOrderThenShowsOne) {
    MoreGames* loader = loadedFeed(threeGames());
    MoreGamesList* list = makeList();
    frames(2);
    ASSERT_TRUE(list->gamesList);
    ASSERT_EQ(list->gamesList->size(), 3u);
    Transform* view = list->viewContainer.get();
    ASSERT_EQ(view->childCount(), 3);
    const char* names[] = {"Alpha", "Bravo", "Charlie"};
    for (int i = 0; i < 3; ++i) {
        GameObject* copy = (*list->gamesList)[static_cast<std::size_t>(i)].get();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->name(), names[i]);
        // Sibling order matters beyond layout: the checks below use the copy's sibling index to
        // find its entry in the loader's games.
        EXPECT_EQ(copy->transform()->siblingIndex(), i);
        EXPECT_TRUE(copy->getComponent<MoreGamesButton>()->isList);
    }
    // Which copy comes first is left to the rotation, so the checks compare the shown copy with
    // its own name and index instead of expecting Alpha.
    const auto shown = activeCopies(list);
    ASSERT_EQ(shown.size(), 1u) << "one button at a time";
    EXPECT_EQ(list->currentButton.get(), shown[0]);
    auto* button = shown[0]->getComponent<MoreGamesButton>();
    ASSERT_TRUE(button->game);
    EXPECT_EQ(button->game->Name, shown[0]->name()) << "list button i shows feed entry i";
    EXPECT_TRUE(shows(button));
    EXPECT_EQ(button->icon->sprite->texture, (*loader->games)[static_cast<std::size_t>(shown[0]->transform()->siblingIndex())].Icon);
    auto* rect = shown[0]->getComponent<RectTransform>();
    EXPECT_EQ(rect->anchoredPosition, (Vector2{-500, 0})) << "placed at SwipePosition";
    button->getComponent<Button>()->press();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], promo::storeDetailsUrl(button->game->PackageName));

    // Whichever copy is shown, it fills itself with the game of its place.
    shown[0]->setActive(false);
    // The copy on display was switched off first, so that setActive(true) is a real enable for
    // each index, including that one.
    for (int i = 0; i < 3; ++i) {
        GameObject* copy = (*list->gamesList)[static_cast<std::size_t>(i)].get();
        copy->setActive(true);
        auto* b = copy->getComponent<MoreGamesButton>();
        ASSERT_TRUE(b->game);
        EXPECT_EQ(b->game->Name, names[i]);
        EXPECT_EQ(b->icon->sprite->texture, (*loader->games)[static_cast<std::size_t>(i)].Icon) << names[i];
        copy->setActive(false);
    }
}

TEST_F(MoreGamesButtons, OneGameIsReShownEverySwipeTime) {
    // The comma expression writes the icon file first and then yields its address, so the icon
    // exists before the feed that names it is loaded.
    loadedFeed({{"Solo", "com.example.solo", (serve("s.png", pngRedTopRow(3, 3)), fileUrl("s.png"))}});
    MoreGamesList* list = makeList(2.0f);
    frames(2);
    ASSERT_TRUE(list->gamesList);
    ASSERT_EQ(list->gamesList->size(), 1u);
    GameObject* only = (*list->gamesList)[0].get();
    EXPECT_TRUE(only->activeSelf());
    // Count the times the button is enabled: each rotation step deactivates and reactivates it.
    struct EnableCounter : Component {
        int enables = 0;
        void OnEnable() override { ++enables; }
    };
    auto* counter = only->addComponent<EnableCounter>();
    // Adding a component to an active object can itself count as an enable, so counting starts
    // from zero here.
    counter->enables = 0;
    runGameSeconds(1.9f);
    EXPECT_EQ(counter->enables, 0);
    // 1.9 seconds is 114 frames, just short of the two-second swipeTime; 0.2 more brings the total
    // to 2.1 and passes the first step.
    runGameSeconds(0.2f);
    EXPECT_EQ(counter->enables, 1) << "re-shown after swipeTime";
    // The total is now about 6.1 seconds, so steps at roughly 2, 4 and 6 seconds make three
    // enables.
    runGameSeconds(4.0f);
    EXPECT_EQ(counter->enables, 3);
    EXPECT_TRUE(only->activeSelf());
    EXPECT_EQ(list->currentButton.get(), only);
}

TEST_F(MoreGamesButtons, TheRotationDoesNotAdvanceWhileTheTimeScaleIsZero) {
    loadedFeed(threeGames());
    Random::seed(7);
    MoreGamesList* list = makeList(1.0f);
    frames(2);
    ASSERT_TRUE(list->gamesList);
    struct EnableCounter : Component {
        int enables = 0;
        void OnEnable() override { ++enables; }
    };
    std::vector<EnableCounter*> counters;
    // Every copy gets a counter, hidden ones too, because the next step may pick any of them. The
    // sum then grows by one per step whichever copy is chosen, even the same one again.
    for (auto& b : *list->gamesList) counters.push_back(b->addComponent<EnableCounter>());
    auto total = [&] {
        int n = 0;
        for (auto* c : counters) n += c->enables;
        return n;
    };
    // Taken after the counters are attached, so an enable caused by attaching them does not count
    // as a rotation step.
    const int before = total();
    Time::setTimeScale(0);
    frames(600);  // ten real seconds of frames
    EXPECT_EQ(total(), before) << "no rotation step while paused";
    Time::setTimeScale(1);
    // 1.05 seconds is just over one swipeTime of 1 second, enough for one step but not for two.
    runGameSeconds(1.05f);
    EXPECT_EQ(total(), before + 1) << "the rotation goes on after the pause";
    EXPECT_EQ(activeCopies(list).size(), 1u);
}

TEST_F(MoreGamesButtons, TheRotationPicksEveryButtonOverTime) {
    loadedFeed(threeGames());
    // The choice of the next button is random; a fixed seed makes the sequence repeatable, so 40
    // steps either cover all three names on each run or on none.
    Random::seed(11);
    MoreGamesList* list = makeList(0.5f);
    frames(2);
    std::set<std::string> seen;
    for (int step = 0; step < 40; ++step) {
        const auto shown = activeCopies(list);
        ASSERT_EQ(shown.size(), 1u) << "step " << step;
        seen.insert(shown[0]->name());
        // Advances by one swipeTime, 30 frames, so that each pass samples about one rotation step.
        runGameSeconds(0.5f);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Alpha", "Bravo", "Charlie"}));
}

// Without a loader the BuildList sequence ends instead of waiting, and gamesList stays null.
// Calling ShowItems in that state only logs a message and starts no rotation.
TEST_F(MoreGamesButtons, AListWithoutAFeedLoaderStaysEmptyAndNeverRotates) {
    MoreGamesList* list = makeList();
    frames(5);
    EXPECT_FALSE(list->isSequenceRunning("BuildList"));
    EXPECT_FALSE(list->gamesList);
    EXPECT_EQ(list->viewContainer->childCount(), 0);
    list->ShowItems();
    EXPECT_TRUE(Debug::capturedContains("Games Not Available"));
    EXPECT_FALSE(list->isSequenceRunning("ShowItem"));
}

TEST_F(MoreGamesButtons, AListWaitsWhileTheFeedIsNotReady) {
    serve("feed.xml", feedXml({{"Flipside Moto", "com.tarnu.flipsidemoto", fileUrl("x.png")}}));
    MoreGames* loader = makeLoader(fileUrl("feed.xml"));
    MoreGamesList* list = makeList();
    finishLoading(loader);
    // Loading has already ended here, so a sequence still running after 30 more frames is waiting
    // for readiness and not for the transfer. This differs from having no loader at all, where
    // BuildList ends.
    frames(30);
    EXPECT_TRUE(list->isSequenceRunning("BuildList")) << "waits for a feed that never becomes ready";
    EXPECT_FALSE(list->gamesList);
    EXPECT_EQ(list->viewContainer->childCount(), 0);
}

TEST_F(MoreGamesButtons, AnIconThatHangsHoldsBackOnlyItsOwnGame) {
    serve("a.png", pngRedTopRow(4, 4));
    serve("c.png", pngRedTopRow(4, 4));
    // Bravo's icon comes from the test server, which holds the reply until release(), while its
    // neighbours are plain files. Placing it in the middle shows that neither the order of icons
    // nor the list depends on it.
    serve("feed.xml", feedXml({{"Alpha", "com.example.alpha", fileUrl("a.png")},
                               {"Bravo", "com.example.bravo", server.url("/held/b.png")},
                               {"Charlie", "com.example.charlie", fileUrl("c.png")}}));
    Random::seed(5);
    MoreGames* loader = makeLoader(fileUrl("feed.xml"));
    MoreGamesList* list = makeList(0.5f);
    // gamesList is tested first because activeCopies dereferences it, and it is null until the
    // list has been built.
    ASSERT_TRUE(pumpFrames(engine, [&] { return list->gamesList && !activeCopies(list).empty(); }, 3.0))
        << "the list rotates while one icon still hangs";
    EXPECT_EQ(list->gamesList->size(), 3u) << "one button per game, in feed order";
    ASSERT_TRUE(pumpFrames(engine, [&] { return (*loader->games)[2].Icon != nullptr; }, 3.0))
        << "the icon after the hanging one arrives without waiting for it";
    std::set<std::string> seen;
    // 30 passes of 0.5 seconds give the rotation about 30 chances to pick Bravo by mistake.
    for (int step = 0; step < 30; ++step) {
        for (GameObject* shown : activeCopies(list)) seen.insert(shown->name());
        runGameSeconds(0.5f);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Alpha", "Charlie"})) << "a game shows only once its icon is in";
    // The held reply must be let go before finishLoading, which waits for the loader to end.
    release();
    finishLoading(loader);
    for (int step = 0; step < 40; ++step) {
        for (GameObject* shown : activeCopies(list)) seen.insert(shown->name());
        runGameSeconds(0.5f);
    }
    EXPECT_TRUE(seen.contains("Bravo")) << "the late icon joins the rotation";
}

TEST_F(MoreGamesButtons, DeactivatingTheListStopsItsRotationForGood) {
    loadedFeed(threeGames());
    MoreGamesList* list = makeList(1.0f);
    frames(2);
    ASSERT_TRUE(list->isSequenceRunning("ShowItem"));
    GameObject* shown = list->currentButton.get();
    // Deactivation ends the ShowItem sequence and reactivation does not start it again.
    // currentButton is not cleared either, so the last button stays on display through the three
    // swipe times that follow.
    list->gameObject()->setActive(false);
    list->gameObject()->setActive(true);
    runGameSeconds(3.0f);
    EXPECT_FALSE(list->isSequenceRunning("ShowItem"));
    EXPECT_EQ(list->currentButton.get(), shown) << "the button shown last stays as it was";
}

}  // namespace
