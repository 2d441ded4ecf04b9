#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Mathf.h"
#include "engine/render/GpuResources.h"

namespace engine {

namespace {

// Texture coordinates by planar projection along the face's main axis, one unit per metre,
// so a texture tiles evenly across track pieces of any length.
Vector2 planarUv(Vector3 p, Vector3 n) {
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (ay >= ax && ay >= az) return {p.x, p.z};
    if (ax >= az) return {p.z, p.y};
    return {p.x, p.y};
}

Vector3 faceNormal(Vector3 a, Vector3 b, Vector3 c) { return cross(b - a, c - a).normalized(); }

float signedArea(const std::vector<Vector2>& poly) {
    float area = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vector2 a = poly[i];
        const Vector2 b = poly[(i + 1) % poly.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

float cross2(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool insideTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    const float d1 = cross2(a, b, p), d2 = cross2(b, c, p), d3 = cross2(c, a, p);
    return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

// Ear clipping of a simple polygon given counter-clockwise (positive area).
// Returns index triples into `poly`.
std::vector<int> triangulate(const std::vector<Vector2>& poly) {
    std::vector<int> out;
    std::vector<int> idx(poly.size());
    for (std::size_t i = 0; i < poly.size(); ++i) idx[i] = static_cast<int>(i);
    // Each pass removes one corner, so n passes always end it (a 64-bit count: n*n overflows int).
    std::size_t guard = poly.size() + 8;
    while (idx.size() > 3 && guard-- > 0) {
        bool clipped = false;
        const int n = static_cast<int>(idx.size());
        for (int i = 0; i < n; ++i) {
            const int ia = idx[(i + n - 1) % n], ib = idx[i], ic = idx[(i + 1) % n];
            const Vector2 a = poly[ia], b = poly[ib], c = poly[ic];
            if (cross2(a, b, c) <= 1e-9f) continue;  // reflex or degenerate corner
            bool empty = true;
            for (int j = 0; j < n && empty; ++j) {
                const int k = idx[j];
                if (k == ia || k == ib || k == ic) continue;
                if (poly[k] == a || poly[k] == b || poly[k] == c) continue;
                if (insideTriangle(poly[k], a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            idx.erase(idx.begin() + i);
            clipped = true;
            break;
        }
        if (!clipped) {
            // Not simple (or collinear runs): drop the flattest corner and go on.
            int flattest = 0;
            float best = std::numeric_limits<float>::max();
            for (int i = 0; i < n; ++i) {
                const float c = std::fabs(cross2(poly[idx[(i + n - 1) % n]], poly[idx[i]], poly[idx[(i + 1) % n]]));
                if (c < best) {
                    best = c;
                    flattest = i;
                }
            }
            idx.erase(idx.begin() + flattest);
        }
    }
    if (idx.size() == 3 && cross2(poly[idx[0]], poly[idx[1]], poly[idx[2]]) > 1e-9f)
        out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

}  // namespace

Mesh::~Mesh() {
    if (gpu.vertexArray || gpu.vertexBuffer || gpu.indexBuffer)
        if (GpuResourceOwner* owner = gpu::owner()) owner->releaseMesh(*this);
}

Mesh::Mesh(const Mesh& other) : vertices_(other.vertices_), indices_(other.indices_), version_(other.version_) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this != &other) {
        vertices_ = other.vertices_;
        indices_ = other.indices_;
        ++version_;
    }
    return *this;
}

Bounds Mesh::bounds() const {
    if (boundsVersion_ == version_) return bounds_;
    Bounds b{};
    if (!vertices_.empty()) b = {vertices_[0].position, vertices_[0].position};
    for (const MeshVertex& v : vertices_) {
        b.min = {std::min(b.min.x, v.position.x), std::min(b.min.y, v.position.y), std::min(b.min.z, v.position.z)};
        b.max = {std::max(b.max.x, v.position.x), std::max(b.max.y, v.position.y), std::max(b.max.z, v.position.z)};
    }
    bounds_ = b;
    boundsVersion_ = version_;
    return b;
}

void Mesh::addVertex(Vector3 p, Vector3 n) { vertices_.push_back({p, n, planarUv(p, n)}); }

void Mesh::addTriangle(Vector3 a, Vector3 b, Vector3 c) {
    const Vector3 n = faceNormal(a, b, c);
    if (n.sqrMagnitude() < 0.5f) return;  // degenerate: no area, no direction
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    addVertex(a, n);
    addVertex(b, n);
    addVertex(c, n);
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
    ++version_;
}

void Mesh::addPolygon(const std::vector<Vector3>& corners, Vector3 outward) {
    if (corners.size() < 3) return;
    // Newell's normal: robust for any planar polygon.
    Vector3 n{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vector3 a = corners[i], b = corners[(i + 1) % corners.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    // Newell's sum equals cross(b - a, c - a) for a triangle: the normal our winding gives.
    n = n.normalized();
    if (n.sqrMagnitude() < 0.5f) return;
    std::vector<Vector3> pts = corners;
    if (dot(n, outward) < 0) {
        std::reverse(pts.begin(), pts.end());
        n = n * -1.0f;
    }
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (const Vector3& p : pts) addVertex(p, n);
    for (std::uint32_t i = 1; i + 1 < pts.size(); ++i) indices_.insert(indices_.end(), {base, base + i, base + i + 1});
    ++version_;
}

void Mesh::append(const Mesh& other, const Matrix4x4& m) {
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    // Normals go through the inverse transpose, so non-uniform scale keeps them perpendicular.
    const Matrix4x4 inv = m.inverse();
    for (const MeshVertex& v : other.vertices_) {
        const Vector3 n{inv.at(0, 0) * v.normal.x + inv.at(1, 0) * v.normal.y + inv.at(2, 0) * v.normal.z,
                        inv.at(0, 1) * v.normal.x + inv.at(1, 1) * v.normal.y + inv.at(2, 1) * v.normal.z,
                        inv.at(0, 2) * v.normal.x + inv.at(1, 2) * v.normal.y + inv.at(2, 2) * v.normal.z};
        vertices_.push_back({m.multiplyPoint(v.position), n.normalized(), v.uv});
    }
    // A mirroring transform turns the winding inside out; swap two corners to keep it clockwise.
    const Vector3 c0{m.at(0, 0), m.at(1, 0), m.at(2, 0)}, c1{m.at(0, 1), m.at(1, 1), m.at(2, 1)},
        c2{m.at(0, 2), m.at(1, 2), m.at(2, 2)};
    const bool mirrored = dot(cross(c0, c1), c2) < 0;
    for (std::size_t i = 0; i + 2 < other.indices_.size(); i += 3) {
        const std::uint32_t a = base + other.indices_[i], b = base + other.indices_[i + 1],
                            c = base + other.indices_[i + 2];
        if (mirrored) {
            indices_.insert(indices_.end(), {a, c, b});
        } else {
            indices_.insert(indices_.end(), {a, b, c});
        }
    }
    ++version_;
}

void Mesh::shrinkToFit() {
    vertices_.shrink_to_fit();
    indices_.shrink_to_fit();
}

void Mesh::dropCpuCopy() const {
    if (!keepOnlyOnGpu_ || onlyOnGpu_) return;
    bounds();  // worked out while the points are here; the version does not change
    gpuVertexCount_ = static_cast<int>(vertices_.size());
    gpuIndexCount_ = static_cast<int>(indices_.size());
    onlyOnGpu_ = true;
    std::vector<MeshVertex>().swap(vertices_);
    std::vector<std::uint32_t>().swap(indices_);
}

void Mesh::restoreCpuCopy(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices) const {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    onlyOnGpu_ = false;
}

void Mesh::clear() {
    vertices_.clear();
    indices_.clear();
    onlyOnGpu_ = false;
    ++version_;
}

// ---------------------------------------------------------------- builders

std::shared_ptr<Mesh> Mesh::box(Vector3 size) {
    auto mesh = std::make_shared<Mesh>();
    const Vector3 h = size * 0.5f;
    struct Face {
        Vector3 n, u, v;  // normal, and the face's right and up directions seen from outside
    };
    // Seen from outside, u runs right and v up; corners go bottom-left, top-left, top-right,
    // bottom-right, which is clockwise.
    const Face faces[6] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},   // front (toward the chase camera)
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},   // back
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // right
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // left
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},    // top
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},  // bottom
    };
    for (const Face& f : faces) {
        const Vector3 c = scale(f.n, h);
        const Vector3 du = scale(f.u, h), dv = scale(f.v, h);
        const Vector3 corners[4] = {c - du - dv, c - du + dv, c + du + dv, c + du - dv};
        const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const auto base = static_cast<std::uint32_t>(mesh->vertices_.size());
        for (int i = 0; i < 4; ++i) mesh->vertices_.push_back({corners[i], f.n, uvs[i]});
        mesh->indices_.insert(mesh->indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return mesh;
}

std::shared_ptr<Mesh> Mesh::plane(float sizeX, float sizeZ) {
    auto mesh = std::make_shared<Mesh>();
    const float x = sizeX * 0.5f, z = sizeZ * 0.5f;
    mesh->addPolygon({{-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}}, {0, 1, 0});
    return mesh;
}

std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    auto mesh = std::make_shared<Mesh>();
    const float h = height * 0.5f;
    std::vector<Vector3> top, bottom;
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        top.push_back({radius * std::cos(a), h, radius * std::sin(a)});
        bottom.push_back({radius * std::cos(a), -h, radius * std::sin(a)});
    }
    for (int i = 0; i < segments; ++i) {
        const int j = (i + 1) % segments;
        const Vector3 mid = (bottom[i] + bottom[j]) * 0.5f;
        mesh->addPolygon({bottom[i], top[i], top[j], bottom[j]}, {mid.x, 0, mid.z});
    }
    mesh->addPolygon(top, {0, 1, 0});
    mesh->addPolygon(bottom, {0, -1, 0});
    return mesh;
}

namespace {
// A latitude/longitude band of a sphere between the polar angles theta0..theta1
// (0 = the +y pole), lifted by yShift (the capsule's two ends).
void addShell(Mesh& mesh, float radius, int segments, int rings, float theta0, float theta1, float yShift) {
    auto point = [&](int ring, int seg) {
        const float t = theta0 + (theta1 - theta0) * static_cast<float>(ring) / static_cast<float>(rings);
        const float a = 2 * Mathf::PI * static_cast<float>(seg % segments) / static_cast<float>(segments);
        const float r = radius * std::sin(t);
        return Vector3{r * std::cos(a), radius * std::cos(t) + yShift, r * std::sin(a)};
    };
    const Vector3 centreOfBall{0, yShift, 0};
    for (int ring = 0; ring < rings; ++ring) {
        for (int seg = 0; seg < segments; ++seg) {
            const Vector3 a = point(ring, seg), b = point(ring, seg + 1);
            const Vector3 c = point(ring + 1, seg + 1), d = point(ring + 1, seg);
            const Vector3 outward = (a + b + c + d) * 0.25f - centreOfBall;
            if ((a - b).sqrMagnitude() < 1e-12f) {
                mesh.addPolygon({a, c, d}, outward);  // at a pole: a triangle
            } else if ((c - d).sqrMagnitude() < 1e-12f) {
                mesh.addPolygon({a, b, c}, outward);
            } else {
                mesh.addPolygon({a, b, c, d}, outward);
            }
        }
    }
}
}  // namespace

std::shared_ptr<Mesh> Mesh::sphere(float radius, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    auto mesh = std::make_shared<Mesh>();
    addShell(*mesh, radius, segments, rings, 0, Mathf::PI, 0);
    return mesh;
}

std::shared_ptr<Mesh> Mesh::capsule(float radius, float height, int segments, int capRings) {
    segments = std::max(3, segments);
    capRings = std::max(1, capRings);
    auto mesh = std::make_shared<Mesh>();
    const float half = std::max(0.0f, height * 0.5f - radius);  // half the straight part
    addShell(*mesh, radius, segments, capRings, 0, Mathf::PI * 0.5f, half);
    addShell(*mesh, radius, segments, capRings, Mathf::PI * 0.5f, Mathf::PI, -half);
    if (half > 0) {
        for (int i = 0; i < segments; ++i) {
            const float a0 = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
            const float a1 = 2 * Mathf::PI * static_cast<float>(i + 1) / static_cast<float>(segments);
            const Vector3 p0{radius * std::cos(a0), 0, radius * std::sin(a0)};
            const Vector3 p1{radius * std::cos(a1), 0, radius * std::sin(a1)};
            const Vector3 up{0, half, 0};
            mesh->addPolygon({p0 - up, p0 + up, p1 + up, p1 - up}, (p0 + p1) * 0.5f);
        }
    }
    return mesh;
}

std::shared_ptr<Mesh> Mesh::ramp(Vector3 size) {
    auto mesh = std::make_shared<Mesh>();
    const Vector3 h = size * 0.5f;
    const Vector3 bfl{-h.x, -h.y, -h.z}, bfr{h.x, -h.y, -h.z}, bbl{-h.x, -h.y, h.z}, bbr{h.x, -h.y, h.z};
    const Vector3 tfr{h.x, h.y, -h.z}, tbr{h.x, h.y, h.z};
    mesh->addPolygon({bfl, bfr, bbr, bbl}, {0, -1, 0});                  // bottom
    mesh->addPolygon({bfr, tfr, tbr, bbr}, {1, 0, 0});                   // vertical end
    mesh->addPolygon({bfl, bbl, tbr, tfr}, {-size.y, size.x, 0});        // slope
    mesh->addPolygon({bfl, tfr, bfr}, {0, 0, -1});                       // front side
    mesh->addPolygon({bbl, bbr, tbr}, {0, 0, 1});                        // back side
    return mesh;
}

namespace {

// The side walls of a counter-clockwise outline extruded from z0 to z1: the outside of edge
// a->b is to its right.
void addWalls(Mesh& mesh, const std::vector<Vector2>& poly, float z0, float z1) {
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 a = poly[i], b = poly[(i + 1) % n];
        const Vector3 outward{b.y - a.y, a.x - b.x, 0};
        mesh.addPolygon({{a.x, a.y, z0}, {a.x, a.y, z1}, {b.x, b.y, z1}, {b.x, b.y, z0}}, outward);
    }
}

}  // namespace

std::shared_ptr<Mesh> Mesh::extrude(const std::vector<Vector2>& outline, float depth) {
    auto mesh = std::make_shared<Mesh>();
    // Drop repeated points, including a closing point equal to the first.
    std::vector<Vector2> poly;
    for (const Vector2& p : outline)
        if (poly.empty() || !(poly.back() == p)) poly.push_back(p);
    while (poly.size() > 1 && poly.front() == poly.back()) poly.pop_back();
    if (poly.size() < 3) return mesh;
    if (signedArea(poly) < 0) std::reverse(poly.begin(), poly.end());  // counter-clockwise from -z
    const float z0 = -depth * 0.5f, z1 = depth * 0.5f;
    addWalls(*mesh, poly, z0, z1);
    // Caps by ear clipping (the outline may be concave, like a hill profile).
    const std::vector<int> idx = triangulate(poly);
    for (int t = 0; t < 2; ++t) {
        const float z = t == 0 ? z0 : z1;
        const Vector3 outward{0, 0, t == 0 ? -1.0f : 1.0f};
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            const Vector2 a = poly[idx[i]], b = poly[idx[i + 1]], c = poly[idx[i + 2]];
            mesh->addPolygon({{a.x, a.y, z}, {b.x, b.y, z}, {c.x, c.y, z}}, outward);
        }
    }
    return mesh;
}

std::shared_ptr<Mesh> Mesh::extrudeProfile(const std::vector<Vector2>& profile, float depth, float baseY) {
    if (profile.size() < 2) return std::make_shared<Mesh>();
    std::vector<Vector2> outline = profile;
    // Close the solid below the riding surface: down at the far end, back along the base.
    outline.push_back({profile.back().x, baseY});
    outline.push_back({profile.front().x, baseY});
    bool strip = true;  // x increasing and the base below every point: one slice per segment
    for (std::size_t i = 0; i < profile.size() && strip; ++i)
        strip = profile[i].y > baseY && (i == 0 || profile[i].x > profile[i - 1].x);
    if (!strip) return extrude(outline, depth);
    // The caps are the slices under each segment, so a long curve takes time in proportion to
    // its points (ear clipping would take the square).
    auto mesh = std::make_shared<Mesh>();
    std::reverse(outline.begin(), outline.end());  // counter-clockwise seen from -z
    const float z0 = -depth * 0.5f, z1 = depth * 0.5f;
    addWalls(*mesh, outline, z0, z1);
    for (int t = 0; t < 2; ++t) {
        const float z = t == 0 ? z0 : z1;
        const Vector3 outward{0, 0, t == 0 ? -1.0f : 1.0f};
        for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
            const Vector2 a = profile[i], b = profile[i + 1];
            mesh->addPolygon({{a.x, baseY, z}, {b.x, baseY, z}, {b.x, b.y, z}, {a.x, a.y, z}}, outward);
        }
    }
    return mesh;
}

}  // namespace engine
