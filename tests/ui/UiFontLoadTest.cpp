// Loading a font file: the shipped faces load and measure as they always have; a file that is
// missing, empty or cut short is refused with a log line, never read past its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/ui/Font.h"

namespace Debug = engine::Debug;
using engine::Font;

namespace {

std::vector<char> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(UiFontLoad, TheShippedFacesLoadWithTheirOwnMetrics) {
    Debug::setEcho(false);
    for (const char* path : {Font::kDejaVuSans, Font::kDejaVuSansBold}) {
        const auto font = Font::load(path);
        ASSERT_NE(font, nullptr) << path;
        // DejaVu's own vertical metrics: ascent 1901, descent -483 per 2048 units.
        EXPECT_NEAR(font->ascent(2048), 1901, 0.5f) << path;
        EXPECT_NEAR(font->descent(2048), -483, 0.5f) << path;
    }
}

TEST(UiFontLoad, AFileThatIsNoWholeFontIsRefusedWithAReason) {
    Debug::setEcho(false);
    const auto dir = std::filesystem::temp_directory_path() / ("flipside-font-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::vector<char> whole = bytesOf(Font::kDejaVuSans);
    ASSERT_GT(whole.size(), 100000u);
    struct Case {
        const char* name;
        std::size_t keep;  // bytes of the real font written, or none at all
        bool write;
        const char* logged;
    };
    const Case cases[] = {
        {"missing.ttf", 0, false, "font not found"},
        {"empty.ttf", 0, true, "not a TrueType font"},
        {"header-only.ttf", 6, true, "not a TrueType font"},
    };
    for (const Case& c : cases) {
        const auto path = (dir / c.name).string();
        if (c.write) {
            std::ofstream out(path, std::ios::binary);
            out.write(whole.data(), static_cast<std::streamsize>(c.keep));
        }
        Debug::clearCapture();
        EXPECT_EQ(Font::load(path), nullptr) << c.name;
        EXPECT_TRUE(Debug::capturedContains(c.logged)) << c.name;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
