#pragma once
// MeshCollider: either the convex hull of a point cloud (may be part of a moving body) or a
// triangle mesh (static scenery only: on a body it falls back to the hull of its vertices).
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

class btTriangleIndexVertexArray;

namespace engine {

class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    // Object-local points; their hull is the shape.
    void setConvexHull(std::vector<Vector3> points);
    // Object-local vertices and three indices per triangle. Indices out of range are dropped.
    void setTriangleMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    bool convex() const { return convex_; }
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

protected:
    std::unique_ptr<btCollisionShape> createShape(Vector3 scale, bool moving) const override;
    float volume(Vector3 scale) const override;

private:
    std::unique_ptr<btCollisionShape> createHull(Vector3 scale) const;

    bool convex_ = true;
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
    // Bullet's triangle mesh keeps pointers into these; rebuilt with the shape.
    mutable std::vector<float> scaledVertices_;
    mutable std::unique_ptr<btTriangleIndexVertexArray> meshData_;
};

}  // namespace engine
