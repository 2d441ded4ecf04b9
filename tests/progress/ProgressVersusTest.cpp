// Versus matchmaking: paying a tier's fee, too little cash, the opponent draw, the countdown,
// the reveal, the waiting bar and the play button.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "menu/MainmenuController.h"
#include "menu/Multiplayer.h"
#include "menu/Verses.h"
#include "race/GameEnd.h"
#include "scenes/builders/ProgressScreens.h"
#include "scenes/readers/ProgressAssets.h"
#include "tests/progress/ProgressFixture.h"
#include "tests/support/TempDir.h"

namespace {

// Plays versus matchmaking on a small stand-alone menu, from picking a tier to the play button. A
// tier click checks the track and the cash, takes the fee, stores the versus choice and opens the
// match screen, which draws an opponent and counts down to the reveal. The menu is reached through
// a static instance and the fees through a static lookup, so the fixture sets up the instance
// before a tier is clicked. The later tests follow the fee table across scene loads and the drawn
// name into the result panel.
constexpr int kMultiplayerScreen = 11;
constexpr int kVersesScreen = 12;

// The menu's screen list, cash text and no-cash panel, with the versus screens in it.
class ProgressVersusTest : public ProgressFixture {
protected:
    ProgressVersusTest() {
        // Screens are opened by index, so plain ones fill the places before the two versus
        // screens; index 2 is the loading screen that play opens.
        for (int i = 0; i <= kVersesScreen; ++i) {
            engine::GameObject* s = engine::createUiObject(canvas, "screen " + std::to_string(i))->gameObject();
            s->getComponent<engine::RectTransform>()->stretch();
            menu.screen.push_back(s);
        }
        menu.noCashScreen = engine::createPanel(canvas, "no cash")->gameObject();
        menu.noCashScreen->setActive(false);
        menu.mainCoin = engine::createText(canvas, "cash", "", 40, {0, 500}, {300, 60});
        tiers = scenes::buildVersusTiers(menu.screen[kMultiplayerScreen].get());
        // The play button calls back into this menu, so the lambda captures the fixture, whose
        // menu must outlive the screen's use of it.
        verses = scenes::buildVersusMatch(menu.screen[kVersesScreen].get(), [this] { menu.MultiPlayer(); });
        MainmenuController::Instance = &menu;
        menu.OpenScreen(kMultiplayerScreen);
        frame();
    }
    // Runs before the menu member is destroyed, so the static pointer never outlives the object it
    // points to.
    ~ProgressVersusTest() override { MainmenuController::Instance = nullptr; }

    bool screenShown(int i) const { return menu.screen[static_cast<std::size_t>(i)]->activeInHierarchy(); }
    // Gives null for an unknown name or an object without a button; tap() uses its argument
    // unchecked, so the name has to exist.
    engine::Button* button(const std::string& name) const {
        engine::GameObject* o = engine::GameObject::find(name);
        return o ? o->getComponent<engine::Button>() : nullptr;
    }

