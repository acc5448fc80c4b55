// The checkpoint files. Until their issue initCheckpointFile only makes the save folder `Dir`, which the
// replay and score files need too, and checkpointFileLoad does nothing.
#include "shell/checkpoint.h"

#include "shell/folders.h"

#include <sys/stat.h>

#include <cstdio>

int32_t CHECKPOINT_FILES[24];
int32_t CHECKPOINT_FROM_FILE = 0;

void initCheckpointFile()
{
    if (snprintf(Dir, sizeof Dir, "%ssavedata/", saveDirectory()) >= (int)sizeof Dir)
        snprintf(Dir, sizeof Dir, "./savedata/");
    mkdir(Dir, 0777);
}

void checkpointFileLevelStart() { CHECKPOINT_FROM_FILE = 0; }

void checkpointFileLoad() {}
void checkForCheckpointFiles() {}
