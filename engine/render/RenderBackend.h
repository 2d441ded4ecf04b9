#pragma once
// What the render system hands its backend each frame, and the backends themselves:
// the null backend (headless: tests, the ride command) and the GL backend (GlBackend.h).
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/UiDrawList.h"

namespace engine {

struct RenderCamera {
    Matrix4x4 worldToCamera;  // left-handed: x right, y up, z forward
    Vector3 position;
    float fieldOfView = 60;
    float nearClip = 0.3f;
    float farClip = 1000;
    bool orthographic = false;
    float orthographicSize = 5;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color background;
};

struct RenderLight {
    Vector3 direction;  // the way the light travels, unit length
    Color color;
    float intensity = 1;
};

struct MeshDraw {
    const Mesh* mesh;
    Matrix4x4 model;
    const Material* material;
};

struct ParticleQuad {
    Vector3 position;  // world
    float size;        // metres across
    Color color;
};

// Consecutive particles drawn with one texture and blend mode, back to front.
struct ParticleBatch {
    const Texture* texture;  // null: the built-in soft dot
    bool additive;
    int first;
    int count;
};

struct ShadowDisc {
    Vector3 center;
    Vector3 normal;
    float radius;
    float opacity;
};

struct DebugLine {
    Vector3 from;
    Vector3 to;
    Color color;
};

struct RenderFrame {
    bool hasCamera = false;
    RenderCamera camera;
    RenderLight light;
    RenderSettings settings;
    std::vector<MeshDraw> meshes;  // visible ones only
    std::vector<ShadowDisc> shadows;
    std::vector<ParticleQuad> particles;
    std::vector<ParticleBatch> particleBatches;
    std::vector<DebugLine> debugLines;  // Debug::drawRay, when shown
    const UiDrawList* overlay = nullptr;
    int width = 0;
    int height = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    // The drawable size in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void draw(const RenderFrame& frame) = 0;
    // The frame just drawn (before it is presented). False when the backend has no pixels.
    virtual bool readPixels(PixelImage& out) {
        (void)out;
        return false;
    }
    // Draws the 3D scene with this many samples per pixel from the next frame on (0: none);
    // a backend clamps it to what it can do and may ignore it.
    virtual void setMultisampling(int samples) { (void)samples; }
    virtual int multisampling() const { return 0; }
    // Draws the 3D scene at this fraction of the window's width and height from the next frame
    // on and stretches it over the window; the overlay stays at the window's size. 1 draws it
    // whole. A backend may ignore it (and does while multisampling).
    virtual void setRenderScale(float scale) { (void)scale; }
    virtual float renderScale() const { return 1.0f; }
    // Works the sky's gradient out at the corners of a coarse grid and blends it across, instead
    // of for every pixel: near the horizon it bends a little less sharply.
    virtual void setSimpleSky(bool on) { (void)on; }
    virtual bool simpleSky() const { return false; }
    // True when every pixel is drawn on the CPU (the picture quality's Auto starts low there).
    virtual bool softwareRenderer() const { return false; }
};

// Draws nothing; reports a fixed screen size (1280 x 720 unless told otherwise).
class NullBackend : public RenderBackend {
public:
    NullBackend(int width = 1280, int height = 720) : width_(width), height_(height) {}
    const char* name() const override { return "null"; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    void draw(const RenderFrame& frame) override {
        (void)frame;
        ++framesDrawn_;
    }
    long long framesDrawn() const { return framesDrawn_; }

private:
    int width_;
    int height_;
    long long framesDrawn_ = 0;
};

}  // namespace engine
