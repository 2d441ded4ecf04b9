/*
 * Tests how far a found replay depends on exact timing. One function builds copies of it with a
 * single control boundary moved, and the other rides each copy in its own forked process and reads
 * the result from the exit status, so a ride leaves nothing behind in the caller. Output order
 * does not matter, as only a count comes back.
 */
#include "tools/ReplaySearchVariants.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tools/ReplaySearch.h"

namespace tools {

namespace {

struct Shift {
    std::size_t boundary;  // between runs `boundary` and `boundary + 1`
    int steps;             // later (+) or earlier (-)
};

// Rides `replay` to its finish or crash; the exit status says which (0 finished).
[[noreturn]] void variantProcess(const records::Replay& replay) {
    if (::nice(10) == -1) {
    }
    ::setenv("FLIPSIDE_AUDIO", "null", 1);
    try {
        records::Replay ridden = replay;
        // _exit skips the exit handlers and stdio buffers copied from the parent by fork. An
        // exception ends with 2, which counts as not finished.
        _exit(rideAndStamp(ridden).outcome == "finished" ? 0 : 1);
    } catch (...) {
        _exit(2);
    }
}

}  // namespace

std::vector<records::Replay> shiftedVariants(const records::Replay& replay, float shiftSeconds, int count,
                                             float tailSeconds) {
    // At least one step, or a tiny shift would yield copies equal to the original. With a step of
    // 0.01 s, 0.1 s becomes 10 steps.
    const int shift = std::max(1, static_cast<int>(std::lround(shiftSeconds / replay.step)));
    std::vector<Shift> shifts;
    for (std::size_t b = 0; b + 1 < replay.runs.size(); ++b)
        for (int steps : {shift, -shift})
            // Both runs keep at least a step: a shift never removes one.
            if (replay.runs[b].steps + steps > 0 && replay.runs[b + 1].steps - steps > 0) shifts.push_back({b, steps});
    std::vector<Shift> chosen = shifts;
    if (count < static_cast<int>(shifts.size())) {
        chosen.clear();
        // Even picks across the list: with 40 shifts and a count of 16, the indices run 0, 2, 5, 7
        // and so on up to 37.
        for (int i = 0; i < count; ++i) chosen.push_back(shifts[static_cast<std::size_t>(i) * shifts.size() / static_cast<std::size_t>(count)]);
    }
    const int tail = std::max(0, static_cast<int>(std::lround(tailSeconds / replay.step)));
    std::vector<records::Replay> variants;
    for (const Shift& s : chosen) {
        records::Replay v = replay;
        v.checks.clear();  // another ride: the recorded states do not apply
        // The two changes cancel, so later boundaries keep their time and only the tail lengthens
        // the ride.
        v.runs[s.boundary].steps += s.steps;
        v.runs[s.boundary + 1].steps -= s.steps;
        v.runs.back().steps += tail;
        variants.push_back(std::move(v));
    }
    return variants;
}

int countFinishing(const std::vector<records::Replay>& replays) {
    // At least one job: with zero, the loop below would reap from an empty list.
    const std::size_t jobs = static_cast<std::size_t>(std::max(1, searchJobs()));
    const pid_t self = ::getpid();
    std::vector<pid_t> running;  // in the order started: the rides take about as long
    int finished = 0;
    auto reapFirst = [&] {
        int status = 0;
        pid_t pid;
        while ((pid = ::waitpid(running.front(), &status, 0)) < 0 && errno == EINTR) {
        }
        finished += pid == running.front() && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        running.erase(running.begin());
    };
    // Empties the stdio buffers before forking, so no child starts with a copy of unwritten
    // output.
    std::fflush(nullptr);
    for (const records::Replay& replay : replays) {
        while (running.size() >= jobs) reapFirst();
        const pid_t child = ::fork();
        if (child == 0) {
            dieWithParent(self);
            variantProcess(replay);
        }
        if (child > 0) running.push_back(child);
    }
    while (!running.empty()) reapFirst();
    return finished;
}

}  // namespace tools
