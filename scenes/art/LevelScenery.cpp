#include "scenes/art/LevelScenery.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

#include "engine/core/Transform.h"
#include "scenes/art/EnvironmentLook.h"
#include "scenes/art/SceneryBatch.h"
#include "scenes/art/SceneryShapes.h"

using namespace engine;

namespace scenes {
namespace {

Color hex(unsigned rgb) { return Color::fromHex(rgb); }
Color shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// The sun shines from in front and above, so the track throws a shadow on the ground just
// behind it: a darker band that marks the track's far edge against ground of its own colour.
constexpr float kShadowWidth = 2.6f;
constexpr float kShadowShade = 0.74f;

// Ground rows for desert and snow: in front of the track, under it, its shadow, and out to
// the horizon; and the colours of the bands between them.
std::vector<float> groundRows(float depth) {
    return {-30, -12, -depth / 2 - 0.4f, depth / 2 + 0.2f, depth / 2 + kShadowWidth, 9, 16, 28, 45, 70, 110, 170, 260, 420, 700};
}
std::vector<Color> groundColors(const EnvironmentLook& look) {
    return {look.ground, look.ground, look.ground, shade(look.ground, kShadowShade), look.ground};
}

// How far beyond the track's ends the backdrop reaches: near props, and the far layer the
// wide view at a few hundred metres takes in.
constexpr float kNearMargin = 140, kFarMargin = 420;
constexpr float kColumn = 6;  // metres between the ground's columns

// Smooth, fixed rolling noise in -1..1: the same dunes and swells on every run.
float swell(float x, float z) {
    return 0.5f * std::sin(x * 0.043f + z * 0.021f) + 0.3f * std::sin(x * 0.11f - z * 0.07f + 1.3f) +
           0.2f * std::sin(x * 0.23f + z * 0.17f + 2.1f);
}

// A faceted ground sheet over the rows `zs`, its height given by `height(x, z)`; the band
// between rows j and j + 1 takes `colors[j]` (the last colour for the rest).
void addSheet(SceneryBatch& batch, float fromX, float toX, const std::vector<float>& zs,
              const std::function<float(float, float)>& height, const std::vector<Color>& colors) {
    for (float x = fromX; x < toX; x += kColumn) {
        const float x1 = x + kColumn;
        for (std::size_t j = 0; j + 1 < zs.size(); ++j) {
            const float z0 = zs[j], z1 = zs[j + 1];
            const Vector3 a{x, height(x, z0), z0}, b{x1, height(x1, z0), z0}, c{x1, height(x1, z1), z1},
                d{x, height(x, z1), z1};
            Mesh& m = batch.meshAt(x, (z0 + z1) / 2, colors[std::min(j, colors.size() - 1)]);
            m.addPolygon({a, b, c}, Vector3::up());
            m.addPolygon({a, c, d}, Vector3::up());
        }
    }
}

// Each level its own arrangement, the same on every run (and the game's own random draws
// stay untouched).
unsigned seedOf(const TrackExtent& t) {
    return 7u + static_cast<unsigned>(std::lround(t.lastX() * 10)) * 31u +
           static_cast<unsigned>(std::lround(std::fabs(t.lowestFloor()) * 10));
}

struct Plan {
    const TrackExtent& track;
    SceneryBatch& batch;
    Rng rng;
    float nearFrom, nearTo, farFrom, farTo;
    float clear;  // nothing stands closer to the track's middle than this (z)

    explicit Plan(const TrackExtent& t, SceneryBatch& b)
        : track(t), batch(b), rng(seedOf(t)), nearFrom(t.firstX() - kNearMargin), nearTo(t.lastX() + kNearMargin),
          farFrom(t.firstX() - kFarMargin), farTo(t.lastX() + kFarMargin), clear(t.depth() / 2 + 1.5f) {}

