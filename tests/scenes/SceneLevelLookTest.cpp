// Every shipped level's backdrop: built only when the level is ridden in a window, drawn only
// (nothing in it collides), laid along the whole track whatever its length, in a few meshes,
// and with the sky of its environment.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "scenes/art/EnvironmentLook.h"
#include "scenes/builders/LevelBuilder.h"
#include "scenes/builders/LevelLook.h"
#include "scenes/readers/AssetFile.h"

using namespace scenes;
using engine::GameObject;
using engine::Transform;

namespace {

std::vector<std::string> shippedLevels() {
    std::vector<std::string> names;
    // Names the folders to search, so the levels under test/ are not counted as shipped ones.
    for (const char* env : {"desert", "snow", "ship", "versus"})
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(assetsDir()) / "levels" / env))
            if (entry.path().extension() == ".json") names.push_back(std::string(env) + "/" + entry.path().stem().string());
    // A directory iterator promises no order, so sorting gives the same sequence on every machine.
    std::sort(names.begin(), names.end());
    return names;
}

// Visits the object itself first, then its children depth first, so the root given is part of what
// the callers count.
void visit(Transform* t, const std::function<void(GameObject*)>& f) {
    f(t->gameObject());
    for (int i = 0; i < t->childCount(); ++i) visit(t->getChild(i), f);
}

// The x range the level's own pieces (everything but the backdrop) are drawn over.
std::pair<float, float> trackSpan(GameObject* level, GameObject* scenery) {
    // Starts as an inverted range, so the first edge seen sets both ends.
    float lo = std::numeric_limits<float>::max(), hi = -lo;
    for (int i = 0; i < level->transform()->childCount(); ++i) {
        Transform* piece = level->transform()->getChild(i);
        // The backdrop hangs under the level too. Counting it would stretch the track to the
        // backdrop's own width, and the check that it reaches 100 past the track could not pass.
        if (piece->gameObject() == scenery) continue;
        visit(piece, [&](GameObject* o) {
            if (auto* r = o->getComponent<engine::MeshRenderer>()) {
                const engine::Bounds b = r->mesh()->bounds();
                // Bounds are in the mesh's own space, so both edges go through the object's
                // matrix. A mirrored piece swaps them, which is why each edge is tried against
                // both lo and hi.
                for (float x : {b.min.x, b.max.x}) {
                    const float wx = o->transform()->localToWorldMatrix().multiplyPoint({x, 0, 0}).x;
                    lo = std::min(lo, wx);
                    hi = std::max(hi, wx);
                }
            }
        });
    }
    return {lo, hi};
}

// Stands in for a window: the scene is drawn (nowhere), so levels build their backdrops.
class DrawingBackend : public engine::RenderBackend {
public:
    const char* name() const override { return "test drawing"; }
    int width() const override { return 1280; }
    int height() const override { return 720; }
    // Having a backend set is what matters to these tests; the frames themselves are dropped.
    void draw(const engine::RenderFrame&) override {}
};

class SceneLevelLook : public ::testing::Test {
protected:
    void SetUp() override { engine::Debug::setEcho(false); }
    // Tests call this before building a level. One that leaves it out runs headless, as the first
    // test does on purpose.
    void draw() { engine_.subsystem<engine::RenderSystem>().setBackend(std::make_unique<DrawingBackend>()); }
    // Declared before the engine, so the in-memory preferences are in place when the engine starts
    // and outlast it.
    engine::Prefs::Scope profile_{engine::PrefStore::openInMemory()};
    engine::Engine engine_;
};

TEST_F(SceneLevelLook, AHeadlessRideBuildsNoBackdrop) {
    GameObject* level = buildLevel("desert/1");
    // Switching the level off and on is how these tests ride it. Doing it here too shows that the
    // missing window, and not a missing activation, is why no backdrop appears.
    level->setActive(false);
    level->setActive(true);
    EXPECT_EQ(level->getComponent<LevelLook>()->scenery(), nullptr);
    EXPECT_EQ(engine::RenderSettings::current().skyTopColor, lookOf(Environment::Desert).skyTop) << "it keeps its sky";
}

