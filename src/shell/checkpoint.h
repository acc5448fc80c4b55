// The checkpoint files in the save folder.
#pragma once
#include <cstdint>
#include <string>

// Entry L (1..11) is 1 when the standard file of level L holds a checkpoint, entry 12 + L the same in novice mode.
extern int32_t CHECKPOINT_FILES[24];
extern int32_t CHECKPOINT_FROM_FILE; // the running level was resumed from its checkpoint file

void initCheckpointFile();
// A level starts not resumed from its file.
void checkpointFileLevelStart();
void checkpointFileLoad();
// Empties the checkpoint file of a story level when it ends.
void deleteCheckpoint(int32_t level, int32_t easy);
// Rebuilds CHECKPOINT_FILES from the files.
void checkForCheckpointFiles();
// The checkpoint file of a story level: "checkpoint%02d.bin" in Dir, "checkpointeasy%02d.bin" in novice mode.
std::string checkpointFilePath(int32_t level, int32_t easy);
