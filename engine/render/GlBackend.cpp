/*
 * Draws a RenderFrame with OpenGL or OpenGL ES and keeps the GPU copies of textures and meshes.
 * Each draw() deletes released objects, looks for an overlay layer that hides everything under it,
 * then draws solid meshes, sky, shadows, see-through meshes, particles and lines, and last the
 * overlay at window size. The scene may go through an offscreen target, which is copied into the
 * window before the overlay. Textures and meshes carry their own GL names and an uploaded version,
 * so they are sent again when that version falls behind. The passes share one scratch buffer and
 * hand GL state back as they found it.
 */
#include "engine/render/GlBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/core/Mathf.h"
#include "engine/render/GlMatrices.h"
#include "engine/render/GlShaders.h"
#include "engine/render/PictureQuality.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Shadows sit this far above the ground along its normal, with a polygon offset on top,
// so they never flicker into the surface they lie on.
constexpr float kShadowLift = 0.02f;
constexpr int kDotTextureSize = 64;
// An overlay cover is one quad: two triangles.
constexpr int kCoverVertices = 6;

// Joins header, defines and body into one source, in that order, so the body is compiled with the
// defines already in force. On failure the shader is deleted before the throw, and the driver's
// log goes into the message along with the program's name.
unsigned compile(GLenum type, const char* body, const char* defines, const char* what) {
    const GLuint s = glCreateShader(type);
    const char* parts[3] = {epoxy_is_desktop_gl() ? glsl::kDesktopHeader : glsl::kEsHeader, defines, body};
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("the ") + what + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader does not compile: " + log);
    }
    return s;
}

// 3x3 inverse transpose of the model's upper-left block, column-major, for normals.
void normalMatrix(const Matrix4x4& m, float out[9]) {
    // Take a model stretched by 2 along x: the cofactors on the diagonal are 1, 2, 2 and the
    // determinant is 2, so the result is 0.5, 1, 1. Normals lean away from the stretched axis, as
    // they must to stay perpendicular to the surface. A determinant near zero (a flattened model)
    // is replaced by 1 so that nothing is divided by zero.
    const float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    const float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    const float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    const float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    float det = a * A + b * B + c * C;
    if (std::fabs(det) < 1e-20f) det = 1;
    // inverse = adj^T / det; its transpose is the cofactor matrix / det.
    // Column-major: out[col * 3 + row].
    const float cof[3][3] = {{A, B, C}, {D, E, F}, {G, H, I}};  // cof[row][col]
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) out[col * 3 + row] = cof[row][col] / det;
}

// The sign tells whether the model mirrors: a scale of (-1, 1, 1) gives -1. drawMeshes() picks the
// front face winding from it.
float determinant3(const Matrix4x4& m) {
    return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
           m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
           m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

// Leaves the texture bound. No mipmaps are made, so the minifying filter has to be set to a plain
// one: GL's default expects mipmaps and would treat the texture as incomplete.
void uploadRgba(GLuint tex, int w, int h, const std::uint8_t* pixels, bool smooth) {
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void uniformColor3(GLint at, Color c) { glUniform3f(at, c.r, c.g, c.b); }

}  // namespace

// Remembers a location of -1 as well, so a name the program lacks is looked up once. GL ignores
// uniform calls on -1, which lets shared code such as setFogUniforms() set names that a program
// may not have. The program must be linked before the first call, or the wrong answer would be
// kept.
int GlBackend::Program::at(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    const int loc = glGetUniformLocation(id, name);
    uniforms.emplace(name, loc);
    return loc;
}

// Builds the program on first use; an id of 0 means not built yet. After a failed link the id goes
// back to 0, so a half-made program is not taken for a finished one.
GlBackend::Program& GlBackend::ready(Program& p) {
    if (p.id) return p;
    const unsigned vs = compile(GL_VERTEX_SHADER, p.vertex, p.defines, p.what);
    const unsigned fs = compile(GL_FRAGMENT_SHADER, p.fragment, p.defines, p.what);
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    // The shaders are still attached, so GL only marks them here and frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p.id, sizeof log - 1, nullptr, log);
        glDeleteProgram(p.id);
        p.id = 0;
        throw std::runtime_error(std::string("the ") + p.what + " shaders do not link: " + log);
    }
    // Programs that sample a texture read unit 0.
    const int sampler = p.at("uTexture");
    // glUniform1i acts on the program in use, so this one is switched in for a moment. The
    // previous one is put back because ready() can be called in the middle of a frame.
    if (sampler >= 0) {
        GLint current = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        glUseProgram(p.id);
        glUniform1i(sampler, 0);
        glUseProgram(static_cast<GLuint>(current));
    }
    return p;
}

// Attribute i gets shader location i, and the floats of a vertex lie packed one after another. For
// {3, 2, 4} the stride is 9 floats or 36 bytes, with offsets of 0, 12 and 20 bytes. The vertex
// array remembers the buffer's name, not its storage, so fill() can replace the storage later
// without setting the attributes again.
void GlBackend::makeStream(Stream& s, const std::vector<int>& floatsPerAttribute) {
    glGenVertexArrays(1, &s.vertexArray);
    glGenBuffers(1, &s.buffer);
    glBindVertexArray(s.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, s.buffer);
    int stride = 0;
    for (int n : floatsPerAttribute) stride += n;
    int offset = 0;
    for (std::size_t i = 0; i < floatsPerAttribute.size(); ++i) {
        glEnableVertexAttribArray(static_cast<GLuint>(i));
        glVertexAttribPointer(static_cast<GLuint>(i), floatsPerAttribute[i], GL_FLOAT, GL_FALSE,
                              stride * static_cast<int>(sizeof(float)),
                              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset * sizeof(float))));
        offset += floatsPerAttribute[i];
    }
    glBindVertexArray(0);
}

