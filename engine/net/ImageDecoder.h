#pragma once
// Decoding downloaded pictures (PNG) into RGBA8 pixels with stb_image.
// The size is read from the header first, so an oversized picture is refused before any
// pixel memory is taken.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/HttpOptions.h"
#include "engine/render/Texture.h"

namespace engine {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, bottom row first (as Texture holds them)
};

// False with a reason in `error` when the bytes are no picture or one past the limits.
bool decodeImage(std::string_view bytes, const ImageLimits& limits, DecodedImage& out, std::string& error);

std::shared_ptr<Texture> makeTexture(DecodedImage image);

}  // namespace engine