    MainmenuController menu;
    Multiplayer* tiers = nullptr;
    Verses* verses = nullptr;
};

struct FeeCase {
    const char* name;
    int cash, fee;
    bool accepted;
    int cashAfter;
};

// A tier is accepted when cash is at least the fee: 500 against 500 leaves 0, while 499 falls one
// short. The same rule refuses a free tier to a player at -1, since -1 is below 0.
const FeeCase kFeeCases[] = {
    {"plenty of cash", 2000, 500, true, 1500},
    {"cash exactly the fee", 500, 500, true, 0},
    {"a free tier with no cash", 0, 0, true, 0},
    {"one short", 499, 500, false, 499},
    {"a free tier with debt", -1, 0, false, -1},
};

TEST_F(ProgressVersusTest, PaysTheFeeOrOpensTheNoCashPanel) {
    for (const FeeCase& c : kFeeCases) {
        SCOPED_TRACE(c.name);
        // The inner scope puts a new profile in front of the fixture's, so keys written by an
        // accepted case cannot show up in a refused one. The checks therefore read fresh and not
        // store.
        const auto fresh = engine::PrefStore::openInMemory();
        engine::Prefs::Scope profile(fresh);
        // The screens, the panel and the cash text live outside the profile and keep what the case
        // before left, so they are reset by hand.
        menu.OpenScreen(kMultiplayerScreen);
        menu.noCashScreen->setActive(false);
        menu.mainCoin->text = "";
        // The free row in front makes a wrong index visible: charging tier 0 would cost nothing.
        tiers->mData = {{"Free", 0}, {"Paid", c.fee}};
        MainmenuController::Cash(c.cash);

        tiers->OnMultiPlayerClick(1);

        EXPECT_EQ(MainmenuController::Cash(), c.cashAfter);
        EXPECT_EQ(menu.noCashScreen->activeSelf(), !c.accepted);
        EXPECT_EQ(screenShown(kVersesScreen), c.accepted);
        EXPECT_EQ(screenShown(kMultiplayerScreen), !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(fresh->getInt("Multiplayer"), 1);
            EXPECT_EQ(fresh->getInt("Stage"), 3);
            EXPECT_EQ(menu.mainCoin->text, std::to_string(c.cashAfter));
        } else {
            // Cash is there only because the test itself set it above.
            EXPECT_EQ(fresh->keys(), std::vector<std::string>{"Cash"}) << "a refused tier changes nothing";
            EXPECT_EQ(menu.mainCoin->text, "");
        }
    }
}

TEST_F(ProgressVersusTest, ATierOutsideTheTableChargesNothing) {
    // Only a mis-built screen can ask for one; reading past the table would crash.
    MainmenuController::Cash(5000);
    // The nearest index outside each end of the table.
    for (const int index : {-1, static_cast<int>(tiers->mData.size())}) {
        SCOPED_TRACE(index);
        tiers->OnMultiPlayerClick(index);
        EXPECT_EQ(MainmenuController::Cash(), 5000);
        EXPECT_FALSE(store->hasKey("Multiplayer"));
        EXPECT_TRUE(screenShown(kMultiplayerScreen));
        EXPECT_TRUE(engine::Debug::capturedContains("Multiplayer: no tier " + std::to_string(index)));
    }
}

TEST_F(ProgressVersusTest, TierButtonsPayTheShippedFees) {
    const auto setup = scenes::loadVersusSetup();
    ASSERT_GE(setup.tiers.size(), 4u) << "the race draws versus levels for tiers 0 to 3";
    MainmenuController::Cash(100000);
    // Button names count from one and the table from zero, so VersusTier2 pays tiers[1] and stores
    // level 1.
    tap(button("VersusTier2"));
    EXPECT_EQ(MainmenuController::Cash(), 100000 - setup.tiers[1].fee);
    EXPECT_EQ(MainmenuController::MultiplayerLvl(), 1);
    EXPECT_TRUE(screenShown(kVersesScreen));
}

// A tier's race button and its caption, on the screen built under `screen`.
engine::Button* tierButton(engine::GameObject* screen, int tier) {
    // Searches under the given screen and not by name over the whole scene, because one test has
    // two tier screens whose buttons share their names.
    for (engine::Button* b : screen->getComponentsInChildren<engine::Button>(true))
        if (b->gameObject()->name() == "VersusTier" + std::to_string(tier + 1)) return b;
    return nullptr;
}

TEST_F(ProgressVersusTest, EveryShippedTierHasATrackToRace) {
    // The shipped versus levels fill every tier's draw (1-5, 7-9, 11-13, 15-17).
    ASSERT_GE(tiers->mData.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("tier " + std::to_string(i + 1));
        EXPECT_TRUE(tiers->mData[static_cast<std::size_t>(i)].hasTrack);
        engine::Button* race = tierButton(menu.screen[kMultiplayerScreen].get(), i);
        ASSERT_NE(race, nullptr);
        EXPECT_TRUE(race->interactable);
        EXPECT_EQ(race->gameObject()->getComponentInChildren<engine::Text>()->text, "RACE");
    }
}

TEST_F(ProgressVersusTest, ATierWithNoTrackToDrawTakesNoFee) {
    // The shipped assets without versus 15-17: the last tier draws from an empty range.
    TempDir dir;
    // Works on a copy, so that the files removed next are not the shipped ones.
    std::filesystem::copy(FLIPSIDE_ASSETS_DIR, dir / "assets", std::filesystem::copy_options::recursive);
    for (int n : {15, 16, 17}) ASSERT_TRUE(std::filesystem::remove(dir / ("assets/levels/versus/" + std::to_string(n) + ".json")));
    // Must be set before the screen is built, as building it looks for the tracks. setenv copies
    // the string, so the temporary path may go away at once.
    setenv("FLIPSIDE_ASSETS", (dir / "assets").c_str(), 1);
    engine::GameObject* screen = engine::createUiObject(canvas, "tiers without versus 15-17")->gameObject();
    Multiplayer* bare = scenes::buildVersusTiers(screen);
    // Cleared straight after the build, so later loads find the shipped assets again. The track
    // flags checked below were settled during the build.
    unsetenv("FLIPSIDE_ASSETS");

    const bool hasTrack[] = {true, true, true, false};
    ASSERT_GE(bare->mData.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("tier " + std::to_string(i + 1));
        EXPECT_EQ(bare->mData[static_cast<std::size_t>(i)].hasTrack, hasTrack[i]);
        engine::Button* race = tierButton(screen, i);
        ASSERT_NE(race, nullptr);
        EXPECT_EQ(race->interactable, hasTrack[i]) << "a tier without a track cannot be picked";
        const engine::Text* caption = race->gameObject()->getComponentInChildren<engine::Text>();
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text, hasTrack[i] ? "RACE" : "NO TRACK YET");
        if (hasTrack[i]) continue;
        // Even a call that gets past the button (a script, a mis-built screen) charges nothing.
        MainmenuController::Cash(100000);
        // Called with ample cash, so a refusal can only come from the missing track and not from
        // the fee.
        bare->OnMultiPlayerClick(i);
        EXPECT_EQ(MainmenuController::Cash(), 100000);
        EXPECT_FALSE(store->hasKey("Multiplayer"));
        EXPECT_NE(MainmenuController{}.Stage(), 3);
        EXPECT_TRUE(screenShown(kMultiplayerScreen));
        EXPECT_FALSE(screenShown(kVersesScreen));
    }
}

