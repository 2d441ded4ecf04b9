/*
 * Builds a level's object tree from its JSON file. buildLevel reads the environment and depth
 * first, since the pieces depend on both, then places the start and finish markers, and hands each
 * listed piece to addBox or addRamp by its shape. Scenery comes last. Each piece gets a collider
 * and a visual made from the same dimensions, so what is seen matches what is ridden on. Bad
 * values are reported through AssetFile with the path of the offending entry, such as
 * pieces[2].size.
 */
#include "scenes/LevelBuilder.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "scenes/AssetFile.h"
#include "scenes/Visuals.h"

using namespace engine;

namespace scenes {
namespace {

constexpr float kDefaultDepth = 6.0f;

// Names match exactly, including case. The last line relies on f.fail not returning, as no value
// follows it.
Environment environmentNamed(const AssetFile& f, const std::string& name) {
    if (name == "Desert") return Environment::Desert;
    if (name == "Snow") return Environment::Snow;
    if (name == "Ship") return Environment::Ship;
    f.fail("environment", "must be Desert, Snow or Ship");
}

void addBox(const AssetFile& f, const nlohmann::json& p, const std::string& path, GameObject* piece, float depth,
            Environment env) {
    const Vector2 center = f.vec2(p, "center", path + ".center");
    const Vector2 size = f.vec2(p, "size", path + ".size");
    if (size.x <= 0 || size.y <= 0) f.fail(path + ".size", "must be positive");
    // The piece sits at the box's middle, on the z = 0 plane, and tilts about z by the file's
    // angle, 0 when none is given.
    piece->transform()->setPositionAndRotation({center.x, center.y, 0},
                                               Quaternion::euler(0, 0, f.number(p, "angle", path + ".angle", 0)));
    piece->addComponent<BoxCollider>()->setSize({size.x, size.y, depth});
    addTrackBoxVisual(piece, {size.x, size.y, depth}, f.color(p, "color", path + ".color", trackColor(env)));
}

void addRamp(const AssetFile& f, const nlohmann::json& p, const std::string& path, GameObject* piece, float depth,
             Environment env) {
    const Vector2 from = f.vec2(p, "from", path + ".from");
    const float length = f.number(p, "length", path + ".length");
    const float height = f.number(p, "height", path + ".height");
    // A negative length is allowed and makes the ramp rise toward smaller x: from (10, 0) with
    // length -4 and height 2, the high end is at (6, 2).
    if (length == 0 || height <= 0) f.fail(path, "needs a non-zero length and a positive height");
    piece->transform()->setPosition({from.x, from.y, 0});
    // Wedge profile: low end at the origin, high end at (length, height).
    const std::vector<Vector2> profile = {{0, 0}, {length, 0}, {length, height}};
    // Each profile corner is doubled at half the depth either side of z = 0, so the three corners
    // give six hull points; depth 6 puts them at z -3 and 3.
    std::vector<Vector3> hull;
    for (Vector2 q : profile) {
        hull.push_back({q.x, q.y, -depth / 2});
        hull.push_back({q.x, q.y, depth / 2});
    }
    piece->addComponent<MeshCollider>()->setConvexHull(hull);
    addTrackProfileVisual(piece, profile, depth, f.color(p, "color", path + ".color", trackColor(env)));
}

}  // namespace

GameObject* buildLevel(const std::string& levelName, LevelInfo* info) {
    const AssetFile f = AssetFile::load("levels/" + levelName + ".json");
    const auto& root = f.root();
    const Environment env = environmentNamed(f, f.text(root, "environment", "environment", "Desert"));
    const float depth = f.number(root, "depth", "depth", kDefaultDepth);

    GameObject* level = GameObject::create("Level " + levelName);
    GameObject* start = GameObject::create("start", level->transform());
    start->transform()->setPosition({f.vec2(root, "start", "start").x, f.vec2(root, "start", "start").y, 0});
    GameObject* finish = GameObject::create("finish", level->transform());
    // A null finish counts as none. The "finish" object exists either way, but without a position
    // in the file it is not moved and gets no gate.
    const bool hasFinish = root.contains("finish") && !root.at("finish").is_null();
    if (hasFinish) {
        const Vector2 at = f.vec2(root, "finish", "finish");
        finish->transform()->setPosition({at.x, at.y, 0});
        buildFinishGate(finish, depth);
    }

    const auto& pieces = f.require(root, "pieces", "pieces");
    if (!pieces.is_array()) f.fail("pieces", "must be a list");
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto& p = pieces[i];
        const std::string path = "pieces[" + std::to_string(i) + "]";
        // A missing shape reads as empty and so ends in the failure branch below. The shape also
        // serves as the object's name when the file gives none.
        const std::string shape = f.text(p, "shape", path + ".shape", "");
        GameObject* piece = GameObject::create(f.text(p, "name", path + ".name", shape), level->transform());
        piece->setTag(f.text(p, "tag", path + ".tag", "Untagged"));
        if (shape == "box") {
            addBox(f, p, path, piece, depth, env);
        } else if (shape == "ramp") {
            addRamp(f, p, path, piece, depth, env);
        } else {
            f.fail(path + ".shape", "must be box or ramp");
        }
    }
    addScenery(level, env);
    // The caller may pass null when it doesn't need the name, environment and finish flag.
    if (info) *info = {levelName, env, hasFinish};
    return level;
}

}  // namespace scenes
