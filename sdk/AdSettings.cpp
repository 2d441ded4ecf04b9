/*
 * Builds the advert, consent and store settings in layers: gameDefaults first, then the JSON file,
 * then environment variables, with later layers overriding earlier ones. A refused value leaves
 * the earlier one in place, so loading goes on. Per-format numbers are table driven: kFormats
 * crossed with kFields gives the JSON keys and the variable names. loadAdSettings only returns its
 * result; setAdSettings must be called for adSettings to hand it out. rateAllows stands apart and
 * turns a rate into an evenly spread yes or no by attempt number.
 */
#include "sdk/AdSettings.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

namespace sdk {
namespace {

AdSettings& current() {
    static AdSettings s;
    return s;
}

// One network and format pair with its two spellings. AdSettings::of maps the pair to its
// settings, so a row for a new format needs a case there too.
struct FormatKey {
    AdNetwork network;
    AdFormat format;
    const char* json;  // key inside the network's object
    const char* env;   // NET_FORMAT part of the variable name
};

constexpr FormatKey kFormats[] = {
    {AdNetwork::Mediation, AdFormat::Interstitial, "interstitial", "MEDIATION_INTERSTITIAL"},
    {AdNetwork::Mediation, AdFormat::RewardedVideo, "rewarded", "MEDIATION_REWARDED"},
    {AdNetwork::MobileAds, AdFormat::Banner, "banner", "MOBILEADS_BANNER"},
    {AdNetwork::MobileAds, AdFormat::RectBanner, "rectBanner", "MOBILEADS_RECTBANNER"},
    {AdNetwork::MobileAds, AdFormat::Interstitial, "interstitial", "MOBILEADS_INTERSTITIAL"},
    {AdNetwork::MobileAds, AdFormat::RewardedVideo, "rewarded", "MOBILEADS_REWARDED"},
    {AdNetwork::MobileAds, AdFormat::AppOpen, "appOpen", "MOBILEADS_APPOPEN"},
};

// The pointer to member lets one loop read and write any of these fields, and isRate chooses the
// upper limit of 1 in usable.
struct FieldKey {
    double TestAdFormatSettings::* member;
    const char* json;
    const char* env;
    bool isRate;
};

constexpr FieldKey kFields[] = {
    {&TestAdFormatSettings::fill, "fill", "FILL", true},
    {&TestAdFormatSettings::latencySeconds, "latency", "LATENCY", false},
    {&TestAdFormatSettings::showFailure, "showFailure", "SHOWFAILURE", true},
    {&TestAdFormatSettings::earn, "earn", "EARN", true},
    {&TestAdFormatSettings::revenue, "revenue", "REVENUE", false},
};

// A rate lies in 0..1; seconds and revenue are never negative.
bool usable(double v, bool isRate) { return std::isfinite(v) && v >= 0 && (!isRate || v <= 1); }

void note(std::vector<std::string>* problems, std::string text) {
    if (problems) problems->push_back(std::move(text));
}

// The whole text must be a number: 0.5 passes, 0.5s is refused because strtod stops at the s.
// strtod also accepts inf and nan, which the caller's usable check turns away.
std::optional<double> parseNumber(const char* text) {
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || *end != '\0') return std::nullopt;
    return v;
}

// Words must match exactly in lower case; ON gives nullopt, which the caller reports.
std::optional<bool> parseSwitch(const char* text) {
    if (!text) return std::nullopt;
    const std::string t = text;
    if (t == "1" || t == "on" || t == "true" || t == "yes") return true;
    if (t == "0" || t == "off" || t == "false" || t == "no") return false;
    return std::nullopt;
}

// An absent key changes nothing and leaves no note; a refused value is noted and target stays as
// it was. For a rate, 1 passes and 1.5 is refused.
void setNumber(double& target, const nlohmann::json& j, const char* key, bool isRate, const std::string& where,
               std::vector<std::string>* problems) {
    if (!j.contains(key)) return;
    const auto& v = j[key];
    if (v.is_number() && usable(v.get<double>(), isRate)) target = v.get<double>();
    else note(problems, where + key + ": not a usable number, kept " + std::to_string(target));
}

bool storeAnswerKnown(const std::string& answer) {
    return answer == "player" || answer == "buy" || answer == "cancel";
}

void readFile(AdSettings& s, const std::filesystem::path& file, std::vector<std::string>* problems) {
    std::ifstream in(file);
    // A file that cannot be opened is a normal case: the settings stay as they were, without a
    // note.
    if (!in) return;
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        note(problems, file.string() + ": not JSON (" + e.what() + "), defaults used");
        return;
    }
    if (!j.is_object()) {
        note(problems, file.string() + ": not a JSON object, defaults used");
        return;
    }
    if (j.contains("testAdverts")) {
        if (j["testAdverts"].is_boolean()) s.testAdverts = j["testAdverts"].get<bool>();
        else note(problems, "testAdverts: not true or false");
    }
    setNumber(s.closeAfterSeconds, j, "closeAfterSeconds", false, "", problems);
    setNumber(s.rewardAfterSeconds, j, "rewardAfterSeconds", false, "", problems);
    setNumber(s.interstitialPacingSeconds, j, "interstitialPacingSeconds", false, "", problems);
    if (j.contains("mediationKey")) {
        if (j["mediationKey"].is_string()) s.mediationKey = j["mediationKey"].get<std::string>();
        else note(problems, "mediationKey: not a text");
    }
    if (j.contains("testDeviceId")) {
        if (j["testDeviceId"].is_string()) s.testDeviceId = j["testDeviceId"].get<std::string>();
        else note(problems, "testDeviceId: not a text");
    }
    if (j.contains("consent") && j["consent"].is_object()) {
        const auto& c = j["consent"];
        if (c.contains("required") && c["required"].is_boolean()) s.consentRequired = c["required"].get<bool>();
        if (c.contains("updateError") && c["updateError"].is_string()) s.consentUpdateError = c["updateError"];
        if (c.contains("formError") && c["formError"].is_string()) s.consentFormError = c["formError"];
    }
    if (j.contains("store")) {
        const auto& st = j["store"];
        if (!st.is_object()) {
            note(problems, "store: not an object");
        } else {
            if (st.contains("enabled")) {
                if (st["enabled"].is_boolean()) s.store.enabled = st["enabled"].get<bool>();
                else note(problems, "store.enabled: not true or false");
            }
            if (st.contains("answer")) {
                if (st["answer"].is_string() && storeAnswerKnown(st["answer"].get<std::string>()))
                    s.store.answer = st["answer"].get<std::string>();
                else note(problems, "store.answer: not player, buy or cancel");
            }
            setNumber(s.store.failure, st, "failure", true, "store.", problems);
            setNumber(s.store.latencySeconds, st, "latency", false, "store.", problems);
        }
    }
    // A pair the file does not mention is skipped, so a file can name just the formats it changes.
    for (const FormatKey& f : kFormats) {
        const char* net = f.network == AdNetwork::Mediation ? "mediation" : "mobileAds";
        if (!j.contains(net) || !j[net].is_object() || !j[net].contains(f.json)) continue;
        const auto& entry = j[net][f.json];
        if (!entry.is_object()) {
            note(problems, std::string(net) + "." + f.json + ": not an object");
            continue;
        }
        for (const FieldKey& k : kFields)
            setNumber(s.of(f.network, f.format).*k.member, entry, k.json, k.isRate,
                      std::string(net) + "." + f.json + ".", problems);
    }
}

