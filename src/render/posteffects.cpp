// Post effects: two GLSL programs that bend and tint the scene target onto the window, and the screen-effect
// clocks that drive them.
#include "render/posteffects.h"

#include "audio/sound.h"
#include "effects/score.h"
#include "render/camera.h"
#include "render/gldevice.h"
#include "render/image.h"
#include "render/rendertarget.h"
#include "render/viewport.h"
#include "shell/config.h"
#include "shell/gamestate.h"
#include "shell/log.h"
#include "shell/replay.h"
#include "world/agent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define FILM_MIX_AVX2 1
#endif

float EF_ripple_timer = 1.0f;
float EF_ripple_size = 0.36666667f;
float EF_ripple_actual_pos[2] = {0.0f, 0.0f};
float EF_swirl_timer = 1.0f, EF_swirl_actual_pos[2] = {0.0f, 0.0f};
float EF_ring_timer = 0.9f;
float EF_ring_actual_pos[2] = {0.0f, 0.0f};
int32_t EF_ring_timer_message = 0;
float EF_explosion_timer = 1.0f, EF_explosion_actual_pos[2] = {0.0f, 0.0f};
float EF_teleport_timer = 0.0f, EF_teleport_actual_pos[2] = {0.0f, 0.0f};
float EF_flame_timer = 0.0f;
float EF_flame_timer_accl = 0.0f;
float EF_flame_intensity = 0.0f;
float EF_overlay_index = 0.0f;
float EF_indexTimer = 0.0f;
float EF_INTERNAL_timer_rate = 0.0f;
float EF_ripple_x = 0.0f, EF_ripple_y = 0.0f, EF_swirl_x = 1.0f, EF_swirl_y = 1.0f, EF_ring_x = 0.0f, EF_ring_y = 0.0f;
float EF_explosion_x = 0.0f, EF_explosion_y = 0.0f, EF_teleport_x = 0.0f, EF_teleport_y = 0.0f;
float EF_flame_x = 0.5f, EF_flame_y = 0.5f;

unsigned int program1, vertexShaderid1, fragmentShaderid1;
unsigned int program2, vertexShaderid2, fragmentShaderid2;
unsigned int OverlayGL, flameGL;
float tmpscaleX = 1.0f, tmpscaleY = 0.5625f;
GlslVariant glslVariants[2][GLSL_EFFECT_SETS];
int32_t glslProgramLinked[2] = {0, 0};
int32_t GLSL_FULL_EFFECTS = 0;
int32_t PAPER_OWN_PASS = 0;
int32_t glslPaperInPost = 0;
GlslPaper glslPaper;
GlslVariant glslPaperVariants[2];
GlslVariant glslRestVariants[2][3];
int32_t PAPER_KEPT_PLACED = 0;
int32_t GRADE_ALWAYS_READ = 0;
int32_t GRADE_BRANCHED = 0;
int32_t FILM_READ_TWICE = 0;
GlslVariant glslPremixedVariants[GLSL_EFFECT_SETS];
GlslVariant glslPremixedPaperVariant;
GlslVariant glslPremixedRestVariants[3];
unsigned int filmMixTexture = 0;
int32_t filmMixW = 0, filmMixH = 0;
int32_t glslPremixedFilmDraws = 0;

// ---- the shader sources ----

namespace {

// Two texts joined at compile time into one zero-terminated text.
template <size_t A, size_t B>
constexpr std::array<char, A + B - 1> joinTexts(const char (&a)[A], const char (&b)[B])
{
    std::array<char, A + B - 1> out{};
    size_t k = 0;
    for (size_t i = 0; i + 1 < A; i++)
        out[k++] = a[i];
    for (size_t i = 0; i < B; i++)
        out[k++] = b[i];
    return out;
}

// The version line of both vertex programs. A build that multiplies the scene by the paper is given the paper's
// texture coordinate at each corner of the scene quad, whose corners lie at virtual-screen units: interpolated,
// it costs a software renderer far less per pixel than reckoning it from the pixel's window position. A paper
// held in a render target has its rows from the bottom up: its height comes negative.
constexpr char VERTEX_HEAD[] = R"(#version 110
#ifdef PAPER
uniform float paperX;
uniform float paperY;
uniform float paperH;
varying vec2 paperAt;
#define PLACE_PAPER() paperAt = (gl_Vertex.xy - vec2(paperX, paperY)) / vec2(1280.0, paperH)
#else
#define PLACE_PAPER()
#endif
)";

constexpr char VERTEX_1_BODY[] = R"(void main()
{
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
    PLACE_PAPER();
}
)";

// The film turns through its four mirrorings over one cycle of index, each fading into the next. A build that
// reads the film premixed takes it at the plain place.
constexpr char VERTEX_2_BODY[] = R"(uniform float index;
#ifndef FILM_PREMIXED
varying vec2 filmFirst;
varying vec2 filmSecond;
varying float filmWeight;
#endif
void main()
{
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
    PLACE_PAPER();
#ifndef FILM_PREMIXED
    vec2 p = (gl_Position.xy + 1.0) * 0.5;
    vec2 flipV = vec2(p.x, 1.0 - p.y);
    vec2 flipBoth = vec2(1.0 - p.x, 1.0 - p.y);
    vec2 flipU = vec2(1.0 - p.x, p.y);
    if (index < 0.25) {
        filmWeight = 4.0 * index;
        filmFirst = p;
        filmSecond = flipV;
    } else if (index < 0.5) {
        filmWeight = 4.0 * (index - 0.25);
        filmFirst = flipV;
        filmSecond = flipBoth;
    } else if (index < 0.75) {
        filmWeight = 4.0 * (index - 0.5);
        filmFirst = flipBoth;
        filmSecond = flipU;
    } else {
        filmWeight = 4.0 * (index - 0.75);
        filmFirst = flipU;
        filmSecond = p;
    }
#endif
}
)";

// The effects both programs share: each moves the scene coordinate before the next, and adds to the two
// accumulators of reddening and brightening. Each is compiled in only under its switch: a software renderer
// runs every branch of a fragment program, taken or not, so a program is built for each set of running effects.

constexpr char EFFECTS[] = R"(uniform sampler2D RenderTexture;
uniform sampler2D FlameTexture;
uniform float scaleX;
uniform float scaleY;
uniform float ripple_timer;
uniform float ripple_size;
uniform float ripple_x;
uniform float ripple_y;
uniform float swirl_timer;
uniform float swirl_x;
uniform float swirl_y;
uniform float ring_timer;
uniform float ring_x;
uniform float ring_y;
uniform float explosion_timer;
uniform float explosion_x;
uniform float explosion_y;
uniform float teleport_timer;
uniform float teleport_x;
uniform float teleport_y;
uniform float flame_timer;
uniform float flame_intensity;
uniform float flame_x;
uniform float flame_y;
uniform float flame_frame_x;
uniform float flame_frame_y;
uniform float OverlayTimer;

vec2 toEffect(vec2 uv, float ex, float ey)
{
    return vec2((uv.x - ex) * scaleX, (uv.y - ey) * scaleY);
}