TEST_F(SceneLevelLook, EveryShippedLevelGetsItsBackdropWhenRiddenAlongItsWholeTrack) {
    draw();
    const std::vector<std::string> levels = shippedLevels();
    // Three environments of ten levels make 30, which leaves at least six versus levels.
    ASSERT_GE(levels.size(), 36u) << "ten levels of each environment and the versus levels";
    for (const std::string& name : levels) {
        SCOPED_TRACE(name);
        LevelInfo info;
        GameObject* level = buildLevel(name, &info);
        auto* look = level->getComponent<LevelLook>();
        ASSERT_NE(look, nullptr);
        // Checked before the level is switched off and on, to tell building a level apart from
        // riding it.
        EXPECT_EQ(look->scenery(), nullptr) << "a level that is only built pays for no backdrop";
        level->setActive(false);
        level->setActive(true);
        GameObject* scenery = look->scenery();
        ASSERT_NE(scenery, nullptr) << "riding a level builds its backdrop";
        EXPECT_EQ(engine::RenderSettings::current().skyTopColor, lookOf(info.environment).skyTop);

        int meshes = 0, colliders = 0;
        float lo = std::numeric_limits<float>::max(), hi = -lo;
        visit(scenery->transform(), [&](GameObject* o) {
            colliders += o->getComponent<engine::Collider>() ? 1 : 0;
            if (auto* r = o->getComponent<engine::MeshRenderer>()) {
                ++meshes;
                // Unlike trackSpan, this reads the bounds without the object's matrix, so it
                // relies on the backdrop's meshes being laid out in the track's own coordinates.
                lo = std::min(lo, r->mesh()->bounds().min.x);
                hi = std::max(hi, r->mesh()->bounds().max.x);
            }
        });
        EXPECT_EQ(colliders, 0) << "the backdrop is drawn only";
        EXPECT_LE(meshes, 260) << "static scenery is batched";
        const auto [first, last] = trackSpan(level, scenery);
        // For a track drawn from -10 to 70, the backdrop must start at -110 or before and end at
        // 170 or after.
        EXPECT_LE(lo, first - 100) << "the backdrop reaches past the start";
        EXPECT_GE(hi, last + 100) << "the backdrop reaches past the finish (track " << first << " to " << last << ")";

        level->setActive(false);
        level->setActive(true);
        // Compares the pointers: a second activation must keep the same object and not build
        // another backdrop.
        EXPECT_EQ(look->scenery(), scenery) << "built once";
        // Removed before the next pass, so that one level at a time is alive in the shared engine.
        engine::destroyImmediate(level);
    }
}

// A level's meshes are gathered from many shapes; once drawn they keep no room to grow in,
// which for a whole level with its backdrop would be megabytes of a small phone's memory.
TEST_F(SceneLevelLook, ARiddenLevelsMeshesKeepNoSpareRoom) {
    draw();
    // One level from each environment, as each has its own look.
    for (const char* name : {"desert/1", "snow/5", "ship/10"}) {
        SCOPED_TRACE(name);
        GameObject* level = buildLevel(name);
        level->setActive(false);
        level->setActive(true);
        ASSERT_NE(level->getComponent<LevelLook>()->scenery(), nullptr);
        int meshes = 0, roomy = 0;
        std::string firstRoomy;
        visit(level->transform(), [&](GameObject* o) {
            auto* r = o->getComponent<engine::MeshRenderer>();
            // A renderer with no mesh holds no buffers and is left out of the count.
            if (!r || !r->mesh()) return;
            ++meshes;
            const engine::Mesh& mesh = *r->mesh();
            // Both buffers must be exactly full: 1000 vertices in room for 1024 make the mesh
            // count as roomy even if its indices fit.
            if (mesh.vertices().capacity() == mesh.vertices().size() && mesh.indices().capacity() == mesh.indices().size())
                return;
            // Counts every such mesh but keeps the name of just the first, for the failure
            // message.
            if (roomy++ == 0) firstRoomy = o->name();
        });
        // Without this, a level that drew nothing would pass with no roomy mesh.
        EXPECT_GT(meshes, 20);
        EXPECT_EQ(roomy, 0) << "of " << meshes << " meshes, the first: " << firstRoomy;
        engine::destroyImmediate(level);
    }
}

}  // namespace
