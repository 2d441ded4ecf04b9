// The store's read/write contract: defaults, own defaults, type replacement, reads of another
// type, awkward keys and texts, listing, and values surviving a reopen of the file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/prefs/PrefStore.h"
#include "tests/prefs/PrefsTestSupport.h"

namespace {

using engine::PrefStore;
using engine::PrefType;
using engine::PrefValue;
using prefs_test::TempDir;

// Runs one table of writes and reads against both a file store and an in-memory store, then checks
// awkward texts, listing, reopening and the journal mode. I, F and T build values whose variant
// alternative is named outright, so each row's type is exactly the one written. A row's default
// value also selects the typed getter, through typedRead, and sameValue judges the result bit by
// bit for floats. The file tests close a store before reopening its path, so what they read back
// comes from disk.
PrefValue I(std::int32_t v) { return PrefValue(std::in_place_type<std::int32_t>, v); }
PrefValue F(float v) { return PrefValue(std::in_place_type<float>, v); }
PrefValue T(std::string v) { return PrefValue(std::in_place_type<std::string>, std::move(v)); }

// Equal types and equal bits: 0.33f must come back as exactly 0.33f, -0.0f as -0.0f, NaN as NaN.
bool sameValue(const PrefValue& a, const PrefValue& b) {
    if (a.index() != b.index()) return false;
    // Operator == won't do for floats: it calls NaN unequal to itself and -0.0f equal to 0.0f,
    // which would fail one row and let a lost sign pass in another.
    if (const auto* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

// For failure messages only. std::to_string prints six decimals, so two floats that differ in
// their last bits can look the same, and the smallest subnormal prints as 0.000000.
std::string describe(const PrefValue& v) {
    if (const auto* i = std::get_if<std::int32_t>(&v)) return "int " + std::to_string(*i);
    if (const auto* f = std::get_if<float>(&v)) return "float " + std::to_string(*f);
    return "text \"" + std::get<std::string>(v) + "\"";
}

// The typed read of `key` whose type and default are those of `defaultValue`.
PrefValue typedRead(const PrefStore& store, const std::string& key, const PrefValue& defaultValue) {
    switch (engine::prefTypeOf(defaultValue)) {
        case PrefType::Int: return I(store.getInt(key, std::get<std::int32_t>(defaultValue)));
        case PrefType::Float: return F(store.getFloat(key, std::get<float>(defaultValue)));
        case PrefType::Text: return T(store.getString(key, std::get<std::string>(defaultValue)));
    }
    // Reached only if prefTypeOf returns something other than the three listed types.
    return defaultValue;
}

// One sequence of writes to a single key, followed by one read. With writes {7, 0.5f} and an int
// default of -1, the key ends up holding a float, so the int read must give -1.
struct ReadCase {
    const char* name;
    std::vector<PrefValue> writes;  // written under the key, in order
    PrefValue readDefault;          // the read's type and default
    PrefValue expected;
};

// Where a stored value must come back, the default differs from it, so a read that wrongly falls
// back is noticed. Where the types clash, the default also differs from what a conversion would
// give: text "123" is read as int with default 4, not 123. Keep both properties when adding rows.
const ReadCase kReadCases[] = {
    {"missing int reads 0", {}, I(0), I(0)},
    {"missing int reads its own default", {}, I(500), I(500)},
    {"missing float reads 0", {}, F(0.0f), F(0.0f)},
    {"missing float reads its own default", {}, F(0.66f), F(0.66f)},
    {"missing text reads empty", {}, T(""), T("")},
    {"missing text reads its own default", {}, T("mad max"), T("mad max")},
    {"int round trip", {I(500)}, I(0), I(500)},
    {"negative int", {I(-250)}, I(0), I(-250)},
    {"int minimum", {I(std::numeric_limits<std::int32_t>::min())}, I(0), I(std::numeric_limits<std::int32_t>::min())},
    {"int maximum", {I(std::numeric_limits<std::int32_t>::max())}, I(0), I(std::numeric_limits<std::int32_t>::max())},
    {"float keeps its exact bits", {F(0.33f)}, F(0.0f), F(0.33f)},
    {"negative zero float", {F(-0.0f)}, F(1.0f), F(-0.0f)},
    {"smallest subnormal float", {F(std::numeric_limits<float>::denorm_min())}, F(0.0f),
     F(std::numeric_limits<float>::denorm_min())},
    {"largest float", {F(std::numeric_limits<float>::max())}, F(0.0f), F(std::numeric_limits<float>::max())},
    {"infinite float", {F(-std::numeric_limits<float>::infinity())}, F(0.0f),
     F(-std::numeric_limits<float>::infinity())},
    {"NaN float stays NaN", {F(std::numeric_limits<float>::quiet_NaN())}, F(1.0f),
     F(std::numeric_limits<float>::quiet_NaN())},
    {"text round trip", {T("mad max")}, T(""), T("mad max")},
    {"stored empty text is not the default", {T("")}, T("fallback"), T("")},
    {"text with a NUL byte", {T(std::string("a\0b", 3))}, T(""), T(std::string("a\0b", 3))},
    {"last write wins", {I(1), I(2), I(3)}, I(0), I(3)},
    {"float replaces int", {I(7), F(0.5f)}, F(0.0f), F(0.5f)},
    {"int read after float replaced it gives the default", {I(7), F(0.5f)}, I(-1), I(-1)},
    {"text replaces float", {F(0.5f), T("x")}, T(""), T("x")},
    {"int replaces text", {T("x"), I(9)}, I(0), I(9)},
    {"numeric text is not read as int", {T("123")}, I(4), I(4)},
    {"numeric text is not read as float", {T("0.5")}, F(2.0f), F(2.0f)},
    {"int is not read as float", {I(5)}, F(1.5f), F(1.5f)},
    {"int is not read as text", {I(5)}, T("none"), T("none")},
    {"float is not read as int", {F(3.0f)}, I(8), I(8)},
};

class PrefsStoreContractTest : public prefs_test::QuietLogTest {};

TEST_F(PrefsStoreContractTest, TypedReadsFollowTheTable) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.name);
        // A new folder per row keeps earlier writes out. It is declared before the store, so the
        // store is destroyed, and its file closed, before the folder object goes.
        TempDir dir;
        const auto store = PrefStore::open(dir / "profile.db");
        ASSERT_TRUE(store->isPersistent());
        for (const PrefValue& w : c.writes) ASSERT_TRUE(store->set("Cash", w));

        const PrefValue got = typedRead(*store, "Cash", c.readDefault);
        EXPECT_TRUE(sameValue(got, c.expected)) << "read " << describe(got) << ", expected " << describe(c.expected);
        // A key exists once anything was written to it, even if the typed read above fell back to
        // its default because of a type clash.
        EXPECT_EQ(store->hasKey("Cash"), !c.writes.empty());
        // get() reports what is stored whatever the read type.
        const std::optional<PrefValue> stored = store->get("Cash");
        // This stops the test on a mismatch, so writes.back() below is never called on an empty
        // list.
        ASSERT_EQ(stored.has_value(), !c.writes.empty());
        if (stored) {
            EXPECT_TRUE(sameValue(*stored, c.writes.back())) << describe(*stored);
        }
    }
    // Missing keys and type clashes are ordinary results and must not log anything. The streamed
    // message is evaluated only on failure, so front() isn't called on an empty log.
    EXPECT_TRUE(engine::Debug::captured().empty()) << engine::Debug::captured().front();
}

