// The headless runner of solution scripts: the game's input step with scripted hands in the controller's place,
// its simulation step, and the figures of the level end.
#include "solve/solverun.h"

#include "content/levels.h"
#include "effects/score.h"
#include "game/hooks.h"
#include "game/level.h"
#include "game/step.h"
#include "render/frames.h"
#include "render/gldevice.h"
#include "render/posteffects.h"
#include "render/tilemap.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/hooks.h"
#include "shell/input.h"
#include "shell/inputstate.h"
#include "shell/log.h"
#include "shell/replay.h"
#include "shell/stats.h"
#include "tutorial/lessonstate.h"
#include "tutorial/tutorial.h"
#include "world/agent.h"
#include "world/girl.h"
#include "world/girllife.h"
#include "world/levelend.h"
#include "world/objects.h"
#include "world/registry.h"

#include <cmath>
#include <cstdio>
#include <type_traits>

namespace {

// ---- a GL device that does nothing ----

template <typename F>
struct Silent;
template <typename R, typename... A>
struct Silent<R(APIENTRY*)(A...)> {
    static R APIENTRY call(A...)
    {
        if constexpr (!std::is_void_v<R>)
            return R{};
    }
};

// The frame table refuses a block of list names starting at 0; the lists are never called, so any names do.
GLuint APIENTRY namedLists(GLsizei) { return 1; }

// ---- the run ----

struct Run {
    SolveHands hands;
    int32_t steps = 0; // input steps since the start
    int32_t restarts = 0;
    int32_t lessonPages = 0; // the pages of a lesson's own room
    bool ended = false;
    SolutionFigures figures;
};
Run run;
bool connected = false;

// What solveConnect replaced.
void (*savedController)() = nullptr;
void (*savedLevelEndRules)(int32_t) = nullptr;
GameHooks savedHooks;
void (*gameStartLevel)(int, int) = nullptr;

constexpr int32_t RING_BLINK_STEPS = 15; // the blink of a blocked ring
constexpr int ENEMY_KINDS[] = {AI_BOMBER, AI_STRETCH, AI_SQUIDY, AI_SPIKEBLOB, AI_STABBY, AI_GHOST};

int32_t alive(int kind)
{
    int32_t n = 0;
    for (const AiAgent* a = aiTypeHead[kind]; a; a = a->typeNext)
        n += a->health > 0;
    return n;
}
int32_t aliveEnemies()
{
    int32_t n = 0;
    for (int kind : ENEMY_KINDS)
        n += alive(kind);
    return n;
}
int32_t maxKills() { return GAME_STATE == GAME_STATE_REPLAY ? rpST_MAX_KILLS : ST_MAX_KILLS; }
// A lesson start leaves the page target of the level of its number, which is not its room's: a lesson's pages
// are counted on its room.
int32_t maxPages()
{
    if (TUTORIAL_FLAG)
        return run.lessonPages;
    return GAME_STATE == GAME_STATE_REPLAY ? rpST_MAX_PAGES : ST_MAX_PAGES;
}

// The figures as the level-end rules count them: the targets of the start less what still lives.
void takeFigures()
{
    run.ended = true;
    run.figures.end = run.steps;
    run.figures.time = CURRENT_FRAME;
    run.figures.deaths = ST_NUM_DEATHS;
    run.figures.kills = maxKills() - aliveEnemies();
    run.figures.pages = maxPages() - alive(AI_PAGE);
    run.figures.checkpoints = ST_NUM_SAVES;
}

void recordLevelEnd(int32_t) { takeFigures(); }

// A lesson ends for the runner in the step its attempt is judged passed.
void noteLessonPass()
{
    if (!run.ended && TUTORIAL_FLAG && TUTORIAL_STATE == TUTSTATE_PASSED)
        takeFigures();
}

void countedStartLevel(int level, int reload)
{
    if (run.steps > 0)
        run.restarts++;
    gameStartLevel(level, reload);
}

// The controller's read of the input step: the scripted hands hold their keys as a pad's buttons would.
void scriptedHands()
{
    noteLessonPass();
    if (run.ended || !run.hands)
        return;
    const uint16_t k = run.hands(run.steps);
    run.steps++;
    InputState* in = in_cur;
    in->moveX = k & KEY_RIGHT ? 1 : k & KEY_LEFT ? -1 : 0;
    in->moveY = k & KEY_UP ? -1 : k & KEY_DOWN ? 1 : 0;
    in->lookX = k & KEY_LOOK_RIGHT ? 1 : k & KEY_LOOK_LEFT ? -1 : 0;
    in->lookY = k & KEY_LOOK_UP ? -1 : k & KEY_LOOK_DOWN ? 1 : 0;
    in->jump = k & KEY_JUMP ? 1u : 0u;
    in->attack = k & KEY_ATTACK ? 1u : 0u;
    if (k & KEY_ACCEPT)
        menuAccept = 1;
}

const char* const ACTION_NAMES[AN_ACTION_MAX] = {
    "setup",
    "idle",
    "walk",
    "run",
    "jump",
    "jump-rise",
    "jump-loop",
    "jump-apex",
    "fall",
    "land",
    "skid",
    "wall-cling",
    "wall-slide",
    "walljump",
    "walljump-start",
    "wall-grab",
    "crouch-down",
    "crouch",
    "stand-up",
    "slide-start",
    "slide",
    "slide-end",
    "punch-1",
    "punch-2",
    "punch-3",
    "punch-recover-1",
    "punch-recover-2",
    "punch-recover-3",
    "kick-windup",
    "unused",
    "side-kick",
    "up-kick",
    "low-punch-1",
    "low-punch-2",
    "low-punch-3",
    "low-recover-1",
    "low-recover-2",
    "look-up",
    "attack-up",
    "drop-attack",
    "slip",
    "hurt",
    "hurt-air",
    "hurt-air-alt",
    "dazed",
    "guard",
    "die",
    "spear",
    "impaled",
    "air-attack-1",
    "air-attack-2",
    "air-attack-3",
    "air-recover-1",
    "air-recover-2",
    "ice-skid",
    "trail",
    "trail",
    "trail",
    "trail",
    "trail",
    "save-start",
    "save-ring",
    "save-done",
    "die-spike-up",
    "die-floor",
    "die-wall-l",
    "die-wall-r",
    "title-pose",
    "appear",
    "die-hit",
    "die-fall",
    "die-rest",
    "guard-high",
};

const char* kindName(int type)
{
    switch (type) {
    case AI_STRETCH: return "a stretch";
    case AI_SPIKEBLOB: return "a spikeblob";
    case AI_SAW: return "a saw";
    case AI_SPEAR: return "a spear";
    case AI_SQUIDY: return "a squidy";
    case AI_VBLADEDOOR:
    case AI_HLBLADEDOOR:
    case AI_HRBLADEDOOR: return "a blade door";
    case AI_BOMBER: return "a bomber";
    case AI_STABBY: return "a stabby";
    case AI_GHOST: return "a ghost";
    default: return "something";
    }
}

// What hurt her this step, judged from where she is: spikes and spears she shows herself, a saw or a blade door
// close by, else the nearest enemy.
std::string causeOfHurt()
{
    const AiAgent* g = girlAI;
    const int32_t tileCol = worldTrunc(g->x) >> TILE_SHIFT, feet = worldTrunc(g->y) >> TILE_SHIFT;
    if (g->spikeAbove || g->spikeBelow || g->spikeLeft || g->spikeRight || mapTileKind(tileCol, feet) == TILE_SPIKE ||
        mapTileKind(tileCol, feet + 1) == TILE_SPIKE)
        return "spikes";
    if (g->action == AN_IMPALED || g->impaledOn)
        return "a spear";
    const AiAgent* nearest = nullptr;
    float best = 0.0f;
    for (int type : {AI_SAW, AI_VBLADEDOOR, AI_HLBLADEDOOR, AI_HRBLADEDOOR, AI_BOMBER, AI_STRETCH, AI_SQUIDY,
                     AI_SPIKEBLOB, AI_STABBY, AI_GHOST})
        for (const AiAgent* a = aiTypeHead[type]; a; a = a->typeNext) {
            const float dx = a->x - g->x, dy = a->y - g->y, d = dx * dx + dy * dy;
            // Hazards only close by; an enemy's blow reaches further, and a bomber's blast further still.
            const float reach = type == AI_SAW                    ? 96.0f
                : type == AI_BOMBER                               ? 260.0f
                : type <= AI_HRBLADEDOOR && type >= AI_VBLADEDOOR ? 160.0f
                                                                  : 220.0f;
            if (d < reach * reach && (!nearest || d < best)) {
                nearest = a;
                best = d;
            }
        }
    if (!nearest)
        return "something unseen";
    int32_t col, row;
    solveMapCell(nearest->x, nearest->y, &col, &row);
    return std::string(kindName(nearest->type)) + " at col " + std::to_string(col) + " row " + std::to_string(row);
}

// What stands at a point the ring was blocked at: the agent whose position lies nearest to it.
std::string blockerNear(float x, float y)
{
    const AiAgent* nearest = nullptr;
    float best = 0.0f;
    for (int32_t i = 0; i < objLenCURRENT_LEVEL; i++) {
        const AiAgent* a = &ais[i];
        if (a == girlAI || a->type == AI_HORIZON)
            continue;
        const float dx = a->x - x, dy = a->y - y, d = dx * dx + dy * dy;
        if (!nearest || d < best) {
            nearest = a;
            best = d;
        }
    }
    return nearest ? kindName(nearest->type) : "something";
}

} // namespace

