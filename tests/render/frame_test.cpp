// The first demo level in a real window under Xvfb: its first frame shows the tiles and the girl's picture
// where her position puts them, and the game's own main loop then runs and jumps her under the keyboard with
// the camera following.
#include "demolevel.h"
#include "lighterframe.h"
#include "rendertest.h"
#include "support/particlefixture.h"
#include "support/randcount.h"
#include "support/testhome.h"
#include "support/worlddriver.h"
#include "support/worldstate.h"

#include "effects/labels.h"
#include "effects/particle.h"
#include "effects/particlepool.h"
#include "frontend/drawing.h"
#include "frontend/frontstate.h"
#include "frontend/mainmenu.h"
#include "frontend/menulists.h"
#include "frontend/options.h"
#include "frontend/pagecache.h"
#include "frontend/resources.h"
#include "frontend/screens.h"
#include "frontend/textures.h"
#include "game/level.h"
#include "game/mainloop.h"
#include "game/step.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/frames.h"
#include "render/parallax.h"
#include "render/posteffects.h"
#include "render/renderer.h"
#include "render/rendertarget.h"
#include "render/tilemap.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/input.h"
#include "shell/inputstate.h"
#include "shell/limiter.h"
#include "shell/replay.h"
#include "support/screenshot.h"
#include "tutorial/tutorial.h"
#include "world/girl.h"
#include "world/objects.h"
#include "world/registry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Rgb {
    int r, g, b;
};

std::string text(Rgb c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

// The window pixel at virtual-screen (x, y) of a window that the virtual screen fills.
Rgb pixel(const PixelReader& px, int x, int y)
{
    PixelReader::Rgba c = px.at(x, 719 - y);
    return {c.r, c.g, c.b};
}

Rgb texel(const uint8_t* image, int width, int x, int y)
{
    const uint8_t* p = image + ((size_t)y * (size_t)width + (size_t)x) * 4;
    return {p[0], p[1], p[2]};
}

bool same(Rgb a, Rgb b) { return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1; }

// The camera in screen units, as the frame hands it to the sprites.
int32_t screenOffset(float camera) { return (int32_t)std::trunc(camera * 0.75f); }

// Checks opaque texels of the girl's picture (those that lie where no tile picture covers them) against the
// window, by the placement rule; returns how many were checked.
int checkGirlPicture(const PixelReader& px)
{
    const AiAgent* g = girlAI;
    const FrameRecord* r = agentFrame(g);
    if (!r)
        return 0;
    int32_t sx, sy;
    frameScreenPosition(g->x, g->y, g->facingRight, *r, screenOffset(cameraPosition[0]),
                        screenOffset(cameraPosition[1]), &sx, &sy);
    int checked = 0;
    for (int ty = 0; ty < r->height; ty += 3)
        for (int tx = 0; tx < r->width; tx += 2) {
            // Facing right the list shows the picture mirrored.
            int column = g->facingRight ? r->width - 1 - tx : tx;
            const uint8_t* t = frameImageTexel(r->atlasX + column, r->atlasY + ty);
            if (!t || t[3] != 255)
                continue;
            int x = sx + 3 * tx + 1, y = sy + 3 * ty + 1;
            if (x < 0 || y < 0 || x >= 1280 || y >= 720)
                continue;
            // The world point under the pixel: skip it when a tile picture lies there (tiles are drawn over).
            float wx = ((float)x + (float)screenOffset(cameraPosition[0])) / 0.75f;
            float wy = ((float)y + (float)screenOffset(cameraPosition[1])) / 0.75f;
            if (mapTilePicture((int32_t)wx >> TILE_SHIFT, (int32_t)wy >> TILE_SHIFT) > 0)
                continue;
            Rgb want = {t[0], t[1], t[2]};
            Rgb got = pixel(px, x, y);
            EXPECT_TRUE(same(got, want)) << "girl texel " << tx << "," << ty << " at screen " << x << "," << y << ": "
                                         << text(got) << ", expected " << text(want);
            checked++;
        }
    return checked;
}

// Checks the centre texel of tile (column, row)'s picture against the window, by the tile pass's layout.
void checkTile(const PixelReader& px, int32_t column, int32_t row)
{
    int32_t v = mapTilePicture(column, row);
    ASSERT_GT(v, 0) << "tile " << column << "," << row << " has a picture";
    float camX = std::trunc(cameraPosition[0]), camY = std::trunc(cameraPosition[1]);
    int32_t c0 = (int32_t)std::trunc(camX * 0.03125f), r0 = (int32_t)std::trunc(camY * 0.03125f);
    int32_t x0 = (int32_t)std::trunc((32.0f * c0 - camX) * 0.75f);
    int32_t y0 = (int32_t)std::trunc((32.0f * r0 - camY) * 0.75f) - 1;
    int x = x0 + 24 * (column - c0) + 3 * 4 + 1, y = y0 + 24 * (row - r0) + 3 * 4 + 1;
    int cell = v - 1;
    Rgb want = texel(mapImage, mapImageWidth, 11 * (cell % 20) + 2 + 4, 11 * (cell / 20) + 2 + 4);
    Rgb got = pixel(px, x, y);
    EXPECT_TRUE(same(got, want)) << "tile " << column << "," << row << " at screen " << x << "," << y << ": "
                                 << text(got) << ", expected " << text(want);
}

struct FirstLevelWindow : ::testing::Test {
    PrivateHome home;
    TestWindow window;
    void SetUp() override
    {
        ASSERT_TRUE(window.opened) << SDL_GetError();
        startDemoLevel(home, false);
    }
    void TearDown() override { endDemoLevel(); }
};

uint64_t fakeClock = 0;
uint64_t fakeMicros() { return fakeClock += 1000; }
void fakeSleep(uint64_t until) { fakeClock = until; }

// The window keeps the input focus: no window manager gives Xvfb's window the focus, and the windows of other tests
// on the same display may take it, which would let go of every key held.
void keepFocus()
{
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    gameFocused = 1;
}

void pushKey(int32_t slot, bool down)
{
    SDL_Event e = {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = inArray[slot];
    SDL_PushEvent(&e);
}

// Keys held over a play: run right with held, tapped and double jumps, stop, crouch, turn, look around.
struct KeyHold {
    int32_t slot;
    int from, to;
};
const KeyHold PLAY_KEYS[] = {
    {IN_KB_M_RT, 45, 200},  {IN_KB_JUMP, 70, 94},   {IN_KB_JUMP, 120, 124}, {IN_KB_JUMP, 130, 140},
    {IN_KB_M_DN, 205, 220}, {IN_KB_M_LF, 225, 290}, {IN_KB_C_UP, 295, 330}, {IN_KB_C_RT, 335, 350},
    {IN_KB_M_RT, 350, 395}, {IN_KB_M_DN, 360, 370}, {IN_KB_JUMP, 375, 390},
};
constexpr int PLAY_STEPS = 400;

void pushKeysOfStep(int step)
{
    for (const KeyHold& k : PLAY_KEYS) {
        if (k.from == step)
            pushKey(k.slot, true);
        if (k.to == step)
            pushKey(k.slot, false);
    }
}

// The first step at which two runs differ, or -1.
int firstDifference(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
        if (a[i] != b[i])
            return (int)i;
    return a.size() == b.size() ? -1 : (int)std::min(a.size(), b.size());
}

} // namespace

TEST_F(FirstLevelWindow, FirstFrameShowsTheTilesAndTheGirlWhereHerPositionPutsThem)
{
    // The checkpoint ring rests on the girl at the level start and is added over her; its sprite is checked
    // through the recorder, here it is hidden so her picture and the tiles show as they are.
    EF_ring_timer = 1.0f;
    render();
    PixelReader px;
    int checked = checkGirlPicture(px);
    EXPECT_GT(checked, 10) << "her picture lies on the screen";
    // The floor under her feet and the tile two to her left.
    int32_t column = worldTrunc(girlAI->x) >> TILE_SHIFT, row = (worldTrunc(girlAI->y) + 1) >> TILE_SHIFT;
    checkTile(px, column, row);
    checkTile(px, column - 2, row);
    saveScreenshot(buildDir() + "test-home/first-level-first-frame.png");
    renderSwapBuffers();
}

TEST_F(FirstLevelWindow, MainLoopRunsAndJumpsHerUnderTheKeyboardAndTheCameraFollows)
{
    uint64_t (*micros)() = loopMicros;
    void (*sleep)(uint64_t) = loopSleepUntil;
    loopMicros = fakeMicros;
    loopSleepUntil = fakeSleep;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // The run is about the loop, the camera and her picture: the level's stretches are taken out, so that no
    // body stops her and no blow tints her.
    for (AiAgent* e = aiTypeHead[AI_STRETCH]; e;)
        e = aiTypeRemove(e);
    float startX = girlAI->x, startY = girlAI->y, startCamera = cameraPosition[0];
    auto passes = [&](int n) {
        for (int i = 0; i < n && GAME_STATE == GAME_STATE_PLAY; i++) {
            keepFocus();
            mainLoopPass();
        }
    };
    passes(40); // the title pose plays out
    EXPECT_EQ(girlAI->x, startX);
    pushKey(IN_KB_M_RT, true);
    passes(60);
    EXPECT_GT(girlAI->x, startX + 300.0f) << "she runs right";
    EXPECT_EQ(girlAI->facingRight, 1);
    pushKey(IN_KB_JUMP, true);
    float lowest = girlAI->y;
    for (int i = 0; i < 20; i++) {
        passes(1);
        lowest = std::fmin(lowest, girlAI->y);
    }
    EXPECT_LT(lowest, startY - 100.0f) << "and jumps";
    pushKey(IN_KB_JUMP, false);
    passes(60);
    pushKey(IN_KB_M_RT, false);
    passes(30);
    EXPECT_EQ(GAME_STATE, GAME_STATE_PLAY);
    EF_ring_timer = 1.0f;
    EXPECT_GT(cameraPosition[0], startCamera + 300.0f) << "the camera follows";
    EXPECT_GT(RawInputIndex, 150) << "the play was recorded";
    // The frame drawn last shows her where she now stands.
    render();
    PixelReader px;
    EXPECT_GT(checkGirlPicture(px), 10);
    loopMicros = micros;
    loopSleepUntil = sleep;
}

namespace {

// Called after each step of the runs below with the step's number, before the step's hash as the headless
// driver calls its own: the same world changes, made between the same two steps of every run.
void (*betweenSteps)(int step) = nullptr;
void noteStep(int step)
{
    if (betweenSteps)
        betweenSteps(step);
}

// The game's own loop under the play's keys, drawing and swapping every frame: the world hash after each step,
// and the world itself at one step when asked. The play is recorded into RawInput.
std::vector<uint64_t> loopPlay(int steps, WorldState* at = nullptr, int atStep = -1)
{
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    nukeInput();
    leftFlag = rightFlag = upFlag = downFlag = 0;
    GAME_STATE = GAME_STATE_PLAY;
    startLevel(1, 1);
    std::vector<uint64_t> hashes;
    for (int i = 0; i < steps && GAME_STATE == GAME_STATE_PLAY; i++) {
        pushKeysOfStep(i);
        keepFocus();
        mainLoopPass();
        if (at && i == atStep)
            *at = captureWorld();
        noteStep(i);
        hashes.push_back(worldHash());
    }
    return hashes;
}

// The same bytes through the tests' headless driver, which draws nothing.
std::vector<uint64_t> drivePlay(const std::vector<uint8_t>& bytes, WorldState* at = nullptr, int atStep = -1)
{
    startLevel(1, 1);
    *in_cur = InputState{};
    return driveWorld(bytes, applyRecordedByte, [&](int i) {
        if (at && i == atStep)
            *at = captureWorld();
        noteStep(i);
    });
}

// A recorded play replayed through the game's own loop at a replay speed: the hash after each step.
std::vector<uint64_t> replayPlay(const std::vector<uint8_t>& bytes, int32_t speed)
{
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    nukeInput();
    std::copy(bytes.begin(), bytes.end(), RawInput);
    RawInputIndex = (int32_t)bytes.size();
    RawInputLevel = 1;
    GAME_STATE = GAME_STATE_REPLAY;
    startLevel(1, 1);
    REPLAY_SPEED = speed;
    std::vector<uint64_t> hashes;
    while (GAME_STATE == GAME_STATE_REPLAY && (int)hashes.size() < RawInputIndex) {
        keepFocus();
        mainLoopPass();
        noteStep((int)hashes.size());
        hashes.push_back(worldHash());
    }
    GAME_STATE = GAME_STATE_PLAY;
    return hashes;
}

// Plays, then drives the recorded bytes headless, and reports the first step at which the two worlds differ.
void expectLoopMatchesHeadless()
{
    uint64_t (*micros)() = loopMicros;
    void (*sleep)(uint64_t) = loopSleepUntil;
    loopMicros = fakeMicros;
    loopSleepUntil = fakeSleep;
    float startX = girlAI->x;
    std::vector<uint64_t> looped = loopPlay(PLAY_STEPS);
    ASSERT_EQ((int)looped.size(), PLAY_STEPS) << "the play stays in the level";
    ASSERT_EQ(RawInputIndex, PLAY_STEPS) << "one recorded byte per step";
    EXPECT_GT(std::fabs(girlAI->x - startX), 300.0f) << "she went somewhere";
    const std::vector<uint8_t> bytes(RawInput, RawInput + PLAY_STEPS);
    std::vector<uint64_t> driven = drivePlay(bytes);
    int d = firstDifference(looped, driven);
    if (d >= 0) {
        WorldState live, headless;
        loopPlay(d + 1, &live, d);
        drivePlay(bytes, &headless, d);
        ADD_FAILURE() << "step " << d << ": " << worldDifference(headless, live);
    }
    loopMicros = micros;
    loopSleepUntil = sleep;
}

// Steps a scripted play headless and draws a frame now and then, in play or under the pause screen: no frame
// draws a random number or changes the world.
void expectDrawingLeavesTheWorld()
{
    SHOW_FPS = 1; // the frame-time graph too
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 400; i++) {
        InputState in = {};
        in.moveX = i > 40 && i < 260 ? 1 : i >= 300 ? -1 : 0;
        in.jump = i % 50 < 15 ? 1u : 0u;
        in.lookY = i >= 350 ? -1 : 0;
        bytes.push_back(replayEncodeFrame(&in, false));
    }
    int frames = 0;
    driveWorld(bytes, applyRecordedByte, [&](int step) {
        if (step % 25 != 0)
            return;
        // Blood about her, so each frame draws bits, splats and stains too.
        addParticle(PARTICLE_WBLOOD_STREAM, girlAI, 0.0f, -60.0f, 1.0f, -2.0f);
        addParticle(PARTICLE_BLOOD_GENERALBURST, nullptr, girlAI->x, girlAI->y - 60.0f, 2.0f, -1.0f);
        WorldState before = captureWorld();
        uint64_t hash = worldHash();
        RandCounter counter;
        CURRENT_SCREEN = step % 50 == 0 ? SCREEN_PAUSE : 0;
        if (CURRENT_SCREEN == SCREEN_PAUSE)
            renderScreens();
        else
            render();
        renderSwapBuffers();
        CURRENT_SCREEN = 0;
        EXPECT_EQ(counter.draws(), 0u) << "step " << step;
        EXPECT_EQ(worldHash(), hash) << "step " << step << ": " << worldDifferenceNow(before);
        frames++;
    });
    EXPECT_EQ(frames, 16);
    EXPECT_GT(liveBits(), 0);
    SHOW_FPS = 0;
}

// The first level with both post-effect programs built, drawn on the shader path.
struct ShaderLevelWindow : ::testing::Test {
    PrivateHome home;
    TestWindow window;
    void SetUp() override
    {
        ASSERT_TRUE(window.opened) << SDL_GetError();
        startDemoLevel(home, true);
        SHADER_FLAG = 2;
        ASSERT_TRUE(renderTakesShaderPath());
    }
    void TearDown() override { endDemoLevel(); }
};

} // namespace

