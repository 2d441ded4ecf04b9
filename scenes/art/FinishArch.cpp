#include "scenes/art/FinishArch.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace scenes {
namespace {

constexpr float kSpring = 3.2f;  // where the arch's round top starts, metres over the line
constexpr float kThick = 0.55f;

// Black and white squares, `columns` by `rows`, sampled sharp.
std::shared_ptr<Texture> chequer(int columns, int rows) {
    constexpr int kCell = 4;
    std::vector<std::uint8_t> px;
    px.reserve(static_cast<std::size_t>(columns * rows) * kCell * kCell * 4);
    for (int y = 0; y < rows * kCell; ++y)
        for (int x = 0; x < columns * kCell; ++x) {
            const std::uint8_t v = ((x / kCell + y / kCell) % 2) ? 20 : 245;
            px.insert(px.end(), {v, v, v, 255});
        }
    auto t = std::make_shared<Texture>(columns * kCell, rows * kCell, std::move(px));
    t->smooth = false;
    return t;
}

void part(GameObject* parent, const char* name, std::shared_ptr<Mesh> mesh, Vector3 at, Quaternion turn, Color color,
          std::shared_ptr<Texture> texture = nullptr) {
    GameObject* o = GameObject::create(name, parent->transform());
    o->transform()->setLocalPosition(at);
    o->transform()->setLocalRotation(turn);
    Material m;
    m.color = color;
    m.texture = std::move(texture);
    mesh->keepOnlyOnGpu();  // the arch is only drawn from here on
    o->addComponent<MeshRenderer>(std::move(mesh), m);
}

}  // namespace

void buildFinishGate(GameObject* finish, float depth) {
    finish->setTag("Finish");
    auto* gate = finish->addComponent<BoxCollider>();
    gate->setIsTrigger(true);
    gate->setSize({0.6f, 6.0f, depth});
    gate->setCenter({0, 3.0f, 0});

    const Color red = Color::fromHex(0xd8322a), white = Color::fromHex(0xf4f4f0);
    // The legs stand on the track's edges, clear of both riding lanes.
    const float r = depth / 2 - 0.25f;
    // Two legs, and the round top in alternating red and white blocks.
    for (float side : {-1.0f, 1.0f})
        part(finish, "arch leg", Mesh::box({kThick, kSpring, kThick}), {0, kSpring / 2, side * r}, Quaternion::identity(), red);
    constexpr int kBlocks = 9;
    const float chord = 2 * r * std::sin(Mathf::PI / (2 * kBlocks)) + 0.05f;
    for (int i = 0; i < kBlocks; ++i) {
        const float a = Mathf::PI * (i + 0.5f) / kBlocks;
        const Vector3 at{0, kSpring + r * std::sin(a), -r * std::cos(a)};
        const Quaternion turn = Quaternion::euler(a * Mathf::Rad2Deg - 90, 0, 0);
        part(finish, "arch block", Mesh::box({kThick, kThick, chord}), at, turn, i % 2 ? white : red);
    }
    // A chequered banner hung under the top, one on each leg facing the riders, and the line.
    part(finish, "banner", Mesh::box({0.12f, 0.8f, r * 1.3f}), {0, kSpring + r * 0.62f, 0}, Quaternion::identity(),
         Color::white(), chequer(10, 2));
    for (float side : {-1.0f, 1.0f})
        part(finish, "leg banner", Mesh::box({0.9f, 1.6f, 0.06f}), {0, kSpring * 0.55f, side * (r + kThick / 2 + 0.04f)},
             Quaternion::identity(), Color::white(), chequer(3, 5));
    part(finish, "line", Mesh::box({0.8f, 0.03f, depth + 0.06f}), {0, 0.02f, 0}, Quaternion::identity(), Color::white(),
         chequer(2, 10));
}

}  // namespace scenes
