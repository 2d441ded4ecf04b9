#include "scenes/art/Visuals.h"

#include <cmath>
#include <random>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

using namespace engine;

namespace scenes {
namespace {

MeshRenderer* addMesh(GameObject* o, std::shared_ptr<Mesh> mesh, Color color) {
    Material m;
    m.color = color;
    return o->addComponent<MeshRenderer>(std::move(mesh), m);
}

GameObject* child(GameObject* parent, const char* name, Vector3 localPos, Quaternion localRot = Quaternion::identity()) {
    GameObject* o = GameObject::create(name, parent->transform());
    o->transform()->setLocalPosition(localPos);
    o->transform()->setLocalRotation(localRot);
    return o;
}

Color darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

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

Color trackColor(Environment env) {
    switch (env) {
        case Environment::Desert: return Color::fromHex(0xd9a766);
        case Environment::Snow: return Color::fromHex(0xe8eef5);
        case Environment::Ship: return Color::fromHex(0x8a6a4a);
    }
    return Color::gray();
}

void addTrackBoxVisual(GameObject* piece, Vector3 size, Color color) {
    addMesh(piece, Mesh::box(size), darker(color, 0.82f));
    // A lighter riding surface on top.
    const float skin = std::min(0.12f, size.y * 0.5f);
    addMesh(child(piece, "surface", {0, size.y / 2 - skin / 2 + 0.005f, 0}), Mesh::box({size.x, skin, size.z + 0.02f}),
            color);
}

void addTrackProfileVisual(GameObject* piece, const std::vector<Vector2>& outline, float depth, Color color) {
    addMesh(piece, Mesh::extrude(outline, depth), color);
}

void addTrackSurfaceVisual(GameObject* piece, const std::vector<Vector2>& profile, float depth, float baseY,
                           Color color) {
    addMesh(piece, Mesh::extrudeProfile(profile, depth, baseY), color);
}

GameObject* addCheckpointGateVisual(GameObject* gate, float depth) {
    const Color post = Color::fromHex(0xe8e8e8);
    addMesh(child(gate, "post near", {0, 1.6f, -depth / 2 + 0.3f}), Mesh::box({0.2f, 3.2f, 0.2f}), post);
    addMesh(child(gate, "post far", {0, 1.6f, depth / 2 - 0.3f}), Mesh::box({0.2f, 3.2f, 0.2f}), post);
    addMesh(child(gate, "bar", {0, 3.2f, 0}), Mesh::box({0.2f, 0.2f, depth - 0.4f}), post);
    GameObject* signal = child(gate, "signal", {0, 3.5f, -depth / 2 + 0.3f});
    addMesh(signal, Mesh::sphere(0.25f, 10, 6), Color::fromHex(0xd23a3a));
    return signal;
}

MeshRenderer* addCheckpointFlagVisual(GameObject* volume) {
    addMesh(child(volume, "flag pole", {0, 1.2f, 2.0f}), Mesh::box({0.08f, 2.4f, 0.08f}), Color::fromHex(0xdddddd));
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

void buildFinishGate(GameObject* finish, float depth) {
    finish->setTag("Finish");
    auto* gate = finish->addComponent<BoxCollider>();
    gate->setIsTrigger(true);
    gate->setSize({0.6f, 6.0f, depth});
    gate->setCenter({0, 3.0f, 0});
    const Color post = Color::fromHex(0x333333);
    addMesh(child(finish, "post near", {0, 2.0f, -depth / 2 + 0.3f}), Mesh::box({0.25f, 4.0f, 0.25f}), post);
    addMesh(child(finish, "post far", {0, 2.0f, depth / 2 - 0.3f}), Mesh::box({0.25f, 4.0f, 0.25f}), post);
    addMesh(child(finish, "banner", {0, 3.8f, 0}), Mesh::box({0.15f, 0.6f, depth - 0.4f}), Color::fromHex(0xf2f2f2));
    addMesh(child(finish, "banner stripe", {-0.02f, 3.8f, 0}), Mesh::box({0.16f, 0.2f, depth - 0.4f}),
            Color::fromHex(0x1a1a1a));
}

void applyEnvironment(Environment env) {
    RenderSettings& look = RenderSettings::current();
    look.fog = false;
    switch (env) {
        case Environment::Desert:
            look.skyTopColor = Color::fromHex(0x3f86d6);
            look.skyHorizonColor = Color::fromHex(0xf6dcae);
            look.ambientLight = Color::fromHex(0x8a7f74);
            break;
        case Environment::Snow:
            look.skyTopColor = Color::fromHex(0x7d9cc0);
            look.skyHorizonColor = Color::fromHex(0xdde6ef);
            look.ambientLight = Color::fromHex(0x8c96a6);
            look.fog = true;
            look.fogColor = Color::fromHex(0xdde6ef);
            look.fogStartDistance = 20;
            look.fogEndDistance = 120;
            break;
        case Environment::Ship:
            look.skyTopColor = Color::fromHex(0x2d6fb8);
            look.skyHorizonColor = Color::fromHex(0xb8d8ec);
            look.ambientLight = Color::fromHex(0x7c8694);
            break;
    }
}

void addScenery(GameObject* level, Environment env) {
    GameObject* scenery = child(level, "scenery", {});
    // A far ground plane so the horizon is never empty.
    const Color ground = env == Environment::Ship ? Color::fromHex(0x1f5f8a) : trackColor(env);  // the sea
    addMesh(child(scenery, "far ground", {150, -1.2f, 120}), Mesh::box({900, 0.5f, 260}), darker(ground, 0.9f));
    // Its own generator: the same backdrop every time, and the game's random draws (the
    // versus level) stay random.
    std::minstd_rand rng(7);
    auto range = [&rng](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    for (int i = 0; i < 26; ++i) {
        const float x = -60.0f + i * 14.0f + range(-4.0f, 4.0f);
        const float z = range(18.0f, 70.0f);
        const float s = range(4.0f, 14.0f);
        if (env == Environment::Ship) {
            const Color crate = i % 3 == 0 ? Color::fromHex(0xb8402e) : i % 3 == 1 ? Color::fromHex(0x2e6bb8)
                                                                                    : Color::fromHex(0xd8a23a);
            addMesh(child(scenery, "container", {x, 0.9f, z * 0.3f + 6}), Mesh::box({5.8f, 2.4f, 2.4f}), crate);
        } else {
            const Color hill = env == Environment::Desert ? Color::fromHex(0xe3b878) : Color::fromHex(0xf4f7fb);
            GameObject* h = child(scenery, "hill", {x, -1.0f, z});
            h->transform()->setLocalScale({s * 1.6f, s * 0.45f, s});
            addMesh(h, Mesh::sphere(1.0f, 10, 6), darker(hill, range(0.85f, 1.0f)));
        }
    }
}

}  // namespace scenes