// The game's own loop, drawing and swapping every frame, and the tests' headless driver fed the bytes that loop
// recorded step the one simulation step the same way: the same world at every step.
TEST_F(FirstLevelWindow, GameLoopAndHeadlessDriverGiveTheSameWorldAtEveryStepOfARecordedPlay)
{
    expectLoopMatchesHeadless();
}

TEST_F(FirstLevelWindow, DrawingAFrameDrawsNoRandomNumberAndLeavesTheWorldAsItWas) { expectDrawingLeavesTheWorld(); }

// A burst of blood beside her, twelve steps on: every bit whose square no later one covers shows its sheet cell's
// colour where its position puts it. The whole frame is kept as a picture for a person to look at.
TEST_F(FirstLevelWindow, ABurstOfBloodIsDrawnWhereItsBitsAre)
{
    ASSERT_NE(particleGL, 0u) << home.log();
    addParticle(PARTICLE_BLOOD_GENERALBURST, nullptr, girlAI->x + 150.0f, girlAI->y - 70.0f, 3.0f, 0.0f);
    addParticle(PARTICLE_WBLOOD_BURST, girlAI, 0.0f, -60.0f, -1.0f, -2.0f);
    for (int i = 0; i < 12; i++)
        worldStep(0, applyRecordedByte);
    ASSERT_GT(liveBits(), 100);
    EF_ring_timer = 1.0f;
    render();
    PixelReader px;
    saveScreenshot(buildDir() + "test-home/blood-burst.png");

    // The particle pass alone over a cleared window, so no tile, label or object lies over a bit.
    int32_t camX = screenOffset(cameraPosition[0]), camY = screenOffset(cameraPosition[1]);
    GLDevice.glClear(GL_COLOR_BUFFER_BIT);
    renderParticle(camX, camY);
    struct Square {
        int x, y, s;
        const ParticleBit* bit;
    };
    std::vector<Square> drawn; // in the order drawn
    for (int32_t i = 0; i < BIT_POOL; i++)
        for (const ParticleBit* pool : {bit1, bit2})
            if (pool[i].life != 0)
                drawn.push_back({(int)std::trunc(pool[i].x * 0.75f) - camX,
                                 (int)std::trunc(pool[i].y * 0.75f) + 1 - camY, 3 * pool[i].size, &pool[i]});
    int checked = 0;
    for (size_t k = 0; k < drawn.size(); k++) {
        const Square& q = drawn[k];
        if (q.s < 3 || q.x < 0 || q.y < 0 || q.x + q.s > 1280 || q.y + q.s > 720)
            continue;
        int cx = q.x + q.s / 2, cy = q.y + q.s / 2;
        bool covered = false;
        for (size_t later = k + 1; later < drawn.size() && !covered; later++) {
            const Square& o = drawn[later];
            covered = cx >= o.x - 1 && cx <= o.x + o.s && cy >= o.y - 1 && cy <= o.y + o.s;
        }
        if (covered)
            continue;
        // The cell's centre texel over black, blended by its alpha.
        const uint8_t* t =
            particle + ((size_t)(3 * q.bit->row + 1) * (size_t)particleWidth + (size_t)(3 * q.bit->column + 1)) * 4;
        Rgb want = {t[0] * t[3] / 255, t[1] * t[3] / 255, t[2] * t[3] / 255};
        Rgb got = pixel(px, cx, cy);
        EXPECT_TRUE(same(got, want)) << "bit at screen " << cx << "," << cy << " row " << q.bit->row << " column "
                                     << q.bit->column << ": " << text(got) << ", expected " << text(want);
        checked++;
    }
    EXPECT_GT(checked, 20);
    renderSwapBuffers();
}

