// Mesh builders: the shapes bikes, props and track pieces are made of. Every builder must
// give a closed, outward-wound, flat-shaded solid; a wrong winding shows up in the game as
// invisible faces (culled) and as black faces (lit from behind).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/render/Mesh.h"

using namespace engine;

namespace {

// Volume enclosed by the triangles (divergence theorem); positive when they face outward.
float signedVolume(const Mesh& m) {
    double v = 0;
    const auto& vs = m.vertices();
    const auto& is = m.indices();
    for (std::size_t i = 0; i + 2 < is.size(); i += 3) {
        const Vector3 a = vs[is[i]].position, b = vs[is[i + 1]].position, c = vs[is[i + 2]].position;
        v += dot(a, cross(b, c));
    }
    return static_cast<float>(v / 6.0);
}

// Sum of area-weighted normals: zero for a closed surface.
Vector3 areaVectorSum(const Mesh& m) {
    Vector3 s{};
    const auto& vs = m.vertices();
    const auto& is = m.indices();
    for (std::size_t i = 0; i + 2 < is.size(); i += 3) {
        const Vector3 a = vs[is[i]].position, b = vs[is[i + 1]].position, c = vs[is[i + 2]].position;
        s += cross(b - a, c - a) * 0.5f;
    }
    return s;
}

float regularPrismVolume(float r, float h, int n) {
    return 0.5f * static_cast<float>(n) * r * r * std::sin(2 * Mathf::PI / static_cast<float>(n)) * h;
}

struct BuilderCase {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> build;
    int vertices;
    int triangles;
    Vector3 size;     // bounds
    float volumeMin;  // enclosed volume range
    float volumeMax;
};

std::vector<BuilderCase> builderCases() {
    const float prism = regularPrismVolume(0.5f, 2, 12);
    const float ball = 4.0f / 3.0f * Mathf::PI;  // radius 1
    return {
        // 6 faces of 4 corners and 2 triangles.
        {"box", [] { return Mesh::box({2, 3, 4}); }, 24, 12, {2, 3, 4}, 23.99f, 24.01f},
        // n side quads + two n-gon caps: 4n + 2n corners, 2n + 2(n - 2) triangles.
        {"cylinder", [] { return Mesh::cylinder(0.5f, 2, 12); }, 72, 44, {1, 2, 1}, prism * 0.999f, prism * 1.001f},
        // Polar bands are triangles (3 corners), the others quads (4 corners).
        {"sphere", [] { return Mesh::sphere(1, 12, 8); }, 2 * 12 * 3 + 6 * 12 * 4, 2 * 12 + 6 * 12 * 2, {2, 2, 2},
         ball * 0.85f, ball},
        // Two capped ends of 3 bands each plus the straight part of 12 quads.
        {"capsule", [] { return Mesh::capsule(0.5f, 3, 12, 3); }, 2 * (12 * 3 + 2 * 12 * 4) + 12 * 4,
         2 * (12 + 2 * 12 * 2) + 12 * 2, {1, 3, 1}, 0.85f * (Mathf::PI * 0.25f * 2 + ball * 0.125f),
         Mathf::PI * 0.25f * 2 + ball * 0.125f},
        // Bottom, end and slope quads plus two side triangles.
        {"ramp", [] { return Mesh::ramp({4, 1, 2}); }, 18, 8, {4, 1, 2}, 3.99f, 4.01f},
        {"plane is open", [] { return Mesh::plane(3, 5); }, 4, 2, {3, 0, 5}, 0, 0},
    };
}

}  // namespace

TEST(RenderMesh, BuildersHaveTheExpectedCountsBoundsAndVolume) {
    for (const BuilderCase& c : builderCases()) {
        SCOPED_TRACE(c.name);
        const auto mesh = c.build();
        EXPECT_EQ(mesh->vertexCount(), c.vertices);
        EXPECT_EQ(mesh->triangleCount(), c.triangles);
        const Vector3 size = mesh->bounds().size();
        EXPECT_NEAR(size.x, c.size.x, 1e-4f);
        EXPECT_NEAR(size.y, c.size.y, 1e-4f);
        EXPECT_NEAR(size.z, c.size.z, 1e-4f);
        EXPECT_NEAR(mesh->bounds().center().magnitude(), 0, 1e-4f) << "builders are centred on the origin";
        const float v = signedVolume(*mesh);
        EXPECT_GE(v, c.volumeMin - 1e-4f) << "faces must point outward (positive enclosed volume)";
        EXPECT_LE(v, c.volumeMax + 1e-4f);
    }
}

TEST(RenderMesh, EveryFaceIsFlatWithUnitNormalsMatchingItsWinding) {
    for (const BuilderCase& c : builderCases()) {
        SCOPED_TRACE(c.name);
        const auto mesh = c.build();
        const auto& vs = mesh->vertices();
        const auto& is = mesh->indices();
        ASSERT_EQ(is.size() % 3, 0u);
        for (std::size_t i = 0; i < is.size(); i += 3) {
            const MeshVertex& a = vs[is[i]];
            const MeshVertex& b = vs[is[i + 1]];
            const MeshVertex& d = vs[is[i + 2]];
            const Vector3 wound = cross(b.position - a.position, d.position - a.position).normalized();
            for (const MeshVertex* v : {&a, &b, &d}) {
                EXPECT_NEAR(v->normal.magnitude(), 1, 1e-4f);
                EXPECT_NEAR(dot(v->normal, wound), 1, 1e-3f) << "triangle " << i / 3 << " normal disagrees with its winding";
            }
        }
    }
}

