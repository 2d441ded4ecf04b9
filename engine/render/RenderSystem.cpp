/*
 * Collects what the scene shows into one frame description and hands it to the backend. Components
 * register themselves in lists of bare pointers; render empties the last frame's lists, gathers
 * what the main camera can see, lets the overlay providers add their layers, and then calls draw.
 * The frame and the overlay are members reused each time, so whatever isn't reset would show up
 * again. The time between two renders also feeds the quality governor, and a change of level goes
 * to the backend before the frame is gathered.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Transform.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VisualEffect.h"

namespace engine {

namespace {

// A component registered twice would be drawn twice, so a repeated add is ignored.
template <class T>
void addOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
// Removing an item that isn't listed does nothing. The others keep their order, which matters for
// lights, where the first one is used.
template <class T>
void removeItem(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

double secondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct Plane {
    float a, b, c, d;
};

// The six planes of the view volume from a clip matrix (-w <= x, y, z <= w), pointing in.
void frustumPlanes(const Matrix4x4& m, Plane out[6]) {
    auto row = [&](int r) { return Plane{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    const Plane w = row(3);
    for (int i = 0; i < 3; ++i) {
        const Plane r = row(i);
        // The condition -w <= x is the same as w + x >= 0, so the plane is the sum of the two
        // rows; x <= w gives the difference below. The planes aren't scaled to unit length.
        out[i * 2] = {w.a + r.a, w.b + r.b, w.c + r.c, w.d + r.d};
        out[i * 2 + 1] = {w.a - r.a, w.b - r.b, w.c - r.c, w.d - r.d};
    }
}

// Errs towards keeping: a sphere near a corner of the view can lie outside and still pass, which
// costs a draw but never loses a visible mesh. The radius is multiplied by the normal's length
// because the planes aren't unit length.
bool sphereOutside(const Plane planes[6], Vector3 c, float radius) {
    for (int i = 0; i < 6; ++i) {
        const Plane& p = planes[i];
        const float len = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
        if (p.a * c.x + p.b * c.y + p.c * c.z + p.d < -radius * len) return true;
    }
    return false;
}

// The length of each of the first three columns is the scale along that axis. The largest is taken
// so that a sphere scaled by it still covers a mesh stretched unevenly: scales of 1, 2 and 3 give
// 3.
float maxScaleOf(const Matrix4x4& m) {
    const float sx = Vector3{m.at(0, 0), m.at(1, 0), m.at(2, 0)}.magnitude();
    const float sy = Vector3{m.at(0, 1), m.at(1, 1), m.at(2, 1)}.magnitude();
    const float sz = Vector3{m.at(0, 2), m.at(1, 2), m.at(2, 2)}.magnitude();
    return std::max(sx, std::max(sy, sz));
}

}  // namespace

RenderSystem::RenderSystem() : backend_(std::make_unique<NullBackend>()) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::setBackend(std::unique_ptr<RenderBackend> backend) {
    // A null argument brings back the null backend, so backend_ is never null and the other
    // methods use it unchecked.
    backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
    // The new backend hasn't been told the level yet, and Auto may have to start elsewhere on it,
    // so the setting is applied from the beginning.
    setPictureQuality(governor_.setting());
}

void RenderSystem::setPictureQuality(PictureQuality setting) {
    governor_.configure(setting, backend_->softwareRenderer());
    // Forgets the last frame's start, so that the time spent switching isn't judged as a slow
    // frame.
    lastRender_ = {};
    applyPictureLevel();
}

void RenderSystem::applyPictureLevel() {
    const PictureQuality level = governor_.level();
    const QualityEffects effects = effectsOf(level, backend_->softwareRenderer());
    backend_->setMultisampling(effects.msaaSamples);
    backend_->setRenderScale(effects.renderScale);
    backend_->setSimpleSky(effects.simpleSky);
    if (!headless()) {
        // The log reads the values back from the backend, which may have clamped or ignored what
        // was asked.
        const int percent = static_cast<int>(std::lround(backend_->renderScale() * 100));
        Debug::log(std::string("picture quality ") + pictureQualityName(level) + " (setting " +
                   pictureQualityName(governor_.setting()) + "), " + std::to_string(backend_->multisampling()) +
                   "x multisampling, the scene at " + std::to_string(percent) + " % of the window" +
                   (backend_->simpleSky() ? ", plain sky" : ""));
    }
}

bool RenderSystem::headless() const { return dynamic_cast<const NullBackend*>(backend_.get()) != nullptr; }

int RenderSystem::addOverlay(OverlayProvider provider, int order) {
    // Callers hold an id and not a position, because later inserts move the entries.
    const int id = nextOverlayId_++;
    // Stable: equal orders draw in the order they were added.
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                               [](int o, const Overlay& e) { return o < e.order; });
    overlays_.insert(at, Overlay{id, order, std::move(provider)});
    return id;
}

void RenderSystem::removeOverlay(int id) {
    overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [id](const Overlay& o) { return o.id == id; }),
                    overlays_.end());
}

bool RenderSystem::captureFrame(PixelImage& out) { return backend_->readPixels(out); }

bool RenderSystem::saveScreenshot(const std::string& path, std::string* error) {
    PixelImage image;
    if (!captureFrame(image)) {
        if (error) *error = std::string("the ") + backend_->name() + " renderer has no pixels to save";
        return false;
    }
    return image.savePng(path, error);
}

void RenderSystem::add(Camera* c) { addOnce(cameras_, c); }
void RenderSystem::remove(Camera* c) { removeItem(cameras_, c); }
void RenderSystem::add(Light* l) { addOnce(lights_, l); }
void RenderSystem::remove(Light* l) { removeItem(lights_, l); }
void RenderSystem::add(MeshRenderer* r) { addOnce(renderers_, r); }
void RenderSystem::remove(MeshRenderer* r) { removeItem(renderers_, r); }
void RenderSystem::add(ParticleSystem* p) { addOnce(particleSystems_, p); }
void RenderSystem::remove(ParticleSystem* p) { removeItem(particleSystems_, p); }
void RenderSystem::add(VisualEffect* v) { addOnce(effects_, v); }
void RenderSystem::remove(VisualEffect* v) { removeItem(effects_, v); }
void RenderSystem::add(BlobShadow* s) { addOnce(shadows_, s); }
void RenderSystem::remove(BlobShadow* s) { removeItem(shadows_, s); }

// Only the look returns to its defaults; registered components and overlays stay listed.
void RenderSystem::sceneUnloaded() { settings_ = RenderSettings{}; }

void RenderSystem::gather(Camera* camera) {
    const Transform* ct = camera->transform();
    RenderCamera& rc = frame_.camera;
    rc.worldToCamera = camera->worldToCameraMatrix();
    rc.position = ct->position();
    rc.fieldOfView = camera->fieldOfView();
    rc.nearClip = camera->nearClipPlane();
    rc.farClip = camera->farClipPlane();
    rc.orthographic = camera->orthographic();
    rc.orthographicSize = camera->orthographicSize();
    rc.clearFlags = camera->clearFlags();
    rc.background = camera->backgroundColor();
    frame_.hasCamera = true;

    // A height of zero would divide by zero, so the aspect falls back to 1.
    const float aspect = frame_.height > 0 ? static_cast<float>(frame_.width) / static_cast<float>(frame_.height) : 1;
    Plane planes[6];
    frustumPlanes(camera->projectionMatrix(aspect) * rc.worldToCamera, planes);

    for (MeshRenderer* r : renderers_) {
        const Mesh* mesh = r->mesh().get();
        if (!mesh || mesh->triangleCount() == 0) continue;
        const Matrix4x4 model = r->transform()->localToWorldMatrix();
        const Bounds b = mesh->bounds();
        // Half the diagonal of the bounds is the radius of a sphere around the whole box,
        // whichever way it is turned. A box of 2 x 2 x 2 has 1.73, and at scale 3 that becomes
        // 5.2.
        const float radius = (b.size() * 0.5f).magnitude() * maxScaleOf(model);
        if (sphereOutside(planes, model.multiplyPoint(b.center()), radius)) {
            ++stats_.meshesCulled;
            continue;
        }
        // The frame holds bare pointers, so mesh and material must live until draw returns, which
        // includes the time the overlay providers run.
        frame_.meshes.push_back({mesh, model, &r->material()});
        stats_.triangles += mesh->triangleCount();
    }

    for (BlobShadow* s : shadows_) {
        s->place();
        if (!s->visible()) continue;
        const Vector3 c = s->groundPoint();
        // A disc lies inside the sphere of its own radius however its normal tilts, so the sphere
        // test fits here too.
        if (sphereOutside(planes, c, s->radius())) continue;
        frame_.shadows.push_back({c, s->groundNormal(), s->radius(), s->currentOpacity()});
    }

    gatherParticles(rc.position, ct->forward());
}

// Depth is measured along the view direction, not as distance from the eye. Sorting works by
// emitter first and by particle within each, so the particles of two overlapping emitters are not
// interleaved; in return each emitter stays one batch with one texture and blend mode.
void RenderSystem::gatherParticles(Vector3 eye, Vector3 forward) {
    struct Source {
        const ParticleSimulation* sim;
        Vector3 position;
        Quaternion rotation;
        float depth;
    };
    std::vector<Source> sources;
    for (ParticleSystem* ps : particleSystems_) {
        if (ps->particleCount() == 0) continue;
        const Transform* t = ps->transform();
        sources.push_back({&ps->simulation(), t->position(), t->rotation(), dot(t->position() - eye, forward)});
    }
    for (VisualEffect* fx : effects_) {
        const Transform* t = fx->transform();
        for (std::size_t i = 0; i < fx->layers().size(); ++i) {
            const ParticleSimulation& sim = fx->layers()[i];
            if (sim.particleCount() == 0) continue;
            // Layers and bursts share their index: burst i holds the offset of layer i.
            const Vector3 p = t->transformPoint(fx->bursts()[i].offset);
            sources.push_back({&sim, p, t->rotation(), dot(p - eye, forward)});
        }
    }
    // Far emitters first, and far particles first within each, for alpha blending.
    std::sort(sources.begin(), sources.end(), [](const Source& a, const Source& b) { return a.depth > b.depth; });
    for (const Source& s : sources) {
        // The batch is a range in the shared list: after 40 quads from earlier emitters, one with
        // 25 particles gets first = 40 and count = 25.
        const int first = static_cast<int>(frame_.particles.size());
        for (const Particle& p : s.sim->particles())
            frame_.particles.push_back(
                {s.sim->worldPosition(p, s.position, s.rotation), s.sim->sizeOf(p), s.sim->colorOf(p)});
        const int count = static_cast<int>(frame_.particles.size()) - first;
        // Only the tail from first on is sorted, so the ranges of finished batches stay valid. The
        // quads are copies, and the simulation's own order doesn't change.
        std::sort(frame_.particles.begin() + first, frame_.particles.end(),
                  [&](const ParticleQuad& a, const ParticleQuad& b) {
                      return dot(a.position - eye, forward) > dot(b.position - eye, forward);
                  });
        const ParticleSettings& set = s.sim->settings;
        frame_.particleBatches.push_back({set.texture.get(), set.additive, first, count});
    }
}

void RenderSystem::render() {
    if (!drawing_) {
        Debug::takeRays();  // keeps the queue short, as a drawn frame does
        return;
    }
    const FrameStats::Section timed(FramePart::Render);
    const auto t0 = std::chrono::steady_clock::now();
    // A default time point means there is no earlier frame to measure from, so the first render
    // after a change of setting isn't judged.
    if (lastRender_ != std::chrono::steady_clock::time_point{} &&
        governor_.frame(std::chrono::duration<double>(t0 - lastRender_).count()))
        applyPictureLevel();
    lastRender_ = t0;
    // This counter runs on, while the counts after it start again with each frame.
    stats_.frames++;
    stats_.meshesCulled = 0;
    stats_.triangles = 0;

    frame_.hasCamera = false;
    // Clearing keeps the vectors' memory, so later frames of similar size need no new allocation.
    frame_.meshes.clear();
    frame_.shadows.clear();
    frame_.particles.clear();
    frame_.particleBatches.clear();
    frame_.debugLines.clear();
    // Rays show for the frame they were drawn in; taking them also keeps the queue short.
    for (const Debug::Ray& r : Debug::takeRays())
        if (debugRaysVisible_) frame_.debugLines.push_back({r.origin, r.origin + r.direction, r.color});
    // Asked anew each frame, so the camera's aspect and the overlay follow the backend's present
    // size.
    frame_.width = backend_->width();
    frame_.height = backend_->height();
    frame_.settings = settings_;
    if (!lights_.empty()) {
        // Only the first registered light counts; when it is removed, the next in line takes over.
        const Light* l = lights_.front();
        frame_.light = {l->direction(), l->color(), l->intensity()};
    } else {
        frame_.light = {Light::defaultDirection(), Light::kSunColor, Light::kSunIntensity};
    }
    // Without a main camera hasCamera stays false, but the overlay is still built and handed over.
    if (Camera* camera = Camera::main()) gather(camera);

    overlay_.clear();
    // A provider may add or remove providers; this frame runs the ones present at its start.
    const std::vector<Overlay> providers = overlays_;
    for (const Overlay& o : providers)
        if (o.provider) o.provider(overlay_, frame_.width, frame_.height);
    frame_.overlay = &overlay_;

    stats_.meshesDrawn = static_cast<int>(frame_.meshes.size());
    stats_.particles = static_cast<int>(frame_.particles.size());
    stats_.shadows = static_cast<int>(frame_.shadows.size());
    stats_.overlayVertices = static_cast<int>(overlay_.vertices.size());
    // Covers everything since t0, the overlay providers and a change of quality level included.
    stats_.gatherSeconds = secondsSince(t0);

    const auto t1 = std::chrono::steady_clock::now();
    backend_->draw(frame_);
    // Measures the draw call alone; work that a backend leaves to the graphics chip may end later.
    stats_.submitSeconds = secondsSince(t1);
}

}  // namespace engine
