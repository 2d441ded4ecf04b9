#pragma once
// GlBackend: draws frames with OpenGL 3.3 core, using only what OpenGL ES 3 also has
// (vertex arrays, GLSL 3.30 / 3.00 es, no line polygon mode, no fixed function), so the
// same code runs on phones. It needs a current context; engine/platform/Window makes one.
//
// Per frame: clear, opaque meshes (flat-shaded, sun + hemisphere ambient, fog), the sky
// gradient behind them, blob shadows, see-through meshes, particles, then the 2D overlay.
// With multisampling on, the 3D part goes into a multisampled framebuffer of the window's size
// that is resolved into the window before the overlay is drawn, so the sample count can change
// between frames (the picture quality) without a new window or context. With a render scale
// below 1 (and no multisampling) it goes into a smaller framebuffer stretched over the window;
// the overlay is always drawn at the window's size.
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/GpuResources.h"
#include "engine/render/OverlayCover.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class GlBackend : public RenderBackend, public GpuResourceOwner {
public:
    // `drawableSize` reports the size in pixels of what is drawn to (asked every frame).
    // Throws std::runtime_error when the context lacks what the backend needs.
    explicit GlBackend(std::function<void(int& width, int& height)> drawableSize);
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    const char* name() const override { return "gl"; }
    int width() const override;
    int height() const override;
    void draw(const RenderFrame& frame) override;
    bool readPixels(PixelImage& out) override;
    void setMultisampling(int samples) override;
    int multisampling() const override { return samples_; }
    void setRenderScale(float scale) override;
    float renderScale() const override { return scale_; }
    // The size the 3D scene was drawn at in the last frame that showed it (0 x 0 when an
    // opaque overlay hid it).
    int sceneWidthLastFrame() const { return sceneWidth_; }
    int sceneHeightLastFrame() const { return sceneHeight_; }
    bool softwareRenderer() const override;

    void releaseTexture(const Texture& texture) override;
    void releaseMesh(const Mesh& mesh) override;

    // "renderer, version" of the context, for the log.
    std::string description() const;
    int drawCallsLastFrame() const { return drawCalls_; }

private:
    struct Program {
        Program() = default;
        Program(const char* vertexSource, const char* fragmentSource, const char* name, const char* defineLines)
            : vertex(vertexSource), fragment(fragmentSource), what(name), defines(defineLines) {}
        // How it is made (the sources live for the whole program run).
        const char* vertex = nullptr;
        const char* fragment = nullptr;
        const char* what = "";
        const char* defines = "";  // between the version header and the body ("#define NAME\n" lines)
        unsigned id = 0;           // 0 until made
        std::unordered_map<std::string, int> uniforms;
        int at(const char* name);
    };
    struct Stream {  // a vertex buffer refilled every frame
        unsigned vertexArray = 0;
        unsigned buffer = 0;
        std::size_t capacity = 0;
    };

    // Makes the program the first time it is asked for (compiling and linking its sources).
    Program& ready(Program& p);
    void makeStream(Stream& s, const std::vector<int>& floatsPerAttribute);
    void fill(Stream& s, const void* data, std::size_t bytes);
    unsigned textureFor(const Texture* texture);
    void uploadMesh(const Mesh& mesh);
    // Brings a mesh that only the GPU holds back into main memory (before the context goes).
    void readBack(const Mesh& mesh);
    void setFogUniforms(Program& p, const RenderFrame& f);

    void drawMeshes(const RenderFrame& f, const Matrix4x4& viewProj, bool translucent);
    void drawSky(const RenderFrame& f, const Matrix4x4& viewProj);
    void drawShadows(const RenderFrame& f, const Matrix4x4& viewProj);
    void drawParticles(const RenderFrame& f, const Matrix4x4& viewProj);
    void drawLines(const RenderFrame& f, const Matrix4x4& viewProj);
    void drawOverlay(const RenderFrame& f, const std::optional<OverlayCover>& cover);
    bool opaque(const Texture& texture);
    void flushReleased();
    // Binds the framebuffer the 3D scene is drawn into this frame (made or resized as needed).
    void bindSceneTarget(int width, int height);
    void resolveSceneTarget(int width, int height);
    void releaseSceneTarget();
    // The scene's size for a window of this size: smaller by the render scale when drawn plainly.
    void sceneSize(int windowWidth, int windowHeight, int& width, int& height) const;

    std::function<void(int&, int&)> drawableSize_;
    // The mesh shader built four ways: [with a texture][with fog].
    Program meshShaders_[2][2];
    Program sky_, shadow_, particle_, line_, overlay_, overlayPlain_;
    Stream shadowStream_, particleStream_, lineStream_, overlayStream_;
    unsigned emptyVertexArray_ = 0;
    unsigned whiteTexture_ = 0;
    unsigned dotTexture_ = 0;
    std::vector<const Texture*> uploaded_;  // textures holding a GPU copy made here
    std::vector<const Mesh*> meshes_;       // meshes holding GPU buffers made here
    std::vector<unsigned> deadTextures_;
    std::vector<unsigned> deadBuffers_;
    std::vector<unsigned> deadVertexArrays_;
    std::vector<float> scratch_;
    std::unordered_map<const Texture*, std::pair<std::uint64_t, bool>> opacity_;  // by texture version
    int drawCalls_ = 0;

    int samples_ = 0;     // asked for, clamped to the context's maximum
    int maxSamples_ = 0;
    // The scene's size over the window's; below 1 a plain scene is drawn smaller and stretched.
    static constexpr float kMinRenderScale = 0.25f;
    float scale_ = 1.0f;
    int sceneWidth_ = 0;
    int sceneHeight_ = 0;
    // The scene's own framebuffer, while it is multisampled or drawn smaller than the window.
    struct SceneTarget {
        unsigned framebuffer = 0;
        unsigned color = 0;
        unsigned depth = 0;
        int width = 0;
        int height = 0;
        int samples = 0;
    } target_;
};

}  // namespace engine
