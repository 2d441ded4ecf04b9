#pragma once
// The phone platform's services, as a desktop provides them.
//
// - openUrl hands an http or https address to the desktop's opener (xdg-open, or the program
//   named by $FLIPSIDE_URL_OPENER) as one argument, without a shell; anything else is refused.
// - deviceUniqueIdentifier is a random id made once and kept in the data folder ("device-id").
// - internetReachability looks at the machine's network interfaces; $FLIPSIDE_REACHABILITY
//   ("none", "carrier" or "lan") overrides it.
#include <string>

namespace sdk::Platform {

// The program openUrl runs when $FLIPSIDE_URL_OPENER is unset or empty.
inline constexpr const char* kDefaultUrlOpener = "xdg-open";
// The device id's file in the data folder.
inline constexpr const char* kDeviceIdFileName = "device-id";

// True when the opener was started; false for a refused address or an opener that cannot run.
bool openUrl(const std::string& url);
// 32 lower-case hexadecimal digits, the same on every call and every run that shares the data
// folder (without a data folder: the same for this run only).
std::string deviceUniqueIdentifier();

enum class Reachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
Reachability internetReachability();

std::string applicationIdentifier();

// Whether openUrl would hand `url` on: an http or https address with a host, and no spaces or
// control characters in it.
bool isOpenableUrl(const std::string& url);

}  // namespace sdk::Platform
