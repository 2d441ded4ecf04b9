#pragma once
// Starts the windowed game (or renders a screenshot) from the command-line options.
#include <ostream>
#include <string>
#include <vector>

int launchGame(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
