#pragma once
// Where the more-games feed is fetched from: the --feed-url option, else $FLIPSIDE_FEED_URL.
// With neither set there is no feed, and the more-games buttons stay hidden.
#include <string>

namespace promo {

inline constexpr const char* kFeedUrlVariable = "FLIPSIDE_FEED_URL";

std::string feedAddress(const std::string& commandLineValue);

}  // namespace promo
