// Resident memory of the game as a player has it: its own start-up on the demo content (the loading waits cut
// short), then the main menu with the intro skipped, then story level 1 started from the menu and played for
// ten seconds, in a window of 1280 x 720. Each run is a child process of its own, so its peak is its own. The
// counters: resident memory now and at its peak (MB, from /proc), and the texels held in textures and render
// targets (MB, four bytes a texel: what Mesa's software renderer keeps of them).
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/memory_bench --benchmark_repetitions=3
#include "buildfolder.h"

#include "frontend/frontstate.h"
#include "frontend/screens.h"
#include "frontend/textures.h"
#include "game/level.h"
#include "game/mainloop.h"
#include "game/startup.h"
#include "render/gldevice.h"
#include "render/renderer.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/input.h"
#include "shell/limiter.h"
#include "shell/log.h"
#include "audio/video.h"
#include "world/agent.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

// What one run measured, or why its premise failed.
struct MemoryFigures {
    double rssMb, peakMb, textureMb;
    char failure[200];
};

// VmRSS and VmHWM of this process in MB.
void residentMb(double* now, double* peak)
{
    *now = *peak = -1;
    FILE* f = fopen("/proc/self/status", "r");
    if (!f)
        return;
    char line[256];
    while (fgets(line, sizeof line, f)) {
        long kb = 0;
        if (sscanf(line, "VmRSS: %ld", &kb) == 1)
            *now = kb / 1024.0;
        if (sscanf(line, "VmHWM: %ld", &kb) == 1)
            *peak = kb / 1024.0;
    }
    fclose(f);
}

// The texels of every live texture level and render buffer, counted as the GL table is called.
std::map<std::pair<GLuint, GLint>, double> textureBytes;
std::map<GLuint, double> renderbufferBytes;
GLuint boundTexture = 0, boundRenderbuffer = 0;
decltype(GLDevice.glBindTexture) realBindTexture;
decltype(GLDevice.glTexImage2D) realTexImage2D;
decltype(GLDevice.glDeleteTextures) realDeleteTextures;
decltype(GLDevice.glBindRenderbuffer) realBindRenderbuffer;
decltype(GLDevice.glRenderbufferStorage) realRenderbufferStorage;

void countBindTexture(GLenum target, GLuint texture)
{
    boundTexture = texture;
    realBindTexture(target, texture);
}
void countTexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border, GLenum format,
                     GLenum type, const void* pixels)
{
    textureBytes[{boundTexture, level}] = double(w) * h * 4;
    realTexImage2D(target, level, internal, w, h, border, format, type, pixels);
}
void countDeleteTextures(GLsizei n, const GLuint* textures)
{
    for (GLsizei i = 0; i < n; i++)
        for (auto it = textureBytes.begin(); it != textureBytes.end();)
            it = it->first.first == textures[i] ? textureBytes.erase(it) : std::next(it);
    realDeleteTextures(n, textures);
}
void countBindRenderbuffer(GLenum target, GLuint buffer)
{
    boundRenderbuffer = buffer;
    realBindRenderbuffer(target, buffer);
}
void countRenderbufferStorage(GLenum target, GLenum internal, GLsizei w, GLsizei h)
{
    renderbufferBytes[boundRenderbuffer] = double(w) * h * 4;
    realRenderbufferStorage(target, internal, w, h);
}

// Wraps the GL table's texture calls once the window has filled it: the first loading wait's ticks.
bool counting = false;
uint32_t leapingTicks()
{
    static uint32_t t = 0;
    if (!counting && GLDevice.glTexImage2D) {
        counting = true;
        realBindTexture = GLDevice.glBindTexture;
        realTexImage2D = GLDevice.glTexImage2D;
        realDeleteTextures = GLDevice.glDeleteTextures;
        GLDevice.glBindTexture = countBindTexture;
        GLDevice.glTexImage2D = countTexImage2D;
        GLDevice.glDeleteTextures = countDeleteTextures;
        if (GLDevice.glRenderbufferStorage && GLDevice.glBindRenderbuffer) {
            realBindRenderbuffer = GLDevice.glBindRenderbuffer;
            realRenderbufferStorage = GLDevice.glRenderbufferStorage;
            GLDevice.glBindRenderbuffer = countBindRenderbuffer;
            GLDevice.glRenderbufferStorage = countRenderbufferStorage;
        }
    }
    return t += 10000; // the loading waits end at their first frame
}

double texturesMb()
{
    double bytes = 0;
    for (auto& t : textureBytes)
        bytes += t.second;
    for (auto& r : renderbufferBytes)
        bytes += r.second;
    return bytes / (1024.0 * 1024.0);
}

// The loop's clock moves 1/60 s a pass, so the passes do not wait.
uint64_t loopClock = 0;
uint64_t steppedMicros() { return loopClock += 1000; }
void steppedSleep(uint64_t until) { loopClock = until; }

