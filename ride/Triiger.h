#pragma once
// Triiger: advances the view of the multi-view camera when the finish passes through it.
#include "engine/core/Component.h"
#include "ride/MultiViewCamera.h"

class Triiger : public engine::Component {
public:
    engine::Ref<MultiViewCamera> camera;

    void Start() override { camera = engine::GameObject::findObjectOfType<MultiViewCamera>(); }
    void OnTriggerEnter(engine::Collider* other) override;
};
