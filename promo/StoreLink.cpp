/*
 * Builds a game's store address from its package name and opens it, through the replacement opener
 * when one is set and through the platform otherwise.
 */
#include "promo/StoreLink.h"

#include "engine/core/ClassState.h"
#include "sdk/Platform.h"

namespace promo {

namespace {

// Held inside a function so that it exists from its first use, whichever static initialiser runs
// first.
UrlOpener& overrideOpener() {
    static UrlOpener opener;
    return opener;
}
const engine::ClassSlot openerSlot = engine::ClassSlot::resetBy("promo url opener", [] { overrideOpener() = {}; });

}  // namespace

std::string encodeQueryValue(const std::string& value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so a byte above 0x7F still gives two indexes from 0 to 15. "a&b" becomes "a%26b".
    for (unsigned char c : value) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
    }
    return out;
}

std::string storeDetailsUrl(const std::string& packageName) {
    return kStoreDetailsPrefix + encodeQueryValue(packageName);
}

bool openStorePage(const std::string& packageName) {
    const std::string url = storeDetailsUrl(packageName);
    if (overrideOpener()) return overrideOpener()(url);
    return sdk::Platform::openUrl(url);
}

std::string applicationIdentifier() { return sdk::Platform::applicationIdentifier(); }

void setUrlOpener(UrlOpener opener) { overrideOpener() = std::move(opener); }

}  // namespace promo
