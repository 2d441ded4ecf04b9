/*
 * Turns a ghost between its text form and samples in memory, and gives the poses to show at a
 * given time of the ride. Loading runs from the shared ride-file reader through parseGhost, which
 * refuses a bad line by name and number, to samples in strictly rising step order; posesAt relies
 * on that order. Saving runs through formatGhost, which puts the lines in the order the parser
 * needs. On the bike's side, ghostBodies fixes the order of bodies and poseOf reads one of them,
 * so index i means the same body in every sample made this way.
 */
#include "records/GhostTrack.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "records/ReplayFile.h"
#include "scenes/readers/LevelFiles.h"

namespace records {
namespace {

constexpr const char* kMagic = "flipside-ghost 1";

// Turns the short way round: the remainder brings the difference into -180 to 180. From 350 to 10
// the difference -340 becomes 20, so halfway is 360, not 180. The result may pass 360, which is
// the same turn.
float lerpAngle(float a, float b, float t) {
    const float d = std::remainder(b - a, 360.0f);
    return a + d * t;
}

bool readNumber(std::istream& in, float& out) { return static_cast<bool>(in >> out) && std::isfinite(out); }

}  // namespace

// Finds the first sample at or after `at` and blends it with the one before. With samples at 0, 5,
// 10 and 15, `at` 12 guesses index 2, walks on to 3, and blends samples 10 and 15 with t = 0.4.
std::vector<GhostPose> GhostTrack::posesAt(double at) const {
    if (samples.empty()) return {};
    if (at <= samples.front().step) return samples.front().bodies;
    if (at >= samples.back().step) return samples.back().bodies;
    // Samples come every few steps, so the one before `at` lies near index at / kGhostSampleSteps.
    std::size_t hi = 1;
    const std::size_t guess = static_cast<std::size_t>(at / kGhostSampleSteps);
    // The guess holds only for evenly spaced samples, so it is taken only when the sample before
    // it is not past `at`. Otherwise the walk starts from index 1, slower but with the same
    // result.
    if (guess > 0 && guess < samples.size() && samples[guess - 1].step <= at) hi = guess;
    while (hi < samples.size() && samples[hi].step < at) ++hi;
    if (hi >= samples.size()) return samples.back().bodies;
    const GhostSample& a = samples[hi - 1];
    const GhostSample& b = samples[hi];
    const float t = b.step > a.step ? static_cast<float>((at - a.step) / (b.step - a.step)) : 1.0f;
    std::vector<GhostPose> out(a.bodies.size());
    // Bounded by both samples; a body that b lacks keeps the zero pose.
    for (std::size_t i = 0; i < out.size() && i < b.bodies.size(); ++i) {
        out[i].x = a.bodies[i].x + (b.bodies[i].x - a.bodies[i].x) * t;
        out[i].y = a.bodies[i].y + (b.bodies[i].y - a.bodies[i].y) * t;
        out[i].angle = lerpAngle(a.bodies[i].angle, b.bodies[i].angle, t);
    }
    return out;
}

GhostTrack parseGhost(const std::string& name, const std::string& text) {
    // loadGhost reads at most one byte past the limit, and that extra byte is what trips this
    // check.
    if (text.size() > kMaxGhostBytes)
        throw std::invalid_argument(name + ": larger than " + std::to_string(kMaxGhostBytes >> 20) + " MB, not a ghost");
    GhostTrack out;
    std::stringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& problem) -> void {
        throw std::invalid_argument(name + ":" + std::to_string(number) + ": " + problem);
    };
    bool header = false;
    while (std::getline(lines, line)) {
        ++number;
        // Lines ended with CR LF read the same as those ended with LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (!header) {
            if (line != kMagic) fail(std::string("not a ghost (the first line must be \"") + kMagic + "\")");
            header = true;
            continue;
        }
        std::stringstream words(line);
        std::string first;
        words >> first;
        if (first == "level" || first == "version") {
            std::string value, extra;
            words >> value;
            if (value.empty() || (words >> extra)) fail("expected \"" + first + " VALUE\"");
            if (first == "level" && !scenes::validLevelName(value)) fail("'" + value + "' is not a level name");
            (first == "level" ? out.level : out.levelVersion) = value;
        } else if (first == "step") {
            if (!readNumber(words, out.step) || out.step < kMinReplayStep || out.step > kMaxReplayStep)
                fail("step must lie between 0.005 and 0.05 seconds");
        } else if (first == "bodies") {
            if (!(words >> out.bodies) || out.bodies < 1 || out.bodies > kMaxGhostBodies)
                fail("bodies must be 1 to " + std::to_string(kMaxGhostBodies));
        } else {
            // The bodies line sets how many poses each sample must hold, so it has to come first;
            // 0 means it has not been read.
            if (out.bodies == 0) fail("a sample before the \"bodies\" line");
            // Seven digits at most keep std::stoi in range, and digits alone rule out a negative
            // step.
            if (first.empty() || first.size() > 7 || first.find_first_not_of("0123456789") != std::string::npos)
                fail("a sample starts with its step");
            GhostSample s;
            s.step = std::stoi(first);
            // Equal steps are refused too, so two neighbouring samples always have time between
            // them to blend over.
            if (!out.samples.empty() && s.step <= out.samples.back().step) fail("samples must come in step order");
            if (s.step * static_cast<double>(out.step) > kMaxRideSeconds) fail("the ride runs past its longest length");
            s.bodies.resize(static_cast<std::size_t>(out.bodies));
            for (GhostPose& p : s.bodies)
                if (!readNumber(words, p.x) || !readNumber(words, p.y) || !readNumber(words, p.angle))
                    fail("a sample holds x, y and an angle for each of the " + std::to_string(out.bodies) + " bodies");
            std::string extra;
            if (words >> extra) fail("more numbers than " + std::to_string(out.bodies) + " bodies");
            out.samples.push_back(std::move(s));
        }
    }
    if (!header) fail("empty file");
    if (out.level.empty()) fail("no level line");
    return out;
}

