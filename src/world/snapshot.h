// World snapshots and checkpoints: the requests the girl raises, carried out in the input step.
#pragma once
#include <cstdint>

extern int32_t PreBackup_CURRENT_SCORE; // the level score saved with aisPreBackup
extern int32_t Backup_CURRENT_SCORE;    // the level score saved with aisBackup

// aisPreBackup = the world now, with the level score.
void aiPreBackup();
// aisBackup = aisPreBackup: the snapshot becomes the restore point.
void aiBackup();
// Carries out the pending checkpoint request; 1 after a restore to a checkpoint, else 0.
int32_t aiCheckPointFunction();
// Puts the world back to the restore point aisBackup.
void aiRestore();
