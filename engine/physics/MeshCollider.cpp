/*
 * Turns stored points or triangles into the Bullet shape of a collider. The setters replace the
 * geometry and call shapeChanged(); createShape() builds from it at a given scale and chooses
 * between a hull and a triangle mesh. Bullet does not copy a triangle mesh: the shape reads
 * indices_, scaledVertices_ and meshData_ in place, so they must outlive it.
 */
#include "engine/physics/MeshCollider.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ShapeSizing.h"

namespace engine {

using namespace bullet;

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() {
    // The triangle shape points into meshData_, which goes before the base class's shape.
    detachFromWorld();
}

void MeshCollider::setConvexHull(std::vector<Vector3> points) {
    convex_ = true;
    vertices_ = std::move(points);
    indices_.clear();
    shapeChanged();
}

void MeshCollider::setTriangleMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    convex_ = false;
    vertices_ = std::move(vertices);
    indices_.clear();
    const int n = static_cast<int>(vertices_.size());
    // An incomplete last triple is left out: with 7 indices the loop runs at i = 0 and i = 3 and
    // ignores the seventh. One bad index drops its whole triangle, so the size of indices_ stays a
    // multiple of three.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        indices_.insert(indices_.end(), {a, b, c});
    }
    shapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::createHull(Vector3 s) const {
    auto hull = std::make_unique<btConvexHullShape>();
    // The bounds start inverted, so the first finite point replaces both of them.
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (Vector3 v : vertices_) {
        if (!finite(v)) continue;
        const Vector3 p = scale(v, s);
        // false postpones the bounds update, which recalcLocalAabb() then does once for all
        // points.
        hull->addPoint(toBt(p), false);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    if (hull->getNumPoints() == 0) return nullptr;
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    const Vector3 size = hi - lo;
    hull->setMargin(shapes::marginFor(0.5f * std::max({size.x, size.y, size.z, PhysicsConstants::MinShapeExtent})));
    return hull;
}

std::unique_ptr<btCollisionShape> MeshCollider::createShape(Vector3 s, bool moving) const {
    if (vertices_.empty()) {
        Debug::logWarning("MeshCollider on '" + gameObject()->name() + "' has no vertices");
        return nullptr;
    }
    if (convex_) return createHull(s);
    if (moving) {
        Debug::logWarning("MeshCollider on '" + gameObject()->name() +
                          "': a triangle mesh cannot move; using the hull of its vertices");
        return createHull(s);
    }
    if (indices_.empty()) {
        Debug::logWarning("MeshCollider on '" + gameObject()->name() + "' has no triangles");
        return nullptr;
    }
    scaledVertices_.clear();
    for (Vector3 v : vertices_) {
        // A non-finite vertex is replaced, not skipped: indices_ counts positions in vertices_,
        // and leaving one out would shift every later vertex.
        const Vector3 p = finite(v) ? scale(v, s) : Vector3{};
        scaledVertices_.insert(scaledVertices_.end(), {p.x, p.y, p.z});
    }
    // The strides are in bytes. scaledVertices_ must be completely filled before data() is taken,
    // because growing it could move the buffer.
    meshData_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(indices_.size() / 3), const_cast<int*>(indices_.data()), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(vertices_.size()), scaledVertices_.data(), 3 * static_cast<int>(sizeof(float)));
    return std::make_unique<btBvhTriangleMeshShape>(meshData_.get(), true);
}

float MeshCollider::volume(Vector3 s) const {
    // The hull's bounding box: only used to share a body's mass among its colliders.
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (Vector3 v : vertices_) {
        const Vector3 p = scale(v, s);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    if (vertices_.empty()) return 0;
    const Vector3 d = hi - lo;
    return shapes::extent(d.x) * shapes::extent(d.y) * shapes::extent(d.z);
}

}  // namespace engine
