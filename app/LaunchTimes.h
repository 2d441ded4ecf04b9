#pragma once
// Moments of the game's start-up, in milliseconds since the process was started (the kernel's
// start time of the process, so loading the binary and its libraries counts too; that clock
// ticks in 10 ms steps). `--frame-stats` prints them with the frame times.
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace launch_times {

// Milliseconds since the process started, or -1 where the system does not say.
inline double sinceLaunch() {
    std::ifstream in("/proc/self/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Field 22 (start time, clock ticks since boot) counts from the ")" that ends field 2.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
        if (i < 22) continue;
        timespec now{};
        const long ticks = sysconf(_SC_CLK_TCK);
        if (ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
        const double started = std::stod(field) / static_cast<double>(ticks);
        return (static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9 - started) * 1000.0;
    }
    return -1;
}

inline std::vector<std::pair<std::string, double>>& moments() {
    static std::vector<std::pair<std::string, double>> all;
    return all;
}

inline void mark(const char* what) { moments().emplace_back(what, sinceLaunch()); }

// "start-up (ms since launch): first scene built 41, window open 122, first frame shown 171\n"
inline std::string report() {
    if (moments().empty()) return {};
    std::string out = "start-up (ms since launch):";
    for (std::size_t i = 0; i < moments().size(); ++i) {
        char number[32];
        std::snprintf(number, sizeof number, " %.0f", moments()[i].second);
        out += (i ? ", " : " ") + moments()[i].first + number;
    }
    return out + "\n";
}

}  // namespace launch_times
