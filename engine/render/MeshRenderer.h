#pragma once
// MeshRenderer: draws a shared Mesh with its own Material at its object's transform.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    // A mesh handed to a renderer is built: it keeps no spare room for more triangles.
    explicit MeshRenderer(std::shared_ptr<Mesh> mesh, Material material = {})
        : mesh_(std::move(mesh)), material_(std::move(material)) {
        if (mesh_) mesh_->shrinkToFit();
    }

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        if (mesh_) mesh_->shrinkToFit();
    }
    // This renderer's own material; changing it affects no other renderer.
    Material& material() { return material_; }
    const Material& material() const { return material_; }
    void setMaterial(Material m) { material_ = std::move(m); }
    Color color() const { return material_.color; }
    void setColor(Color c) { material_.color = c; }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Mesh> mesh_;
    Material material_;
};

}  // namespace engine
