// The garage camera glides toward the showroom pose or the current category's close-up.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "garage/BIkeUpgradeUI.h"
#include "garage/StoreCamera.h"

using namespace engine;

namespace {

// The angle in degrees between two unit quaternions, twice the arc cosine of their dot product.
// The absolute value makes q and -q, which are the same orientation, 0 degrees apart. The clamp is
// needed because rounding can lift the dot just above 1, where acos gives NaN.
float turnBetween(Quaternion a, Quaternion b) {
    const float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2 * std::acos(std::min(1.0f, dot)) * 57.29578f;
}

TEST(StoreCameraTest, GlidesTowardThePoseThatIsMoveChooses) {
    Engine engine;
    GameObject* showroom = GameObject::create("showroom");
    showroom->transform()->setPositionAndRotation({0, 2, -5}, Quaternion::euler(10, 0, 0));
    std::vector<Ref<Transform>> poses;
    for (int i = 0; i < 5; ++i) {
        GameObject* p = GameObject::create("pose");
        p->transform()->setPositionAndRotation({static_cast<float>(i), 1, -2}, Quaternion::euler(0, 20.0f * i, 0));
        poses.push_back(p->transform());
    }
    GameObject* camObject = GameObject::create("camera");
    auto* cam = camObject->addComponent<StoreCamera>();
    cam->origionalCamPos = showroom->transform();
    cam->camTrans = poses;
    cam->camSpeed = 3;

    struct Case {
        bool isMove;
        int category;
        Transform* goal;
    };
    // The second case keeps category 3 but turns isMove off, so it shows that the category is
    // ignored then. Each case starts from the pose where the one before ended.
    const Case cases[] = {{true, 3, poses[3].get()}, {false, 3, showroom->transform()}, {true, 1, poses[1].get()},
                          {true, 4, poses[4].get()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.isMove) + " " + std::to_string(c.category));
        StoreCamera::isMove = c.isMove;
        BIkeUpgradeUI::upgradeType = c.category;
        const Vector3 p0 = camObject->transform()->position();
        engine.runFrames(1, 0.1f);
        const Vector3 expected = p0 + (c.goal->position() - p0) * 0.3f;  // t = 3 × 0.1
        EXPECT_LT((camObject->transform()->position() - expected).magnitude(), 1e-4f);
        // Each frame leaves 0.7 of the remaining distance, and 0.7 to the power 120 is about
        // 1e-19, so the camera has arrived within float precision.
        engine.runFrames(120, 0.1f);
        EXPECT_LT((camObject->transform()->position() - c.goal->position()).magnitude(), 1e-4f);
        EXPECT_LT(turnBetween(camObject->transform()->rotation(), c.goal->rotation()), 0.1f);
    }

    // A category without a pose leaves the camera where it is.
    BIkeUpgradeUI::upgradeType = 7;
    // isMove is still true from the last case, and index 7 lies past the five entries of camTrans.
    const Vector3 here = camObject->transform()->position();
    engine.runFrames(5, 0.1f);
    EXPECT_EQ(camObject->transform()->position(), here);
}

TEST(StoreCameraTest, NlerpTakesTheShortWayAndStaysUnitLength) {
    const Quaternion a = Quaternion::euler(0, 10, 0);
    const Quaternion b = Quaternion::euler(0, 350, 0);
    // The dot products of a with b and with negB have opposite signs, so one of the two targets
    // needs its sign flipped before blending. Without the flip, the halfway point would face 180
    // degrees instead of 0.
    const Quaternion negB{-b.x, -b.y, -b.z, -b.w};  // the same orientation
    for (const Quaternion& target : {b, negB}) {
        const Quaternion half = StoreCamera::nlerp(a, target, 0.5f);
        EXPECT_NEAR(half.x * half.x + half.y * half.y + half.z * half.z + half.w * half.w, 1, 1e-5f);
        EXPECT_LT(turnBetween(half, Quaternion::identity()), 0.1f) << "halfway between 10 and -10 degrees is 0";
    }
}

}  // namespace
