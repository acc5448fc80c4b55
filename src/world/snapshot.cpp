// Snapshots and checkpoints: the two whole copies of the agents beside the live ones, the requests the girl raises
// (carried out at the start of the next step) and the restore after a death.
#include "world/snapshot.h"

#include "audio/sound.h"
#include "effects/badges.h"
#include "effects/hud.h"
#include "effects/particle.h"
#include "effects/score.h"
#include "render/camera.h"
#include "render/posteffects.h"
#include "render/tilemap.h"
#include "shell/gamestate.h"
#include "shell/hooks.h"
#include "shell/stats.h"
#include "world/agent.h"
#include "world/gib.h"
#include "world/girl.h"
#include "world/motion.h"
#include "world/registry.h"

#include <cstring>

int32_t PreBackup_CURRENT_SCORE = 0;
int32_t Backup_CURRENT_SCORE = 0;
int32_t CHECKPOINT_FLAG = 0;

namespace {

constexpr int32_t CHECKPOINT_INVINCIBLE = 60;

void copyAgents(AiAgent* to, const AiAgent* from)
{
    if (objLenCURRENT_LEVEL > 0 && to && from)
        memcpy(to, from, sizeof(AiAgent) * static_cast<size_t>(objLenCURRENT_LEVEL));
}

// The commit of a completed ring: the power pays for it, the marker moves to the ring, and the snapshot taken
// when the ring started becomes the restore point.
void commitCheckpoint()
{
    GIRL_SHOW_CP_BLOCKED = 0;
    EF_ring_timer_message = 100;
    ST_NUM_SAVES++;
    GIRL_POWER = 0;
    if (girlAI)
        girlAI->health = 100;
    checkpointAI.x = EF_ring_actual_pos[0];
    checkpointAI.y = EF_ring_actual_pos[1];
    sndStartSound(SND_SAVESPOTREACHED, girlAI);
    checkpointAI.health = 100;
    aiSetAnAction(&checkpointAI, AN_APPEAR);
    aiBackup();
}

} // namespace

void aiPreBackup()
{
    PreBackup_CURRENT_SCORE = CURRENT_SCORE;
    copyAgents(aisPreBackup, ais);
}

void aiBackup()
{
    Backup_CURRENT_SCORE = PreBackup_CURRENT_SCORE;
    copyAgents(aisBackup, aisPreBackup);
}

int32_t aiCheckPointFunction()
{
    switch (CHECKPOINT_FLAG) {
    case 3:
        CHECKPOINT_FLAG = 0;
        aiPreBackup();
        return 0;
    case 1:
        CHECKPOINT_FLAG = 0;
        commitCheckpoint();
        return 0;
    case 2:
        CHECKPOINT_FLAG = 0;
        aiRestore();
        BBAdd(BB_PAGES);
        return 1;
    case 4:
        CHECKPOINT_FLAG = 0;
        gameHooks.startLevel(CURRENT_LEVEL, 1);
        return 0;
    default: return 0; // anything else is not a request, and stays
    }
}

void aiRestore()
{
    if (!ais || !aisBackup)
        return;
    // 1.-2. The pending pop-ups, the marks of whom each swing struck, the grid, the particles and the gibs.
    ScoreClear();
    GIRL_INVINSIBLE = 0;
    GIRL_POWER = 0;
    cellClear();
    clearParticle();
    gibClear();
    // 3. The blood stains wash off: each stain level is 100 above the picture.
    if (mapGraphical)
        for (int64_t k = 0; k < static_cast<int64_t>(TILEMAP_X) * TILEMAP_Y; k++)
            while (mapGraphical[k] > 200)
                mapGraphical[k] -= 100;
    // 4.
    aiTypeClear();
    CURRENT_SCORE = DISPLAYED_SCORE = Backup_CURRENT_SCORE;
    GIRL_POWER = GIRL_POWER_DISPLAY = GIRL_POWER_GOT = GIRL_POWER_OUTSTANDING = 0;
    // 5.-6. The restore point, filed again in ascending id: each kept agent at the front of its kind list.
    copyAgents(ais, aisBackup);
    for (int32_t i = 0; i < objLenCURRENT_LEVEL; i++) {
        AiAgent* a = &ais[i];
        a->cellNext = a->cellPrev = nullptr; // copied links are stale
        a->inKindList = 0;
        // An impaled stretch, or one dying on spikes, does not come back.
        if (a->type == AI_STRETCH &&
            (a->action == AN_IMPALED || a->action == AN_DIE_SPIKE_UP || a->action == AN_DIE_FLOOR ||
             a->action == AN_DIE_WALL_L))
            a->health = 0;
        if (a->type < 0 || a->type >= AI_TYPE_COUNT || a->health == 0)
            continue;
        aiTypeInsert(a);
    }
    // 7. The girl as she appears at a level's start, at the place she began the ring.
    if (AiAgent* g = girlAI) {
        g->comboCount = 1;
        g->health = 100;
        aiSetAnAction(g, AN_TITLE_POSE);
        if (!g->inKindList)
            aiTypeInsert(g);
    }
    GIRL_INVINSIBLE = CHECKPOINT_INVINCIBLE;
    GIRL_SHOW_CP_BLOCKED = 0;
    postEffectsRingRest(checkpointAI.x, checkpointAI.y); // the ring parked on the marker
    // 8.
    if (girlAI)
        cameraPlaceAt(girlAI);
}