void readEnvironment(AdSettings& s, const std::function<const char*(const char*)>& getenv,
                     std::vector<std::string>* problems) {
    // An empty variable counts as unset, here and in flag.
    auto number = [&](const std::string& name, double& target, bool isRate) {
        const char* text = getenv(name.c_str());
        if (!text || !*text) return;
        const std::optional<double> v = parseNumber(text);
        if (v && usable(*v, isRate)) target = *v;
        else note(problems, name + "=" + text + ": not a usable number");
    };
    auto flag = [&](const char* name, bool& target) {
        const char* text = getenv(name);
        if (!text || !*text) return;
        if (const auto v = parseSwitch(text)) target = *v;
        else note(problems, std::string(name) + "=" + text + ": not on or off");
    };
    // Here an empty variable does count and clears the setting, so an error text from the file can
    // be removed.
    auto text = [&](const char* name, std::string& target) {
        if (const char* t = getenv(name)) target = t;
    };
    flag("FLIPSIDE_TEST_ADS", s.testAdverts);
    // The -1 means no general fill was given; it cannot come from the variable, since usable
    // refuses negative numbers.
    double allFill = -1;
    number("FLIPSIDE_ADS_FILL", allFill, true);
    for (const FormatKey& f : kFormats) {
        TestAdFormatSettings& entry = s.of(f.network, f.format);
        // Applied before the single fields so the more exact variable wins: with
        // FLIPSIDE_ADS_FILL=0.5 and FLIPSIDE_ADS_MOBILEADS_BANNER_FILL=1, banners get 1 and the
        // other formats 0.5.
        if (allFill >= 0) entry.fill = allFill;
        for (const FieldKey& k : kFields)
            number(std::string("FLIPSIDE_ADS_") + f.env + "_" + k.env, entry.*k.member, k.isRate);
    }
    number("FLIPSIDE_ADS_CLOSE_AFTER", s.closeAfterSeconds, false);
    number("FLIPSIDE_ADS_REWARD_AFTER", s.rewardAfterSeconds, false);
    number("FLIPSIDE_ADS_INTERSTITIAL_PACING", s.interstitialPacingSeconds, false);
    text("FLIPSIDE_ADS_TEST_DEVICE_ID", s.testDeviceId);
    text("FLIPSIDE_MEDIATION_KEY", s.mediationKey);
    flag("FLIPSIDE_CONSENT_REQUIRED", s.consentRequired);
    text("FLIPSIDE_CONSENT_UPDATE_ERROR", s.consentUpdateError);
    text("FLIPSIDE_CONSENT_FORM_ERROR", s.consentFormError);
    flag("FLIPSIDE_TEST_STORE", s.store.enabled);
    if (const char* answer = getenv("FLIPSIDE_STORE_ANSWER"); answer && *answer) {
        if (storeAnswerKnown(answer)) s.store.answer = answer;
        else note(problems, std::string("FLIPSIDE_STORE_ANSWER=") + answer + ": not player, buy or cancel");
    }
    number("FLIPSIDE_STORE_FAILURE", s.store.failure, true);
    number("FLIPSIDE_STORE_LATENCY", s.store.latencySeconds, false);
}

}  // namespace