// Replaces the whole content of the stream and leaves its buffer bound. Capacity at least doubles
// when it grows: with 1000 bytes held and 1200 needed it becomes 2000, so a slowly growing frame
// does not grow the buffer each time.
void GlBackend::fill(Stream& s, const void* data, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, s.buffer);
    if (bytes > s.capacity) {
        s.capacity = std::max(bytes, s.capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.capacity), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Needs a current GL context, since it asks for the version and creates objects at once. epoxy
// gives the version as major times ten plus minor, so 33 is 3.3.
GlBackend::GlBackend(std::function<void(int&, int&)> drawableSize) : drawableSize_(std::move(drawableSize)) {
    if (epoxy_gl_version() < 30 && !epoxy_is_desktop_gl()) throw std::runtime_error("OpenGL ES 3 is required");
    if (epoxy_is_desktop_gl() && epoxy_gl_version() < 33) throw std::runtime_error("OpenGL 3.3 is required");

    // Programs are made when first drawn with, as a software renderer keeps over a megabyte for
    // each; those every race and menu frame draws with are made now, before the first frame.
    meshShaders_[0][0] = {glsl::kMeshVertex, glsl::kMeshFragment, "plain mesh", ""};
    // The first index is 1 for textured and the second is 1 for fogged; drawMeshes() picks by the
    // same indices. The defines are the only difference between the four.
    meshShaders_[0][1] = {glsl::kMeshVertex, glsl::kMeshFragment, "plain fogged mesh", "#define FLIPSIDE_FOG\n"};
    meshShaders_[1][0] = {glsl::kMeshVertex, glsl::kMeshFragment, "textured mesh", "#define FLIPSIDE_TEXTURED\n"};
    meshShaders_[1][1] = {glsl::kMeshVertex, glsl::kMeshFragment, "textured fogged mesh",
                          "#define FLIPSIDE_TEXTURED\n#define FLIPSIDE_FOG\n"};
    sky_ = {glsl::kSkyVertex, glsl::kSkyFragment, "sky", ""};
    shadow_ = {glsl::kShadowVertex, glsl::kShadowFragment, "shadow", ""};
    particle_ = {glsl::kParticleVertex, glsl::kParticleFragment, "particle", ""};
    line_ = {glsl::kLineVertex, glsl::kLineFragment, "line", ""};
    overlay_ = {glsl::kOverlayVertex, glsl::kOverlayFragment, "overlay", ""};
    overlayPlain_ = {glsl::kOverlayVertex, glsl::kOverlayPlainFragment, "plain overlay", ""};
    // drawSky(), drawShadows(), drawParticles() and drawOverlay() use their program's id without
    // calling ready(), so those programs must be in this list. The other mesh variants and the
    // line program are built by drawMeshes() and drawLines() when needed.
    for (Program* p : {&meshShaders_[0][0], &sky_, &shadow_, &particle_, &overlay_, &overlayPlain_}) ready(*p);

    // These layouts must match the order in which the draw methods append floats: position, disc
    // coordinates and opacity for shadows; position, uv and colour for particles; position and
    // colour for lines. The overlay layout must match UiVertex.
    makeStream(shadowStream_, {3, 3});
    makeStream(particleStream_, {3, 2, 4});
    makeStream(lineStream_, {3, 4});
    makeStream(overlayStream_, {2, 2, 4});
    // The sky has no vertex attributes, but a core profile still demands a bound vertex array to
    // draw.
    glGenVertexArrays(1, &emptyVertexArray_);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    uploadRgba(whiteTexture_, 1, 1, white, false);

    // The default particle: a soft round dot, brightest in the middle.
    std::vector<std::uint8_t> dot(kDotTextureSize * kDotTextureSize * 4);
    for (int y = 0; y < kDotTextureSize; ++y)
        for (int x = 0; x < kDotTextureSize; ++x) {
            // Measured at texel centres, from -1 to 1 across the texture: column 0 gives -0.984
            // and column 31 gives -0.016. The four middle texels are 0.022 from the centre and get
            // an alpha of 248; a corner is 1.39 away, so its alpha is clamped to 0.
            const float dx = (static_cast<float>(x) + 0.5f) / kDotTextureSize * 2 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / kDotTextureSize * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = Mathf::clamp01(1 - r);
            const std::size_t i = (static_cast<std::size_t>(y) * kDotTextureSize + x) * 4;
            dot[i] = dot[i + 1] = dot[i + 2] = 255;
            dot[i + 3] = static_cast<std::uint8_t>(std::pow(a, 1.3f) * 255.0f + 0.5f);
        }
    glGenTextures(1, &dotTexture_);
    uploadRgba(dotTexture_, kDotTextureSize, kDotTextureSize, dot.data(), true);

    // setMultisampling() clamps to this limit.
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    gpu::setOwner(this);
}

// The GL context must still be current here, as everything below is deleted through it.
GlBackend::~GlBackend() {
    // Another backend may have become the owner since, and its claim must stay.
    if (gpu::owner() == this) gpu::setOwner(nullptr);
    flushReleased();
    // Live textures and meshes forget their GPU copies: the context goes away with us.
    for (const Texture* t : uploaded_) {
        // With the handle at 0, a later textureFor() creates and uploads the texture again.
        glDeleteTextures(1, &t->gpuHandle);
        t->gpuHandle = 0;
        t->gpuVersion = 0;
    }
    for (const Mesh* m : meshes_) {
        // Such a mesh has no vertices left in memory, so they are fetched before the buffers go;
        // afterwards they would be lost.
        if (m->onlyOnGpu()) readBack(*m);
        glDeleteVertexArrays(1, &m->gpu.vertexArray);
        glDeleteBuffers(1, &m->gpu.vertexBuffer);
        glDeleteBuffers(1, &m->gpu.indexBuffer);
        m->gpu = {};
    }
    for (Stream* s : {&shadowStream_, &particleStream_, &lineStream_, &overlayStream_}) {
        glDeleteVertexArrays(1, &s->vertexArray);
        glDeleteBuffers(1, &s->buffer);
    }
    releaseSceneTarget();
    glDeleteVertexArrays(1, &emptyVertexArray_);
    glDeleteTextures(1, &whiteTexture_);
    glDeleteTextures(1, &dotTexture_);
    for (auto& byTexture : meshShaders_)
        for (Program& p : byTexture) glDeleteProgram(p.id);
    // Programs that were not drawn with still have id 0, which glDeleteProgram ignores.
    for (Program* p : {&sky_, &shadow_, &particle_, &line_, &overlay_, &overlayPlain_}) glDeleteProgram(p->id);
}

// Asks the window anew on each call, so a resize shows at once.
int GlBackend::width() const {
    int w = 0, h = 0;
    drawableSize_(w, h);
    return w;
}

int GlBackend::height() const {
    int w = 0, h = 0;
    drawableSize_(w, h);
    return h;
}

// glGetString can return null, for instance without a current context; a question mark then takes
// its place.
std::string GlBackend::description() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + ", " + (version ? version : "?");
}

