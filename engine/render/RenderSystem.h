#pragma once
// RenderSystem: the rendering server. Each frame (after LateUpdate) it gathers what the
// scene shows — meshes, shadows, particles — from the main camera, lets the overlay
// providers (the UI) fill the 2D draw list, and hands it all to its backend.
//
//   auto& rs = Engine::current().subsystem<RenderSystem>();
//   int id = rs.addOverlay([](UiDrawList& list, int w, int h) { list.addQuad(...); });
//
// The default backend is the null backend (no window, 1280 x 720); the windowed game
// installs the GL backend. Components register themselves when enabled.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/PictureQuality.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class VisualEffect;
class BlobShadow;

class RenderSystem : public Subsystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    // ---- backend ----
    // Installs a backend; nullptr goes back to the null backend. The old one is destroyed.
    void setBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() { return *backend_; }
    bool headless() const;
    // The drawable size in pixels (the null backend reports 1280 x 720).
    int screenWidth() const { return backend_->width(); }
    int screenHeight() const { return backend_->height(); }

    // Off: render() gathers and draws nothing, overlay providers (the UI's text layout) are
    // not called, and lastFrame()/overlay() keep the last frame made. For headless rides that
    // nobody watches. On by default.
    void setDrawing(bool on) { drawing_ = on; }
    bool drawing() const { return drawing_; }

    // ---- picture quality ----
    // The player's setting (see PictureQuality.h); Auto by default. Applied at once.
    void setPictureQuality(PictureQuality setting);
    PictureQuality pictureQuality() const { return governor_.setting(); }
    // The level in effect: the setting, or what Auto chose for this renderer and its frames.
    PictureQuality pictureLevel() const { return governor_.level(); }

    // ---- 2D overlay ----
    // Providers fill the overlay list every frame, lowest order first, in window pixels with
    // the origin at the bottom-left; the list is drawn over the 3D scene in that order.
    using OverlayProvider = std::function<void(UiDrawList& list, int width, int height)>;
    int addOverlay(OverlayProvider provider, int order = 0);
    void removeOverlay(int id);
    // The overlay as filled in the last frame.
    const UiDrawList& overlay() const { return overlay_; }

    // ---- scene look ----
    // Reset to the defaults when a scene is unloaded; see RenderSettings.
    RenderSettings& settings() { return settings_; }

    // Debug::drawRay rays are taken every frame; they are drawn (as lines over the scene)
    // only while this is on. Off by default: players never see them.
    void setDebugRaysVisible(bool on) { debugRaysVisible_ = on; }
    bool debugRaysVisible() const { return debugRaysVisible_; }

    // ---- frames ----
    // The pixels of the frame just drawn (call before the window presents it).
    // False on the null backend.
    bool captureFrame(PixelImage& out);
    bool saveScreenshot(const std::string& path, std::string* error = nullptr);
    // What was handed to the backend last frame (visible meshes, particles, shadows...).
    const RenderFrame& lastFrame() const { return frame_; }
    struct Stats {
        long long frames = 0;
        int meshesDrawn = 0;
        int meshesCulled = 0;
        int triangles = 0;
        int particles = 0;
        int shadows = 0;
        int overlayVertices = 0;
        double gatherSeconds = 0;  // walking the scene, culling, particles, overlay
        double submitSeconds = 0;  // the backend's draw call (GL commands, not the present)
    };
    const Stats& stats() const { return stats_; }

    // ---- registration (the components call these when enabled and disabled) ----
    void add(Camera* c);
    void remove(Camera* c);
    void add(Light* l);
    void remove(Light* l);
    void add(MeshRenderer* r);
    void remove(MeshRenderer* r);
    void add(ParticleSystem* p);
    void remove(ParticleSystem* p);
    void add(VisualEffect* v);
    void remove(VisualEffect* v);
    void add(BlobShadow* s);
    void remove(BlobShadow* s);
    // Enabled cameras in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }

    // ---- engine hooks ----
    void render() override;
    void sceneUnloaded() override;

private:
    struct Overlay {
        int id;
        int order;
        OverlayProvider provider;
    };
    void gather(Camera* camera);
    void applyPictureLevel();
    void gatherParticles(Vector3 eye, Vector3 forward);

    std::unique_ptr<RenderBackend> backend_;
    RenderSettings settings_;
    std::vector<Overlay> overlays_;
    int nextOverlayId_ = 1;
    bool debugRaysVisible_ = false;
    UiDrawList overlay_;
    RenderFrame frame_;
    Stats stats_;
    QualityGovernor governor_;
    bool drawing_ = true;
    std::chrono::steady_clock::time_point lastRender_{};

    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<VisualEffect*> effects_;
    std::vector<BlobShadow*> shadows_;
};

}  // namespace engine
