// Building a track piece's mesh from a long curve: the cost grows with the number of points.
// A level's curves are capped at 5000 points (20000 in all); the larger sizes show the cost
// stays linear beyond that.
//
//   BM_MeshExtrudeProfile/<points>  a rolling curve of that many points, extruded 6 m deep
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/render/Mesh.h"

namespace {

void BM_MeshExtrudeProfile(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<engine::Vector2> profile;
    for (int i = 0; i < n; ++i) profile.push_back({i * 0.1f, 2 + std::sin(i * 0.05f)});
    for (auto _ : state) benchmark::DoNotOptimize(engine::Mesh::extrudeProfile(profile, 6, 0));
    state.SetComplexityN(n);
}
BENCHMARK(BM_MeshExtrudeProfile)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
