#pragma once
// `flipside profile …`: list, read and edit the player's profile from the command line.
// The commands, options and exit codes are those of engine/prefs/PrefsCommand.h.
#include <ostream>
#include <string>
#include <vector>

// `args` are the words after "profile" (a leading "profile" word is skipped too), in order.
// Returns the process exit status.
int runProfileCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
