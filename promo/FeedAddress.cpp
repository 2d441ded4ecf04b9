/*
 * An option given as empty counts as not given, and an unset variable becomes an empty address.
 */
#include "promo/FeedAddress.h"

#include <cstdlib>

namespace promo {

std::string feedAddress(const std::string& commandLineValue) {
    if (!commandLineValue.empty()) return commandLineValue;
    const char* env = std::getenv(kFeedUrlVariable);
    return env ? env : "";
}

}  // namespace promo
