// The Prefs facade: calls reach the installed store, scopes restore the previous one, and with
// nothing installed the calls still work.
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "tests/prefs/PrefsTestSupport.h"

namespace {

using engine::Prefs;
using engine::PrefStore;

class PrefsFacadeTest : public prefs_test::QuietLogTest {};

TEST_F(PrefsFacadeTest, CallsGoToTheInstalledStore) {
    prefs_test::TempDir dir;
    const auto store = PrefStore::open(dir / "profile.db");
    Prefs::Scope scope(store);

    EXPECT_TRUE(Prefs::setInt("Cash", 500));
    EXPECT_TRUE(Prefs::setFloat("Amount", 0.5f));
    EXPECT_TRUE(Prefs::setString("Name", "mad max"));
    EXPECT_EQ(store->getInt("Cash"), 500);
    EXPECT_EQ(store->getFloat("Amount"), 0.5f);
    EXPECT_EQ(store->getString("Name"), "mad max");

    ASSERT_TRUE(store->setInt("Rank", 4));
    EXPECT_EQ(Prefs::getInt("Rank"), 4);
    EXPECT_EQ(Prefs::getInt("Missing", 9), 9);
    EXPECT_EQ(Prefs::getFloat("Name", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::getString("Cash", "dflt"), "dflt");
    EXPECT_TRUE(Prefs::hasKey("Rank"));
    EXPECT_FALSE(Prefs::hasKey("Missing"));
    EXPECT_EQ(&Prefs::store(), store.get());
}

TEST_F(PrefsFacadeTest, ScopesNestAndRestoreThePreviousStore) {
    const auto outer = PrefStore::openInMemory();
    const auto inner = PrefStore::openInMemory();
    {
        Prefs::Scope outerScope(outer);
        {
            Prefs::Scope innerScope(inner);
            Prefs::setInt("Cash", 2);
        }
        Prefs::setInt("Cash", 1);
        EXPECT_EQ(&Prefs::store(), outer.get());
    }
    EXPECT_EQ(outer->getInt("Cash"), 1);
    EXPECT_EQ(inner->getInt("Cash"), 2);
    EXPECT_NE(&Prefs::store(), outer.get());
    EXPECT_NE(&Prefs::store(), inner.get());
}

TEST_F(PrefsFacadeTest, WithoutAStoreCallsUseMemory) {
    Prefs::Scope none(nullptr);
    EXPECT_FALSE(Prefs::store().isPersistent());
    EXPECT_TRUE(Prefs::setString("OpponentName", "Rider 7"));
    EXPECT_EQ(Prefs::getString("OpponentName"), "Rider 7");
}

}  // namespace
