// The level reader: any bytes as assets/levels/test/fuzz.json, built into a scene the way the
// game builds it. A refusal (AssetError) is the expected answer; anything else is a finding.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "scenes/builders/LevelBuilder.h"
#include "scenes/readers/AssetFile.h"

namespace {

const std::filesystem::path& levelFile() {
    static const std::filesystem::path file = [] {
        char pattern[] = "/tmp/flipside-fuzz-XXXXXX";
        const std::filesystem::path dir = mkdtemp(pattern);
        std::filesystem::create_directories(dir / "levels" / "test");
        setenv("FLIPSIDE_ASSETS", dir.c_str(), 1);
        engine::Debug::setEcho(false);
        return dir / "levels" / "test" / "fuzz.json";
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream(levelFile(), std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                          static_cast<std::streamsize>(size));
    engine::Engine engine;
    engine::Audio::system().open(engine::AudioBackendKind::Null);
    try {
        scenes::buildLevel("test/fuzz");
    } catch (const scenes::AssetError&) {
    }
    engine::Debug::clearCapture();
    return 0;
}