    // The ground under a point of the backdrop: in front of the track its floor, so the
    // track's side shows whole; behind it just under the riding surface, so the track's
    // shadow marks its far edge; further away the smoothed line.
    float groundAt(float x, float z) const {
        const float near = z > 0 ? behindAt(x) : track.floorAt(x);
        const float blend = std::clamp((std::fabs(z) - 8.0f) / 50.0f, 0.0f, 1.0f);
        return near + (track.farFloorAt(x) - near) * blend;
    }
    float behindAt(float x) const { return std::max(track.floorAt(x), track.surfaceAt(x) - 0.3f); }
};

// ---------------------------------------------------------------- desert

void desert(Plan& p) {
    const EnvironmentLook& look = lookOf(Environment::Desert);
    const std::vector<float> rows = groundRows(p.track.depth());
    auto height = [&p](float x, float z) {
        const float dunes = std::clamp((std::fabs(z) - 10.0f) / 80.0f, 0.0f, 1.0f) * 4.0f;
        return p.groundAt(x, z) - 0.05f + dunes * swell(x, z);
    };
    addSheet(p.batch, p.farFrom, p.farTo, rows, height, groundColors(look));
    for (float x = p.nearFrom; x < p.nearTo; x += p.rng.range(4.0f, 9.0f)) {
        const float z = p.clear + p.rng.range(1.0f, 30.0f);
        addRock(p.batch, {x, p.groundAt(x, z) - 0.1f, z}, p.rng.range(0.5f, 2.2f), p.rng);
        if (p.rng.pick(3) == 0) {
            const float cz = p.clear + p.rng.range(3.0f, 40.0f);
            addCactus(p.batch, {x + 2, p.groundAt(x + 2, cz) - 0.2f, cz}, p.rng.range(2.5f, 5.5f), p.rng);
        }
    }
    for (float x = p.farFrom; x < p.farTo; x += p.rng.range(70.0f, 150.0f)) {
        const float z = p.rng.range(130.0f, 340.0f);
        addMesa(p.batch, {x, p.groundAt(x, z) - 2.0f, z}, p.rng.range(35.0f, 80.0f), p.rng.range(16.0f, 38.0f), p.rng);
    }
}

// ---------------------------------------------------------------- snow

void snow(Plan& p) {
    const EnvironmentLook& look = lookOf(Environment::Snow);
    const std::vector<float> rows = groundRows(p.track.depth());
    // Behind the track the slope climbs gently toward the mountains.
    auto height = [&p](float x, float z) {
        const float rise = std::max(0.0f, z - 25.0f) * 0.025f;
        const float bumps = std::clamp((std::fabs(z) - 6.0f) / 40.0f, 0.0f, 1.0f) * 1.5f;
        return p.groundAt(x, z) - 0.05f + rise + bumps * swell(x, z);
    };
    addSheet(p.batch, p.farFrom, p.farTo, rows, height, groundColors(look));
    auto ground = [&](float x, float z) { return Vector3{x, height(x, z) - 0.15f, z}; };
    // Woods in clumps with clearings between them.
    for (float x = p.nearFrom; x < p.nearTo;) {
        const float clump = p.rng.range(12.0f, 30.0f);
        for (float cx = x; cx < x + clump; cx += p.rng.range(2.0f, 4.5f)) {
            const float z = p.clear + p.rng.range(4.0f, 40.0f);
            addPine(p.batch, ground(cx, z), p.rng.range(5.0f, 11.0f), p.rng);
        }
        x += clump + p.rng.range(10.0f, 28.0f);
    }
    for (float x = p.nearFrom; x < p.nearTo; x += p.rng.range(5.0f, 11.0f)) {
        const float z = p.clear + p.rng.range(0.0f, 8.0f);
        addDrift(p.batch, ground(x, z), p.rng.range(0.7f, 1.6f), p.rng);
    }
    for (float x = p.track.firstX() + 15; x < p.nearTo; x += p.rng.range(90.0f, 150.0f)) {
        const float z = p.clear + p.rng.range(9.0f, 16.0f);
        addCabin(p.batch, ground(x, z), 0, p.rng);
    }
    for (float x = p.farFrom; x < p.farTo; x += p.rng.range(30.0f, 60.0f)) {
        const float z = p.rng.range(60.0f, 120.0f);
        addPine(p.batch, ground(x, z), p.rng.range(10.0f, 16.0f), p.rng);
    }
    for (float x = p.farFrom; x < p.farTo; x += p.rng.range(60.0f, 110.0f)) {
        const float z = p.rng.range(320.0f, 520.0f);
        addMountain(p.batch, ground(x, z) - Vector3{0, 4, 0}, p.rng.range(80.0f, 160.0f), p.rng.range(40.0f, 75.0f), p.rng);
    }
}

// ---------------------------------------------------------------- ship

void ship(Plan& p) {
    const EnvironmentLook& look = lookOf(Environment::Ship);
    const TrackExtent& t = p.track;
    // Just under the lowest deck, so the waterline shows under the near hull.
    const float water = t.lowestFloor() - 1.7f;
    const float stern = t.firstX() - 40, bow = t.lastX() + 30;
    const float nearSide = -t.depth() / 2 - 0.3f, farSide = 24.0f;
    auto deck = [&p](float x) { return p.behindAt(x); };
    auto nearDeck = [&t](float x) { return t.floorAt(x) - 0.02f; };

    // The sea: a faceted sheet to the horizon; small swells catch the light differently.
    // None of it under the hull, where the deck hides it anyway.
    auto waves = [water](float x, float z) { return water + 0.25f * swell(x * 2.0f, z * 2.0f); };
    addSheet(p.batch, p.farFrom, p.farTo, {-60, -30, -12, nearSide}, waves, {look.ground});
    addSheet(p.batch, p.farFrom, p.farTo, {farSide, 30, 60, 110, 180, 300, 500, 900}, waves, {look.ground});
    addSheet(p.batch, p.farFrom, stern, {nearSide, farSide}, waves, {look.ground});
    addSheet(p.batch, bow, p.farTo, {nearSide, farSide}, waves, {look.ground});
    // Whitecaps and glints: small pale flecks riding the swell, thinning out with distance.
    const Color fleck = hex(0x8fc2e4);
    for (float x = p.farFrom; x < p.farTo; x += p.rng.range(1.5f, 5.0f)) {
        const float z = p.rng.pick(4) == 0 ? -p.rng.range(6.0f, 50.0f) : p.rng.range(30.0f, 30.0f + p.rng.range(0.0f, 1.0f) * 260.0f);
        const float size = p.rng.range(0.6f, 1.6f) * (1.0f + std::fabs(z) / 60.0f);
        const float y = waves(x, z) + 0.06f;
        p.batch.meshAt(x, z, fleck)
            .addPolygon({{x - size, y, z}, {x, y, z - size * 0.3f}, {x + size, y, z}, {x, y, z + size * 0.3f}}, Vector3::up());
    }

    // Deck, hull and the foam where the hull meets the water.
    const Color deckPaint = hex(0x8c4a36), hullTop = hex(0x1e2d44), hullBottom = hex(0x9a2e24), foam = hex(0xe8f2f8);
    for (float x = stern; x < bow; x += kColumn) {
        const float x1 = std::min(x + kColumn, bow);
        const float y0 = deck(x), y1 = deck(x1), n0 = nearDeck(x), n1 = nearDeck(x1);
        const float underTrack = -t.depth() / 2 + 0.1f, shadowFrom = t.depth() / 2 + 0.2f,
                    shadowTo = t.depth() / 2 + kShadowWidth;
        auto strip = [&](float za, float zb, float ya, float yb, Color c) {
            p.batch.meshAt(x, (za + zb) / 2, c).addPolygon({{x, ya, za}, {x1, yb, za}, {x1, yb, zb}, {x, ya, zb}}, Vector3::up());
        };
        strip(nearSide, underTrack, n0, n1, deckPaint);
        strip(shadowFrom, shadowTo, y0, y1, shade(deckPaint, kShadowShade));
        strip(shadowTo, farSide, y0, y1, deckPaint);
        for (const auto& [z, top0, top1] : {std::tuple{nearSide, n0, n1}, std::tuple{farSide, y0, y1}}) {
            const Vector3 out{0, 0, z < 0 ? -1.0f : 1.0f};
            const float band = water + 0.7f;
            p.batch.meshAt(x, z, hullTop).addPolygon({{x, top0, z}, {x1, top1, z}, {x1, band, z}, {x, band, z}}, out);
            p.batch.meshAt(x, z, hullBottom).addPolygon({{x, band, z}, {x1, band, z}, {x1, water - 0.5f, z}, {x, water - 0.5f, z}}, out);
            const float fz = z + out.z * 0.6f;
            p.batch.meshAt(x, z, foam).addPolygon({{x, water + 0.12f, z}, {x1, water + 0.12f, z}, {x1, water + 0.12f, fz}, {x, water + 0.12f, fz}},
                                               Vector3::up());
        }
    }
    // Stern and bow close the hull.
    const float sternDeck = deck(stern), bowDeck = deck(bow);
    for (const auto& [x, y, out] : {std::tuple{stern, sternDeck, -1.0f}, std::tuple{bow, bowDeck, 1.0f}}) {
        p.batch.meshAt(x, 0, hullTop).addPolygon({{x, y, nearSide}, {x, y, farSide}, {x, water + 0.7f, farSide}, {x, water + 0.7f, nearSide}},
                                              {out, 0, 0});
    }
    p.batch.meshAt(bow, 0, hullTop)
        .addPolygon({{bow, bowDeck, nearSide}, {bow, bowDeck, farSide}, {bow + 18, bowDeck + 1.5f, (nearSide + farSide) / 2}}, Vector3::up());

    addRailing(p.batch, stern, bow, farSide - 0.4f, deck, hex(0xf2f2f2));
    // Container bays between the crane posts; the bridge and funnel at the stern.
    addBridgeHouse(p.batch, {stern + 12, deck(stern + 12), 15});
    addFunnel(p.batch, {stern + 26, deck(stern + 26), 16}, 14);
    for (float x = stern + 38; x < bow - 10;) {
        const int stacks = 3 + p.rng.pick(4);
        for (int i = 0; i < stacks && x < bow - 10; ++i, x += 6.4f)
            for (float z : {11.0f, 13.8f})
                if (p.rng.pick(4) != 0) addContainerStack(p.batch, {x, deck(x), z}, 1 + p.rng.pick(3), p.rng);
        addCrane(p.batch, {x + 6, deck(x + 6), 20}, p.rng.range(16.0f, 22.0f));
        x += 14;
    }
}

}  // namespace

GameObject* addScenery(GameObject* level, Environment env, const TrackExtent& track) {
    GameObject* scenery = GameObject::create("scenery", level->transform());
    SceneryBatch batch;
    Plan plan(track, batch);
    switch (env) {
        case Environment::Desert: desert(plan); break;
        case Environment::Snow: snow(plan); break;
        case Environment::Ship: ship(plan); break;
    }
    batch.build(scenery);
    return scenery;
}

}  // namespace scenes
