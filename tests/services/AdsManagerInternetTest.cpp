// The internet check against a loopback server: a served page and a network counts as online;
// an error page, a refused connection or a device without a network does not.
#include <cstdlib>
#include <optional>

#include "tests/net/LoopbackServer.h"
#include "tests/services/ServicesFixture.h"

using AdsManagerInternet = ServicesTest;

namespace {

// Checks AdsManager's internet test against a server on this machine, with the address and the
// device's network chosen through environment variables. Env sets a variable for as long as its
// scope lasts, and then removes it without restoring an older value, so two for the same name must
// not overlap. A test makes its settings, calls InternetConnection, and pumps frames until the
// callback has answered.
struct Env {
    const char* name;
    Env(const char* n, const std::string& value) : name(n) { setenv(n, value.c_str(), 1); }
    ~Env() { unsetenv(name); }
};

}  // namespace

TEST_F(AdsManagerInternet, AnswersFromTheFetchAndTheDeviceNetwork) {
    LoopbackServer server;
    server.server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
    server.server.Get("/down", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
    RefusingPort refusing;
    struct Case {
        const char* what;
        std::string url;
        const char* reachability;
        bool online;
    };
    // Online needs both halves: the third case gets its page but has no network, and the fourth
    // has a network but gets status 503.
    const Case cases[] = {
        {"page served, local network", server.url("/ok"), "lan", true},
        {"page served, carrier data", server.url("/ok"), "carrier", true},
        {"page served, device reports no network", server.url("/ok"), "none", false},
        {"server error", server.url("/down"), "lan", false},
        {"nothing listens", refusing.url("/ok"), "lan", false},
    };
    AdsManager& m = ads();
    for (const Case& c : cases) {
        Env url("FLIPSIDE_INTERNET_CHECK_URL", c.url);
        Env reach("FLIPSIDE_REACHABILITY", c.reachability);
        // A fresh optional for each case. The callback writes to it by reference, so the case
        // waits for the answer before it goes out of scope.
        std::optional<bool> answer;
        m.InternetConnection([&](bool online) { answer = online; });
        EXPECT_FALSE(answer.has_value()) << c.what << ": the answer waits for the fetch";
        // 15 is the limit given to pumpFrames, so a check that does not answer fails here and the
        // value below is not read from an empty optional.
        ASSERT_TRUE(pumpFrames(engine_, [&] { return answer.has_value(); }, 15)) << c.what;
        EXPECT_EQ(*answer, c.online) << c.what;
    }
}

TEST_F(AdsManagerInternet, ANewCheckStopsTheOneUnderWay) {
    LoopbackServer server;
    server.server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
    Env reach("FLIPSIDE_REACHABILITY", "lan");
    AdsManager& m = ads();
    int firstAnswers = 0;
    std::optional<bool> second;
    {
        // This block removes the variable before the second check sets it again.
        Env url("FLIPSIDE_INTERNET_CHECK_URL", server.url("/stall"));
        m.InternetConnection([&](bool) { ++firstAnswers; });
    }
    Env url("FLIPSIDE_INTERNET_CHECK_URL", server.url("/ok"));
    m.InternetConnection([&](bool online) { second = online; });
    ASSERT_TRUE(pumpFrames(engine_, [&] { return second.has_value(); }, 15));
    EXPECT_TRUE(*second);
    // A few more frames give the first check time to answer late, which would show in the count.
    engine_.runFrames(5);
    EXPECT_EQ(firstAnswers, 0) << "the stopped check never answers";
}

TEST(AdsManagerInternetSetting, TheCheckedPageIsASetting) {
    // A value from the surrounding environment would hide the default page.
    unsetenv("FLIPSIDE_INTERNET_CHECK_URL");
    EXPECT_EQ(AdsManager::internetCheckUrl(), AdsManager::kInternetCheckUrl);
    // rfind from position 0 can match just at the start, so this says the default address begins
    // with https.
    EXPECT_EQ(std::string(AdsManager::kInternetCheckUrl).rfind("https://", 0), 0u);
    setenv("FLIPSIDE_INTERNET_CHECK_URL", "http://127.0.0.1:9/x", 1);
    EXPECT_EQ(AdsManager::internetCheckUrl(), "http://127.0.0.1:9/x");
    unsetenv("FLIPSIDE_INTERNET_CHECK_URL");
}
