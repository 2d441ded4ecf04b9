#pragma once
// SceneryBatch: gathers many small static shapes into a few meshes, one per colour and per
// stretch of the level, so a backdrop of hundreds of props costs a handful of draw calls and
// the stretches off screen are culled whole.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"
#include "engine/render/Mesh.h"

namespace scenes {

class SceneryBatch {
public:
    explicit SceneryBatch(float stretchLength = 120.0f) : stretch_(stretchLength) {}

    // Adds `shape` placed by position, rotation and scale, drawn in `color`.
    void add(const engine::Mesh& shape, engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 scale,
             engine::Color color);
    void add(const engine::Mesh& shape, engine::Vector3 position, engine::Vector3 scale, engine::Color color) {
        add(shape, position, engine::Quaternion::identity(), scale, color);
    }
    // The mesh that collects `color` around x, for shapes built in place (world coordinates).
    engine::Mesh& meshAt(float x, engine::Color color);

    // One child of `parent` with a MeshRenderer per gathered mesh; returns how many.
    int build(engine::GameObject* parent) const;
    int meshCount() const { return static_cast<int>(meshes_.size()); }

private:
    float stretch_;
    std::map<std::pair<int, std::uint32_t>, std::shared_ptr<engine::Mesh>> meshes_;
    std::map<std::uint32_t, engine::Color> colors_;
};

}  // namespace scenes
