// The real game, rendered by the real binary on a private X display, through desktop OpenGL
// and through OpenGL ES 3 (the phones' API): its first frames show sky above, sand below and
// the red bike in the middle, and both APIs draw the same picture.
#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace {

struct Rgb {
    int r, g, b;
};

struct GlApi {
    const char* name;
    const char* option;      // what the player passes to get it
    const char* contextLog;  // what the game's log says it got
};

void PrintTo(const GlApi& api, std::ostream* out) { *out << api.name; }

const GlApi kDesktopGl{"DesktopGl", "", "(Core Profile)"};
const GlApi kGles3{"Gles3", "--gles", "OpenGL ES 3."};

struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // top row first
    std::string log;
};

// Picture qualities as the profile stores them: plain, and multisampled (the scene is drawn
// into its own buffer and resolved into the window's).
struct Quality {
    const char* name;
    int stored;
};
const Quality kQualities[] = {{"low", 1}, {"high", 3}};

// Renders 60 frames of the test track and keeps the last one and the game's log.
Shot render(const TempDir& dir, const GlApi& api, const Quality& quality) {
    const std::string name = std::string(api.name) + "-" + quality.name;
    const std::string png = (dir / (name + ".png")).string();
    const std::string log = (dir / (name + ".log")).string();
    const std::string dataDir = (dir / name).string();
    const std::string binary = FLIPSIDE_BINARY;
    const std::string setQuality =
        binary + " profile set PictureQuality " + std::to_string(quality.stored) + " --int --data-dir " + dataDir + " > /dev/null";
    const std::string command = binary + " " + api.option + " --screenshot " + png +
                                " --frames 60 --level test/flat --data-dir " + dataDir + " > " + log + " 2>&1";
    Shot shot;
    EXPECT_EQ(std::system(setQuality.c_str()), 0) << setQuality;
    const int rc = std::system(command.c_str());
    shot.log = readFile(log);
    EXPECT_EQ(rc, 0) << command << "\n" << shot.log;
    int channels = 0;
    unsigned char* data = stbi_load(png.c_str(), &shot.width, &shot.height, &channels, 3);
    if (!data) {
        ADD_FAILURE() << "no picture at " << png;
        return shot;
    }
    shot.rgb.assign(data, data + static_cast<std::size_t>(shot.width) * shot.height * 3);
    stbi_image_free(data);
    return shot;
}

class RenderGameScreenshot : public ::testing::TestWithParam<GlApi> {};

TEST_P(RenderGameScreenshot, TestTrackShowsSkySandAndTheRedBike) {
    TempDir dir;
    for (const Quality& quality : kQualities) {
        SCOPED_TRACE(quality.name);
        const Shot shot = render(dir, GetParam(), quality);
        EXPECT_NE(shot.log.find(GetParam().contextLog), std::string::npos) << "drew through the asked API: " << shot.log;
        EXPECT_NE(shot.log.find(std::string("picture quality ") + quality.name), std::string::npos) << shot.log;
        ASSERT_EQ(shot.width, 1280);
        ASSERT_EQ(shot.height, 720);
        const int w = shot.width, h = shot.height;
        // PNG rows run from the top of the screen.
        auto at = [&](int x, int y) {
            const unsigned char* p = shot.rgb.data() + (static_cast<std::size_t>(y) * w + x) * 3;
            return Rgb{p[0], p[1], p[2]};
        };
        const Rgb sky = at(w / 2, 10);
        EXPECT_GT(sky.b, sky.r) << "the top of the screen is sky blue";
        const Rgb sand = at(w / 2, h * 62 / 100);
        EXPECT_GT(sand.r, sand.b + 40) << "the track below the bike is sand";
        int red = 0;
        for (int y = h / 3; y < h * 2 / 3; ++y)
            for (int x = w / 3; x < w * 2 / 3; ++x) {
                const Rgb c = at(x, y);
                if (c.r > 150 && c.g < 80 && c.b < 80) ++red;
            }
        EXPECT_GT(red, 200) << "the bike's red frame is in the middle of the screen";
    }
}

INSTANTIATE_TEST_SUITE_P(GlApis, RenderGameScreenshot, ::testing::Values(kDesktopGl, kGles3),
                         [](const ::testing::TestParamInfo<GlApi>& info) { return std::string(info.param.name); });

TEST(RenderGameScreenshotApis, OpenGlEsDrawsTheSamePictureAsDesktopGl) {
    TempDir dir;
    for (const Quality& quality : kQualities) {
        SCOPED_TRACE(quality.name);
        const Shot desktop = render(dir, kDesktopGl, quality);
        const Shot es = render(dir, kGles3, quality);
        ASSERT_NE(es.log.find("through EGL"), std::string::npos) << "the ES path takes the phones' EGL road: " << es.log;
        ASSERT_EQ(desktop.rgb.size(), es.rgb.size());
        ASSERT_FALSE(es.rgb.empty());
        // Same shaders, same state: only rounding may differ.
        std::size_t off = 0;
        int worst = 0;
        for (std::size_t i = 0; i < es.rgb.size(); ++i) {
            const int d = std::abs(static_cast<int>(es.rgb[i]) - static_cast<int>(desktop.rgb[i]));
            worst = std::max(worst, d);
            if (d > 4) ++off;
        }
        EXPECT_LT(off, es.rgb.size() / 1000) << "channels more than 4 levels apart (worst " << worst << ")";
    }
}

TEST(RenderGameScreenshot, VersusStartShowsBothRidersSideBySide) {
    // During the count, the player's blue rider and the opponent's orange one, each in its own
    // lane and the opponent a bike length ahead: neither hides the other.
    TempDir dir;
    const std::string png = (dir / "versus.png").string();
    const std::string command = std::string(FLIPSIDE_BINARY) + " --screenshot " + png +
                                " --frames 90 --level versus/1 --data-dir " + dir.str() + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(png.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(data, nullptr);
    struct Rider {
        const char* who;
        bool (*is)(Rgb);
        int pixels = 0;
        long long sumX = 0;
    } riders[] = {
        {"the player's blue suit", [](Rgb c) { return c.b > 120 && c.r < 90 && c.g < 130; }},
        // The suit is a pure orange (blue under 20); the desert rocks behind it are browner (blue near 75).
        {"the opponent's orange suit", [](Rgb c) { return c.r > 200 && c.g > 80 && c.g < 160 && c.b < 40; }},
    };
    for (int y = h / 4; y < h * 3 / 4; ++y)
        for (int x = w / 4; x < w * 3 / 4; ++x) {
            const unsigned char* p = data + (static_cast<std::size_t>(y) * w + x) * 3;
            for (Rider& r : riders)
                if (r.is(Rgb{p[0], p[1], p[2]})) {
                    ++r.pixels;
                    r.sumX += x;
                }
        }
    stbi_image_free(data);
    for (const Rider& r : riders) EXPECT_GT(r.pixels, 300) << r.who << " shows";
    ASSERT_GT(riders[0].pixels, 0);
    ASSERT_GT(riders[1].pixels, 0);
    const double playerX = static_cast<double>(riders[0].sumX) / riders[0].pixels;
    const double opponentX = static_cast<double>(riders[1].sumX) / riders[1].pixels;
    EXPECT_GT(opponentX - playerX, 60) << "the opponent stands clear ahead of the player, not behind him";
}

}  // namespace