// With the post effects on: the loop that draws every frame through them, and a replay of its recording at speed 4
// that draws only every fourth, both step the world the headless driver steps, while a ripple, a swirl, an
// explosion and a hurt pulse run their clocks (started by hand until the world's writers start them).
TEST_F(ShaderLevelWindow, PlayAndAFastReplayOnTheShaderPathGiveTheHeadlessWorldAtEveryStep)
{
    betweenSteps = [](int step) {
        if (step == 60)
            postEffectsRipple(girlAI->x, girlAI->y, 0.5f);
        if (step == 150)
            postEffectsSwirl(girlAI->x + 100.0f, girlAI->y - 50.0f);
        if (step == 200)
            postEffectsExplosion(girlAI->x - 100.0f, girlAI->y - 27.0f);
        if (step == 250)
            HurtPulse = 30;
    };
    expectLoopMatchesHeadless();
    if (HasFatalFailure()) {
        betweenSteps = nullptr;
        return;
    }
    const std::vector<uint8_t> bytes(RawInput, RawInput + PLAY_STEPS);
    std::vector<uint64_t> driven = drivePlay(bytes);
    uint64_t (*micros)() = loopMicros;
    void (*sleep)(uint64_t) = loopSleepUntil;
    loopMicros = fakeMicros;
    loopSleepUntil = fakeSleep;
    std::vector<uint64_t> replayed = replayPlay(bytes, 4);
    loopMicros = micros;
    loopSleepUntil = sleep;
    betweenSteps = nullptr;
    EXPECT_GE((int)replayed.size(), PLAY_STEPS - 1);
    replayed.resize(std::min(replayed.size(), driven.size()));
    std::vector<uint64_t> expected(driven.begin(), driven.begin() + (long)replayed.size());
    EXPECT_EQ(firstDifference(replayed, expected), -1);
}

TEST_F(ShaderLevelWindow, DrawingThroughThePostEffectsLeavesTheWorldAsItWas) { expectDrawingLeavesTheWorld(); }

// With every effect at rest the shader path shows exactly what the plain path shows, in the viewport of a
// window of the virtual screen's size and of letterboxed, pillarboxed and centred ones, and both clear the bars
// to black over whatever the window held.
TEST(ShaderFrame, BothPathsShowTheSameSceneInEveryFitting)
{
    const struct {
        int w, h, fit;
    } windows[] = {{1280, 720, 0}, {1280, 800, 1}, {1600, 720, 1}, {1400, 800, 0}};
    for (const auto& c : windows) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + ", fit " + std::to_string(c.fit));
        PrivateHome home;
        TestWindow window(c.w, c.h, c.fit);
        ASSERT_TRUE(window.opened) << SDL_GetError();
        startDemoLevel(home, true);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(vpW, 1280);
        ASSERT_EQ(vpH, 720);
        DRAW_PAPER_TEXTURE = 1;
        std::vector<uint8_t> shot[2];
        for (int32_t flag : {0, 1}) {
            SHADER_FLAG = flag;
            EF_ring_timer = 1.0f; // parked, the ring is drawn as a sprite by one path and bent in by the other
            ASSERT_EQ(renderTakesShaderPath(), flag != 0);
            paintTarget();
            render();
            shot[flag] = readWindow(c.w, c.h);
            renderSwapBuffers();
        }
        EXPECT_EQ(firstMismatch(shot[0], shot[1], c.w, vpX, vpY, vpX + vpW, vpY + vpH), "");
        std::vector<uint8_t> black((size_t)c.w * c.h * 4, 0);
        if (vpX > 0) {
            EXPECT_EQ(firstMismatch(shot[1], black, c.w, 0, 0, vpX, c.h), "") << "left bar";
        }
        if (vpY > 0) {
            EXPECT_EQ(firstMismatch(shot[1], black, c.w, 0, 0, c.w, vpY), "") << "lower bar";
        }
        endDemoLevel();
    }
}

// A caller that binds the capture target and calls render gets the whole frame in it, on both paths, and the
// window is left alone. (PROGRAM2's film is sampled to the nearest texel, whose edges fall a rounding apart in
// the window and in a target, so the exact comparison is made with PROGRAM1.)
TEST_F(ShaderLevelWindow, TheCaptureHoldsTheFrameOnBothPaths)
{
    for (int32_t flag : {1, 0}) {
        SCOPED_TRACE("SHADER_FLAG " + std::to_string(flag));
        SHADER_FLAG = flag;
        render();
        std::vector<uint8_t> shown = readWindow(1280, 720);
        GLDevice.glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        GLDevice.glClear(GL_COLOR_BUFFER_BIT);
        GLDevice.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        fboBindTMP2();
        render();
        fboUnbind();
        PixelReader px;
        EXPECT_EQ(rgbText(px.at(640, 360)), "255,0,255") << "the window keeps what it had";
        EXPECT_EQ(fboBound, TARGET_WINDOW);
        fboBindTMP2();
        std::vector<uint8_t> captured = readWindow(1280, 720);
        fboUnbind();
        EXPECT_EQ(firstMismatch(shown, captured, 1280, 0, 0, 1280, 720), "");
    }
}

