// The UI-script parser (flipside --script): a refusal is the expected answer.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "app/UiScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        parseUiScript(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
