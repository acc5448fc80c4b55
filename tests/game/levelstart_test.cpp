// The level start: what it resets, what it keeps, the counts it takes from the agents just built, and a level
// started after other play (a level, a lesson, a replay, the menus) that plays as when it was started first.
#include "effects/score.h"
#include "frontend/screens.h"
#include "game/hooks.h"
#include "game/level.h"
#include "render/camera.h"
#include "render/posteffects.h"
#include "render/worldobjects.h"
#include "shell/checkpoint.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/input.h"
#include "shell/inputstate.h"
#include "shell/log.h"
#include "shell/replay.h"
#include "shell/scores.h"
#include "shell/stats.h"
#include "support/fightfixture.h"
#include "support/glrecorder.h"
#include "support/randcount.h"
#include "support/testhome.h"
#include "support/tilefixture.h"
#include "support/worlddriver.h"
#include "support/worldfixture.h"
#include "support/worldstate.h"
#include "tutorial/tutorial.h"
#include "world/girl.h"
#include "world/registry.h"
#include "world/snapshot.h"
#include "world/state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// Seven enemies of the six counted kinds, and kinds that are not counted.
static std::vector<ObjectRecord> countedLevel()
{
    return {
        objectAt(AI_GIRL, 2000, 2000),      objectAt(AI_STRETCH, 2100, 2000), objectAt(AI_STRETCH, 2200, 2000),
        objectAt(AI_SPIKEBLOB, 2300, 2000), objectAt(AI_SQUIDY, 2400, 2000),  objectAt(AI_BOMBER, 2500, 2000),
        objectAt(AI_STABBY, 2600, 2000),    objectAt(AI_GHOST, 2700, 2000),   objectAt(AI_PAGE, 2800, 2000),
        objectAt(AI_PAGE, 2900, 2000),      objectAt(AI_DOOR, 3000, 2000),    objectAt(AI_KIND3, 3100, 2000),
    };
}
constexpr int COUNTED_ENEMIES = 7;
constexpr int COUNTED_PAGES = 2;

// Everything the level start writes, set to values it must either reset or keep.
static void dirtyState()
{
    PAUSE_INDEX = 3;
    RawInputLevel = 9;
    RawInputIndex = 500;
    RawInputStep = 400;
    TOTAL_FRAME = 1000;
    REPLAY_SPEED = 8;
    ST_MAX_KILLS = ST_MAX_PAGES = 99;
    rpST_MAX_KILLS = rpST_MAX_PAGES = 99;
    CURRENT_FRAME = 77;
    CURRENT_SCORE = 500;
    GIRL_POWER = 300;
    CHECKPOINT_FROM_FILE = 1;
    GLOBAL_SPEED = 0.5f;
    GLOBAL_SPEED_TIMER = 12;
    camRstXVal = camRstYVal = 0.25f;
    cameraLookHorDistance = cameraLookVertDistance = 40;
    EF_ripple_size = 2.0f;
    EF_ripple_timer = 0.5f;
    EF_ripple_actual_pos[0] = EF_ripple_actual_pos[1] = 7.0f;
    // What the girl's and the camera's steps keep between steps, left by an earlier play.
    GIRL_INVINSIBLE = 30;
    GIRL_DRAW_DASH = 1;
    HurtPulse = 9;
    for (int32_t& v : old_goX)
        v = 1;
    old_goX_index = 2;
    girlOldHealth = 40;
    cameraVelocity[0] = 5.0f;
    cameraVelocity[1] = -3.0f;
    cameraLookTime = 4;
    dashLength = 9;
    timeInDash = 40;
    for (int32_t& f : CHECKPOINT_FILES)
        f = 1; // every level has a checkpoint file, so loadObjects resumes wherever it may
    titleScreenPos = 0.0f;
    setRandIndex(200);
    renderList[AI_STRETCH] = &checkpointAI; // the last frame's visible list, naming an agent of the last level
    EF_flame_timer = 1.4f; // the power flame of the last level, flaring
    EF_flame_timer_accl = -0.05f;
    EF_flame_intensity = 5.6f;
}