vec2 bend(vec2 uv, inout float redden, inout float brighten)
{
#ifdef RIPPLE
    if (ripple_timer < 1.0) {
        float ax = abs(uv.x - ripple_x);
        float ay = abs(uv.y - ripple_y);
        float d = (ax - ripple_timer * ripple_size) * 10.0;
        if (ax < ripple_size && ay < 0.06 && d >= 0.0 && d <= 1.0) {
            float w = ripple_size - ax;
            uv.y += d * d * (d - 1.0) * (d - 1.0) * w * w * (0.06 - ay) * 100.0 * ripple_size;
        }
    }
#endif
#ifdef SWIRL
    if (swirl_timer < 1.0) {
        vec2 t = toEffect(uv, swirl_x, swirl_y);
        float d2 = dot(t, t);
        if (d2 < 0.01) {
            float l = max(sqrt(d2), 0.000001);
            float d = 1.0 - 100.0 * d2;
            if (d > swirl_timer - 0.1 && d < swirl_timer + 0.1) {
                d = (d - (swirl_timer - 0.1)) * 5.0;
                brighten += d;
                d = 0.1 / l * d * 0.1;
                uv -= t * d;
            }
        }
    }
#endif
#ifdef RING
    if (ring_timer < 1.0) {
        vec2 t = toEffect(uv, ring_x, ring_y);
        float d2 = dot(t, t);
        if (d2 < 0.09) {
            float s = ring_timer > 0.5 ? 1.0 - ring_timer : ring_timer;
            float d = 25.0 * d2;
            if (d > 0.8 * s && d < 1.2 * s) {
                d = (d - 0.8 * s) * 2.5;
                redden += d;
                d = d * s;
                uv -= t * d;
            }
        }
    }
#endif
#ifdef EXPLOSION
    if (explosion_timer < 1.0) {
        vec2 t = toEffect(uv, explosion_x, explosion_y);
        float d2 = dot(t, t);
        float e = explosion_timer;
        if (d2 < 0.09 && d2 > 0.8 * e && d2 < 1.2 * e) {
            float d = (d2 - 0.8 * e) * 5.0;
            brighten += d;
            d = d * (1.0 - e);
            uv += t * d;
        }
    }
#endif
#ifdef TELEPORT
    if (teleport_timer > 0.0) {
        vec2 t = toEffect(uv, teleport_x, teleport_y);
        float r = 30.0 * sqrt(dot(t, t));
        float d = r * r;
        if (d > 0.0) {
            t /= d;
            if (d <= 1.0)
                uv += t * ((1.0 - d) * teleport_timer);
        }
    }
#endif
#ifdef FLAME
    if (flame_timer > 0.0) {
        vec2 t = toEffect(uv, flame_x, flame_y);
        float r = sqrt(dot(t, t));
        float top = 0.087 * flame_timer;
        float bottom = 0.026 * flame_timer;
        if (r > bottom && r < top) {
            float a = (atan(t.y, t.x) + 3.14159265) * 0.125 / 6.28318531;
            float h = (r - bottom) / (top - bottom) * 0.125;
            vec4 f = 0.1 * texture2D(FlameTexture, vec2(flame_frame_x + a, flame_frame_y - h));
            uv += t * (f.r * flame_timer);
            redden += f.r * flame_intensity;
        }
    }
#endif
    return uv;
}

#ifdef PAPER
// The paper the scene is multiplied by, where the frame would have laid it. A build for the kept paper, which lies
// texel for pixel as the scene does, reads it at the scene's own coordinate: one coordinate interpolated less.
uniform sampler2D PaperTexture;
varying vec2 paperAt;
vec3 paper()
{
#ifdef PAPER_ON_SCREEN
    return texture2D(PaperTexture, gl_TexCoord[0].st).rgb;
#else
    return texture2D(PaperTexture, paperAt).rgb;
#endif
}
#endif

// The grade's clock; a build for the grade at rest has it as a constant, so its arithmetic folds away.
float overlayTimer()
{
#ifdef GRADE_AT_REST
    return 0.0;
#else
    return OverlayTimer;
#endif
}

vec3 redder(vec3 c, float redden)
{
    redden -= 1.0;
    return c + redden * vec3(0.43137254901960784, 0.32549019607843137, 1.0);
}
)";

constexpr char COLOUR_1[] = R"(
void main()
{
    float redden = 1.0;
    float brighten = 1.0;
    vec2 uv = bend(gl_TexCoord[0].st, redden, brighten);
    vec3 c = texture2D(RenderTexture, uv).rgb;
#ifdef PAPER
    c *= paper();
#endif
    float o = overlayTimer();
    if (o > 0.0) {
        if (o <= 2.0)
            c.r += 0.2;
        else
            c *= vec3(1.133333, 1.072549, 0.794117);
    }
    if (o <= 2.0) {
        float k = o <= 1.0 ? (0.3 + 0.35 * o) + (0.7 - 0.35 * o) * brighten
                           : (0.65 + 0.1 * o) + (0.35 - 0.1 * o) * brighten;
        c *= k;
    } else {
        c *= brighten;
    }
    gl_FragColor = vec4(redder(c, redden), 1.0);
}
)";

constexpr char COLOUR_2[] = R"(
uniform sampler2D OverlayTexture;
#ifndef FILM_PREMIXED
varying vec2 filmFirst;
varying vec2 filmSecond;
varying float filmWeight;
#endif
// The film at this pixel: the two mirrorings cross-faded, or once from the target that holds them so.
vec3 film()
{
#ifdef FILM_PREMIXED
    return texture2D(OverlayTexture, gl_TexCoord[0].st).rgb;
#else
    return texture2D(OverlayTexture, filmFirst).rgb * (1.0 - filmWeight) +
        texture2D(OverlayTexture, filmSecond).rgb * filmWeight;
#endif
}
#ifdef GRADE_AT_REST
// At rest (no effect compiled in, no grade), brighten and redden stay 1 and the weights are 0.3 and 0.7.
// The overlay blend less the scene is (2 g - 1) min(base, 1 - base) in either of its forms, so the frame is the
// scene and 0.3 of that, without a branch per channel.
void main()
{
    vec3 base = texture2D(RenderTexture, gl_TexCoord[0].st).rgb;
#ifdef PAPER
    base *= paper();
#endif
    vec3 k = film() * 0.6 - 0.3;
    gl_FragColor = vec4(base + k * min(base, 1.0 - base), 1.0);
}
#else
void main()
{
    float redden = 1.0;
    float brighten = 1.0;
    vec2 uv = bend(gl_TexCoord[0].st, redden, brighten);
    vec3 base = texture2D(RenderTexture, uv).rgb;
#ifdef PAPER
    base *= paper();
#endif
    vec3 g = film();
    float o = overlayTimer();
    if (o <= 1.0) {
        g.r += o * (1.0 - g.r);
    } else if (o <= 2.0) {
        float e = 2.0 - o;
        g.r += e * (1.0 - g.r);
        g.g = g.g * e;
        g.b = g.g;
    } else {
        g.r = 1.0;
        g.g += (1.0 - g.g) * 0.662745;
        g.b += (1.0 - g.b) * 0.239215;
    }
    vec3 screen = 1.0 - (1.0 - 2.0 * (base - 0.5)) * (1.0 - g);
    vec3 multiply = 2.0 * base * g;
    vec3 blend = vec3(base.r > 0.5 ? screen.r : multiply.r, base.g > 0.5 ? screen.g : multiply.g,
                      base.b > 0.5 ? screen.b : multiply.b);
    base *= brighten;
    vec3 c;
    if (o <= 2.0) {
        vec2 w = o <= 1.0 ? vec2(0.3 + 0.35 * o, 0.7 - 0.35 * o) : vec2(0.65 + 0.1 * o, 0.35 - 0.1 * o);
        c = blend * w.x + base * w.y;
    } else {
        c = blend * brighten;
    }
    gl_FragColor = vec4(redder(c, redden), 1.0);
}
#endif
)";

constexpr auto VERTEX_1 = joinTexts(VERTEX_HEAD, VERTEX_1_BODY);
constexpr auto VERTEX_2 = joinTexts(VERTEX_HEAD, VERTEX_2_BODY);
constexpr auto FRAGMENT_1 = joinTexts(EFFECTS, COLOUR_1);
constexpr auto FRAGMENT_2 = joinTexts(EFFECTS, COLOUR_2);

} // namespace

const char* const vertexShaderPrg1 = VERTEX_1.data();
const char* const vertexShaderPrg2 = VERTEX_2.data();
const char* const fragmentShaderPrg1 = FRAGMENT_1.data();
const char* const fragmentShaderPrg2 = FRAGMENT_2.data();

const char* const GLSL_UNIFORM_NAMES[GLSL_UNIFORM_COUNT] = {
    "RenderTexture", "OverlayTexture", "FlameTexture",  "scaleX",        "scaleY",          "index",
    "ripple_timer",  "ripple_size",    "ripple_x",      "ripple_y",      "swirl_timer",     "swirl_x",
    "swirl_y",       "ring_timer",     "ring_x",        "ring_y",        "explosion_timer", "explosion_x",
    "explosion_y",   "teleport_timer", "teleport_x",    "teleport_y",    "flame_timer",     "flame_intensity",
    "flame_x",       "flame_y",        "flame_frame_x", "flame_frame_y", "OverlayTimer",
};

