// World snapshots and checkpoints: the requests the girl raises, carried out in the input step, and the restore
// after a death.
#pragma once
#include <cstdint>

extern int32_t PreBackup_CURRENT_SCORE; // the level score saved with aisPreBackup
extern int32_t Backup_CURRENT_SCORE;    // the level score saved with aisBackup
// The girl's request for the next step: 3 snapshot (the ring starts), 1 commit (the ring completed), 2 restore
// after a death, 4 restart the level; 0 none.
extern int32_t CHECKPOINT_FLAG;

// aisPreBackup = the world now, with the level score.
void aiPreBackup();
// aisBackup = aisPreBackup: the snapshot becomes the restore point.
void aiBackup();
// Carries out the pending checkpoint request and clears it; 1 after a restore to a checkpoint, else 0.
int32_t aiCheckPointFunction();
// Puts the world back to the restore point aisBackup.
void aiRestore();
