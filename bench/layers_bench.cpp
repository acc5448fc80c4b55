// Where a level frame's time goes, layer by layer, on each path: the frame of the demo's first level at 1280 x 720
// is drawn layer by layer with the driver's finish after each, and each layer reports its wall time, the main
// thread's processor time, the fragments it shaded and its draw calls. Run with LP_NUM_THREADS=0 the software
// renderer rasterises on the main thread, so the processor times are the whole work and hardly move with the
// machine's load:
//   LP_NUM_THREADS=0 xvfb-run -a -s "-screen 0 1280x720x24" build/bench/layers_bench
#include "effects/hud.h"
#include "effects/labels.h"
#include "effects/particle.h"
#include "game/level.h"
#include "game/step.h"
#include "render/camera.h"
#include "render/display.h"
#include "render/frame.h"
#include "render/gldevice.h"
#include "render/parallax.h"
#include "render/posteffects.h"
#include "render/renderer.h"
#include "render/rendertarget.h"
#include "render/tilemap.h"
#include "render/worldobjects.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/input.h"
#include "shell/inputstate.h"
#include "world/agent.h"
#include "world/girl.h"
#include "world/objects.h"

#include "benchlength.h"
#include "benchlevel.h"
#include "content/writers.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

namespace {

// The driver's occlusion query, which counts the fragments a layer shades; not in the game's table.
using GenQueries = void(APIENTRY*)(GLsizei, GLuint*);
using BeginQuery = void(APIENTRY*)(GLenum, GLuint);
using EndQuery = void(APIENTRY*)(GLenum);
using GetQueryObject = void(APIENTRY*)(GLuint, GLenum, GLuint*);
GenQueries glGenQueriesNow;
BeginQuery glBeginQueryNow;
EndQuery glEndQueryNow;
GetQueryObject glGetQueryObjectuivNow;
GLuint query;

// Draw calls, counted by wrapping the table's drawing entry points.
int64_t drawCalls = 0;
void(APIENTRY* realCallList)(GLuint);
void(APIENTRY* realBegin)(GLenum);
void(APIENTRY* realDrawArrays)(GLenum, GLint, GLsizei);
void(APIENTRY* realDrawElements)(GLenum, GLsizei, GLenum, const void*);
void(APIENTRY* realClear)(GLbitfield);
void APIENTRY countCallList(GLuint list)
{
    drawCalls++;
    realCallList(list);
}
void APIENTRY countBegin(GLenum mode)
{
    drawCalls++;
    realBegin(mode);
}
void APIENTRY countDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    drawCalls++;
    realDrawArrays(mode, first, count);
}
void APIENTRY countDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    drawCalls++;
    realDrawElements(mode, count, type, indices);
}
void APIENTRY countClear(GLbitfield mask)
{
    drawCalls++;
    realClear(mask);
}

bool startFirstLevel()
{
    if (!benchStartFirstLevel("layers"))
        return false;
    glGenQueriesNow = reinterpret_cast<GenQueries>(SDL_GL_GetProcAddress("glGenQueries"));
    glBeginQueryNow = reinterpret_cast<BeginQuery>(SDL_GL_GetProcAddress("glBeginQuery"));
    glEndQueryNow = reinterpret_cast<EndQuery>(SDL_GL_GetProcAddress("glEndQuery"));
    glGetQueryObjectuivNow = reinterpret_cast<GetQueryObject>(SDL_GL_GetProcAddress("glGetQueryObjectuiv"));
    if (!glGenQueriesNow || !glBeginQueryNow || !glEndQueryNow || !glGetQueryObjectuivNow)
        return false;
    glGenQueriesNow(1, &query);
    realCallList = GLDevice.glCallList, GLDevice.glCallList = countCallList;
    realBegin = GLDevice.glBegin, GLDevice.glBegin = countBegin;
    realDrawArrays = GLDevice.glDrawArrays, GLDevice.glDrawArrays = countDrawArrays;
    realDrawElements = GLDevice.glDrawElements, GLDevice.glDrawElements = countDrawElements;
    realClear = GLDevice.glClear, GLDevice.glClear = countClear;
    return true;
}

double threadMs()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec * 1e-6;
}

double wallMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

enum Layer {
    L_CLEAR,
    L_PARALLAX,
    L_OBJECTS_PRE,
    L_OUTLINES,
    L_OBJECTS_MID,
    L_PARTICLES,
    L_TILES,
    L_LABELS,
    L_PAPER,
    L_FALLBACKS,
    L_POST,
    L_HUD,
    L_SWAP,
    LAYERS
};
const char* const LAYER_NAMES[LAYERS] = {"clear",  "parallax", "objPre",    "outlines", "objMid", "particles", "tiles",
                                         "labels", "paper",    "fallbacks", "post",     "hud",    "swap"};

struct Totals {
    double wall[LAYERS] = {}, cpu[LAYERS] = {};
    double fragments[LAYERS] = {}, calls[LAYERS] = {};
};

// Runs one layer between two finishes and adds what it cost.
template <typename F>
void measure(Totals& t, Layer layer, F draw)
{
    GLDevice.glFinish();
    int64_t calls = drawCalls;
    double w = wallMs(), c = threadMs();
    glBeginQueryNow(GL_SAMPLES_PASSED, query);
    draw();
    glEndQueryNow(GL_SAMPLES_PASSED);
    GLDevice.glFinish();
    t.wall[layer] += wallMs() - w;
    t.cpu[layer] += threadMs() - c;
    GLuint n = 0;
    glGetQueryObjectuivNow(query, GL_QUERY_RESULT, &n);
    t.fragments[layer] += n;
    t.calls[layer] += (double)(drawCalls - calls);
}

std::string shotPath;
void saveWindow(const std::string& path);

