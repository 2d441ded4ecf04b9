#pragma once
// PEDestoryTimed: a placeholder on particle objects; it does nothing.
#include "engine/core/Component.h"

class PEDestoryTimed : public engine::Component {
public:
    void Start() override {}
    void Update() override {}
};
