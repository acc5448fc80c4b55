// Snapshots of the world for checkpoints: the two restore points and the restore.
#pragma once
#include <cstdint>

extern int32_t PreBackup_CURRENT_SCORE;  // the level score saved with aisPreBackup
extern int32_t Backup_CURRENT_SCORE;     // the level score saved with aisBackup

void aiRestore();
int aiCheckPointFunction();