bool GlBackend::softwareRenderer() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer && isSoftwareRenderer(renderer);
}

// ---------------------------------------------------------------- multisampling

namespace {

// OpenGL ES resolves a multisampled buffer only into a window buffer of the very same format
// (desktop GL converts), so there the scene's buffer takes the window's format.
GLenum sceneColorFormat() {
    if (epoxy_is_desktop_gl()) return GL_RGBA8;
    GLint red = 8, green = 8, blue = 8, alpha = 0;
    // The queries describe the bound framebuffer, so the window's is bound first. This changes the
    // binding, which is why bindSceneTarget() calls this before it binds its own framebuffer. The
    // starting values above lead to GL_RGB8 if the queries write nothing.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, &red);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE, &green);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE, &blue);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
    if (red == 5 && green == 6 && blue == 5) return GL_RGB565;
    return alpha > 0 ? GL_RGBA8 : GL_RGB8;
}

}  // namespace

// Takes effect at the next bindSceneTarget(), which sees that the sample count differs and
// rebuilds the target. 0 turns multisampling off.
void GlBackend::setMultisampling(int samples) { samples_ = std::clamp(samples, 0, std::max(0, maxSamples_)); }

// The scene is never drawn larger than the window.
void GlBackend::setRenderScale(float scale) { scale_ = std::clamp(scale, kMinRenderScale, 1.0f); }

void GlBackend::sceneSize(int windowWidth, int windowHeight, int& width, int& height) const {
    width = windowWidth;
    height = windowHeight;
    // A multisampled scene resolves only into a buffer of its own size: it is drawn whole.
    if (samples_ > 0 || scale_ >= 1.0f) return;
    // A 1280 x 720 window at a scale of 0.75 gives a scene of 960 x 540. At least one pixel is
    // kept each way, because a target needs a size.
    width = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowWidth) * scale_)));
    height = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowHeight) * scale_)));
}

// Does nothing harmful when there is no target. Resetting the whole struct also clears the
// remembered size and sample count, so the next bindSceneTarget() that wants a target builds a new
// one.
void GlBackend::releaseSceneTarget() {
    if (target_.framebuffer) glDeleteFramebuffers(1, &target_.framebuffer);
    if (target_.color) glDeleteRenderbuffers(1, &target_.color);
    if (target_.depth) glDeleteRenderbuffers(1, &target_.depth);
    target_ = {};
}

