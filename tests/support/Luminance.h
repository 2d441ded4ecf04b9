#pragma once
// Luminance and contrast of screenshot pixels, as the WCAG defines them: what the windowed
// tests use to say that something reads against what lies behind it.
#include <algorithm>
#include <cmath>

struct Rgb {
    int r, g, b;
};

// Relative luminance of an sRGB pixel, 0 (black) to 1 (white).
inline double luminance(Rgb c) {
    auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// The contrast ratio of two luminances: 1 (the same) to 21 (black on white).
inline double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }
