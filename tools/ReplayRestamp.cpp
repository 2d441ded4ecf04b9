/*
 * Rides a shipped replay again and either refreshes its file or replaces it with a ride found by
 * search. The check ride runs in a forked child, which sends its outcome and the stamped replay
 * back through a pipe as text. If that ride finished, the parent saves the stamped replay over the
 * old one; otherwise it starts the search and saves what that finds. A failed search writes
 * nothing, so an existing file stays as it was. The results then become the rows of a text table.
 */
#include "tools/ReplayRestamp.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "scenes/builders/GameplayScene.h"
#include "scenes/readers/AssetFile.h"
#include "scenes/readers/LevelFiles.h"

namespace tools {

namespace {

std::string replayPath(const std::string& level) { return scenes::assetsDir() + "/replays/" + level + ".replay"; }

// A check ride's outcome as the child hands it over: "outcome seconds\n" and the stamped replay.
struct CheckRide {
    std::string outcome;
    float seconds = 0;
    records::Replay stamped;
};

// Reads until end of file, which comes once no process holds the write end, so the caller must
// close its own copy first. Returns false on a read error.
bool readAll(int fd, std::string& out) {
    char buffer[4096];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

// Runs in the child. A pipe may take just part of the text per call, hence the loop; on failure
// the process exits with a non-zero status, which the parent turns into an exception.
void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(3);
        done += static_cast<std::size_t>(n);
    }
}

// Rides `replay` in a child process (rideAndStamp) and reads back what it saw.
CheckRide rideInChild(const records::Replay& replay) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("cannot make a pipe for the check ride");
    // Empties the stdio buffers before the fork, so the child does not inherit pending output that
    // could be printed twice.
    std::fflush(nullptr);
    // Taken before the fork, so the child can compare it with its current parent and notice if
    // that one has already died.
    const pid_t self = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("cannot fork the check ride");
    if (child == 0) {
        ::close(fds[0]);
        dieWithParent(self);
        // A copy, because rideAndStamp replaces the level version and the checks; the controls
        // stay the same.
        records::Replay stamped = replay;
        // Ridden to its last step, so the checks cover the whole replay as they did.
        const harness::RideReport report = rideAndStamp(stamped, static_cast<float>(stamped.stepCount()) * stamped.step);
        std::ostringstream out;
        out << report.outcome << ' ' << report.seconds << '\n' << records::formatReplay(stamped);
        writeAll(fds[1], out.str());
        // _exit skips the exit handlers and static destructors inherited from the parent, which
        // are the parent's to run.
        _exit(0);
    }
    ::close(fds[1]);
    std::string text;
    // Read before waiting: a replay larger than the pipe's buffer blocks the child in write until
    // someone reads, so waiting first could hang both.
    const bool read = readAll(fds[0], text);
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Text from a child that was killed or exited with an error may be cut short, so it is not
    // parsed.
    if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the check ride failed");
    CheckRide ride;
    // Just the first newline separates the two parts: "finished 41.5" goes to the stream below,
    // and all the lines after it are the replay.
    const std::size_t end = text.find('\n');
    std::istringstream head(text.substr(0, end));
    head >> ride.outcome >> ride.seconds;
    ride.stamped = records::parseReplay(replay.level, text.substr(end + 1));
    return ride;
}

std::string fixed(float v, int decimals) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(v));
    return buffer;
}

// Text wider than the column is left whole, so a long entry pushes the row out rather than losing
// characters; "ship/10" padded to 11 gains four spaces.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

}  // namespace

std::vector<std::string> shippedReplayLevels() {
    std::vector<std::string> levels;
    auto add = [&](const std::string& level) {
        if (std::filesystem::exists(replayPath(level))) levels.push_back(level);
    };
    // Levels count up from 1 and the first missing number ends the folder. A level that exists
    // without a replay is left out but does not end the count.
    for (const char* folder : scenes::kEnvironmentFolders)
        for (int n = 1; scenes::levelExists(std::string(folder) + "/" + std::to_string(n)); ++n)
            add(std::string(folder) + "/" + std::to_string(n));
    // Versus numbers may have gaps.
    for (int n = 1; n <= scenes::kVersusSlots; ++n)
        if (const std::string level = std::string(scenes::kVersusFolder) + "/" + std::to_string(n); scenes::levelExists(level)) add(level);
    return levels;
}

// Takes the search settings by value, since the level and the bike are overwritten for this one
// replay.
RestampResult restampReplay(const std::string& level, SearchSettings search, std::ostream& log) {
    RestampResult result;
    result.level = level;
    const std::string path = replayPath(level);
    search.level = level;
    if (std::filesystem::exists(path)) {
        const records::Replay shipped = records::loadReplay(path);
        // Thrown before anything is ridden or written, so a misplaced file is not overwritten.
        if (shipped.level != level) throw std::runtime_error(path + " is a replay of " + shipped.level);
        search.bike = shipped.bike;
        const CheckRide ride = rideInChild(shipped);
        result.before = ride.outcome;
        result.beforeSeconds = ride.seconds;
        // Any other outcome falls through to the search, with the old result kept for the table.
        if (ride.outcome == "finished") {
            records::saveReplay(path, ride.stamped);
            result.action = "restamped";
            result.seconds = ride.seconds;
            result.written = true;
            return result;
        }
    } else {
        // This exact text also serves as a marker: the log line below and restampTable compare
        // against it.
        result.before = "no replay";
    }
    log << level << ": the shipped controls " << (result.before == "no replay" ? "are missing" : result.before)
        << "; searching\n" << std::flush;
    const SearchResult found = searchForFinish(search, log);
    // Set before the failure check, so a failed result also tells how the variants rode.
    if (found.finishesChecked > 0) result.variants = variantsText(found);
    if (!found.replay) {
        result.action = "failed";
        result.why = found.failure + " (furthest " + fixed(found.bestDistance, 1) + " m)";
        return result;
    }
    // A level that had no replay may lack the folder too, and saving needs it to exist.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    records::saveReplay(path, *found.replay);
    result.action = "searched";
    result.seconds = found.finishSeconds;
    result.written = true;
    return result;
}

std::string restampTable(const std::vector<RestampResult>& results) {
    std::ostringstream out;
    out << padded("level", 11) << padded("shipped controls", 20) << padded("replay", 11) << "finish\n";
    int restamped = 0, searched = 0, failed = 0;
    for (const RestampResult& r : results) {
        // Without a replay there was no ride and so no time to show; otherwise the cell reads like
        // "crashed 12.30 s".
        const std::string before = r.before == "no replay" ? r.before : r.before + " " + fixed(r.beforeSeconds, 2) + " s";
        out << padded(r.level, 11) << padded(before, 20) << padded(r.action, 11)
            << (r.written ? fixed(r.seconds, 2) + " s" : r.why);
        // Variants are shown just for a written replay; a failed row ends with the reason instead.
        if (r.written && !r.variants.empty()) out << ", " << r.variants;
        out << "\n";
        // Each comparison adds 0 or 1. The strings must match those restampReplay sets, or a row
        // goes uncounted in the last line.
        restamped += r.action == "restamped";
        searched += r.action == "searched";
        failed += r.action == "failed";
    }
    out << results.size() << " replays: " << restamped << " restamped, " << searched << " searched again, " << failed
        << " failed\n";
    return out.str();
}

}  // namespace tools
