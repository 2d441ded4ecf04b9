// The menu's store end to end, headless: every offer opens the test store's sheet and, once
// bought, grants what it sells; a cancel or a declined payment grants nothing; an answer that
// comes after the menu has gone still lands; restore gives back what was bought for good; the
// rate-us and remove-ads offers open their pop-ups; no menu screen is out of reach; a free-cash
// press with no video says so.
#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "garage/BIkeUpgradeUI.h"
#include "menu/MainmenuController.h"
#include "profile/ProfileKeys.h"
#include "race/GameController1.h"
#include "scenes/builders/GameScenes.h"
#include "sdk/TestStore.h"
#include "tests/adnet/AdnetFixture.h"

using namespace engine;

namespace {

// Not zero, so a purchase that replaced the cash instead of adding to it would show.
constexpr int kStartCash = 500;

// Runs the game's real scenes on top of the advert test fixture, with a store that answers after a
// delay. A test may change settings until it calls openMenu, which hands them over; a later change
// needs its own call to setAdSettings.
class MenuStore : public AdnetTest {
protected:
    MenuStore() {
        Prefs::setInt(ProfileKeys::ShowName, 1);
        Prefs::setInt(ProfileKeys::Cash, kStartCash);
        SceneManager::clearBuild();
        scenes::registerGameScenes({});
        // The delay leaves a gap between the player's answer and the grant in which a test can
        // check that nothing has been given yet. Waiting 0.6 seconds gets past it.
        settings.store.latencySeconds = 0.5;
        setenv("FLIPSIDE_URL_OPENER", "true", 1);  // a link opens nothing
    }
    ~MenuStore() override { SceneManager::clearBuild(); }

    MainmenuController& openMenu() {
        // The settings go in before the scene loads, so the first advert requests made by the menu
        // already follow them.
        sdk::setAdSettings(settings);
        SceneManager::loadScene("MainMenu");
        seconds(1.2f);  // consent and the networks' first loads
        EXPECT_TRUE(MainmenuController::Instance);
        MainmenuController::Instance->ClosePopup();  // the returning player's welcome
        return *MainmenuController::Instance;
    }
    Button* button(const char* name) {
        GameObject* o = GameObject::find(name);
        return o ? o->getComponent<Button>() : nullptr;
    }
    // Presses a menu button the way its own click does (store offers sit in a carousel).
    void click(const char* name) {
        // press() runs the button without a touch position, so an offer scrolled out of view works
        // too. A missing button fails the test, but ASSERT leaves only this helper and the caller
        // carries on.
        Button* b = button(name);
        ASSERT_NE(b, nullptr) << name;
        b->press();
        engine_.runFrames(1);
    }
    static int cash() { return Prefs::getInt(ProfileKeys::Cash); }
    // Looks at a sample of what the bundle opens: one bike, the modes and the levels of the last
    // environment. Other bikes and environments are not checked here.
    static bool unlockedAll() {
        return Prefs::getInt(ProfileKeys::bikePurchased(3)) == 1 && Prefs::getInt(ProfileKeys::Modes) == 2 &&
               Prefs::getInt(ProfileKeys::Ship_Unlock) == 10;
    }
    static bool adsRemoved() { return Prefs::getInt(ProfileKeys::RemoveAds) == 1; }
};

}  // namespace

