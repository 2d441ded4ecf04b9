// The main menu controller in the real menu scene: first run and returning player, screens
// and their events, cash, the music switch, purchases and the two ownership grants.
#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/ui/InputField.h"
#include "garage/StoreCamera.h"
#include "race/LevelComplete.h"
#include "ride/StopAI.h"
#include "race/UnlockCompleteItem.h"
#include "services/AdsManager.h"
#include "tests/menu/MenuSceneFixture.h"

using engine::Prefs;

namespace menutest {
namespace {

using MenuController = MenuSceneTest;

// Each entry to the menu before a name is confirmed puts cash back to 500, whether the stored
// amount was higher (12345) or earned in between (800). Done() ends that state, and from then on
// an entry leaves the stored cash alone.
TEST_F(MenuController, FirstRunSetsCashTo500OnEveryEntryUntilANameIsConfirmed) {
    Prefs::setInt(ProfileKeys::Cash, 12345);
    // A pointer rather than a reference, because loading the race scene ends this controller's
    // life and the variable must be pointed at the new one after the next openMenu().
    MainmenuController* menu = &openMenu();
    EXPECT_EQ(MainmenuController::Cash(), 500);
    EXPECT_EQ(menu->mainCoin->text, "500");

    Prefs::setInt(ProfileKeys::Cash, 800);  // earned in a race, before a name was given
    load("Gameplay");
    menu = &openMenu();
    EXPECT_EQ(MainmenuController::Cash(), 500) << "still a first run: cash is set, not added";

    // Confirms directly, without waiting for the name panel. The 800 is written after this call,
    // so it can survive the next entry only if that entry no longer counts as a first run.
    menu->Done();
    Prefs::setInt(ProfileKeys::Cash, 800);
    load("Gameplay");
    openMenu();
    EXPECT_EQ(MainmenuController::Cash(), 800) << "a named player keeps the cash";
}

TEST_F(MenuController, TheClassWideSlotHoldsTheLiveControllerOnlyWhileTheMenuIsLoaded) {
    MainmenuController& menu = openMenu();
    EXPECT_EQ(MainmenuController::Instance, &menu);
    EXPECT_EQ(AdsManager::Instance->CanvasObj.get(), menu.gameObject()) << "pop-ups go on the menu canvas";
    // From here on the menu reference is dead and must not be used. The checks below go only
    // through the class-wide slots.
    load("Gameplay");
    EXPECT_EQ(MainmenuController::Instance, nullptr) << "the race scene sees no menu";
    EXPECT_EQ(AdsManager::Instance->CanvasObj.get(), nullptr) << "the menu canvas it held is gone";
}

TEST_F(MenuController, FirstRunOpensTheNamePanelAfterTwoSeconds) {
    MainmenuController& menu = openMenu();
    // The two waits bracket the two-second delay: the first ends about 1.87 seconds after
    // openMenu() returns, the second about 2.07. Changing the delay means changing both.
    engine.runSeconds(1.9f - 2.0f / 60);
    EXPECT_FALSE(shown(menu.namePanel));
    engine.runSeconds(0.2f);
    EXPECT_TRUE(shown(menu.namePanel));
    EXPECT_FALSE(shown(menu.popUp)) << "no welcome-back pop-up on a first run";
}

// An empty field stores the default name and shows it in myText, while the second display keeps
// its old text. A typed name goes to the store and to both displays.
TEST_F(MenuController, ConfirmingTheNameStoresItOrMadMaxWhenNothingWasTyped) {
    struct Case {
        const char* typed;
        const char* stored;
        const char* secondDisplay;  // myName keeps its text when nothing was typed
    } cases[] = {{"", "mad max", "old"}, {"Ace Rider", "Ace Rider", "Ace Rider"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The previous case left this flag at 1. Without the reset the second pass would be a
        // returning player, for whom the name panel does not open by itself.
        Prefs::setInt(ProfileKeys::ShowName, 0);
        MainmenuController& menu = openMenu();
        engine.runSeconds(2.1f);
        ASSERT_TRUE(shown(menu.namePanel));
        auto* field = find("NameField")->getComponent<engine::InputField>();
        field->setText(c.typed);
        // A text made by the test stands in as the second display. Its starting value "old" tells
        // a display that was left alone from one that was rewritten.
        auto* second = engine::GameObject::create("Second")->addComponent<engine::Text>();
        second->text = "old";
        menu.myName = second;
        tap(button("Done"));
        EXPECT_EQ(Prefs::getString(ProfileKeys::Name), c.stored);
        EXPECT_EQ(Prefs::getInt(ProfileKeys::ShowName), 1);
        EXPECT_EQ(menu.myText->text, c.stored);
        EXPECT_EQ(second->text, c.secondDisplay);
        EXPECT_FALSE(shown(menu.namePanel));
    }
}

// The panel is opened by hand here, on a profile that already has a name. If it started from an
// empty field, DONE would store the default "mad max" over "Zed".
TEST_F(MenuController, ChangingTheNameFromTheSettingsStartsFromTheCurrentName) {
    Prefs::setInt(ProfileKeys::ShowName, 1);
    Prefs::setString(ProfileKeys::Name, "Zed");
    MainmenuController& menu = openMenu();
    menu.OpenSettingScreen();
    tap(button("ChangeName"));
    ASSERT_TRUE(shown(menu.namePanel));
    tap(button("Done"));
    EXPECT_EQ(Prefs::getString(ProfileKeys::Name), "Zed") << "DONE without typing keeps the name";
}

TEST_F(MenuController, ReturningPlayerSeesThePopUpAfterOneAndAHalfSecondsAndNoNamePanel) {
    Prefs::setInt(ProfileKeys::ShowName, 1);
    Prefs::setString(ProfileKeys::Name, "Zed");
    Prefs::setInt(ProfileKeys::Cash, 4321);
    Prefs::setInt(ProfileKeys::Rank, 7);
    MainmenuController& menu = openMenu();
    EXPECT_EQ(menu.myText->text, "Zed");
    EXPECT_EQ(menu.mainCoin->text, "4321");
    // Stops the test here if the display is missing, since the next line dereferences it.
    ASSERT_TRUE(menu.CashCount);
    EXPECT_EQ(menu.CashCount->text, "4321") << "the store's cash display";
    EXPECT_EQ(menu.rank->text, "7");
    // Brackets the 1.5-second delay of the pop-up: the checks fall at about 1.37 and 1.57 seconds
    // after openMenu() returns.
    engine.runSeconds(1.4f - 2.0f / 60);
    EXPECT_FALSE(shown(menu.popUp));
    engine.runSeconds(0.2f);
    EXPECT_TRUE(shown(menu.popUp));
    // Runs on to about 4.57 seconds, well past the two seconds at which a first run would open the
    // name panel, so a panel that was merely late would be caught.
    engine.runSeconds(3);
    EXPECT_FALSE(shown(menu.namePanel));
    EXPECT_EQ(MainmenuController::Cash(), 4321);
}

// Leaves behind the state a race can leave (time stopped, the store camera flag set, both result
// flags set) and checks that entering the menu clears it all.
TEST_F(MenuController, StartUpResumesTimeAndShowsTheMainScreen) {
    engine::Time::setTimeScale(0);  // a race left paused
    StoreCamera::isMove = true;
    // A finish line and an opponent finish kept alive from a race keep no result flags.
    auto* finish = engine::GameObject::create("Finish")->addComponent<LevelComplete>();
    auto* stop = engine::GameObject::create("AIFinish")->addComponent<StopAI>();
    // Both objects have to outlive the scene change inside openMenu(), because their flags are
    // read through these same pointers afterwards.
    engine::dontDestroyOnLoad(finish->gameObject());
    engine::dontDestroyOnLoad(stop->gameObject());
    // The slots are pointed at these two objects by hand, so that the flags checked below belong
    // to the instances the rest of the game would see.
    LevelComplete::instance = finish;
    StopAI::instance = stop;
    finish->player = true;
    stop->stop = true;
    MainmenuController& menu = openMenu();
    EXPECT_FALSE(StoreCamera::isMove);
    EXPECT_FALSE(finish->player);
    EXPECT_FALSE(stop->stop);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(menu.activeScreen(), 0);
    // The screen tests rely on this size: valid indexes run from 0 to 12, and 13 is the first one
    // outside.
    EXPECT_EQ(menu.screen.size(), 13u);
}

TEST_F(MenuController, OpenScreenShowsExactlyOneScreenAndNoneForAnIndexOutsideTheList) {
    MainmenuController& menu = openMenu();
    for (int i = 0; i < 13; ++i) {
        menu.OpenScreen(i);
        EXPECT_EQ(menu.activeScreen(), i);
    }
    // Covers the first index past the end, one further out and one before the start. An outside
    // index hides the current screen too; it is neither clamped nor ignored.
    for (int outside : {13, 20, -1}) {
        menu.OpenScreen(outside);
        for (const auto& s : menu.screen) EXPECT_FALSE(s->activeSelf()) << "index " << outside;
    }
}

// Each row pairs an open method with the screen index, title and event it must produce. Index 2
// has no row because it is reached through MultiPlayer(), which the stage test covers.
TEST_F(MenuController, ScreenOperationsWriteTheirTitlesAndEvents) {
    MainmenuController& menu = openMenu();
    struct Case {
        void (MainmenuController::*open)();
        int screen;
        const char* title;  // nullptr: unchanged
        const char* event;  // nullptr: none
    } cases[] = {
        {&MainmenuController::OpenLevelScreen, 1, "levels", "OnLevelScreen"},
        {&MainmenuController::OpenMainmenuScreen, 0, "main menu", "OnMainMenu"},
        {&MainmenuController::OpenSettingScreen, 3, "setting", nullptr},
        {&MainmenuController::OpenExitScreen, 4, nullptr, nullptr},
        {&MainmenuController::OpenStagesScreen, 5, "stages", "OnStagesScreen"},
        {&MainmenuController::OpenBikeScreen, 6, "bikes", "OnBikeStore"},
        {&MainmenuController::OpenBikeUpgrades, 7, "upgrades", "OnBikeStore"},
        {&MainmenuController::OpenPlayerStats, 8, nullptr, "OnPlayerStats"},
        {&MainmenuController::OpenInapps, 9, "inapp store", nullptr},
        {&MainmenuController::OpenModes, 10, "modes", nullptr},
        {&MainmenuController::OpenMultiplayerScreen, 11, "multiplayer", nullptr},
        {&MainmenuController::OpenVersesScreen, 12, "verses", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // Title and events are reset for each row so that nothing carries over. OpenBikeUpgrades,
        // for example, sends the same event as the row before it and would otherwise count two.
        menu.screenNameText->text = "before";
        sdk::Analytics::clearSentEvents();
        (menu.*c.open)();
        EXPECT_EQ(menu.activeScreen(), c.screen);
        EXPECT_EQ(menu.screenNameText->text, c.title ? c.title : "before");
        if (c.event) {
            EXPECT_EQ(sent(c.event), 1);
        } else {
            EXPECT_TRUE(sdk::Analytics::sentEvents().empty());
        }
    }
}

TEST_F(MenuController, BikeAndUpgradeScreensSendTheSameEventText) {
    MainmenuController& menu = openMenu();
    menu.OpenBikeScreen();
    menu.OpenBikeUpgrades();
    // Two separate events are expected even though the text is the same. The size is asserted
    // first because the lines below index into the list.
    ASSERT_EQ(sdk::Analytics::sentEvents().size(), 2u);
    EXPECT_EQ(sdk::Analytics::sentEvents()[0].name, "OnBikeStore");
    EXPECT_EQ(sdk::Analytics::sentEvents()[1].name, "OnBikeStore");
}

// StageIndex stores its argument as the mode, opens the level screen and sets its title.
// MultiPlayer stores mode 3 and opens screen 2 but leaves the title as it was.
TEST_F(MenuController, StageIndexAndMultiPlayerStoreTheModeAndOpenTheirScreens) {
    MainmenuController& menu = openMenu();
    menu.StageIndex(2);
    EXPECT_EQ(Prefs::getInt(ProfileKeys::Stage), 2);
    EXPECT_EQ(menu.activeScreen(), 1);
    EXPECT_EQ(menu.screenNameText->text, "levels");
    menu.screenNameText->text = "before";
    menu.MultiPlayer();
    EXPECT_EQ(Prefs::getInt(ProfileKeys::Stage), 3);
    EXPECT_EQ(menu.activeScreen(), 2);
    EXPECT_EQ(menu.screenNameText->text, "before");
}

TEST_F(MenuController, OverlaysOpenOverTheCurrentScreenAndClose) {
    MainmenuController& menu = openMenu();
    // Starts from screen 10 rather than the default 0, so an overlay that switched or reset the
    // screen below would be noticed.
    menu.OpenModes();
    struct Case {
        // Pointers to members let one loop drive all three overlays: the panel to look at, then
        // the methods that open and close it.
        engine::Ref<engine::GameObject> MainmenuController::*panel;
        void (MainmenuController::*open)();
        void (MainmenuController::*close)();
    } cases[] = {
        {&MainmenuController::noCashScreen, &MainmenuController::OpenNocashScreen, &MainmenuController::CloseNocashScreen},
        {&MainmenuController::popUp, &MainmenuController::Openpop, &MainmenuController::ClosePopup},
        {&MainmenuController::RestorePurchase, &MainmenuController::OnRestorePurchase, &MainmenuController::OnCloseRestore},
    };
    for (const Case& c : cases) {
        (menu.*c.open)();
        EXPECT_TRUE(shown(menu.*c.panel));
        EXPECT_EQ(menu.activeScreen(), 10) << "the screen below stays";
        (menu.*c.close)();
        EXPECT_FALSE(shown(menu.*c.panel));
    }
    menu.OpenRewardScreen();
    EXPECT_TRUE(shown(menu.dailyReward));
}

// Traced from the first-run 500: 500 + 250 = 750, then 750 - 1000 = -250. The sum is stored and
// displayed as it comes out, negative included.
TEST_F(MenuController, AddCashAddsAndRefreshesBothCashTexts) {
    MainmenuController& menu = openMenu();
    // Replaces the controller's second cash display with a text the test owns, so the refresh of
    // that display can be read directly.
    auto* second = engine::GameObject::create("CashCount")->addComponent<engine::Text>();
    menu.CashCount = second;
    menu.AddCash(250);
    EXPECT_EQ(MainmenuController::Cash(), 750);
    EXPECT_EQ(menu.mainCoin->text, "750");
    EXPECT_EQ(second->text, "750");
    menu.AddCash(-1000);
    EXPECT_EQ(MainmenuController::Cash(), -250) << "no bounds: the callers keep cash from going negative";
    EXPECT_EQ(menu.mainCoin->text, "-250");
}

TEST_F(MenuController, VideoForCashPaysOnlyWhenTheRewardIsEarned) {
    MainmenuController& menu = openMenu();
    menu.ShowVideoForCash();  // no advert ready: answered false at once
    EXPECT_EQ(MainmenuController::Cash(), 500);
    // The handler stays registered after the first answer, which is what lets the test answer once
    // more. An earned reward adds 100.
    AdsManager::Instance->ActionCallBack(true);  // the pending handler, answered again: earned
    EXPECT_EQ(MainmenuController::Cash(), 600);
    EXPECT_EQ(menu.mainCoin->text, "600");
}

// The store or the advert may answer after the player has left the menu. The handler must then pay
// into the profile without touching the controller that made the request, since that controller is
// gone.
TEST_F(MenuController, APurchaseOrRewardAnsweredAfterTheMenuClosedStillPays) {
    struct Case {
        void (MainmenuController::*request)();
        int cash;
    } cases[] = {{&MainmenuController::CrateOfCoins, 10500}, {&MainmenuController::ShowVideoForCash, 600}};
    for (const Case& c : cases) {
        MainmenuController& menu = openMenu();
        // Both expected totals count from this amount: 500 + 10000 for the crate and 500 + 100 for
        // the video.
        Prefs::setInt(ProfileKeys::Cash, 500);
        (menu.*c.request)();
        load("Gameplay");
        // Makes sure the answer below really arrives with no menu loaded; otherwise the test would
        // only repeat the ordinary case.
        ASSERT_EQ(MainmenuController::Instance, nullptr);
        AdsManager::Instance->ActionCallBack(true);
        EXPECT_EQ(MainmenuController::Cash(), c.cash);
    }
}

// The switch enables and disables the audio component itself, and just one of the two button faces
// is active at a time.
TEST_F(MenuController, MusicSwitchTogglesTheSourceAndTheTwoFaces) {
    MainmenuController& menu = openMenu();
    auto* music = menu.sound->getComponent<engine::AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying()) << "the menu music plays from the start";
    menu.SoundOff();
    EXPECT_FALSE(music->enabled());
    EXPECT_FALSE(menu.onButton->activeSelf());
    EXPECT_TRUE(menu.offButton->activeSelf());
    menu.SoundOn();
    EXPECT_TRUE(music->enabled());
    EXPECT_TRUE(menu.onButton->activeSelf());
    EXPECT_FALSE(menu.offButton->activeSelf());
}

// Compares the address strings without opening a page, so a deliberate change of address has to be
// repeated here.
TEST_F(MenuController, WebLinksAddressTheStoreAndThePrivacyPage) {
    MainmenuController& menu = openMenu();
    EXPECT_EQ(menu.moreGamesUrl(), "https://play.google.com/store/apps/developer?id=Tarnu");
    EXPECT_EQ(menu.privacyPolicyUrl(), "https://tarnugames.blogspot.com/2021/12/privacy-policy.html");
    EXPECT_EQ(menu.rateUsUrl(), "https://play.google.com/store/apps/details?id=com.tarnu.flipsidemoto");
}

// Every purchase gets two answers in turn, refused and then completed. The refusal must leave cash
// and the advert flag as they were; the completion must grant exactly what the row says.
TEST_F(MenuController, PurchasesGrantOnlyOnACompletedPurchase) {
    struct Case {
        void (MainmenuController::*buy)();
        const char* sku;
        int cash;       // after a completed purchase, from 500
        bool adsGone;
    } cases[] = {
        {&MainmenuController::BagOfcoins, "com.tarnu.bagofcoins", 5500, false},
        {&MainmenuController::CrateOfCoins, "com.tarnu.crateofcoins", 10500, false},
        {&MainmenuController::TruckloadOfCoins, "com.tarnu.truckloadofcoins", 50500, false},
        {&MainmenuController::Removeads, "com.tarnu.removeads", 500, true},
        {&MainmenuController::UnlockAll, "com.tarnu.unlockall", 500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sku);
        // Earlier rows leave their grants behind: Removeads sets the advert flag, which would
        // break the refusal check of UnlockAll. Cash needs no reset, because no name is confirmed
        // here and each openMenu() sets it to 500 again.
        Prefs::setInt(ProfileKeys::RemoveAds, 0);
        Prefs::setInt(ProfileKeys::Modes, 0);
        MainmenuController& menu = openMenu();
        (menu.*c.buy)();
        EXPECT_EQ(MainmenuController::Cash(), 500) << "nothing before the store answers";
        AdsManager::Instance->ActionCallBack(false);
        EXPECT_EQ(MainmenuController::Cash(), 500);
        EXPECT_EQ(Prefs::getInt(ProfileKeys::RemoveAds), 0);
        AdsManager::Instance->ActionCallBack(true);
        EXPECT_EQ(MainmenuController::Cash(), c.cash);
        // The menu is still open when the answer comes, so the grant must also refresh the text on
        // screen, not just the stored cash.
        EXPECT_EQ(menu.mainCoin->text, std::to_string(c.cash));
        EXPECT_EQ(Prefs::getInt(ProfileKeys::RemoveAds), c.adsGone ? 1 : 0);
        // Comparing the method pointer singles out the one row that also opens the modes, by
        // storing 2.
        EXPECT_EQ(Prefs::getInt(ProfileKeys::Modes), c.buy == &MainmenuController::UnlockAll ? 2 : 0);
    }
}

// ---------------------------------------------------------------- ownership grants

std::set<std::string> keysSet(engine::PrefStore& store) {
    // A copy, not a view: the caller needs the keys as they were before a grant, to compare with
    // those after it.
    std::set<std::string> out;
    for (const std::string& k : store.keys()) out.insert(k);
    return out;
}

// Runs the grants against an in-memory profile without loading the menu scene. A test can
// therefore state the exact set of keys a grant adds.
class MenuGrants : public ::testing::Test {
protected:
    MenuGrants() : store_(engine::PrefStore::openInMemory()), scope_(store_) {}
    // The keys a grant adds to the store.
    std::set<std::string> written(const std::function<void()>& grant) { return writtenTo(*store_, grant); }
    // Reports only keys that did not exist before the grant. A key that was merely rewritten is
    // not listed, so the tests read the values separately. The store passed in must be the one
    // Prefs is using at that moment, or the grant's writes go unseen.
    static std::set<std::string> writtenTo(engine::PrefStore& store, const std::function<void()>& grant) {
        const std::set<std::string> before = keysSet(store);
        grant();
        std::set<std::string> out;
        for (const std::string& k : keysSet(store))
            if (!before.count(k)) out.insert(k);
        return out;
    }
    // Declaration order matters: members are built from top to bottom, so the store exists before
    // the scope that uses it, and both before the controller. Destruction runs the other way
    // round.
    std::shared_ptr<engine::PrefStore> store_;
    Prefs::Scope scope_;
    MainmenuController menu;  // the grants only write the profile
};

// All part keys of one bike: four levels times four parts, 16 keys. For bike 0 they include
// "0Body0Purchased" and "0Rfork3Purchased".
std::set<std::string> wholeBike(int b) {
    std::set<std::string> keys;
    for (int l = 0; l < 4; ++l)
        for (const char* part : {"Body", "Engine", "Ffork", "Rfork"})
            keys.insert(std::to_string(b) + part + std::to_string(l) + "Purchased");
    return keys;
}

// The expected set holds 4 fixed keys plus 17 for each of four bikes (one for the bike, 16 for its
// parts), 72 in all. Comparing whole sets makes an extra key fail as surely as a missing one.
TEST_F(MenuGrants, UnlockAllItemsOwnsFourBikesWithAllPartsButNoWheels) {
    std::set<std::string> expected = {"Modes", "Desert_Unlock", "Snow_Unlock", "Ship_Unlock"};
    for (int b = 0; b < 4; ++b) {
        expected.insert("Bike" + std::to_string(b) + "Purchased");
        for (const auto& k : wholeBike(b)) expected.insert(k);
    }
    EXPECT_EQ(written([this] { menu.UnlockAllItems(); }), expected);
    // Bike and part keys all hold 1. The mode key and the three unlock keys hold other values, so
    // they are skipped here and checked below.
    for (const std::string& k : expected)
        if (k != "Modes" && k.find("_Unlock") == std::string::npos) {
            EXPECT_EQ(Prefs::getInt(k), 1) << k;
        }
    EXPECT_EQ(Prefs::getInt("Modes"), 2);
    for (const char* k : {"Desert_Unlock", "Snow_Unlock", "Ship_Unlock"}) EXPECT_EQ(Prefs::getInt(k), 10) << k;
    for (int u = 0; u < 8; ++u) EXPECT_FALSE(Prefs::hasKey(ProfileKeys::wheelPurchased(u)));
}

// Maps each item number to the keys it grants. Most numbers give a single part, while 5, 9, 12 and
// 13 give every part of bikes 0 to 3. Numbers 10 and 11 share a key, and 0, 14 and -1 grant
// nothing.
TEST_F(MenuGrants, UpgradesUnlockFreeGrantsOnlyTheCurrentItemNumbersParts) {
    struct Case {
        int itemNo;
        std::set<std::string> keys;
    };
    const Case cases[] = {
        {0, {}},
        {1, {"0Body1Purchased"}},
        {2, {"0Engine1Purchased"}},
        {3, {"0Body2Purchased"}},
        {4, {"0Engine2Purchased"}},
        {5, wholeBike(0)},
        {6, {"1Body1Purchased"}},
        {7, {"1Engine1Purchased"}},
        {8, {"1Engine2Purchased"}},
        {9, wholeBike(1)},
        {10, {"2Body1Purchased"}},
        {11, {"2Body1Purchased"}},
        {12, wholeBike(2)},
        {13, wholeBike(3)},
        {14, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemNo);
        // Each case needs an empty store, since only new keys are reported. In a shared one, item
        // 5 would show 12 keys instead of 16, because items 1 to 4 had already added four of them.
        const auto store = engine::PrefStore::openInMemory();
        Prefs::Scope scope(store);
        // Set before writtenTo takes its first snapshot, so that anything stored by choosing the
        // item could not be mistaken for part of the grant.
        UnlockCompleteItem::itemNo(c.itemNo);
        EXPECT_EQ(writtenTo(*store, [this] { menu.UpgradesUnlockFree(); }), c.keys);
        for (const std::string& k : c.keys) EXPECT_EQ(Prefs::getInt(k), 1) << k;
    }
}

// Here both grants go to the same store, as in play. Item 10 adds "2Body1Purchased"; item 11
// grants that same key, so the difference is empty.
TEST_F(MenuGrants, ItemEleventGrantsNothingBeyondWhatTenGranted) {
    UnlockCompleteItem::itemNo(10);
    menu.UpgradesUnlockFree();
    UnlockCompleteItem::itemNo(11);
    EXPECT_TRUE(written([this] { menu.UpgradesUnlockFree(); }).empty());
}

}  // namespace
}  // namespace menutest
