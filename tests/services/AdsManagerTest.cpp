// The ads manager's contracts: one live instance, the pending result callback, the
// remove-ads flag, the purchase entry point and analytics.
#include <optional>

#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "profile/ProfileKeys.h"
#include "sdk/Platform.h"
#include "services/InappManager.h"
#include "tests/services/ServicesFixture.h"

using namespace engine;

using AdsManagerLifecycle = ServicesTest;

// The Gameplay scene builds nothing, while each load of MainMenu makes another manager object. The
// first manager therefore has to outlive a scene without one and also win against the newcomers.
TEST_F(AdsManagerLifecycle, OneInstanceSurvivesMenuReloadsAndTheCopyRemovesItself) {
    SceneManager::clearBuild();
    SceneManager::addToBuild("MainMenu", [] { createAdsManagerObject(); });
    SceneManager::addToBuild("Gameplay", [] {});
    SceneManager::loadScene("MainMenu");
    // Frames run before the state is read, so the scene's builder and the removal of a copy have
    // taken effect by then.
    engine_.runFrames(2);
    AdsManager* first = AdsManager::Instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "AdsManager");
    EXPECT_NE(first->iap.get(), nullptr) << "the InappManager beside it is looked up";
    EXPECT_EQ(first->iap.get(), first->getComponent<InappManager>());

    // The order matters: first a scene that makes no manager, then a return that makes a copy,
    // then the menu loaded straight over itself.
    for (const char* scene : {"Gameplay", "MainMenu", "MainMenu"}) {
        SceneManager::loadScene(scene);
        engine_.runFrames(2);
        EXPECT_EQ(AdsManager::Instance.get(), first) << "after loading " << scene;
        int managers = 0;
        // The comparison adds 1 for each object holding an AdsManager, so a copy that stayed would
        // make the sum 2 whatever its object is called.
        for (GameObject* o : GameObject::allLoaded(true)) managers += o->getComponent<AdsManager>() != nullptr;
        EXPECT_EQ(managers, 1) << "after loading " << scene << ": the copy removed itself";
    }
}

// Creating the copy succeeds even while another manager lives; the copy goes away during the next
// frame. Code that creates one must not keep the raw pointer past that frame.
TEST_F(AdsManagerLifecycle, ASecondObjectWhileOneLivesIsGoneAfterTheFrame) {
    AdsManager& live = ads();
    GameObject* copy = createAdsManagerObject();
    ASSERT_NE(copy, nullptr);
    // The Ref turns false once its object is destroyed, whereas the raw pointer would dangle after
    // the frame.
    const Ref<GameObject> copyRef(copy);
    engine_.runFrames(1);
    EXPECT_FALSE(copyRef) << "the second copy destroys its own object";
    EXPECT_EQ(AdsManager::Instance.get(), &live);
}

// ---- the pending result callback ----

namespace {

// Records what each of two callbacks received.
struct Calls {
    // Values are kept in the order received, so a missing, repeated or misdirected answer shows up
    // as a different list.
    std::vector<bool> a, b;
    // The lambda holds a pointer to this Calls, so the object must be alive whenever the manager
    // runs the callback.
    std::function<void(bool)> first() { return [this](bool v) { a.push_back(v); }; }
    std::function<void(bool)> second() { return [this](bool v) { b.push_back(v); }; }
};

}  // namespace

using AdsManagerRewarded = ServicesTest;

// The manager has a single slot for the pending callback, shared by Rewarded and IAP. One manager
// serves all rows, so the loop empties its state before running each row's steps.
TEST_F(AdsManagerRewarded, CallbackTable) {
    struct Case {
        const char* what;
        std::function<void(AdsManager&, Calls&)> steps;
        std::vector<bool> a, b;
        // Counts RV_Completed events: a true outcome sends one, a false outcome none, and the
        // answer to a purchase none either.
        int rvCompleted;
    };
    const Case cases[] = {
        {"no advert ready: false at once",
         [](AdsManager& m, Calls& c) { m.Rewarded(c.first()); }, {false}, {}, 0},
        {"the callback stays stored after it was called",
         [](AdsManager& m, Calls& c) {
             // With no advert ready this line already delivers false. The two answers that follow
             // go to the same callback, giving {false, true, false}, and the single true sends one
             // event.
             m.Rewarded(c.first());
             m.ActionCallBack(true);
             m.ActionCallBack(false);
         },
         {false, true, false}, {}, 1},
        {"the next request replaces it",
         [](AdsManager& m, Calls& c) {
             m.Rewarded(c.first());
             // The second callback gets its own immediate false and then the true, so b is {false,
             // true} while a stays at {false}.
             m.Rewarded(c.second());
             m.ActionCallBack(true);
         },
         {false}, {false, true}, 1},
        {"IAP records the callback and calls nothing before the store answers",
         [](AdsManager& m, Calls& c) { m.IAP("remove_ads", c.first()); }, {}, {}, 0},
        {"a purchase answer reaches the IAP callback and is no rewarded video",
         [](AdsManager& m, Calls& c) {
             m.IAP("remove_ads", c.first());
             m.ActionCallBack(true);
         },
         {true}, {}, 0},
        {"a rewarded request after IAP replaces the purchase callback",
         [](AdsManager& m, Calls& c) {
             m.IAP("remove_ads", c.first());
             // The purchase callback hears nothing, not even the immediate false. The later true
             // counts as a rewarded video again, so the request also ends the purchase state left
             // by IAP.
             m.Rewarded(c.second());
             m.ActionCallBack(true);
         },
         {}, {false, true}, 1},
        {"no callback stored: an answer still sends the event",
         [](AdsManager& m, Calls&) { m.ActionCallBack(true); }, {}, {}, 1},
    };
    for (const Case& c : cases) {
        sdk::Store::clearSession();  // no sheet or store answer of the case before
        AdsManager& m = ads();
        // The callback of the row before would otherwise still be stored, and the last row depends
        // on the slot being empty.
        m.temp = nullptr;
        // Cleared after ads() has run its frame and just before the steps, so the count covers
        // this row alone.
        sdk::Analytics::clearSentEvents();
        Calls calls;
        c.steps(m, calls);
        EXPECT_EQ(calls.a, c.a) << c.what;
        EXPECT_EQ(calls.b, c.b) << c.what;
        int sent = 0;
        for (const auto& e : sdk::Analytics::sentEvents()) sent += e.name == "RV_Completed";
        EXPECT_EQ(sent, c.rvCompleted) << c.what;
    }
}