void key(SDL_Keycode sym, bool down)
{
    SDL_Event e = {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    SDL_PushEvent(&e);
}

void pass()
{
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    gameFocused = 1; // no window manager gives the window the focus
    mainLoopPass();
}

// The game up to its main menu, the intro skipped; false with the reason when it did not get there.
bool reachMainMenu(char* failure, size_t size)
{
    if (!benchFreshHome("memory") || !folderSetBaseDirectory(benchBuildFolder().c_str())) {
        snprintf(failure, size, "no per-user or content folder");
        return false;
    }
    folderResetCache();
    FILE* f = fopen((std::string(saveDirectory()) + "config.txt").c_str(), "w");
    if (!f) {
        snprintf(failure, size, "no config.txt");
        return false;
    }
    fputs("FULLSCREEN = 0\nSCREEN_X = 1280\nSCREEN_Y = 720\n", f);
    fclose(f);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    renderTicks = leapingTicks;
    loopMicros = steppedMicros;
    loopSleepUntil = steppedSleep;
    init();
    if (GAME_STATE != GAME_STATE_MENU || errorRaised) {
        snprintf(failure, size, "the start-up failed (is DISPLAY set and the content built?)");
        return false;
    }
    for (int i = 0; i < 10; i++)
        pass();
    key(SDLK_ESCAPE, true);
    pass();
    key(SDLK_ESCAPE, false);
    for (int i = 0; i < 60; i++)
        pass();
    if (CURRENT_SCREEN != SCREEN_MAIN || SHOW_VIDEO_FLAG || GAME_STATE != GAME_STATE_MENU) {
        snprintf(failure, size, "not on the main menu: screen %d, video %d", CURRENT_SCREEN, SHOW_VIDEO_FLAG);
        return false;
    }
    if (!mainGL || !selectGL || !extraGL || !optionBackGL || !globalGL) {
        snprintf(failure, size, "the menus' pictures are not loaded");
        return false;
    }
    return true;
}

// Story level 1 started as the selection starts it and played for ten seconds, running right and jumping.
bool playFirstLevel(char* failure, size_t size)
{
    EASY_FLAG = 0;
    TUTORIAL_FLAG = 0;
    CURRENT_LEVEL = 1;
    GAME_STATE = GAME_STATE_PLAY;
    startLevel(1, 1);
    int played = 0;
    key(SDLK_RIGHT, true);
    for (int i = 0; i < 600 && GAME_STATE == GAME_STATE_PLAY; i++, played++) {
        if (i % 90 == 0)
            key(inArray[IN_KB_JUMP], true);
        if (i % 90 == 20)
            key(inArray[IN_KB_JUMP], false);
        pass();
    }
    if (played < 600 || CURRENT_LEVEL != 1 || !girlAI || errorRaised) {
        snprintf(failure, size, "level 1 did not play: %d frames, state %d, level %d", played, GAME_STATE,
                 CURRENT_LEVEL);
        return false;
    }
    return true;
}

// Runs the game in a child process up to the menu, or on into play, and reads what it measured.
bool measure(bool play, MemoryFigures* out)
{
    int fd[2];
    if (pipe(fd) != 0)
        return false;
    pid_t pid = fork();
    if (pid == 0) {
        close(fd[0]);
        MemoryFigures m = {};
        if (reachMainMenu(m.failure, sizeof m.failure) && (!play || playFirstLevel(m.failure, sizeof m.failure))) {
            residentMb(&m.rssMb, &m.peakMb);
            m.textureMb = texturesMb();
        }
        if (write(fd[1], &m, sizeof m) != (ssize_t)sizeof m)
            _exit(1);
        _exit(0); // no shut-down: nothing of it is measured
    }
    close(fd[1]);
    MemoryFigures m = {};
    bool got = read(fd[0], &m, sizeof m) == (ssize_t)sizeof m;
    close(fd[0]);
    waitpid(pid, nullptr, 0);
    if (!got)
        snprintf(m.failure, sizeof m.failure, "the child process ended without a word");
    *out = m;
    return got && !m.failure[0];
}

void report(benchmark::State& state, bool play)
{
    MemoryFigures m = {};
    for (auto _ : state)
        if (!measure(play, &m)) {
            state.SkipWithError(m.failure);
            return;
        }
    state.counters["rss_mb"] = m.rssMb;
    state.counters["peak_mb"] = m.peakMb;
    state.counters["textures_mb"] = m.textureMb;
}

} // namespace

static void BM_MainMenuMemory(benchmark::State& state) { report(state, false); }
BENCHMARK(BM_MainMenuMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_LevelOnePlayMemory(benchmark::State& state) { report(state, true); }
BENCHMARK(BM_LevelOnePlayMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
