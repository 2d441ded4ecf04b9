#pragma once
// The GL backend's shaders. Bodies are written in the common subset of GLSL 3.30 core and
// GLSL ES 3.00; the backend puts the version line of the context it runs in in front, so the
// same text compiles on desktop and on phones.
namespace engine::glsl {

inline constexpr const char* kDesktopHeader = "#version 330 core\n";
// ES fragment shaders have no default float precision, and a uniform seen by both stages
// (uUnlit, uEye) must have the same precision in both: highp everywhere.
inline constexpr const char* kEsHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

// Fog shared by every shader that draws into the 3D scene.
// uFogMode: 0 off, 1 linear, 2 exponential, 3 exponential squared.
// uFogParams: start, end, density.
#define FLIPSIDE_FOG_GLSL                                                   \
    "uniform int uFogMode;\n"                                               \
    "uniform vec3 uFogParams;\n"                                            \
    "uniform vec3 uFogColor;\n"                                             \
    "float fogAmount(float d) {\n"                                          \
    "    if (uFogMode == 1) {\n"                                            \
    "        float span = max(uFogParams.y - uFogParams.x, 1e-4);\n"        \
    "        return clamp((d - uFogParams.x) / span, 0.0, 1.0);\n"          \
    "    }\n"                                                               \
    "    if (uFogMode == 2) return 1.0 - exp(-uFogParams.z * d);\n"         \
    "    if (uFogMode == 3) { float k = uFogParams.z * d; return 1.0 - exp(-k * k); }\n" \
    "    return 0.0;\n"                                                     \
    "}\n"

inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec3 uLightDir;     // the way the sun's light travels
uniform vec3 uLightColor;   // colour times intensity
uniform vec3 uAmbient;
uniform float uUnlit;
out vec3 vWorld;
out vec3 vLight;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vec3 n = normalize(uNormalMatrix * aNormal);
    float sun = max(dot(n, -uLightDir), 0.0);
    // Hemisphere fill: faces turned to the sky get more of it than faces turned down,
    // so the sides of a shape in shadow still read apart.
    vec3 ambient = uAmbient * mix(0.68, 1.12, 0.5 + 0.5 * n.y);
    vLight = mix(ambient + uLightColor * sun, vec3(1.0), uUnlit);
    vUv = aUv;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kMeshFragment = FLIPSIDE_FOG_GLSL R"(
in vec3 vWorld;
in vec3 vLight;
in vec2 vUv;
uniform vec4 uColor;
#ifdef FLIPSIDE_TEXTURED
uniform sampler2D uTexture;
#endif
uniform vec3 uEye;
uniform float uUnlit;
out vec4 fragColor;
// A soft shoulder: sunlit bright colours roll off toward white instead of clipping flat,
// so a lit yellow dune keeps its facets.
vec3 shoulder(vec3 c) {
    vec3 k = max(c - 0.8, 0.0);
    return min(c, 0.8 + k / (1.0 + 5.0 * k));
}
void main() {
#ifdef FLIPSIDE_TEXTURED
    vec4 base = uColor * texture(uTexture, vUv);
#else
    vec4 base = uColor;  // no texture: the white one would multiply by exactly 1
#endif
    vec3 c = base.rgb * vLight;
    if (uUnlit < 0.5) c = shoulder(c);
#ifdef FLIPSIDE_FOG
    c = mix(c, uFogColor, fogAmount(distance(vWorld, uEye)));
#endif
    fragColor = vec4(c, base.a);
}
)";

// A triangle covering the screen at the far plane; only the pixels no geometry covered
// pass the depth test.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProj;
uniform vec3 uEye;
out vec3 vRay;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    // The far-plane point behind each corner; across the screen it moves linearly (the
    // projection's w is the same everywhere on the far plane), so interpolating the ray
    // from the eye gives every pixel's ray without a matrix product per pixel.
    vec4 farPoint = uInverseViewProj * vec4(p, 1.0, 1.0);
    vRay = farPoint.xyz / farPoint.w - uEye;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The sky's colour along a ray from the eye: a gradient from the horizon up to the top and
