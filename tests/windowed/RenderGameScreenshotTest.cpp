// The real game, rendered by the real binary on a private X display: its first frames show
// sky above, sand below and the red bike in the middle.
#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cstdlib>
#include <string>

#include "tests/support/TempDir.h"

namespace {

struct Rgb {
    int r, g, b;
};

TEST(RenderGameScreenshot, TestTrackShowsSkySandAndTheRedBike) {
    TempDir dir;
    const std::string png = (dir / "game.png").string();
    const std::string command = std::string(FLIPSIDE_BINARY) + " --screenshot " + png +
                                " --frames 60 --level test/flat --data-dir " + dir.str() + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(png.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // PNG rows run from the top of the screen.
    auto at = [&](int x, int y) {
        const unsigned char* p = data + (static_cast<std::size_t>(y) * w + x) * 3;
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
    stbi_image_free(data);
}

}  // namespace
