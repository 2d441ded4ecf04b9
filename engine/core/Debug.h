#pragma once
// The debug log: plain text lines to stderr, and into a capture that tests read.
#include <string>
#include <vector>

namespace engine::Debug {

enum class Level { Info, Warning, Error };

void log(const std::string& line);
void logWarning(const std::string& line);
void logError(const std::string& line);

// Lines are echoed to stderr unless turned off (tests turn it off to keep output readable).
void setEcho(bool on);

// Every line logged since the last clearCapture(), oldest first, without level prefixes.
const std::vector<std::string>& captured();
void clearCapture();
// True when some captured line contains `fragment`.
bool capturedContains(const std::string& fragment);

}  // namespace engine::Debug