namespace {

constexpr float ZOOM = 3.0f;
constexpr int32_t GLSL_LOG_CHARS = 1024;
constexpr int32_t PROGRAM_LOG_CHARS = 16384;

// The effect uniforms uploaded every frame, with the EF_ value each takes.
struct FrameUniform {
    GlslUniform uniform;
    const float* value;
};
const FrameUniform FRAME_UNIFORMS[] = {
    {U_RIPPLE_TIMER, &EF_ripple_timer},
    {U_RIPPLE_SIZE, &EF_ripple_size},
    {U_RIPPLE_X, &EF_ripple_x},
    {U_RIPPLE_Y, &EF_ripple_y},
    {U_SWIRL_TIMER, &EF_swirl_timer},
    {U_SWIRL_X, &EF_swirl_x},
    {U_SWIRL_Y, &EF_swirl_y},
    {U_RING_TIMER, &EF_ring_timer},
    {U_RING_X, &EF_ring_x},
    {U_RING_Y, &EF_ring_y},
    {U_EXPLOSION_TIMER, &EF_explosion_timer},
    {U_EXPLOSION_X, &EF_explosion_x},
    {U_EXPLOSION_Y, &EF_explosion_y},
    {U_TELEPORT_TIMER, &EF_teleport_timer},
    {U_TELEPORT_X, &EF_teleport_x},
    {U_TELEPORT_Y, &EF_teleport_y},
    {U_FLAME_TIMER, &EF_flame_timer},
    {U_FLAME_INTENSITY, &EF_flame_intensity},
    {U_FLAME_X, &EF_flame_x},
    {U_FLAME_Y, &EF_flame_y},
};

// The drawn frame count at the last frame: the flame flares when it passes a value of 127 mod 128.
int64_t flameLastCount = 0;
// SHADER_FLAG at the last build of the render targets.
int32_t screenBuiltFlag = -1;

void reportGlError() { ShowGlError((int32_t)GLDevice.glGetError()); }

void logNumber(const char* format, int value)
{
    char text[128];
    snprintf(text, sizeof text, format, value);
    logmsg("GLSL", text);
}

// The source split into statement pieces: a piece runs to the next ';', '{' or '}', and the blanks and tabs
// between pieces are dropped.
std::vector<std::string> splitShaderSource(const char* source)
{
    std::vector<std::string> pieces;
    const char* p = source;
    while (*p) {
        while (*p == ' ' || *p == '\t')
            p++;
        if (!*p)
            break;
        const char* start = p;
        while (*p && *p != ';' && *p != '{' && *p != '}')
            p++;
        if (*p)
            p++;
        pieces.emplace_back(start, p);
    }
    return pieces;
}

// Loads one picture of the post effects into a texture with clamped edges; false after a failure, which the
// loader has reported.
bool loadEffectPicture(const char* name, unsigned int* texture, GLint filter, int32_t* texelsW = nullptr,
                       int32_t* texelsH = nullptr, std::vector<uint8_t>* kept = nullptr)
{
    uint8_t* texels;
    int32_t w, h, tw, th;
    if (renderLoadImage(&texels, &w, &h, "", name, &tw, &th) != 0)
        return false;
    *texture = renderMakeTexture(texels, tw, th, nullptr);
    if (kept)
        kept->assign(texels, texels + (size_t)tw * th * 4);
    free(texels);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    if (texelsW)
        *texelsW = tw;
    if (texelsH)
        *texelsH = th;
    return true;
}

bool usesUniform(int program, int32_t u)
{
    if (u == U_OVERLAY_TEXTURE || u == U_INDEX)
        return program == 1;
    return true;
}

// Looks every uniform of one build up and gives it its first value, each followed by the error report.
void initUniforms(int program, GlslVariant& v)
{
    logmsg("GLSL", program == 0 ? "\nINIT TEXTURE VARIABLES FOR program1" : "\nINIT TEXTURE VARIABLES FOR program2");
    for (int32_t& at : v.location)
        at = -1;
    if (v.built != 1)
        return; // never selected
    GLDevice.glUseProgram(v.program);
    reportGlError();
    for (int32_t u = 0; u < GLSL_UNIFORM_COUNT; u++) {
        if (!usesUniform(program, u))
            continue;
        GLint at = GLDevice.glGetUniformLocation(v.program, GLSL_UNIFORM_NAMES[u]);
        v.location[u] = at;
        switch (u) {
        case U_RENDER_TEXTURE: GLDevice.glUniform1i(at, 1); break;
        case U_OVERLAY_TEXTURE: GLDevice.glUniform1i(at, 2); break;
        case U_FLAME_TEXTURE: GLDevice.glUniform1i(at, 3); break;
        case U_SCALE_X: GLDevice.glUniform1f(at, tmpscaleX); break;
        case U_SCALE_Y: GLDevice.glUniform1f(at, tmpscaleY); break;
        case U_INDEX:
        case U_OVERLAY_TIMER: GLDevice.glUniform1f(at, 0.0f); break;
        default: GLDevice.glUniform1f(at, 1.0f); break; // every effect off
        }
        reportGlError();
    }
}

// The switches of the effects compiled into a build, in the fragment program's own order.
constexpr const char* EFFECT_SWITCHES[] = {"RIPPLE", "SWIRL", "RING", "EXPLOSION", "TELEPORT", "FLAME"};

// The slot of a build: PROGRAM2's that read the film premixed have slots of their own. Only the builds at rest
// read the paper on the screen's own units.
GlslVariant& variantSlot(int program, int32_t effects, bool paper, bool rest, bool premixed, bool onScreen)
{
    const int restSlot = !paper ? 0 : onScreen ? 2 : 1;
    if (premixed)
        return rest ? glslPremixedRestVariants[restSlot]
            : paper ? glslPremixedPaperVariant
                    : glslPremixedVariants[effects];
    return rest ? glslRestVariants[program][restSlot]
        : paper ? glslPaperVariants[program]
                : glslVariants[program][effects];
}

// Builds one program with the effects of a set compiled in (none at rest); whether it linked.
bool buildVariant(int program, int32_t effects, bool paper = false, bool rest = false, bool premixed = false,
                  bool onScreen = false)
{
    GlslVariant& v = variantSlot(program, effects, paper, rest, premixed, onScreen);
    std::string fragment = "#version 110\n";
    if (premixed)
        fragment += "#define FILM_PREMIXED\n";
    if (paper)
        fragment += "#define PAPER\n";
    if (paper && onScreen)
        fragment += "#define PAPER_ON_SCREEN\n";
    if (rest)
        fragment += "#define GRADE_AT_REST\n";
    for (int k = 0; k < 6; k++)
        if (effects & (1 << k))
            fragment += std::string("#define ") + EFFECT_SWITCHES[k] + "\n";
    fragment += program == 0 ? FRAGMENT_1.data() : FRAGMENT_2.data();
    char name[96];
    if (rest)
        snprintf(name, sizeof name, paper ? "PROGRAM%d at rest with the paper" : "PROGRAM%d at rest", program + 1);
    else if (paper)
        snprintf(name, sizeof name, "PROGRAM%d with the paper", program + 1);
    else if (effects == GLSL_ALL_EFFECTS)
        snprintf(name, sizeof name, "PROGRAM%d", program + 1);
    else
        snprintf(name, sizeof name, "PROGRAM%d, effects %d", program + 1, (int)effects);
    if (paper && onScreen)
        snprintf(name + strlen(name), sizeof name - strlen(name), ", on the screen's units");
    if (premixed)
        snprintf(name + strlen(name), sizeof name - strlen(name), ", film premixed");
    // The vertex program's switches follow its version line.
    std::string vertex = program == 0 ? vertexShaderPrg1 : vertexShaderPrg2;
    if (paper)
        vertex.insert(vertex.find('\n') + 1, "#define PAPER\n");
    if (premixed)
        vertex.insert(vertex.find('\n') + 1, "#define FILM_PREMIXED\n");
    bool linked = LoadShader(name, &v.program, &v.vertexShader, &v.fragmentShader, vertex.c_str(), fragment.c_str());
    v.built = linked ? 1 : -1;
    initUniforms(program, v);
    if (paper && linked)
        GLDevice.glUniform1i(GLDevice.glGetUniformLocation(v.program, "PaperTexture"), 4);
    return linked;
}

// The film's texels as uploaded, rows from v = 0, and the same with each row reversed (mirrored in u), kept for
// the premixing; the premixed film.
std::vector<uint8_t> filmTexels, filmTexelsFlippedU, filmMixed;

// The place in the film cycle the premixed film holds, -1 for none.
float filmMixedAt = -1.0f;

#ifdef FILM_MIX_AVX2
// The levels of a row up to the last whole 32 cross-faded as a p + b q with p = 4096 - q, which is
// a + floor(((b - a) q + 2048) / 4096): the multiply that rounds at bit 15, of b - a by 8 q, gives that last term
// exactly. q is below 4096. The count of levels done.
__attribute__((target("avx2"))) size_t mixLevelsWide(const uint8_t* a, const uint8_t* b, uint8_t* out, size_t n,
                                                     uint32_t q)
{
    const __m256i weight = _mm256_set1_epi16((short)(q * 8)), zero = _mm256_setzero_si256();
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
        const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
        // The bytes widened to 16 bits within each 128-bit lane, and packed back in the same order.
        const __m256i aLow = _mm256_unpacklo_epi8(va, zero), aHigh = _mm256_unpackhi_epi8(va, zero);
        const __m256i low =
            _mm256_add_epi16(aLow, _mm256_mulhrs_epi16(_mm256_sub_epi16(_mm256_unpacklo_epi8(vb, zero), aLow), weight));
        const __m256i high = _mm256_add_epi16(
            aHigh, _mm256_mulhrs_epi16(_mm256_sub_epi16(_mm256_unpackhi_epi8(vb, zero), aHigh), weight));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(low, high));
    }
    return i;
}
#endif

