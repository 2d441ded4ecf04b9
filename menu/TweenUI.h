#pragma once
// TweenUI: animates its own UI rectangle each time its object is enabled: a move of the
// anchored position, a scale or a rotation from StartPoint to EndPoint. A position or scale
// tween whose ease is PingPong swings back and forth for ever; a rotation runs once.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/tween/Ease.h"

class TweenUI : public engine::Component {
public:
    enum class Type { Position = 0, Scale = 1, Rotation = 2 };

    engine::Vector3 StartPoint{0, 0, 0};
    engine::Vector3 EndPoint{0, 0, 0};
    float WaitTime = 0;
    float CompleteTime = 0.35f;
    Type ActionType = Type::Position;
    engine::Ease TweenType = engine::Ease::Linear;

    void OnEnable() override;
};
