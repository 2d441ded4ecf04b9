#pragma once
// Runs the real `flipside` binary with arguments and collects its standard output.
#include <string>

#include "tests/support/RunCommand.h"

using FlipsideRun = CommandRun;

inline FlipsideRun runFlipside(const std::string& args) {
    return runCommand(std::string(FLIPSIDE_BINARY) + " " + args + " 2>/dev/null");
}