// The version line is left out when empty, because parseGhost refuses the word without a value.
// The bodies line must stay ahead of the samples.
std::string formatGhost(const GhostTrack& g) {
    std::string out = std::string(kMagic) + "\nlevel " + g.level + "\n";
    if (!g.levelVersion.empty()) out += "version " + g.levelVersion + "\n";
    std::ostringstream header;
    header << "step " << g.step << "\nbodies " << g.bodies << "\n";
    out += header.str();
    char number[32];
    for (const GhostSample& s : g.samples) {
        out += std::to_string(s.step);
        for (const GhostPose& p : s.bodies) {
            // Millimetres and tenths of a degree are finer than a ghost can be seen.
            std::snprintf(number, sizeof number, " %.3f %.3f %.1f", p.x, p.y, p.angle);
            out += number;
        }
        out += "\n";
    }
    return out;
}

GhostTrack loadGhost(const std::string& path) { return parseGhost(path, readRideFile(path, kMaxGhostBytes)); }

void saveGhost(const std::string& path, const GhostTrack& ghost) { saveRideFile(path, formatGhost(ghost)); }

// The place in this list is the body's index in every sample, so changing the walk would put saved
// poses on the wrong bodies. A null root gives an empty list.
std::vector<engine::GameObject*> ghostBodies(engine::GameObject* bikeRoot) {
    std::vector<engine::GameObject*> out;
    if (!bikeRoot) return out;
    // A std::function, since the lambda has to call itself by name.
    std::function<void(engine::Transform*)> walk = [&](engine::Transform* t) {
        if (t->gameObject()->getComponent<engine::Rigidbody>()) out.push_back(t->gameObject());
        for (int i = 0; i < t->childCount(); ++i) walk(t->getChild(i));
    };
    walk(bikeRoot->transform());
    return out;
}

GhostPose poseOf(const engine::GameObject& body) {
    const engine::Transform* t = body.transform();
    const engine::Vector3 p = t->position();
    return {p.x, p.y, t->eulerAngles().z};
}

}  // namespace records