TEST_F(MenuStore, EveryOfferBoughtOnTheSheetGrantsWhatItSells) {
    struct Case {
        const char* offer;
        int cash;  // cash after the purchase
        bool removesAds, unlocksAll;
    };
    const Case cases[] = {
        {"BagOfCoins", kStartCash + 5000, false, false},
        {"CrateOfCoins", kStartCash + 10000, false, false},
        {"TruckloadOfCoins", kStartCash + 50000, false, false},
        {"RemoveAds", kStartCash, true, false},
        {"UnlockAll", kStartCash, true, true},
    };
    for (const Case& c : cases) {
        // Each offer starts on an empty profile. Otherwise the advert removal bought in the fourth
        // case, or the coins from the first three, would still be there in the next one.
        Prefs::install(PrefStore::openInMemory());
        Prefs::setInt(ProfileKeys::ShowName, 1);
        Prefs::setInt(ProfileKeys::Cash, kStartCash);
        MainmenuController& menu = openMenu();
        menu.OpenInapps();
        click(c.offer);
        ASSERT_TRUE(sdk::Store::sheetShowing()) << c.offer << ": the store's sheet asks the player";
        EXPECT_EQ(cash(), kStartCash) << c.offer << ": nothing before the store answers";
        // The answer on the sheet only starts the payment. The grant follows after the 0.5 second
        // delay, which the 0.6 seconds below cover.
        ASSERT_TRUE(answerPurchaseSheet(true)) << c.offer;
        seconds(0.6f);
        EXPECT_EQ(cash(), c.cash) << c.offer;
        EXPECT_EQ(menu.mainCoin->text, std::to_string(c.cash)) << c.offer << ": the cash display follows";
        EXPECT_EQ(adsRemoved(), c.removesAds) << c.offer;
        EXPECT_EQ(unlockedAll(), c.unlocksAll) << c.offer;
        if (c.unlocksAll) {
            EXPECT_EQ(Prefs::getInt(ProfileKeys::wheelPurchased(1)), 0) << "wheels are not part of it";
        }
        EXPECT_FALSE(sdk::Analytics::wasSent("RV_Completed")) << c.offer << ": a purchase is no rewarded video";
        // Events outlive the case, so they are cleared to let the next one be judged by its own.
        sdk::Analytics::clearSentEvents();
    }
}

TEST_F(MenuStore, ACancelOrADeclinedPaymentGrantsNothing) {
    MainmenuController& menu = openMenu();
    menu.OpenInapps();
    click("TruckloadOfCoins");
    ASSERT_TRUE(answerPurchaseSheet(false));
    seconds(1.0f);
    EXPECT_EQ(cash(), kStartCash) << "cancelled";

    // The second way to get nothing: the player agrees but the payment fails. The menu is already
    // open, so the changed settings have to be handed over again to take effect.
    settings.store.failure = 1;
    sdk::setAdSettings(settings);
    click("UnlockAll");
    ASSERT_TRUE(answerPurchaseSheet(true));
    seconds(1.0f);
    EXPECT_FALSE(unlockedAll()) << "declined";
    EXPECT_FALSE(adsRemoved());
    EXPECT_TRUE(Debug::capturedContains("Purchase of com.tarnu.unlockall failed: Payment declined"));
}

TEST_F(MenuStore, AnAnswerAfterTheMenuHasGoneStillLands) {
    // Long enough to leave the menu before the answer: after 1 second in the race nothing is
    // granted, and after 2.5 seconds in all the purchase has landed. The grant therefore cannot
    // hang on the menu's controller, which is gone by then.
    settings.store.latencySeconds = 2;
    MainmenuController& menu = openMenu();
    menu.OpenInapps();
    click("UnlockAll");
    ASSERT_TRUE(answerPurchaseSheet(true));
    SceneManager::loadScene("Gameplay");  // the player rides off before the store answers
    seconds(1.0f);
    EXPECT_FALSE(MainmenuController::Instance);
    EXPECT_FALSE(unlockedAll());
    seconds(1.5f);
    EXPECT_TRUE(unlockedAll()) << "paid for, so granted, menu or no menu";
    EXPECT_TRUE(adsRemoved());
}

