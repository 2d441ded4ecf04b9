#pragma once
// SceneryBatch: gathers many small static shapes into a few meshes, one per colour and per
// stretch of the level, so a backdrop of hundreds of props costs a handful of draw calls and
// the stretches off screen are culled whole. Stretches are short near the track and long far
// from it, where the view is wide: each mesh stays compact enough for the camera to cull.
#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"
#include "engine/render/Mesh.h"

namespace scenes {

class SceneryBatch {
public:

    // Adds `shape` placed by position, rotation and scale, drawn in `color`.
    void add(const engine::Mesh& shape, engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 scale,
             engine::Color color);
    void add(const engine::Mesh& shape, engine::Vector3 position, engine::Vector3 scale, engine::Color color) {
        add(shape, position, engine::Quaternion::identity(), scale, color);
    }
    // The mesh that collects `color` around (x, z), for shapes built in place (world
    // coordinates).
    engine::Mesh& meshAt(float x, float z, engine::Color color);

    // One child of `parent` with a MeshRenderer per gathered mesh; returns how many.
    int build(engine::GameObject* parent) const;
    int meshCount() const { return static_cast<int>(meshes_.size()); }

private:
    struct Key {
        int band, stretch;
        std::uint32_t color;
        auto operator<=>(const Key&) const = default;
    };
    std::map<Key, std::shared_ptr<engine::Mesh>> meshes_;
    std::map<std::uint32_t, engine::Color> colors_;
};

}  // namespace scenes