// The parallax layers drawn from their blocks give the pixels of their whole quads: the demo level's sky,
// mountains, pulsing clouds and additive sun, at cameras that move every layer, over frames of their clocks.
TEST_F(FirstLevelWindow, ParallaxBlocksGiveTheWholeQuadsPixels)
{
    PARALLAX_FLAG = 1;
    initParallax();
    loadParallax(1);
    ASSERT_NE(parBlocksIndex, 0u);
    ASSERT_GT(plxSIZE, 3);
    const struct {
        int x, y, frames;
    } cases[] = {{0, 0, 1}, {1845, 430, 3}, {-300, 2000, 1}, {123457, -777, 2}, {640, 360, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE("camera " + std::to_string(c.x) + ", " + std::to_string(c.y));
        for (int f = 0; f < c.frames; f++) {
            // Both drawings start from the same clocks.
            std::vector<float> clocks;
            for (float* a : {plx_ThX, plx_ThY, plx_ScrollX, plx_ScrollY})
                clocks.insert(clocks.end(), a, a + PARALLAX_MAX_ELEMENTS);
            std::vector<int32_t> pulses(plx_AlphaDCount, plx_AlphaDCount + PARALLAX_MAX_ELEMENTS);
            std::vector<uint8_t> shot[2];
            for (int whole : {1, 0}) {
                size_t k = 0;
                for (float* a : {plx_ThX, plx_ThY, plx_ScrollX, plx_ScrollY})
                    for (int e = 0; e < PARALLAX_MAX_ELEMENTS; e++)
                        a[e] = clocks[k++];
                std::copy(pulses.begin(), pulses.end(), plx_AlphaDCount);
                PARALLAX_WHOLE_QUADS = whole;
                GLDevice.glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
                GLDevice.glClear(GL_COLOR_BUFFER_BIT);
                renderParallax(c.x, c.y);
                shot[whole] = readWindow(1280, 720);
            }
            PARALLAX_WHOLE_QUADS = 0;
            ASSERT_EQ(firstMismatch(shot[1], shot[0], 1280, 0, 0, 1280, 720), "") << "frame " << f;
        }
    }
    GLDevice.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    cleanupParallax();
}

// The lighter builds and the nearest scene filter of a frame whose effects leave the coordinates alone give the
// pixels of the build of every effect sampling the scene linearly, through both programs: the ring parked far off,
// parked in view, and just past the view's edge.
TEST_F(ShaderLevelWindow, TheLighterBuildsGiveTheFullBuildsPixels)
{
    DRAW_PAPER_TEXTURE = 1;
    const float cx = cameraPosition[0], cy = cameraPosition[1];
    const struct {
        const char* name;
        float x, y;
        bool ring; // the ring's build is drawn
    } rings[] = {{"far off", cx - 9000.0f, cy + 5000.0f, false},
                 {"in view", cx + 853.0f, cy + 480.0f, true},
                 {"past the right edge", cx + 1706.667f + 60.0f, cy + 480.0f, true},
                 {"well past the left edge", cx - 400.0f, cy + 480.0f, false}};
    for (int32_t flag : {1, 2})
        for (const auto& r : rings) {
            SCOPED_TRACE(std::string("SHADER_FLAG ") + std::to_string(flag) + ", ring " + r.name);
            SHADER_FLAG = flag;
            EF_ring_timer = 0.9f;
            EF_ring_actual_pos[0] = r.x;
            EF_ring_actual_pos[1] = r.y;
            std::vector<uint8_t> shot[2];
            for (int full : {1, 0}) {
                GLSL_FULL_EFFECTS = full;
                render();
                shot[full] = readWindow(1280, 720);
                renderSwapBuffers();
            }
            GLSL_FULL_EFFECTS = 0;
            EXPECT_EQ((glslActiveEffects() & FX_RING) != 0, r.ring);
            EXPECT_EQ(firstMismatch(shot[1], shot[0], 1280, 0, 0, 1280, 720), "");
        }
}

namespace {

// The frame's cuts by the scissor, counted through a wrapper of the entry point: all of them, and those made by the
// end of the parallax pass (the scene quad cut to the effects' box is cut so too).
struct ScissorCuts {
    static inline int count = 0, byLayersEnd = 0;
    static inline void(APIENTRY* real)(GLint, GLint, GLsizei, GLsizei) = nullptr;
    static void APIENTRY cut(GLint x, GLint y, GLsizei w, GLsizei h)
    {
        count++;
        real(x, y, w, h);
    }
    static void partDrawn(int32_t part)
    {
        if (part == PART_PARALLAX)
            byLayersEnd = count;
    }
    ScissorCuts()
    {
        count = byLayersEnd = 0;
        real = GLDevice.glScissor;
        if (real)
            GLDevice.glScissor = cut;
        renderPartDrawn = partDrawn;
    }
    ~ScissorCuts()
    {
        GLDevice.glScissor = real;
        renderPartDrawn = nullptr;
    }
};

} // namespace

// The frame that leaves out the parallax blocks nearer layers and tiles cover, draws the opaque parallax blocks,
// the opaque tile pictures and the scene quad unblended, multiplies the paper in the film program, leaves its
// target's clear to the scene quad, copies the sky in for the scene target's clear, with the slow layers kept over
// it, or cuts the clouds drifting off whole units to their shown blocks, and copies its opaque tile pictures from
// those it kept shows what the frame that draws all of it blended, over cleared targets, shows, to a level per
// channel, whatever the target held: over a run through the first level, on the default path, through the first
// program and on the plain path, and with the ripple bending the scene, alone and with the parked ring.
TEST_F(DefaultLevelWindow, TheLighterFrameShowsTheWholeFramesPixels)
{
    int paperInProgram = 0, paperBeside = 0, frames = 0, backdropCopies = 0, cutFrames = 0, premixedFrames = 0;
    int tileCopies = 0, cutWanted = 0, slowInParts = 0, slowKept = 0;
    FramebufferCopies copies;
    ASSERT_NE(copies.real, nullptr);
    ScissorCuts cuts;
    ASSERT_NE(cuts.real, nullptr);
    for (int step = 0; step < 240; step++) {
        in_cur->moveX = step < 200 ? 1 : -1;
        in_cur->jump = step % 90 < 20 ? 1u : 0u;
        simulationStep(false);
        ASSERT_EQ(GAME_STATE, GAME_STATE_PLAY);
        if (step % 16 != 15)
            continue;
        const int32_t flag = step % 48 == 15 ? 0 : step % 48 == 31 ? 1 : 2;
        SHADER_FLAG = flag;
        EF_ripple_timer = step == 143 || step == 223 ? 0.4f : 1.0f;
        // Every other frame with the checkpoint ring put away and the camera off the half units at which pixel
        // centres fall on the paper's texel edges, as most frames of a run are: frames the program takes the
        // paper in. Some more with the camera off them and the ring as it is: where the ring bends a part of
        // the scene, the program takes the paper in beside it.
        if (step % 32 == 15)
            EF_ring_timer = 1.0f;
        if (step == 223)
            EF_ring_timer = 0.9f; // parked again at the checkpoint of step 191, under the ripple
        if (step % 32 == 15 || step % 64 == 31)
            cameraPosition[1] += 0.37f;
        SCOPED_TRACE("step " + std::to_string(step) + ", SHADER_FLAG " + std::to_string(flag));
        const std::string mismatch = lighterAgainstWhole({1, 0}, [&](int32_t all) {
            // Every other lighter frame draws the slow layers with the rest, so that its clouds drifting off
            // whole units are cut by the scissor.
            PARALLAX_SLOW_DRAWN = all || step % 32 == 31;
            const int copiesBefore = copies.count, cutsBefore = ScissorCuts::count, partsBefore = copies.parts;
            const int slowPartsBefore = parallaxSlowCopiesInPart;
            const int premixedBefore = glslPremixedFilmDraws;
            render();
            // The lighter frame through the film program reads the film premixed; the whole frame reads it twice.
            if (all || flag != 2)
                EXPECT_EQ(glslPremixedFilmDraws, premixedBefore);
            else
                premixedFrames += glslPremixedFilmDraws > premixedBefore;
            // The lighter frame on the shader path that draws its slow layers cuts the clouds off whole units by
            // the scissor; the whole frame draws them whole.
            if (all)
                EXPECT_EQ(ScissorCuts::count, cutsBefore);
            else if (PARALLAX_SLOW_DRAWN && flag != 0)
                cutFrames += ScissorCuts::byLayersEnd > cutsBefore, cutWanted++;
            // The lighter frame on the shader path copies the level's sky in, as its backdrop: whole, or with the
            // slow layers kept over it only round what the nearer layers, the tiles and the HUD leave uncovered;
            // the whole frame draws it.
            const int slowParts = parallaxSlowCopiesInPart - slowPartsBefore;
            if (all) {
                EXPECT_EQ(copies.count, copiesBefore);
                EXPECT_EQ(slowParts, 0);
            } else {
                backdropCopies += flag != 0 && copies.count == copiesBefore + (slowParts > 0 ? 0 : 1);
                slowInParts += flag != 0 && slowParts > 0;
                slowKept += flag != 0 && !PARALLAX_SLOW_DRAWN;
            }
            // The lighter frame on the shader path copies its opaque tile pictures in from those it kept; the
            // whole frame draws them.
            if (all)
                EXPECT_EQ(copies.parts, partsBefore);
            else
                tileCopies += flag != 0 && copies.parts - slowParts > partsBefore;
            // The frame's state is as it was when it chose.
            ScreenRect box;
            paperInProgram += all == 0 && flag != 0 && glslPostTakesPaper(glslPaper);
            paperBeside += all == 0 && flag != 0 && glslEffectsBox(&box) && glslPostTakesPaper(glslPaper, true);
        });
        frames++;
        EXPECT_EQ(mismatch, "");
    }
    EF_ripple_timer = 1.0f;
    EXPECT_EQ(frames, 15);
    EXPECT_GE(paperInProgram, 4) << "the program took the paper in the frames the test made for it";
    EXPECT_GE(paperBeside, 1) << "the program took the paper in beside the ring";
    EXPECT_EQ(backdropCopies, 10) << "every lighter frame on the shader path copied the backdrop in";
    EXPECT_GE(slowKept, 1) << "lighter frames on the shader path that kept their slow layers";
    EXPECT_EQ(slowInParts, slowKept) << "every lighter frame on the shader path that kept its slow layers copied them "
                                        "in only round what is left uncovered";
    EXPECT_EQ(tileCopies, 10) << "every lighter frame on the shader path copied its opaque tile pictures in";
    EXPECT_GE(cutWanted, 4);
    EXPECT_EQ(cutFrames, cutWanted) << "every lighter frame on the shader path that drew its slow layers cut the "
                                       "clouds drifting off whole units";
    EXPECT_EQ(premixedFrames, 5) << "every lighter frame through the film program read the film premixed";
}

// The times blending is turned off while the frame draws into the target the sky was last copied into, the one
// that keeps the slow layers, counted through a wrapper of the entry point beside a FramebufferCopies, which tells
// that target. Each switch between the sky's unblended draws and the layers' blended ones has the driver keep its
// whole state again in its bins for the frame.
struct KeptBlendingOff {
    static inline int count = 0;
    static inline void(APIENTRY* real)(GLenum) = nullptr;
    static void APIENTRY disable(GLenum cap)
    {
        const auto& kept = FramebufferCopies::keptTargets;
        const GLuint slow = kept.empty() ? 0 : kept.back();
        if (cap == GL_BLEND && slow != 0 && FramebufferCopies::drawn == slow)
            count++;
        real(cap);
    }
    KeptBlendingOff()
    {
        count = 0;
        real = GLDevice.glDisable;
        GLDevice.glDisable = disable;
    }
    ~KeptBlendingOff() { GLDevice.glDisable = real; }
};

// Frame after frame, standing and then running, the layers after the sky that move slowly are copied in from the
// target that keeps them: as they were where none of them moved, drawn again in part where a cloud drifted a
// pixel, leapt or moved down or up, or a light changed, the sky drawn in from its own target into each part after
// the first, all of it before the layers with blending turned off once, and what changed under the nearer hills,
// the tiles or the HUD left to a later frame that shows it; each frame shows the whole frame's pixels, over a scene
// target painted magenta.
TEST_F(DefaultLevelWindow, TheSlowLayersKeptBetweenFramesShowTheWholeFramesPixels)
{
    FramebufferCopies copies;
    ASSERT_NE(copies.real, nullptr);
    KeptBlendingOff blendingOff;
    // The lights hold their opacity at first, then rise.
    auto lights = [](bool holding) {
        for (int e = 0; e < plxSIZE; e++)
            if (parallaxPulses(plxCurrent->elements[e]))
                plx_AlphaDCount[e] = holding ? plxCurrent->elements[e].alphaDRise : 0;
    };
    lights(true);
    int unchanged = 0, inPart = 0, leftCovered = 0, manyParts = 0;
    for (int step = 0; step < 64; step++) {
        in_cur->moveX = step < 32 ? 0 : 1;
        in_cur->jump = 0;
        simulationStep(false);
        ASSERT_EQ(GAME_STATE, GAME_STATE_PLAY);
        if (step == 16)
            lights(false);
        // A drifting cloud leaps far from where it was kept, and later moves ten pixels down and back up.
        for (int e = 0; step == 8 && e < plxSIZE; e++)
            if (plxCurrent->elements[e].scrollX != 0.0f)
                plx_ScrollX[e] -= 300.0f;
        for (int e = 0; (step == 12 || step == 13) && e < plxSIZE; e++)
            if (plxCurrent->elements[e].scrollX != 0.0f)
                plx_ScrollY[e] += step == 12 ? 10.0f : -10.0f;
        // The checkpoint ring put away and the camera off the half units at which pixel centres fall on the
        // paper's texel edges, for this frame's drawing, as the run above makes its frames that take the paper in.
        EF_ring_timer = 1.0f;
        cameraPosition[1] += 0.37f;
        SCOPED_TRACE("step " + std::to_string(step));
        const std::string mismatch = lighterAgainstWhole({0, 1}, [&](int32_t all) {
            const int keptBefore = copies.kept, partsBefore = parallaxSlowPartsDrawn, copiedBefore = copies.keptParts;
            const int leftBefore = parallaxSlowLeftCovered, offBefore = blendingOff.count;
            render();
            if (all == 0) {
                leftCovered += parallaxSlowLeftCovered > leftBefore;
                inPart += copies.kept == keptBefore && parallaxSlowPartsDrawn > partsBefore;
                unchanged += copies.kept == keptBefore && parallaxSlowPartsDrawn == partsBefore;
                manyParts += parallaxSlowPartsDrawn - partsBefore > 1;
                EXPECT_LE(copies.keptParts - copiedBefore, 1) << "the parts after the first took the sky by a draw";
                EXPECT_LE(blendingOff.count - offBefore, 1)
                    << "the parts after the first took the sky together, before the layers, with blending off once";
            }
        });
        cameraPosition[1] -= 0.37f;
        EXPECT_EQ(mismatch, "");
    }
    EXPECT_GE(unchanged, 1) << "frames that copied the slow layers as they were kept";
    EXPECT_GE(inPart, 1) << "frames that drew them again in part";
    EXPECT_GE(leftCovered, 1) << "frames that left what changed under what covers it to a later frame";
    EXPECT_GE(manyParts, 1) << "frames that drew them again in more than one part";
}

// Lighter frames whose layer pass makes no cover mask, on a driver without vertex arrays or with the hidden blocks
// and the clouds off whole units drawn, between frames that make one, running and jumping so that the camera and
// the slow layers move: the kept slow layers count nothing as covered, not the last mask's cover, so they are
// copied in whole, and each frame shows the whole frame's pixels, over a scene target painted magenta.
TEST_F(DefaultLevelWindow, TheSlowLayersKeptWithoutACoverMaskShowTheWholeFramesPixels)
{
    const struct {
        const char* name;
        int32_t arrays, hiddenDrawn; // the driver's vertex arrays; PARALLAX_HIDDEN_DRAWN, PARALLAX_OFF_UNITS_WHOLE
    } ways[] = {{"without vertex arrays", 0, 0}, {"with the hidden blocks drawn", 1, 1}};
    // The frames of each way: masked ones first, then without the mask, with it again and without it.
    const bool maskedFrames[] = {true, true, false, false, false, true, false, false};
    FramebufferCopies copies;
    ASSERT_NE(copies.real, nullptr);
    const int32_t arrays = GLDevice.hasVertexArrays;
    ASSERT_EQ(arrays, 1);
    // Past the title pose, in which she stands still.
    for (int step = 0; step < 45; step++)
        simulationStep(false);
    for (const auto& w : ways) {
        int inPart = 0;
        for (size_t f = 0; f < sizeof maskedFrames / sizeof maskedFrames[0]; f++) {
            for (int step = 0; step < 4; step++) {
                in_cur->moveX = 1;
                in_cur->jump = f % 4 == 1 || f % 4 == 2 ? 1u : 0u;
                simulationStep(false);
            }
            ASSERT_EQ(GAME_STATE, GAME_STATE_PLAY);
            EF_ring_timer = 1.0f;
            cameraPosition[1] += 0.37f;
            SCOPED_TRACE(std::string(w.name) + ", frame " + std::to_string(f));
            const std::string mismatch = lighterAgainstWhole({0, 1}, [&](int32_t all) {
                const bool unmasked = !all && !maskedFrames[f];
                if (unmasked) {
                    GLDevice.hasVertexArrays = w.arrays;
                    PARALLAX_HIDDEN_DRAWN = PARALLAX_OFF_UNITS_WHOLE = w.hiddenDrawn;
                }
                const int keptBefore = copies.fromKept, inPartBefore = parallaxSlowCopiesInPart;
                render();
                GLDevice.hasVertexArrays = arrays;
                if (unmasked) {
                    EXPECT_EQ(copies.fromKept, keptBefore + 1) << "the kept slow layers copied in whole";
                } else if (!all) {
                    inPart += parallaxSlowCopiesInPart > inPartBefore;
                }
            });
            cameraPosition[1] -= 0.37f;
            EXPECT_EQ(mismatch, "");
        }
        EXPECT_GE(inPart, 1) << "frames with the mask that copied the slow layers in round the uncovered units";
    }
    drawEverything(0);
}

// At camera places where the units nothing covers reach the screen's edges, some of them bare of any picture drawn
// after the slow layers in each row or column along those edges, the kept slow layers are copied in over a box
// that reaches them, and the frame shows the whole frame's pixels, over a scene target painted magenta: a box short
// by a unit on such a side leaves bare pixels magenta.
TEST_F(DefaultLevelWindow, TheSlowLayersCopiedInReachTheUncoveredUnitsAtTheScreensEdges)
{
    const struct {
        const char* name;
        float x, y; // the camera, off the paper's texel ties
        bool whole; // open at every edge, or at the top and the sides with tiles across the bottom
    } places[] = {{"open at every edge", 2000.0f, 1550.37f, true},
                  {"above the level, open at the top and the sides", 2000.0f, -399.63f, false}};
    FramebufferCopies copies;
    ASSERT_NE(copies.real, nullptr);
    EF_ring_timer = 1.0f;
    for (const auto& p : places) {
        SCOPED_TRACE(p.name);
        cameraPosition[0] = p.x;
        cameraPosition[1] = p.y;
        const std::string mismatch = lighterAgainstWhole({0, 1}, [&](int32_t all) {
            const int wholeBefore = copies.fromKept, inPartBefore = parallaxSlowCopiesInPart;
            render();
            if (!all) {
                EXPECT_EQ(copies.fromKept, wholeBefore + (p.whole ? 1 : 0)) << "the kept slow layers copied in whole";
                EXPECT_EQ(parallaxSlowCopiesInPart, inPartBefore + (p.whole ? 0 : 1)) << "or in part";
            }
        });
        EXPECT_EQ(mismatch, "");
    }
}

// The far hills, a slow layer that moves with the camera, slide along their rows by a pixel or a few, both ways,
// leap so that their next copy, half a unit off, comes on the screen and then slides with them, and move a pixel
// up and down; once repeated as the level has them, edge to edge, and once with a gap between their copies, so
// that their edges show. Where they only slid, the target that keeps the slow layers is drawn again only where
// their texels change along the row; every frame shows the whole frame's pixels.
TEST_F(DefaultLevelWindow, TheFarHillsSlidingAlongTheirRowsShowTheWholeFramesPixels)
{
    int hills = -1;
    for (int e = 1; e < plxSIZE && hills < 0; e++) {
        const ParallaxElement& el = plxCurrent->elements[e];
        if (el.dx != 0.0f && std::fabs(el.dx) <= 0.05f && el.scrollX == 0.0f && !parallaxPulses(el))
            hills = e;
    }
    ASSERT_GT(hills, 0) << "level 1 has far hills among its slow layers";
    ASSERT_EQ(plxCurrent, &plxDATA[1]);
    ParallaxElement& repeated = plxDATA[1].elements[hills];
    const int32_t edgeToEdge = repeated.scrW;
    const struct {
        float x, y;   // the hills' move before the frame, in units
        bool slid[2]; // drawn again only where their texels change: edge to edge, and with the gap
    } moves[] = {
        {0, 0, {false, false}},  {1, 0, {true, true}},    {1, 0, {true, true}},  {-1, 0, {true, true}},
        {3, 0, {true, true}},    {-7, 0, {true, true}},   {24, 0, {true, true}}, {-1300, 0, {false, false}},
        {-40, 0, {false, true}}, {-1, 0, {true, true}},   {-2, 0, {true, true}}, {5, 0, {true, true}},
        {0, 1, {false, false}},  {0, -1, {false, false}}, {1, 0, {true, true}},  {1900, 0, {false, false}},
        {1, 0, {true, true}},    {-2, 0, {true, true}},
    };
    for (int gap = 0; gap < 2; gap++) {
        repeated.scrW = gap ? edgeToEdge + 438 : edgeToEdge;
        plx_ScrollX[hills] = plx_ScrollY[hills] = 0.0f;
        for (size_t m = 0; m < sizeof moves / sizeof moves[0]; m++) {
            simulationStep(false);
            ASSERT_EQ(GAME_STATE, GAME_STATE_PLAY);
            // Nothing else among the slow layers changes: the lights hold their opacity and the clouds stay.
            for (int e = 0; e < plxSIZE; e++) {
                const ParallaxElement& el = plxCurrent->elements[e];
                if (parallaxPulses(el))
                    plx_AlphaDCount[e] = el.alphaDRise;
                if (el.scrollX != 0.0f && el.tx == 0.0f)
                    plx_ScrollX[e] = -100.25f - el.scrollX * 0.75f;
            }
            plx_ScrollX[hills] += moves[m].x;
            plx_ScrollY[hills] += moves[m].y;
            EF_ring_timer = 1.0f;
            cameraPosition[1] += 0.37f;
            SCOPED_TRACE((gap ? "with the gap, move " : "edge to edge, move ") + std::to_string(m));
            const std::string mismatch = lighterAgainstWhole({0, 1}, [&](int32_t all) {
                const int32_t before = parallaxSlidesDrawn;
                render();
                if (all == 0 && m > 0) {
                    EXPECT_EQ(parallaxSlidesDrawn - before, moves[m].slid[gap] ? 1 : 0);
                }
            });
            cameraPosition[1] -= 0.37f;
            EXPECT_EQ(mismatch, "");
        }
    }
    repeated.scrW = edgeToEdge;
}

// The level rising under the title card lies part of a pixel off the whole positions at most moments of the
// slide, so pixel centres can fall on texel edges: there the lighter frame draws its tiles, parallax and HUD in
// their general forms and shows the whole frame's pixels.
TEST_F(DefaultLevelWindow, TheLevelRisingUnderTheTitleCardShowsTheWholeFramesPixels)
{
    GAME_STATE = GAME_STATE_MENU;
    CURRENT_SCREEN = SCREEN_START_TITLE;
    const int32_t video = SHOW_VIDEO_FLAG;
    SHOW_VIDEO_FLAG = 0; // the level is drawn under the card only when no video covers it
    for (float pos : {719.5f, 719.25f, 718.75f, 718.4336f, 700.5f, 693.9375f, 719.0f}) {
        SCOPED_TRACE("the card at " + std::to_string(pos));
        titleScreenPos = pos;
        const std::string mismatch = lighterAgainstWhole({1, 0}, [&](int32_t all) {
            PARALLAX_WHOLE_QUADS = all;
            renderSCStartTitle();
        });
        PARALLAX_WHOLE_QUADS = 0;
        EXPECT_EQ(mismatch, "");
    }
    titleScreenPos = 0.0f;
    SHOW_VIDEO_FLAG = video;
    CURRENT_SCREEN = 0;
    GAME_STATE = GAME_STATE_PLAY;
}

namespace {

// What the frame draws with the blend off, part by part: the vertices of its array draws, through wrappers
// of the entry points.
struct UnblendedDraws {
    static inline bool blendOff = false;
    static inline int32_t part = PART_CLEAR;
    static inline std::vector<int64_t> vertices;
    static inline void (*realDisable)(GLenum) = nullptr;
    static inline void (*realEnable)(GLenum) = nullptr;
    static inline void (*realDrawArrays)(GLenum, GLint, GLsizei) = nullptr;
    static void disable(GLenum cap)
    {
        blendOff = blendOff || cap == GL_BLEND;
        realDisable(cap);
    }
    static void enable(GLenum cap)
    {
        blendOff = blendOff && cap != GL_BLEND;
        realEnable(cap);
    }
    static void drawArrays(GLenum mode, GLint first, GLsizei count)
    {
        if (blendOff)
            vertices[(size_t)part + 1] += count; // the part under way is the one after the last drawn
        realDrawArrays(mode, first, count);
    }
    static void partDone(int32_t p) { part = p; }
    UnblendedDraws()
    {
        vertices.assign(PART_HUD + 2, 0);
        realDisable = GLDevice.glDisable, realEnable = GLDevice.glEnable, realDrawArrays = GLDevice.glDrawArrays;
        GLDevice.glDisable = disable, GLDevice.glEnable = enable, GLDevice.glDrawArrays = drawArrays;
        renderPartDrawn = partDone;
    }
    ~UnblendedDraws()
    {
        GLDevice.glDisable = realDisable, GLDevice.glEnable = realEnable, GLDevice.glDrawArrays = realDrawArrays;
        renderPartDrawn = nullptr;
    }
    int64_t in(RenderPart p) const { return vertices[(size_t)p]; }
};

} // namespace

// The lighter frame draws the opaque blocks of the parallax and the opaque tile pictures without the blend (the
// test above shows the pixels agree), and the whole frame draws them blended.
TEST_F(DefaultLevelWindow, TheLighterFrameDrawsOpaqueLayersWithoutTheBlend)
{
    for (int step = 0; step < 60; step++) {
        in_cur->moveX = 1;
        simulationStep(false);
    }
    ASSERT_EQ(GAME_STATE, GAME_STATE_PLAY);
    DrawnClocks clocks;
    clocks.keep();
    for (int32_t all : {0, 1}) {
        SCOPED_TRACE(all ? "the whole frame" : "the lighter frame");
        clocks.restore();
        drawEverything(all);
        int64_t parallax, tiles;
        {
            UnblendedDraws draws;
            draws.part = -1;
            render();
            parallax = draws.in(PART_PARALLAX);
            tiles = draws.in(PART_TILES);
        }
        // For a person to compare: the same frame drawn both ways.
        saveScreenshot(buildDir() + (all ? "test-home/level-frame-whole.png" : "test-home/level-frame-lighter.png"));
        renderSwapBuffers();
        if (all) {
            EXPECT_EQ(parallax, 0);
            EXPECT_EQ(tiles, 0);
        } else {
            EXPECT_GT(parallax, 0);
            EXPECT_GT(tiles, 0);
        }
    }
    drawEverything(0);
}

namespace {
int noVideo(int) { return -1; }

// How often the lists asked for were called since the last clear.
std::vector<unsigned int> listsWatched;
int listCalls = 0;
void (*realCallList)(GLuint) = nullptr;
void countCallList(GLuint list)
{
    for (unsigned int l : listsWatched)
        if (l == list)
            listCalls++;
    realCallList(list);
}
} // namespace

// The main menu with each of its savings (the opaque page drawn without the blend, the page and its labels
// copied from the target they were drawn into once) shows what it shows with none, on each of the four items
// and in the mode choice and the quit box, in the whole window and in a smaller viewport set in it, on the first
// frame of an item (the target drawn again after another item's page) and on the next (the target as it was
// kept).
TEST_F(DefaultLevelWindow, TheMainMenuPagesWithTheSavingsShowTheWholeFramesPixels)
{
    screenCalls.videoStart = noVideo; // the screens without the intro video
    initScreens();
    screenCalls = SCREEN_CALLS_OF_THE_GAME;
    SHOW_VIDEO_FLAG = 0;
    GAME_STATE = GAME_STATE_MENU;
    CURRENT_SCREEN = SCREEN_MAIN;
    const struct {
        const char* name;
        int32_t blended, redrawn;
    } savings[] = {{"unblended", 0, 1}, {"copied", 1, 0}, {"unblended and copied", 0, 0}};
    const struct {
        int32_t x, y, w, h;
    } viewports[] = {{0, 0, 1280, 720}, {160, 90, 960, 540}};
    realCallList = GLDevice.glCallList;
    GLDevice.glCallList = countCallList;
    // The mode choice's box draws with the texture the page left bound; the quit box's item keeps the page.
    constexpr int ITEMS = 6;
    const int32_t items[ITEMS] = {MAIN_PLAY,         MAIN_EXTRAS, MAIN_OPTIONS,
                                  MAIN_PLAY_CONFIRM, MAIN_QUIT,   MAIN_QUIT_CONFIRM};
    const uint32_t pages[ITEMS] = {mainPlayDL, mainExtrasDL, mainOptionsDL, mainPlayDL, mainQuitDL, mainQuitDL};
    const bool opaque[ITEMS] = {mainPageOpaque[MAIN_PLAY],
                                mainPageOpaque[MAIN_EXTRAS],
                                mainPageOpaque[MAIN_OPTIONS],
                                mainPageOpaque[MAIN_PLAY],
                                quitPageOpaque,
                                quitPageOpaque};
    const int32_t pulse[2] = {fade, fadeInc};
    // One frame of an item with the savings as given: its pixels, and whether it drew the item's page.
    auto frame = [&](int i, int32_t blended, int32_t redrawn, bool* pageDrawn) {
        MAIN_INDEX = items[i];
        fade = pulse[0], fadeInc = pulse[1]; // the highlighted label pulses a step a frame
        MENU_PAGE_BLENDED = blended, MENU_PAGE_REDRAWN = redrawn;
        listsWatched = {pages[i]};
        listCalls = 0;
        GLDevice.glBindTexture(GL_TEXTURE_2D, globalGL); // as another screen may leave it
        renderScreens();
        *pageDrawn = listCalls > 0;
        std::vector<uint8_t> shot = readWindow(1280, 720);
        renderSwapBuffers();
        return shot;
    };
    for (const auto& v : viewports) {
        applyViewport(v.x, v.y, v.w, v.h);
        SCOPED_TRACE("viewport " + std::to_string(v.w) + " x " + std::to_string(v.h));
        bool drawn = false;
        std::vector<uint8_t> whole[ITEMS];
        for (int i = 0; i < ITEMS; i++) {
            ASSERT_TRUE(opaque[i]) << "the demo content's pages are opaque";
            whole[i] = frame(i, 1, 1, &drawn);
        }
        // Each saving over the items in turn, so that a target is drawn again only for another item's page.
        for (const auto& c : savings) {
            for (int i = 0; i < ITEMS; i++) {
                for (int32_t n : {0, 1}) {
                    SCOPED_TRACE(std::string(c.name) + ", item " + std::to_string(items[i]) +
                                 (n ? ", the next frame" : ", the first frame"));
                    const std::vector<uint8_t> shot = frame(i, c.blended, c.redrawn, &drawn);
                    EXPECT_EQ(firstMismatch(whole[i], shot, 1280, v.x, v.y, v.x + v.w, v.y + v.h), "");
                    if (items[i] == MAIN_PLAY && !c.blended && !c.redrawn && n && v.w == 1280)
                        saveScreenshot(buildDir() + "test-home/main-menu.png");
                    // The copy draws the page only when its target holds another; it is left out where a unit
                    // of the virtual screen is no whole number of pixels.
                    const bool copies = !c.redrawn && v.w == 1280;
                    const bool another = i == 0 || pages[i] != pages[i - 1];
                    EXPECT_EQ(drawn, !copies || (!n && another)) << "the item's page drawn";
                }
            }
        }
    }
    GLDevice.glCallList = realCallList;
    MENU_PAGE_BLENDED = MENU_PAGE_REDRAWN = 0;
    applyViewport(0, 0, 1280, 720);
    MAIN_INDEX = MAIN_PLAY;
    GAME_STATE = GAME_STATE_PLAY;
}

// A language change rewrites the main menu's pictures: the pages then show the new ones, not a copy of the old.
TEST_F(DefaultLevelWindow, AfterALanguageChangeTheMainMenuShowsTheNewPictures)
{
    GAME_STATE = GAME_STATE_MENU;
    CURRENT_SCREEN = SCREEN_MAIN;
    const int32_t keptLanguage = LANGUAGE;
    const int32_t items[2] = {MAIN_PLAY, MAIN_QUIT};
    const int32_t pulse[2] = {fade, fadeInc};
    auto frame = [&](int32_t item, int32_t whole) {
        MAIN_INDEX = item;
        fade = pulse[0], fadeInc = pulse[1];
        MENU_PAGE_BLENDED = MENU_PAGE_REDRAWN = whole;
        renderScreens();
        std::vector<uint8_t> shot = readWindow(1280, 720);
        renderSwapBuffers();
        return shot;
    };
    auto changeLanguage = [](int32_t language) {
        LANGUAGE = language;
        LANG_STEP = 0;
        for (int step = 0; step < LANG_STEPS && LANG_STEP >= 0; step++)
            reloadTextImagesForLangChange();
    };
    // Each item's page is what the target holds when the language changes, once to the other language and
    // once back, each time from screens loaded afresh (a change leaves the pages' opacity unknown).
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE("item " + std::to_string(items[i]) + ", into language " + std::to_string(1 - LANGUAGE));
        if (i > 0)
            screensCleanup();
        screenCalls.videoStart = noVideo;
        initScreens();
        screenCalls = SCREEN_CALLS_OF_THE_GAME;
        SHOW_VIDEO_FLAG = 0;
        frame(items[i], 0);
        const std::vector<uint8_t> before = frame(items[i], 0);
        changeLanguage(1 - LANGUAGE);
        const std::vector<uint8_t> whole = frame(items[i], 1);
        ASSERT_NE(firstMismatch(before, whole, 1280, 0, 0, 1280, 720), "") << "the languages' pages differ";
        EXPECT_EQ(firstMismatch(whole, frame(items[i], 0), 1280, 0, 0, 1280, 720), "");
    }
    if (LANGUAGE != keptLanguage)
        changeLanguage(keptLanguage);
    MENU_PAGE_BLENDED = MENU_PAGE_REDRAWN = 0;
    MAIN_INDEX = MAIN_PLAY;
    GAME_STATE = GAME_STATE_PLAY;
}

