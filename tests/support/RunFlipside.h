#pragma once
// Runs the real `flipside` binary with arguments and collects its standard output.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

struct FlipsideRun {
    int status = -1;
    std::string out;
};

inline FlipsideRun runFlipside(const std::string& args) {
    const std::string command = std::string(FLIPSIDE_BINARY) + " " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    FlipsideRun r;
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) r.out += buffer.data();
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
