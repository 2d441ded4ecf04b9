// The test adverts' settings: the deterministic rate rule, the settings file and the
// environment overrides.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "sdk/AdSettings.h"
#include "tests/support/TempDir.h"

using sdk::AdFormat;
using sdk::AdNetwork;

// Each row gives a rate and the answers expected for tries 0, 1, 2 and on. At 0.25 tries 0 and 4
// succeed, so a test that sets a rate above 0 can count on the first try.
TEST(AdSettingsRate, SharesOfTriesSucceedFromTheFirst) {
    struct Case {
        double rate;
        std::vector<bool> first;
    };
    const Case cases[] = {
        {0, {false, false, false, false}},
        {1, {true, true, true, true}},
        {0.5, {true, false, true, false}},
        {0.25, {true, false, false, false, true, false, false, false}},
        {0.75, {true, true, true, false, true, true, true, false}},
    };
    for (const Case& c : cases) {
        std::vector<bool> got;
        // The number of tries comes from the row's own pattern, so rows may differ in length.
        for (std::size_t n = 0; n < c.first.size(); ++n) got.push_back(sdk::rateAllows(c.rate, static_cast<long long>(n)));
        EXPECT_EQ(got, c.first) << "rate " << c.rate;
    }
    int hits = 0;
    // 0.1 has no exact binary form, so a long run is counted to show that rounding loses or adds
    // no success: 1000 tries at 0.1 give 100.
    for (long long n = 0; n < 1000; ++n) hits += sdk::rateAllows(0.1, n);
    EXPECT_EQ(hits, 100) << "exactly one try in ten at 0.1, over any whole number of tens";
}

namespace {

using Env = std::map<std::string, std::string>;

// Runs the loader with a map in place of the process environment, so tests do not disturb each
// other. A name that is not in the map gives nullptr, as getenv does for an unset variable. The
// returned text belongs to the map, which outlives the call.
sdk::AdSettings load(const std::filesystem::path& file, const Env& env, std::vector<std::string>* problems) {
    return sdk::loadAdSettings(file, [&env](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    }, problems);
}

}  // namespace

