#include "scenes/art/Visuals.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace scenes {
namespace {

MeshRenderer* addMesh(GameObject* o, std::shared_ptr<Mesh> mesh, Color color) {
    Material m;
    m.color = color;
    return o->addComponent<MeshRenderer>(std::move(mesh), m);
}

// A level's own pieces are built once and only drawn from then on: the GPU alone holds them.
MeshRenderer* addLevelMesh(GameObject* o, std::shared_ptr<Mesh> mesh, Color color) {
    mesh->keepOnlyOnGpu();
    return addMesh(o, std::move(mesh), color);
}

GameObject* child(GameObject* parent, const char* name, Vector3 localPos, Quaternion localRot = Quaternion::identity()) {
    GameObject* o = GameObject::create(name, parent->transform());
    o->transform()->setLocalPosition(localPos);
    o->transform()->setLocalRotation(localRot);
    return o;
}

Color darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// A track piece's sides are a shade of its colour and its riding surface the colour itself,
// so the track reads as a lit band against the ground and sky behind it.
constexpr float kTrackSideShade = 0.48f;
constexpr float kTrackSkin = 0.22f;  // metres
// The surface band's top sits this far above the piece's own top face: two faces in one plane
// fight over the depth buffer and the darker one shows through in flickering stripes.
constexpr float kSkinLift = 0.01f;  // metres

// Bands under the upward-facing edges of an outline (a closed polygon, or with `closed`
// false an open profile running left to right), a little wider than the piece.
std::shared_ptr<Mesh> topSkin(const std::vector<Vector2>& outline, bool closed, float depth) {
    auto mesh = std::make_shared<Mesh>();
    if (outline.size() < 2) return mesh;
    float area = 0, lowest = outline[0].y;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
        area += a.x * b.y - b.x * a.y;
        lowest = std::min(lowest, a.y);
    }
    const std::size_t edges = closed ? outline.size() : outline.size() - 1;
    for (std::size_t i = 0; i < edges; ++i) {
        const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
        const Vector2 d = b - a;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        if (length < 1e-4f) continue;
        // Outward normal: to the right of a counter-clockwise outline's edges; an open
        // profile's top faces up.
        const float ny = closed ? (area > 0 ? -d.x : d.x) / length : 1.0f;
        if (ny < 0.35f) continue;
        const float aLow = std::max(a.y - kTrackSkin, lowest), bLow = std::max(b.y - kTrackSkin, lowest);
        std::vector<Vector2> band{{a.x, a.y + kSkinLift}, {b.x, b.y + kSkinLift}};
        if (bLow < b.y - 1e-3f) band.push_back({b.x, bLow});
        if (aLow < a.y - 1e-3f) band.push_back({a.x, aLow});
        if (band.size() < 3) continue;
        mesh->append(*Mesh::extrude(band, depth + 0.02f), Matrix4x4::identity());
    }
    return mesh;
}

}  // namespace

void addBoxVisual(GameObject* o, Vector3 size, Color color) { addMesh(o, Mesh::box(size), color); }

void addBikeFrameVisual(GameObject* body, Vector3 size, Color color) {
    // Tank and seat over a dark engine block.
    addMesh(child(body, "tank", {0.12f, 0.04f, 0}), Mesh::box({size.x * 0.55f, size.y * 0.8f, size.z}), color);
    addMesh(child(body, "seat", {-0.28f, 0.10f, 0}), Mesh::box({size.x * 0.45f, size.y * 0.35f, size.z * 0.8f}),
            Color::fromHex(0x1c1c1c));
    addMesh(child(body, "engine", {0.0f, -0.12f, 0}), Mesh::box({size.x * 0.4f, size.y * 0.7f, size.z * 0.9f}),
            Color::fromHex(0x4a4e55));
    addMesh(child(body, "handlebar", {0.42f, 0.30f, 0}, Quaternion::euler(90, 0, 0)), Mesh::cylinder(0.025f, 0.62f, 8),
            Color::fromHex(0x2a2a2a));
    addMesh(child(body, "number plate", {0.50f, 0.18f, 0}, Quaternion::euler(0, 0, -20)),
            Mesh::box({0.04f, 0.22f, 0.2f}), Color::fromHex(0xf4f4f4));
}

void addWheelVisual(GameObject* wheel, float radius, float width, Color color) {
    const Quaternion axleAlongZ = Quaternion::euler(90, 0, 0);
    addMesh(child(wheel, "tyre", {}, axleAlongZ), Mesh::cylinder(radius, width, 16), color);
    addMesh(child(wheel, "hub", {}, axleAlongZ), Mesh::cylinder(radius * 0.45f, width * 1.15f, 8),
            Color::fromHex(0xb8bcc2));
    // A spoke bar so the wheel's spin shows.
    addMesh(child(wheel, "spoke", {}), Mesh::box({radius * 1.6f, radius * 0.12f, width * 1.2f}),
            Color::fromHex(0x8a8e94));
}