void solveHeadlessGL()
{
#define QUORVANE_GL_SILENT(group, result, name, params) GLDevice.name = Silent<decltype(GLDevice.name)>::call;
    QUORVANE_GL_ENTRY_POINTS(QUORVANE_GL_SILENT)
#undef QUORVANE_GL_SILENT
    GLDevice.glGenLists = namedLists;
    GLDevice.hasBasicGL = 1;
    GLDevice.hasVertexArrays = 1;
    GLDevice.hasFramebuffers = 0;
    GLDevice.hasGLSL = 0;
    GLDevice.maxTextureSize = 4096;
}

bool solveLoadContent(const std::string& folder, std::string& error)
{
    if (!folderSetBaseDirectory(folder.c_str())) {
        error = "the folder's name is too long: " + folder;
        return false;
    }
    errorRaised = 0;
    const std::string frames = folder + "Content/frameData.bin";
    if (!frameTableLoad(frames.c_str())) {
        error = "cannot read the frame table " + frames;
        return false;
    }
    aiInit();
    if (errorRaised) {
        error = "the object files under " + folder + "Content/Objects do not all load (see the error log)";
        return false;
    }
    return true;
}

void solveConnect()
{
    if (connected)
        return;
    savedController = inputReadController;
    savedLevelEndRules = levelEndRules;
    savedHooks = gameHooks;
    connectGameHooks();
    gameStartLevel = gameHooks.startLevel;
    gameHooks.startLevel = countedStartLevel;
    inputReadController = scriptedHands;
    levelEndRules = recordLevelEnd;
    connected = true;
}