TEST_F(PrefsStoreContractTest, InMemoryStoreKeepsTheSameContract) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.name);
        // Each row opens its own store, so every row starts with no keys.
        const auto store = PrefStore::openInMemory();
        EXPECT_FALSE(store->isPersistent());
        for (const PrefValue& w : c.writes) ASSERT_TRUE(store->set("Cash", w));
        const PrefValue got = typedRead(*store, "Cash", c.readDefault);
        EXPECT_TRUE(sameValue(got, c.expected)) << "read " << describe(got) << ", expected " << describe(c.expected);
    }
}

// Keys and values that would change a query spliced together from text.
const std::string kAwkwardTexts[] = {
    "Robert'); DROP TABLE prefs;--",
    "' OR '1'='1",
    "\"double\" 'single' `back`",
    "100% _like_ [wild] *cards*",
    "?1 ?2 :name @name $name",
    "semi;colon -- comment /* block */",
    "line\nbreak\ttab\rreturn",
    "back\\slash",
    "\xc3\xbc" "n" "\xc3\xaf" "c" "\xc3\xb6" "d" "\xc3\xa9 \xf0\x9f\x8f\x8d",
    "",
    std::string(20000, 'k'),
};

TEST_F(PrefsStoreContractTest, AwkwardKeysAndTextsAreStoredVerbatim) {
    TempDir dir;
    auto store = PrefStore::open(dir / "profile.db");
    // An ordinary entry written first acts as a witness: if a later key were run as SQL, this
    // value could vanish or change.
    ASSERT_TRUE(store->setInt("Cash", 500));
    // Each text serves as both key and value, so both paths into the database are covered,
    // including the empty string and 20000 characters.
    for (const std::string& text : kAwkwardTexts) ASSERT_TRUE(store->setString(text, text)) << text;

    // Closing comes first because assigning directly would open the second store while the first
    // still held the file.
    store.reset();
    store = PrefStore::open(dir / "profile.db");
    EXPECT_EQ(store->getInt("Cash"), 500) << "a key's text changed what the store did";
    std::vector<std::string> expectedKeys(std::begin(kAwkwardTexts), std::end(kAwkwardTexts));
    expectedKeys.push_back("Cash");
    // std::string compares chars as unsigned bytes, so the UTF-8 text sorts after the ASCII ones,
    // the same order keys() has to return.
    std::sort(expectedKeys.begin(), expectedKeys.end());
    EXPECT_EQ(store->keys(), expectedKeys);
    // The default differs from every stored text, so even the empty one is shown to be stored and
    // not just absent.
    for (const std::string& text : kAwkwardTexts) EXPECT_EQ(store->getString(text, "missing"), text);
}

