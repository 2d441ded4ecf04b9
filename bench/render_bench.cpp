// Frame cost of a test-track-sized scene at 1280x720: a 300 m run of hills and kickers,
// dunes and props beside it, a 14-part bike with a dust spray and a blob shadow rolling
// along under a chase camera, and a HUD of 40 overlay quads.
//
//   BM_RenderFrameWindowed/<msaa>  a real window (Xvfb + Mesa software GL under xvfb-run):
//                                  frames per second, and per frame the CPU time of the
//                                  update, the physics, the render submission (gather +
//                                  GL commands) and the present (swap, where llvmpipe
//                                  rasterises). Skipped when there is no display.
//   BM_RenderFrameWindowedLow/<scene %>
//                                  Low with the scene drawn whole or at 75 % and stretched:
//                                  besides the wall time a frame, cpu_ms is the process's CPU
//                                  time a frame (a software renderer's threads included).
//   BM_RenderGatherHeadless        the same scene on the null backend: what rendering costs
//                                  the CPU before any GL call.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Window.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// CPU seconds of the whole process, every thread's.
double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Subsystems run in creation order; these two sit either side of the physics world and
// time its fixed steps.
struct PhysicsTimer {
    static inline Clock::time_point start;
    static inline double seconds = 0;
};
struct PhysicsStart : Subsystem {
    void fixedStep(float) override { PhysicsTimer::start = Clock::now(); }
};
struct PhysicsEnd : Subsystem {
    void fixedStep(float) override { PhysicsTimer::seconds += since(PhysicsTimer::start); }
};

// Drives the stand-in bike along the track and keeps the chase camera behind it.
class Ride : public Component {
public:
    Transform* bike = nullptr;
    Transform* camera = nullptr;
    float x = 0;
    void Update() override {
        x += 12.0f * Time::deltaTime();
        if (x > 280) x = 0;
        const float y = 1.2f + 0.8f * std::sin(x * 0.15f);
        bike->setPosition({x, y, 0});
        bike->setEulerAngles({0, 0, 8 * std::sin(x * 0.3f)});
        camera->setPosition({x + 1, y + 2.5f, -9});
        camera->lookAt(Vector3{x + 2, y + 0.5f, 0});
    }
};

MeshRenderer* solid(const char* name, std::shared_ptr<Mesh> mesh, Vector3 at, Color c, Transform* parent = nullptr) {
    GameObject* go = GameObject::create(name, parent);
    go->transform()->setLocalPosition(at);
    Material m;
    m.color = c;
    return go->addComponent<MeshRenderer>(std::move(mesh), m);
}

