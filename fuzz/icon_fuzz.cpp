// The icon decoder: any bytes as a downloaded icon, with the game's size limits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/net/HttpOptions.h"
#include "engine/net/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::DecodedImage image;
    std::string error;
    engine::decodeImage(std::string_view(reinterpret_cast<const char*>(data), size), engine::ImageLimits{}, image, error);
    return 0;
}
