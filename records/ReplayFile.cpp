/*
 * Reads, writes and plays back recorded rides, and computes the version hash that ties a ride to
 * its level. Recording goes through Replay::append, which merges equal steps into runs;
 * formatReplay writes them and parseReplay reads them back, checking each line before it is kept.
 * ReplayInput then walks the runs, holding one run's controls and moving on by one step per fixed
 * step. The bounded read and the save by rename are shared with the ghost files.
 */
#include "records/ReplayFile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/core/FileSave.h"
#include "scenes/readers/LevelFiles.h"
#include "scenes/readers/AssetFile.h"

namespace records {
namespace {

constexpr const char* kMagic = "flipside-replay 2";
// Still accepted when reading; formatReplay writes the newer header only.
constexpr const char* kMagicV1 = "flipside-replay 1";

// Exactly 16 lowercase digits, the form hex() writes, so std::stoull can neither throw nor
// overflow. `out` is untouched on failure.
bool parseHash(const std::string& word, std::uint64_t& out) {
    if (word.size() != 16 || word.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
    out = std::stoull(word, nullptr, 16);
    return true;
}

// Padded with zeros to 16 digits, since parseHash refuses a shorter word: 255 gives
// 00000000000000ff. The 17th char is the terminator.
std::string hex(std::uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// What a level file says that no ride depends on: its one-line idea and its medal times. Editing
// them keeps the level's version, so the recorded rides of it stay current.
constexpr const char* kFieldsARideIgnores[] = {"idea", "medals"};

// Mixes in each byte by xor, then multiplies, wrapping at 64 bits. Changing either constant
// changes the version of every level, so the versions saved with rides would no longer match.
std::uint64_t fnv1a(const std::string& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (const char c : bytes) {
        // Without the cast, a byte of 0x80 or more could be sign-extended where char is signed and
        // flip the upper 56 bits as well, giving another hash on another platform.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// The shortest text that reads back as the same float: a part's factor must build the same bike.
std::string exactNumber(float v) {
    // 1.15 survives the six digits of %g, while a third comes out as 0.333333, reads back as
    // another float, and is written as 0.333333343 instead. Nine significant digits are enough for
    // any float.
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    if (std::strtof(text, nullptr) != v) std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

// Leaves out `seconds`: append stores 0 there, so comparing it would keep equal controls from
// merging.
bool sameControls(const InputSegment& a, const InputSegment& b) {
    return a.throttle == b.throttle && a.brake == b.brake && a.back == b.back && a.forward == b.forward;
}

}  // namespace

// Never empty: a run line needs a second word, so no controls at all are written as "none".
std::string controlsName(const InputSegment& c) {
    std::string out;
    auto add = [&](bool on, const char* word) {
        if (!on) return;
        if (!out.empty()) out += "+";
        out += word;
    };
    add(c.throttle, "throttle");
    add(c.brake, "brake");
    add(c.back, "back");
    add(c.forward, "forward");
    return out.empty() ? "none" : out;
}

int Replay::stepCount() const {
    int n = 0;
    for (const ReplayRun& r : runs) n += r.steps;
    return n;
}

// Two steps of throttle and then one of nothing make the runs "2 throttle" and "1 none". Only the
// last run is compared, so the order of the ride is kept.
void Replay::append(const InputSegment& controls) {
    if (!runs.empty() && sameControls(runs.back().controls, controls)) {
        ++runs.back().steps;
        return;
    }
    ReplayRun run;
    run.controls = controls;
    run.controls.seconds = 0;
    run.steps = 1;
    runs.push_back(run);
}

// A run that reaches 0 steps is erased, so the next run becomes the first.
void Replay::dropFirstStep() {
    if (runs.empty()) return;
    if (--runs.front().steps <= 0) runs.erase(runs.begin());
}

// Part and check lines carry three words and are handled first; everything after them must have
// exactly two. Any problem throws, so a half-read replay is never returned.
Replay parseReplay(const std::string& name, const std::string& text) {
    if (text.size() > kMaxReplayBytes)
        throw std::invalid_argument(name + ": larger than " + std::to_string(kMaxReplayBytes / 1024) + " KB, not a replay");
    Replay out;
    std::stringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& problem) -> void {
        throw std::invalid_argument(name + ":" + std::to_string(number) + ": " + problem);
    };
    // Needed beside the fields themselves: bike and step have defaults, so their values cannot
    // tell whether a line was there.
    bool headerSeen = false, levelSeen = false, bikeSeen = false, stepSeen = false, versionSeen = false;
    long long steps = 0;  // in all, checked against the longest ride as the runs come
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (!headerSeen) {
            if (line != kMagic && line != kMagicV1)
                fail(std::string("not a replay (the first line must be \"") + kMagic + "\")");
            headerSeen = true;
            continue;
        }
        std::stringstream words(line);
        std::string first, second, extra;
        words >> first >> second;
        if (first == "part") {
            std::string factor;
            words >> factor;
            std::size_t used = 0;
            float value = 0;
            // std::stof stops at the first character it cannot use, so "1.15x" gives used = 4
            // against a size of 5 and is refused below. A throw leaves used at 0, which fails the
            // same test.
            try {
                value = std::stof(factor, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            const bool key = !second.empty() && second.size() <= 64 &&
                             second.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._") ==
                                 std::string::npos;
            if (!key || factor.empty() || used != factor.size() || !std::isfinite(value) || value <= 0 || value > 100 ||
                (words >> extra))
                fail("expected a part as \"part FIELD FACTOR\" (like \"part drive.speed 1.15\")");
            if (out.parts.size() >= kMaxReplayParts) fail("more than " + std::to_string(kMaxReplayParts) + " part lines");
            out.parts.emplace_back(second, value);
            continue;
        }
        if (first == "check") {
            ReplayCheck check;
            std::string hash;
            words >> hash;
            if (second.empty() || second.find_first_not_of("0123456789") != std::string::npos || second.size() > 7 ||
                !parseHash(hash, check.hash) || (words >> extra))
                fail("expected a check as \"check STEP HASH\" (16 hex digits)");
            // In range, as the step was held to seven digits above. Steps must rise strictly, so
            // no two checks share one.
            check.step = std::stoi(second);
            if (!out.checks.empty() && check.step <= out.checks.back().step) fail("checks must come in step order");
            out.checks.push_back(check);
            continue;
        }
        if (second.empty() || (words >> extra)) fail("expected two words, like \"120 throttle\"");
        auto once = [&](bool& seen) {
            if (seen) fail("a second " + first + " line (a replay names one)");
            seen = true;
        };
        if (first == "level") {
            once(levelSeen);
            if (!scenes::validLevelName(second)) fail("level '" + second + "' is not a level name (like desert/2)");
            out.level = second;
        } else if (first == "version") {
            once(versionSeen);
            // Parsed only to test its form; the version is kept as text.
            std::uint64_t ignored = 0;
            if (!parseHash(second, ignored)) fail("version must be 16 hex digits");
            out.levelVersion = second;
        } else if (first == "bike") {
            once(bikeSeen);
            if (!scenes::validAssetName(second, false)) fail("bike '" + second + "' is not a bike name (like trial)");
            out.bike = second;
        } else if (first == "step") {
            once(stepSeen);
            std::size_t used = 0;
            try {
                out.step = std::stof(second, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            // Tested before the range, so trailing characters and non-finite values get their own
            // message.
            if (used != second.size() || !std::isfinite(out.step) || out.step <= 0)
                fail("step must be positive seconds");
            if (out.step < kMinReplayStep || out.step > kMaxReplayStep)
                fail("step must lie between 0.005 and 0.05 seconds (one fixed step of the ride)");
        } else {
            if (first.find_first_not_of("0123456789") != std::string::npos || first.size() > 7)
                fail("a run starts with its number of steps");
            ReplayRun run;
            run.steps = std::stoi(first);
            try {
                // The input script's parser expects a duration after the controls, so a 0 is
                // added: "throttle" is parsed as "throttle 0". Both formats thus share one set of
                // control words.
                const auto parsed = parseInputScript(second + " 0");
                run.controls = parsed.at(0);
            } catch (const std::exception& e) {
                // Thrown again through fail, so that the message names the file and line.
                fail(e.what());
            }
            // Checked as each run is added, so an overlong ride stops at the line that passes the
            // limit: 30000 steps of 0.02 s count as 600 s.
            steps += run.steps;
            if (steps * static_cast<double>(out.step) > kMaxRideSeconds)
                fail("the ride runs past " + std::to_string(static_cast<int>(kMaxRideSeconds)) + " seconds");
            // A run of 0 steps is valid but holds nothing, so it is dropped.
            if (run.steps > 0) out.runs.push_back(run);
        }
    }
    if (!headerSeen) fail("empty file");
    if (!levelSeen) fail("no level line");
    return out;
}

// The step line goes before the runs, because parseReplay measures the ride's length with the step
// it has read so far. An empty version is left out, as the word alone would be refused.
std::string formatReplay(const Replay& r) {
    std::ostringstream out;
    out << kMagic << "\n";
    out << "level " << r.level << "\n";
    if (!r.levelVersion.empty()) out << "version " << r.levelVersion << "\n";
    out << "bike " << r.bike << "\n";
    for (const auto& [field, factor] : r.parts) out << "part " << field << " " << exactNumber(factor) << "\n";
    out << "step " << r.step << "\n";
    for (const ReplayRun& run : r.runs) out << run.steps << " " << controlsName(run.controls) << "\n";
    for (const ReplayCheck& c : r.checks) out << "check " << c.step << " " << hex(c.hash) << "\n";
    return out.str();
}

std::string levelVersionOf(const std::string& level) {
    // The name becomes part of a path, so it is checked before any file is opened.
    if (!scenes::validLevelName(level)) return "";
    std::ifstream in(scenes::assetsDir() + "/levels/" + level + ".json", std::ios::binary);
    if (!in) return "";
    return levelVersionOfText(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

std::string levelVersionOfText(const std::string& text) {
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, and the
    // raw bytes are hashed instead.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return hex(fnv1a(text));
    // Only fields at the top level are removed; erasing one that is absent does nothing.
    for (const char* field : kFieldsARideIgnores) doc.erase(field);
    // The library keeps object keys sorted and dumps without spaces, so neither the order of
    // fields nor the layout changes the version. The order within arrays still does.
    return hex(fnv1a(doc.dump()));
}

std::string readRideFile(const std::string& path, std::size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::invalid_argument(path + ": cannot be opened");
    std::string text(maxBytes + 1, '\0');
    // A file shorter than the buffer ends the read early, which is the normal case; gcount tells
    // how much arrived, and the text is cut to that.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

void saveRideFile(const std::string& path, const std::string& text) {
    std::string error;
    if (!engine::saveFileAtomically(path, text, error)) throw std::runtime_error(error);
}

Replay loadReplay(const std::string& path) { return parseReplay(path, readRideFile(path, kMaxReplayBytes)); }

void saveReplay(const std::string& path, const Replay& replay) { saveRideFile(path, formatReplay(replay)); }

// Keeps its own copy of the runs, so the replay need not outlive it. Skipping at once makes
// finished() true from the start for a replay without steps.
ReplayInput::ReplayInput(const Replay& replay) : runs_(replay.runs) { skipEmptyRuns(); }

// Afterwards either the runs are used up or stepInRun_ lies below the current run's steps, which
// poll and pollFixedStep count on.
void ReplayInput::skipEmptyRuns() {
    while (run_ < runs_.size() && stepInRun_ >= runs_[run_].steps) {
        ++run_;
        stepInRun_ = 0;
    }
}

// Holds the current controls without moving on, so calling it any number of times between fixed
// steps uses up none of the ride. Past the last run it lets go of them.
void ReplayInput::poll(engine::InputSystem& input) {
    if (run_ < runs_.size()) {
        held_.hold(input, runs_[run_].controls);
    } else {
        held_.release(input);
    }
}

// Holds first, then counts the step, so each run is held for exactly its number of steps. With "2
// throttle" and "1 none", the third call holds none and finished() turns true; the next poll
// releases.
void ReplayInput::pollFixedStep(engine::InputSystem& input) {
    poll(input);
    if (run_ < runs_.size()) {
        ++stepInRun_;
        skipEmptyRuns();
    }
}

}  // namespace records