// render() of frame.cpp taken apart into its layers (the frame's own code, called piece by piece).
void layeredFrame(Totals& t)
{
    int cwx = (int)std::trunc(cameraPosition[0]), cwy = (int)std::trunc(cameraPosition[1]);
    int csx = (int)std::trunc(cameraPosition[0] * 0.75f), csy = (int)std::trunc(cameraPosition[1] * 0.75f);
    float sx = (float)csx, sy = (float)csy;
    bool shader = renderTakesShaderPath();
    measure(t, L_CLEAR, [&] {
        GLDevice.glClear(GL_COLOR_BUFFER_BIT);
        if (shader) {
            glslKeepScreen();
            fboBindTMP1();
            GLDevice.glViewport(0, 0, 1280, 720);
            efsX = EF_scaleX, efsY = EF_scaleY;
            EF_scaleX = EF_scaleY = 1.0f;
            GLDevice.glClear(GL_COLOR_BUFFER_BIT);
        }
        glslShaderCalc(&HurtPulse, drawFrameCount);
    });
    measure(t, L_PARALLAX, [&] { renderParallax(cwx, cwy); });
    measure(t, L_OBJECTS_PRE, [&] {
        renderMakeList(cwx, cwy);
        renderObjectsPre(sx, sy);
    });
    measure(t, L_OUTLINES, [&] { renderOutlineMap((float)cwx, (float)cwy); });
    measure(t, L_OBJECTS_MID, [&] { renderObjectsMid(sx, sy); });
    measure(t, L_PARTICLES, [&] { renderParticle(csx, csy); });
    measure(t, L_TILES, [&] { renderTileMap((float)cwx, (float)cwy); });
    measure(t, L_LABELS, [&] {
        renderLabels(csx, csy);
        renderCheckpointBlock(csx, csy);
    });
    measure(t, L_PAPER, [&] {
        if (DRAW_PAPER_TEXTURE)
            renderPaperTexture();
        GLDevice.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    });
    if (!shader) {
        measure(t, L_FALLBACKS, [&] { renderPlainStandIns(sx, sy); });
    } else {
        measure(t, L_POST, [&] {
            fboUnbind();
            GLDevice.glViewport(vpX, vpY, vpW, vpH);
            EF_scaleX = efsX, EF_scaleY = efsY;
            renderSceneQuad();
        });
    }
    measure(t, L_HUD, [&] { renderHud(csx, csy); });
    if (!shotPath.empty())
        saveWindow(shotPath);
    shotPath.clear();
    measure(t, L_SWAP, [&] { renderSwapBuffers(); });
}

// The window's pixels as a picture file, rows from the top.
void saveWindow(const std::string& path)
{
    Picture p = makePicture(1280, 720);
    std::vector<uint8_t> rows(p.rgba.size());
    using ReadBuffer = void(APIENTRY*)(GLenum);
    using ReadPixels = void(APIENTRY*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
    auto readBuffer = reinterpret_cast<ReadBuffer>(SDL_GL_GetProcAddress("glReadBuffer"));
    auto readPixels = reinterpret_cast<ReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
    readBuffer(GL_BACK);
    readPixels(0, 0, 1280, 720, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < 720; y++)
        memcpy(&p.rgba[(size_t)y * 1280 * 4], &rows[(size_t)(719 - y) * 1280 * 4], 1280 * 4);
    writePng(path.c_str(), p);
}

void layers(benchmark::State& state, int32_t shaderFlag)
{
    static bool started = startFirstLevel();
    if (!started) {
        state.SkipWithError("no display, or the demo content is missing (build it first)");
        return;
    }
    SHADER_FLAG = shaderFlag;
    PARALLAX_FLAG = 1;
    startLevel(1, 1);
    Totals t;
    int frames = 0;
    for (auto _ : state) {
        benchStepPlay(frames);
        // LAYERS_SHOTS=folder keeps three frames of each path as pictures, to look at.
        const char* shots = getenv("LAYERS_SHOTS");
        if (shots && (frames == 60 || frames == 300 || frames == 550)) {
            char name[64];
            snprintf(name, sizeof name, "/path%d-frame%d.png", (int)shaderFlag, frames);
            shotPath = shots + std::string(name);
        }
        layeredFrame(t);
        frames++;
    }
    double wall = 0, cpu = 0, fragments = 0, calls = 0;
    for (int l = 0; l < LAYERS; l++) {
        if (t.calls[l] == 0 && t.wall[l] / frames < 0.005)
            continue;
        state.counters[std::string(LAYER_NAMES[l]) + "_ms"] = t.wall[l] / frames;
        state.counters[std::string(LAYER_NAMES[l]) + "_cpu"] = t.cpu[l] / frames;
        state.counters[std::string(LAYER_NAMES[l]) + "_kfrag"] = t.fragments[l] / frames / 1000.0;
        state.counters[std::string(LAYER_NAMES[l]) + "_calls"] = t.calls[l] / frames;
        wall += t.wall[l], cpu += t.cpu[l], fragments += t.fragments[l], calls += t.calls[l];
    }
    state.counters["frame_ms"] = wall / frames;
    state.counters["frame_cpu"] = cpu / frames;
    state.counters["frame_kfrag"] = fragments / frames / 1000.0;
    state.counters["frame_calls"] = calls / frames;
}

} // namespace

static void BM_LayersPlainPath(benchmark::State& state) { layers(state, 0); }
static void BM_LayersProgram1(benchmark::State& state) { layers(state, 1); }
static void BM_LayersProgram2(benchmark::State& state) { layers(state, 2); }
BENCHMARK(BM_LayersPlainPath)->Apply(benchIterations<600>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayersProgram1)->Apply(benchIterations<600>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayersProgram2)->Apply(benchIterations<600>)->Unit(benchmark::kMillisecond);
