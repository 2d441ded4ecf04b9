// `flipside profile list|get|set`, run in-process against a profile in a temp data folder.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/prefs/PrefStore.h"
#include "engine/prefs/PrefsCommand.h"
#include "tests/prefs/PrefsTestSupport.h"

namespace {

using engine::PrefStore;
using engine::PrefValue;

struct CommandResult {
    int status;
    std::string out;
    std::string err;
};

class ProfileCommandTest : public prefs_test::QuietLogTest {
protected:
    // Runs the command with --data-dir pointing at this test's folder (appended last).
    CommandResult invoke(std::vector<std::string> args) {
        args.push_back("--data-dir");
        args.push_back(dir_.path().string());
        return invokeRaw(args);
    }
    static CommandResult invokeRaw(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        const int status = engine::runPrefsCommand(args, out, err, "flipside profile");
        return {status, out.str(), err.str()};
    }
    std::shared_ptr<PrefStore> openProfile() const { return PrefStore::open(dir_ / "profile.db"); }

    prefs_test::TempDir dir_;
};

struct InferCase {
    std::string text;
    PrefValue stored;
};

TEST_F(ProfileCommandTest, SetInfersTheTypeFromTheValue) {
    const InferCase cases[] = {
        {"500", PrefValue(std::in_place_type<std::int32_t>, 500)},
        {"-42", PrefValue(std::in_place_type<std::int32_t>, -42)},
        {"2147483647", PrefValue(std::in_place_type<std::int32_t>, 2147483647)},
        {"2147483648", PrefValue(std::in_place_type<float>, 2147483648.0f)},  // beyond int32
        {"0.33", PrefValue(std::in_place_type<float>, 0.33f)},
        {"1e3", PrefValue(std::in_place_type<float>, 1000.0f)},
        {"mad max", PrefValue(std::in_place_type<std::string>, "mad max")},
        {"true", PrefValue(std::in_place_type<std::string>, "true")},
        {"inf", PrefValue(std::in_place_type<std::string>, "inf")},  // a name, not a number
        {"nan", PrefValue(std::in_place_type<std::string>, "nan")},
        {"12abc", PrefValue(std::in_place_type<std::string>, "12abc")},
        {" 5", PrefValue(std::in_place_type<std::string>, " 5")},
        {"", PrefValue(std::in_place_type<std::string>, "")},
    };
    for (const InferCase& c : cases) {
        SCOPED_TRACE("value '" + c.text + "'");
        const CommandResult r = invoke({"set", "Key", c.text});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(openProfile()->get("Key"), c.stored);
    }
}

TEST_F(ProfileCommandTest, TypeOptionsDecideTheType) {
    EXPECT_EQ(invoke({"set", "Cash", "500", "--text"}).status, 0);
    EXPECT_EQ(openProfile()->get("Cash"), PrefValue(std::in_place_type<std::string>, "500"));
    EXPECT_EQ(invoke({"set", "--float", "Amount", "1"}).status, 0);
    EXPECT_EQ(openProfile()->get("Amount"), PrefValue(std::in_place_type<float>, 1.0f));
    EXPECT_EQ(invoke({"set", "Rank", "7", "--int"}).status, 0);
    EXPECT_EQ(openProfile()->get("Rank"), PrefValue(std::in_place_type<std::int32_t>, 7));
}

TEST_F(ProfileCommandTest, ValueNotOfTheAskedTypeIsRefusedAndNothingWritten) {
    const std::vector<std::string> refused[] = {
        {"set", "Cash", "0.5", "--int"},
        {"set", "Cash", "2147483648", "--int"},
        {"set", "Cash", "", "--int"},
        {"set", "Amount", "half", "--float"},
        {"set", "Amount", "1e999", "--float"},
    };
    for (const auto& args : refused) {
        SCOPED_TRACE(args[2] + " " + args[3]);
        const CommandResult r = invoke(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("'" + args[2] + "' is not a"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    EXPECT_TRUE(openProfile()->keys().empty());
}

TEST_F(ProfileCommandTest, ListPrintsEveryKeySortedWithTypeAndValue) {
    {
        const auto store = openProfile();
        store->setInt("Cash", 1500);
        store->setFloat("Amount", 0.66f);
        store->setString("Name", "mad max");
        store->setString("Odd\tkey\n", "back\\slash");
    }
    const CommandResult r = invoke({"list"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Amount\tfloat\t0.66\n"
              "Cash\tint\t1500\n"
              "Name\ttext\tmad max\n"
              "Odd\\tkey\\n\ttext\tback\\\\slash\n");
    EXPECT_EQ(invoke({"list"}).out, r.out) << "listing changed the profile";
}

TEST_F(ProfileCommandTest, GetPrintsTheStoredValue) {
    ASSERT_EQ(invoke({"set", "Name", "mad max"}).status, 0);
    ASSERT_EQ(invoke({"set", "Amount", "0.33"}).status, 0);
    EXPECT_EQ(invoke({"get", "Name"}).out, "mad max\n");
    EXPECT_EQ(invoke({"get", "Amount"}).out, "0.33\n");

    const CommandResult missing = invoke({"get", "Cash"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.out.empty());
    EXPECT_NE(missing.err.find("no value under 'Cash'"), std::string::npos) << missing.err;
}

TEST_F(ProfileCommandTest, RoundTripsWithTheGamesStore) {
    ASSERT_EQ(invoke({"set", "Cash", "-250"}).status, 0);
    ASSERT_EQ(invoke({"set", "Cash", "900"}).status, 0);  // a second set replaces
    EXPECT_EQ(openProfile()->getInt("Cash"), 900);

    ASSERT_TRUE(openProfile()->setString("OpponentName", "Rider 7"));
    EXPECT_EQ(invoke({"get", "OpponentName"}).out, "Rider 7\n");
    EXPECT_EQ(invoke({"list"}).out, "Cash\tint\t900\nOpponentName\ttext\tRider 7\n");
}

TEST_F(ProfileCommandTest, DataDirMayComeAnywhereInEitherForm) {
    const std::string d = dir_.path().string();
    const std::vector<std::string> forms[] = {
        {"--data-dir", d, "set", "A", "1"},
        {"set", "--data-dir", d, "B", "2"},
        {"set", "C", "3", "--data-dir=" + d},
        {"profile", "set", "D", "4", "--data-dir", d},  // the leading command word is optional
    };
    for (const auto& args : forms) EXPECT_EQ(invokeRaw(args).status, 0) << invokeRaw(args).err;
    EXPECT_EQ(openProfile()->keys(), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(ProfileCommandTest, DoubleDashEndsTheOptions) {
    const CommandResult r = invokeRaw({"set", "--text", "--data-dir", dir_.path().string(), "--", "--key", "--int"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(openProfile()->getString("--key"), "--int");
}

TEST_F(ProfileCommandTest, BadUsageExitsWithTwoAndExplains) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{}, "missing command"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"get"}, "get takes 1 argument"},
        {{"get", "a", "b"}, "get takes 1 argument"},
        {{"set", "Cash"}, "set takes 2 argument"},
        {{"list", "extra"}, "list takes 0 argument"},
        {{"list", "--int"}, "only go with set"},
        {{"set", "Cash", "1", "--int", "--text"}, "choose one of"},
        {{"--bogus", "list"}, "unknown option --bogus"},
        {{"list", "--data-dir="}, "--data-dir needs a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const CommandResult r = invoke(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("usage: flipside profile"), std::string::npos);
        EXPECT_TRUE(r.out.empty());
    }
    // A trailing --data-dir with no folder after it.
    const CommandResult r = invokeRaw({"list", "--data-dir"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--data-dir needs a folder"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "profile.db")) << "bad usage touched the profile";
}

TEST_F(ProfileCommandTest, UnusableDataDirFailsInsteadOfWritingToMemory) {
    prefs_test::writeFile(dir_ / "file", "x");
    const CommandResult r = invokeRaw({"set", "Cash", "5", "--data-dir", (dir_ / "file").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot open the profile"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
}

TEST_F(ProfileCommandTest, DamagedProfileIsReportedAndReplaced) {
    prefs_test::writeFile(dir_ / "profile.db", std::string(1000, '?'));
    const CommandResult r = invoke({"list"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("the profile file was damaged; moved it to"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
}

TEST_F(ProfileCommandTest, HelpGoesToStandardOutput) {
    const CommandResult r = invoke({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("usage: flipside profile list"), std::string::npos);
}

}  // namespace
