// Snapshots and checkpoints. Until their issue the request and the restore do nothing, and no restore is reported.
#include "world/snapshot.h"

#include "effects/score.h"
#include "world/agent.h"

#include <cstring>

int32_t PreBackup_CURRENT_SCORE = 0;
int32_t Backup_CURRENT_SCORE = 0;

void aiPreBackup()
{
    PreBackup_CURRENT_SCORE = CURRENT_SCORE;
    if (objLenCURRENT_LEVEL > 0)
        memcpy(aisPreBackup, ais, sizeof(AiAgent) * static_cast<size_t>(objLenCURRENT_LEVEL));
}

void aiBackup()
{
    Backup_CURRENT_SCORE = PreBackup_CURRENT_SCORE;
    if (objLenCURRENT_LEVEL > 0)
        memcpy(aisBackup, aisPreBackup, sizeof(AiAgent) * static_cast<size_t>(objLenCURRENT_LEVEL));
}

int32_t aiCheckPointFunction() { return 0; }
void aiRestore() {}
