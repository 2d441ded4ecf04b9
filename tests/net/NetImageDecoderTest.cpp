// The icon decoder on hostile bytes: each is refused or decoded, never undefined behaviour
// (the cases the fuzzer found are kept in fuzz/regressions/ and run here).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/net/HttpOptions.h"
#include "engine/net/ImageDecoder.h"
#include "tests/net/TestImages.h"
#include "tests/support/Files.h"

namespace {

// The PNG with an empty IDAT chunk put in before its first one.
std::string withEmptyDataChunk(std::string png) {
    // find() gives the position of the chunk's type, and a PNG chunk starts 4 bytes earlier with
    // its length. The inserted 12 bytes are a zero length, the type and a zero checksum; the size
    // is passed explicitly because the literal contains zero bytes.
    const std::size_t idat = png.find("IDAT");
    png.insert(idat - 4, std::string("\0\0\0\0IDAT\0\0\0\0", 12));
    return png;
}

TEST(NetImageDecoder, HostileIconsAreRefusedOrDecodedWithTheirReason) {
    const std::string fuzzFound =
        readFile(std::filesystem::path(FLIPSIDE_ASSETS_DIR) / ".." / "fuzz" / "regressions" / "icon-empty-idat.png.bin");
    // Empty input would exercise the "no data" case in place of this one, so the test stops here.
    ASSERT_FALSE(fuzzFound.empty());
    const std::string hugeChunk =
        readFile(std::filesystem::path(FLIPSIDE_ASSETS_DIR) / ".." / "fuzz" / "regressions" / "icon-huge-idat.png.bin");
    ASSERT_FALSE(hugeChunk.empty());
    const std::string pnmHeader = readFile(std::filesystem::path(FLIPSIDE_ASSETS_DIR) / ".." / "fuzz" / "regressions" /
                                           "icon-pnm-overflow.png.bin");
    ASSERT_FALSE(pnmHeader.empty());
    // errorPart is looked at only when decodes is false. The cut file keeps 40 bytes: the
    // signature (8) and the header chunk (25) take 33, so the next chunk breaks off after 7.
    struct Case {
        const char* what;
        std::string bytes;
        bool decodes;
        const char* errorPart;
    } cases[] = {
        {"an empty IDAT chunk before the data", withEmptyDataChunk(pngRedTopRow(4, 2)), true, ""},
        {"the fuzzer's empty IDAT with nothing after it", fuzzFound, false, "runs past the end"},
        {"a header past the decoder's own limit", withHeaderSize(pngRedTopRow(4, 2), 60000, 60000), false,
         "60000x60000 is past the limit"},
        {"a file cut after its header", pngRedTopRow(4, 2).substr(0, 40), false, "runs past the end"},
        {"the fuzzer's data chunk claiming far more than the file holds", hugeChunk, false, "runs past the end"},
        {"no data", "", false, "no data"},
        {"the fuzzer's PNM header with an overflowing width", pnmHeader, false, "only PNG"},
        {"a JPEG", std::string("\xff\xd8\xff\xe0\0\x10JFIF\0", 11), false, "only PNG"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a picture or message from an earlier one cannot satisfy the
        // checks.
        engine::DecodedImage image;
        std::string error;
        EXPECT_EQ(engine::decodeImage(c.bytes, engine::ImageLimits{}, image, error), c.decodes) << c.what << ": " << error;
        if (c.decodes) {
            EXPECT_EQ(image.width, 4) << c.what;
            // 4 by 2 pixels of 4 bytes, 32 in all: the empty chunk must not cost the picture any
            // data.
            EXPECT_EQ(image.rgba.size(), 4u * 2u * 4u) << c.what;
        } else {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.what << ": " << error;
        }
    }
}

}  // namespace
