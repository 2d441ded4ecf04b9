// The consent step before any advert network starts: each of its branches, the stored decision
// and forgetting it.
#include <fstream>

#include "sdk/AdMediation.h"
#include "sdk/Analytics.h"
#include "tests/adnet/AdnetFixture.h"

using namespace engine;
namespace M = sdk::AdMediation;
namespace Consent = sdk::MobileAds::Consent;

namespace {

// One path through the consent step: the settings that lead to it, the button to press, and the
// log lines and network state expected at the end.
struct Branch {
    const char* name;
    bool required;
    const char* updateError;
    const char* formError;
    const char* press;  // the form's button, when a form shows
    std::vector<std::string> lines;  // what the debug log shows of the step
    bool advertsStart;
};

// Test names show the case by name, not its bytes.
void PrintTo(const Branch& c, std::ostream* os) { *os << c.name; }

// In both error rows press is null, as no form appears. Declining and agreeing both end in status
// Obtained, which says only that the player answered; CanRequestAds carries the answer and decides
// whether adverts start.
const Branch kBranches[] = {
    {"ErrorOnUpdate", true, "consent server unreachable", "", nullptr, {"consent server unreachable"}, false},
    {"ErrorOnDismissal", true, "", "form failed to load", nullptr, {"Consent Error:form failed to load"}, false},
    {"AdvertsNotAllowed", true, "", "", "ConsentDecline", {"Consent CanRequestAds:False", "Consent Status:Obtained"}, false},
    {"Allowed", true, "", "", "ConsentAgree", {"Consent CanRequestAds:True", "Consent Status:Obtained"}, true},
    {"NotRequired", false, "", "", nullptr, {"Consent CanRequestAds:True", "Consent Status:NotRequired"}, true},
};

class AdnetConsent : public AdnetTest, public testing::WithParamInterface<Branch> {
protected:
    // Picks the consent step's lines out of the captured log, in order. An update error is logged
    // as its bare text without the "Consent " prefix, so it is matched by its whole text.
    std::vector<std::string> consentLines() const {
        std::vector<std::string> out;
        for (const std::string& l : Debug::captured())
            if (l.rfind("Consent ", 0) == 0 || l == GetParam().updateError) out.push_back(l);
        return out;
    }
};

}  // namespace

TEST_P(AdnetConsent, Branch) {
    const Branch& b = GetParam();
    // The settings must be in place before start(), because the consent step runs as part of it.
    settings.consentRequired = b.required;
    settings.consentUpdateError = b.updateError;
    settings.consentFormError = b.formError;
    AdsManager& m = start();
    if (b.press) {
        // An assertion that ends the test: without a form there is no button to press below.
        ASSERT_TRUE(Consent::formShowing()) << "the first run shows the consent form";
        EXPECT_FALSE(M::initialized()) << "nothing starts while the form waits";
        GameObject* button = GameObject::find(b.press);
        ASSERT_NE(button, nullptr);
        press(button->getComponent<Button>());
        EXPECT_FALSE(Consent::formShowing());
        std::string stored;
        std::ifstream(dataDir_ / Consent::kDecisionFileName) >> stored;
        EXPECT_EQ(stored, b.advertsStart ? "granted" : "denied") << "the decision is kept in the data folder";
        // Only the branches with a form need this wait: start() returned while the form was open,
        // so the networks could begin only after the press.
        seconds(1.2f);
    } else {
        EXPECT_FALSE(Consent::formShowing());
    }
    EXPECT_EQ(consentLines(), b.lines);
    // Mediation and the mobile-ads controller are checked separately, as both must wait for the
    // same decision.
    EXPECT_EQ(M::initialized(), b.advertsStart);
    EXPECT_EQ(controller().isInitialize, b.advertsStart);
    EXPECT_EQ(sdk::MobileAds::liveBannerCount() > 0, b.advertsStart) << "the top banner comes with the start-up";

    m.CustomEvent("menu_open");
    EXPECT_TRUE(sdk::Analytics::wasSent("menu_open")) << "analytics runs whatever consent decided";

    // Adverts off: an interstitial request still asks both networks, and nothing shows.
    Debug::clearCapture();
    // Remembered because this counter is not reset with the log, so only its growth shows the new
    // request.
    const int loads = M::counters().interstitialLoads;
    m.Intersitial();
    seconds(2.5f);
    if (!b.advertsStart) {
        // The log line stands for the mobile-ads request and the counter for the mediation one, so
        // together they show that both networks were asked.
        EXPECT_EQ(countLines("Loading the interstitial ad."), 1);
        EXPECT_GE(M::counters().interstitialLoads, loads + 1);
        EXPECT_EQ(sdk::testAdvertsShowing(), 0) << "no advert without consent";
        // Asked again after the wait, when an advert from the first request would have had time to
        // load.
        m.Intersitial();
        EXPECT_EQ(sdk::testAdvertsShowing(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Branches, AdnetConsent, testing::ValuesIn(kBranches),
                         [](const testing::TestParamInfo<Branch>& i) { return std::string(i.param.name); });

using AdnetConsentStore = AdnetTest;

TEST_F(AdnetConsentStore, LaterRunsUseTheStoredDecisionUntilResetConsentForgetsIt) {
    settings.consentRequired = true;
    start();
    ASSERT_TRUE(Consent::formShowing());
    press(GameObject::find("ConsentAgree")->getComponent<Button>());

    // A new run: a fresh SDK and a fresh ads manager, the same data folder.
    auto newRun = [this]() -> AdsManager& {
        // Destroyed at once and not at the end of the frame, so the old manager has gone before
        // start() makes the next. The two resets clear the SDK's memory, which leaves the decision
        // file as the only thing carried over.
        destroyImmediate(AdsManager::Instance->gameObject());
        M::reset();
        sdk::MobileAds::resetAll();
        Debug::clearCapture();
        return start();
    };
    AdsManager& second = newRun();
    EXPECT_FALSE(Consent::formShowing()) << "asked once";
    // The log was cleared before this run, so the line belongs to the second run and shows that
    // the stored answer was used.
    EXPECT_EQ(countLines("Consent Status:Obtained"), 1);
    EXPECT_TRUE(M::initialized());

    // Has to come before the next newRun(), which destroys the manager that second refers to.
    second.ResetConsent();
    EXPECT_FALSE(std::filesystem::exists(dataDir_ / Consent::kDecisionFileName));
    newRun();
    EXPECT_TRUE(Consent::formShowing()) << "after ResetConsent the player is asked again";
    EXPECT_FALSE(M::initialized());
}

TEST_F(AdnetConsentStore, AMenuReloadsCopyAsksNothingAndHearsNothing) {
    AdsManager& live = start();
    // Counts taken while one manager exists; the copy must leave both unchanged.
    const int updates = countLines("Consent Status:NotRequired");
    const int subscribers = M::interstitialEvents().onAdLoadFailed.subscriberCount();
    createAdsManagerObject();  // the copy the menu scene makes when it loads again
    engine_.runFrames(1);
    EXPECT_EQ(M::interstitialEvents().onAdLoadFailed.subscriberCount(), subscribers);
    // Gives a consent step started by the copy time to write its line before the count is
    // compared.
    seconds(0.5f);
    EXPECT_EQ(countLines("Consent Status:NotRequired"), updates) << "no second consent step";
    EXPECT_EQ(countLines("Set user properties."), 1) << "analytics is initialised once";
    // The first manager stays the shared instance, so other code keeps reaching the one that is
    // set up.
    EXPECT_EQ(AdsManager::Instance.get(), &live);
}
