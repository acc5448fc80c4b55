// Where a level frame's time goes, layer by layer, on each path: the frame of the demo's first level at 1280 x 720
// is drawn by render() itself, which reports each of its parts as it is drawn; the driver's finish after each,
// and each part reports its wall time, the main thread's processor time, the fragments it shaded, its draw
// calls and the quads of its array draws. The scene quad's part outside the effects' box (postRest) and the
// HUD's draws after its frame (hudDetails) are reported apart from their parts. Run with LP_NUM_THREADS=0 the
// software renderer rasterises on the main thread, so the processor times are the whole work and move less with
// the machine's load:
//   LP_NUM_THREADS=0 xvfb-run -a -s "-screen 0 1280x720x24" build/bench/layers_bench
// Under callgrind, in the same way and with LAYERS_FRAMES=n for a short run, each layer's instructions are the
// inclusive count of its own finishLayer<L>, the same in every run.
#include "effects/hud.h"
#include "effects/hudlists.h"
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

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>
#include <utility>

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
int64_t arrayVertices = 0;
void APIENTRY countDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    drawCalls++;
    arrayVertices += count;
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

void APIENTRY splitUseProgram(GLuint program);
void APIENTRY splitBindTexture(GLenum target, GLuint texture);
void(APIENTRY* realUseProgram)(GLuint);
void(APIENTRY* realBindTexture)(GLenum, GLuint);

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
    realUseProgram = GLDevice.glUseProgram, GLDevice.glUseProgram = splitUseProgram;
    realBindTexture = GLDevice.glBindTexture, GLDevice.glBindTexture = splitBindTexture;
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

// The parts of render(), then the swap, then the pieces some parts are split into: the scene quad's second
// program (the part outside the effects' box, where the quad is cut round it) and the HUD's draws after its frame.
constexpr int L_SWAP = RENDER_PARTS, L_POST_REST = RENDER_PARTS + 1, L_HUD_DETAILS = RENDER_PARTS + 2,
              LAYERS = RENDER_PARTS + 3;
const char* const LAYER_NAMES[LAYERS] = {"clear",     "parallax", "objPre", "outlines", "objMid",
                                         "particles", "tiles",    "labels", "paper",    "fallbacks",
                                         "post",      "hud",      "swap",   "postRest", "hudDetails"};

struct Totals {
    double wall[LAYERS] = {}, cpu[LAYERS] = {};
    double fragments[LAYERS] = {}, calls[LAYERS] = {}, quads[LAYERS] = {};
};

// Where the part in hand started: the marks the next finish is measured from.
Totals* totals = nullptr;
int64_t callsMark = 0, verticesMark = 0;
double wallMark = 0, cpuMark = 0;
int partsSeen = 0;
int lastPart = -1;        // the part last reported this frame
int splitLayer = -1;      // the piece the part in hand was split into, or -1
int programsSelected = 0; // programs the scene quad has selected so far this frame

void startPart()
{
    callsMark = drawCalls;
    verticesMark = arrayVertices;
    wallMark = wallMs();
    cpuMark = threadMs();
    glBeginQueryNow(GL_SAMPLES_PASSED, query);
}

// The driver's finish, a function of its own for each layer: run under callgrind with LP_NUM_THREADS=0, where the
// finish rasterises what the layer queued, the profile's inclusive count of finishLayer<L> is layer L's
// instructions (callgrind_annotate --inclusive=yes).
template <int L>
[[gnu::noinline]] void finishLayer()
{
    GLDevice.glFinish();
}
template <int... L>
constexpr std::array<void (*)(), sizeof...(L)> finishers(std::integer_sequence<int, L...>)
{
    return {finishLayer<L>...};
}

// Ends the part in hand after the driver's finish and adds what it cost.
void endPart(int layer)
{
    glEndQueryNow(GL_SAMPLES_PASSED);
    static constexpr auto FINISH = finishers(std::make_integer_sequence<int, LAYERS>());
    FINISH[(size_t)layer]();
    Totals& t = *totals;
    t.wall[layer] += wallMs() - wallMark;
    t.cpu[layer] += threadMs() - cpuMark;
    GLuint n = 0;
    glGetQueryObjectuivNow(query, GL_QUERY_RESULT, &n);
    t.fragments[layer] += n;
    t.calls[layer] += (double)(drawCalls - callsMark);
    t.quads[layer] += (double)(arrayVertices - verticesMark) / 4.0;
}

void partDrawn(int32_t part)
{
    endPart(splitLayer >= 0 ? splitLayer : part);
    partsSeen++;
    lastPart = part;
    splitLayer = -1;
    startPart();
}

