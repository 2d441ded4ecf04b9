#pragma once
// Finds controls that finish a level: a beam search over stretches of held controls on the
// deterministic headless ride. Every candidate is a live ride process; a fork is a bit-exact
// snapshot of it, so each stretch is simulated once, branching from its parent's state instead
// of riding again from the start. The coordinator (the calling process) never builds an engine
// until the search is over; it then rides the found replay in itself as a fresh process would
// and keeps it only when that ride finishes too.
//
// Rides are ranked by progress they can keep: one below the level's lowest piece has fallen off
// the world and is dropped, however far along x it flies. A ride that finishes is kept only
// when most of its shifted variants (a control boundary moved by a tenth of a second) finish
// too, so a shipped replay is no knife-edge. Every ride process dies with the coordinator.
#include <cstdint>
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
    // Score lost per stretch held with a lean, in metres: of two rides as far along, the calmer.
    float leanPenalty = 0.05f;
    // Shifted rides tried per finishing ride before it is kept (0: keep the first finish).
    int variants = 16;
    float variantShiftSeconds = 0.1f;
    float variantTailSeconds = 3.0f;  // a variant holds its last controls this much longer
    // The share of them that must finish too.
    float minVariantShare = 0.5f;
    // Finishing rides tried before the search settles for the best of them or gives up.
    int finishesTried = 8;

    static std::vector<records::InputSegment> defaultChoices();
};

struct SearchResult {
    std::optional<records::Replay> replay;  // set when a ride finished and replayed to the finish
    float finishSeconds = 0;
    float bestDistance = 0;  // the furthest any ride got without falling off the world, metres along x
    int stretches = 0;       // stretches searched
    long ridesSimulated = 0;
    std::string failure;     // why nothing was found
    // The shifted variants of the kept (or, on failure, the most robust) finishing ride.
    int variantsRidden = 0;
    int variantsFinished = 0;
    int finishesChecked = 0;  // finishing rides whose variants were ridden
};

// "14 of 16 shifted variants finish" for the result's robustness check, or that none was ridden.
std::string variantsText(const SearchResult& result);

// The lowest point of any piece of the level's track, from its file: a bike well below it has
// fallen off the world. Empty when the level cannot be read or has no pieces.
std::optional<float> lowestTrackPoint(const std::string& level);

// How a search ranks a ride: how far along x it is, less the cost of its control changes and
// of every stretch held with a lean (`choices` index `settings.choices`, one a stretch).
float rideScore(const SearchSettings& settings, float x, const std::vector<std::uint8_t>& choices);

// Called in a child just forked from `parentPid`: the child is killed when that parent dies, and
// leaves at once if it already has.
void dieWithParent(int parentPid);

// At most this many ride processes run at once: $FLIPSIDE_SEARCH_JOBS, else half the cores.
int searchJobs();

// Rides `replay` from the start in a fresh engine and profile in this process, as a fresh
// process would, ending `afterEndSeconds` after the finish or the crash (at most at the
// replay's last step); stamps it with the level file's version and the bike-state checks of
// this ride (its controls stay as they are).
harness::RideReport rideAndStamp(records::Replay& replay, float afterEndSeconds = 0);

// Runs the search; progress lines go to `log`. Forks; call it from a single-threaded process
// with no Engine.
SearchResult searchForFinish(const SearchSettings& settings, std::ostream& log);

}  // namespace tools
