// Snapshots and checkpoints. Until its issue this entry point does nothing and reports no restore.
#include "world/snapshot.h"

int32_t aiCheckPointFunction() { return 0; }
