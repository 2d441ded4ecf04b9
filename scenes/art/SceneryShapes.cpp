/*
 * Builds low-poly props by placing scaled copies of a few shared shapes into a SceneryBatch. The
 * shape functions make a mesh once and hand the same one to later callers; the prop functions turn
 * a base point and a size into coloured pieces, directly or through small helpers that work out
 * the placement. The gable alone writes its polygons straight into the batch's mesh in world
 * coordinates. Random props draw from the caller's Rng, so a seed repeats a scene only while the
 * number and order of draws stay the same.
 */
#include "scenes/art/SceneryShapes.h"

#include <cmath>
#include <map>
#include <memory>
#include <mutex>

#include "engine/core/Mathf.h"

using namespace engine;

namespace scenes {
namespace {

Color hex(unsigned rgb) { return Color::fromHex(rgb); }
// Scales the brightness and leaves alpha alone. Nothing clamps the result; the callers here pass 1
// or less.
Color shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
// Two tones per colour: enough to tell neighbours apart, few enough to batch.
float variant(Rng& rng) { return rng.pick(2) ? 1.0f : 0.86f; }
Quaternion yaw(float degrees) { return Quaternion::euler(0, degrees, 0); }

// Upright cylinder of unit diameter and height, its base at y = 0.
const Mesh& unitPost(int sides) {
    // The guard covers both lookup and building, as all callers share the map. The returned mesh
    // outlives the lock because the static map owns it and no entry is dropped.
    static std::mutex guard;
    static std::map<int, std::shared_ptr<Mesh>> cache;
    const std::lock_guard lock(guard);
    auto& m = cache[sides];
    if (!m) {
        m = std::make_shared<Mesh>();
        // The cylinder comes centred on the origin. Lifting it by half its height stands it on y =
        // 0, so a later scale in y stretches it upward from its base.
        m->append(*Mesh::cylinder(0.5f, 1.0f, sides), Matrix4x4::trs({0, 0.5f, 0}, Quaternion::identity(), Vector3::one()));
    }
    return *m;
}

// A post from `a` to `b` (any direction) of the given thickness.
void addBeam(SceneryBatch& batch, Vector3 a, Vector3 b, float thickness, Color color) {
    const Vector3 d = b - a;
    const float length = d.magnitude();
    // Too short to have a usable direction, and a zero length would be divided by below.
    if (length < 1e-3f) return;
    // The box's z axis is turned along the beam, which is why length is the z scale. An up hint
    // parallel to the beam fixes no rotation, so a beam within about 8 degrees of vertical, such
    // as the crane's cable, takes forward as its hint.
    const Quaternion turn = Quaternion::lookRotation(d / length, std::fabs(d.y) > 0.99f * length ? Vector3::forward() : Vector3::up());
    batch.add(unitBox(), (a + b) * 0.5f, turn, {thickness, thickness, length}, color);
}

}  // namespace

// A static local is initialised once even when several threads call, so no mutex is needed here.
// The cached maps need one because they go on growing afterwards.
const Mesh& unitBox() {
    static const std::shared_ptr<Mesh> m = Mesh::box({1, 1, 1});
    return *m;
}

const Mesh& unitSphere() {
    static const std::shared_ptr<Mesh> m = Mesh::sphere(1.0f, 7, 4);
    return *m;
}

const Mesh& frustum(float topRadius, int sides) {
    static std::mutex guard;
    static std::map<std::pair<int, int>, std::shared_ptr<Mesh>> cache;
    const std::lock_guard lock(guard);
    // The radius is keyed in thousandths, 0.55 as the integer 550, so tiny float differences don't
    // make a second mesh. Radii that round to the same thousandth share the mesh made first.
    auto& m = cache[{static_cast<int>(std::lround(topRadius * 1000)), sides}];
    if (m) return *m;
    m = std::make_shared<Mesh>();
    std::vector<Vector3> base, top;
    for (int i = 0; i < sides; ++i) {
        const float a = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(sides);
        base.push_back({std::cos(a), 0, std::sin(a)});
        top.push_back({std::cos(a) * topRadius, 1, std::sin(a) * topRadius});
    }
    for (int i = 0; i < sides; ++i) {
        const int j = (i + 1) % sides;
        // The sum of two neighbouring rim points points away from the axis through the middle of
        // their side. It gives a direction only and is not normalised.
        const Vector3 out{base[i].x + base[j].x, 0, base[i].z + base[j].z};
        // At radius 0 the top points coincide, so a side becomes a triangle to the apex and the
        // top lid is left out.
        if (topRadius > 0)
            m->addPolygon({base[i], base[j], top[j], top[i]}, out);
        else
            m->addPolygon({base[i], base[j], Vector3{0, 1, 0}}, out);
    }
    m->addPolygon(base, Vector3::down());
    if (topRadius > 0) m->addPolygon(top, Vector3::up());
    return *m;
}

void addBlock(SceneryBatch& batch, Vector3 at, Vector3 size, Color color, float yawDegrees) {
    batch.add(unitBox(), {at.x, at.y + size.y / 2, at.z}, yaw(yawDegrees), size, color);
}

void addGable(SceneryBatch& batch, Vector3 at, Vector3 size, Color color) {
    // The mesh is chosen by the gable's centre, so the whole roof goes there even if it reaches
    // into the next stretch.
    Mesh& m = batch.meshAt(at.x, at.z, color);
    const float x0 = at.x - size.x / 2, x1 = at.x + size.x / 2, z0 = at.z - size.z / 2, z1 = at.z + size.z / 2;
    const float y0 = at.y, y1 = at.y + size.y;
    // Two slopes meet in a ridge at at.z and two triangles close the ends. There is no underside,
    // so the gable has to sit on something.
    m.addPolygon({{x0, y0, z0}, {x1, y0, z0}, {x1, y1, at.z}, {x0, y1, at.z}}, {0, 1, -1});
    m.addPolygon({{x0, y0, z1}, {x1, y0, z1}, {x1, y1, at.z}, {x0, y1, at.z}}, {0, 1, 1});
    m.addPolygon({{x0, y0, z0}, {x0, y0, z1}, {x0, y1, at.z}}, {-1, 0, 0});
    m.addPolygon({{x1, y0, z0}, {x1, y0, z1}, {x1, y1, at.z}}, {1, 0, 0});
}

// ---- desert

void addMesa(SceneryBatch& batch, Vector3 base, float width, float height, Rng& rng) {
    // One turn serves all four layers, so their seven sides line up. Width acts as a radius here,
    // since a frustum's base radius is 1.
    const Quaternion turn = yaw(rng.range(0, 360));
    const float deep = width * rng.range(0.5f, 0.75f);
    const Color rock = hex(rng.pick(2) ? 0xb4552f : 0xa94c2c);
    // The layers overlap in height so that no gap shows: the apron spans 0 to 0.32, the cliff 0.25
    // to 0.70, the dark band 0.68 to 0.80 and the cap 0.79 to 1.
    batch.add(frustum(0.55f, 7), base, turn, {width * 1.35f, height * 0.32f, deep * 1.35f}, hex(0xcf8f5c));
    batch.add(frustum(0.9f, 7), base + Vector3{0, height * 0.25f, 0}, turn, {width, height * 0.45f, deep}, rock);
    batch.add(frustum(0.97f, 7), base + Vector3{0, height * 0.68f, 0}, turn, {width * 0.9f, height * 0.12f, deep * 0.9f},
              hex(0x8a3c24));
    batch.add(frustum(0.85f, 7), base + Vector3{0, height * 0.79f, 0}, turn, {width * 0.88f, height * 0.21f, deep * 0.88f},
              hex(0xc4683d));
}

void addRock(SceneryBatch& batch, Vector3 base, float size, Rng& rng) {
    const Quaternion turn = Quaternion::euler(rng.range(-15, 15), rng.range(0, 360), rng.range(-15, 15));
    // Weathered brown-grey, darker and duller than the riders' orange.
    const Color c = hex(rng.pick(2) ? 0x8a6c5c : 0x74594c);
    batch.add(unitSphere(), base + Vector3{0, size * 0.3f, 0}, turn,
              {size * rng.range(0.9f, 1.4f), size * rng.range(0.55f, 0.9f), size * rng.range(0.7f, 1.1f)}, c);
}

void addCactus(SceneryBatch& batch, Vector3 base, float height, Rng& rng) {
    const Color green = hex(rng.pick(2) ? 0x4c7a36 : 0x41692e);
    // The trunk's radius. The post is one unit across and is scaled by 2 * r, while the sphere
    // that rounds its top has radius 1 and is scaled by r.
    const float r = height * 0.075f;
    batch.add(unitPost(6), base, {2 * r, height, 2 * r}, green);
    batch.add(unitSphere(), base + Vector3{0, height, 0}, {r, r * 0.8f, r}, green);
    // One or two arms: out sideways, then up.
    const int arms = 1 + rng.pick(2);
    for (int i = 0; i < arms; ++i) {
        const float side = (i == 0) == (rng.pick(2) == 0) ? 1.0f : -1.0f;
        const float at = height * rng.range(0.35f, 0.6f), reach = height * 0.22f, rise = height * rng.range(0.22f, 0.35f);
        const float ar = r * 0.75f;
        batch.add(unitBox(), base + Vector3{side * reach / 2, at, 0}, {reach, 2 * ar, 2 * ar}, green);
        // The upright starts ar below the middle of the sideways piece, level with its underside,
        // which closes the elbow. The extra ar in its height makes it end at `at + rise`, where
        // the sphere caps it.
        batch.add(unitPost(6), base + Vector3{side * reach, at - ar, 0}, {2 * ar, rise + ar, 2 * ar}, green);
        batch.add(unitSphere(), base + Vector3{side * reach, at + rise, 0}, {ar, ar * 0.8f, ar}, green);
    }
}

// ---- snow

void addPine(SceneryBatch& batch, Vector3 base, float height, Rng& rng) {
    const Color needles = hex(rng.pick(2) ? 0x1f5136 : 0x2a5f3c);
    const Color snow = hex(0xf2f6fb);
    const float w = height * rng.range(0.26f, 0.34f);
    batch.add(unitPost(5), base, {w * 0.25f, height * 0.3f, w * 0.25f}, hex(0x5a3d2a));
    // Each tier is 0.42 of the height and starts 0.231 above the last. For a height of 10 they
    // start at 1.5, 3.81 and 6.12, and the tip comes to 10.32.
    float y = height * 0.15f, tierW = w;
    for (int tier = 0; tier < 3; ++tier) {
        const float tierH = height * 0.42f;
        const Quaternion turn = yaw(rng.range(0, 360));
        batch.add(frustum(0.0f, 7), base + Vector3{0, y, 0}, turn, {tierW, tierH, tierW}, needles);
        // Snow lying on the tier's upper half.
        batch.add(frustum(0.0f, 7), base + Vector3{0, y + tierH * 0.55f, 0}, turn,
                  {tierW * 0.47f, tierH * 0.46f, tierW * 0.47f}, snow);
        y += tierH * 0.55f;
        tierW *= 0.74f;
    }
}

void addDrift(SceneryBatch& batch, Vector3 base, float size, Rng& rng) {
    // Centred on the base point, so the lower half lies below it and only a low mound shows.
    batch.add(unitSphere(), base, yaw(rng.range(0, 360)),
              {size * rng.range(1.5f, 2.4f), size * rng.range(0.35f, 0.55f), size}, hex(0xeef3fa));
}

void addCabin(SceneryBatch& batch, Vector3 base, float yawDegrees, Rng& rng) {
    const Vector3 size{rng.range(4.0f, 5.5f), 2.6f, 3.4f};
    const Color wood = hex(rng.pick(2) ? 0x7a4628 : 0x8c3a26);
    addBlock(batch, base, size, wood, yawDegrees);
    // Roof, door, window and chimney face the track (the -z side).
    addGable(batch, base + Vector3{0, size.y, 0}, {size.x + 0.8f, 1.7f, size.z + 0.8f}, hex(0xf4f7fb));
    addBlock(batch, base + Vector3{-size.x * 0.22f, 0, -size.z / 2 - 0.02f}, {0.9f, 1.8f, 0.06f}, hex(0x3a2418));
    addBlock(batch, base + Vector3{size.x * 0.22f, 1.0f, -size.z / 2 - 0.02f}, {1.1f, 0.8f, 0.06f}, hex(0xf6c95e));
    addBlock(batch, base + Vector3{size.x * 0.3f, size.y, 0.6f}, {0.6f, 2.3f, 0.6f}, hex(0x55565c));
}

void addMountain(SceneryBatch& batch, Vector3 base, float width, float height, Rng& rng) {
    const Quaternion turn = yaw(rng.range(0, 360));
    const float deep = width * 0.7f;
    // The snow cap below shares this turn and is slightly wider than the cone at that height,
    // 0.465 against 0.455. It ends at 1.01 of the height, so it lies just outside the rock instead
    // of in the same planes.
    batch.add(frustum(0.06f, 6), base, turn, {width, height, deep}, shade(hex(0x6a7c94), variant(rng)));
    // The cap follows the slope: at 58 % of the height the cone is 45 % as wide.
    batch.add(frustum(0.13f, 6), base + Vector3{0, height * 0.58f, 0}, turn, {width * 0.465f, height * 0.43f, deep * 0.465f},
              hex(0xf3f7fc));
}

// ---- ship

void addContainerStack(SceneryBatch& batch, Vector3 base, int high, Rng& rng) {
    static const unsigned kColors[] = {0xb8402e, 0x2e6bb8, 0xd8a23a, 0x3a8a4a, 0xe4e4e0};
    // Levels are 2.6 apart but a box is 2.58 high, which leaves a thin line between containers.
    for (int level = 0; level < high; ++level) {
        const Color c = hex(kColors[rng.pick(5)]);
        addBlock(batch, base + Vector3{0, level * 2.6f, 0}, {6.06f, 2.58f, 2.44f}, c);
        // Ribs: a darker band at each end, so a stack reads as boxes, not as a wall.
        for (float end : {-1.0f, 1.0f})
            addBlock(batch, base + Vector3{end * 2.93f, level * 2.6f + 0.05f, 0}, {0.22f, 2.5f, 2.5f}, shade(c, 0.72f));
    }
}

void addCrane(SceneryBatch& batch, Vector3 base, float height) {
    const Color yellow = hex(0xe6b422), dark = hex(0x2a2d33);
    batch.add(unitPost(8), base, {2.2f, height * 0.45f, 2.2f}, yellow);
    const Vector3 cab = base + Vector3{0, height * 0.45f, 0};
    addBlock(batch, cab, {3.2f, 2.4f, 2.6f}, yellow);
    addBlock(batch, cab + Vector3{-1.0f, 1.1f, -1.32f}, {1.0f, 0.9f, 0.06f}, dark);
    // The boom leans over the track; its cable hangs from the tip.
    const Vector3 foot = cab + Vector3{0.8f, 1.4f, 0};
    // For a height of 20 the cab stands at 9, the boom's foot at 10.4 and its tip at 20.4, 13.2
    // out along x.
    const Vector3 tip = foot + Vector3{height * 0.62f, height * 0.5f, 0};
    addBeam(batch, foot, tip, 0.7f, yellow);
    addBeam(batch, cab + Vector3{-0.8f, 2.4f, 0}, tip, 0.12f, dark);
    addBeam(batch, tip, tip - Vector3{0, height * 0.42f, 0}, 0.08f, dark);
    // Placed by its base, 0.6 below the cable's end, so its top meets the cable.
    addBlock(batch, tip - Vector3{0, height * 0.42f + 0.6f, 0}, {0.7f, 0.6f, 0.5f}, dark);
}

void addFunnel(SceneryBatch& batch, Vector3 base, float height) {
    const Vector3 scale{4.4f, height, 3.2f};
    // The three bands stack end to end: 0.62 and 0.14 make the 0.76 where the last one starts, and
    // 0.24 fills the rest. Changing one share means moving the bands above it.
    batch.add(unitPost(10), base, {scale.x, height * 0.62f, scale.z}, hex(0xb8322a));
    batch.add(unitPost(10), base + Vector3{0, height * 0.62f, 0}, {scale.x, height * 0.14f, scale.z}, hex(0xf2f2ee));
    batch.add(unitPost(10), base + Vector3{0, height * 0.76f, 0}, {scale.x, height * 0.24f, scale.z}, hex(0x1c1c20));
}

void addBridgeHouse(SceneryBatch& batch, Vector3 base) {
    const Color white = hex(0xeeeee8), glass = hex(0x26323f);
    addBlock(batch, base, {16, 9, 12}, white);
    addBlock(batch, base + Vector3{0, 9, 0}, {22, 3.2f, 12}, white);
    // The wall face is at z = -6 and the glass reaches to -6.06, so the strips stand in front of
    // it and don't fight with it for the same depth.
    for (int deck = 0; deck < 3; ++deck)
        addBlock(batch, base + Vector3{0, 1.6f + deck * 2.6f, -6.02f}, {13.5f, 0.7f, 0.08f}, glass);
    addBlock(batch, base + Vector3{0, 10.1f, -6.02f}, {20, 1.3f, 0.08f}, glass);
    batch.add(unitPost(6), base + Vector3{2, 12.2f, 1}, {0.35f, 7, 0.35f}, white);
    addBlock(batch, base + Vector3{2, 17.2f, 1}, {3.5f, 0.25f, 0.25f}, white);
}

void addRailing(SceneryBatch& batch, float fromX, float toX, float z, const std::function<float(float)>& deckAt,
                Color color) {
    constexpr float kHeight = 1.1f, kPost = 0.09f, kSpacing = 2.5f;
    // Each step adds a post at x and rails on to x + kSpacing, so deckAt must also answer for
    // points up to one spacing beyond the last post. From 0 to 5 there are posts at 0 and 2.5, and
    // the rails end at 5.
    for (float x = fromX; x < toX; x += kSpacing) {
        const float y0 = deckAt(x), y1 = deckAt(x + kSpacing);
        batch.add(unitBox(), {x, y0 + kHeight / 2, z}, {kPost, kHeight, kPost}, color);
        for (float h : {kHeight, kHeight * 0.5f}) addBeam(batch, {x, y0 + h, z}, {x + kSpacing, y1 + h, z}, kPost * 0.8f, color);
    }
}

}  // namespace scenes
