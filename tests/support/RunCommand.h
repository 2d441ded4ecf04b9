#pragma once
// Runs a shell command and collects its standard output and exit status.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

struct CommandRun {
    int status = -1;  // the exit code; -1 when it could not run or died of a signal
    std::string out;
};

inline CommandRun runCommand(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    CommandRun r;
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) r.out += buffer.data();
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
