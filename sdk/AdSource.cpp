/*
 * Keeps the advert source that adSource() hands out, starting with a NoFillSource made on first
 * use and putting a new one back when setAdSource gets null, so there is always an object to
 * dereference.
 */
#include "sdk/AdSource.h"

#include "sdk/MainLoop.h"

namespace sdk {
namespace {
std::shared_ptr<AdSource>& current() {
    static std::shared_ptr<AdSource> source = std::make_shared<NoFillSource>();
    return source;
}
}  // namespace

const char* adFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "BANNER";
        case AdFormat::RectBanner: return "MEDIUM_RECTANGLE";
        case AdFormat::Interstitial: return "INTERSTITIAL";
        case AdFormat::RewardedVideo: return "REWARDED_VIDEO";
        case AdFormat::AppOpen: return "APP_OPEN";
    }
    return "UNKNOWN";
}

void NoFillSource::request(AdFormat, const std::string&, std::function<void(AdFill)> done) {
    MainLoop::post([done = std::move(done)] { done(AdFill{false, {}, kNoFill}); });
}

// The reference does not own the source: a later setAdSource may destroy it, so ask again for each
// use.
AdSource& adSource() { return *current(); }

void setAdSource(std::shared_ptr<AdSource> source) {
    current() = source ? std::move(source) : std::make_shared<NoFillSource>();
}

}  // namespace sdk