void addCapsuleVisual(GameObject* limb, float radius, float height, Color color) {
    addMesh(limb, Mesh::capsule(radius, height, 10, 2), color);
}

void configureDirt(ParticleSystem& dirt) {
    ParticleSettings& s = dirt.settings();
    s.playOnAwake = false;
    s.emissionRate = 40;
    s.startLifetime = {0.4f, 0.8f};
    s.startSpeed = {1.5f, 3.5f};
    s.startSize = {0.10f, 0.22f};
    s.startColor = Color::fromHex(0x8a6a48);
    s.startColorAlt = Color::fromHex(0xb08a5c);
    s.gravityModifier = 0.8f;
    s.simulationSpace = SimulationSpace::World;
    s.shape = ParticleShape::Cone;
    s.shapeAngle = 35;
    // Sprays backwards and up from the rear wheel.
    dirt.transform()->setRotation(Quaternion::lookRotation({-1, 0.6f, 0}));
}

void configureFlipBurst(ParticleSystem& burst, Color color) {
    ParticleSettings& s = burst.settings();
    s.playOnAwake = false;
    s.emissionRate = 0;
    s.startLifetime = 1.2f;
    s.startSpeed = 0.5f;
    s.startSize = 1.2f;
    s.startColor = color;
    s.startColorAlt = color;
    s.gravityModifier = -0.2f;
    s.additive = true;
}

void addTrackBoxVisual(GameObject* piece, Vector3 size, Color color) {
    addLevelMesh(piece, Mesh::box(size), darker(color, kTrackSideShade));
    // The riding surface: a band of the piece's own colour along the top.
    const float skin = std::min(kTrackSkin, size.y * 0.5f);
    addLevelMesh(child(piece, "surface", {0, size.y / 2 - skin / 2 + kSkinLift, 0}), Mesh::box({size.x, skin, size.z + 0.02f}),
            color);
}

void addTrackProfileVisual(GameObject* piece, const std::vector<Vector2>& outline, float depth, Color color) {
    addLevelMesh(piece, Mesh::extrude(outline, depth), darker(color, kTrackSideShade));
    addLevelMesh(child(piece, "surface", {}), topSkin(outline, true, depth), color);
}

void addTrackSurfaceVisual(GameObject* piece, const std::vector<Vector2>& profile, float depth, float baseY,
                           Color color) {
    addLevelMesh(piece, Mesh::extrudeProfile(profile, depth, baseY), darker(color, kTrackSideShade));
    addLevelMesh(child(piece, "surface", {}), topSkin(profile, false, depth), color);
}

GameObject* addCheckpointGateVisual(GameObject* gate, float depth) {
    // Dark posts: they stand out on sand, snow and a painted deck alike.
    const Color post = Color::fromHex(0x3d4654);
    addLevelMesh(child(gate, "post near", {0, 1.6f, -depth / 2 + 0.3f}), Mesh::box({0.2f, 3.2f, 0.2f}), post);
    addLevelMesh(child(gate, "post far", {0, 1.6f, depth / 2 - 0.3f}), Mesh::box({0.2f, 3.2f, 0.2f}), post);
    addLevelMesh(child(gate, "bar", {0, 3.2f, 0}), Mesh::box({0.2f, 0.2f, depth - 0.4f}), post);
    GameObject* signal = child(gate, "signal", {0, 3.5f, -depth / 2 + 0.3f});
    addLevelMesh(signal, Mesh::sphere(0.25f, 10, 6), Color::fromHex(0xd23a3a));
    return signal;
}

MeshRenderer* addCheckpointFlagVisual(GameObject* volume) {
    addMesh(child(volume, "flag pole", {0, 1.2f, 2.0f}), Mesh::box({0.08f, 2.4f, 0.08f}), Color::fromHex(0x3d4654));
    return addMesh(child(volume, "flag", {0.3f, 2.1f, 2.0f}), Mesh::box({0.6f, 0.4f, 0.03f}), Color::fromHex(0xd8d8d8));
}

void configureFireworks(ParticleSystem& fireworks) {
    ParticleSettings& s = fireworks.settings();
    s.playOnAwake = true;
    s.emissionRate = 60;
    s.startLifetime = {0.8f, 1.6f};
    s.startSpeed = {4.0f, 8.0f};
    s.startSize = {0.15f, 0.3f};
    s.startColor = Color::fromHex(0xffd23a);
    s.startColorAlt = Color::fromHex(0xff4a8a);
    s.gravityModifier = 0.6f;
    s.shape = ParticleShape::Cone;
    s.shapeAngle = 40;
    s.additive = true;
    fireworks.transform()->setRotation(Quaternion::lookRotation({0, 1, 0}, {1, 0, 0}));
}

}  // namespace scenes
