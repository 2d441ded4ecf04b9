/*
 * Gathers scenery into one mesh for each combination of distance band, stretch of x and colour, so
 * that many props share few objects. Fill through meshAt or add first and call build last, since
 * it gives the meshes up to drawing only.
 */
#include "scenes/art/SceneryBatch.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace scenes {
namespace {

std::uint32_t channel(float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

std::uint32_t key(Color c) { return channel(c.r) << 24 | channel(c.g) << 16 | channel(c.b) << 8 | channel(c.a); }

// Bands by distance from the track (metres of z) and the stretch length in each.
constexpr float kBandEnds[] = {40, 150};
constexpr float kStretches[] = {80, 200, 600};

}  // namespace

Mesh& SceneryBatch::meshAt(float x, float z, Color color) {
    const std::uint32_t k = key(color);
    // Colours that round to the same bytes share a mesh, and the first one given is kept for its
    // material.
    colors_.emplace(k, color);
    int band = 0;
    while (band < 2 && std::fabs(z) >= kBandEnds[band]) ++band;
    // floor, unlike a cast, keeps stretches equal around zero: in the nearest band x = -10 falls
    // in stretch -1 and x = 10 in stretch 0.
    auto& mesh = meshes_[Key{band, static_cast<int>(std::floor(x / kStretches[band])), k}];
    if (!mesh) mesh = std::make_shared<Mesh>();
    return *mesh;
}

void SceneryBatch::add(const Mesh& shape, Vector3 position, Quaternion rotation, Vector3 scale, Color color) {
    // The whole shape goes where its position falls, even if it reaches into the next stretch.
    meshAt(position.x, position.z, color).append(shape, Matrix4x4::trs(position, rotation, scale));
}

int SceneryBatch::build(GameObject* parent) const {
    int count = 0;
    for (const auto& [where, mesh] : meshes_) {
        if (mesh->triangleCount() == 0) continue;
        GameObject* o = GameObject::create("scenery " + std::to_string(where.band) + "." + std::to_string(where.stretch),
                                           parent->transform());
        Material m;
        m.color = colors_.at(where.color);
        mesh->keepOnlyOnGpu();  // scenery is only drawn from here on
        o->addComponent<MeshRenderer>(mesh, m);
        ++count;
    }
    return count;
}

}  // namespace scenes
