/*
 * Decides how each test advert request and show turns out, from the settings as they stand at that
 * moment and from counters kept per network and format. A request settles fill or no fill at once
 * and posts the answer for later; planShow then settles whether the show is refused, fails or
 * earns. useTestAdverts loads the settings before it installs the source that reads them.
 */
#include "sdk/TestAdSource.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "sdk/AdSettings.h"
#include "sdk/MainLoop.h"
#include "sdk/SdkDataDir.h"
#include "sdk/TestAdOverlay.h"

namespace sdk {
namespace {

const char* networkTag(AdNetwork network) { return network == AdNetwork::Mediation ? "mediation" : "mobileads"; }

}  // namespace

std::string TestAdSource::instanceName(AdNetwork network, AdFormat format) {
    std::string format_name = adFormatName(format);
    for (char& c : format_name) c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::string(networkTag(network)) + "-" + format_name + "-test";
}

void TestAdSource::request(AdNetwork network, AdFormat format, const std::string&, std::function<void(AdFill)> done) {
    const AdSettings& settings = adSettings();
    const TestAdFormatSettings& entry = settings.of(network, format);
    AdFill fill;
    // This test comes before the load counter moves, so requests made while adverts are off use up
    // no turn of the fill rate.
    if (!settings.testAdverts) {
        fill.error = kTestAdvertsOff;
    } else if (rateAllows(entry.fill, loads_[{network, format}]++)) {
        fill.filled = true;
        fill.info = AdInfo{kNetworkName, instanceName(network, format), adFormatName(format), entry.revenue};
    } else {
        fill.error = NoFillSource::kNoFill;
    }
    MainLoop::postAt(engine::Time::realtimeSinceStartup() + entry.latencySeconds,
           [done = std::move(done), fill = std::move(fill)] {
               if (done) done(fill);
           });
}

// Refusals return before any counter moves, so a refused show takes no turn in the failure or earn
// rates.
AdShowPlan TestAdSource::planShow(AdNetwork network, AdFormat format) {
    const AdSettings& settings = adSettings();
    const TestAdFormatSettings& entry = settings.of(network, format);
    AdShowPlan plan;
    auto refuse = [&plan](std::string why) {
        plan.fails = plan.keepsAdvert = true;
        plan.error = std::move(why);
        return plan;
    };
    // One full-screen advert at a time: a second one would cover the first.
    if (format != AdFormat::Banner && format != AdFormat::RectBanner && testAdvertsShowing() > 0)
        return refuse(kAnotherAdvertShowing);
    const double now = engine::Time::realtimeSinceStartup();
    const bool interstitial = format == AdFormat::Interstitial;
    // Below zero means no interstitial has been shown yet. With a pacing of 30 s, a last show at
    // 100 and now at 112.4, the wait is 17.6 s and the message says 18.
    if (interstitial && lastInterstitialAt_ >= 0 && now < lastInterstitialAt_ + settings.interstitialPacingSeconds) {
        const int left = static_cast<int>(std::ceil(lastInterstitialAt_ + settings.interstitialPacingSeconds - now));
        return refuse(std::string(kPaced) + " (" + std::to_string(left) + " s left)");
    }
    // The rates count failures and grants: a rate of 0.25 fails the first show of four.
    plan.fails = rateAllows(entry.showFailure, shows_[{network, format}]++);
    // A failed show returns before the earn counter and the pacing time are touched, so it holds
    // back no later interstitial.
    if (plan.fails) {
        plan.error = "Test advert failed to show";
        return plan;
    }
    plan.earns = rateAllows(entry.earn, watches_[{network, format}]++);
    if (interstitial) lastInterstitialAt_ = now;
    return plan;
}

void useTestAdverts() {
    std::vector<std::string> problems;
    // An empty path stands for no data folder; joining the name to an empty folder would point
    // into the working directory.
    const std::filesystem::path file = dataDir().empty() ? std::filesystem::path{} : dataDir() / kAdSettingsFileName;
    setAdSettings(loadAdSettings(file, [](const char* name) { return std::getenv(name); }, &problems));
    for (const std::string& p : problems) engine::Debug::logError("ad settings: " + p);
    setAdSource(std::make_shared<TestAdSource>());
    engine::Debug::log(adSettings().testAdverts ? "test adverts on" : "test adverts off");
}

}  // namespace sdk
