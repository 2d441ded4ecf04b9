#pragma once
// Where the advert stand-ins get their adverts. Both advert SDKs ask one AdSource for every
// load; the answer arrives later, on the main loop, as a real network's would.
//
// NoFillSource (the default) has no advert, so every load fails with "No fill". TestAdSource
// (TestAdSource.h) serves deterministic test adverts as AdSettings say; the game installs it
// at start-up. Either plugs in through setAdSource without changing either SDK.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sdk {

enum class AdFormat { Banner, RectBanner, Interstitial, RewardedVideo, AppOpen };
const char* adFormatName(AdFormat format);

// Which SDK asks: the two networks fill, fail and pay independently.
enum class AdNetwork { Mediation, MobileAds };

// What the mediation SDK tells about an advert it served.
struct AdInfo {
    std::string adNetwork;     // the network that served it
    std::string instanceName;
    std::string adUnit;        // the format's name
    std::optional<double> revenue;
};

struct AdFill {
    bool filled = false;
    AdInfo info;          // when filled
    std::string error;    // when not
};

// What happens when a served advert is shown.
struct AdShowPlan {
    bool fails = false;     // it cannot open; `error` says why
    std::string error;
    bool earns = true;      // rewarded: watching it to the end grants the reward
    // Refused before anything was used (another advert is on screen, or pacing holds it back):
    // the advert stays ready for a later show.
    bool keepsAdvert = false;
};

class AdSource {
public:
    virtual ~AdSource() = default;
    // Answers through `done` on the main loop, never before request returns.
    virtual void request(AdNetwork network, AdFormat format, const std::string& unitId,
                         std::function<void(AdFill)> done) = 0;
    // Asked once per show of an advert this source served.
    virtual AdShowPlan planShow(AdNetwork network, AdFormat format) {
        (void)network;
        (void)format;
        return {};
    }
};

class NoFillSource : public AdSource {
public:
    static constexpr const char* kNoFill = "No fill";
    void request(AdNetwork network, AdFormat format, const std::string& unitId,
                 std::function<void(AdFill)> done) override;
};

// The source both SDKs use; NoFillSource until another is set. nullptr puts NoFillSource back.
AdSource& adSource();
void setAdSource(std::shared_ptr<AdSource> source);

}  // namespace sdk
