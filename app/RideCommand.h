#pragma once
// `flipside ride --level NAME (--input "throttle 2; none 1" | --replay FILE) [--record FILE]
// [--bike NAME] [--data-dir DIR]`: rides headless and prints one JSON line with the outcome,
// the profile's cash and experience afterwards and, in a versus race, the opponent's outcome.
#include <ostream>
#include <string>
#include <vector>

// `args` are the words after "ride". Returns the process exit status.
int runRideCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
