// The profile accessors: each getter reads and each setter writes exactly its own key, through
// the store, at the moment of the call.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "engine/prefs/Prefs.h"
#include "menu/MainmenuController.h"
#include "race/GameController1.h"
#include "race/UnlockCompleteItem.h"

namespace {

using engine::Prefs;
using engine::PrefStore;

struct IntAccessor {
    const char* name;
    const char* key;
    std::function<std::int32_t()> get;
    std::function<void(std::int32_t)> set;
};

// Members that never touch their object work on any instance; these are never shown.
MainmenuController menu;
UnlockCompleteItem item;

const IntAccessor kIntAccessors[] = {
    {"MainmenuController::Cash", "Cash", [] { return MainmenuController::Cash(); },
     [](std::int32_t v) { MainmenuController::Cash(v); }},
    {"MainmenuController::Stage", "Stage", [] { return menu.Stage(); }, [](std::int32_t v) { menu.Stage(v); }},
    {"MainmenuController::mode", "Modes", [] { return menu.mode(); }, [](std::int32_t v) { menu.mode(v); }},
    {"MainmenuController::DesertLevel", "Desert_No", [] { return menu.DesertLevel(); },
     [](std::int32_t v) { menu.DesertLevel(v); }},
    {"MainmenuController::SnowLevel", "Snow_No", [] { return menu.SnowLevel(); },
     [](std::int32_t v) { menu.SnowLevel(v); }},
    {"MainmenuController::ShipLevel", "Ship_No", [] { return menu.ShipLevel(); },
     [](std::int32_t v) { menu.ShipLevel(v); }},
    {"MainmenuController::MultiplayerLvl", "Multiplayer", [] { return MainmenuController::MultiplayerLvl(); },
     [](std::int32_t v) { MainmenuController::MultiplayerLvl(v); }},
    {"MainmenuController::TotalFail", "Failed", [] { return menu.TotalFail(); },
     [](std::int32_t v) { menu.TotalFail(v); }},
    {"MainmenuController::TotalLvlPlayed", "LevelPlayed", [] { return menu.TotalLvlPlayed(); },
     [](std::int32_t v) { menu.TotalLvlPlayed(v); }},
    {"GameController1::FrontFlips", "FrontFlips", [] { return GameController1::FrontFlips(); },
     [](std::int32_t v) { GameController1::FrontFlips(v); }},
    {"GameController1::BackFlips", "BackFlips", [] { return GameController1::BackFlips(); },
     [](std::int32_t v) { GameController1::BackFlips(v); }},
    {"GameController1::Rank", "Rank", [] { return GameController1::Rank(); },
     [](std::int32_t v) { GameController1::Rank(v); }},
    {"GameController1::TotalXp", "XP", [] { return GameController1::TotalXp(); },
     [](std::int32_t v) { GameController1::TotalXp(v); }},
    {"UnlockCompleteItem::itemNo", "ItemNo", [] { return UnlockCompleteItem::itemNo(); },
     [](std::int32_t v) { UnlockCompleteItem::itemNo(v); }},
    {"UnlockCompleteItem::time", "Times", [] { return item.time(); }, [](std::int32_t v) { item.time(v); }},
};

TEST(ProfileAccessorsTest, EachIntAccessorUsesExactlyItsKey) {
    for (const IntAccessor& a : kIntAccessors) {
        SCOPED_TRACE(a.name);
        const auto store = PrefStore::openInMemory();
        Prefs::Scope scope(store);

        EXPECT_EQ(a.get(), 0) << "a first run must read 0";
        // No bounds: negative and extreme values are stored as given.
        for (const std::int32_t value : {-300, INT_MAX, 7}) {
            a.set(value);
            EXPECT_EQ(store->keys(), std::vector<std::string>{a.key});
            ASSERT_TRUE(store->get(a.key).has_value());
            EXPECT_EQ(std::get<std::int32_t>(*store->get(a.key)), value) << "not stored as an int";
        }
        // No caching: a value written behind the accessor's back is what it reads next.
        ASSERT_TRUE(store->setInt(a.key, 1234));
        EXPECT_EQ(a.get(), 1234);
        ASSERT_TRUE(store->setString(a.key, "text"));
        EXPECT_EQ(a.get(), 0) << "a text under an int key must read as the default 0";
    }
}

TEST(ProfileAccessorsTest, AmountIsAFloatUnderItsKey) {
    const auto store = PrefStore::openInMemory();
    Prefs::Scope scope(store);

    EXPECT_EQ(item.amount(), 0.0f);
    item.amount(0.33f);
    EXPECT_EQ(store->keys(), std::vector<std::string>{"Amount"});
    EXPECT_EQ(store->getFloat("Amount", -1.0f), 0.33f);
    ASSERT_TRUE(store->setFloat("Amount", 0.66f));
    EXPECT_EQ(item.amount(), 0.66f);
    ASSERT_TRUE(store->setInt("Amount", 1));
    EXPECT_EQ(item.amount(), 0.0f) << "an int under Amount must read as the float default";
}

TEST(ProfileAccessorsTest, IncrementsAreReadAddWriteOverTheStore) {
    const auto store = PrefStore::openInMemory();
    Prefs::Scope scope(store);
    GameController1::FrontFlips(GameController1::FrontFlips() + 1);
    GameController1::FrontFlips(GameController1::FrontFlips() + 1);
    MainmenuController::Cash(MainmenuController::Cash() - 250);
    EXPECT_EQ(store->getInt("FrontFlips"), 2);
    EXPECT_EQ(store->getInt("Cash"), -250) << "cash is not bounded below";
}

TEST(ProfileAccessorsTest, ModeValuesMatchTheStageNumbers) {
    EXPECT_EQ(GameController1::stageOf(GameController1::mode::Desert), 0);
    EXPECT_EQ(GameController1::stageOf(GameController1::mode::Snow), 1);
    EXPECT_EQ(GameController1::stageOf(GameController1::mode::Ship), 2);
    EXPECT_EQ(GameController1::stageOf(GameController1::mode::Multiplayer), 3);
}

}  // namespace
