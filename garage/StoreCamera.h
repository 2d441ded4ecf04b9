#pragma once
// StoreCamera: the garage camera. It glides every frame toward the showroom pose, or, while
// `isMove` is set, toward the close-up pose of the upgrade category in use.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class StoreCamera : public engine::Component {
public:
    // One close-up pose per upgrade category (0 body, 1 engine, 2 front fork, 3 rear fork, 4 wheels).
    std::vector<engine::Ref<engine::Transform>> camTrans;
    engine::Ref<engine::Transform> origionalCamPos;  // the showroom pose
    float camSpeed = 2;                              // per second

    // True: aim at the current category's close-up; false: at the showroom pose.
    inline static bool isMove = false;

    void Update() override;

    // A normalised linear interpolation of two orientations, the short way round.
    static engine::Quaternion nlerp(engine::Quaternion a, engine::Quaternion b, float t);
};