namespace {
std::vector<unsigned int> programsUsed;
void (*realUseProgram)(GLuint) = nullptr;
void recordUseProgram(GLuint program)
{
    programsUsed.push_back(program);
    realUseProgram(program);
}
} // namespace

// A frame with no effect running and the grade at rest is drawn through the build that has the grade folded in
// (the first test shows its pixels agree), reading the film premixed or not; the reference frame never takes it.
TEST_F(DefaultLevelWindow, AFrameAtRestTakesTheBuildWithTheGradeFolded)
{
    simulationStep(false);
    EF_ring_timer = 1.0f; // put away, so no effect runs
    for (int32_t all : {0, 1}) {
        SCOPED_TRACE(all ? "the whole frame" : "the lighter frame");
        drawEverything(all);
        programsUsed.clear();
        realUseProgram = GLDevice.glUseProgram;
        GLDevice.glUseProgram = recordUseProgram;
        render();
        GLDevice.glUseProgram = realUseProgram;
        renderSwapBuffers();
        ASSERT_EQ(EF_overlay_index, 0.0f);
        ASSERT_EQ(glslActiveEffects(), 0);
        int rest = 0;
        for (unsigned int p : programsUsed)
            for (const auto* builds : {glslRestVariants[1], glslPremixedRestVariants})
                for (int k = 0; k < 3; k++)
                    rest += p != 0 && p == builds[k].program;
        if (all)
            EXPECT_EQ(rest, 0);
        else
            EXPECT_GE(rest, 1); // its first use also binds it to set its uniforms
    }
    drawEverything(0);
}