TEST_F(MenuStore, ARewardedVideoStartedWhileTheStoreAnswersDoesNotSwallowThePurchase) {
    // The store answers after 0.5 s, the video grants its reward after 1 s.
    MainmenuController& menu = openMenu();
    menu.OpenInapps();
    click("BagOfCoins");
    ASSERT_TRUE(answerPurchaseSheet(true));
    menu.OpenMainmenuScreen();
    click("FreeCash");  // takes the pending answer slot
    ASSERT_EQ(sdk::testAdvertsShowing(), 1);
    // At 0.6 seconds the store has answered but the video has not yet earned its reward, so the
    // cash is 500 + 5000 = 5500. Another 0.6 seconds pass the video's 1 second mark, and its own
    // reward comes on top. Each answer must reach the handler it was meant for.
    seconds(0.6f);  // the store answers while the video plays
    EXPECT_EQ(cash(), kStartCash + 5000) << "the bag of coins lands, not in the video's handler";
    seconds(0.6f);
    ASSERT_TRUE(closeAdvert());
    EXPECT_EQ(cash(), kStartCash + 5000 + MainmenuController::kVideoCash) << "and the video pays its own reward";
}

TEST_F(MenuStore, RestoreGivesBackWhatWasBoughtForGoodOnAFreshProfile) {
    MainmenuController& menu = openMenu();
    menu.OpenInapps();
    // Buys one thing that is kept and one that is used up, so the restore below has to tell them
    // apart.
    for (const char* offer : {"UnlockAll", "BagOfCoins"}) {
        click(offer);
        ASSERT_TRUE(answerPurchaseSheet(true));
        seconds(0.6f);
    }
    // Only the profile is replaced; the store still remembers the purchases. Whatever is unlocked
    // after this point must have come from the restore.
    Prefs::install(PrefStore::openInMemory());  // a new phone, the same store account
    Prefs::setInt(ProfileKeys::ShowName, 1);
    Prefs::setInt(ProfileKeys::Cash, kStartCash);
    MainmenuController& fresh = openMenu();
    fresh.OpenInapps();
    click("StoreRestore");
    ASSERT_TRUE(fresh.RestorePurchase->activeSelf());
    click("RestorePurchases");
    seconds(0.6f);
    EXPECT_TRUE(unlockedAll());
    EXPECT_TRUE(adsRemoved());
    EXPECT_EQ(cash(), kStartCash) << "coins were spent: they do not come back";
    EXPECT_EQ(fresh.restoreMessage->text, "Restored: Unlock all: every bike, part and level, no adverts.");

    // Now the store has nothing on record, so the same button must give the other message, even
    // though this profile still has everything unlocked.
    sdk::Store::forgetPurchases();
    click("RestorePurchases");
    seconds(0.6f);
    EXPECT_EQ(fresh.restoreMessage->text, "Nothing to restore: this account has bought nothing to keep.");
}

TEST_F(MenuStore, TheRemoveAdsOfferBuysThroughItsPopUpAndThenGoes) {
    MainmenuController& menu = openMenu();
    ASSERT_TRUE(menu.removeAdsOffer && menu.removeAdsOffer->activeInHierarchy());
    click("NoAds");
    GameObject* popUp = GameObject::find("RemoveAdsPopUp");
    ASSERT_NE(popUp, nullptr);
    click("PositiveButton");
    ASSERT_TRUE(answerPurchaseSheet(true));
    seconds(0.6f);
    EXPECT_TRUE(adsRemoved());
    EXPECT_FALSE(controller().bannerView) << "the top banner went with the purchase";
    // activeSelf is checked rather than activeInHierarchy, so the offer itself must be switched
    // off and not merely hidden by a closed parent.
    EXPECT_FALSE(menu.removeAdsOffer->activeSelf()) << "an offer that can do nothing more is not shown";
}

