#pragma once
// CameraPostion: when it meets trigger objects of certain names, eases the chase camera to a
// new distance and sets its height and yaw offset.
#include <string>

#include "engine/core/Component.h"

class CameraPostion : public engine::Component {
public:
    float speed = 0;  // blend factor, grows by kBlendRate per second
    bool isTrigger = false;
    float newDistance = 0;

    static constexpr float kBlendRate = 0.05f;

    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    // The camera change for a trigger name; false for names that change nothing.
    bool retarget(const std::string& name);
};
