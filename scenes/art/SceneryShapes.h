#pragma once
// The low-poly shapes the backdrop is made of, and the props built from them. Each prop is
// appended to a SceneryBatch at its place; none of them carries a collider.
#include <functional>
#include <random>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/Mesh.h"
#include "scenes/art/SceneryBatch.h"

namespace scenes {

// Shapes of unit size, centred on the origin (a frustum's base at y = 0).
const engine::Mesh& unitBox();
const engine::Mesh& unitSphere();  // a coarse one: reads as a rock or a mound
// A truncated cone standing on y = 0, one unit high, base radius 1, top radius `topRadius`.
const engine::Mesh& frustum(float topRadius, int sides);

// A roof-like prism: a gable running along x, `size` the box it fills, standing on y = 0.
void addGable(SceneryBatch& batch, engine::Vector3 at, engine::Vector3 size, engine::Color color);
// An upright box standing on y = at.y (at is the middle of its base).
void addBlock(SceneryBatch& batch, engine::Vector3 at, engine::Vector3 size, engine::Color color,
              float yawDegrees = 0);

struct Rng {
    explicit Rng(unsigned seed) : engine(seed) {}
    float range(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(engine); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine); }
    std::minstd_rand engine;
};

// Desert
void addMesa(SceneryBatch& batch, engine::Vector3 base, float width, float height, Rng& rng);
void addRock(SceneryBatch& batch, engine::Vector3 base, float size, Rng& rng);
void addCactus(SceneryBatch& batch, engine::Vector3 base, float height, Rng& rng);
// Snow
void addPine(SceneryBatch& batch, engine::Vector3 base, float height, Rng& rng);
void addDrift(SceneryBatch& batch, engine::Vector3 base, float size, Rng& rng);
void addCabin(SceneryBatch& batch, engine::Vector3 base, float yawDegrees, Rng& rng);
void addMountain(SceneryBatch& batch, engine::Vector3 base, float width, float height, Rng& rng);
// Ship
void addContainerStack(SceneryBatch& batch, engine::Vector3 base, int high, Rng& rng);
void addCrane(SceneryBatch& batch, engine::Vector3 base, float height);
void addFunnel(SceneryBatch& batch, engine::Vector3 base, float height);
void addBridgeHouse(SceneryBatch& batch, engine::Vector3 base);
// A rail along x from `fromX` to `toX` at `z`, posts every 2 m on the line `deckAt(x)`.
void addRailing(SceneryBatch& batch, float fromX, float toX, float z, const std::function<float(float)>& deckAt,
                engine::Color color);

}  // namespace scenes