void solveRelease()
{
    if (!connected)
        return;
    inputReadController = savedController;
    levelEndRules = savedLevelEndRules;
    gameHooks = savedHooks;
    run = Run{};
    connected = false;
}

void solveStart(SolutionFamily family, int32_t level, SolveHands hands)
{
    run = Run{};
    // What a player brings to the level: nothing held, the window in focus.
    nukeInput();
    leftFlag = rightFlag = upFlag = downFlag = 0;
    gameFocused = 1;
    GAME_STATE = GAME_STATE_MENU;
    TUTORIAL_FLAG = 0;
    EASY_FLAG = family == FAMILY_NOVICE;
    if (family == FAMILY_LESSON) {
        CURRENT_LEVEL = 0; // a first run's lessons come before any level
        startLesson(level);
        run.lessonPages = alive(AI_PAGE);
    } else {
        CURRENT_LEVEL = level;
        startLevel(level, 1);
        GAME_STATE = GAME_STATE_PLAY;
    }
    run.hands = std::move(hands);
}

void solveStartReplay(SolveHands hands)
{
    run = Run{};
    nukeInput();
    leftFlag = rightFlag = upFlag = downFlag = 0;
    gameFocused = 1;
    TUTORIAL_FLAG = 0;
    EASY_FLAG = 0; // the boards hold standard levels only
    CURRENT_LEVEL = RawInputLevel;
    GAME_STATE = GAME_STATE_REPLAY;
    startLevel(RawInputLevel, 1);
    run.hands = std::move(hands);
}

void solveStep()
{
    input();
    simulationStep(TUTORIAL_FLAG != 0);
    noteLessonPass();
}

