#pragma once
// Where the advert stand-ins get their adverts. Both advert SDKs ask one AdSource for every
// load; the answer arrives later, on the main loop, as a real network's would.
//
// The only source in this build is NoFillSource: no network has an advert, so every load
// fails with "No fill". A source of deterministic test adverts (fill, latency and failure
// set per format) plugs in through setAdSource without changing either SDK.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sdk {

enum class AdFormat { Banner, RectBanner, Interstitial, RewardedVideo, AppOpen };
const char* adFormatName(AdFormat format);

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

class AdSource {
public:
    virtual ~AdSource() = default;
    // Answers through `done` on the main loop, never before request returns.
    virtual void request(AdFormat format, const std::string& unitId, std::function<void(AdFill)> done) = 0;
};

class NoFillSource : public AdSource {
public:
    static constexpr const char* kNoFill = "No fill";
    void request(AdFormat format, const std::string& unitId, std::function<void(AdFill)> done) override;
};

// The source both SDKs use; NoFillSource until another is set. nullptr puts NoFillSource back.
AdSource& adSource();
void setAdSource(std::shared_ptr<AdSource> source);

}  // namespace sdk