TEST(LevelStart, ResetsAndKeepsByCase)
{
    struct Case {
        int32_t state, screen, level, easy, tutorial, reload, currentLevel;
        bool keepsPause, zeroesTotal, resumes;
    };
    const Case cases[] = {
        {GAME_STATE_PLAY, SCREEN_SELECTION, 1, 0, 0, 0, 1, false, true, true},
        {GAME_STATE_PLAY, SCREEN_PAUSE, 2, 0, 0, 1, 2, true, false, false},          // restart from the pause screen
        {GAME_STATE_REPLAY, SCREEN_LEADERBOARD, 1, 0, 0, 1, 1, false, false, false}, // a replay keeps the run clock
        {GAME_STATE_PLAY, SCREEN_SELECTION, 1, 1, 0, 0, 1, false, true, true},       // novice level 1 zeroes the clock
        {GAME_STATE_PLAY, SCREEN_SELECTION, 1, 0, 1, 0, 3, false, false, false},     // lesson 1 neither
        {GAME_STATE_PLAY, SCREEN_SELECTION, 12, 0, 0, 0, 12, false, false, false},   // bonus levels never resume
        {GAME_STATE_PLAY, SCREEN_PAUSE, 11, 0, 0, 0, 11, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " state " + std::to_string(c.state) + " easy " +
                     std::to_string(c.easy) + " tutorial " + std::to_string(c.tutorial) + " reload " +
                     std::to_string(c.reload));
        freshHome();
        ObjectFamily family = c.tutorial ? OBJECTS_TUTORIAL : c.easy ? OBJECTS_EASY : OBJECTS_NORMAL;
        ASSERT_TRUE(loadObjectFixture(family, c.level, countedLevel()));
        useHomeAsContent();
        ASSERT_TRUE(writeLevelMap(c.tutorial ? "tutmapData" : c.easy ? "easymapData" : "mapData", c.level, {"."}));
        BESTSCORES[c.level].maxPages = COUNTED_PAGES;
        dirtyState();
        GAME_STATE = c.state;
        CURRENT_SCREEN = c.screen;
        EASY_FLAG = c.easy;
        TUTORIAL_FLAG = c.tutorial;
        CURRENT_LEVEL = c.currentLevel;

        startLevel(c.level, c.reload);

        EXPECT_EQ(errorRaised, 0);
        ASSERT_NE(girlAI, nullptr);
        EXPECT_EQ(CURRENT_FRAME, 0);
        EXPECT_EQ(CURRENT_SCORE, 0);
        EXPECT_EQ(GIRL_POWER, 0);
        EXPECT_EQ(CHECKPOINT_FROM_FILE, 0);
        EXPECT_EQ(Backup_CURRENT_SCORE, 0) << "the score is zeroed before the agents and their restore points";
        EXPECT_EQ(PAUSE_INDEX, c.keepsPause ? 3 : 0);
        EXPECT_EQ(randIndex(), 0);
        EXPECT_EQ(TOTAL_FRAME, c.zeroesTotal ? 0 : 1000);
        EXPECT_EQ(titleScreenPos, c.resumes ? 720.0f : 0.0f) << "loadObjects resumes only where it may";
        EXPECT_EQ(GLOBAL_SPEED_TIMER, 0);
        EXPECT_EQ(GLOBAL_SPEED, 1.0f);
        EXPECT_EQ(camRstXVal, 0.0f);
        EXPECT_EQ(camRstYVal, 0.0f);
        EXPECT_EQ(cameraLookHorDistance, 0);
        EXPECT_EQ(cameraLookVertDistance, 0);
        EXPECT_EQ(EF_ripple_size, 0.366666675f);
        EXPECT_EQ(EF_ripple_timer, 1.0f);
        EXPECT_EQ(EF_ripple_actual_pos[0], 0.0f);
        EXPECT_EQ(EF_ripple_actual_pos[1], 0.0f);
        // Nothing of the earlier play carries into the level, so a replay begins where its play began.
        EXPECT_EQ(GIRL_INVINSIBLE + GIRL_DRAW_DASH + HurtPulse + old_goX_index + girlOldHealth, 0);
        EXPECT_EQ(old_goX[0] | old_goX[1] | old_goX[2] | old_goX[3], 0);
        EXPECT_EQ(cameraVelocity[0], 0.0f);
        EXPECT_EQ(cameraVelocity[1], 0.0f);
        EXPECT_EQ(cameraLookTime + dashLength + timeInDash, 0);
        EXPECT_EQ(std::count(std::begin(renderList), std::end(renderList), nullptr), AI_TYPE_COUNT)
            << "no agent of the last level is left to draw";
        EXPECT_EQ(EF_flame_timer + EF_flame_timer_accl + EF_flame_intensity, 0.0f) << "no flame burns on";
        if (c.state == GAME_STATE_REPLAY) {
            EXPECT_EQ(RawInputStep, 0);
            EXPECT_EQ(RawInputLevel, 9);
            EXPECT_EQ(RawInputIndex, 500);
            EXPECT_EQ(REPLAY_SPEED, 1);
            EXPECT_EQ(rpST_MAX_KILLS, COUNTED_ENEMIES);
            EXPECT_EQ(rpST_MAX_PAGES, COUNTED_PAGES);
            // The agent build zeroes the level statistics; the replay's counts go to rp* only.
            EXPECT_EQ(ST_MAX_KILLS, 0);
            EXPECT_EQ(ST_MAX_PAGES, 0);
        } else {
            EXPECT_EQ(RawInputStep, 400);
            EXPECT_EQ(RawInputLevel, c.level);
            EXPECT_EQ(RawInputIndex, 0);
            EXPECT_EQ(REPLAY_SPEED, 8);
            EXPECT_EQ(ST_MAX_KILLS, COUNTED_ENEMIES);
            EXPECT_EQ(ST_MAX_PAGES, COUNTED_PAGES);
            EXPECT_EQ(rpST_MAX_KILLS, 99);
            EXPECT_EQ(rpST_MAX_PAGES, 99);
        }
    }
    TUTORIAL_FLAG = 0;
    EASY_FLAG = 0;
}