TEST(AdSettingsLoad, GameDefaultsMakeEveryFeatureReachableAndPlayPleasant) {
    std::vector<std::string> problems;
    // An empty path and an empty map leave the built-in defaults alone, and having no file is not
    // reported as a problem.
    const sdk::AdSettings s = load({}, {}, &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(s.testAdverts);
    EXPECT_TRUE(s.consentRequired) << "the game asks for consent on its first run";
    // The two waits are checked as upper limits, so the defaults can be shortened without a change
    // here; the pacing below is checked exactly.
    EXPECT_LE(s.closeAfterSeconds, 3.0) << "an interstitial can be closed within 3 s";
    EXPECT_LE(s.rewardAfterSeconds, 3.0) << "a rewarded advert can be done with within 3 s";
    EXPECT_EQ(s.interstitialPacingSeconds, 60) << "a minute between interstitials, as mediation pacing is set";
    EXPECT_EQ(s.of(AdNetwork::Mediation, AdFormat::RewardedVideo).fill, 1) << "rewarded adverts fill";
    EXPECT_EQ(s.of(AdNetwork::MobileAds, AdFormat::RewardedVideo).fill, 1);
    EXPECT_EQ(s.testDeviceId.size(), 32u);
    // npos means that no character outside the set was found.
    EXPECT_EQ(s.testDeviceId.find_first_not_of("0123456789ABCDEF"), std::string::npos)
        << "32 upper-case hexadecimal digits";
}

TEST(AdSettingsLoad, FileThenEnvironment) {
    TempDir dir;
    const auto file = dir / "ad-settings.json";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before load reads it. Only some networks, formats and fields are given, which lets the test
    // see that the others keep their defaults.
    std::ofstream(file) << R"({
        "closeAfterSeconds": 1.5,
        "interstitialPacingSeconds": 20,
        "testDeviceId": "00112233445566778899AABBCCDDEEFF",
        "mediationKey": "key-from-file",
        "consent": {"required": false, "formError": "no form"},
        "mediation": {"rewarded": {"fill": 0.5, "latency": 2, "earn": 0.25}},
        "mobileAds": {"appOpen": {"fill": 0, "revenue": 0.5}, "banner": {"showFailure": 1}}
    })";
    std::vector<std::string> problems;
    sdk::AdSettings s = load(file, {}, &problems);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(s.closeAfterSeconds, 1.5);
    EXPECT_EQ(s.interstitialPacingSeconds, 20);
    EXPECT_EQ(s.testDeviceId, "00112233445566778899AABBCCDDEEFF");
    EXPECT_EQ(s.mediationKey, "key-from-file");
    EXPECT_FALSE(s.consentRequired);
    EXPECT_EQ(s.consentFormError, "no form");
    const auto& rewarded = s.of(AdNetwork::Mediation, AdFormat::RewardedVideo);
    EXPECT_EQ(rewarded.fill, 0.5);
    EXPECT_EQ(rewarded.latencySeconds, 2);
    EXPECT_EQ(rewarded.earn, 0.25);
    EXPECT_EQ(s.of(AdNetwork::MobileAds, AdFormat::AppOpen).fill, 0);
    EXPECT_EQ(s.of(AdNetwork::MobileAds, AdFormat::AppOpen).revenue, 0.5);
    EXPECT_EQ(s.of(AdNetwork::MobileAds, AdFormat::Banner).showFailure, 1);
    EXPECT_EQ(s.of(AdNetwork::MobileAds, AdFormat::RewardedVideo).fill, 1) << "untouched entries keep the default";

    // The same file is read again with variables on top. The rewarded fill shows the order: 0.5 in
    // the file, 0.2 from the variable for all formats. The interstitial has its own variable and
    // gets 0.75.
    s = load(file,
             {{"FLIPSIDE_ADS_FILL", "0.2"},
              {"FLIPSIDE_ADS_MOBILEADS_INTERSTITIAL_FILL", "0.75"},
              {"FLIPSIDE_ADS_MEDIATION_REWARDED_LATENCY", "0"},
              {"FLIPSIDE_ADS_REWARD_AFTER", "0.5"},
              {"FLIPSIDE_ADS_INTERSTITIAL_PACING", "0"},
              {"FLIPSIDE_CONSENT_REQUIRED", "1"},
              {"FLIPSIDE_CONSENT_UPDATE_ERROR", "offline"},
              {"FLIPSIDE_ADS_TEST_DEVICE_ID", "ABCDEF"}},
             &problems);
    EXPECT_EQ(s.of(AdNetwork::Mediation, AdFormat::RewardedVideo).fill, 0.2) << "one fill for every format";
    EXPECT_EQ(s.of(AdNetwork::MobileAds, AdFormat::Banner).fill, 0.2);
    EXPECT_EQ(s.of(AdNetwork::MobileAds, AdFormat::Interstitial).fill, 0.75) << "a named entry wins over the fill for all";
    EXPECT_EQ(s.of(AdNetwork::Mediation, AdFormat::RewardedVideo).latencySeconds, 0);
    EXPECT_EQ(s.rewardAfterSeconds, 0.5);
    EXPECT_EQ(s.interstitialPacingSeconds, 0) << "0 turns pacing off";
    EXPECT_TRUE(s.consentRequired);
    EXPECT_EQ(s.consentUpdateError, "offline");
    // Taken as given: six digits are accepted although the default id has 32.
    EXPECT_EQ(s.testDeviceId, "ABCDEF");
    // The list was not cleared between the two loads, so this covers both.
    EXPECT_TRUE(problems.empty());
}

TEST(AdSettingsLoad, OneSettingTurnsEveryTestAdvertOff) {
    // Each spelling of off is tried on its own, with no file involved.
    for (const char* off : {"0", "off", "false"}) {
        std::vector<std::string> problems;
        EXPECT_FALSE(load({}, {{"FLIPSIDE_TEST_ADS", off}}, &problems).testAdverts) << off;
    }
    TempDir dir;
    std::ofstream(dir / "s.json") << R"({"testAdverts": false})";
    // The problem list is optional: nullptr is accepted by a caller that does not want it.
    EXPECT_FALSE(load(dir / "s.json", {}, nullptr).testAdverts);
}