SolveOutcome solveOutcome()
{
    // The main loop's pass steps the lesson without the runner: a pass in its last step is noted here.
    noteLessonPass();
    if (run.ended)
        return SOLVE_ENDED;
    if (GAME_STATE != GAME_STATE_PLAY && GAME_STATE != GAME_STATE_REPLAY)
        return SOLVE_LEFT;
    if (girlAI && girlAI->health < 1 && GIRL_ANIMDONE == 1)
        return SOLVE_DEAD;
    return SOLVE_PLAYING;
}

int32_t solveStepsPlayed() { return run.steps; }
SolutionFigures solveFigures() { return run.figures; }
int32_t solveRestarts() { return run.restarts; }

SolveOutcome solvePlay(const SolutionScript& script, const std::function<void(int32_t step)>& afterStep)
{
    const std::vector<uint16_t> keys = solutionExpand(script);
    solveStart(script.family, script.level,
               [&keys](int32_t step) { return step < static_cast<int32_t>(keys.size()) ? keys[size_t(step)] : 0; });
    SolveOutcome outcome = SOLVE_PLAYING;
    while (run.steps < static_cast<int32_t>(keys.size())) {
        solveStep();
        if (afterStep)
            afterStep(run.steps);
        outcome = solveOutcome();
        if (outcome == SOLVE_ENDED || outcome == SOLVE_LEFT)
            break;
    }
    return outcome;
}

void solveMapCell(float x, float y, int32_t* column, int32_t* row)
{
    *column = (static_cast<int32_t>(x) >> 5) - LEVEL_PAD_LEFT;
    *row = (static_cast<int32_t>(y) >> 5) - LEVEL_PAD_TOP;
}

SolveWatch solveWatch()
{
    SolveWatch w{};
    w.health = girlAI ? girlAI->health : 0;
    w.pages = maxPages() - alive(AI_PAGE);
    w.kills = maxKills() - aliveEnemies();
    w.saves = ST_NUM_SAVES;
    w.deaths = ST_NUM_DEATHS;
    w.restarts = run.restarts;
    w.power = GIRL_POWER;
    w.ended = run.ended;
    // The first step of a blocked ring's blink.
    w.ringBlocked =
        girlAI && girlAI->action == AN_SAVE_RING && !girlAI->ringClear && girlAI->stunTimer == RING_BLINK_STEPS;
    return w;
}

std::string solveEvents(const SolveWatch& before, const SolveWatch& after)
{
    std::string text;
    auto add = [&text](const std::string& e) { text += (text.empty() ? "" : "; ") + e; };
    if (after.restarts > before.restarts) {
        add("the level starts over (a death without a checkpoint)");
        return text;
    }
    if (after.deaths > before.deaths)
        add("continued from the checkpoint");
    if (before.health >= 1 && after.health < 1)
        add("killed by " + causeOfHurt());
    else if (after.health < before.health && after.health >= 1)
        add("hurt by " + causeOfHurt() + ", health " + std::to_string(after.health));
    if (after.ringBlocked) {
        int32_t col, row;
        solveMapCell(EF_ring_block_pos[0], EF_ring_block_pos[1], &col, &row);
        add("the checkpoint ring is blocked at col " + std::to_string(col) + " row " + std::to_string(row) + " by " +
            blockerNear(EF_ring_block_pos[0], EF_ring_block_pos[1]));
    }
    if (after.saves > before.saves)
        add("checkpoint made");
    if (before.power < 2400 && after.power >= 2400)
        add("power " + std::to_string(after.power) + ": a checkpoint can be made");
    if (after.pages > before.pages)
        add("page taken (" + std::to_string(after.pages) + " of " + std::to_string(maxPages()) + ")");
    if (after.kills > before.kills)
        add("enemy killed (" + std::to_string(after.kills) + " of " + std::to_string(maxKills()) + ")");
    if (after.ended && !before.ended)
        add(TUTORIAL_FLAG ? "lesson passed" : "level end");
    return text;
}

std::string solveWhere()
{
    const AiAgent* g = girlAI;
    if (!g)
        return "no girl";
    int32_t col, row;
    solveMapCell(g->x, g->y, &col, &row);
    char text[160];
    const char* action = g->action >= 0 && g->action < AN_ACTION_MAX ? ACTION_NAMES[g->action] : "?";
    snprintf(text, sizeof text, "col %d row %d (x %.1f y %.1f) %s health %d power %d", col, row,
             static_cast<double>(g->x), static_cast<double>(g->y), action, g->health, GIRL_POWER);
    return text;
}