// Whether the processor runs the 256-bit integer instructions, asked once.
bool filmMixWide()
{
#ifdef FILM_MIX_AVX2
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
#else
    return false;
#endif
}

// The premixed film for a place in the cycle, as PROGRAM2's vertex stage chooses the two mirrorings and their
// weight, cross-faded per channel with the weight in 1/4096 and rounded to the nearest level.
void mixFilm(float index)
{
    // The mirrorings of each quarter as (mirrored in u, mirrored in v), and the weight of the second.
    struct Mirroring {
        bool u, v;
    };
    const Mirroring PLAIN{false, false}, FLIP_V{false, true}, FLIP_BOTH{true, true}, FLIP_U{true, false};
    Mirroring first, second;
    float weight;
    if (index < 0.25f)
        first = PLAIN, second = FLIP_V, weight = 4.0f * index;
    else if (index < 0.5f)
        first = FLIP_V, second = FLIP_BOTH, weight = 4.0f * (index - 0.25f);
    else if (index < 0.75f)
        first = FLIP_BOTH, second = FLIP_U, weight = 4.0f * (index - 0.5f);
    else
        first = FLIP_U, second = PLAIN, weight = 4.0f * (index - 0.75f);
    const uint32_t q = (uint32_t)std::lround(std::min(std::max(weight, 0.0f), 1.0f) * 4096.0f), p = 4096 - q;
    const size_t row = (size_t)filmMixW * 4;
    filmMixed.resize(row * filmMixH);
    for (int32_t y = 0; y < filmMixH; y++) {
        auto source = [&](const Mirroring& m) {
            const std::vector<uint8_t>& texels = m.u ? filmTexelsFlippedU : filmTexels;
            return texels.data() + row * (size_t)(m.v ? filmMixH - 1 - y : y);
        };
        const uint8_t* a = source(first);
        const uint8_t* b = source(second);
        uint8_t* out = filmMixed.data() + row * (size_t)y;
        size_t i = 0;
#ifdef FILM_MIX_AVX2
        if (q < 4096 && filmMixWide())
            i = mixLevelsWide(a, b, out, row, q);
#endif
#ifdef __SSE2__
        // Sixteen levels at once, in the same whole numbers: each pair of levels times the pair of weights.
        const __m128i weights = _mm_set1_epi32((int)(p | q << 16)), half = _mm_set1_epi32(2048),
                      zero = _mm_setzero_si128();
        for (; i + 16 <= row; i += 16) {
            const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
            const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
            __m128i mixed[4];
            for (int half8 = 0; half8 < 2; half8++) {
                const __m128i a16 = half8 ? _mm_unpackhi_epi8(va, zero) : _mm_unpacklo_epi8(va, zero);
                const __m128i b16 = half8 ? _mm_unpackhi_epi8(vb, zero) : _mm_unpacklo_epi8(vb, zero);
                const __m128i lo = _mm_madd_epi16(_mm_unpacklo_epi16(a16, b16), weights);
                const __m128i hi = _mm_madd_epi16(_mm_unpackhi_epi16(a16, b16), weights);
                mixed[half8 * 2] = _mm_srli_epi32(_mm_add_epi32(lo, half), 12);
                mixed[half8 * 2 + 1] = _mm_srli_epi32(_mm_add_epi32(hi, half), 12);
            }
            const __m128i levels =
                _mm_packus_epi16(_mm_packs_epi32(mixed[0], mixed[1]), _mm_packs_epi32(mixed[2], mixed[3]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), levels);
        }
#endif
        for (; i < row; i++)
            out[i] = (uint8_t)((a[i] * p + b[i] * q + 2048) >> 12);
    }
}

// Whether this frame's PROGRAM2 can read the film premixed, the premixed film made for this place in the cycle
// and uploaded if it is not yet: once a drawn frame, and not at all in the pause.
bool filmPremixed()
{
    static int32_t clearFor[4] = {-1, -1, -1, -1};
    static bool clear = false;
    if (FILM_READ_TWICE || !filmMixTexture)
        return false;
    if (clearFor[0] != vpW || clearFor[1] != vpH || clearFor[2] != filmMixW || clearFor[3] != filmMixH) {
        clear = glslFilmTexelsClear(vpW, filmMixW) && glslFilmTexelsClear(vpH, filmMixH);
        clearFor[0] = vpW, clearFor[1] = vpH, clearFor[2] = filmMixW, clearFor[3] = filmMixH;
    }
    if (!clear)
        return false;
    if (filmMixedAt == EF_indexTimer)
        return true;
    mixFilm(EF_indexTimer);
    GLDevice.glActiveTexture(GL_TEXTURE2);
    GLDevice.glBindTexture(GL_TEXTURE_2D, filmMixTexture);
    GLDevice.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, filmMixW, filmMixH, GL_RGBA, GL_UNSIGNED_BYTE, filmMixed.data());
    filmMixedAt = EF_indexTimer;
    return true;
}

// PROGRAM2's build that reads the film premixed for the build chosen, made the first time it is asked for;
// null where it cannot be made.
const GlslVariant* premixedBuild(int32_t effects, bool paper, bool rest, bool onScreen = false)
{
    GlslVariant& v = variantSlot(1, effects, paper, rest, true, onScreen);
    if (v.built == 0)
        buildVariant(1, effects, paper, rest, true, onScreen);
    if (v.built == 1)
        return &v;
    // Without the build that reads the kept paper at the scene's coordinate, the one that reads it at its place.
    return onScreen ? premixedBuild(effects, paper, rest) : nullptr;
}

// The scene's pixels come to the program unmoved, one texel a pixel: the paper can be multiplied in there.
bool postStill(int32_t effects) { return effects == 0 && determineSupersample() == 1 && vpW == 1280 && vpH == 720; }

// Whether a pixel centre falls a clear margin inside a paper texel along one axis: the paper lies at offset o
// with texels of a whole number of units, so their edges lie o apart from whole units.
bool paperEdgesClear(float o, int32_t span, int32_t texels)
{
    if (texels <= 0 || span % texels != 0)
        return false;
    float f = o - std::floor(o);
    return std::fabs(f - 0.5f) > 1.0f / 64.0f;
}