TEST_F(AdsManagerRewarded, NoAdvertAnswersFalseBeforeRewardedReturns) {
    AdsManager& m = ads();
    // An optional tells "not called yet" apart from "called with false", which a plain bool could
    // not.
    std::optional<bool> answer;
    m.Rewarded([&](bool v) { answer = v; });
    ASSERT_TRUE(answer.has_value()) << "answered before Rewarded returned";
    EXPECT_FALSE(*answer);
    EXPECT_FALSE(m.IsAdShow) << "no advert was shown";
    EXPECT_FALSE(sdk::Analytics::wasSent("RV_Completed"));
}

// The event is wrapped as an ordinary pending callback: the false outcome leaves it unrun but
// stored, and the later true runs it.
TEST_F(AdsManagerRewarded, EventFormRunsTheEventOnlyWhenEarned) {
    AdsManager& m = ads();
    auto event = std::make_shared<UiEvent<>>();
    int runs = 0;
    event->addListener([&] { ++runs; });
    m.Rewarded(event);
    EXPECT_EQ(runs, 0) << "no advert: the outcome is false";
    m.ActionCallBack(true);
    EXPECT_EQ(runs, 1);
    // A null event still replaces the stored one. If the old event had stayed pending, the next
    // true would raise runs to 2.
    m.Rewarded(std::shared_ptr<UiEvent<>>());  // no event: an outcome is harmless
    m.ActionCallBack(true);
    EXPECT_EQ(runs, 1);
}

// The purchase callback is called neither by DummyReward itself nor by the answer after it, so the
// list stays empty.
TEST_F(AdsManagerRewarded, DummyRewardReplacesThePendingCallback) {
    AdsManager& m = ads();
    Calls calls;
    m.IAP("sku", calls.first());
    m.DummyReward();
    m.ActionCallBack(true);
    EXPECT_TRUE(calls.a.empty());
}

// IsAdShow goes up as soon as IAP is called, before the store has answered. The price text is the
// same for each sku tried, including the empty one.
TEST_F(AdsManagerRewarded, IapBlocksTheNextAppOpenAdvertAndHasAFixedPrice) {
    AdsManager& m = ads();
    EXPECT_FALSE(m.IsAdShow);
    m.IAP("com.tarnu.removeads", [](bool) {});
    EXPECT_TRUE(m.IsAdShow);
    for (const char* sku : {"com.tarnu.removeads", "com.tarnu.unlockall", ""}) EXPECT_EQ(m.LoaclPrice(sku), "$ 2.99");
}

// ---- remove ads ----

using AdsManagerRemoveAds = ServicesTest;

TEST_F(AdsManagerRemoveAds, FlagReadsTrueOnlyForOne) {
    struct Case {
        std::optional<int> stored;
        bool removed;
    };
    // The values 2 and -1 catch a reading that treats any nonzero number as true.
    const Case cases[] = {{std::nullopt, false}, {0, false}, {1, true}, {2, false}, {-1, false}};
    AdsManager& m = ads();
    for (const Case& c : cases) {
        // A new store for each row keeps the unset case really unset. The same manager must see
        // the new value, so it has to read the profile on each call instead of caching it.
        Prefs::install(PrefStore::openInMemory());
        if (c.stored) Prefs::setInt(ProfileKeys::RemoveAds, *c.stored);
        EXPECT_EQ(m.RemoveAds(), c.removed) << (c.stored ? std::to_string(*c.stored) : "unset");
    }
}

TEST_F(AdsManagerRemoveAds, WritingStoresOneOrZero) {
    AdsManager& m = ads();
    m.RemoveAds(true);
    // The default of -5 would come back if nothing had been written, which keeps a missing key
    // distinct from a stored 0.
    EXPECT_EQ(Prefs::getInt(ProfileKeys::RemoveAds, -5), 1);
    EXPECT_TRUE(m.RemoveAds());
    m.RemoveAds(false);
    EXPECT_EQ(Prefs::getInt(ProfileKeys::RemoveAds, -5), 0);
    EXPECT_FALSE(m.RemoveAds());
}