// Other levels' frames show the whole frame's pixels too: the first frame of a level that opens with the
// checkpoint ring parked, the first the renderer draws since it started, where the program's paper build is made
// beside the ring in the middle of the frame; frames later at rest by the parked ring, where its band bends the
// scene through the linear filter at coordinates a quad of the band's box alone would round otherwise; a frame
// whose clouds drifting off whole units, cut to their shown blocks, have a pixel centre on a picture's edge, where
// the texel beyond it may be taken; and a run whose kept slow layers slide along their rows.
TEST_F(DefaultLevelWindow, TheLighterFrameOfOtherLevelsShowsTheWholeFramesPixels)
{
    enum Shows { PAPER_BESIDE_THE_RING, CLOUDS_CUT, SLOW_LAYERS_SLIDE };
    const struct {
        int level;
        bool running;
        int firstShown, lastShown; // the steps whose frames are compared
        Shows shows;               // what each lighter frame compared does
    } cases[] = {
        {6, false, 0, 1, PAPER_BESIDE_THE_RING},
        {6, false, 28, 28, PAPER_BESIDE_THE_RING},
        {9, false, 4, 4, PAPER_BESIDE_THE_RING},
        {11, false, 24, 24, PAPER_BESIDE_THE_RING},
        {9, true, 35, 35, CLOUDS_CUT},
        {9, true, 1, 80, SLOW_LAYERS_SLIDE},
    };
    ScissorCuts cuts;
    ASSERT_NE(cuts.real, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        CURRENT_LEVEL = c.level;
        cellClear();
        startLevel(c.level, 1);
        ASSERT_NE(girlAI, nullptr);
        const int32_t slidesBefore = parallaxSlidesDrawn;
        for (int step = 0; step <= c.lastShown; step++) {
            in_cur->moveX = c.running ? 1 : 0;
            in_cur->jump = c.running && step % 90 < 20 ? 1u : 0u;
            simulationStep(false);
            ASSERT_EQ(GAME_STATE, GAME_STATE_PLAY);
            if (step < c.firstShown)
                continue;
            SCOPED_TRACE("step " + std::to_string(step));
            // The run of sliding layers with the checkpoint ring put away and the camera off the half units at
            // which pixel centres fall on the paper's texel edges, as the first level's runs make theirs.
            const bool aside = c.shows == SLOW_LAYERS_SLIDE;
            if (aside)
                EF_ring_timer = 1.0f, cameraPosition[1] += 0.37f;
            const std::string mismatch = lighterAgainstWhole({1, 0}, [&](int32_t all) {
                // The slow layers drawn with the rest, so that the clouds are cut in this very frame, or kept.
                PARALLAX_SLOW_DRAWN = c.shows == SLOW_LAYERS_SLIDE ? all : 1;
                const int cutsBefore = ScissorCuts::count;
                render();
                ScreenRect box;
                if (!all && c.shows == PAPER_BESIDE_THE_RING && step == c.firstShown) {
                    EXPECT_TRUE(glslEffectsBox(&box) && glslPostTakesPaper(glslPaper, true));
                }
                if (!all && c.shows == CLOUDS_CUT) {
                    EXPECT_GT(ScissorCuts::byLayersEnd, cutsBefore);
                }
            });
            if (aside)
                cameraPosition[1] -= 0.37f;
            EXPECT_EQ(mismatch, "");
        }
        if (c.shows == SLOW_LAYERS_SLIDE) {
            EXPECT_GT(parallaxSlidesDrawn, slidesBefore) << "frames whose slow layers slid along their rows";
        }
    }
}

