// Cameras and the axis mapping: the world is left-handed (x right, y up, z into the screen)
// and the chase camera sits at -z looking +z. Both the engine-side projection and the GL
// backend's mirrored matrices must put a point to the right of the bike on the right of the
// screen, a point above it at the top, and keep what is in front visible.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/GlMatrices.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {

struct Ndc {
    float x, y, z, w;
    bool visible() const { return w > 0 && std::fabs(x) <= 1 && std::fabs(y) <= 1 && z >= -1 && z <= 1; }
};

Ndc project(const Matrix4x4& m, Vector3 p) {
    const float x = m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3);
    const float y = m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3);
    const float z = m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3);
    const float w = m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3);
    return {x / w, y / w, z / w, w};
}

class RenderCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::setEcho(false);
        GameObject* go = GameObject::create("Main Camera");
        go->setTag("MainCamera");
        go->transform()->setPosition({0, 0, -10});
        camera = go->addComponent<Camera>();
    }
    RenderCamera renderCamera() const {
        RenderCamera rc;
        rc.worldToCamera = camera->worldToCameraMatrix();
        rc.fieldOfView = camera->fieldOfView();
        rc.nearClip = camera->nearClipPlane();
        rc.farClip = camera->farClipPlane();
        rc.orthographic = camera->orthographic();
        rc.orthographicSize = camera->orthographicSize();
        return rc;
    }
    Matrix4x4 glViewProjection() const {
        const RenderCamera rc = renderCamera();
        return gl::projectionMatrix(rc, camera->aspect()) * gl::viewMatrix(rc);
    }

    Engine engine;
    Camera* camera = nullptr;
};

struct AxisCase {
    const char* what;
    Vector3 point;
    int screenX;  // -1 left of centre, 0 centre, +1 right
    int screenY;  // -1 below, 0 centre, +1 above
    bool visible;
};

const AxisCase kAxisCases[] = {
    {"the origin, straight ahead", {0, 0, 0}, 0, 0, true},
    {"a point at +x", {3, 0, 0}, 1, 0, true},
    {"a point at -x", {-3, 0, 0}, -1, 0, true},
    {"a point at +y", {0, 3, 0}, 0, 1, true},
    {"a point at -y", {0, -3, 0}, 0, -1, true},
    {"far ahead on +z", {0, 0, 400}, 0, 0, true},
    {"behind the camera", {0, 0, -20}, 0, 0, false},
    {"beyond the far plane", {0, 0, 1200}, 0, 0, false},
};

int side(float v, float centre) { return v > centre + 1e-4f ? 1 : (v < centre - 1e-4f ? -1 : 0); }

}  // namespace

TEST_F(RenderCameraTest, ViewportPointsFollowTheWorldAxes) {
    for (const AxisCase& c : kAxisCases) {
        SCOPED_TRACE(c.what);
        const Vector3 v = camera->worldToViewportPoint(c.point);
        const bool inFront = v.z > camera->nearClipPlane() && v.z < camera->farClipPlane();
        EXPECT_EQ(inFront && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1, c.visible);
        if (!c.visible) continue;
        EXPECT_EQ(side(v.x, 0.5f), c.screenX);
        EXPECT_EQ(side(v.y, 0.5f), c.screenY);
    }
}

TEST_F(RenderCameraTest, GlBackendMatricesMirrorZButKeepTheScreenMapping) {
    const Matrix4x4 vp = glViewProjection();
    for (const AxisCase& c : kAxisCases) {
        SCOPED_TRACE(c.what);
        const Ndc n = project(vp, c.point);
        EXPECT_EQ(n.visible(), c.visible);
        if (!c.visible) continue;
        EXPECT_EQ(side(n.x, 0), c.screenX);
        EXPECT_EQ(side(n.y, 0), c.screenY);
        // The engine-side projection and the GL one agree on where the point lands.
        const Vector3 v = camera->worldToViewportPoint(c.point);
        EXPECT_NEAR(v.x, n.x * 0.5f + 0.5f, 1e-4f);
        EXPECT_NEAR(v.y, n.y * 0.5f + 0.5f, 1e-4f);
    }
    // Nearer points get smaller depth values, so the depth test keeps the nearer surface.
    EXPECT_LT(project(vp, {0, 0, 0}).z, project(vp, {0, 0, 50}).z);
}