// Binds whatever the scene is to be drawn into and sets sceneWidth_ and sceneHeight_ to match;
// draw() takes its viewport from them, so it must call this first. With no multisampling and no
// scaling that is the window itself, and an old target is freed.
void GlBackend::bindSceneTarget(int width, int height) {
    int sceneWidth = width, sceneHeight = height;
    sceneSize(width, height, sceneWidth, sceneHeight);
    const bool wanted = samples_ > 0 || sceneWidth != width || sceneHeight != height;
    if (!wanted || width <= 0 || height <= 0) {
        if (target_.framebuffer) releaseSceneTarget();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        sceneWidth_ = width;
        sceneHeight_ = height;
        return;
    }
    // The target is kept from frame to frame and rebuilt when its size or sample count changes,
    // such as after a window resize.
    if (!target_.framebuffer || target_.width != sceneWidth || target_.height != sceneHeight ||
        target_.samples != samples_) {
        releaseSceneTarget();
        glGenFramebuffers(1, &target_.framebuffer);
        glGenRenderbuffers(1, &target_.color);
        glGenRenderbuffers(1, &target_.depth);
        // A plain scaled scene is stretched into the window, not resolved: any colour format
        // will do there.
        const GLenum color = samples_ > 0 ? sceneColorFormat() : GL_RGBA8;
        glBindRenderbuffer(GL_RENDERBUFFER, target_.color);
        // With 0 samples this makes ordinary storage, so one call serves both cases. Colour and
        // depth must have the same sample count or the framebuffer is incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, color, sceneWidth, sceneHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, target_.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, sceneWidth, sceneHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target_.color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target_.depth);
        target_.width = sceneWidth;
        target_.height = sceneHeight;
        target_.samples = samples_;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Draw plainly into the window rather than into nothing.
            releaseSceneTarget();
            // Both settings are switched off as well, so the following frames go straight to the
            // window and do not try again until a setter asks for it.
            samples_ = 0;
            scale_ = 1.0f;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            sceneWidth_ = width;
            sceneHeight_ = height;
            return;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    sceneWidth_ = target_.width;
    sceneHeight_ = target_.height;
}

// Copies colour alone, since the overlay is drawn without a depth test. It ends with the window's
// framebuffer bound, ready for the overlay. When the scene was drawn straight into the window
// there is nothing to copy.
void GlBackend::resolveSceneTarget(int width, int height) {
    if (!target_.framebuffer) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A smaller scene is stretched over the window smoothly; one of the window's size is
    // copied (or resolved) pixel for pixel.
    const bool stretched = target_.width != width || target_.height != height;
    glBlitFramebuffer(0, 0, target_.width, target_.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      stretched ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// ---------------------------------------------------------------- resources

void GlBackend::releaseTexture(const Texture& texture) {
    // The cache is keyed by address, and a later texture may be given the same address; without
    // this it could inherit this one's answer.
    opacity_.erase(&texture);
    // The name is only queued and flushReleased() deletes it at the start of the next draw(), so a
    // release makes no GL call itself.
    deadTextures_.push_back(texture.gpuHandle);
    uploaded_.erase(std::remove(uploaded_.begin(), uploaded_.end(), &texture), uploaded_.end());
    texture.gpuHandle = 0;
}

// The three names are queued before gpu is reset, since the reset wipes them. Taking the mesh out
// of meshes_ matters too: the destructor follows those pointers.
void GlBackend::releaseMesh(const Mesh& mesh) {
    deadVertexArrays_.push_back(mesh.gpu.vertexArray);
    deadBuffers_.push_back(mesh.gpu.vertexBuffer);
    deadBuffers_.push_back(mesh.gpu.indexBuffer);
    meshes_.erase(std::remove(meshes_.begin(), meshes_.end(), &mesh), meshes_.end());
    mesh.gpu = {};
}

void GlBackend::flushReleased() {
    if (!deadTextures_.empty()) glDeleteTextures(static_cast<GLsizei>(deadTextures_.size()), deadTextures_.data());
    if (!deadBuffers_.empty()) glDeleteBuffers(static_cast<GLsizei>(deadBuffers_.size()), deadBuffers_.data());
    if (!deadVertexArrays_.empty())
        glDeleteVertexArrays(static_cast<GLsizei>(deadVertexArrays_.size()), deadVertexArrays_.data());
    // The lists must be emptied: GL reuses freed names, so deleting one a second time could
    // destroy a newer object.
    deadTextures_.clear();
    deadBuffers_.clear();
    deadVertexArrays_.clear();
}

// Returns a name that is up to date, uploading when the texture is new or its version has changed.
// The name stays the same across uploads. No texture at all gives the single white pixel, which
// leaves a colour multiplied by it unchanged.
unsigned GlBackend::textureFor(const Texture* texture) {
    if (!texture) return whiteTexture_;
    if (texture->gpuHandle && texture->gpuVersion == texture->version()) return texture->gpuHandle;
    if (!texture->gpuHandle) {
        glGenTextures(1, &texture->gpuHandle);
        // Reached once per handle, so the list holds no duplicates and the destructor deletes each
        // name once.
        uploaded_.push_back(texture);
    }
    uploadRgba(texture->gpuHandle, texture->width(), texture->height(), texture->pixels().data(), texture->smooth);
    texture->gpuVersion = texture->version();
    return texture->gpuHandle;
}

// Sends the mesh when it is new or its version has changed, and otherwise returns without touching
// any binding; callers bind the vertex array themselves.
void GlBackend::uploadMesh(const Mesh& mesh) {
    if (mesh.gpu.vertexArray && mesh.gpu.version == mesh.version()) return;
    if (!mesh.gpu.vertexArray) {
        glGenVertexArrays(1, &mesh.gpu.vertexArray);
        glGenBuffers(1, &mesh.gpu.vertexBuffer);
        glGenBuffers(1, &mesh.gpu.indexBuffer);
        meshes_.push_back(&mesh);
    }
    // The vertex array records the index buffer and the attribute layout, so it has to be bound
    // before them. Drawing then needs only the vertex array.
    glBindVertexArray(mesh.gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(MeshVertex)),
                 mesh.vertices().data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    mesh.gpu.version = mesh.version();
    // Must come after both glBufferData calls, which read the memory being dropped. From then on
    // the GPU holds the sole copy, and readBack() is the way to get it back.
    if (mesh.keepsOnlyOnGpu()) mesh.dropCpuCopy();
}

namespace {

// Maps the buffer for reading, which works on both desktop GL and OpenGL ES; the latter has no
// glGetBufferSubData.
template <typename T>
std::vector<T> readBuffer(GLenum target, unsigned buffer, int count) {
    std::vector<T> out(static_cast<std::size_t>(count));
    // Mapping a range of zero bytes is a GL error.
    if (count == 0) return out;
    glBindBuffer(target, buffer);
    const auto bytes = static_cast<GLsizeiptr>(out.size() * sizeof(T));
    if (const void* p = glMapBufferRange(target, 0, bytes, GL_MAP_READ_BIT)) {
        std::memcpy(out.data(), p, static_cast<std::size_t>(bytes));
        glUnmapBuffer(target);
    }
    return out;
}

}  // namespace

void GlBackend::readBack(const Mesh& mesh) {
    // The element buffer is read with no vertex array bound, so no array's binding changes.
    glBindVertexArray(0);
    // The sizes come from the mesh's own counts, because its vectors may already have been
    // dropped.
    auto vertices = readBuffer<MeshVertex>(GL_ARRAY_BUFFER, mesh.gpu.vertexBuffer, mesh.vertexCount());
    auto indices = readBuffer<std::uint32_t>(GL_ELEMENT_ARRAY_BUFFER, mesh.gpu.indexBuffer, mesh.indexCount());
    mesh.restoreCpuCopy(std::move(vertices), std::move(indices));
}

// ---------------------------------------------------------------- drawing

void GlBackend::setFogUniforms(Program& p, const RenderFrame& f) {
    const RenderSettings& s = f.settings;
    int mode = 0;
    if (s.fog) mode = s.fogMode == FogMode::Linear ? 1 : (s.fogMode == FogMode::Exponential ? 2 : 3);
    glUniform1i(p.at("uFogMode"), mode);
    glUniform3f(p.at("uFogParams"), s.fogStartDistance, s.fogEndDistance, s.fogDensity);
    uniformColor3(p.at("uFogColor"), s.fogColor);
    glUniform3f(p.at("uEye"), f.camera.position.x, f.camera.position.y, f.camera.position.z);
}

// Called twice a frame, for solid surfaces and then for see-through ones; blending and depth
// writes are set by draw(), not here. A material counts as see-through when its alpha is below
// 0.999, so 0.5 goes to the second pass and 1 to the first.
void GlBackend::drawMeshes(const RenderFrame& f, const Matrix4x4& viewProj, bool translucent) {
    // Untextured surfaces (most of them) draw with a program that skips the texture fetch (the
    // white texture would multiply by exactly 1), and without fog with one that leaves the fog
    // out (it would mix in nothing): a software renderer works out every line of a shader for
    // every pixel, whichever way its branches go.
    const int fogged = f.settings.fog ? 1 : 0;
    Program& plain = meshShaders_[0][fogged];
    Program& textured = meshShaders_[1][fogged];
    // Looks only at this pass's materials, so the textured program is not built before something
    // needs it.
    const bool anyTextured = std::any_of(f.meshes.begin(), f.meshes.end(), [translucent](const MeshDraw& d) {
        return d.material->texture && (d.material->color.a < 0.999f) == translucent;
    });
    ready(plain);
    if (anyTextured) ready(textured);
    for (Program* p : {&plain, &textured}) {
        // A textured program that is not built has no uniforms to set. The loop below will not ask
        // for it, since anyTextured was false.
        if (!p->id) continue;
        glUseProgram(p->id);
        glUniformMatrix4fv(p->at("uViewProj"), 1, GL_FALSE, viewProj.m);
        const Vector3 l = f.light.direction.normalized();
        glUniform3f(p->at("uLightDir"), l.x, l.y, l.z);
        const Color lc = f.light.color * f.light.intensity;
        uniformColor3(p->at("uLightColor"), lc);
        uniformColor3(p->at("uAmbient"), f.settings.ambientLight);
        setFogUniforms(*p, f);
    }
    Program* current = &plain;
    GLint atModel = 0, atNormal = 0, atColor = 0, atUnlit = 0;
    // Each program has its own uniform locations, so they are fetched again at every switch. The
    // values set above stay with their program.
    auto use = [&](Program& p) {
        current = &p;
        glUseProgram(p.id);
        atModel = p.at("uModel"), atNormal = p.at("uNormalMatrix"), atColor = p.at("uColor"), atUnlit = p.at("uUnlit");
    };
    use(plain);
    glActiveTexture(GL_TEXTURE0);

    // See-through surfaces go far to near, after everything solid. Solid ones go near to far
    // by the middle of their bounds, so the depth test skips what a nearer one already hides
    // (a software renderer then shades far fewer pixels of a deep backdrop).
    std::vector<const MeshDraw*> order;
    for (const MeshDraw& d : f.meshes)
        if ((d.material->color.a < 0.999f) == translucent) order.push_back(&d);
    const Vector3 eye = f.camera.position;
    if (translucent) {
        // Sorted by the model's origin. Squared distances give the same order as true ones without
        // a square root.
        std::sort(order.begin(), order.end(), [&](const MeshDraw* a, const MeshDraw* b) {
            return (a->model.translation() - eye).sqrMagnitude() > (b->model.translation() - eye).sqrMagnitude();
        });
    } else {
        // Each distance is worked out once and stored, not again in every comparison. The stable
        // sort keeps meshes at equal distance in the order they were submitted, so the order does
        // not jump between frames.
        std::vector<std::pair<float, const MeshDraw*>> byDistance;
        byDistance.reserve(order.size());
        for (const MeshDraw* d : order)
            byDistance.emplace_back((d->model.multiplyPoint(d->mesh->bounds().center()) - eye).sqrMagnitude(), d);
        std::stable_sort(byDistance.begin(), byDistance.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = byDistance[i].second;
    }
    float normal[9];
    for (const MeshDraw* d : order) {
        Program& wanted = d->material->texture ? textured : plain;
        if (&wanted != current) use(wanted);
        // Comes before the bind below, because gpu.vertexArray is 0 until the first upload.
        uploadMesh(*d->mesh);
        glBindVertexArray(d->mesh->gpu.vertexArray);
        glUniformMatrix4fv(atModel, 1, GL_FALSE, d->model.m);
        normalMatrix(d->model, normal);
        glUniformMatrix3fv(atNormal, 1, GL_FALSE, normal);
        const Color c = d->material->color;
        glUniform4f(atColor, c.r, c.g, c.b, c.a);
        glUniform1f(atUnlit, d->material->unlit ? 1.0f : 0.0f);
        if (d->material->texture) glBindTexture(GL_TEXTURE_2D, textureFor(d->material->texture.get()));
        // A mirroring transform turns the winding over.
        glFrontFace(determinant3(d->model) < 0 ? GL_CCW : GL_CW);
        // The null pointer is an offset of 0 into the index buffer that the vertex array
        // remembers. indexCount() is used because the index vector may have been dropped after the
        // upload.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d->mesh->indexCount()), GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
    }
    // The last mesh may have been a mirrored one.
    glFrontFace(GL_CW);
}

// Runs after the solid meshes, so the depth test skips sky pixels they already cover.
void GlBackend::drawSky(const RenderFrame& f, const Matrix4x4& viewProj) {
    Program& p = sky_;
    glUseProgram(p.id);
    const Matrix4x4 inv = viewProj.inverse();
    glUniformMatrix4fv(p.at("uInverseViewProj"), 1, GL_FALSE, inv.m);
    glUniform3f(p.at("uEye"), f.camera.position.x, f.camera.position.y, f.camera.position.z);
    uniformColor3(p.at("uTop"), f.settings.skyTopColor);
    uniformColor3(p.at("uHorizon"), f.settings.skyHorizonColor);
    uniformColor3(p.at("uGround"), f.settings.skyGroundColor);
    uniformColor3(p.at("uFogColor"), f.settings.fogColor);
    glUniform1f(p.at("uFogOn"), f.settings.fog ? 1.0f : 0.0f);
    glBindVertexArray(emptyVertexArray_);
    // The depth buffer is cleared to 1, and GL_LESS would reject a fragment at exactly that depth.
    // Depth writes are off so that the sky does not disturb what later passes test against.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void GlBackend::drawShadows(const RenderFrame& f, const Matrix4x4& viewProj) {
    if (f.shadows.empty()) return;
    scratch_.clear();
    for (const ShadowDisc& s : f.shadows) {
        const Vector3 n = s.normal.normalized();
        // Any direction in the ground plane will do for a round disc. On flat ground the up normal
        // crossed with forward gives a vector along x. If the normal itself points along forward
        // the product is almost zero, so right is used instead.
        Vector3 t = cross(n, Vector3::forward());
        if (t.sqrMagnitude() < 1e-6f) t = cross(n, Vector3::right());
        t = t.normalized() * s.radius;
        const Vector3 b = cross(n, t).normalized() * s.radius;
        const Vector3 c = s.center + n * kShadowLift;
        const Vector3 corners[4] = {c - t - b, c - t + b, c + t + b, c + t - b};
        const float uv[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        // Two triangles that share corners 0 and 2. The disc coordinates run from -1 to 1, so
        // their length is 0 at the centre and 1 where the circle touches the quad's edges.
        for (int i : {0, 1, 2, 0, 2, 3}) {
            scratch_.insert(scratch_.end(), {corners[i].x, corners[i].y, corners[i].z, uv[i][0], uv[i][1], s.opacity});
        }
    }
    fill(shadowStream_, scratch_.data(), scratch_.size() * sizeof(float));
    glUseProgram(shadow_.id);
    glUniformMatrix4fv(shadow_.at("uViewProj"), 1, GL_FALSE, viewProj.m);
    setFogUniforms(shadow_, f);
    glBindVertexArray(shadowStream_.vertexArray);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the discs towards the viewer in depth, on top of the lift along the
    // normal.
    glPolygonOffset(-1.0f, -2.0f);
    // All discs go out in a single call, six vertices each.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(f.shadows.size() * 6));
    ++drawCalls_;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlBackend::drawParticles(const RenderFrame& f, const Matrix4x4& viewProj) {
    if (f.particles.empty()) return;
    // Billboards face the camera: its right and up axes are the first two rows of the view.
    const Matrix4x4& v = f.camera.worldToCamera;
    const Vector3 right{v.at(0, 0), v.at(0, 1), v.at(0, 2)};
    const Vector3 up{v.at(1, 0), v.at(1, 1), v.at(1, 2)};
    scratch_.clear();
    // Six vertices of nine floats for each particle: position, uv and colour.
    scratch_.reserve(f.particles.size() * 6 * 9);
    for (const ParticleQuad& p : f.particles) {
        // size is the full width of the quad, so the corners lie half of it from the centre.
        const Vector3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
        const Vector3 corners[4] = {p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u};
        const float uv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int i : {0, 1, 2, 0, 2, 3})
            scratch_.insert(scratch_.end(), {corners[i].x, corners[i].y, corners[i].z, uv[i][0], uv[i][1], p.color.r,
                                             p.color.g, p.color.b, p.color.a});
    }
    fill(particleStream_, scratch_.data(), scratch_.size() * sizeof(float));
    glUseProgram(particle_.id);
    glUniformMatrix4fv(particle_.at("uViewProj"), 1, GL_FALSE, viewProj.m);
    setFogUniforms(particle_, f);
    glBindVertexArray(particleStream_.vertexArray);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // All quads are uploaded together and each batch draws its own range, six vertices to a
    // particle: first = 10 and count = 5 draws 30 vertices from vertex 60.
    for (const ParticleBatch& b : f.particleBatches) {
        if (b.count <= 0) continue;
        // An additive batch keeps all of what is behind it and adds its own light, so the order of
        // its particles does not matter. The other kind covers what is behind by its alpha.
        glBlendFunc(GL_SRC_ALPHA, b.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glUniform1f(particle_.at("uAdditive"), b.additive ? 1.0f : 0.0f);
        glBindTexture(GL_TEXTURE_2D, b.texture ? textureFor(b.texture) : dotTexture_);
        glDrawArrays(GL_TRIANGLES, b.first * 6, b.count * 6);
        ++drawCalls_;
    }
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlBackend::drawLines(const RenderFrame& f, const Matrix4x4& viewProj) {
    if (f.debugLines.empty()) return;
    scratch_.clear();
    for (const DebugLine& l : f.debugLines)
        for (const Vector3& p : {l.from, l.to})
            scratch_.insert(scratch_.end(), {p.x, p.y, p.z, l.color.r, l.color.g, l.color.b, l.color.a});
    fill(lineStream_, scratch_.data(), scratch_.size() * sizeof(float));
    // The constructor does not build this program, so the first frame with lines does. The depth
    // test is still on, so solid surfaces in front hide the lines.
    glUseProgram(ready(line_).id);
    glUniformMatrix4fv(line_.at("uViewProj"), 1, GL_FALSE, viewProj.m);
    glBindVertexArray(lineStream_.vertexArray);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(f.debugLines.size() * 2));
    ++drawCalls_;
}

// The pixels are examined again only after the texture's version changes, so an unchanged texture
// costs a map lookup per call. Both names are references into the cache entry, so assigning to
// them stores the answer.
bool GlBackend::opaque(const Texture& texture) {
    auto& [version, opaque] = opacity_[&texture];
    if (version != texture.version()) {
        version = texture.version();
        opaque = textureIsOpaque(texture);
    }
    return opaque;
}

// Draws the batches in list order, later ones on top. With a cover it starts at the cover's first
// vertex and leaves out all that lies beneath it; the batch index and vertex must come from this
// same list.
void GlBackend::drawOverlay(const RenderFrame& f, const std::optional<OverlayCover>& cover) {
    if (!f.overlay || f.overlay->batches.empty()) return;
    const UiDrawList& list = *f.overlay;
    static_assert(sizeof(UiVertex) == 8 * sizeof(float), "UiVertex is uploaded as 8 floats");
    fill(overlayStream_, list.vertices.data(), list.vertices.size() * sizeof(UiVertex));
    const Texture* const white = Texture::white().get();
    // Either program may be used below, so both get the window size. The size is kept at 1 or more
    // so it cannot be zero.
    for (Program* p : {&overlay_, &overlayPlain_}) {
        glUseProgram(p->id);
        glUniform2f(p->at("uScreen"), static_cast<float>(std::max(1, f.width)), static_cast<float>(std::max(1, f.height)));
    }
    // The loop above ends with overlayPlain_ in use; if its order changes, this must change with
    // it.
    const Program* current = &overlayPlain_;
    glBindVertexArray(overlayStream_.vertexArray);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const std::size_t firstBatch = cover ? static_cast<std::size_t>(cover->batch) : 0;
    for (std::size_t i = firstBatch; i < list.batches.size(); ++i) {
        const UiDrawList::Batch& b = list.batches[i];
        // A cover can begin in the middle of a batch: if the batch starts at vertex 100 and the
        // cover at 130, the first 30 vertices are skipped.
        const int skipped = cover && i == firstBatch ? cover->firstVertex - b.firstVertex : 0;
        if (b.vertexCount - skipped <= 0) continue;
        // The cover is opaque: blending it over what is there would give its own colours, at
        // the cost of reading a screenful of pixels back.
        const bool coverFirst = cover && i == firstBatch;
        if (coverFirst) glDisable(GL_BLEND);
        const Program* wanted = b.texture == white ? &overlayPlain_ : &overlay_;
        if (wanted != current) {
            glUseProgram(wanted->id);
            current = wanted;
        }
        // A clip width of 0 or less means the batch is not clipped. A negative height is raised to
        // 0, as glScissor rejects negative sizes.
        if (b.clip.width > 0) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(std::floor(b.clip.x)), static_cast<GLint>(std::floor(b.clip.y)),
                      static_cast<GLsizei>(std::ceil(std::max(0.0f, b.clip.width))),
                      static_cast<GLsizei>(std::ceil(std::max(0.0f, b.clip.height))));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        if (b.texture != white) glBindTexture(GL_TEXTURE_2D, textureFor(b.texture));
        if (coverFirst) {
            glDrawArrays(GL_TRIANGLES, b.firstVertex + skipped, kCoverVertices);
            ++drawCalls_;
            glEnable(GL_BLEND);
            // In a batch of 48 vertices from 100, with 30 skipped, the cover is vertices 130 to
            // 135 and the remaining 12 start at 136. They are drawn with blending on again, since
            // they lie over the cover.
            const int rest = b.vertexCount - skipped - kCoverVertices;
            if (rest > 0) glDrawArrays(GL_TRIANGLES, b.firstVertex + skipped + kCoverVertices, rest);
        } else {
            glDrawArrays(GL_TRIANGLES, b.firstVertex + skipped, b.vertexCount - skipped);
        }
        ++drawCalls_;
    }
    // A scissor left on would also limit the next frame's glClear.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
}

void GlBackend::draw(const RenderFrame& f) {
    // Done before anything is drawn, so names released since the last frame are gone before new
    // ones are made.
    flushReleased();
    drawCalls_ = 0;
    // An opaque overlay layer over the whole screen hides the scene and the layers before it.
    const std::optional<OverlayCover> cover =
        f.overlay ? findOverlayCover(*f.overlay, f.width, f.height, [this](const Texture& t) { return opaque(t); })
                  : std::nullopt;
    // Without a camera, with an empty window or under a full cover, only the clear and the overlay
    // remain.
    const bool scene = f.hasCamera && f.width > 0 && f.height > 0 && !cover;
    // Only a drawn scene goes through its own buffer; a hidden one leaves the window's as it is.
    if (scene) {
        bindSceneTarget(f.width, f.height);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        sceneWidth_ = sceneHeight_ = 0;
    }
    glViewport(0, 0, scene ? sceneWidth_ : f.width, scene ? sceneHeight_ : f.height);
    // The starting state is set in full, so the frame does not depend on what was left behind.
    // Depth writes in particular must be on before glClear, which otherwise leaves the depth
    // buffer alone.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the world is left-handed; the view mirrors z (see GlMatrices.h)
    glDisable(GL_BLEND);

    // The horizon colour is the default, a camera set to SolidColor brings its own, and without a
    // camera a fixed dark colour is used.
    Color clear = f.settings.skyHorizonColor;
    if (f.hasCamera && f.camera.clearFlags == CameraClearFlags::SolidColor) clear = f.camera.background;
    if (!f.hasCamera) clear = Color{0.05f, 0.06f, 0.08f, 1};
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (scene) {
        // Taken from the window, not the scene target, so a scaled scene has the right proportions
        // once it is stretched.
        const float aspect = static_cast<float>(f.width) / static_cast<float>(f.height);
        const Matrix4x4 viewProj = gl::projectionMatrix(f.camera, aspect) * gl::viewMatrix(f.camera);
        // Solid surfaces go first, as they fill the depth buffer that all later passes test
        // against.
        drawMeshes(f, viewProj, false);
        if (f.camera.clearFlags == CameraClearFlags::Skybox) drawSky(f, viewProj);
        drawShadows(f, viewProj);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // See-through surfaces are still hidden by solid ones, but do not write depth, so they
        // cannot hide the particles and lines drawn after them.
        glDepthMask(GL_FALSE);
        drawMeshes(f, viewProj, true);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        drawParticles(f, viewProj);
        drawLines(f, viewProj);
        // Must come before the overlay, or the copied scene would paint over it.
        resolveSceneTarget(f.width, f.height);
    }
    // The overlay is drawn at the window's own size, sharp whatever the scene's scale.
    glViewport(0, 0, f.width, f.height);
    drawOverlay(f, cover);
    glBindVertexArray(0);
    glUseProgram(0);
}

// Reads the framebuffer bound at the time, which after draw() is the window's. GL delivers the
// bottom row first, and the rows are kept in that order.
bool GlBackend::readPixels(PixelImage& out) {
    const int w = width(), h = height();
    if (w <= 0 || h <= 0) return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
    // Clears errors left by earlier calls, so that the check at the end speaks for this read
    // alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    // The window has no meaningful alpha; a screenshot is opaque.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