TEST(LevelStart, RefusesALevelOutsideTheTables)
{
    for (int level : {-1, 17, 1000}) {
        freshHome();
        CURRENT_FRAME = 77;
        startLevel(level, 1);
        EXPECT_EQ(errorRaised, 1) << "level " << level;
        EXPECT_EQ(GAME_STATE, GAME_STATE_QUIT) << "level " << level;
        EXPECT_EQ(CURRENT_FRAME, 77) << "level " << level << ": nothing of the start ran";
        EXPECT_NE(readFile(userDir() + "errorLog.txt").find("Level out of range:"), std::string::npos);
    }
}

namespace {

// Writes a value into every number of the step state that lives outside the level's own agent arrays, as an
// earlier play may leave it: single values, fixed arrays, and the fields of the records that are not rebuilt
// (the marker, the gibs, the drop attack's probe). References and the lists through pointers are left alone,
// and so is the agent count, which says how large the arrays the level start frees are.
void scribbleStepState()
{
    for (int32_t m = 0; m < STATE_MODULE_COUNT; m++) {
        const StateModule& module = STATE_MODULES[m];
        for (int32_t e = 0; e < module.count; e++) {
            const StateEntry& entry = module.entries[e];
            if (entry.list || !entry.address || std::string(entry.name) == "objLenCURRENT_LEVEL")
                continue;
            unsigned char* base = static_cast<unsigned char*>(const_cast<void*>(entry.address));
            for (int32_t i = 0; i < entry.count; i++) {
                switch (entry.kind) {
                case STATE_I32: reinterpret_cast<int32_t*>(base)[i] = 77; break;
                case STATE_F32: reinterpret_cast<float*>(base)[i] = 3.5f; break;
                case STATE_U8: base[i] = 1; break;
                case STATE_RECORDS: {
                    unsigned char* record = base + sizeof(AiAgent) * (size_t)i;
                    for (int32_t f = 0; f < AGENT_FIELD_COUNT; f++) {
                        const AgentField& field = AGENT_FIELDS[f];
                        if (field.kind == FIELD_I32 || field.kind == FIELD_BYTE)
                            *reinterpret_cast<int32_t*>(record + field.offset) = 1;
                        else if (field.kind == FIELD_F32)
                            *reinterpret_cast<float*>(record + field.offset) = 3.5f;
                    }
                    break;
                }
                case STATE_AGENT: break;
                }
            }
        }
    }
}

} // namespace

TEST(LevelStart, NothingAnEarlierPlayLeftCarriesIntoTheLevel)
{
    // Every piece of state that persists between steps is put back by the level start, so a replay starts
    // exactly where its recording started, whatever was played before either.
    for (int32_t state : {GAME_STATE_PLAY, GAME_STATE_REPLAY}) {
        SCOPED_TRACE(state == GAME_STATE_PLAY ? "play" : "replay");
        freshHome();
        ASSERT_TRUE(loadObjectFixture(OBJECTS_NORMAL, 2, countedLevel()));
        useHomeAsContent();
        std::vector<std::string> rows(80, std::string(140, '.'));
        rows[70] = std::string(140, '#');
        ASSERT_TRUE(writeLevelMap("mapData", 2, rows));
        GAME_STATE = state;
        CURRENT_SCREEN = SCREEN_SELECTION;
        CURRENT_LEVEL = 2;
        startLevel(2, 1);
        ASSERT_EQ(errorRaised, 0);
        WorldState clean = captureWorld();

        scribbleStepState();
        ASSERT_NE(worldDifferenceNow(clean), "") << "the scribble reached the state";
        startLevel(2, 1);
        EXPECT_EQ(worldDifferenceNow(clean), "");
    }
}

