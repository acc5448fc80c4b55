// Snapshots and checkpoints. Until their issue these entry points do nothing, and no restore is reported.
#include "world/snapshot.h"

int32_t PreBackup_CURRENT_SCORE = 0;
int32_t Backup_CURRENT_SCORE = 0;

int32_t aiCheckPointFunction() { return 0; }
void aiRestore() {}
