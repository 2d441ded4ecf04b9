/*
 * Turns a text script into timed segments and plays them into the input system by counting fixed
 * steps. parseInputScript rejects malformed text before a ride begins; a ScriptedRideInput then
 * finds the segment for the current step on each poll and hands it to hold. Only pollFixedStep
 * moves the count on, and after release both polls do nothing.
 */
#include "records/RideInputScript.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "engine/core/Time.h"

namespace records {

std::vector<InputSegment> parseInputScript(const std::string& script) {
    std::vector<InputSegment> out;
    double total = 0;
    std::stringstream all(script);
    std::string part;
    while (std::getline(all, part, ';')) {
        std::stringstream words(part);
        std::string controls, seconds, extra;
        if (!(words >> controls)) continue;  // empty segment
        // Exactly two words are accepted: "throttle" alone lacks its seconds, and "throttle 2 3"
        // leaves an extra word.
        if (!(words >> seconds) || (words >> extra))
            throw std::invalid_argument("input segment '" + part + "' must be controls and seconds, like \"throttle 2\"");
        InputSegment seg;
        std::stringstream names(controls);
        std::string name;
        while (std::getline(names, name, '+')) {
            if (name == "throttle") seg.throttle = true;
            else if (name == "brake") seg.brake = true;
            else if (name == "back") seg.back = true;
            else if (name == "forward") seg.forward = true;
            else if (name != "none")
                throw std::invalid_argument("unknown control '" + name + "' (throttle, brake, back, forward or none)");
        }
        std::size_t used = 0;
        try {
            // stof stops at the first character it cannot use, so "2s" yields 2 with used at 1 of
            // 2 characters, which the size check below rejects.
            seg.seconds = std::stof(seconds, &used);
        } catch (const std::exception&) {
            // A duration word is never empty, so zero cannot match its size and the same check
            // reports the failure.
            used = 0;
        }
        // Written as a negated comparison so that NaN fails too.
        if (used != seconds.size() || !(seg.seconds >= 0) || !std::isfinite(seg.seconds))
            throw std::invalid_argument("input segment '" + part + "' needs a duration in seconds");
        total += seg.seconds;
        if (total > kMaxRideSeconds)
            throw std::invalid_argument("the input runs past " + std::to_string(static_cast<int>(kMaxRideSeconds)) +
                                        " seconds (the longest ride)");
        out.push_back(seg);
    }
    return out;
}

float totalSeconds(const std::vector<InputSegment>& script) {
    float t = 0;
    for (const InputSegment& s : script) t += s.seconds;
    return t;
}

void ScriptedRideInput::hold(engine::InputSystem& input, const InputSegment& seg) {
    // Button events go out only on a change from held_, so a control held across two segments is
    // not pressed twice.
    if (seg.throttle != held_.throttle) seg.throttle ? input.joystickButtonDown(1, 2) : input.joystickButtonUp(1, 2);
    if (seg.brake != held_.brake) seg.brake ? input.joystickButtonDown(1, 1) : input.joystickButtonUp(1, 1);
    input.setVirtualAxis("Horizontal", (seg.forward ? 1.0f : 0.0f) - (seg.back ? 1.0f : 0.0f));
    held_ = seg;
}

void ScriptedRideInput::release(engine::InputSystem& input) {
    hold(input, InputSegment{});
    released_ = true;
}

long long stepsOf(double seconds, double step) { return step > 0 ? std::llround(seconds / step) : 0; }

// With a 0.02 s step, "throttle 2; none 1" ends its segments at steps 100 and 150: step 99 holds
// throttle, step 100 nothing, and step 150 releases. A segment that rounds to zero steps is passed
// over.
void ScriptedRideInput::holdStep(engine::InputSystem& input, long long step) {
    const double dt = engine::Time::fixedDeltaTime();
    long long end = 0;
    for (const InputSegment& s : script_) {
        end += stepsOf(s.seconds, dt);
        if (step < end) {
            hold(input, s);
            return;
        }
    }
    release(input);
}

void ScriptedRideInput::poll(engine::InputSystem& input) {
    if (!released_) holdStep(input, steps_);
}

void ScriptedRideInput::pollFixedStep(engine::InputSystem& input) {
    if (released_) return;
    holdStep(input, steps_);
    ++steps_;
}

}  // namespace records