TEST_F(RenderCameraTest, FacesTowardTheCameraAreClockwiseOnScreenUnderTheGlMatrices) {
    // The backend culls with glFrontFace(GL_CW): the box side facing the camera must come out
    // clockwise in GL's window space (y up) and the far side counter-clockwise.
    const Matrix4x4 vp = glViewProjection();
    const auto box = Mesh::box({2, 2, 2});
    const auto& vs = box->vertices();
    const auto& is = box->indices();
    int front = 0, back = 0;
    for (std::size_t i = 0; i < is.size(); i += 3) {
        const Ndc a = project(vp, vs[is[i]].position), b = project(vp, vs[is[i + 1]].position),
                  c = project(vp, vs[is[i + 2]].position);
        const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        const float facing = vs[is[i]].normal.z;
        if (facing < -0.99f) {
            EXPECT_LT(area, 0) << "front face triangle " << i / 3 << " must be clockwise";
            ++front;
        } else if (facing > 0.99f) {
            EXPECT_GT(area, 0) << "back face triangle " << i / 3 << " must be counter-clockwise";
            ++back;
        }
    }
    EXPECT_EQ(front, 2);
    EXPECT_EQ(back, 2);
}

TEST_F(RenderCameraTest, ATurnedCameraStillSeesWhatIsInFrontOfIt) {
    // A side view: the camera at +x looking back along -x (yaw 270).
    camera->transform()->setPosition({20, 1, 0});
    camera->transform()->setEulerAngles({0, 270, 0});
    const Matrix4x4 vp = glViewProjection();
    EXPECT_TRUE(project(vp, {0, 1, 0}).visible());
    EXPECT_FALSE(project(vp, {40, 1, 0}).visible());
    // Looking along -x, the world's +z is on the right of the screen.
    EXPECT_GT(project(vp, {0, 1, 3}).x, 0);
    EXPECT_GT(camera->worldToViewportPoint({0, 1, 3}).x, 0.5f);
}

TEST_F(RenderCameraTest, ScreenPointsAndRaysRoundTrip) {
    camera->transform()->setPosition({2, 3, -8});
    camera->transform()->lookAt(Vector3{5, 1, 4});
    for (Vector2 px : {Vector2{640, 360}, Vector2{10, 700}, Vector2{1270, 5}}) {
        const CameraRay ray = camera->screenPointToRay(px);
        EXPECT_NEAR(ray.direction.magnitude(), 1, 1e-5f);
        const Vector3 back = camera->worldToScreenPoint(ray.getPoint(25));
        EXPECT_NEAR(back.x, px.x, 0.05f);
        EXPECT_NEAR(back.y, px.y, 0.05f);
        EXPECT_GT(back.z, 0);
    }
    const CameraRay centre = camera->screenPointToRay({640, 360});
    EXPECT_NEAR(dot(centre.direction, camera->transform()->forward()), 1, 1e-5f);
}

TEST_F(RenderCameraTest, OrthographicViewShowsItsSizeRegardlessOfDistance) {
    camera->setOrthographic(true);
    camera->setOrthographicSize(5);
    EXPECT_NEAR(camera->worldToViewportPoint({0, 5, 0}).y, 1, 1e-5f);
    EXPECT_NEAR(camera->worldToViewportPoint({0, 5, 300}).y, 1, 1e-5f);
    const Ndc n = project(glViewProjection(), {0, 5, 300});
    EXPECT_NEAR(n.y, 1, 1e-4f);
}

TEST_F(RenderCameraTest, MainCameraIsTheTaggedOneElseTheFirstEnabled) {
    GameObject* other = GameObject::create("Other Camera");
    Camera* second = other->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera) << "the tagged camera wins even when another was enabled later";
    camera->setEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    other->setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    camera->setEnabled(true);
    EXPECT_EQ(Camera::main(), camera);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

TEST_F(RenderCameraTest, AspectFollowsTheScreen) {
    EXPECT_NEAR(camera->aspect(), 1280.0f / 720.0f, 1e-6f);
    engine.subsystem<RenderSystem>().setBackend(std::make_unique<NullBackend>(720, 1280));
    EXPECT_NEAR(camera->aspect(), 720.0f / 1280.0f, 1e-6f);
}