// down to the ground colour. With fog the horizon dissolves into it: distant fogged ground
// meets a fog-coloured band, thinning upward. Branches, not a choice of two values: a block of
// pixels all above (or all below) the horizon then works out one side only.
#define FLIPSIDE_SKY_GLSL                                                  \
    "uniform vec3 uTop;\n"                                                 \
    "uniform vec3 uHorizon;\n"                                             \
    "uniform vec3 uGround;\n"                                              \
    "uniform vec3 uFogColor;\n"                                            \
    "uniform float uFogOn;\n"                                              \
    "vec3 skyColor(vec3 ray) {\n"                                          \
    "    float y = normalize(ray).y;\n"                                    \
    "    vec3 sky;\n"                                                      \
    "    float band;\n"                                                    \
    "    if (y >= 0.0) {\n"                                                \
    "        sky = mix(uHorizon, uTop, pow(y, 0.6));\n"                    \
    "        band = 1.0 - smoothstep(0.0, 0.35, y);\n"                     \
    "    } else {\n"                                                       \
    "        sky = mix(uHorizon, uGround, clamp(pow(-y, 0.5) * 1.6, 0.0, 1.0));\n" \
    "        band = 1.0;\n"                                                \
    "    }\n"                                                              \
    "    return mix(sky, uFogColor, uFogOn * band);\n"                     \
    "}\n"

inline constexpr const char* kSkyFragment = FLIPSIDE_SKY_GLSL R"(
in vec3 vRay;
out vec4 fragColor;
void main() {
    fragColor = vec4(skyColor(vRay), 1.0);
}
)";

// The plain sky: a grid of cells over the screen at the far plane, its colour worked out at
// the cells' corners and blended across them, so each pixel costs a software renderer no more
// than a colour write. uGrid: columns and rows; 6 vertices a cell.
inline constexpr const char* kSkyGridVertex = FLIPSIDE_SKY_GLSL R"(
uniform mat4 uInverseViewProj;
uniform vec3 uEye;
uniform ivec2 uGrid;
out vec3 vColor;
void main() {
    const ivec2 corners[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1), ivec2(0, 0), ivec2(1, 1), ivec2(0, 1));
    int cell = gl_VertexID / 6;
    ivec2 at = ivec2(cell % uGrid.x, cell / uGrid.x) + corners[gl_VertexID % 6];
    vec2 p = vec2(at) / vec2(uGrid) * 2.0 - 1.0;
    vec4 farPoint = uInverseViewProj * vec4(p, 1.0, 1.0);
    vColor = skyColor(farPoint.xyz / farPoint.w - uEye);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyGridFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aDisc;   // x, y: -1..1 across the disc, z: opacity
uniform mat4 uViewProj;
out vec3 vDisc;
out vec3 vWorld;
void main() {
    vDisc = aDisc;
    vWorld = aPosition;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kShadowFragment = FLIPSIDE_FOG_GLSL R"(
in vec3 vDisc;
in vec3 vWorld;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
    float r = length(vDisc.xy);
    float a = vDisc.z * (1.0 - smoothstep(0.35, 1.0, r));
    a *= 1.0 - fogAmount(distance(vWorld, uEye));
    fragColor = vec4(0.04, 0.04, 0.08, a);
}
)";

inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kParticleFragment = FLIPSIDE_FOG_GLSL R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec3 uEye;
uniform float uAdditive;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uTexture, vUv);
    float f = fogAmount(distance(vWorld, uEye));
    // Blended particles take on the fog colour; glowing ones fade out in it.
    c.rgb = mix(mix(c.rgb, uFogColor, f), c.rgb * (1.0 - f), uAdditive);
    fragColor = c;
}
)";

inline constexpr const char* kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kLineFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

inline constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Plain-colour overlay quads skip the texture fetch: on a software renderer that is most of
// the cost of a pixel.
inline constexpr const char* kOverlayPlainFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

inline constexpr const char* kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

#undef FLIPSIDE_FOG_GLSL

}  // namespace engine::glsl