TEST_F(ProgressVersusTest, FeeTableOutlivesTheMenuScene) {
    Multiplayer* menuTiers = nullptr;
    // The builder runs on each load of the menu scene and points menuTiers at the new screen.
    // Between the two loads the old screen is gone, so the pointer must not be followed there.
    engine::SceneManager::addToBuild("MainMenu", [&] {
        menuTiers = scenes::buildVersusTiers(engine::createCanvas("Menu Canvas"));
        // The rows are replaced after the screen was built, so the lookup must follow the table
        // itself and not a copy made at creation.
        menuTiers->mData = {{"a", 100}, {"b", 250}};
    });
    engine::SceneManager::addToBuild("Gameplay", [] {});
    engine::SceneManager::loadScene("MainMenu");
    frame();
    ASSERT_EQ(Multiplayer::instance, menuTiers);
    EXPECT_EQ(VersusTiers::fee(1), 250) << "the live screen's table, filled after it was made";
    menuTiers->mData[1].fee = 260;
    EXPECT_EQ(VersusTiers::fee(1), 260) << "the lookup reads the live table, not a copy";

    engine::SceneManager::loadScene("Gameplay");
    frame();
    EXPECT_EQ(Multiplayer::instance, nullptr);
    EXPECT_EQ(VersusTiers::fee(0), 100) << "the race scene still reads the fees";
    // The copy left behind has the last value, 260, and not the 250 the table started with.
    EXPECT_EQ(VersusTiers::fee(1), 260);
    EXPECT_EQ(VersusTiers::fee(2), std::nullopt) << "no such tier";

    engine::SceneManager::loadScene("MainMenu");
    frame();
    EXPECT_EQ(Multiplayer::instance, menuTiers) << "a new menu's table takes over";
    menuTiers->mData = {{"c", 70}};
    EXPECT_EQ(VersusTiers::fee(0), 70);
    // The new table has one row; a fee for tier 1 could only come from the old copy.
    EXPECT_EQ(VersusTiers::fee(1), std::nullopt);
}

// The countdown as the player sees it: what the screen shows a moment after each point.
struct Moment {
    float at;
    const char* timer;
    bool revealed;
    bool play;
};

// Ticks at 0.35, 1.0, 1.95, 3.2 (the reveal) and 4.7 s; the play button at 4.5 s. Each event is
// checked 20 ms before and after it.
const Moment kTimeline[] = {
    {0.33f, "5", false, false}, {0.37f, "4", false, false}, {0.98f, "4", false, false},
    {1.02f, "3", false, false}, {1.93f, "3", false, false}, {1.97f, "2", false, false},
    {3.18f, "2", false, false}, {3.22f, "1", true, false},  {4.48f, "1", true, false},
    {4.52f, "1", true, true},   {4.68f, "1", true, true},   {4.72f, "0", true, true},
};