// With the camera where pixel centres fall on the paper's texel edges, across, up or both ways, at rest and
// moving, alone and beside the parked ring, the program takes the paper from the target it is kept in, laid
// again only where its offset moved, and the frame shows the whole frame's pixels, where the paper has its own
// pass; off those offsets the program takes the paper's own picture.
TEST_F(DefaultLevelWindow, ThePaperKeptAtItsTexelTiesShowsTheWholeFramesPixels)
{
    // The paper's offset is a tenth of the camera's: a camera at 5 units past a multiple of 10 puts it at a half.
    const float x0 = std::floor(cameraPosition[0] / 10.0f) * 10.0f, y0 = std::floor(cameraPosition[1] / 10.0f) * 10.0f;
    const struct {
        const char* name;
        float x, y; // the camera, from (x0, y0)
        bool ring;  // parked in view: the scene quad is cut round it
        bool kept;  // the program reads the kept paper
        bool laid;  // laid into its target this frame
    } frames[] = {
        {"a tie up", 3.0f, 5.0f, false, true, true},
        {"the same tie at rest", 3.0f, 5.0f, false, true, false},
        {"a tie across", 15.0f, 2.0f, false, true, true},
        {"ties both ways", 25.0f, 15.0f, false, true, true},
        {"the same ties beside the ring", 25.0f, 15.0f, true, true, false},
        {"ties a unit on, beside the ring", 35.0f, 15.0f, true, true, true},
        {"no tie", 33.0f, 12.0f, false, false, false},
        {"the first tie again", 3.0f, 5.0f, false, true, true},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.name);
        cameraPosition[0] = x0 + f.x;
        cameraPosition[1] = y0 + f.y;
        EF_ring_timer = f.ring ? 0.9f : 1.0f;
        EF_ring_actual_pos[0] = cameraPosition[0] + 853.0f;
        EF_ring_actual_pos[1] = cameraPosition[1] + 480.0f;
        const std::string mismatch = lighterAgainstWhole({1, 0}, [&](int32_t all) {
            const int laidBefore = paperKeptDraws;
            render();
            if (all) {
                EXPECT_EQ(paperKeptDraws, laidBefore);
                return;
            }
            ScreenRect box;
            EXPECT_EQ(glslEffectsBox(&box), f.ring);
            EXPECT_EQ(glslPaper.upward && glslPaper.texture != paperTextureGL, f.kept);
            EXPECT_EQ(paperKeptDraws, laidBefore + (f.laid ? 1 : 0));
        });
        EXPECT_EQ(mismatch, "");
    }
    EF_ring_timer = 1.0f;
}

