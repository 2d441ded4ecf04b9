// A level's track is held once: after its first draw only the GPU keeps its triangles (the
// counts and bounds stay with the mesh), the picture is the same, and a backend that goes
// away first hands the triangles back, so the next backend draws the same picture again.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Window.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/GlBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PictureQuality.h"
#include "engine/render/RenderSystem.h"
#include "profile/ProfileKeys.h"
#include "scenes/builders/GameScenes.h"
#include "tests/support/LowRaceWindow.h"

using namespace engine;

namespace {

constexpr int kWidth = 640, kHeight = 360;

// The box around the points themselves (not the one the mesh keeps).
Bounds boundsOfPoints(const std::vector<MeshVertex>& vertices) {
    Bounds b{vertices.at(0).position, vertices.at(0).position};
    for (const MeshVertex& v : vertices) {
        b.min = {std::min(b.min.x, v.position.x), std::min(b.min.y, v.position.y), std::min(b.min.z, v.position.z)};
        b.max = {std::max(b.max.x, v.position.x), std::max(b.max.y, v.position.y), std::max(b.max.z, v.position.z)};
    }
    return b;
}

// The meshes of the level's own pieces (track, gates, scenery, finish arch).
std::vector<std::shared_ptr<Mesh>> levelMeshes() {
    std::vector<std::shared_ptr<Mesh>> out;
    for (GameObject* o : Engine::current().allObjects(true))
        if (auto* r = o->getComponent<MeshRenderer>(); r && r->mesh() && r->mesh()->keepsOnlyOnGpu())
            out.push_back(r->mesh());
    return out;
}

// Desert 1 a second in, on a window of its own; the parameter: through OpenGL ES 3.0.
class LevelMeshOnGpu : public ::testing::TestWithParam<bool>, protected LowRaceWindow {
protected:
    void SetUp() override {
        open(kWidth, kHeight, GetParam());
        if (HasFatalFailure()) return;
        engine->runFrames(60);  // a second into the ride: the track is in view
    }
    void TearDown() override { close(); }
};

TEST_P(LevelMeshOnGpu, TheTrackIsHeldOnlyByTheGpuAndComesBackWhenTheBackendGoes) {
    const auto meshes = levelMeshes();
    ASSERT_GT(meshes.size(), 20u);
    const PixelImage first = draw();
    int drawn = 0;
    for (const auto& mesh : meshes) {
        if (!mesh->onlyOnGpu()) continue;
        ++drawn;
        EXPECT_TRUE(mesh->vertices().empty());
        EXPECT_TRUE(mesh->indices().empty());
        EXPECT_GT(mesh->triangleCount(), 0) << "the counts stay with the mesh";
    }
    EXPECT_GT(drawn, 10) << "the pieces in view are held by the GPU alone once drawn";

    useNewBackend();  // the old one reads its meshes back before its context goes
    for (const auto& mesh : meshes) {
        EXPECT_FALSE(mesh->onlyOnGpu());
        ASSERT_EQ(mesh->vertexCount(), static_cast<int>(mesh->vertices().size()));
        ASSERT_EQ(mesh->indexCount(), static_cast<int>(mesh->indices().size()));
        if (mesh->vertexCount() == 0) continue;  // nothing to draw, nothing held
        const Bounds kept = mesh->bounds(), read = boundsOfPoints(mesh->vertices());
        EXPECT_EQ(read.min, kept.min) << "the points read back span the box the mesh was built with";
        EXPECT_EQ(read.max, kept.max);
        for (std::uint32_t i : mesh->indices()) ASSERT_LT(i, mesh->vertices().size());
    }

    const PixelImage again = draw();
    ASSERT_EQ(again.width, first.width);
    ASSERT_EQ(again.height, first.height);
    EXPECT_TRUE(again.rgba == first.rgba) << "the same moment draws the same picture on the new backend";
    int heldAgain = 0;
    for (const auto& mesh : meshes) heldAgain += mesh->onlyOnGpu() ? 1 : 0;
    EXPECT_EQ(heldAgain, drawn) << "the new backend takes over the same pieces";
}

INSTANTIATE_TEST_SUITE_P(GlApis, LevelMeshOnGpu, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Gles3" : "DesktopGl"; });

}  // namespace
