// Building a track piece's mesh from a long curve: the cost grows with the number of points.
// A level's curves are capped at 5000 points (20000 in all); the larger sizes show the cost
// stays linear beyond that. And the memory a ridden level's meshes keep.
//
//   BM_MeshExtrudeProfile/<points>  a rolling curve of that many points, extruded 6 m deep
//   BM_RiddenLevelMeshes            builds Desert 1 with its backdrop; counters: the bytes its
//                                   meshes keep (kept_MB) and the bytes they fill (filled_MB)
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "scenes/builders/LevelBuilder.h"

namespace {

void BM_MeshExtrudeProfile(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<engine::Vector2> profile;
    for (int i = 0; i < n; ++i) profile.push_back({i * 0.1f, 2 + std::sin(i * 0.05f)});
    for (auto _ : state) benchmark::DoNotOptimize(engine::Mesh::extrudeProfile(profile, 6, 0));
    state.SetComplexityN(n);
}
BENCHMARK(BM_MeshExtrudeProfile)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond)->Complexity();


// Stands in for a window, so the level builds its backdrop as it does when ridden on screen.
class DrawingBackend : public engine::RenderBackend {
public:
    const char* name() const override { return "bench drawing"; }
    int width() const override { return 1280; }
    int height() const override { return 720; }
    void draw(const engine::RenderFrame&) override {}
};

void BM_RiddenLevelMeshes(benchmark::State& state) {
    engine::Debug::setEcho(false);
    engine::Prefs::Scope profile(engine::PrefStore::openInMemory());
    double kept = 0, filled = 0;
    for (auto _ : state) {
        engine::Engine engine;
        engine.subsystem<engine::RenderSystem>().setBackend(std::make_unique<DrawingBackend>());
        engine::GameObject* level = scenes::buildLevel("desert/1");
        level->setActive(false);
        level->setActive(true);
        kept = filled = 0;
        std::function<void(engine::Transform*)> visit = [&](engine::Transform* t) {
            if (auto* r = t->gameObject()->getComponent<engine::MeshRenderer>(); r && r->mesh()) {
                const engine::Mesh& m = *r->mesh();
                kept += static_cast<double>(m.vertices().capacity() * sizeof(engine::MeshVertex) + m.indices().capacity() * 4);
                filled += static_cast<double>(m.vertices().size() * sizeof(engine::MeshVertex) + m.indices().size() * 4);
            }
            for (int i = 0; i < t->childCount(); ++i) visit(t->getChild(i));
        };
        visit(level->transform());
    }
    state.counters["kept_MB"] = kept / (1 << 20);
    state.counters["filled_MB"] = filled / (1 << 20);
}
BENCHMARK(BM_RiddenLevelMeshes)->Unit(benchmark::kMillisecond);

}  // namespace