TEST_F(AdsManagerRemoveAds, RemovedAdsStopInterstitialsButNotRewardedAdverts) {
    AdsManager& m = ads();
    // This first request shows that the path works while adverts are on; without it, an unchanged
    // counter later would prove nothing.
    m.Intersitial();
    EXPECT_EQ(sdk::AdMediation::counters().interstitialLoads, 1) << "no interstitial ready: one is loaded";
    EXPECT_EQ(countLines("Interstitial"), 1);

    m.RemoveAds(true);
    // The line logged by the first request must go, or the count of 0 below would fail.
    Debug::clearCapture();
    m.Intersitial();
    m.Banner(true);
    m.Rect(true);
    EXPECT_EQ(sdk::AdMediation::counters().interstitialLoads, 1) << "nothing asked of the network";
    EXPECT_EQ(countLines("Interstitial"), 0);

    std::optional<bool> answer;
    m.Rewarded([&](bool v) { answer = v; });
    // An unset optional would mean the flag had swallowed the request. The false is the usual
    // answer when no advert is ready.
    EXPECT_EQ(answer, std::optional<bool>(false)) << "rewarded adverts ignore the flag";
}

TEST_F(AdsManagerRemoveAds, RemoveAdsOfferOnlyWhileAdvertsAreOn) {
    // Pop-ups need the manager's canvas, so it must exist before the first offer.
    canvas();
    AdsManager& m = ads();
    m.ShowRemoveAdsPopUp();
    EXPECT_NE(GameObject::find("RemoveAdsPopUp"), nullptr);
    // Removed at once, so the search after the second offer cannot find this one.
    destroyImmediate(GameObject::find("RemoveAdsPopUp"));

    m.RemoveAds(true);
    m.ShowRemoveAdsPopUp();
    EXPECT_EQ(GameObject::find("RemoveAdsPopUp"), nullptr);
    EXPECT_EQ(countLines("Remove Ads has been purchased, No need to show this pop up any more"), 1);
}

// ---- analytics ----

using AdsManagerAnalytics = ServicesTest;

TEST_F(AdsManagerAnalytics, EventsBeforeTheFirstFrameAreDropped) {
    // Skips the frame that ads() normally runs, because analytics is initialised in that frame.
    AdsManager& m = ads(/*started*/ false);
    EXPECT_FALSE(m.analyticsInitialized);
    m.CustomEvent("Desert_LVL_1_Start");
    EXPECT_FALSE(sdk::Analytics::wasSent("Desert_LVL_1_Start"));
    EXPECT_TRUE(analyticsLines().empty());

    engine_.runFrames(1);
    EXPECT_TRUE(m.analyticsInitialized);
    m.CustomEvent("Desert_LVL_1_Start");
    // The same name is used twice on purpose: an early event that was queued and sent later would
    // make two lines.
    EXPECT_EQ(eventLinesNamed("Desert_LVL_1_Start").size(), 1u) << "the first, early event stays dropped";
}

TEST_F(AdsManagerAnalytics, InitialisationWritesItsRecordsInOrder) {
    ads();
    const auto lines = analyticsLines();
    // Stops the test here on a short log, since the lines below index up to 3.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["type"], "collection");
    EXPECT_EQ(lines[0]["enabled"], true);
    EXPECT_EQ(lines[1]["type"], "user_property");
    EXPECT_EQ(lines[1]["name"], "sign_up_method");
    EXPECT_FALSE(lines[1]["value"].get<std::string>().empty());
    EXPECT_EQ(lines[2]["type"], "user_id");
    EXPECT_EQ(lines[2]["value"], sdk::Platform::deviceUniqueIdentifier());
    EXPECT_EQ(lines[3]["type"], "session_timeout");
    // The session timeout is in seconds: 1800 is 30 minutes.
    EXPECT_EQ(lines[3]["seconds"], 1800);
    EXPECT_EQ(countLines("Set user properties."), 1);
}

TEST_F(AdsManagerAnalytics, EventNamesAreWrittenExactly) {
    AdsManager& m = ads();
    const std::vector<std::string> names = {"Desert_LVL_3_Start", "DT_lvl_3CM", "SN_lvl_12FL", "Ship_lvl_1_Rst"};
    for (const auto& n : names) m.CustomEvent(n);
    // Its immediate false writes no event, so the log gains one more name from the true answer
    // below, after the four custom ones.
    m.Rewarded([](bool) {});
    m.ActionCallBack(true);
    std::vector<std::string> written;
    for (const auto& j : analyticsLines())
        if (j["type"] == "event") {
            // The records written at initialisation share this log, so only lines of type event
            // are collected.
            written.push_back(j["name"]);
            EXPECT_TRUE(j["params"].empty()) << j.dump();
        }
    std::vector<std::string> expected = names;
    expected.push_back("RV_Completed");
    EXPECT_EQ(written, expected);
}
