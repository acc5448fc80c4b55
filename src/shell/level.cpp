// Level start and the random table every simulation consumer draws from.
#include "shell/level.h"

#include "effects/labels.h"
#include "effects/particle.h"
#include "effects/score.h"
#include "frontend/screens.h"
#include "render/camera.h"
#include "render/guest.h"
#include "render/parallax.h"
#include "render/posteffects.h"
#include "render/tilemap.h"
#include "render/worldobjects.h"
#include "shell/checkpoint.h"
#include "shell/log.h"
#include "shell/mainloop.h"
#include "shell/replay.h"
#include "shell/scores.h"
#include "tutorial/tutorial.h"
#include "world/agent.h"
#include "world/gib.h"
#include "world/girl.h"
#include "world/objects.h"
#include "world/registry.h"

#include <cstdio>

int32_t CURRENT_FRAME_paused = 0;
int32_t ST_TOTAL_TIME = 0;
int32_t ST_NUM_DEATHS = 0;
int32_t ST_NUM_KILLS = 0;
int32_t ST_MAX_KILLS = 0;
int32_t ST_NUM_SAVES = 0;
int32_t ST_NUM_PAGES = 0;
int32_t ST_MAX_PAGES = 0;
int32_t ST_MAX_COMBO = 0;
int32_t ST_UNTOUCHED = 1;
int32_t rpST_MAX_KILLS = 0;
int32_t rpST_MAX_PAGES = 0;

uint8_t Rindex = 0;
uint32_t INTERNAL_randDraws = 0;

void INTERNAL_srand(int s) { Rindex = static_cast<uint8_t>(s & 0xFF); }

int INTERNAL_rand()
{
    INTERNAL_randDraws++;
    return static_cast<int>(rList[Rindex++]);
}

// Enemies alive at the level start, for the kill statistic.
static int32_t countEnemies()
{
    static constexpr int ENEMY_KINDS[] = {AI_BOMBER, AI_STRETCH, AI_SQUIDY, AI_SPIKEBLOB, AI_STABBY, AI_GHOST};
    int32_t count = 0;
    for (int kind : ENEMY_KINDS)
        for (const AiAgent* a = aiTypeHead[kind]; a; a = a->typeNext)
            if (a->health > 0)
                count++;
    return count;
}

void startLevel(int level, int reload)
{
    // The level indexes BESTSCORES and the object sets, and can come from a replay file.
    if (level < 0 || level > 16) {
        char detail[32];
        snprintf(detail, sizeof detail, "%d", level);
        error("Level out of range:", detail);
        return;
    }
    bool replay = GAME_STATE == GAME_STATE_REPLAY;

    // 1. The level's counters.
    CURRENT_FRAME = 0;
    CURRENT_SCORE = 0;
    GIRL_POWER = 0;
    CHECKPOINT_FROM_FILE = 0;
    // 2. A restart from the pause screen keeps its selection.
    if (CURRENT_SCREEN != SCREEN_PAUSE)
        PAUSE_INDEX = 0;
    // 3. Playback restarts at the first byte; otherwise the recording starts again.
    if (replay) {
        RawInputStep = 0;
    } else {
        RawInputLevel = level;
        RawInputIndex = 0;
    }
    // 4. The random table, so a replay draws the same numbers at the same steps.
    INTERNAL_srand(0);
    // 5. The per-level pools.
    ScoreClear();
    clearParticle();
    clearImagesObject();
    gibClear();
    // 6. The level's pictures, labels and tiles.
    loadParallax(level);
    loadLabels(level);
    loadMap(level);
    // 7. The agents; without reload a story level may resume from its checkpoint file.
    if (reload)
        reloadObjects(level);
    else
        loadObjects(level);
    // 8. The bonus levels' sprite sets, only in standard play.
    if (level >= 12 && level <= 16 && !EASY_FLAG && !TUTORIAL_FLAG) {
        guestSetFrames(level);
    } else {
        guestSetFrames(0);
        // Story level 1 starts the run clock again; a replay never touches it.
        if (level == 1 && !TUTORIAL_FLAG && !replay)
            TOTAL_FRAME = 0;
    }
    // 9. Slow motion, camera look-around and the ripple.
    GLOBAL_SPEED_TIMER = 0;
    GLOBAL_SPEED = 1.0f;
    camRstXVal = camRstYVal = 0.0f;
    cameraLookHorDistance = cameraLookVertDistance = 0;
    EF_ripple_size = 0.36666667f;
    EF_ripple_timer = 1.0f;
    EF_ripple_actual_pos[0] = EF_ripple_actual_pos[1] = 0.0f;
    // 10. What the results compare against; watching a replay leaves the last played level's figures alone.
    int32_t enemies = countEnemies();
    int32_t pages = BESTSCORES[level].maxPages;
    if (replay) {
        REPLAY_SPEED = 1;
        rpST_MAX_KILLS = enemies;
        rpST_MAX_PAGES = pages;
    } else {
        ST_MAX_KILLS = enemies;
        ST_MAX_PAGES = pages;
    }
}