void buildTrack(Engine& engine) {
    engine.subsystem<PhysicsStart>();
    engine.subsystem<PhysicsWorld>();
    engine.subsystem<PhysicsEnd>();
    engine.subsystem<RenderSystem>();

    const Color sand{0.86f, 0.69f, 0.45f, 1}, dune{0.93f, 0.80f, 0.52f, 1}, rock{0.55f, 0.45f, 0.38f, 1};
    // The track: 30 pieces of 10 m, each a rolling hill profile with a collider under it.
    for (int i = 0; i < 30; ++i) {
        std::vector<Vector2> profile;
        for (int k = 0; k <= 10; ++k) {
            const float x = static_cast<float>(k);
            profile.push_back({x, 0.6f * std::sin((static_cast<float>(i) * 10 + x) * 0.35f) + 0.6f});
        }
        MeshRenderer* piece = solid("Track", Mesh::extrudeProfile(profile, 4, -2), {i * 10.0f, 0, 0}, sand);
        auto* col = piece->gameObject()->addComponent<BoxCollider>();
        col->setSize({10, 2.6f, 4});
        col->setCenter({5, -0.7f, 0});
        if (i % 4 == 2) solid("Kicker", Mesh::ramp({3, 1.2f, 3}), {i * 10.0f + 5, 1.8f, 0}, rock);
    }
    // Scenery: dunes behind the track, rocks and barrels beside it.
    const auto duneMesh = Mesh::sphere(1, 10, 6);
    const auto rockMesh = Mesh::sphere(1, 6, 4);
    const auto barrelMesh = Mesh::cylinder(0.4f, 1, 10);
    for (int i = 0; i < 60; ++i) {
        MeshRenderer* d = solid("Dune", duneMesh, {i * 6.0f - 20, -2, 25.0f + (i % 5) * 9}, dune);
        d->transform()->setLocalScale({9, 3.5f + (i % 3), 7});
    }
    for (int i = 0; i < 60; ++i) {
        MeshRenderer* r = solid("Rock", rockMesh, {i * 5.0f, 0.3f, 3.5f + (i % 3)}, rock);
        r->transform()->setLocalScale({0.6f + (i % 4) * 0.2f, 0.5f, 0.7f});
        if (i % 3 == 0) solid("Barrel", barrelMesh, {i * 5.0f + 2, 0.5f, -2.5f}, Color{0.2f, 0.35f, 0.6f, 1});
    }
    // A few loose crates for the physics to settle.
    for (int i = 0; i < 10; ++i) {
        MeshRenderer* crate = solid("Crate", Mesh::box({0.8f, 0.8f, 0.8f}), {i * 25.0f + 3, 4, 1.2f},
                                    Color{0.6f, 0.42f, 0.22f, 1});
        crate->gameObject()->addComponent<BoxCollider>()->setSize({0.8f, 0.8f, 0.8f});
        crate->gameObject()->addComponent<Rigidbody>()->setMass(10);
    }

    // The stand-in bike: frame, tank, seat, forks, wheels with hubs, and a rider.
    GameObject* bike = GameObject::create("Bike");
    Transform* b = bike->transform();
    const Color red{0.85f, 0.12f, 0.1f, 1}, dark{0.12f, 0.12f, 0.14f, 1}, grey{0.6f, 0.6f, 0.62f, 1},
        blue{0.15f, 0.3f, 0.75f, 1};
    solid("Frame", Mesh::box({1.2f, 0.25f, 0.2f}), {0, 0.8f, 0}, red, b);
    solid("Tank", Mesh::box({0.5f, 0.25f, 0.3f}), {0.2f, 1.0f, 0}, red, b);
    solid("Seat", Mesh::box({0.6f, 0.1f, 0.25f}), {-0.3f, 1.0f, 0}, dark, b);
    solid("Fork", Mesh::cylinder(0.04f, 0.9f, 8), {0.6f, 0.6f, 0}, grey, b);
    solid("Swingarm", Mesh::box({0.7f, 0.08f, 0.1f}), {-0.45f, 0.45f, 0}, grey, b);
    for (float x : {-0.75f, 0.7f}) {
        solid("Tyre", Mesh::cylinder(0.35f, 0.18f, 16), {x, 0.35f, 0}, dark, b)->transform()->setLocalEulerAngles({90, 0, 0});
        solid("Hub", Mesh::cylinder(0.12f, 0.2f, 10), {x, 0.35f, 0}, grey, b)->transform()->setLocalEulerAngles({90, 0, 0});
    }
    solid("Torso", Mesh::capsule(0.18f, 0.7f, 10, 2), {-0.1f, 1.45f, 0}, blue, b);
    solid("Head", Mesh::sphere(0.15f, 10, 6), {0, 1.95f, 0}, Color::white(), b);
    solid("Arm", Mesh::capsule(0.06f, 0.6f, 8, 2), {0.25f, 1.5f, 0.15f}, blue, b);
    solid("Leg", Mesh::capsule(0.08f, 0.7f, 8, 2), {-0.1f, 0.95f, 0.15f}, blue, b);
    solid("Boot", Mesh::box({0.25f, 0.1f, 0.1f}), {0, 0.65f, 0.15f}, dark, b);
    bike->addComponent<BlobShadow>()->setRadius(1.1f);

    GameObject* dust = GameObject::create("Dust", b);
    dust->transform()->setLocalPosition({-0.9f, 0.2f, 0});
    dust->transform()->setLocalEulerAngles({0, 270, 0});
    auto* ps = dust->addComponent<ParticleSystem>();
    ps->settings().emissionRate = 60;
    ps->settings().startLifetime = {0.6f, 1.0f};
    ps->settings().startSpeed = {1.5f, 3};
    ps->settings().startSize = {0.25f, 0.5f};
    ps->settings().endSize = 2;
    ps->settings().startColor = Color{0.8f, 0.65f, 0.45f, 0.7f};
    ps->settings().startColorAlt = Color{0.7f, 0.55f, 0.38f, 0.5f};
    ps->settings().gravityModifier = -0.05f;
    ps->settings().simulationSpace = SimulationSpace::World;

    GameObject* sun = GameObject::create("Sun");
    sun->transform()->setRotation(Quaternion::lookRotation(Light::defaultDirection()));
    sun->addComponent<Light>();
    GameObject* cam = GameObject::create("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();

    GameObject* rider = GameObject::create("Ride");
    auto* ride = rider->addComponent<Ride>();
    ride->bike = b;
    ride->camera = cam->transform();

    // A HUD-sized overlay: progress bars, buttons, counters.
    engine.subsystem<RenderSystem>().addOverlay([](UiDrawList& list, int w, int) {
        for (int i = 0; i < 40; ++i)
            list.addQuad(Texture::white().get(), {20.0f + (i % 10) * 60.0f, 20.0f + (i / 10) * 30.0f, 50, 20},
                         {0, 0, 1, 1}, Color{1, 1, 1, 0.4f});
        list.addQuad(Texture::white().get(), {static_cast<float>(w) - 320, 680, 300, 16}, {0, 0, 1, 1},
                     Color{0.2f, 0.9f, 0.3f, 0.9f});
    });
    RenderSettings::current().fog = true;
    RenderSettings::current().fogStartDistance = 40;
    RenderSettings::current().fogEndDistance = 200;
}

struct FrameTimes {
    double update = 0, physics = 0, render = 0, present = 0, cpu = 0;
    long long frames = 0;
};

void report(benchmark::State& state, const FrameTimes& t, const RenderSystem& rs) {
    const double n = static_cast<double>(std::max<long long>(1, t.frames));
    state.counters["update_ms"] = t.update / n * 1000;
    state.counters["physics_ms"] = t.physics / n * 1000;
    state.counters["render_submit_ms"] = t.render / n * 1000;
    if (t.present > 0) {
        state.counters["present_ms"] = t.present / n * 1000;
        state.counters["fps"] = benchmark::Counter(static_cast<double>(t.frames), benchmark::Counter::kIsRate);
    }
    if (t.cpu > 0) state.counters["cpu_ms"] = t.cpu / n * 1000;
    state.counters["meshes_drawn"] = rs.stats().meshesDrawn;
    state.counters["meshes_culled"] = rs.stats().meshesCulled;
    state.counters["triangles"] = rs.stats().triangles;
    state.counters["particles"] = rs.stats().particles;
}

// One frame: tick split into physics, render and the rest (update), then the present.
void runFrame(Engine& engine, RenderSystem& rs, Window* window, FrameTimes& t) {
    PhysicsTimer::seconds = 0;
    const auto t0 = Clock::now();
    engine.tick(1.0f / 60.0f);
    const double tick = since(t0);
    const double render = rs.stats().gatherSeconds + rs.stats().submitSeconds;
    t.physics += PhysicsTimer::seconds;
    t.render += render;
    t.update += tick - render - PhysicsTimer::seconds;
    if (window) {
        const auto t1 = Clock::now();
        window->swap();
        t.present += since(t1);
    }
    ++t.frames;
}

// Runs the windowed frames with the picture quality `quality`, and `adjust` applied to the
// backend after it.
void runWindowedFrames(benchmark::State& state, engine::PictureQuality quality,
                       const std::function<void(RenderBackend&)>& adjust) {
    Debug::setEcho(false);
    Engine engine;
    WindowSettings ws;
    ws.title = "Flipside Moto render bench";
    ws.vsync = false;
    std::string error;
    std::unique_ptr<Window> window = Window::open(ws, &error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    buildTrack(engine);
    auto& rs = engine.subsystem<RenderSystem>();
    Window* w = window.get();
    rs.setBackend(std::make_unique<GlBackend>([w](int& x, int& y) { w->drawableSize(x, y); }));
    rs.setPictureQuality(quality);
    if (adjust) adjust(rs.backend());
    RenderBackend& b = rs.backend();
    state.SetLabel(std::to_string(w->drawableWidth()) + "x" + std::to_string(w->drawableHeight()) + " quality " +
                   engine::pictureQualityName(quality) + ", msaa " + std::to_string(b.multisampling()) + ", scene " +
                   std::to_string(static_cast<int>(std::lround(b.renderScale() * 100))) + " %");
    FrameTimes warmup;
    for (int i = 0; i < 30; ++i) runFrame(engine, rs, w, warmup);
    FrameTimes t;
    const double cpu0 = processCpuSeconds();
    for (auto _ : state) runFrame(engine, rs, w, t);
    t.cpu = processCpuSeconds() - cpu0;
    report(state, t, rs);
    rs.setBackend(nullptr);
}

void BM_RenderFrameWindowed(benchmark::State& state) {
    runWindowedFrames(state, static_cast<engine::PictureQuality>(state.range(0)), nullptr);
}
// The picture quality levels Low, Medium and High.
BENCHMARK(BM_RenderFrameWindowed)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_RenderFrameWindowedLow(benchmark::State& state) {
    const float scale = static_cast<float>(state.range(0)) / 100.0f;
    runWindowedFrames(state, engine::PictureQuality::Low, [scale](RenderBackend& b) { b.setRenderScale(scale); });
}
BENCHMARK(BM_RenderFrameWindowedLow)->Arg(100)->Arg(75)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_RenderGatherHeadless(benchmark::State& state) {
    Debug::setEcho(false);
    Engine engine;
    buildTrack(engine);
    auto& rs = engine.subsystem<RenderSystem>();
    FrameTimes warmup;
    for (int i = 0; i < 30; ++i) runFrame(engine, rs, nullptr, warmup);
    FrameTimes t;
    for (auto _ : state) runFrame(engine, rs, nullptr, t);
    report(state, t, rs);
}
BENCHMARK(BM_RenderGatherHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace
