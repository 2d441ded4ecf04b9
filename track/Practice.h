#pragma once
// Practice: a counter for trying out buttons. AddSomeInteger starts counting up one per frame,
// ResetValue stops and resets it; each step is written to the debug log.
#include "engine/core/Component.h"

class Practice : public engine::Component {
public:
    float i = 1;
    bool isCLicking = false;

    void Update() override;
    void AddSomeInteger() { isCLicking = true; }
    void ResetValue();
};
