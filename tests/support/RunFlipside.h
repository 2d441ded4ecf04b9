#pragma once
// Runs the real `flipside` binary with arguments and collects its standard output.
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "tests/support/Files.h"
#include "tests/support/RunCommand.h"

using FlipsideRun = CommandRun;

inline FlipsideRun runFlipside(const std::string& args) {
    return runCommand(std::string(FLIPSIDE_BINARY) + " " + args + " 2>/dev/null");
}

// The same, keeping what the game wrote to standard error. An abort shows as status -1.
struct FlipsideRunWithErrors : CommandRun {
    std::string err;
};

inline FlipsideRunWithErrors runFlipsideWithErrors(const std::string& args) {
    char name[] = "/tmp/flipside-stderr-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return {};
    close(fd);
    FlipsideRunWithErrors r;
    static_cast<CommandRun&>(r) = runCommand(std::string(FLIPSIDE_BINARY) + " " + args + " 2>" + name);
    r.err = readFile(name);
    unlink(name);
    return r;
}
