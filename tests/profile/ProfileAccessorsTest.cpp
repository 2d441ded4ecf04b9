// The profile accessors: each getter reads and each setter writes exactly its own key, through
// the store, at the moment of the call.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "engine/prefs/Prefs.h"
#include "menu/MainmenuController.h"
#include "profile/Profile.h"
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
    // The profile facade the accessors above forward to: each function is spelled like its key.
    {"Profile::Cash", "Cash", [] { return Profile::Cash(); }, [](std::int32_t v) { Profile::Cash(v); }},
    {"Profile::Stage", "Stage", [] { return Profile::Stage(); }, [](std::int32_t v) { Profile::Stage(v); }},
    {"Profile::Modes", "Modes", [] { return Profile::Modes(); }, [](std::int32_t v) { Profile::Modes(v); }},
    {"Profile::Desert_No", "Desert_No", [] { return Profile::Desert_No(); }, [](std::int32_t v) { Profile::Desert_No(v); }},
    {"Profile::Snow_No", "Snow_No", [] { return Profile::Snow_No(); }, [](std::int32_t v) { Profile::Snow_No(v); }},
    {"Profile::Ship_No", "Ship_No", [] { return Profile::Ship_No(); }, [](std::int32_t v) { Profile::Ship_No(v); }},
    {"Profile::Desert_Unlock", "Desert_Unlock", [] { return Profile::Desert_Unlock(); }, [](std::int32_t v) { Profile::Desert_Unlock(v); }},
    {"Profile::Snow_Unlock", "Snow_Unlock", [] { return Profile::Snow_Unlock(); }, [](std::int32_t v) { Profile::Snow_Unlock(v); }},
    {"Profile::Ship_Unlock", "Ship_Unlock", [] { return Profile::Ship_Unlock(); }, [](std::int32_t v) { Profile::Ship_Unlock(v); }},
    {"Profile::Multiplayer", "Multiplayer", [] { return Profile::Multiplayer(); }, [](std::int32_t v) { Profile::Multiplayer(v); }},
    {"Profile::Failed", "Failed", [] { return Profile::Failed(); }, [](std::int32_t v) { Profile::Failed(v); }},
    {"Profile::LevelPlayed", "LevelPlayed", [] { return Profile::LevelPlayed(); }, [](std::int32_t v) { Profile::LevelPlayed(v); }},
    {"Profile::FrontFlips", "FrontFlips", [] { return Profile::FrontFlips(); }, [](std::int32_t v) { Profile::FrontFlips(v); }},
    {"Profile::BackFlips", "BackFlips", [] { return Profile::BackFlips(); }, [](std::int32_t v) { Profile::BackFlips(v); }},
    {"Profile::XP", "XP", [] { return Profile::XP(); }, [](std::int32_t v) { Profile::XP(v); }},
    {"Profile::Rank", "Rank", [] { return Profile::Rank(); }, [](std::int32_t v) { Profile::Rank(v); }},
    {"Profile::ItemNo", "ItemNo", [] { return Profile::ItemNo(); }, [](std::int32_t v) { Profile::ItemNo(v); }},
    {"Profile::Times", "Times", [] { return Profile::Times(); }, [](std::int32_t v) { Profile::Times(v); }},
    {"Profile::ShowName", "ShowName", [] { return Profile::ShowName(); }, [](std::int32_t v) { Profile::ShowName(v); }},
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

TEST(ProfileAccessorsTest, TextsAndTheFloatOfTheFacadeUseTheirKeys) {
    const auto store = PrefStore::openInMemory();
    Prefs::Scope scope(store);
    EXPECT_EQ(Profile::Name(), "");
    Profile::Name("Rider");
    Profile::OpponentName("Rex");
    Profile::Amount(0.5f);
    EXPECT_EQ(store->keys(), (std::vector<std::string>{"Amount", "Name", "OpponentName"}));
    EXPECT_EQ(store->getString("Name"), "Rider");
    EXPECT_EQ(store->getString("OpponentName"), "Rex");
    ASSERT_TRUE(store->setString("Name", "Max"));
    EXPECT_EQ(Profile::Name(), "Max") << "no caching";
    EXPECT_EQ(Profile::Amount(), 0.5f);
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