TEST(RenderMesh, ClosedSolidsHaveNoHoles) {
    for (const BuilderCase& c : builderCases()) {
        if (c.name == "plane is open") continue;
        SCOPED_TRACE(c.name);
        const Vector3 s = areaVectorSum(*c.build());
        EXPECT_NEAR(s.magnitude(), 0, 1e-3f);
    }
}

TEST(RenderMesh, BoxFrontFaceLooksAtTheChaseCamera) {
    // The chase camera sits at -z: the face it sees must have normal (0, 0, -1).
    const auto box = Mesh::box({1, 1, 1});
    int front = 0;
    for (const MeshVertex& v : box->vertices())
        if (v.normal.z < -0.99f) {
            ++front;
            EXPECT_NEAR(v.position.z, -0.5f, 1e-6f);
        }
    EXPECT_EQ(front, 4);
}

TEST(RenderMesh, ExtrudedTrackProfileSpansItsPointsAndFacesUpAlongTheRidingLine) {
    // A kicker: flat run-in, a rise, a plateau, a drop.
    const std::vector<Vector2> profile{{0, 0}, {4, 0}, {7, 1.5f}, {9, 1.5f}, {10, 0.5f}};
    const float depth = 3, baseY = -1;
    const auto mesh = Mesh::extrudeProfile(profile, depth, baseY);
    const Bounds b = mesh->bounds();
    EXPECT_NEAR(b.min.x, 0, 1e-5f);
    EXPECT_NEAR(b.max.x, 10, 1e-5f);
    EXPECT_NEAR(b.min.y, baseY, 1e-5f);
    EXPECT_NEAR(b.max.y, 1.5f, 1e-5f);
    EXPECT_NEAR(b.min.z, -depth / 2, 1e-5f);
    EXPECT_NEAR(b.max.z, depth / 2, 1e-5f);

    // Area under the profile down to the base, times the depth.
    float area = 0;
    for (std::size_t i = 0; i + 1 < profile.size(); ++i)
        area += (profile[i + 1].x - profile[i].x) * ((profile[i].y + profile[i + 1].y) * 0.5f - baseY);
    EXPECT_NEAR(signedVolume(*mesh), area * depth, 1e-3f);
    EXPECT_NEAR(areaVectorSum(*mesh).magnitude(), 0, 1e-3f);

    // Each riding segment has a top face spanning the full depth with the upward normal
    // perpendicular to that segment.
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        SCOPED_TRACE("segment " + std::to_string(i));
        const Vector2 d = profile[i + 1] - profile[i];
        const Vector3 up = Vector3{-d.y, d.x, 0}.normalized();
        float faceArea = 0;
        const auto& vs = mesh->vertices();
        const auto& is = mesh->indices();
        for (std::size_t t = 0; t < is.size(); t += 3) {
            const MeshVertex& a = vs[is[t]];
            if (dot(a.normal, up) < 0.9999f) continue;
            const Vector3 pa = a.position, pb = vs[is[t + 1]].position, pc = vs[is[t + 2]].position;
            const float mx = (pa.x + pb.x + pc.x) / 3;
            if (mx < profile[i].x || mx > profile[i + 1].x) continue;
            faceArea += cross(pb - pa, pc - pa).magnitude() * 0.5f;
        }
        EXPECT_NEAR(faceArea, std::sqrt(d.x * d.x + d.y * d.y) * depth, 1e-3f);
    }
}

TEST(RenderMesh, ConcaveOutlinesOfEitherWindingExtrudeToTheirArea) {
    // An L shape (area 3) in both windings, and a U shape (area 5).
    const std::vector<Vector2> l{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    std::vector<Vector2> lReversed(l.rbegin(), l.rend());
    const std::vector<Vector2> u{{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    struct Case {
        std::vector<Vector2> outline;
        float area;
    };
    for (const Case& c : {Case{l, 3}, Case{lReversed, 3}, Case{u, 5}}) {
        const auto mesh = Mesh::extrude(c.outline, 2);
        EXPECT_NEAR(signedVolume(*mesh), c.area * 2, 1e-4f);
        EXPECT_NEAR(areaVectorSum(*mesh).magnitude(), 0, 1e-4f);
        EXPECT_EQ(mesh->triangleCount(), 2 * static_cast<int>(c.outline.size()) + 2 * (static_cast<int>(c.outline.size()) - 2));
    }
}

TEST(RenderMesh, AppendingUnderAMirrorKeepsFacesOutward) {
    Mesh combined;
    Matrix4x4 mirror = Matrix4x4::trs({5, 0, 0}, Quaternion::identity(), {-1, 1, 1});
    combined.append(*Mesh::box({1, 2, 3}), Matrix4x4::identity());
    combined.append(*Mesh::box({1, 2, 3}), mirror);
    EXPECT_NEAR(signedVolume(combined), 12, 1e-4f);
    for (const MeshVertex& v : combined.vertices()) EXPECT_NEAR(v.normal.magnitude(), 1, 1e-4f);
}
