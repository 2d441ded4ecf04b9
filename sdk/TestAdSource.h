#pragma once
// TestAdSource: deterministic test adverts for both advert stand-ins, as adSettings() says at
// the moment of each request (AdSettings.h): the n-th load of a network's format fills by the
// fill rate, answers after its latency (real seconds, counted by the engine's frames), and
// each show fails or earns by its rates. A full-screen show while another full-screen test
// advert is on screen is refused, and so is an interstitial within the pacing of the last one
// (both keep the advert for later). Every advert carries advert information: the test
// network's name, an instance name, the format's name and the format's revenue.
#include <map>
#include <utility>

#include "sdk/AdSource.h"

namespace sdk {

class TestAdSource : public AdSource {
public:
    // The serving network's name in advert information.
    static constexpr const char* kNetworkName = "FlipsideTestNetwork";
    static constexpr const char* kTestAdvertsOff = "Test adverts are off";
    static constexpr const char* kAnotherAdvertShowing = "Another advert is showing";
    static constexpr const char* kPaced = "Interstitial held back by pacing";

    void request(AdNetwork network, AdFormat format, const std::string& unitId,
                 std::function<void(AdFill)> done) override;
    AdShowPlan planShow(AdNetwork network, AdFormat format) override;

    // The instance name of a network's format ("mediation-rewarded-test", ...).
    static std::string instanceName(AdNetwork network, AdFormat format);

private:
    using Key = std::pair<AdNetwork, AdFormat>;
    std::map<Key, long long> loads_, shows_, watches_;
    double lastInterstitialAt_ = -1;  // realtime of the last interstitial shown, either network
};

// Reads the settings (the data folder's ad-settings.json, then the environment; problems go
// to the debug log as errors) and makes a TestAdSource the source of both SDKs.
void useTestAdverts();

}  // namespace sdk
