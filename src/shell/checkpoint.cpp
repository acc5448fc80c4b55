// The checkpoint files. Until their issue initCheckpointFile only makes the save folder `Dir`, which the
// replay and score files need too, and checkpointFileLoad does nothing; their names are already here.
#include "shell/checkpoint.h"

#include "shell/filedata.h"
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
// Until the checkpoint files' issue the level end's emptying of the file does nothing.
void deleteCheckpoint(int32_t, int32_t) {}
void checkForCheckpointFiles() {}

std::string checkpointFilePath(int32_t level, int32_t easy)
{
    char name[32];
    snprintf(name, sizeof name, easy ? "checkpointeasy%02d.bin" : "checkpoint%02d.bin", (int)level);
    return saveFilePath(name);
}
