#pragma once
// Ease curves: map a tween's linear progress t in [0, 1] to the eased progress.
// PingPong eases linearly; a tween given it loops back and forth when asked to (see Tween).

namespace engine {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine,
    InBack, OutBack,
    OutBounce,
    OutElastic,
    PingPong,
};

// The eased progress; evaluate(e, 0) == 0 and evaluate(e, 1) == 1 for every curve
// (Back and Elastic overshoot in between).
float evaluate(Ease ease, float t);

}  // namespace engine