// Ends the part in hand, `part`, where its piece `layer` starts.
void split(int part, int layer)
{
    endPart(part);
    splitLayer = layer;
    startPart();
}

// The splits: the scene quad's second program starts the rest of the quad, and the HUD's atlas bound after its
// frame starts its other draws.
void APIENTRY splitUseProgram(GLuint program)
{
    if (renderPartDrawn && lastPart == PART_PAPER && program != 0 && ++programsSelected == 2)
        split(PART_POST, L_POST_REST);
    realUseProgram(program);
}
void APIENTRY splitBindTexture(GLenum target, GLuint texture)
{
    if (renderPartDrawn && (lastPart == PART_POST || lastPart == PART_STAND_INS) && splitLayer < 0 &&
        texture == hudDetailsGL)
        split(PART_HUD, L_HUD_DETAILS);
    realBindTexture(target, texture);
}

std::string shotPath;
void saveWindow(const std::string& path);

// One frame as the game draws it: render() itself, timed part by part through its hook, then the swap.
void layeredFrame(Totals& t)
{
    totals = &t;
    partsSeen = 0;
    lastPart = -1;
    splitLayer = -1;
    programsSelected = 0;
    GLDevice.glFinish();
    renderPartDrawn = partDrawn;
    startPart();
    render();
    glEndQueryNow(GL_SAMPLES_PASSED); // the part after the HUD's: nothing
    renderPartDrawn = nullptr;
    if (!shotPath.empty())
        saveWindow(shotPath);
    shotPath.clear();
    GLDevice.glFinish();
    startPart();
    renderSwapBuffers();
    endPart(L_SWAP);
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
    // LAYERS_WHOLE=1 draws the frame whole, without leaving out the work whose pixels would not change.
    const char* whole = getenv("LAYERS_WHOLE");
    PARALLAX_HIDDEN_DRAWN = PARALLAX_SOLID_BLENDED = TILE_OPAQUE_BLENDED = PAPER_OWN_PASS = POST_QUAD_BLENDED =
        GRADE_ALWAYS_READ = TARGET_CLEARED_FIRST = HUD_COVERED_DRAWN = POST_EFFECTS_EVERYWHERE =
            PARALLAX_BACKDROP_DRAWN = TILE_RUNS_SPLIT = PARALLAX_OFF_UNITS_WHOLE = FILM_READ_TWICE =
                TILE_PICTURES_DRAWN = PARALLAX_SLOW_DRAWN = GRADE_BRANCHED = PAPER_TIES_DRAWN = PARALLAX_SLIDES_WHOLE =
                    PARALLAX_PARTS_COPIED = HUD_PANELS_DRAWN = PARALLAX_SLOW_COVERED_DRAWN = PAPER_KEPT_PLACED =
                        whole && atoi(whole) == 1;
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
        // render() itself ran: every part of its path reported, the HUD last.
        if (partsSeen != RENDER_PARTS - 1) {
            state.SkipWithError(("render() reported " + std::to_string(partsSeen) + " parts").c_str());
            return;
        }
    }
    double wall = 0, cpu = 0, fragments = 0, calls = 0;
    for (int l = 0; l < LAYERS; l++) {
        if (t.calls[l] == 0 && t.wall[l] / frames < 0.005)
            continue;
        state.counters[std::string(LAYER_NAMES[l]) + "_ms"] = t.wall[l] / frames;
        state.counters[std::string(LAYER_NAMES[l]) + "_cpu"] = t.cpu[l] / frames;
        state.counters[std::string(LAYER_NAMES[l]) + "_kfrag"] = t.fragments[l] / frames / 1000.0;
        state.counters[std::string(LAYER_NAMES[l]) + "_calls"] = t.calls[l] / frames;
        state.counters[std::string(LAYER_NAMES[l]) + "_arrayQuads"] = t.quads[l] / frames;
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
// 600 frames, or the count in LAYERS_FRAMES (a short run under a profiler, the first frames of the level).
static void layersLength(benchmark::internal::Benchmark* b)
{
    const char* frames = getenv("LAYERS_FRAMES");
    if (frames && atoi(frames) > 0)
        b->Iterations(atoi(frames));
    else
        benchIterations<600>(b);
}
BENCHMARK(BM_LayersPlainPath)->Apply(layersLength)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayersProgram1)->Apply(layersLength)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayersProgram2)->Apply(layersLength)->Unit(benchmark::kMillisecond);
