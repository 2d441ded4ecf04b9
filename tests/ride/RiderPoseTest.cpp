// The seated rider moves with the ride, measured on the real bikes against their frames:
// leaning back lifts the rider back on straighter arms, leaning forward crouches him
// over the bars, a landing sinks the hips (knees and elbows bend) and they come back up, and a
// rider left alone keeps the pose he was built in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "records/RideInputScript.h"
#include "ride/Motorcycle_Controller.h"
#include "tests/ride/RideFixture.h"

using namespace engine;

namespace {

// The rider's pose after one ridden step, in the frame's space (x forward, y up).
struct Pose {
    float seconds = 0;
    Vector3 hip, shoulder, hand;
    float knee = 0, elbow = 0;  // hinge angles, degrees
    float sag = 0, spineTarget = 0, vy = 0;  // sag: metres the hips' target is pulled down
};

Transform* limb(const Motorcycle_Controller& c, const char* name) {
    return c.transform()->getChild(0)->find(name);
}

// A limb's end point: its capsule runs along local y, `from` at -y, `to` at +y.
Vector3 limbEnd(Transform* t, float side) {
    const auto* capsule = t->gameObject()->getComponent<CapsuleCollider>();
    const float half = (capsule->height() - 2 * capsule->radius()) / 2;
    return t->transformPoint({0, side * half, 0});
}

float hingeAngle(Transform* t) {
    const auto* h = t->gameObject()->getComponent<HingeJoint>();
    return h ? h->angle() : 0;
}

class RiderPoseTest : public RideFixture {
protected:
    std::vector<Pose> ridePoses(const std::string& bike, const std::string& level, const std::string& input,
                                harness::RideReport* report = nullptr) {
        std::vector<Pose> poses;
        harness::RideOptions options = shortRide(bike, level, input);
        options.afterFrame = [&poses](long long steps) {
            const Motorcycle_Controller* c = Motorcycle_Controller::instance.get();
            if (!c || !c->body || Motorcycle_Controller::crashed) return;
            const Transform* frame = c->body->transform();
            Pose p;
            p.seconds = static_cast<float>(steps) * Time::fixedDeltaTime();
            p.hip = frame->inverseTransformPoint(limb(*c, "pelvis")->position());
            p.shoulder = frame->inverseTransformPoint(limbEnd(limb(*c, "upperArmLeft"), -1));
            p.hand = frame->inverseTransformPoint(limbEnd(limb(*c, "lowerArmLeft"), 1));
            p.knee = hingeAngle(limb(*c, "lowerLegLeft"));
            p.elbow = hingeAngle(limb(*c, "lowerArmLeft"));
            p.vy = c->body->velocity().y;
            if (c->pose) p.sag = c->pose->landingDrop();
            if (auto* spine = limb(*c, "torso")->gameObject()->getComponent<HingeJoint>())
                p.spineTarget = spine->spring().targetPosition;
            poses.push_back(p);
        };
        const harness::RideReport r = harness::runRide(options);
        if (report) *report = r;
        return poses;
    }
};

// The mean pose over the last `window` seconds.
Pose settled(const std::vector<Pose>& poses, float window = 0.25f) {
    Pose m;
    int n = 0;
    const float from = poses.back().seconds - window;
    for (const Pose& p : poses) {
        if (p.seconds < from) continue;
        m.hip = m.hip + p.hip;
        m.shoulder = m.shoulder + p.shoulder;
        m.hand = m.hand + p.hand;
        m.knee += p.knee;
        m.elbow += p.elbow;
        ++n;
    }
    const float k = 1.0f / static_cast<float>(n);
    m.hip = m.hip * k;
    m.shoulder = m.shoulder * k;
    m.hand = m.hand * k;
    m.knee *= k;
    m.elbow *= k;
    return m;
}

float reach(const Pose& p) { return (p.hand - p.shoulder).magnitude(); }

const char* const kBikes[] = {"trial", "cub", "scrambler", "enduro", "raptor"};

TEST_F(RiderPoseTest, LeaningBackSitsBackAndLeaningForwardCrouchesOverTheBars) {
    for (const char* bike : kBikes) {
        const Pose neutral = settled(ridePoses(bike, "test/flat", "throttle 1.5; none 1.5"));
        const Pose back = settled(ridePoses(bike, "test/flat", "throttle 1.5; back 1.5"));
        const Pose forward = settled(ridePoses(bike, "test/flat", "throttle 1.5; forward 1.5"));
        SCOPED_TRACE(bike);
        EXPECT_GT(back.hip.y, neutral.hip.y + 0.05f) << "leaning back lifts the hips off the seat";
        EXPECT_LT(back.shoulder.x, neutral.shoulder.x - 0.02f) << "and the chest back";
        EXPECT_GT(reach(back), reach(neutral) + 0.1f) << "on straighter arms";
        EXPECT_LT(forward.hip.y, neutral.hip.y - 0.05f) << "leaning forward sinks the hips";
        EXPECT_LT(forward.shoulder.y, neutral.shoulder.y - 0.05f) << "crouched";
        EXPECT_LT(reach(forward), reach(neutral) - 0.05f) << "elbows bent over the bars";
    }
}

TEST_F(RiderPoseTest, ALandingBendsTheKneesAndElbowsAndTheRiderComesBackUp) {
    for (const char* bike : {"trial", "scrambler"}) {
        harness::RideReport report;
        const std::vector<Pose> poses = ridePoses(bike, "test/kicker", "throttle 3.6; none 4", &report);
        SCOPED_TRACE(bike);
        ASSERT_EQ(report.outcome, "timeout") << report.crashCause;
        // The touchdown: the frame's fastest fall, off the kicker, ends there.
        std::size_t touchdown = 0;
        for (std::size_t i = 0; i < poses.size(); ++i)
            if (poses[i].vy < poses[touchdown].vy) touchdown = i;
        ASSERT_LT(poses[touchdown].vy, -3) << "the bike flew off the kicker and fell back";
        // Riding on level ground before the kicker, and 2 s after the touchdown.
        std::vector<Pose> riding;
        for (const Pose& p : poses)
            if (p.seconds > 2.5f && p.seconds < 3.0f) riding.push_back(p);
        ASSERT_FALSE(riding.empty());
        const Pose before = settled(riding);
        Pose lowest = poses[touchdown];
        for (std::size_t i = touchdown; i < poses.size() && poses[i].seconds < poses[touchdown].seconds + 0.4f; ++i)
            if (poses[i].hip.y < lowest.hip.y) lowest = poses[i];
        ASSERT_LT(poses[touchdown].seconds + 2, poses.back().seconds);
        const Pose recovered = settled(poses, 0.3f);
        EXPECT_LT(lowest.hip.y, before.hip.y - 0.04f) << "the hips sink on the landing";
        EXPECT_GT(lowest.sag, 0.04f) << "the sag pulls them down";
        EXPECT_GT(std::fabs(lowest.knee - before.knee), 8) << "the knees give";
        EXPECT_GT(std::fabs(lowest.elbow - before.elbow), 8) << "the elbows give";
        EXPECT_NEAR(recovered.hip.y, before.hip.y, 0.02f) << "and the rider comes back up";
        EXPECT_NEAR(recovered.knee, before.knee, 5);
        EXPECT_EQ(poses.back().sag, 0) << "the sag has eased out";
    }
}

TEST_F(RiderPoseTest, ARiderLeftAloneKeepsTheBuiltPose) {
    const std::vector<Pose> poses = ridePoses("trial", "test/flat", "none 2; throttle 3");
    for (const Pose& p : poses) {
        EXPECT_EQ(p.sag, 0) << p.seconds;
        EXPECT_EQ(p.spineTarget, 0) << p.seconds;
    }
    ASSERT_FALSE(poses.empty());
}

}  // namespace
