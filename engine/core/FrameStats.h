#pragma once
// FrameStats: where a frame's time goes, for the game's --frame-stats report.
//
// The engine's servers add the time they spend to the frame's parts as they run
// (FrameStats::Section in the physics step and the renderer); the windowed loop times the whole
// tick and the buffer swap, closes each frame with endFrame, and prints report() on exit.
// Adding time is two clock reads, so the sections stay in place whether or not anyone reports.
// Main thread only.
#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace engine {

enum class FramePart { Physics, Render, Count };

class FrameStats {
public:
    // Adds the time from construction to destruction to `part` of the current frame.
    class Section {
    public:
        explicit Section(FramePart part) : part_(part), start_(std::chrono::steady_clock::now()) {}
        ~Section() { add(part_, std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count()); }
        Section(const Section&) = delete;
        Section& operator=(const Section&) = delete;

    private:
        FramePart part_;
        std::chrono::steady_clock::time_point start_;
    };

    static void add(FramePart part, double seconds);
    // The time added to `part` since the last takeFrame, which starts the next frame's count.
    static std::array<double, static_cast<int>(FramePart::Count)> takeFrame();

    // One frame as the loop saw it: from the start of one frame to the start of the next
    // (`interval`), the engine tick, and the swap.
    struct Frame {
        double interval = 0;
        double tick = 0;
        double swap = 0;
        double physics = 0;
        double render = 0;
        double game() const { return tick - physics - render; }
    };
    void record(const Frame& frame) { frames_.push_back(frame); }
    std::size_t frames() const { return frames_.size(); }

    // Percentiles p50, p99 and the worst frame, for the frame time and each part, in ms.
    std::string report() const;

private:
    std::vector<Frame> frames_;
};

}  // namespace engine
