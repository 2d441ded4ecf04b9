#pragma once
// Runs the real `flipside` binary with arguments and collects its standard output.
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

#include "tests/support/Files.h"

struct FlipsideRun {
    int status = -1;
    std::string out;
    std::string err;  // filled by runFlipsideWithErrors only
};

inline FlipsideRun runFlipside(const std::string& args, const std::string& errRedirect = "2>/dev/null") {
    const std::string command = std::string(FLIPSIDE_BINARY) + " " + args + " " + errRedirect;
    FILE* pipe = popen(command.c_str(), "r");
    FlipsideRun r;
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) r.out += buffer.data();
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The same, keeping what the game wrote to standard error. An abort shows as status -1.
inline FlipsideRun runFlipsideWithErrors(const std::string& args) {
    char name[] = "/tmp/flipside-stderr-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return {};
    close(fd);
    FlipsideRun r = runFlipside(args, std::string("2>") + name);
    r.err = readFile(name);
    unlink(name);
    return r;
}
