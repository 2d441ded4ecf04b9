#pragma once
// Picture quality: how much the renderer spends on a frame, chosen to fit the machine.
//
// Low draws the 3D scene without multisampling and the sky's gradient on a coarse grid; on a
// graphics chip it also draws the scene at three quarters of the window's width and height and
// stretches it over the window (44 % fewer pixels to fill; the UI over it stays at the window's
// size and sharp). A software renderer draws it whole: there the stretch, one more pass over
// every pixel, costs as much as the smaller scene saves. Medium and High draw the scene whole,
// multisampled, with the sky worked out per pixel.
//
// The player's setting is Auto or one fixed level. Auto starts at High on a graphics chip and at
// Low on a software renderer (Mesa's llvmpipe and the like draw every pixel on the CPU, where
// multisampling costs most of a frame), and steps one level down whenever frames keep missing
// the 60 fps budget. A fixed level is kept whatever the frame times.
#include <string_view>

namespace engine {

// The numbers are what the profile stores.
enum class PictureQuality : int { Auto = 0, Low = 1, Medium = 2, High = 3 };

// "auto", "low", "medium" or "high".
const char* pictureQualityName(PictureQuality quality);
// A stored number read back: anything outside the enumeration is Auto.
PictureQuality pictureQualityFromInt(int stored);

// What a level draws. Auto is never a level in effect.
struct QualityEffects {
    int msaaSamples;    // multisampled anti-aliasing of the 3D scene; 0 draws it plainly
    float renderScale;  // the 3D scene's size over the window's (the UI is always whole)
    bool simpleSky;     // the sky's gradient worked out on a coarse grid, not per pixel
};
// What `level` draws on a graphics chip, or on a renderer that draws on the CPU.
QualityEffects effectsOf(PictureQuality level, bool softwareRenderer);

// True for the GL_RENDERER names of renderers that draw on the CPU.
bool isSoftwareRenderer(std::string_view rendererName);

// Chooses the level in effect from the setting and the frames' times.
class QualityGovernor {
public:
    // The frame budget, and how long a frame may take before it counts as missed: a frame that
    // waited one vsync too many takes twice the budget, so 1.25 budgets tells the two apart.
    static constexpr double kFrameBudget = 1.0 / 60.0;
    static constexpr double kMissedFrame = kFrameBudget * 1.25;
    // Frames judged together, and how many of them may miss before Auto steps down.
    static constexpr int kWindowFrames = 120;
    static constexpr int kAllowedMisses = 12;

    void configure(PictureQuality setting, bool softwareRenderer);
    PictureQuality setting() const { return setting_; }
    PictureQuality level() const { return level_; }
    // One frame's time, start to start. True when the level in effect changed.
    bool frame(double seconds);

private:
    PictureQuality setting_ = PictureQuality::Auto;
    PictureQuality level_ = PictureQuality::High;
    int frames_ = 0;
    int misses_ = 0;
};

}  // namespace engine
