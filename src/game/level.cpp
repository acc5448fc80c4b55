// The level start: each module puts its own state back to the start of a level, in this order.
#include "game/level.h"

#include "audio/sound.h"
#include "effects/labels.h"
#include "effects/particle.h"
#include "effects/score.h"
#include "frontend/frontstate.h"
#include "render/camera.h"
#include "render/guest.h"
#include "render/parallax.h"
#include "render/posteffects.h"
#include "render/tilemap.h"
#include "render/worldobjects.h"
#include "shell/checkpoint.h"
#include "shell/gamestate.h"
#include "shell/log.h"
#include "shell/random.h"
#include "shell/replay.h"
#include "shell/scores.h"
#include "shell/stats.h"
#include "tutorial/tutorial.h"
#include "world/agent.h"
#include "world/gib.h"
#include "world/girl.h"
#include "world/levelend.h"
#include "world/objects.h"
#include "world/registry.h"

#include <cstdio>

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

    // 1. The level's counters.
    scoreLevelStart();
    checkpointFileLevelStart();
    // 2. A restart from the pause screen keeps its selection.
    screensLevelStart();
    // 3. Playback restarts at the first byte, or the recording starts again; with them the level clock, the
    // run clock of story level 1 and the replay speed, which nothing up to step 10 reads.
    replayLevelStart(level);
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
    // 7. The agents; without reload a story level may resume from its checkpoint file. The agents asking for
    // sounds in this step are about to go, so sound forgets them first.
    sndLevelStart();
    if (reload)
        reloadObjects(level);
    else
        loadObjects(level);
    // 8. The bonus levels' sprite sets, only in standard play.
    guestSetFrames(level >= 12 && level <= 16 && !levelFilesNovice() && !TUTORIAL_FLAG ? level : 0);
    // 9. Slow motion and the girl's step state, the level end's latch, the lesson machine, the camera's
    // look-around and clocks, the ripple.
    girlLevelStart();
    levelendLevelStart();
    tutorialLevelStart();
    cameraLevelStart();
    postEffectsLevelStart();
    // 10. What the results compare against.
    levelStatsSetTargets(countEnemies(), BESTSCORES[level].maxPages);
}