namespace {

using namespace fightinput;

// The same input for every play of a level: runs right with attacks and jumps, a stop, a run back, a crouch.
std::vector<uint8_t> fixedInput(int steps, int salt)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < steps; i++) {
        int phase = (i + salt) % 160;
        uint8_t move = phase < 90 ? RIGHT : phase < 110 ? NONE : phase < 140 ? LEFT : DOWN;
        uint8_t attack = (i + salt) % 23 == 5 ? ATTACK : NONE;
        uint8_t jump = (i + salt) % 41 < 9 ? JUMP : NONE;
        bytes.push_back(static_cast<uint8_t>(move + attack + jump));
    }
    return bytes;
}

int noVideo(int) { return -1; }
int videoOver() { return -1; }
void noDraw(float) {}
void noStop() {}
void noMusic(int) {}
void noRefresh() {}

struct LevelAfterPlay : ::testing::Test {
    void SetUp() override
    {
        resetForDemoPlay();
        ASSERT_TRUE(folderSetBaseDirectory(buildDir().c_str()));
        aiInit();
        ASSERT_EQ(errorRaised, 0) << "the demo's object files load";
        connectGameHooks();
        initCheckpointFile();
        scoresSetInitialProgress();
        screenCalls = {noVideo, videoOver, noDraw, noStop, noMusic, noRefresh};
        tutorialCalls.music = noMusic;
        SHOW_VIDEO_FLAG = 0;
    }
    // Story level `level` started from the selection as a fresh start, then played from the bytes.
    static std::vector<uint64_t> play(int level, const std::vector<uint8_t>& bytes,
                                      const std::function<void(int)>& afterStep = nullptr)
    {
        GAME_STATE = GAME_STATE_PLAY;
        CURRENT_SCREEN = SCREEN_SELECTION;
        CURRENT_LEVEL = level;
        startLevel(level, 0);
        EXPECT_EQ(errorRaised, 0) << "level " << level;
        return driveWorld(bytes, applyRecordedByte, afterStep);
    }
};

} // namespace

TEST_F(LevelAfterPlay, ALevelStartedAfterOtherPlayGivesTheSameWorldAtEveryStep)
{
    constexpr int STEPS = 400;
    const std::vector<uint8_t> bytes = fixedInput(STEPS, 0);
    std::vector<WorldState> first;
    const std::vector<uint64_t> firstHashes = play(1, bytes, [&](int) { first.push_back(captureWorld()); });
    ASSERT_NE(firstHashes.front(), firstHashes.back()) << "the play moved the world";

    // Another level, played to its own end or for as long.
    play(2, fixedInput(STEPS, 37));
    play(12, fixedInput(STEPS, 53)); // a bonus level, in its own sprite set
    // A lesson, stepped as the lesson mode steps it, and left.
    CURRENT_SCREEN = SCREEN_SELECTION;
    startLesson(2);
    ASSERT_EQ(TUTORIAL_FLAG, 1);
    for (uint8_t byte : fixedInput(STEPS, 11))
        worldStep(byte, applyRecordedByte, true);
    TUTORIAL_FLAG = 0;
    // A replay of level 3.
    GAME_STATE = GAME_STATE_REPLAY;
    CURRENT_LEVEL = 3;
    startLevel(3, 1);
    driveWorld(fixedInput(STEPS, 71), applyRecordedByte);
    // The menus: the main menu's items walked through and the level selection's rows.
    GAME_STATE = GAME_STATE_MENU;
    glRecorderInstall();
    CURRENT_SCREEN = SCREEN_MAIN;
    for (int i = 0; i < 60; i++) {
        nukeInput();
        (i % 10 < 5 ? menuRightFlag : menuLeftFlag) = i % 2;
        menuRight = menuRightFlag;
        menuLeft = menuLeftFlag;
        updateScreens();
    }
    nukeInput();

    // The first level again: the same world at every step, reported by the first value that differs.
    std::string difference;
    const std::vector<uint64_t> again = play(1, bytes, [&](int step) {
        if (difference.empty() && step < static_cast<int>(first.size())) {
            std::string d = worldDifferenceNow(first[static_cast<size_t>(step)]);
            if (!d.empty())
                difference = "step " + std::to_string(step) + ": " + d;
        }
    });
    EXPECT_EQ(difference, "");
    EXPECT_EQ(firstHashDifference(again, firstHashes), "");
}
