// The checkpoint files. Until their issue these entry points do nothing.
#include "shell/checkpoint.h"

int32_t CHECKPOINT_FILES[24];
int32_t CHECKPOINT_FROM_FILE = 0;

void initCheckpointFile() {}
void checkpointFileLoad() {}
