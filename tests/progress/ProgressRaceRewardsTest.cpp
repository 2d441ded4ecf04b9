// The reward panels in the real race scene: a first completion shows the item pop-up with the
// shipped table, and closing it with enough experience shows the rank-up panel, which pays.
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"
#include "race/LevelComplete.h"
#include "race/UnlockCompleteItem.h"
#include "race/WorldRank.h"
#include "scenes/readers/ProgressAssets.h"
#include "tests/race/RaceFixture.h"

namespace {

class ProgressRaceRewards : public RaceFixture {
protected:
    // A press on a button of the race screen, as a finger makes it.
    void tap(engine::GameObject* panel, const char* path) {
        engine::Transform* t = panel->transform()->find(path);
        ASSERT_NE(t, nullptr) << path;
        engine::UiSystem& ui = engine_.subsystem<engine::UiSystem>();
        const engine::Vector2 p = ui.screenCenterOf(t->gameObject()->getComponent<engine::RectTransform>());
        engine::InputSystem& input = engine::Input::system();
        input.touchBegin(0, p);
        input.touchEnd(0);
        run(0.04f);
    }
};

TEST_F(ProgressRaceRewards, FirstCompletionShowsTheNextItemThenTheRankUp) {
    engine::Prefs::setInt(ProfileKeys::XP, 40);  // 60 more at the finish: a rank-up
    engine::Prefs::setInt(ProfileKeys::Rank, 2);
    GameController1* race = startEnvironmentRace(0, 0);
    ASSERT_NE(race, nullptr);
    LevelComplete::instance->OnTriggerEnter(thing("Player"));
    run(2.6f);

    ASSERT_TRUE(race->unlockPopup->activeSelf()) << "the item pop-up shows 2.5 s after the finish";
    auto* item = race->unlockPopup->getComponent<UnlockCompleteItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->nameText->text, scenes::loadItemTable()[0].name);
    EXPECT_EQ(engine::Prefs::getInt(ProfileKeys::Times), 1);
    EXPECT_FLOAT_EQ(engine::Prefs::getFloat(ProfileKeys::Amount), 0.5f);

    const int cashBefore = MainmenuController::Cash();
    tap(race->unlockPopup.get(), "box/cancel");
    EXPECT_FALSE(race->unlockPopup->activeSelf());
    ASSERT_TRUE(race->worldRank->activeSelf()) << "100 experience raise the rank";
    auto* rank = race->worldRank->getComponent<WorldRank>();
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->rankText->text, "3");
    EXPECT_EQ(rank->minRank->text, "level 2");
    EXPECT_EQ(rank->rewardText->text, "1500");
    EXPECT_EQ(MainmenuController::Cash(), cashBefore + 1500);
    EXPECT_EQ(GameController1::TotalXp(), 0);

    tap(race->worldRank.get(), "box/collect");
    EXPECT_FALSE(race->worldRank->activeSelf()) << "collect closes the rank panel";
}

}  // namespace
