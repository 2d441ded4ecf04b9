#include "engine/net/ImageDecoder.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

// Static: this copy of the decoder stays private to this file, whoever else links stb.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
// PNG only: the feed's icons are PNGs, and this stb's other readers misbehave on hostile
// bytes (the fuzzer found a signed overflow in the PNM header reader and an out-of-bounds
// index in the JPEG Huffman tables).
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {
namespace {

// The width and height in a PNG's header (signature, then the IHDR chunk), when it is one.
bool pngHeaderSize(std::string_view bytes, int& w, int& h) {
    constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 24 || !bytes.starts_with(kSignature) || bytes.substr(12, 4) != "IHDR") return false;
    auto big = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    const std::uint32_t width = big(16), height = big(20);
    w = width > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(width);
    h = height > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(height);
    return true;
}

// The PNG without its empty IDAT chunks (legal, and nothing to decode), or empty when it has
// none. The decoder would hand an empty chunk's null buffer to memcpy (found by fuzzing).
std::string withoutEmptyDataChunks(std::string_view png) {
    std::string out;
    bool dropped = false;
    std::size_t at = 8;  // after the signature
    while (at + 12 <= png.size()) {
        std::uint32_t length = 0;
        for (std::size_t i = 0; i < 4; ++i) length = length << 8 | static_cast<unsigned char>(png[at + i]);
        const std::size_t whole = 12 + static_cast<std::size_t>(length);
        if (whole > png.size() - at) break;  // a cut-off chunk: kept as it is, below
        if (length == 0 && png.substr(at + 4, 4) == "IDAT") {
            if (!dropped) out.assign(png.substr(0, at));
            dropped = true;
        } else if (dropped) {
            out.append(png.substr(at, whole));
        }
        at += whole;
    }
    if (dropped) out.append(png.substr(at));
    return dropped ? out : std::string();
}

// True when every chunk after the signature lies inside the data. The decoder grows its buffer
// to a data chunk's declared length before it reads it, so one claiming 2 GB in a few bytes would
// allocate 2 GB (found by fuzzing).
bool pngChunksFit(std::string_view png) {
    std::size_t at = 8;
    while (at < png.size()) {
        if (png.size() - at < 12) return false;
        std::uint32_t length = 0;
        for (std::size_t i = 0; i < 4; ++i) length = length << 8 | static_cast<unsigned char>(png[at + i]);
        if (static_cast<std::size_t>(length) > png.size() - at - 12) return false;
        at += 12 + static_cast<std::size_t>(length);
    }
    return true;
}

}  // namespace

bool decodeImage(std::string_view bytes, const ImageLimits& limits, DecodedImage& out, std::string& error) {
    if (bytes.empty()) {
        error = "image: no data";
        return false;
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "image: file too large";
        return false;
    }
    int w = 0, h = 0;
    if (!pngHeaderSize(bytes, w, h)) {
        error = "image: not a picture (only PNG icons are read)";
        return false;
    }
    if (!pngChunksFit(bytes)) {
        error = "image: a PNG chunk runs past the end of the data";
        return false;
    }
    const std::string cleaned = withoutEmptyDataChunks(bytes);
    if (!cleaned.empty()) bytes = cleaned;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    // The size comes from the header read above: a PNG past the decoder's own size limit would
    // be refused as "unknown image type".
    int channels = 0;
    if (w <= 0 || h <= 0 || w > limits.maxWidth || h > limits.maxHeight) {
        error = "image: " + std::to_string(w) + "x" + std::to_string(h) + " is past the limit of " +
                std::to_string(limits.maxWidth) + "x" + std::to_string(limits.maxHeight);
        return false;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (!pixels) {
        error = std::string("image: cannot decode (") + stbi_failure_reason() + ")";
        return false;
    }
    // stb gives the top row first; textures hold the bottom row first.
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    out.width = w;
    out.height = h;
    out.rgba.resize(stride * static_cast<std::size_t>(h));
    for (int row = 0; row < h; ++row)
        std::memcpy(out.rgba.data() + stride * static_cast<std::size_t>(h - 1 - row),
                    pixels + stride * static_cast<std::size_t>(row), stride);
    stbi_image_free(pixels);
    return true;
}

std::shared_ptr<Texture> makeTexture(DecodedImage image) {
    return std::make_shared<Texture>(image.width, image.height, std::move(image.rgba));
}

}  // namespace engine