// The build for the running effects, made the first time they run together; the build of every effect when
// that one cannot be made.
const GlslVariant& variantFor(int program, int32_t effects)
{
    if (glslVariants[program][effects].built == 0)
        buildVariant(program, effects);
    if (glslVariants[program][effects].built == 1)
        return glslVariants[program][effects];
    return glslVariants[program][GLSL_ALL_EFFECTS];
}

// The build at rest of the program, with or without the paper, made the first time it is asked for; null where
// it cannot be made or is not to be taken.
const GlslVariant* restVariant(int program, bool paper, bool onScreen)
{
    if (GRADE_ALWAYS_READ)
        return nullptr;
    GlslVariant& v = variantSlot(program, 0, paper, true, false, onScreen);
    if (v.built == 0)
        buildVariant(program, 0, paper, true, false, onScreen);
    if (v.built == 1)
        return &v;
    // Without the build that reads the kept paper at the scene's coordinate, the one that reads it at its place.
    return onScreen ? restVariant(program, paper, false) : nullptr;
}

// The program SHADER_FLAG selects, 0 or 1, or -1 for none.
int selectedProgram()
{
    if (SHADER_FLAG == 1)
        return 0;
    if (SHADER_FLAG == 2)
        return 1;
    return -1;
}

// A world point as a scene-texture coordinate: x across, y up from the bottom.
float sceneU(float wx) { return (wx - cameraPosition[0]) * (EF_scaleX / (5120.0f / ZOOM)) + (1.0f - EF_scaleX) * 0.5f; }
float sceneV(float wy)
{
    return 1.0f - ((wy - cameraPosition[1]) * (EF_scaleY / (2880.0f / ZOOM)) + (1.0f - EF_scaleY) * 0.5f);
}

// A clock of the swirl or the explosion: at least 0.05 once started, then by the common rate up to 1.
void advanceClock(float* timer)
{
    if (*timer >= 1.0f)
        return;
    if (*timer < 0.05f) {
        *timer = 0.05f;
        return;
    }
    *timer += EF_INTERNAL_timer_rate;
    if (EF_INTERNAL_timer_rate < 0.01f)
        EF_INTERNAL_timer_rate = 0.01f;
    if (*timer > 1.0f)
        *timer = 1.0f;
}

// The power flame: it builds up, burns down to 1.0, and flares back to 1.4 every 128 counts.
void flameFrame(const AiAgent* girl, bool flare)
{
    bool burning = girl && GIRL_POWER >= 2400 && girl->action != AN_SAVE_START && girl->action != AN_SAVE_RING;
    if (!burning) {
        EF_flame_timer -= 0.05f;
        if (EF_flame_timer < 0.0f)
            EF_flame_timer = 0.0f;
        EF_flame_timer_accl = 0.0f;
        return;
    }
    if (EF_flame_timer_accl == 0.0f) {
        EF_flame_intensity = 32.0f;
        EF_flame_timer_accl = 0.02f;
        EF_flame_timer = 0.01f;
        EF_flame_timer += EF_flame_timer_accl;
    } else if (EF_flame_timer_accl > 0.0f) {
        EF_flame_timer_accl *= 2.0f;
        EF_flame_timer += EF_flame_timer_accl;
        if (EF_flame_timer > 1.75f) {
            EF_flame_timer = 1.75f;
            EF_flame_timer_accl = -0.05f;
            EF_flame_intensity = 1.75f * 4.0f;
        }
    } else {
        EF_flame_timer += EF_flame_timer_accl;
        EF_flame_intensity = EF_flame_timer * 4.0f;
        if (EF_flame_timer < 1.0f)
            EF_flame_timer = 1.0f;
        if (flare) {
            playSound[SND_BURNING] = 1;
            EF_flame_timer_accl = -0.05f;
            EF_flame_timer = 1.4f;
        }
    }
}

} // namespace

// ---- building and deleting the programs ----

bool ReadShader(unsigned int* shader, unsigned int type, const char* source)
{
    std::vector<std::string> pieces = splitShaderSource(source);
    std::vector<const GLchar*> texts;
    for (const std::string& s : pieces)
        texts.push_back(s.c_str());
    *shader = GLDevice.glCreateShader(type);
    GLDevice.glShaderSource(*shader, (GLsizei)texts.size(), texts.data(), nullptr);
    GLDevice.glCompileShader(*shader);

    static char log[GLSL_LOG_CHARS + 1];
    GLsizei length = 0;
    log[0] = '\0';
    GLDevice.glGetShaderInfoLog(*shader, GLSL_LOG_CHARS, &length, log);
    log[length > 0 && length <= GLSL_LOG_CHARS ? length : 0] = '\0';
    if (log[0])
        logmsg("GLSL", log);
    GLint compiled = 0;
    GLDevice.glGetShaderiv(*shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled)
        logmsg("GLSL", "ERROR: gl_init gl_Init - compiling Shader");
    return compiled != 0;
}

bool LoadShader(const char* name, unsigned int* program, unsigned int* vertexShader, unsigned int* fragmentShader,
                const char* vertexSource, const char* fragmentSource)
{
    char text[128];
    snprintf(text, sizeof text, "\n\n%s", name);
    logmsg("GLSL", text);
    bool compiled = ReadShader(vertexShader, GL_VERTEX_SHADER, vertexSource);
    reportGlError();
    compiled = ReadShader(fragmentShader, GL_FRAGMENT_SHADER, fragmentSource) && compiled;
    reportGlError();
    *program = GLDevice.glCreateProgram();
    reportGlError();
    GLDevice.glAttachShader(*program, *vertexShader);
    reportGlError();
    GLDevice.glAttachShader(*program, *fragmentShader);
    reportGlError();
    GLDevice.glLinkProgram(*program);
    reportGlError();

    GLint v = 0;
    GLDevice.glGetProgramiv(*program, GL_DELETE_STATUS, &v);
    logmsg("GLSL", v == 0 ? "NOTE: shader program NOT DELETED" : "ERROR: shader program DELETED");
    GLint linked = 0;
    GLDevice.glGetProgramiv(*program, GL_LINK_STATUS, &linked);
    logmsg("GLSL", linked == 0 ? "ERROR: shader program NOT LINKED" : "NOTE: shader program LINKED");
    GLDevice.glGetProgramiv(*program, GL_INFO_LOG_LENGTH, &v);
    logNumber("PROGRAM LOG LENGTH: %d", v);
    GLDevice.glGetProgramiv(*program, GL_ATTACHED_SHADERS, &v);
    logNumber("NUM ATTACHED SHADERS: %d", v);
    GLDevice.glGetProgramiv(*program, GL_ACTIVE_ATTRIBUTES, &v);
    logNumber("NUM ACTIVE ATTRIBUTES: %d", v);
    GLint uniforms = 0;
    GLDevice.glGetProgramiv(*program, GL_ACTIVE_UNIFORMS, &uniforms);
    logNumber("NUM ACTIVE UNIFORM VARIABLES: %d", uniforms);
    for (GLint i = 0; i < uniforms; i++) {
        char uniform[256] = "";
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        GLDevice.glGetActiveUniform(*program, (GLuint)i, sizeof uniform, &length, &size, &type, uniform);
        uniform[length > 0 && length < (GLsizei)sizeof uniform ? length : 0] = '\0';
        char line[320];
        snprintf(line, sizeof line, "ACTIVE UNIFORM VAR %2d: Type %d, '%s'", (int)i, (int)type, uniform);
        logmsg("GLSL", line);
    }

    static char log[PROGRAM_LOG_CHARS + 1];
    GLsizei length = 0;
    log[0] = '\0';
    GLDevice.glGetProgramInfoLog(*program, PROGRAM_LOG_CHARS, &length, log);
    log[length > 0 && length <= PROGRAM_LOG_CHARS ? length : 0] = '\0';
    if (log[0])
        logmsg("GLSL", log);
    GLDevice.glValidateProgram(*program);
    reportGlError();
    const struct {
        unsigned int shader;
        const char* label;
    } sources[] = {{*vertexShader, "GLSL Vert Source\n"}, {*fragmentShader, "GLSL Frag Source\n"}};
    for (const auto& s : sources) {
        length = 0;
        log[0] = '\0';
        GLDevice.glGetShaderSource(s.shader, PROGRAM_LOG_CHARS, &length, log);
        log[length > 0 && length <= PROGRAM_LOG_CHARS ? length : 0] = '\0';
        if (log[0])
            logmsg(s.label, log);
    }
    return compiled && linked != 0;
}

