#pragma once
// Mesh: a triangle list with one normal per face (the flat-shaded low-poly look) and
// texture coordinates, plus the builders that bikes, props and track pieces are made of.
//
// Winding: seen from the side a triangle faces, its corners run clockwise, so
// cross(b - a, c - a) points out of the solid (the world is left-handed). The GL backend
// mirrors z and flips its front-face test to match; nothing above it needs to care.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;  // unit length, the normal of the face the vertex belongs to
    Vector2 uv;
};

struct Bounds {
    Vector3 min;
    Vector3 max;
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
};

class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    // A copy owns no GPU buffers of its own until it is drawn.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    // Empty while only the GPU holds the mesh (see keepOnlyOnGpu); the counts and bounds stay.
    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    int vertexCount() const { return onlyOnGpu_ ? gpuVertexCount_ : static_cast<int>(vertices_.size()); }
    int indexCount() const { return onlyOnGpu_ ? gpuIndexCount_ : static_cast<int>(indices_.size()); }
    int triangleCount() const { return indexCount() / 3; }
    Bounds bounds() const;
    // Bumped on every change, so the GPU copy refreshes.
    std::uint64_t version() const { return version_; }

    // ---- building by hand ----
    // One flat triangle; a, b, c run clockwise seen from the side it faces.
    void addTriangle(Vector3 a, Vector3 b, Vector3 c);
    // A flat convex polygon, wound so that its normal points along `outward`.
    void addPolygon(const std::vector<Vector3>& corners, Vector3 outward);
    // Appends another mesh with its points transformed by `m` (normals by its rotation).
    void append(const Mesh& other, const Matrix4x4& m);
    void clear();
    // Gives back the room its lists grew into while it was built (up to as much again as it
    // holds); the mesh stays the same. MeshRenderer calls it when it takes a mesh.
    void shrinkToFit();

    // ---- builders (all centred on the origin) ----
    // Axis-aligned box; each face carries the whole texture.
    static std::shared_ptr<Mesh> box(Vector3 size);
    // A flat rectangle in the x-z plane facing up.
    static std::shared_ptr<Mesh> plane(float sizeX, float sizeZ);
    // Axis along y; `segments` sides (at least 3).
    static std::shared_ptr<Mesh> cylinder(float radius, float height, int segments = 12);
    // Axis along y; `height` is the whole length including both rounded ends;
    // `capRings` latitude bands per end.
    static std::shared_ptr<Mesh> capsule(float radius, float height, int segments = 12, int capRings = 3);
    // `rings` latitude bands from pole to pole (at least 2).
    static std::shared_ptr<Mesh> sphere(float radius, int segments = 12, int rings = 8);
    // A wedge filling the box `size`: its slope rises along +x from the bottom edge at -x to
    // the top edge at +x, with a vertical face at +x.
    static std::shared_ptr<Mesh> ramp(Vector3 size);
    // A simple closed polygon in the x-y plane (either winding, may be concave) extruded
    // along z from -depth/2 to +depth/2, with both end caps.
    static std::shared_ptr<Mesh> extrude(const std::vector<Vector2>& outline, float depth);
    // A track piece: the polyline `profile` (x increasing, the riding surface) extruded along
    // z; its segments become the top faces, and the solid reaches down to `baseY`.
    static std::shared_ptr<Mesh> extrudeProfile(const std::vector<Vector2>& profile, float depth, float baseY);

    // ---- a finished mesh held once ----
    // For a mesh that is built and then only drawn (a level's track and scenery): once the GPU
    // has its copy, this one lets go of its vertices and indices (a software renderer keeps its
    // own copy in main memory, so the mesh would be held twice). Such a mesh is neither copied
    // nor changed afterwards; a backend that goes away reads its copy back first.
    void keepOnlyOnGpu() { keepOnlyOnGpu_ = true; }
    bool keepsOnlyOnGpu() const { return keepOnlyOnGpu_; }
    bool onlyOnGpu() const { return onlyOnGpu_; }
    // Called by the backend: right after it uploaded the mesh, and with the lists it read back.
    void dropCpuCopy() const;
    void restoreCpuCopy(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices) const;

    // Backend slot: the GPU buffers and the version they hold. Owned by the backend.
    struct GpuSlot {
        unsigned vertexArray = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        std::uint64_t version = 0;
    };
    mutable GpuSlot gpu;

private:
    void addVertex(Vector3 p, Vector3 n);

    // Mutable only so that the backend can hand them over to the GPU and back (see dropCpuCopy).
    mutable std::vector<MeshVertex> vertices_;
    mutable std::vector<std::uint32_t> indices_;
    bool keepOnlyOnGpu_ = false;
    mutable bool onlyOnGpu_ = false;
    mutable int gpuVertexCount_ = 0;
    mutable int gpuIndexCount_ = 0;
    std::uint64_t version_ = 1;
    mutable Bounds bounds_;
    mutable std::uint64_t boundsVersion_ = 0;
};

}  // namespace engine
