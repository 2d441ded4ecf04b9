// Adscaller asks for an advert each time its panel is shown, interstitials at most once per
// 3 seconds of game time.
#include "engine/core/Time.h"
#include "services/Adscaller.h"
#include "tests/services/ServicesFixture.h"

using namespace engine;

using AdscallerThrottle = ServicesTest;

// Counted in game time, the panel is shown at 0 s (asks), about 1 s (refused), still about 1 s
// after the pause (refused) and about 3.2 s (asks again).
TEST_F(AdscallerThrottle, InterstitialPanelAsksAtMostOncePerThreeGameSeconds) {
    ads();
    GameObject* panel = GameObject::create("FailPanel");
    // Inactive while the component is added and its type set, so the first showPanel is the first
    // time it is enabled.
    panel->setActive(false);
    panel->addComponent<Adscaller>()->type = Adscaller::Type::Interstitial;
    auto requests = [] { return sdk::AdMediation::counters().interstitialLoads; };
    auto showPanel = [&] {
        panel->setActive(true);
        engine_.runFrames(1);
        panel->setActive(false);
    };

    showPanel();
    EXPECT_EQ(requests(), 1);
    engine_.runSeconds(1.0f, 0.02f);
    showPanel();
    EXPECT_EQ(requests(), 1) << "shown again within 3 s";

    Time::setTimeScale(0);
    engine_.runSeconds(5.0f, 0.02f);
    showPanel();
    EXPECT_EQ(requests(), 1) << "the throttle does not run down while the game is paused";
    Time::setTimeScale(1);

    engine_.runSeconds(2.2f, 0.02f);
    showPanel();
    EXPECT_EQ(requests(), 2) << "more than 3 game seconds after the first";
}

// Both panels are shown within the same frame, so a throttle shared between callers would let just
// one request through.
TEST_F(AdscallerThrottle, EachCallerKeepsItsOwnThrottle) {
    ads();
    engine_.runFrames(1);
    for (const char* name : {"A", "B"}) {
        GameObject* panel = GameObject::create(name);
        panel->setActive(false);
        panel->addComponent<Adscaller>();
        panel->setActive(true);
    }
    EXPECT_EQ(sdk::AdMediation::counters().interstitialLoads, 2);
}

TEST_F(AdscallerThrottle, NothingIsAskedWhileAdvertsAreRemoved) {
    ads().RemoveAds(true);
    engine_.runFrames(1);
    GameObject* panel = GameObject::create("Panel");
    // The panel is already active, so adding the component counts as showing it; the flag alone
    // keeps the counter at 0.
    panel->addComponent<Adscaller>();
    EXPECT_EQ(sdk::AdMediation::counters().interstitialLoads, 0);
}
