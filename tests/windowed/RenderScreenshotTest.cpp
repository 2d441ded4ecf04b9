// The windowed game loop end to end under a real (software) OpenGL context, desktop OpenGL 3.3
// and OpenGL ES 3 alike: a small test track with a stand-in bike is drawn through runWindowed,
// written as PNG, read back and sampled where the sky, the ground and the bike must be.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "app/WindowedGame.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PictureQuality.h"
#include "engine/render/RenderSystem.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

using namespace engine;

namespace {

const Color kSand{0.86f, 0.69f, 0.45f, 1};
const Color kBikeRed{0.85f, 0.12f, 0.10f, 1};
const Color kTyre{0.12f, 0.12f, 0.14f, 1};

float colourDistance(Color a, Color b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

// The parameter: draw through OpenGL ES 3.0 instead of desktop OpenGL.
class RenderScreenshotTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        Debug::setEcho(false);
        dir = std::filesystem::temp_directory_path() /
              ("flipside-render-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        buildTrack();
    }
    // FLIPSIDE_KEEP_SCREENSHOTS=1 keeps the pictures for a look.
    void TearDown() override {
        if (!std::getenv("FLIPSIDE_KEEP_SCREENSHOTS")) std::filesystem::remove_all(dir);
    }

    MeshRenderer* solid(const std::string& name, std::shared_ptr<Mesh> mesh, Vector3 at, Color c,
                        Transform* parent = nullptr) {
        GameObject* go = GameObject::create(name, parent);
        go->transform()->setLocalPosition(at);
        Material m;
        m.color = c;
        return go->addComponent<MeshRenderer>(std::move(mesh), m);
    }

    // Sand running along +x and far into the distance, a ramp, a stand-in bike and the
    // chase camera behind it at -z, a little above.
    void buildTrack() {
        solid("Ground", Mesh::box({400, 1, 300}), {150, -0.5f, 140}, kSand);
        solid("Kicker", Mesh::ramp({4, 1.5f, 4}), {12, 0.75f, 0}, Color{0.62f, 0.46f, 0.30f, 1});
        GameObject* bike = GameObject::create("Bike");
        bike->transform()->setPosition({0, 0, 0});
        solid("Body", Mesh::box({1.6f, 0.5f, 0.4f}), {0, 0.9f, 0}, kBikeRed, bike->transform());
        for (float x : {-0.7f, 0.7f}) {
            MeshRenderer* wheel = solid("Wheel", Mesh::cylinder(0.35f, 0.2f, 14), {x, 0.35f, 0}, kTyre, bike->transform());
            wheel->transform()->setLocalEulerAngles({90, 0, 0});
        }
        bike->addComponent<BlobShadow>()->setRadius(1.1f);

        GameObject* sun = GameObject::create("Sun");
        sun->transform()->setRotation(Quaternion::lookRotation(Light::defaultDirection()));
        sun->addComponent<Light>();

        GameObject* cam = GameObject::create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform()->setPosition({0, 2.2f, -6});
        cam->transform()->lookAt(Vector3{0.5f, 0.9f, 0});
        camera = cam->addComponent<Camera>();
    }

    // Runs the windowed loop in screenshot mode and returns the picture, bottom row first.
    PixelImage shoot(const std::string& name, int frames = 3) {
        WindowedOptions o;
        o.screenshotPath = (dir / (name + ".png")).string();
        o.frames = frames;
        o.gles = GetParam();
        Debug::clearCapture();
        const int rc = runWindowed(o);
        EXPECT_EQ(rc, 0) << "runWindowed failed";
        EXPECT_EQ(Debug::capturedContains("OpenGL ES 3."), GetParam()) << "drew through the asked API";
        PixelImage img;
        int w = 0, h = 0, n = 0;
        unsigned char* data = stbi_load(o.screenshotPath.c_str(), &w, &h, &n, 4);
        if (!data) {
            ADD_FAILURE() << "no PNG at " << o.screenshotPath;
            return img;
        }
        img.width = w;
        img.height = h;
        img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            std::memcpy(&img.rgba[static_cast<std::size_t>(h - 1 - y) * w * 4], data + static_cast<std::size_t>(y) * w * 4,
                        static_cast<std::size_t>(w) * 4);
        stbi_image_free(data);
        return img;
    }

    // The picture's pixel where a world point lands on screen.
    Color at(const PixelImage& img, Vector3 world) const {
        const Vector3 p = camera->worldToScreenPoint(world);
        return img.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    Engine engine;
    Camera* camera = nullptr;
    std::filesystem::path dir;
};

}  // namespace

TEST_P(RenderScreenshotTest, TestTrackShowsSkyGroundAndBikeWhereTheyAre) {
    // Plainly drawn and multisampled (resolved into the window: ES needs matching formats).
    for (PictureQuality quality : {PictureQuality::Low, PictureQuality::High}) {
        SCOPED_TRACE(pictureQualityName(quality));
        engine.subsystem<RenderSystem>().setPictureQuality(quality);
        const PixelImage img = shoot(std::string("track-") + pictureQualityName(quality));
        EXPECT_EQ(Debug::capturedContains("4x multisampling"), quality == PictureQuality::High);
        ASSERT_EQ(img.width, 1280);
        ASSERT_EQ(img.height, 720);

        // Not blank: plenty of distinct colours.
        std::set<unsigned> colours;
        for (std::size_t i = 0; i < img.rgba.size(); i += 4 * 97)
            colours.insert(img.rgba[i] << 16 | img.rgba[i + 1] << 8 | img.rgba[i + 2]);
        EXPECT_GT(colours.size(), 50u) << "the frame looks blank";

        const Color sky = img.pixel(640, 710);
        EXPECT_GT(sky.b, sky.r + 0.1f) << "the top of the screen shows blue sky";
        const RenderSettings look;
        EXPECT_LT(colourDistance(sky, look.skyTopColor), colourDistance(sky, kSand));

        const Color body = at(img, {0, 0.9f, -0.2f});
        EXPECT_GT(body.r, 0.45f) << "the bike's body is red";
        EXPECT_LT(body.g, 0.3f);
        EXPECT_LT(body.b, 0.3f);

        const Color tyre = at(img, {-0.7f, 0.35f, -0.1f});
        EXPECT_LT(tyre.r + tyre.g + tyre.b, 0.9f) << "the wheels are dark";

        const Color ground = at(img, {4, 0, -3});
        EXPECT_GT(ground.r, ground.b + 0.15f) << "the ground is sand-coloured";
        EXPECT_LT(colourDistance(ground, kSand), 0.35f);

        // The blob shadow darkens the sand right under the bike.
        const Color shaded = at(img, {0, 0, -0.6f});
        EXPECT_LT(shaded.r + shaded.g + shaded.b, ground.r + ground.g + ground.b - 0.15f);
    }
}

TEST_P(RenderScreenshotTest, FogTurnsTheFarTrackIntoTheFogColour) {
    const Vector3 far{6, 0, 90};
    const Vector3 near{4, 0, -3};
    const Color fogColour{0.92f, 0.94f, 0.98f, 1};
    const PixelImage clear = shoot("clear");
    RenderSettings& s = RenderSettings::current();
    s.fog = true;
    s.fogColor = fogColour;
    s.fogStartDistance = 10;
    s.fogEndDistance = 60;
    const PixelImage fogged = shoot("fogged");

    EXPECT_GT(colourDistance(at(clear, far), fogColour), 0.2f) << "without fog the far sand keeps its colour";
    EXPECT_LT(colourDistance(at(fogged, far), fogColour), 0.04f) << "past the fog's end only fog is seen";
    EXPECT_LT(colourDistance(at(clear, near), at(fogged, near)), 0.03f) << "fog starts 10 m out";
    // The horizon band of the sky dissolves into the fog too.
    const Vector3 horizon = camera->transform()->position() + Vector3{0, 0.5f, 800};
    EXPECT_LT(colourDistance(at(fogged, horizon), fogColour), 0.1f);
}

TEST_P(RenderScreenshotTest, OverlayAndTexturesKeepTheBottomLeftOrigin) {
    // A 2x2 texture: red bottom-left, green bottom-right, blue top-left, white top-right.
    auto tex = std::make_shared<Texture>(2, 2, Color::black());
    tex->setPixel(0, 0, Color::red());
    tex->setPixel(1, 0, Color::green());
    tex->setPixel(0, 1, Color::blue());
    tex->setPixel(1, 1, Color::white());
    tex->apply();
    tex->smooth = false;
    auto& rs = engine.subsystem<RenderSystem>();
    rs.addOverlay([tex](UiDrawList& list, int, int) {
        list.addQuad(tex.get(), {20, 20, 200, 200}, {0, 0, 1, 1}, Color::white());
        // Clipped to its left half: the right half must stay untouched.
        list.addQuad(Texture::white().get(), {400, 20, 200, 200}, {0, 0, 1, 1}, Color{1, 0, 1, 1}, {400, 20, 100, 200});
    });
    const PixelImage img = shoot("overlay", 1);
    EXPECT_LT(colourDistance(img.pixel(60, 60), Color::red()), 0.05f);
    EXPECT_LT(colourDistance(img.pixel(180, 60), Color::green()), 0.05f);
    EXPECT_LT(colourDistance(img.pixel(60, 180), Color::blue()), 0.05f);
    EXPECT_LT(colourDistance(img.pixel(180, 180), Color::white()), 0.05f);
    EXPECT_LT(colourDistance(img.pixel(450, 100), Color{1, 0, 1, 1}), 0.05f);
    EXPECT_GT(colourDistance(img.pixel(550, 100), Color{1, 0, 1, 1}), 0.3f) << "the scissor clips the quad";
}

TEST_P(RenderScreenshotTest, TexturedAndPlainSurfacesEachShowTheirOwnColours) {
    // Plain, textured, plain again: each draw picks the program that fits its material.
    auto green = std::make_shared<Texture>(4, 4, Color{0.1f, 0.9f, 0.2f, 1});
    green->apply();
    struct Box {
        float x;
        Color colour;
        std::shared_ptr<Texture> texture;
        Color expected;
    };
    const Box boxes[] = {{-1.2f, Color{0.9f, 0.1f, 0.1f, 1}, nullptr, Color{0.9f, 0.1f, 0.1f, 1}},
                         {0.0f, Color::white(), green, Color{0.1f, 0.9f, 0.2f, 1}},
                         {1.2f, Color{0.1f, 0.2f, 0.9f, 1}, nullptr, Color{0.1f, 0.2f, 0.9f, 1}}};
    for (const Box& b : boxes) {
        GameObject* go = GameObject::create("Box");
        go->transform()->setPosition({b.x, 1.2f, -3.5f});
        Material m;
        m.color = b.colour;
        m.unlit = true;  // the colour as is, so the picture can be compared with it
        m.texture = b.texture;
        go->addComponent<MeshRenderer>(Mesh::box({0.8f, 0.8f, 0.8f}), m);
    }
    const PixelImage img = shoot("materials", 1);
    for (const Box& b : boxes)
        EXPECT_LT(colourDistance(at(img, {b.x, 1.2f, -3.5f - 0.4f}), b.expected), 0.02f) << "box at x " << b.x;
}

TEST_P(RenderScreenshotTest, WhatIsDrawnOverAnOpaqueCoverStillBlendsWithIt) {
    const Color cover{0.2f, 0.4f, 0.6f, 1};
    engine.subsystem<RenderSystem>().addOverlay([cover](UiDrawList& list, int w, int h) {
        // One batch: the cover over the whole screen, then a half-transparent red square.
        list.addQuad(Texture::white().get(), {0, 0, static_cast<float>(w), static_cast<float>(h)}, {0, 0, 1, 1}, cover);
        list.addQuad(Texture::white().get(), {100, 100, 200, 200}, {0, 0, 1, 1}, Color{1, 0, 0, 0.5f});
    });
    const PixelImage img = shoot("cover", 1);
    EXPECT_LT(colourDistance(img.pixel(600, 400), cover), 0.01f) << "the cover hides the scene";
    EXPECT_LT(colourDistance(img.pixel(200, 200), Color{0.6f, 0.2f, 0.3f, 1}), 0.01f) << "the square blends over it";
}

TEST_P(RenderScreenshotTest, ParticlesShowAsCameraFacingSprites) {
    GameObject* go = GameObject::create("Spray");
    go->transform()->setPosition({0, 1.6f, -2});
    auto* ps = go->addComponent<ParticleSystem>();
    ps->settings().playOnAwake = false;
    ps->settings().startSpeed = 0;
    ps->settings().startSize = 1.2f;
    ps->settings().startLifetime = 10;
    ps->settings().startColor = ps->settings().startColorAlt = Color{0.1f, 0.95f, 0.2f, 1};
    ps->settings().endColor = Color::white();  // no fade, for a clean sample
    engine.tick(1.0f / 60);
    ps->emit(1);
    const PixelImage img = shoot("particles", 1);
    const Color centre = at(img, {0, 1.6f, -2});
    EXPECT_GT(centre.g, 0.7f) << "the particle's middle shows its colour";
    EXPECT_LT(centre.r, 0.4f);
}

INSTANTIATE_TEST_SUITE_P(GlApis, RenderScreenshotTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Gles3" : "DesktopGl"; });

TEST(RenderWindow, NoDisplayIsAClearErrorNotACrash) {
    Debug::setEcho(false);
    // SDL's screenless driver stands in for a machine without a display; the old setting
    // comes back afterwards for the cases that run after this one in the same process.
    const char* old = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = old ? old : "";
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    Engine engine;
    WindowedOptions o;
    o.screenshotPath = "/tmp/never-written.png";
    testing::internal::CaptureStderr();
    const int rc = runWindowed(o);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(rc, 0);
    EXPECT_NE(err.find("no display available"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(o.screenshotPath));
    if (old) {
        ::setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    } else {
        ::unsetenv("SDL_VIDEODRIVER");
    }
}
