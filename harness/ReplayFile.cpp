/*
 * Turns rides into text and back, and feeds them to the input system step by step. Recording
 * appends one step at a time into runs of equal controls; saving formats those runs, loading
 * parses them, and ReplayInput unrolls them into one entry per fixed step. Bad text is reported by
 * exception, with the name and line.
 */
#include "harness/ReplayFile.h"

#include "engine/core/FileSave.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace harness {
namespace {

constexpr const char* kMagic = "flipside-replay 1";

// Leaves seconds out, so a differing duration can't split a run.
bool sameControls(const InputSegment& a, const InputSegment& b) {
    return a.throttle == b.throttle && a.brake == b.brake && a.back == b.back && a.forward == b.forward;
}

}  // namespace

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
    // The word "none" is needed because parseReplay demands two words on every run line.
    return out.empty() ? "none" : out;
}

int Replay::stepCount() const {
    int n = 0;
    for (const ReplayRun& r : runs) n += r.steps;
    return n;
}

void Replay::append(const InputSegment& controls) {
    // Only the last run is compared: throttle, throttle, none, throttle becomes runs of 2, 1 and
    // 1.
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

void Replay::dropFirstStep() {
    if (runs.empty()) return;
    // A run that reaches zero steps is removed, so the front run still holds the next step.
    if (--runs.front().steps <= 0) runs.erase(runs.begin());
}

Replay parseReplay(const std::string& name, const std::string& text) {
    Replay out;
    std::stringstream lines(text);
    std::string line;
    int number = 0;
    // Captures the line counter by reference, so each message carries the line being read at that
    // moment.
    auto fail = [&](const std::string& problem) -> void {
        throw std::invalid_argument(name + ":" + std::to_string(number) + ": " + problem);
    };
    bool headerSeen = false, levelSeen = false;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Skipped lines are still counted, and they may come before the header too.
        if (line.empty() || line[0] == '#') continue;
        if (!headerSeen) {
            if (line != kMagic) fail(std::string("not a replay (the first line must be \"") + kMagic + "\")");
            headerSeen = true;
            continue;
        }
        std::stringstream words(line);
        std::string first, second, extra;
        words >> first >> second;
        if (second.empty() || (words >> extra)) fail("expected two words, like \"120 throttle\"");
        if (first == "level") {
            out.level = second;
            levelSeen = true;
        } else if (first == "bike") {
            out.bike = second;
        } else if (first == "step") {
            std::size_t used = 0;
            try {
                out.step = std::stof(second, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            // The whole word must be used: "0.02s" stops after 4 of 5 characters and is refused.
            // Writing the test as !(step > 0) refuses NaN as well.
            if (used != second.size() || !(out.step > 0) || !std::isfinite(out.step)) fail("step must be positive seconds");
        } else {
            // Digits only rules out signs, and at most seven of them (9999999) means stoi can't
            // overflow an int.
            if (first.find_first_not_of("0123456789") != std::string::npos || first.size() > 7)
                fail("a run starts with its number of steps");
            ReplayRun run;
            run.steps = std::stoi(first);
            try {
                // The added " 0" supplies the seconds that the script grammar expects after the
                // controls.
                const auto parsed = parseInputScript(second + " 0");
                run.controls = parsed.at(0);
            } catch (const std::exception& e) {
                fail(e.what());
            }
            // A run of zero steps has its controls checked but is not kept.
            if (run.steps > 0) out.runs.push_back(run);
        }
    }
    if (!headerSeen) fail("empty file");
    if (!levelSeen) fail("no level line");
    return out;
}

std::string formatReplay(const Replay& r) {
    std::ostringstream out;
    out << kMagic << "\n";
    out << "level " << r.level << "\n";
    out << "bike " << r.bike << "\n";
    out << "step " << r.step << "\n";
    for (const ReplayRun& run : r.runs) out << run.steps << " " << controlsName(run.controls) << "\n";
    return out.str();
}

Replay loadReplay(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::invalid_argument(path + ": cannot be opened");
    std::stringstream buffer;
    buffer << in.rdbuf();
    // The path serves as the name, so errors read as path, line, problem.
    return parseReplay(path, buffer.str());
}

void saveReplay(const std::string& path, const Replay& replay) {
    std::string error;
    if (!engine::saveFileAtomically(path, formatReplay(replay), error)) throw std::runtime_error(error);
}

ReplayInput::ReplayInput(const Replay& replay) {
    // Runs of 2 throttle and 1 none become three entries, so step_ can index fixed steps directly.
    for (const ReplayRun& run : replay.runs)
        for (int i = 0; i < run.steps; ++i) steps_.push_back(run.controls);
}

void ReplayInput::poll(engine::InputSystem& input) {
    // Doesn't advance step_, so extra polls between fixed steps use up none of the replay.
    if (step_ < steps_.size()) {
        held_.hold(input, steps_[step_]);
    } else {
        held_.release(input);
    }
}

void ReplayInput::pollFixedStep(engine::InputSystem& input) {
    poll(input);
    // Advances only after the controls are applied, so finished() turns true once the last step
    // has been fed; the next poll then releases them.
    if (step_ < steps_.size()) ++step_;
}

}  // namespace harness
