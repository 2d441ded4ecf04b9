#pragma once
// The robustness check of a found ride: the same controls with one boundary between two runs
// moved a little earlier or later, each ridden from the start in a child process. A replay most
// of whose variants finish is one a rider could repeat, not a knife-edge.
#include <vector>

#include "records/ReplayFile.h"

namespace tools {

// Copies of `replay` with one boundary between two runs of controls moved by `shiftSeconds`
// earlier or later (the runs on either side grow or shrink), `count` of them spread over all
// boundaries and both directions (all when there are fewer); each ends with its last controls
// held `tailSeconds` longer, so a variant that reaches the finish a little later still can.
std::vector<records::Replay> shiftedVariants(const records::Replay& replay, float shiftSeconds, int count,
                                             float tailSeconds);

// Rides each replay from the start in a child process (at most searchJobs() at once, each dying
// with this process) and counts the ones that finish. Call it from a process with no Engine.
int countFinishing(const std::vector<records::Replay>& replays);

}  // namespace tools
