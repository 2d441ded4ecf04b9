#include "scenes/art/EnvironmentLook.h"

#include "engine/render/RenderSettings.h"

using namespace engine;

namespace scenes {
namespace {

Color hex(unsigned rgb) { return Color::fromHex(rgb); }

// Sand and a deep sky; red-rock mesas sit between them.
const EnvironmentLook kDesert{hex(0x2a6fc9), hex(0xf2d7ab), hex(0xe0b27a), hex(0x8a7f74), 25, 160,
                              hex(0xe9cd96)};
// White snow under a clear blue sky; the fog thins the far mountains without hiding them.
const EnvironmentLook kSnow{hex(0x3166ae), hex(0xcbd9e8), hex(0xd6e0ea), hex(0x8a95a8), 45, 330,
                            hex(0xe6edf6)};
// Deep blue sea to a hazy horizon.
const EnvironmentLook kShip{hex(0x2a69b2), hex(0xc2dbec), hex(0x2e6c98), hex(0x7c8694), 25, 160,
                            hex(0x1c5a88)};

}  // namespace

const EnvironmentLook& lookOf(Environment env) {
    switch (env) {
        case Environment::Snow: return kSnow;
        case Environment::Ship: return kShip;
        case Environment::Desert: break;
    }
    return kDesert;
}

Color trackColor(Environment env) {
    switch (env) {
        case Environment::Desert: return hex(0xd9a766);
        case Environment::Snow: return hex(0xe8eef5);
        case Environment::Ship: return hex(0x7d8995);  // painted steel, against the red deck
    }
    return Color::gray();
}

void applyEnvironment(Environment env) {
    const EnvironmentLook& look = lookOf(env);
    RenderSettings& s = RenderSettings::current();
    s.fog = false;
    s.skyTopColor = look.skyTop;
    s.skyHorizonColor = look.skyHorizon;
    s.skyGroundColor = look.skyBelow;
    s.ambientLight = look.ambient;
    s.fogColor = look.skyHorizon;
    s.fogStartDistance = look.fogStart;
    s.fogEndDistance = look.fogEnd;
}

}  // namespace scenes
