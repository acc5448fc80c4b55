// The checkpoint files. Until their issue this entry point does nothing.
#include "shell/checkpoint.h"

void initCheckpointFile() {}
