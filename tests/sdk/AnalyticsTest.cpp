// The analytics stand-in: one JSON object per line in the data folder, in call order.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "sdk/Analytics.h"
#include "sdk/SdkDataDir.h"
#include "tests/support/TempDir.h"

namespace {

// Makes analytics calls and reads the log back as JSON to check what was written, in which order,
// and what happens when writing is off or impossible. The collection switch, the sent events and
// the data folder are global, so the fixture sets all three before a test and unsets the folder
// after it. A call has two traces: a line in the file, which lines() reads, and the memory behind
// wasSent, which works without a file.
class AnalyticsLog : public ::testing::Test {
protected:
    AnalyticsLog() {
        engine::Debug::setEcho(false);
        engine::Debug::clearCapture();
        // The switch below is itself logged. With no folder set it leaves no line, so the files
        // start empty and the tests' line counts hold.
        sdk::setDataDir({});
        sdk::Analytics::setAnalyticsCollectionEnabled(true);
        sdk::Analytics::clearSentEvents();
        sdk::setDataDir(dir_.path());
    }
    ~AnalyticsLog() override { sdk::setDataDir({}); }

    // ordered_json keeps keys as they stand in the file, while plain json would sort them and hide
    // a wrong parameter order. A missing file gives an empty list, and a line that is not JSON
    // throws and fails the test.
    std::vector<nlohmann::ordered_json> lines() const {
        std::vector<nlohmann::ordered_json> out;
        std::ifstream in(dir_ / sdk::Analytics::kLogFileName);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
        return out;
    }

    TempDir dir_;
};

}  // namespace

TEST_F(AnalyticsLog, EveryCallIsOneLineInOrder) {
    namespace A = sdk::Analytics;
    A::setUserProperty(A::kUserPropertySignUpMethod, "device");
    A::setUserId("0123abcd");
    A::setSessionTimeoutDuration(1800);
    A::logEvent("DT_lvl_2CM");
    A::logEvent("ad_impression", {{"ad_platform", "X"}, {"ad_source", "net"}, {"ad_unit_name", "u"},
                                  {"ad_format", "f"}, {"currency", "USD"}, {"value", ""}});
    EXPECT_EQ(A::logFile(), dir_ / "analytics.jsonl");
    const auto l = lines();
    // An ASSERT, because the indexes below would run past the end of a shorter list.
    ASSERT_EQ(l.size(), 5u);
    for (const auto& j : l) {
        const std::string time = j["time"];
        // 10 characters of date, the T, 12 of time with milliseconds and the Z make 24.
        EXPECT_EQ(time.size(), 24u) << time;  // 2026-12-23T09:30:00.123Z
        EXPECT_EQ(time.back(), 'Z') << time;
    }
    EXPECT_EQ(l[0]["type"], "user_property");
    EXPECT_EQ(l[0]["value"], "device");
    EXPECT_EQ(l[1]["type"], "user_id");
    EXPECT_EQ(l[1]["value"], "0123abcd");
    EXPECT_EQ(l[2]["seconds"], 1800);
    EXPECT_EQ(l[3]["name"], "DT_lvl_2CM");
    std::vector<std::string> keys;
    for (const auto& [k, v] : l[4]["params"].items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "currency", "value"}))
        << "parameters keep their order";
    EXPECT_EQ(l[4]["params"]["value"], "");
    EXPECT_TRUE(A::wasSent("ad_impression"));
}

TEST_F(AnalyticsLog, TheFileOnlyGrows) {
    sdk::Analytics::logEvent("first");
    // Unsetting the folder first makes the next setDataDir a real change, so the log is opened
    // afresh on a file that already has a line.
    sdk::setDataDir({});
    sdk::setDataDir(dir_.path());  // as a second run of the game would
    sdk::Analytics::logEvent("second");
    const auto l = lines();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0]["name"], "first");
    EXPECT_EQ(l[1]["name"], "second");
}

TEST_F(AnalyticsLog, EventsAreDroppedWhileCollectionIsOff) {
    sdk::Analytics::setAnalyticsCollectionEnabled(false);
    sdk::Analytics::logEvent("dropped");
    sdk::Analytics::setAnalyticsCollectionEnabled(true);
    sdk::Analytics::logEvent("kept");
    const auto l = lines();
    // Switching off and switching on are each a line, even though events are dropped in between: 2
    // switches and "kept" make 3.
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0]["enabled"], false);
    EXPECT_EQ(l[1]["enabled"], true);
    EXPECT_EQ(l[2]["name"], "kept");
    EXPECT_FALSE(sdk::Analytics::wasSent("dropped"));
}

TEST_F(AnalyticsLog, WithoutADataFolderNothingIsWrittenButEventsAreKept) {
    sdk::setDataDir({});
    sdk::Analytics::logEvent("memory only");
    EXPECT_TRUE(sdk::Analytics::logFile().empty());
    EXPECT_TRUE(sdk::Analytics::wasSent("memory only"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / sdk::Analytics::kLogFileName));
}

TEST_F(AnalyticsLog, AnUnwritableFolderCostsTheRecordNotTheGame) {
    // Neither "missing" nor the folder in it exists when the events are logged.
    sdk::setDataDir(dir_ / "missing" / "folder");
    sdk::Analytics::logEvent("lost");
    sdk::Analytics::logEvent("lost again");
    EXPECT_TRUE(sdk::Analytics::wasSent("lost again"));
    int errors = 0;
    // The comparison adds 1 for a line that holds the message and 0 for others. The check below
    // sets an upper limit, so no message at all passes too.
    for (const auto& line : engine::Debug::captured()) errors += line.find("analytics: cannot write") != std::string::npos;
    EXPECT_LE(errors, 1) << "said once, not on every event";
}
