// The render system without a window: what it hands the backend each frame, the overlay
// providers the UI draws through, the scene look (fog) and its reset between scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

// gtest builds a new fixture object for each test, so each test starts with its own engine and an
// empty scene holding just this camera.
class RenderSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::setEcho(false);
        GameObject* cam = GameObject::create("Main Camera");
        cam->setTag("MainCamera");
        // With no rotation set, the camera looks along +z from z = -10. Boxes near the origin are
        // in view, while one at z = -30 lies behind it.
        cam->transform()->setPosition({0, 2, -10});
        cam->addComponent<Camera>();
    }
    // Makes a one-unit cube with its own material and returns the renderer rather than the object,
    // so a test can compare the material's address with what was drawn.
    MeshRenderer* boxAt(const std::string& name, Vector3 p, Color c = Color::white()) {
        GameObject* go = GameObject::create(name);
        go->transform()->setPosition(p);
        Material m;
        m.color = c;
        return go->addComponent<MeshRenderer>(Mesh::box({1, 1, 1}), m);
    }
    RenderSystem& rs() { return engine.subsystem<RenderSystem>(); }

    // Being a member, the engine exists before SetUp creates the camera, and it outlives the test
    // body. Callbacks that capture a test's locals must therefore not be run by a tick after the
    // body returns.
    Engine engine;
};

}  // namespace

TEST_F(RenderSystemTest, NullBackendIsTheDefaultAndReportsA720pScreen) {
    EXPECT_TRUE(rs().headless());
    EXPECT_EQ(rs().screenWidth(), 1280);
    EXPECT_EQ(rs().screenHeight(), 720);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    PixelImage image;
    // The null backend has no pixels to hand over, so a capture must report failure rather than
    // return an empty image as a success.
    EXPECT_FALSE(rs().captureFrame(image));
    std::string error;
    EXPECT_FALSE(rs().saveScreenshot("/nonexistent/shot.png", &error));
    // The message has to name the backend, so that a failed screenshot in a headless run isn't
    // mistaken for a bad path.
    EXPECT_NE(error.find("null"), std::string::npos) << error;
}

TEST_F(RenderSystemTest, SubmitsVisibleActiveRenderersWithTheirOwnColours) {
    MeshRenderer* red = boxAt("red", {0, 0, 0}, Color::red());
    MeshRenderer* blue = boxAt("blue", {2, 0, 0}, Color::blue());
    MeshRenderer* hidden = boxAt("hidden", {-2, 0, 0});
    MeshRenderer* behind = boxAt("behind", {0, 0, -30});
    MeshRenderer* off = boxAt("off", {0, 1, 0});
    // Three different reasons not to be drawn are covered: an inactive object, a disabled
    // component and a box outside the view. The first two still stand in front of the camera, so
    // position alone would not drop them.
    hidden->gameObject()->setActive(false);
    off->setEnabled(false);
    // The colour changes after creation but before the tick, so the frame has to show the new
    // value and not the one given to boxAt.
    blue->setColor(Color{0, 0, 0.5f, 1});
    engine.tick(1.0f / 60);

    const RenderFrame& f = rs().lastFrame();
    ASSERT_TRUE(f.hasCamera);
    std::vector<const Material*> drawn;
    for (const MeshDraw& d : f.meshes) drawn.push_back(d.material);
    ASSERT_EQ(drawn.size(), 2u) << "inactive, disabled and off-screen renderers are not drawn";
    // Comparing addresses rather than colours proves that the draw refers to the renderer's own
    // material. It also fixes the order: red was created first and is drawn first.
    EXPECT_EQ(drawn[0], &red->material());
    EXPECT_EQ(drawn[1], &blue->material());
    EXPECT_EQ(drawn[1]->color, (Color{0, 0, 0.5f, 1}));
    EXPECT_EQ(red->material().color, Color::red()) << "each renderer owns its material";
    // Only the box behind the camera counts as culled. The inactive and the disabled one are left
    // out of the count, otherwise it would be 3.
    EXPECT_EQ(rs().stats().meshesCulled, 1);
    // Two cubes of 6 faces with 2 triangles each: 2 * 6 * 2 = 24.
    EXPECT_EQ(rs().stats().triangles, 24);
    EXPECT_NEAR(f.meshes[1].model.translation().x, 2, 1e-6f);
    (void)behind;
}