void DeleteShader(unsigned int program, unsigned int vertexShader, unsigned int fragmentShader)
{
    GLDevice.glDetachShader(program, vertexShader);
    reportGlError();
    GLDevice.glDetachShader(program, fragmentShader);
    reportGlError();
    GLint v = 0;
    GLDevice.glGetProgramiv(program, GL_ATTACHED_SHADERS, &v);
    logNumber("NUM ATTACHED SHADERS: %d", v);
    GLDevice.glDeleteShader(vertexShader);
    reportGlError();
    GLDevice.glDeleteShader(fragmentShader);
    reportGlError();
    v = 0;
    GLDevice.glGetProgramiv(program, GL_INFO_LOG_LENGTH, &v);
    logNumber("PROGRAM LOG LENGTH: %d", v);
    static char log[GLSL_LOG_CHARS + 1];
    GLsizei length = 0;
    log[0] = '\0';
    GLDevice.glGetProgramInfoLog(program, GLSL_LOG_CHARS, &length, log);
    log[length > 0 && length <= GLSL_LOG_CHARS ? length : 0] = '\0';
    if (log[0])
        logmsg("GLSL", log);
    GLDevice.glDeleteProgram(program);
    reportGlError();
}

static constexpr const char* FILTER_PICTURE = "Content/fx_filter.jpg";
static constexpr const char* FLAME_PICTURE = "Content/tm_flame.png";

void glslPrefetch()
{
    renderPrefetchImage("", FILTER_PICTURE);
    renderPrefetchImage("", FLAME_PICTURE);
}

void glslShaderInit()
{
    glslProgramLinked[0] = glslProgramLinked[1] = 0;
    glslPaperVariants[0] = glslPaperVariants[1] = GlslVariant{};
    for (auto& builds : glslRestVariants)
        for (GlslVariant& v : builds)
            v = GlslVariant{};
    for (GlslVariant& v : glslPremixedVariants)
        v = GlslVariant{};
    glslPremixedPaperVariant = GlslVariant{};
    for (GlslVariant& v : glslPremixedRestVariants)
        v = GlslVariant{};
    filmMixedAt = -1.0f;
    glslScaleRatioXY();
    // Without either picture no program is built; the loader has reported the failure.
    if (!loadEffectPicture(FILTER_PICTURE, &OverlayGL, GL_NEAREST, &filmMixW, &filmMixH, &filmTexels))
        return;
    if (!loadEffectPicture(FLAME_PICTURE, &flameGL, GL_LINEAR))
        return;
    // Each program with every effect, then with the parked checkpoint ring alone, which is what most frames
    // show. A program that fails to compile or link is reported and never used: the frame takes the plain path.
    for (int p = 0; p < 2; p++) {
        glslProgramLinked[p] = buildVariant(p, GLSL_ALL_EFFECTS);
        if (glslProgramLinked[p])
            buildVariant(p, FX_RING);
    }
    const GlslVariant& full1 = glslVariants[0][GLSL_ALL_EFFECTS];
    const GlslVariant& full2 = glslVariants[1][GLSL_ALL_EFFECTS];
    program1 = full1.program;
    vertexShaderid1 = full1.vertexShader;
    fragmentShaderid1 = full1.fragmentShader;
    program2 = full2.program;
    vertexShaderid2 = full2.vertexShader;
    fragmentShaderid2 = full2.fragmentShader;
    // The film premixed once a drawn frame into a texture of its own; without PROGRAM2 it is not needed.
    if (glslProgramLinked[1] && filmMixW > 0 && filmMixH > 0 && filmTexels.size() == (size_t)filmMixW * filmMixH * 4) {
        filmTexelsFlippedU.resize(filmTexels.size());
        for (int32_t y = 0; y < filmMixH; y++)
            for (int32_t x = 0; x < filmMixW; x++)
                std::copy_n(&filmTexels[((size_t)y * filmMixW + x) * 4], 4,
                            &filmTexelsFlippedU[((size_t)y * filmMixW + (filmMixW - 1 - x)) * 4]);
        filmMixTexture = renderMakeTexture(filmTexels.data(), filmMixW, filmMixH, nullptr);
        GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    }
}

void glslInit()
{
    if (!GLDevice.hasGLSL) {
        SHADER_FLAG = 0;
        return;
    }
    glslShaderInit();
    GLDevice.glUseProgram(0);
    reportGlError();
}

namespace {

void deleteVariant(GlslVariant& v)
{
    if (v.program)
        DeleteShader(v.program, v.vertexShader, v.fragmentShader);
    v = GlslVariant{};
}

} // namespace

void glslShaderDelete()
{
    reportGlError();
    for (int program = 0; program < 2; program++) {
        for (GlslVariant& v : glslVariants[program])
            deleteVariant(v);
        deleteVariant(glslPaperVariants[program]);
        for (GlslVariant& v : glslRestVariants[program])
            deleteVariant(v);
    }
    for (GlslVariant& v : glslPremixedVariants)
        deleteVariant(v);
    deleteVariant(glslPremixedPaperVariant);
    for (GlslVariant& v : glslPremixedRestVariants)
        deleteVariant(v);

    program1 = vertexShaderid1 = fragmentShaderid1 = 0;
    program2 = vertexShaderid2 = fragmentShaderid2 = 0;
    glslProgramLinked[0] = glslProgramLinked[1] = 0;
}

void glslCleanup()
{
    if (OverlayGL)
        GLDevice.glDeleteTextures(1, &OverlayGL);
    if (flameGL)
        GLDevice.glDeleteTextures(1, &flameGL);
    OverlayGL = flameGL = 0;
    if (filmMixTexture)
        GLDevice.glDeleteTextures(1, &filmMixTexture);
    filmMixTexture = 0;
    filmMixedAt = -1.0f;
    for (std::vector<uint8_t>* texels : {&filmTexels, &filmTexelsFlippedU, &filmMixed})
        std::vector<uint8_t>().swap(*texels);
    if (GLDevice.hasGLSL)
        glslShaderDelete();
}

void glslDropFilmMixNames()
{
    filmMixTexture = 0;
    filmMixedAt = -1.0f;
}

bool glslFilmTexelsClear(int32_t pixels, int32_t texels)
{
    // Pixel centre i lies (2i + 1) texels / (2 pixels) texels in: a remainder of that over 2 pixels within
    // 1/256 of a texel of 0 puts it on, or a rounding away from, an edge.
    if (pixels <= 0 || texels <= 0)
        return false;
    const int64_t span = 2 * (int64_t)pixels;
    for (int64_t i = 0; i < pixels; i++) {
        const int64_t r = (2 * i + 1) * (int64_t)texels % span;
        if (std::min(r, span - r) * 256 < span)
            return false;
    }
    return true;
}

// ---- sizes and drawing ----

void glslScaleRatioXY()
{
    // The scene quad shows the whole scene target over the viewport, so a distance across is measured in
    // widths of the scene and one up is scaled by the viewport's height over its width: effects stay round on
    // the screen.
    tmpscaleX = 1.0f;
    tmpscaleY = vpW > 0 && vpH > 0 ? (float)vpH / (float)vpW : 0.5625f;
}

