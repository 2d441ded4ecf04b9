#pragma once
// The look of bikes, riders and tracks: meshes, colours and particle set-ups.
// Kept apart from the physical build so a bike or level reads as its physics.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"
#include "scenes/art/EnvironmentLook.h"
#include "scenes/art/FinishArch.h"
#include "scenes/art/LevelScenery.h"

namespace engine {
class ParticleSystem;
class MeshRenderer;
}

namespace scenes {

void addBoxVisual(engine::GameObject* o, engine::Vector3 size, engine::Color color);
void addBikeFrameVisual(engine::GameObject* body, engine::Vector3 size, engine::Color color);
void addWheelVisual(engine::GameObject* wheel, float radius, float width, engine::Color color);
void addCapsuleVisual(engine::GameObject* limb, float radius, float height, engine::Color color);
void configureDirt(engine::ParticleSystem& dirt);
void configureFlipBurst(engine::ParticleSystem& burst, engine::Color color);

void addTrackBoxVisual(engine::GameObject* piece, engine::Vector3 size, engine::Color color);
void addTrackProfileVisual(engine::GameObject* piece, const std::vector<engine::Vector2>& outline, float depth,
                           engine::Color color);
// A riding surface along `profile`, solid down to `baseY`.
void addTrackSurfaceVisual(engine::GameObject* piece, const std::vector<engine::Vector2>& profile, float depth,
                           float baseY, engine::Color color);
// A checkpoint gate's posts and its signal light (returned; it carries the light's renderer).
engine::GameObject* addCheckpointGateVisual(engine::GameObject* gate, float depth);
// A checkpoint volume's flag; its renderer is recoloured when the checkpoint is reached.
engine::MeshRenderer* addCheckpointFlagVisual(engine::GameObject* volume);
void configureFireworks(engine::ParticleSystem& fireworks);

}  // namespace scenes
