#pragma once
// The app store's details page of a game, and opening it. The page is opened through the
// platform's URL opener, which hands an http(s) address to the desktop as one argument and
// never through a shell.
#include <functional>
#include <string>

namespace promo {

// Ends in "?id=": the package name is appended as the query value.
inline constexpr const char* kStoreDetailsPrefix = "https://play.google.com/store/apps/details?id=";

// Percent-encodes everything but the unreserved characters (A-Z a-z 0-9 - . _ ~), so a package
// name from the feed can only ever be the value of "id".
std::string encodeQueryValue(const std::string& value);
std::string storeDetailsUrl(const std::string& packageName);

// Opens the store page; false when the platform refused or could not open it.
bool openStorePage(const std::string& packageName);

// The running application's package identifier.
std::string applicationIdentifier();

// Tests watch what would be opened; an empty function restores the platform's opener.
using UrlOpener = std::function<bool(const std::string& url)>;
void setUrlOpener(UrlOpener opener);

}  // namespace promo