void glslMakeScreen()
{
    glslScaleRatioXY();
    // Both programs take the new scales, so switching programs later needs no resize.
    auto rescale = [](const GlslVariant& v) {
        if (v.built != 1)
            return;
        GLDevice.glUseProgram(v.program);
        GLDevice.glUniform1f(v.location[U_SCALE_X], tmpscaleX);
        reportGlError();
        GLDevice.glUniform1f(v.location[U_SCALE_Y], tmpscaleY);
        reportGlError();
    };
    for (auto& builds : glslVariants)
        for (const GlslVariant& v : builds)
            rescale(v);
    for (const GlslVariant& v : glslPaperVariants)
        rescale(v);
    for (const auto& builds : glslRestVariants)
        for (const GlslVariant& v : builds)
            rescale(v);
    for (const GlslVariant& v : glslPremixedVariants)
        rescale(v);
    rescale(glslPremixedPaperVariant);
    for (const GlslVariant& v : glslPremixedRestVariants)
        rescale(v);
    if (GLDevice.hasGLSL)
        GLDevice.glUseProgram(0);
    // Both targets follow every change, whichever program is selected: the capture target is used by the
    // results page with post effects off too. The build deletes the old ones first.
    fboInit();
    screenBuiltFlag = SHADER_FLAG;
}

void glslKeepScreen()
{
    if (SHADER_FLAG != screenBuiltFlag || determineSupersample() != fboBuilt.supersample)
        glslMakeScreen();
}

// Whether the ring's band reaches the scene texture: it bends and reddens where 25 d2 lies below 1.2 s, with s
// at most 0.5, so a centre farther off the texture than that changes no pixel. A margin covers the program's
// rounding.
bool ringReachesScene()
{
    float s = EF_ring_timer > 0.5f ? 1.0f - EF_ring_timer : EF_ring_timer;
    float dx = std::max({0.0f, EF_ring_x - 1.0f, -EF_ring_x}) * tmpscaleX;
    float dy = std::max({0.0f, EF_ring_y - 1.0f, -EF_ring_y}) * tmpscaleY;
    return dx * dx + dy * dy < 1.2f * s / 25.0f * 1.01f + 1e-6f;
}

int32_t glslActiveEffects()
{
    if (GLSL_FULL_EFFECTS)
        return GLSL_ALL_EFFECTS;
    int32_t set = 0;
    set |= EF_ripple_timer < 1.0f ? FX_RIPPLE : 0;
    set |= EF_swirl_timer < 1.0f ? FX_SWIRL : 0;
    // The parked ring waits at its checkpoint, mostly out of view; the ripple and swirl before it move the
    // coordinates it is reckoned from.
    set |= EF_ring_timer < 1.0f && (set != 0 || ringReachesScene()) ? FX_RING : 0;
    set |= EF_explosion_timer < 1.0f ? FX_EXPLOSION : 0;
    set |= EF_teleport_timer > 0.0f ? FX_TELEPORT : 0;
    set |= EF_flame_timer > 0.0f ? FX_FLAME : 0;
    return set;
}

bool glslShaderPathReady()
{
    int p = selectedProgram();
    return p >= 0 && glslProgramLinked[p] && tmpFBO1 && fboBuilt.sceneComplete;
}

bool glslPostStill() { return postStill(glslActiveEffects()); }

int32_t POST_EFFECTS_EVERYWHERE = 0;

bool glslEffectsBox(ScreenRect* box)
{
    const int32_t effects = glslActiveEffects();
    if (POST_EFFECTS_EVERYWHERE || GLSL_FULL_EFFECTS || effects == 0 || (effects & ~(FX_RIPPLE | FX_RING)) ||
        !postStill(0) || tmpscaleX <= 0.0f || tmpscaleY <= 0.0f)
        return false;
    // The rectangles each effect changes, in units with y down, joined; the margin holds the linear filter's
    // neighbours and the rounding.
    float x0 = 1280.0f, y0 = 720.0f, x1 = 0.0f, y1 = 0.0f;
    auto join = [&](float left, float top, float right, float bottom) {
        x0 = std::min(x0, left), y0 = std::min(y0, top), x1 = std::max(x1, right), y1 = std::max(y1, bottom);
    };
    // The ripple moves the coordinate up or down, only where |u - x| < size and |v - y| < 0.06, and by at most
    // size^3 x 6 / 16 (d^2 (d - 1)^2 is at most 1/16): its samples lie that far from its rectangle at most.
    float shift = 0.0f;
    if (effects & FX_RIPPLE) {
        const float size = std::fabs(EF_ripple_size);
        shift = size * size * size * 0.375f * 720.0f * 1.05f;
        join((EF_ripple_x - size) * 1280.0f, 720.0f - (EF_ripple_y + 0.06f) * 720.0f - shift,
             (EF_ripple_x + size) * 1280.0f, 720.0f - (EF_ripple_y - 0.06f) * 720.0f + shift);
    }
    // The ring bends and reddens only where 25 d2 < 1.2 s, d reckoned from the coordinate the ripple may have
    // moved; it draws its samples towards its centre, so they lie within it too.
    if (effects & FX_RING) {
        float s = EF_ring_timer > 0.5f ? 1.0f - EF_ring_timer : EF_ring_timer;
        float r = std::sqrt(std::max(0.0f, 1.2f * s / 25.0f)) * 1.05f;
        join((EF_ring_x - r / tmpscaleX) * 1280.0f, 720.0f - (EF_ring_y + r / tmpscaleY) * 720.0f - shift,
             (EF_ring_x + r / tmpscaleX) * 1280.0f, 720.0f - (EF_ring_y - r / tmpscaleY) * 720.0f + shift);
    }
    auto unit = [](float v, float most) { return (int32_t)std::min(std::max(v, 0.0f), most); };
    *box = {unit(std::floor(x0) - 3.0f, 1280.0f), unit(std::floor(y0) - 3.0f, 720.0f),
            unit(std::ceil(x1) + 3.0f, 1280.0f), unit(std::ceil(y1) + 3.0f, 720.0f)};
    return true;
}

bool glslPostTakesPaper(const GlslPaper& paper, bool besideEffects)
{
    glslPaper = paper;
    int p = selectedProgram();
    if (PAPER_OWN_PASS || GRADE_BRANCHED || p < 0 || !glslProgramLinked[p] || !paper.texture ||
        !postStill(besideEffects ? 0 : glslActiveEffects()))
        return false;
    if (!paperEdgesClear(paper.x, 1280, paper.texelsW) || !paperEdgesClear(paper.y, 720, paper.texelsH))
        return false;
    // The frame asks between passes of the fixed pipeline: a build made now must not stay bound for them.
    if (glslPaperVariants[p].built == 0) {
        buildVariant(p, 0, true);
        GLDevice.glUseProgram(0);
    }
    return glslPaperVariants[p].built == 1;
}

