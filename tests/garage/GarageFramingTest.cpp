// The garage camera frames each bike in the band its screen leaves free: on the store between the
// bike's name and badge above and the row of bike buttons below, on the upgrade screen between
// the category tabs and the part slots, for every pose (the showroom and the five close-ups) and
// every bike, with every part level it can wear.
#include "tests/menu/MenuSceneFixture.h"

#include <algorithm>
#include <limits>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "garage/BIkeUpgradeUI.h"
#include "garage/BikeUI.h"
#include "garage/StoreCamera.h"

using namespace engine;

namespace {

struct Span {
    float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
    void add(float v) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
};

// How high on the screen (0 bottom, 1 top) the model reaches, and how far across, from `pose`.
struct Seen {
    Span x, y;
};
Seen seenFrom(Camera& camera, Transform* pose, GameObject* model) {
    camera.transform()->setPositionAndRotation(pose->position(), pose->rotation());
    Seen seen;
    for (GameObject* o : GameObject::allLoaded(true)) {
        if (o->destroyed() || !o->transform()->isChildOf(model->transform())) continue;
        const auto* renderer = o->getComponent<MeshRenderer>();
        if (!renderer || !renderer->mesh()) continue;
        const Bounds b = renderer->mesh()->bounds();
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 local{corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y,
                                corner & 4 ? b.max.z : b.min.z};
            const Vector3 v = camera.worldToViewportPoint(o->transform()->transformPoint(local));
            seen.x.add(v.x);
            seen.y.add(v.y);
        }
    }
    return seen;
}

class GarageFraming : public menutest::MenuSceneTest {
protected:
    GarageFraming() { Prefs::setInt(ProfileKeys::ShowName, 1); }

    // A widget's bottom or top edge as a fraction of the screen's height.
    float bottomOf(const Component* widget) {
        return widget->getComponent<RectTransform>()->screenRect().y / ui().screenSize().y;
    }
    float topOf(const Component* widget) {
        const Rect r = widget->getComponent<RectTransform>()->screenRect();
        return (r.y + r.height) / ui().screenSize().y;
    }
    UiSystem& ui() { return engine.subsystem<UiSystem>(); }
};

TEST_F(GarageFraming, EveryPoseShowsTheWholeBikeBetweenTheScreensWidgets) {
    ui().setScreenSize({1280, 720});
    MainmenuController& menu = openMenu();
    menu.OpenBikeScreen();
    engine.runFrames(1);
    BikeUI* store = BikeUI::instance.get();
    ASSERT_NE(store, nullptr);
    StoreCamera* rig = GameObject::findObjectOfType<StoreCamera>();
    ASSERT_NE(rig, nullptr);
    Camera* camera = rig->getComponent<Camera>();
    ASSERT_EQ(camera->aspect(), 16.0f / 9.0f) << "the headless screen is a 16:9 one";

    // The store: under the selected-bike marker, above the bike buttons.
    const float storeTop = bottomOf(store->selectedImg.get());
    float storeBottom = 0;
    for (const Ref<Button>& b : store->bikeButton) storeBottom = std::max(storeBottom, topOf(b.get()));

    menu.OpenBikeUpgrades();
    engine.runFrames(1);
    BIkeUpgradeUI* upgrades = BIkeUpgradeUI::instance.get();
    ASSERT_NE(upgrades, nullptr);
    float tabsBottom = 1, slotsTop = 0;
    for (const Ref<Button>& t : upgrades->upgradesButton) tabsBottom = std::min(tabsBottom, bottomOf(t.get()));
    for (const Ref<Button>& s : upgrades->upgradeButtons) slotsTop = std::max(slotsTop, topOf(s.get()));
    ASSERT_LT(slotsTop, tabsBottom);

    struct Pose {
        const char* name;
        Transform* pose;
        float bottom, top;  // the free band
    };
    const Pose poses[] = {
        {"showroom", rig->origionalCamPos.get(), storeBottom, storeTop},
        {"body", rig->camTrans[0].get(), slotsTop, tabsBottom},
        {"engine", rig->camTrans[1].get(), slotsTop, tabsBottom},
        {"front fork", rig->camTrans[2].get(), slotsTop, tabsBottom},
        {"rear fork", rig->camTrans[3].get(), slotsTop, tabsBottom},
        {"wheels", rig->camTrans[4].get(), slotsTop, tabsBottom},
    };
    for (int bike = 0; bike < static_cast<int>(store->bike.size()); ++bike) {
        GameObject* model = store->bike[bike].model.get();
        ASSERT_NE(model, nullptr);
        for (const Pose& p : poses) {
            const Seen seen = seenFrom(*camera, p.pose, model);
            const std::string what = std::string(p.name) + " pose, bike " + std::to_string(bike);
            EXPECT_GE(seen.y.low, p.bottom) << what << ": the bike's bottom is under the widgets below it";
            EXPECT_LE(seen.y.high, p.top) << what << ": the bike's top is under the widgets above it";
            EXPECT_GE(seen.x.low, 0.0f) << what << ": cut off at the left";
            EXPECT_LE(seen.x.high, 1.0f) << what << ": cut off at the right";
        }
    }
}

}  // namespace