TEST_F(RenderSystemTest, LightComesFromTheFirstEnabledLightElseTheDefaultSun) {
    engine.tick(1.0f / 60);
    // Taken as a copy, since the next tick produces a new frame.
    const Vector3 sun = rs().lastFrame().light.direction;
    EXPECT_LT(sun.y, 0) << "the default sun shines downward";
    EXPECT_GT(sun.z, 0) << "from the camera's side of the scene";
    EXPECT_GT(sun.x, 0) << "from the left";

    GameObject* go = GameObject::create("Sun");
    // A light shines along its forward axis; turning +z by 90 degrees about x gives (0, -1, 0),
    // hence the -1 expected below.
    go->transform()->setEulerAngles({90, 0, 0});  // straight down
    Light* light = go->addComponent<Light>();
    light->setIntensity(0.7f);
    engine.tick(1.0f / 60);
    EXPECT_NEAR(rs().lastFrame().light.direction.y, -1, 1e-5f);
    EXPECT_FLOAT_EQ(rs().lastFrame().light.intensity, 0.7f);
}

TEST_F(RenderSystemTest, OverlayProvidersRunEveryFrameInOrderUntilRemoved) {
    std::vector<std::string> calls;
    int sizeW = 0, sizeH = 0;
    // The returned id is what removeOverlay needs later. The last argument is the sort order,
    // lower first, so -5 is drawn beneath 10.
    const int hud = rs().addOverlay(
        [&](UiDrawList& list, int w, int h) {
            calls.push_back("hud");
            sizeW = w;
            sizeH = h;
            // One quad is two triangles without shared vertices, which gives the 6 vertices
            // checked after the tick.
            list.addQuad(Texture::white().get(), {0, 0, 10, 10}, {0, 0, 1, 1}, Color::white());
        },
        10);
    rs().addOverlay([&](UiDrawList&, int, int) { calls.push_back("background"); }, -5);
    // It has the same order as the hud. Equal orders keep the sequence in which they were added,
    // so the popup comes after the hud.
    rs().addOverlay([&](UiDrawList&, int, int) { calls.push_back("popup"); }, 10);
    engine.tick(1.0f / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"background", "hud", "popup"}));
    EXPECT_EQ(sizeW, 1280);
    EXPECT_EQ(sizeH, 720);
    EXPECT_EQ(rs().overlay().vertices.size(), 6u);

    calls.clear();
    rs().removeOverlay(hud);
    engine.tick(1.0f / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"background", "popup"}));
    // With the hud gone nobody adds a quad. Any vertices found here would be left over from the
    // frame before.
    EXPECT_TRUE(rs().overlay().vertices.empty()) << "the list starts empty every frame";
}