// Shares the const lookup; casting const away is allowed because this overload is called on a
// non-const object.
TestAdFormatSettings& AdSettings::of(AdNetwork network, AdFormat format) {
    return const_cast<TestAdFormatSettings&>(std::as_const(*this).of(network, format));
}

const TestAdFormatSettings& AdSettings::of(AdNetwork network, AdFormat format) const {
    // For Mediation, a format other than RewardedVideo gets the interstitial entry.
    if (network == AdNetwork::Mediation) return format == AdFormat::RewardedVideo ? mediationRewarded : mediationInterstitial;
    switch (format) {
        case AdFormat::Banner: return banner;
        case AdFormat::RectBanner: return rectBanner;
        case AdFormat::Interstitial: return interstitial;
        case AdFormat::RewardedVideo: return rewarded;
        case AdFormat::AppOpen: return appOpen;
    }
    // Reached by a format without a case above.
    return interstitial;
}

AdSettings AdSettings::gameDefaults() {
    AdSettings s;
    s.consentRequired = true;
    return s;
}

// Returns the shared object itself, so a later setAdSettings also changes what holders of this
// reference see. Before the first set it holds a plain AdSettings, not gameDefaults.
const AdSettings& adSettings() { return current(); }
void setAdSettings(const AdSettings& settings) { current() = settings; }

// An empty path skips the file and an empty function skips the environment, so with neither the
// result is gameDefaults.
AdSettings loadAdSettings(const std::filesystem::path& file, const std::function<const char*(const char*)>& getenv,
                          std::vector<std::string>* problems) {
    AdSettings s = AdSettings::gameDefaults();
    if (!file.empty()) readFile(s, file, problems);
    if (getenv) readEnvironment(s, getenv, problems);
    return s;
}

// Says yes for attempt n, counted from 0, when the rounded-up total of yeses grows at that step,
// so the outcome depends on rate and n, not on chance. With rate 0.25, n = 0 compares 1 with 0 and
// allows, n = 1 to 3 compare 1 with 1 and refuse, and n = 4 compares 2 with 1 and allows again.
bool rateAllows(double rate, long long n) {
    if (rate <= 0) return false;
    if (rate >= 1) return true;
    // A tiny allowance keeps exact fractions (0.1 × 10) from tipping over by rounding.
    constexpr double kSlack = 1e-9;
    return std::ceil((n + 1) * rate - kSlack) > std::ceil(n * rate - kSlack);
}

}  // namespace sdk
