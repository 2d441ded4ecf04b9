// The test store: its sheet, its answers as the settings say, the pause it holds while it covers
// the game, and the purchases it keeps for a restore.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "sdk/AdSettings.h"
#include "sdk/MainLoop.h"
#include "sdk/SdkDataDir.h"
#include "sdk/TestStore.h"
#include "tests/support/TempDir.h"

using namespace engine;
namespace Store = sdk::Store;

namespace {

// Drives the test store as a player would, by touching the sheet's buttons, and checks the
// answers, the pause and the stored purchases. ask starts a purchase and leaves its result in
// answer; press finds a button by name, taps it and runs two frames; seconds lets the store's
// latency pass. Session, settings and data folder are global, so the constructor sets them up and
// the destructor puts them back. An answer that is still empty means the store has not replied
// yet, and many checks rest on that.
class TestStoreSdk : public ::testing::Test {
protected:
    TestStoreSdk() {
        Debug::setEcho(false);
        sdk::setDataDir(dir_.path());
        // The data folder is set first, so what is cleared and forgotten here belongs to this
        // test's own folder.
        Store::clearSession();
        Store::forgetPurchases();
        // The last field is true for something spent when bought and false for something kept,
        // which is what a restore gives back.
        Store::setProducts({{"coins", "A bag of coins", true}, {"noads", "No adverts", false}});
        // The tests wait 0.9 or 1.1 seconds to land on either side of this latency.
        settings_.store.latencySeconds = 1.0;
        sdk::setAdSettings(settings_);
        sdk::MainLoop::attach();
        // press turns a button's place on this screen into a touch position.
        engine_.subsystem<UiSystem>().setScreenSize({1280, 720});
    }
    ~TestStoreSdk() override {
        // Waiting answers hold a pointer to this fixture, so they are dropped while its members
        // still exist.
        Store::clearSession();
        sdk::setAdSettings(sdk::AdSettings{});
        sdk::setDataDir({});
    }

    // Buys (or cancels) `id` at "$ 2.99"; the answer lands in `answer`.
    void ask(const std::string& id) {
        // Without this, the answer to an earlier purchase could pass for the new one.
        answer.reset();
        Store::purchase(id, "$ 2.99", [this](Store::Answer a) { answer = a; });
    }
    bool press(const char* name) {
        GameObject* o = GameObject::find(name);
        // No such button means no sheet, which the caller sees as false.
        if (!o) return false;
        const Vector2 p = engine_.subsystem<UiSystem>().screenCenterOf(o->getComponent<RectTransform>());
        // Both touch events are queued before a frame runs, and the two frames after them let the
        // tap be handled.
        Input::system().touchBegin(0, p);
        Input::system().touchEnd(0);
        engine_.runFrames(2);
        return true;
    }
    std::string textOf(const char* name) {
        GameObject* o = GameObject::find(name);
        Text* t = o ? o->getComponent<Text>() : nullptr;
        // A missing object or text gives "(none)", so the comparison fails with a readable message
        // instead of a crash.
        return t ? t->text : "(none)";
    }
    // Steps of 0.02 seconds: 5 seconds are 250 frames.
    void seconds(float s) { engine_.runSeconds(s, 0.02f); }

    TempDir dir_;
    sdk::AdSettings settings_;
    Engine engine_;
    std::optional<Store::Answer> answer;
};

}  // namespace

TEST_F(TestStoreSdk, TheSheetSaysItIsATestShowsTheProductAndPausesTheGame) {
    ask("coins");
    engine_.runFrames(1);
    ASSERT_TRUE(Store::sheetShowing());
    EXPECT_EQ(textOf("Label"), "TEST PURCHASE - nothing is charged");
    EXPECT_EQ(textOf("Product"), "A bag of coins");
    EXPECT_EQ(textOf("Price"), "$ 2.99");
    EXPECT_TRUE(engine_.gamePaused()) << "the game stands still under the sheet";
    // Game time must not move during the 250 frames below, although the engine keeps running them.
    const double time = Time::time();
    seconds(5);
    EXPECT_DOUBLE_EQ(Time::time(), time);
    EXPECT_FALSE(answer) << "the sheet waits for the player";

    // The first sheet is still open. The refusal arrives within a single frame, without the one
    // second of latency.
    ask("noads");
    engine_.runFrames(1);
    ASSERT_TRUE(answer) << "one sheet at a time";
    EXPECT_EQ(answer->outcome, Store::Outcome::Failed);
    EXPECT_EQ(answer->error, Store::kBusy);
}

