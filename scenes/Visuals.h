#pragma once
// The look of bikes, riders and tracks: meshes, colours and particle set-ups.
// Kept apart from the physical build so a bike or level reads as its physics.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"
#include "scenes/LevelBuilder.h"

namespace engine {
class ParticleSystem;
}

namespace scenes {

void addBoxVisual(engine::GameObject* o, engine::Vector3 size, engine::Color color);
void addBikeFrameVisual(engine::GameObject* body, engine::Vector3 size, engine::Color color);
void addWheelVisual(engine::GameObject* wheel, float radius, float width, engine::Color color);
void addCapsuleVisual(engine::GameObject* limb, float radius, float height, engine::Color color);
void configureDirt(engine::ParticleSystem& dirt);
void configureFlipBurst(engine::ParticleSystem& burst, engine::Color color);

engine::Color trackColor(Environment env);
void addTrackBoxVisual(engine::GameObject* piece, engine::Vector3 size, engine::Color color);
void addTrackProfileVisual(engine::GameObject* piece, const std::vector<engine::Vector2>& outline, float depth,
                           engine::Color color);
// Posts, a banner and the trigger tagged "Finish" at the finish point.
void buildFinishGate(engine::GameObject* finish, float depth);
// Sky, light colours and fog of an environment.
void applyEnvironment(Environment environment);
// Backdrop decoration for a level: hills, props and the far ground.
void addScenery(engine::GameObject* level, Environment env);

}  // namespace scenes
