// The replay reader and its playback cursor: a refusal (std::invalid_argument) is the expected
// answer; a crash, a hang or a large allocation is a finding.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "records/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const records::Replay replay = records::parseReplay("fuzz.replay", text);
        records::parseReplay("again.replay", records::formatReplay(replay));  // what is written reads back
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