// The expected values follow from start 20, end 120 and density 0.02. Linear at 70 gives (70 - 20)
// / (120 - 20) = 0.5, clamped to 0 and 1 outside the range. Exponential at 50 gives 1 - e^-(0.02 *
// 50) = 1 - e^-1. Squared at 10 gives 1 - e^-(0.2 * 0.2) = 1 - e^-0.04.
TEST_F(RenderSystemTest, FogFactorByMode) {
    struct Case {
        const char* what;
        bool on;
        FogMode mode;
        float distance;
        float expected;
    };
    RenderSettings s;
    s.fogStartDistance = 20;
    s.fogEndDistance = 120;
    s.fogDensity = 0.02f;
    // At distance 50 both exponential modes agree, because 1 squared is 1. The row at distance 10
    // is the one that tells them apart.
    const Case cases[] = {
        {"off", false, FogMode::Linear, 500, 0},
        {"linear before start", true, FogMode::Linear, 10, 0},
        {"linear halfway", true, FogMode::Linear, 70, 0.5f},
        {"linear past end", true, FogMode::Linear, 300, 1},
        {"exponential", true, FogMode::Exponential, 50, 1 - std::exp(-1.0f)},
        {"exponential squared", true, FogMode::ExponentialSquared, 50, 1 - std::exp(-1.0f)},
        {"exponential squared near", true, FogMode::ExponentialSquared, 10, 1 - std::exp(-0.04f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.fog = c.on;
        s.fogMode = c.mode;
        EXPECT_NEAR(s.fogFactor(c.distance), c.expected, 1e-5f);
    }
}

TEST_F(RenderSystemTest, FogSetDuringARaceIsGoneInTheNextScene) {
    // The scene builder is empty on purpose: it sets no fog itself, so whatever the settings hold
    // afterwards comes from the reset.
    SceneManager::addToBuild("Menu", [] {});
    RenderSettings::current().fog = true;
    RenderSettings::current().fogColor = Color{0.9f, 0.9f, 1, 1};
    engine.tick(1.0f / 60);
    EXPECT_TRUE(rs().lastFrame().settings.fog) << "the frame carries the scene's fog";
    SceneManager::loadScene(0);
    engine.tick(1.0f / 60);
    EXPECT_FALSE(RenderSettings::current().fog);
    // Compared with a freshly constructed value, so the test stays right if the default colour
    // changes.
    EXPECT_EQ(RenderSettings::current().fogColor, RenderSettings{}.fogColor);
}

TEST_F(RenderSystemTest, BlobShadowLiesOnTheGroundBelowAndFadesWithHeight) {
    GameObject* bike = GameObject::create("bike");
    auto* shadow = bike->addComponent<BlobShadow>();
    shadow->setMaxDistance(4);
    struct Case {
        float height;
        bool visible;
        float opacity;  // times the base opacity
    };
    // With a maximum distance of 4 the fade is (1 - height / 4) squared: 0.5 gives 0.875 * 0.875 =
    // 0.766 and 2 gives 0.25. Height 5 is beyond the reach, and -1 is below the ground at y = 0,
    // so neither has a shadow.
    const Case cases[] = {{0.5f, true, (1 - 0.125f) * (1 - 0.125f)}, {2, true, 0.25f}, {5, false, 0}, {-1, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        bike->transform()->setPosition({3, c.height, 1});
        engine.tick(1.0f / 60);
        EXPECT_EQ(shadow->visible(), c.visible);
        EXPECT_NEAR(shadow->currentOpacity(), shadow->opacity() * c.opacity, 1e-4f);
        // An invisible shadow must not reach the backend at all, not even as a draw with zero
        // opacity.
        EXPECT_EQ(rs().lastFrame().shadows.size(), c.visible ? 1u : 0u);
        if (c.visible) {
            EXPECT_NEAR(shadow->groundPoint().x, 3, 1e-5f);
            EXPECT_NEAR(shadow->groundPoint().y, 0, 1e-5f);
        }
    }
}

TEST_F(RenderSystemTest, BlobShadowFollowsThePhysicsGroundAndSkipsMaskedLayers) {
    // A raised deck (top at y = 2) over nothing: the shadow lies on the deck, and off its
    // edge there is no shadow at all (no ground plane is assumed once physics exists).
    GameObject* deck = GameObject::create("deck");
    deck->transform()->setPosition({0, 1.5f, 0});
    // The deck is 10 long and centred on x = 0, so it ends at x = 5; the last case, at x = 8, is
    // past it.
    deck->addComponent<BoxCollider>()->setSize({10, 1, 4});
    GameObject* prop = GameObject::create("prop");
    // The prop stands on the deck with its top at y = 3. If the mask were ignored, the shadow
    // under x = 3 would lie at 3 instead of 2.
    prop->setLayer(5);
    prop->transform()->setPosition({3, 2.5f, 0});
    prop->addComponent<BoxCollider>()->setSize({1, 1, 1});

    GameObject* bike = GameObject::create("bike");
    auto* shadow = bike->addComponent<BlobShadow>();
    // Every bit except bit 5, so all layers but the prop's receive the shadow.
    shadow->setLayerMask(~(1u << 5));
    // Shadows see the world as the last physics step left it: a frame too short for a step
    // has not built the deck yet, and drawing must not build it out of the step's order.
    bike->transform()->setPosition({-2, 3, 0});
    engine.tick(1.0f / 60);
    EXPECT_FALSE(shadow->visible()) << "the deck is not in the world before its first step";
    engine.tick(1.0f / 60);  // the frame holding the first step
    struct Case {
        const char* what;
        Vector3 at;
        bool visible;
        float groundY;
    };
    const Case cases[] = {
        {"over the deck", {-2, 3, 0}, true, 2},
        {"over a prop on a masked layer", {3, 4, 0}, true, 2},
        {"past the deck's end", {8, 3, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bike->transform()->setPosition(c.at);
        engine.tick(1.0f / 60);
        EXPECT_EQ(shadow->visible(), c.visible);
        if (c.visible) {
            EXPECT_NEAR(shadow->groundPoint().y, c.groundY, 1e-3f);
            EXPECT_NEAR(shadow->groundNormal().y, 1, 1e-3f);
        }
    }
}

TEST_F(RenderSystemTest, DebugRaysShowForOneFrameOnlyWhenTurnedOn) {
    Debug::drawRay({1, 2, 3}, {0, -1, 0}, Color::red());
    engine.tick(1.0f / 60);
    EXPECT_TRUE(rs().lastFrame().debugLines.empty()) << "players never see debug rays";
    // Rays must be drained even while hidden, otherwise they would pile up and all appear at once
    // when the display is turned on.
    EXPECT_TRUE(Debug::takeRays().empty()) << "the renderer takes them every frame anyway";

    rs().setDebugRaysVisible(true);
    Debug::drawRay({1, 2, 3}, {0, -1, 0}, Color::red());
    engine.tick(1.0f / 60);
    ASSERT_EQ(rs().lastFrame().debugLines.size(), 1u);
    // The second argument of drawRay is a direction, not an end point: (1, 2, 3) + (0, -1, 0) =
    // (1, 1, 3).
    EXPECT_EQ(rs().lastFrame().debugLines[0].to, (Vector3{1, 1, 3}));
    engine.tick(1.0f / 60);
    EXPECT_TRUE(rs().lastFrame().debugLines.empty()) << "a ray lasts one frame";
}