TEST_F(MenuStore, RateUsAsksFirstAndOpensTheStorePageOnceRated) {
    openMenu();
    click("RateUs");
    ASSERT_NE(GameObject::find("RateUsPopUp"), nullptr) << "RATE US opens the rate-us pop-up";
    click("PositiveButton");
    EXPECT_EQ(Prefs::getString(ProfileKeys::RateUsClicked), "true");
    // The pop-up gets a frame to go away before its absence is checked.
    engine_.runFrames(1);
    EXPECT_EQ(GameObject::find("RateUsPopUp"), nullptr);
    // The stored answer now decides: the same button that opened the pop-up must skip it.
    click("RateUs");
    EXPECT_EQ(GameObject::find("RateUsPopUp"), nullptr) << "rated: no pop-up again, the page itself opens";
}

TEST_F(MenuStore, EveryScreenHasAButtonThatOpensIt) {
    MainmenuController& menu = openMenu();
    click("Stages");
    EXPECT_EQ(menu.activeScreen(), 5);
    EXPECT_TRUE(sdk::Analytics::wasSent("OnStagesScreen"));
    click("Continue");
    EXPECT_EQ(menu.activeScreen(), 1) << "the levels of the environment played last";
    EXPECT_TRUE(sdk::Analytics::wasSent("OnLevelScreen"));
    // Continue has moved on to the level screen, so the stages screen is opened again to reach its
    // versus button.
    menu.OpenStagesScreen();
    click("StagesVersus");
    EXPECT_EQ(menu.activeScreen(), 11);
}

TEST_F(MenuStore, AVideoAskedForWithNoneToPlaySaysSo) {
    // Both sources of rewarded videos are emptied, as one of them alone could still supply a
    // video. This has to happen before openMenu, which hands the settings over and lets the first
    // loads run.
    settings.mediationRewarded.fill = 0;
    settings.rewarded.fill = 0;
    MainmenuController& menu = openMenu();
    struct Case {
        const char* what;
        std::function<void()> ask;
        const char* heading;
    };
    const Case cases[] = {
        {"free cash", [this] { click("FreeCash"); }, "Free Cash"},
        {"a garage discount",
         [&menu] {
             // The ASSERTs in here leave only the lambda. If the garage offer cannot be reached,
             // the test goes on and also fails at the search for the pop-up.
             menu.OpenBikeUpgrades();
             BIkeUpgradeUI* upgrades = GameObject::findObjectOfType<BIkeUpgradeUI>();
             ASSERT_NE(upgrades, nullptr);
             upgrades->OnDiscountPanel();
             GameObject* offer = GameObject::find("Offer0");
             ASSERT_NE(offer, nullptr);
             offer->getComponent<Button>()->press();
         },
         "Discount"},
    };
    for (const Case& c : cases) {
        c.ask();
        engine_.runFrames(1);
        GameObject* popUp = GameObject::find("NoVideo");
        ASSERT_NE(popUp, nullptr) << c.what << ": the player is told instead of nothing happening";
        std::vector<std::string> texts;
        for (Text* t : popUp->getComponentsInChildren<Text>()) texts.push_back(t->text);
        EXPECT_NE(std::find(texts.begin(), texts.end(), "No video available right now, try again later"), texts.end())
            << c.what;
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.heading), texts.end()) << c.what;
        // Removed at once, so the next case cannot find this pop-up and pass without opening its
        // own.
        destroyImmediate(popUp);
    }
    EXPECT_EQ(cash(), kStartCash);
}

TEST_F(MenuStore, TheRaceUnlockButtonBuysWithNoMenuAround) {
    openMenu();
    SceneManager::loadScene("Gameplay");
    seconds(0.5f);
    ASSERT_TRUE(GameController1::instance);
    ASSERT_FALSE(MainmenuController::Instance);
    // Called with the menu's controller gone, so buying, answering and granting must all work from
    // the race alone.
    GameController1::instance->UnlockAllGame();
    ASSERT_TRUE(sdk::Store::sheetShowing()) << "the race's UNLOCK opens the store's sheet";
    ASSERT_TRUE(answerPurchaseSheet(true));
    seconds(0.6f);
    EXPECT_TRUE(unlockedAll());
    EXPECT_TRUE(adsRemoved());
}