TEST_F(PrefsStoreContractTest, KeysAreListedInByteOrderWithTheirValues) {
    const auto store = PrefStore::openInMemory();
    ASSERT_TRUE(store->setString("b", "two"));
    ASSERT_TRUE(store->setFloat("_", 0.5f));
    ASSERT_TRUE(store->setInt("a", 1));
    ASSERT_TRUE(store->setInt("C", 3));
    ASSERT_TRUE(store->setInt("a", 11));  // rewriting keeps one entry

    // In byte order "C" (0x43) comes before "_" (0x5F), which comes before "a" (0x61). An order
    // that ignores case would put "C" last.
    EXPECT_EQ(store->keys(), (std::vector<std::string>{"C", "_", "a", "b"}));
    const auto entries = store->entries();
    // Fatal, because the lines below index four entries.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_TRUE(sameValue(entries[0].value, I(3)));
    EXPECT_TRUE(sameValue(entries[1].value, F(0.5f)));
    // The value is from the second write to "a": rewriting replaced 1 by 11 and left a single
    // entry.
    EXPECT_TRUE(sameValue(entries[2].value, I(11)));
    EXPECT_TRUE(sameValue(entries[3].value, T("two")));
}

TEST_F(PrefsStoreContractTest, ValuesSurviveReopeningTheFile) {
    TempDir dir;
    const auto file = dir / "profile.db";
    {
        const auto store = PrefStore::open(file);
        ASSERT_TRUE(store->setInt("Cash", 1500));
        ASSERT_TRUE(store->setFloat("Amount", 0.66f));
        ASSERT_TRUE(store->setString("Name", "mad max"));
        ASSERT_TRUE(store->setInt("Stage", 2));
        // The key changes type before the file is closed, so the reopened file must hold only the
        // text and no leftover int.
        ASSERT_TRUE(store->setString("Stage", "replaced"));
    }
    const auto store = PrefStore::open(file);
    ASSERT_TRUE(store->isPersistent());
    // An intact file has to be opened in place, without being moved aside.
    EXPECT_FALSE(store->movedAside().has_value());
    EXPECT_EQ(store->getInt("Cash"), 1500);
    EXPECT_EQ(store->getFloat("Amount"), 0.66f);
    EXPECT_EQ(store->getString("Name"), "mad max");
    EXPECT_EQ(store->getString("Stage"), "replaced");
    EXPECT_EQ(store->getInt("Stage", -1), -1);
    EXPECT_EQ(store->keys(), (std::vector<std::string>{"Amount", "Cash", "Name", "Stage"}));
}

TEST_F(PrefsStoreContractTest, FileUsesTheWriteAheadLog) {
    TempDir dir;
    const auto store = PrefStore::open(dir / "profile.db");
    // A write makes sure the log file has been created before the test looks for it.
    ASSERT_TRUE(store->setInt("Cash", 1));

    // A second connection sees the journal mode stored in the file; WAL leaves its log beside it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "profile.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    // The statement has to go first, since sqlite3_close refuses to close a connection that still
    // has one. The text compared above belongs to the statement and isn't valid after this.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    // The store must still be open here: SQLite normally removes the log when the last connection
    // to the database closes.
    EXPECT_TRUE(std::filesystem::exists(dir / "profile.db-wal"));
}

}  // namespace
