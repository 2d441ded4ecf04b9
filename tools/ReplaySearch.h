#pragma once
// Finds controls that finish a level: a beam search over stretches of held controls on the
// deterministic headless ride. Every candidate is a live ride process; a fork is a bit-exact
// snapshot of it, so each stretch is simulated once, branching from its parent's state instead
// of riding again from the start. The coordinator (the calling process) never builds an engine
// until the search is over; it then rides the found replay in itself as a fresh process would
// and keeps it only when that ride finishes too.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "records/ReplayFile.h"
#include "records/RideInputScript.h"
#include "harness/RideRunner.h"

namespace tools {

struct SearchSettings {
    std::string level;
    std::string bike = "trial";
    float segmentSeconds = 0.3f;  // how long each choice of controls is held
    int beam = 16;                // rides kept after each stretch
    float maxSeconds = 120;       // a search that has not finished by then gives up
    // The controls tried at every stretch.
    std::vector<records::InputSegment> choices = defaultChoices();
    // Score lost per change of controls, in metres of progress: prefers rides a person could ride.
    float changePenalty = 0.15f;

    static std::vector<records::InputSegment> defaultChoices();
};

struct SearchResult {
    std::optional<records::Replay> replay;  // set when a ride finished and replayed to the finish
    float finishSeconds = 0;
    float bestDistance = 0;  // the furthest any ride got, metres along x
    int stretches = 0;       // stretches searched
    long ridesSimulated = 0;
    std::string failure;     // why nothing was found
};

// Rides `replay` from the start in a fresh engine and profile in this process, as a fresh
// process would, ending `afterEndSeconds` after the finish or the crash (at most at the
// replay's last step); stamps it with the level file's version and the bike-state checks of
// this ride (its controls stay as they are).
harness::RideReport rideAndStamp(records::Replay& replay, float afterEndSeconds = 0);

// Runs the search; progress lines go to `log`. Forks; call it from a single-threaded process
// with no Engine.
SearchResult searchForFinish(const SearchSettings& settings, std::ostream& log);

}  // namespace tools