// Where the driver cannot draw into the paper's target, a frame at a tie lays the paper by its own pass, and the
// next one does not ask for the target again; each shows the whole frame's pixels.
TEST_F(DefaultLevelWindow, WhereItsTargetCannotBeMadeThePaperAtATieHasItsOwnPass)
{
    RefusedTarget refusal;
    const float x0 = std::floor(cameraPosition[0] / 10.0f) * 10.0f, y0 = std::floor(cameraPosition[1] / 10.0f) * 10.0f;
    const int laidBefore = paperKeptDraws;
    EF_ring_timer = 1.0f;
    for (float x : {3.0f, 13.0f}) {
        SCOPED_TRACE("camera " + std::to_string(x) + " past a multiple of 10, 5 up");
        cameraPosition[0] = x0 + x;
        cameraPosition[1] = y0 + 5.0f;
        const std::string mismatch = lighterAgainstWhole({1, 0}, [&](int32_t) {
            render();
            EXPECT_TRUE(glslPaper.texture == paperTextureGL && !glslPaper.upward) << "the paper's own picture";
        });
        EXPECT_EQ(mismatch, "");
    }
    EXPECT_EQ(RefusedTarget::refused, 1) << "the target was asked for once";
    EXPECT_EQ(paperKeptDraws, laidBefore);
}

// The renderer's clean-up deletes the kept paper's target and forgets it: after a new start, a frame at a tie
// lays the paper into a target made anew, and shows the whole frame's pixels, as before the clean-up.
TEST_F(DefaultLevelWindow, AfterTheCleanUpANewStartKeepsThePaperAtATieAgain)
{
    auto frameAtATie = [] {
        cameraPosition[0] = std::floor(cameraPosition[0] / 10.0f) * 10.0f + 3.0f;
        cameraPosition[1] = std::floor(cameraPosition[1] / 10.0f) * 10.0f + 5.0f;
        EF_ring_timer = 1.0f;
        const int laidBefore = paperKeptDraws;
        const std::string mismatch = lighterAgainstWhole({1, 0}, [](int32_t all) {
            render();
            if (!all) {
                EXPECT_TRUE(keptPaperTexture != 0 && glslPaper.upward && glslPaper.texture == keptPaperTexture)
                    << "the program reads the kept paper";
            }
        });
        EXPECT_EQ(mismatch, "");
        EXPECT_EQ(paperKeptDraws, laidBefore + 1) << "the paper laid into its target";
    };
    {
        SCOPED_TRACE("the first start");
        frameAtATie();
    }
    const GlQueries gl;
    const unsigned int kept = keptPaperTexture;
    ASSERT_TRUE(gl.isTexture(kept));
    renderCleanup();
    EXPECT_FALSE(gl.isTexture(kept)) << "the target's texture is deleted";
    EXPECT_EQ(keptPaperTexture, 0u) << "and its name forgotten";
    // A new window and start-up that forgets nothing the clean-up left.
    inputCleanup();
    TestWindow::closeWindow();
    GAME_STATE = GAME_STATE_MENU; // where the game's start leaves it
    startGame(false);
    if (HasFatalFailure())
        return;
    SCOPED_TRACE("after the clean-up and a new start");
    frameAtATie();
}

// Frames graded red by a hit, by low health and by the lowest, and sepia by a lesson's demonstration, with no
// effect running, show the whole frame's pixels through both programs, with the camera where the steps left it
// and moved off the paper's texel ties, so that the program takes the paper in.
TEST_F(DefaultLevelWindow, GradedFramesShowTheWholeFramesPixels)
{
    for (int step = 0; step < 30; step++) {
        in_cur->moveX = 1;
        simulationStep(false);
    }
    ASSERT_EQ(GAME_STATE, GAME_STATE_PLAY);
    ASSERT_NE(girlAI, nullptr);
    ASSERT_GE(girlAI->health, 51);
    const int32_t health = girlAI->health, pulse = HurtPulse;
    const float cameraY = cameraPosition[1];
    const struct {
        const char* name;
        int32_t health, pulse, lesson;
        float overlay; // the grade before the frame's clocks move it
        float graded;  // and after
    } grades[] = {
        {"a fading hit", health, 10, 0, 0.0f, 10.0f / 15.0f},
        {"a fresh hit", health, 20, 0, 0.0f, 1.0f},
        {"low health", 30, 0, 0, 0.5f, 0.55f},
        {"the lowest health, deepening", 1, 0, 0, 1.2f, 1.225f},
        {"the lowest health, at its deepest", 1, 0, 0, 1.99f, 2.0f},
        {"a lesson's demonstration", health, 0, 1, 0.0f, 3.0f},
    };
    for (int32_t flag : {2, 1})
        for (const auto& g : grades)
            for (float paperShift : {0.37f, 0.0f}) {
                SCOPED_TRACE(std::string(g.name) + ", SHADER_FLAG " + std::to_string(flag) +
                             (paperShift != 0.0f ? ", the paper off its ties" : ", the camera as the step left it"));
                SHADER_FLAG = flag;
                EF_ring_timer = 1.0f; // put away, so no effect runs
                cameraPosition[1] = cameraY + paperShift;
                girlAI->health = g.health;
                TUTORIAL_PLAYBACK = g.lesson;
                HurtPulse = g.pulse;
                EF_overlay_index = g.overlay;
                const std::string mismatch = lighterAgainstWhole({1, 0}, [&](int32_t) {
                    render();
                    ASSERT_FLOAT_EQ(EF_overlay_index, g.graded);
                    ASSERT_EQ(glslActiveEffects(), 0);
                });
                EXPECT_EQ(mismatch, "");
            }
    girlAI->health = health;
    HurtPulse = pulse;
    TUTORIAL_PLAYBACK = 0;
    EF_overlay_index = 0.0f;
    cameraPosition[1] = cameraY;
}