TEST_F(ProgressVersusTest, CountdownRevealsTheOpponentAndThenOffersPlay) {
    // A fixed seed makes the draw the same on every run.
    engine::Random::seed(7);
    store->setString("Name", "mad max");
    MainmenuController::Cash(5000);
    tiers->OnMultiPlayerClick(1);

    // Read right after the click, more than three seconds of game time before the reveal, to show
    // that the name is stored early and only its display waits.
    const std::string drawn = store->getString("OpponentName");
    EXPECT_NE(std::find(verses->names.begin(), verses->names.end(), drawn), verses->names.end())
        << "the opponent is drawn from the name list and stored at once";
    EXPECT_EQ(verses->oppnentName->text, "searching...") << "the name shows only at the reveal";
    EXPECT_EQ(verses->yourName->text, "mad max");
    EXPECT_EQ(verses->reward->text, std::to_string(2 * tiers->mData[1].fee));
    EXPECT_EQ(verses->timer->text, "5");

    float now = 0;
    for (const Moment& m : kTimeline) {
        SCOPED_TRACE("at " + std::to_string(m.at) + " s");
        // The table gives times since the click, so only the difference is run. Steps of 2 ms put
        // ten frames into the 20 ms on either side of an event; the fixture's usual 10 ms would
        // leave two.
        seconds(m.at - now, 0.002f);
        now = m.at;
        EXPECT_EQ(verses->timer->text, m.timer);
        EXPECT_EQ(verses->oppnentName->text, m.revealed ? drawn : "searching...");
        // The star must have its final colour exactly when the name is revealed, neither before
        // nor after.
        EXPECT_EQ(verses->dullStar->color == verses->starColor, m.revealed);
        EXPECT_EQ(shown(verses->playButton.get()), m.play);
    }
    seconds(1);
    EXPECT_EQ(verses->timer->text, "0") << "the countdown stops at 0";

    tap(verses->playButton.get());
    EXPECT_EQ(store->getInt("Stage"), 3);
    EXPECT_TRUE(screenShown(2)) << "play opens the loading screen";
}

TEST_F(ProgressVersusTest, SecondShowingInOneVisitStartsWhereTheFirstEnded) {
    MainmenuController::Cash(5000);
    tiers->OnMultiPlayerClick(0);
    // Six seconds carry the first showing past its last tick at 4.7 s, so the second one starts
    // from a finished countdown.
    seconds(6);
    const std::string revealed = verses->oppnentName->text;
    menu.OpenScreen(kMultiplayerScreen);
    // With one name left the draw is certain. It also differs from the name on display, which lets
    // the checks below tell the stored opponent from the shown one.
    verses->names = {"Zed Zero"};

    tiers->OnMultiPlayerClick(0);
    EXPECT_EQ(store->getString("OpponentName"), "Zed Zero") << "a new name is drawn and stored";
    EXPECT_EQ(verses->timer->text, "0");
    frame();
    EXPECT_TRUE(shown(verses->playButton.get())) << "the bar is already full";
    seconds(5);
    EXPECT_EQ(verses->timer->text, "0");
    EXPECT_EQ(verses->oppnentName->text, revealed) << "the display keeps the earlier reveal";
}

// The countdown ends after its five ticks and not on reaching zero: from 2 they lead to 2 - 5 =
// -3, while the shipped start of 5 ends on 0. A different start value therefore needs the number
// of ticks to match.
TEST_F(ProgressVersusTest, CountdownFromTwoRunsPastZero) {
    verses->mtimer = 2;
    MainmenuController::Cash(5000);
    tiers->OnMultiPlayerClick(0);
    const std::pair<float, const char*> moments[] = {{0.37f, "1"}, {1.02f, "0"}, {1.97f, "-1"}, {3.22f, "-2"}, {4.72f, "-3"}};
    float now = 0;
    for (const auto& [at, shownValue] : moments) {
        seconds(at - now, 0.002f);
        now = at;
        EXPECT_EQ(verses->timer->text, shownValue) << "at " << at << " s";
    }
}

TEST_F(ProgressVersusTest, DrawnOpponentIsNamedOnTheVersusResultPanel) {
    store->setString("Name", "mad max");
    MainmenuController::Cash(5000);
    tiers->OnMultiPlayerClick(0);
    const std::string drawn = store->getString("OpponentName");
    // An empty name would also match a result text that was never filled in.
    ASSERT_FALSE(drawn.empty());

    // The race's win panel, shown after a versus race the player won.
    engine::GameObject* panel = engine::createUiObject(canvas, "you win")->gameObject();
    // The panel stays off until both texts are assigned, because GameEnd fills them in when it is
    // activated.
    panel->setActive(false);
    auto* end = panel->addComponent<GameEnd>();
    end->winner = engine::createText(panel, "winner", "", 40, {0, 50}, {600, 60});
    end->loser = engine::createText(panel, "loser", "", 40, {0, -50}, {600, 60});
    panel->setActive(true);
    EXPECT_EQ(end->winner->text, "mad max");
    EXPECT_EQ(end->loser->text, drawn);
}

// With nothing to draw from, the stored name is left alone and used for the reveal.
TEST_F(ProgressVersusTest, EmptyNameListKeepsTheStoredOpponent) {
    verses->names.clear();
    store->setString("OpponentName", "Old Rival");
    MainmenuController::Cash(5000);
    tiers->OnMultiPlayerClick(0);
    // Four seconds lie past the reveal at 3.2 s, so the name is on display.
    seconds(4);
    EXPECT_EQ(store->getString("OpponentName"), "Old Rival");
    EXPECT_EQ(verses->oppnentName->text, "Old Rival");
}

}  // namespace