void glslUseProgram(int32_t on)
{
    int p = selectedProgram();
    if ((on != 1 && on != 2) || p < 0 || !glslProgramLinked[p]) {
        if (GLDevice.hasGLSL)
            GLDevice.glUseProgram(0);
        return;
    }
    int32_t effects = on == 2 ? 0 : glslActiveEffects();
    // The reference for the short blend at rest: the frames no effect bends through the build of every effect.
    const bool branched = GRADE_BRANCHED && effects == 0;
    bool paper = !branched && glslPaperInPost && effects == 0 && glslPaperVariants[p].built == 1;
    const bool atRest = !branched && effects == 0 && EF_overlay_index == 0.0f && !GRADE_ALWAYS_READ;
    // The kept paper lies at the scene target's own texels, its rows upward as the scene's: the scene's coordinate
    // is its coordinate too.
    const bool onScreen = paper && atRest && !PAPER_KEPT_PLACED && glslPaper.x == 0.0f && glslPaper.y == 720.0f &&
        glslPaper.upward && glslPaper.texelsW == 1280 && glslPaper.texelsH == 720;
    // The film premixed, where it can be, in the build that reads it so; else the build that reads it twice.
    const GlslVariant* premixed = nullptr;
    if (p == 1 && !branched && filmPremixed()) {
        premixed = atRest ? premixedBuild(0, paper, true, onScreen) : nullptr;
        if (!premixed)
            premixed = premixedBuild(effects, paper, false);
    }
    const GlslVariant* rest = !premixed && atRest ? restVariant(p, paper, onScreen) : nullptr;
    const GlslVariant& v = premixed ? *premixed
        : rest                      ? *rest
        : paper                     ? glslPaperVariants[p]
                                    : variantFor(p, branched ? GLSL_ALL_EFFECTS : effects);
    glslPremixedFilmDraws += premixed ? 1 : 0;
    const int32_t* at = v.location;
    GLDevice.glUseProgram(v.program);
    if (paper) {
        GLDevice.glUniform1f(GLDevice.glGetUniformLocation(v.program, "paperX"), glslPaper.x);
        GLDevice.glUniform1f(GLDevice.glGetUniformLocation(v.program, "paperY"), glslPaper.y);
        GLDevice.glUniform1f(GLDevice.glGetUniformLocation(v.program, "paperH"), glslPaper.upward ? -720.0f : 720.0f);
        GLDevice.glActiveTexture(GL_TEXTURE4);
        GLDevice.glBindTexture(GL_TEXTURE_2D, glslPaper.texture);
    }
    GLDevice.glActiveTexture(GL_TEXTURE1);
    GLDevice.glBindTexture(GL_TEXTURE_2D, tmpTexture1);
    // With no effect moving the coordinates and a scene texel a viewport pixel, every pixel samples the scene at
    // its texel's centre, where the linear filter gives that texel: the nearest filter gives it for less work.
    bool still = postStill(effects);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, still ? GL_NEAREST : GL_LINEAR);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, still ? GL_NEAREST : GL_LINEAR);
    GLDevice.glActiveTexture(GL_TEXTURE2);
    GLDevice.glBindTexture(GL_TEXTURE_2D, premixed ? filmMixTexture : OverlayGL);
    GLDevice.glActiveTexture(GL_TEXTURE3);
    GLDevice.glBindTexture(GL_TEXTURE_2D, flameGL);
    if (p == 1)
        GLDevice.glUniform1f(at[U_INDEX], EF_indexTimer);
    for (const FrameUniform& f : FRAME_UNIFORMS)
        GLDevice.glUniform1f(at[f.uniform], *f.value);
    int32_t cell = CURRENT_FRAME % 60;
    if (cell < 0)
        cell += 60;
    GLDevice.glUniform1f(at[U_FLAME_FRAME_X], (float)(cell % 8) * 0.125f);
    GLDevice.glUniform1f(at[U_FLAME_FRAME_Y], (float)(cell / 8 + 1) * 0.125f);
    GLDevice.glUniform1f(at[U_OVERLAY_TIMER], EF_overlay_index);
    GLDevice.glActiveTexture(GL_TEXTURE0);
}

// ---- the clocks ----

void glslShaderStep(int32_t* hurtPulse)
{
    // The hurt pulse counts steps down while she is above 50 health; at 50 or less the grade shows her state
    // instead.
    const AiAgent* girl = girlAI;
    if (hurtPulse) {
        if (girl && girl->health < 51)
            *hurtPulse = 0;
        else if (*hurtPulse > 0)
            (*hurtPulse)--;
    }
    // The running effects slow down with age; a new ripple, swirl or ring starts the rate again.
    if (EF_ripple_timer < 0.05f || EF_swirl_timer < 0.05f || EF_ring_timer < 0.05f)
        EF_INTERNAL_timer_rate = 0.04f;
    else
        EF_INTERNAL_timer_rate *= 0.97f;
    if (EF_ripple_timer < 1.0f) {
        if (EF_ripple_timer < 0.05f)
            EF_ripple_timer = 0.05f;
        else
            EF_ripple_timer += EF_INTERNAL_timer_rate;
        if (EF_ripple_timer > 1.0f)
            EF_ripple_timer = 1.0f;
    }
    advanceClock(&EF_swirl_timer);
    advanceClock(&EF_explosion_timer);
}

void glslShaderCalc(const int32_t* hurtPulse, int32_t n)
{
    EF_indexTimer = (float)(((n % 240) + 240) % 240) / 240.0f;

    // The grade: red climbing while her health is low, or the fading flash of a hit.
    const AiAgent* girl = girlAI;
    if (girl) {
        if (girl->health < 51) {
            if (girl->health < 2) {
                EF_overlay_index += 0.025f;
                if (EF_overlay_index >= 2.0f)
                    EF_overlay_index = 2.0f;
            } else {
                EF_overlay_index += 0.05f;
                if (EF_overlay_index >= 1.0f)
                    EF_overlay_index = 1.0f;
            }
        } else {
            int32_t pulse = hurtPulse ? *hurtPulse : 0;
            EF_overlay_index = pulse <= 0 ? 0.0f : pulse >= 16 ? 1.0f : (float)pulse / 15.0f;
        }
    }
    if (TUTORIAL_PLAYBACK)
        EF_overlay_index = 3.0f;

    // The count stands still under the pause and moves by less than one a frame in slow motion, and more than
    // one in a fast replay: the flame flares once each time it passes a value of 127 mod 128.
    int64_t count = n;
    bool flare = count != flameLastCount && (count + 1) / 128 != (flameLastCount + 1) / 128;
    flameLastCount = count;
    flameFrame(girl, flare);

    if (girl) {
        EF_ripple_x = sceneU(girl->x);
        EF_ripple_y = sceneV(girl->y);
        EF_flame_x = sceneU(girl->x);
        EF_flame_y = sceneV(girl->y - 40.0f);
    }
    EF_swirl_x = sceneU(EF_swirl_actual_pos[0]);
    EF_swirl_y = sceneV(EF_swirl_actual_pos[1]);
    EF_ring_x = sceneU(EF_ring_actual_pos[0]);
    EF_ring_y = sceneV(EF_ring_actual_pos[1]);
    EF_explosion_x = sceneU(EF_explosion_actual_pos[0]);
    EF_explosion_y = sceneV(EF_explosion_actual_pos[1]);
    EF_teleport_x = sceneU(EF_teleport_actual_pos[0]);
    EF_teleport_y = sceneV(EF_teleport_actual_pos[1]);
}

// ---- what the world calls ----

void postEffectsLevelStart()
{
    EF_ripple_size = 0.36666667f; // the single-precision value nearest 11/30
    EF_ripple_timer = 1.0f;
    EF_ripple_actual_pos[0] = EF_ripple_actual_pos[1] = 0.0f;
    // The other step clocks and the points the world gives them start at rest too, so a replay begins where
    // its play began.
    EF_swirl_timer = 1.0f;
    EF_explosion_timer = 1.0f;
    EF_INTERNAL_timer_rate = 0.0f;
    EF_teleport_timer = 0.0f;
    for (float* p : {EF_swirl_actual_pos, EF_explosion_actual_pos, EF_teleport_actual_pos})
        p[0] = p[1] = 0.0f;
    // The power meter starts empty: no flame of the last level burns on at this one's start.
    EF_flame_timer = EF_flame_timer_accl = EF_flame_intensity = 0.0f;
}

namespace {

// An effect's clock at its start, and the world point it runs at.
void startEffect(float* timer, float start, float* position, float x, float y)
{
    *timer = start;
    position[0] = x;
    position[1] = y;
}

} // namespace

void postEffectsRingRest(float x, float y) { startEffect(&EF_ring_timer, 0.9f, EF_ring_actual_pos, x, y); }
void postEffectsRingStart(float x, float y) { startEffect(&EF_ring_timer, 0.0f, EF_ring_actual_pos, x, y); }

void postEffectsRipple(float x, float y, float size)
{
    startEffect(&EF_ripple_timer, 0.0f, EF_ripple_actual_pos, x, y);
    EF_ripple_size = size;
}

void postEffectsSwirl(float x, float y) { startEffect(&EF_swirl_timer, 0.0f, EF_swirl_actual_pos, x, y); }
void postEffectsExplosion(float x, float y) { startEffect(&EF_explosion_timer, 0.0f, EF_explosion_actual_pos, x, y); }

void postEffectsTeleport(float strength, float x, float y)
{
    startEffect(&EF_teleport_timer, strength, EF_teleport_actual_pos, x, y);
}

void postEffectsLevelEnd()
{
    EF_overlay_index = 0.0f;
    EF_flame_timer = 0.0f;
    EF_flame_timer_accl = 0.0f;
}