TEST_F(TestStoreSdk, BuyAnswersAfterTheLatencyCancelAtOnce) {
    ask("coins");
    ASSERT_TRUE(press("TestStoreBuy"));
    EXPECT_FALSE(Store::sheetShowing());
    EXPECT_FALSE(engine_.gamePaused()) << "the game runs on while the store answers";
    EXPECT_FALSE(answer) << "a store answers later";
    seconds(0.9f);
    EXPECT_FALSE(answer);
    // 0.9 and 0.2 seconds together pass the 1.0 second latency.
    seconds(0.2f);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, Store::Outcome::Purchased);
    EXPECT_EQ(answer->productId, "coins");

    ask("coins");
    ASSERT_TRUE(press("TestStoreCancel"));
    engine_.runFrames(1);
    ASSERT_TRUE(answer) << "a cancel answers on the next frame";
    EXPECT_EQ(answer->outcome, Store::Outcome::Cancelled);
    EXPECT_FALSE(engine_.gamePaused());
}

TEST_F(TestStoreSdk, TheSettingsChooseTheAnswer) {
    struct Case {
        const char* what;
        // Changes a copy of the settings, so a case cannot affect the next one.
        std::function<void(sdk::TestStoreSettings&)> set;
        bool sheet;  // the sheet showed at all
        Store::Outcome outcome;
        const char* error;
    };
    const Case cases[] = {
        {"a store that cannot be reached", [](auto& s) { s.enabled = false; }, false, Store::Outcome::Failed,
         Store::kUnavailable},
        {"payments declined", [](auto& s) { s.failure = 1; s.answer = "buy"; }, true, Store::Outcome::Failed,
         Store::kDeclined},
        {"the sheet buys by itself", [](auto& s) { s.answer = "buy"; }, true, Store::Outcome::Purchased, ""},
        {"the sheet cancels by itself", [](auto& s) { s.answer = "cancel"; }, true, Store::Outcome::Cancelled, ""},
    };
    for (const Case& c : cases) {
        sdk::AdSettings settings = settings_;
        // With no latency, the 0.1 seconds run below are enough for any of the answers.
        settings.store.latencySeconds = 0;
        c.set(settings.store);
        sdk::setAdSettings(settings);
        // A sheet or answer left from the case before could otherwise make this purchase busy.
        Store::clearSession();
        ask("coins");
        // Checked before a frame runs, because a sheet that answers by itself is gone again soon
        // after.
        EXPECT_EQ(Store::sheetShowing(), c.sheet) << c.what;
        seconds(0.1f);
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(answer->outcome, c.outcome) << c.what;
        EXPECT_EQ(answer->error, c.error) << c.what;
        EXPECT_FALSE(Store::sheetShowing()) << c.what;
    }
}

TEST_F(TestStoreSdk, WhatIsBoughtForGoodIsKeptInTheDataFolderAndRestored) {
    // The second "noads" purchase succeeds too, but must not add a second line to the file.
    for (const char* id : {"coins", "noads", "noads"}) {
        ask(id);
        press("TestStoreBuy");
        seconds(1.1f);
        ASSERT_TRUE(answer && answer->outcome == Store::Outcome::Purchased) << id;
    }
    std::ifstream file(dir_ / Store::kPurchasesFileName);
    std::string kept((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(kept, "noads\n") << "coins are spent, not kept; a product is kept once";

    Store::clearSession();  // a new run
    // The optional tells "no answer yet" from "answered with nothing owned", which the last part
    // of this test needs.
    std::optional<std::vector<std::string>> restored;
    bool reached = false;
    Store::restorePurchases([&](bool r, std::vector<std::string> owned) {
        reached = r;
        restored = owned;
    });
    EXPECT_FALSE(restored) << "the store answers later";
    seconds(1.1f);
    ASSERT_TRUE(restored);
    EXPECT_TRUE(reached);
    EXPECT_EQ(*restored, std::vector<std::string>{"noads"});

    sdk::AdSettings off = settings_;
    off.store.enabled = false;
    sdk::setAdSettings(off);
    // The earlier list would satisfy the check below even if the second restore did not answer.
    restored.reset();
    Store::restorePurchases([&](bool r, std::vector<std::string> owned) {
        reached = r;
        restored = owned;
    });
    seconds(1.1f);
    ASSERT_TRUE(restored);
    // "noads" is still in the file, yet a store that cannot be reached reports an empty list, so
    // reached is what tells this from owning nothing.
    EXPECT_FALSE(reached);
    EXPECT_TRUE(restored->empty());
}

TEST_F(TestStoreSdk, ANewSessionDropsTheSheetAndAnswersNotYetGiven) {
    ask("noads");
    press("TestStoreBuy");
    Store::clearSession();
    // Longer than the 1.0 second latency, so an answer that survived clearSession would have
    // arrived by now.
    seconds(1.5f);
    EXPECT_FALSE(answer) << "an answer for a session that ended is not delivered";
    // The other half of the rule: this time the session ends while the sheet is still open and
    // holding the pause.
    ask("coins");
    Store::clearSession();
    engine_.runFrames(2);
    EXPECT_FALSE(Store::sheetShowing());
    EXPECT_FALSE(engine_.gamePaused()) << "the sheet's pause goes with it";
}