TEST(AdSettingsLoad, UnusableValuesAreSkippedAndNamed) {
    TempDir dir;
    std::ofstream(dir / "bad.json") << R"({"mediation": {"interstitial": {"fill": 1.5, "latency": -1}}, "closeAfterSeconds": "soon"})";
    std::vector<std::string> problems;
    sdk::AdSettings s = load(dir / "bad.json", {{"FLIPSIDE_ADS_FILL", "lots"}, {"FLIPSIDE_TEST_ADS", "maybe"}}, &problems);
    // Three come from the file (a fill of 1.5, a latency of -1, a word for a number) and two from
    // the environment ("lots" and "maybe").
    EXPECT_EQ(problems.size(), 5u);
    EXPECT_EQ(s.of(AdNetwork::Mediation, AdFormat::Interstitial).fill, 1) << "a rate above 1 is refused";
    // This value and those around it are the defaults: a refused entry leaves its setting as it
    // was and does not stop the rest from loading.
    EXPECT_EQ(s.of(AdNetwork::Mediation, AdFormat::Interstitial).latencySeconds, 0.5);
    EXPECT_EQ(s.closeAfterSeconds, 2);
    EXPECT_TRUE(s.testAdverts);

    std::ofstream(dir / "broken.json") << "{ not json";
    // Cleared so that the count below belongs to the broken file alone.
    problems.clear();
    s = load(dir / "broken.json", {}, &problems);
    // An assertion that ends the test, because the next check indexes the first entry.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("not JSON"), std::string::npos);
    EXPECT_TRUE(s.testAdverts);
}

TEST(AdSettingsLoad, TheTestStoreAnswersAsTheFileThenTheEnvironmentSay) {
    // With neither file nor variables, the store is on and no purchase is made to fail.
    sdk::AdSettings defaults = load({}, {}, nullptr);
    EXPECT_TRUE(defaults.store.enabled);
    EXPECT_EQ(defaults.store.answer, "player") << "by default the sheet waits for the player";
    EXPECT_EQ(defaults.store.failure, 0);

    TempDir dir;
    std::ofstream(dir / "s.json") << R"({"store": {"answer": "cancel", "failure": 0.5, "latency": 2}})";
    std::vector<std::string> problems;
    sdk::AdSettings s = load(dir / "s.json", {}, &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(s.store.answer, "cancel");
    EXPECT_EQ(s.store.failure, 0.5);
    EXPECT_EQ(s.store.latencySeconds, 2);

    // Every store value of the file is overridden here: cancel becomes buy, 0.5 becomes 1 and 2
    // becomes 0. The last variable switches the store off, which the file left on.
    s = load(dir / "s.json",
             {{"FLIPSIDE_STORE_ANSWER", "buy"}, {"FLIPSIDE_STORE_FAILURE", "1"}, {"FLIPSIDE_STORE_LATENCY", "0"},
              {"FLIPSIDE_TEST_STORE", "off"}},
             &problems);
    EXPECT_EQ(s.store.answer, "buy");
    EXPECT_EQ(s.store.failure, 1);
    EXPECT_EQ(s.store.latencySeconds, 0);
    EXPECT_FALSE(s.store.enabled);
    EXPECT_TRUE(problems.empty());

    std::ofstream(dir / "bad.json") << R"({"store": {"answer": "maybe", "failure": 2}})";
    s = load(dir / "bad.json", {{"FLIPSIDE_STORE_ANSWER", "later"}}, &problems);
    // Two come from the file (answer "maybe", failure 2) and one from the environment ("later").
    // The list was empty before this load, as checked above.
    EXPECT_EQ(problems.size(), 3u) << "each unusable store value is named";
    // With both answers refused, the default remains.
    EXPECT_EQ(s.store.answer, "player");
    EXPECT_EQ(s.store.failure, 0);
}
