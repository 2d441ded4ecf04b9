// The ghost reader (a ghost file lies in the player's data folder, where anything may change it)
// and the pose blending: a refusal (std::invalid_argument) is the expected answer; a crash, a
// hang or a large allocation is a finding.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "records/GhostTrack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const records::GhostTrack ghost = records::parseGhost("fuzz.ghost", text);
        records::parseGhost("again.ghost", records::formatGhost(ghost));  // what is written reads back
        for (double step : {-1.0, 0.5, 7.25, 1e9}) ghost.posesAt(step);
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
