// The checkpoint files in the save folder: "checkpoint%02d.bin" and "checkpointeasy%02d.bin" for the story
// levels 1..11, each holding the level's restore point, or the 4 bytes ff ff ff ff when it holds none.
#pragma once
#include <cstdint>
#include <string>

// Entry L (1..11) is 1 when the standard file of level L holds a checkpoint, entry 12 + L the same in novice mode.
extern int32_t CHECKPOINT_FILES[24];
extern int32_t CHECKPOINT_FROM_FILE; // the running level was resumed from its checkpoint file

// Start-up: the save folder Dir, the older single file moved to its level, then the files checked.
void initCheckpointFile();
// A level starts not resumed from its file.
void checkpointFileLevelStart();
// Writes the restore point of CURRENT_LEVEL in the current mode to its file, whole (nothing in a replay).
void checkpointFileSave();
// Reads the file of CURRENT_LEVEL in the current mode into the restore point. The file is checked whole first; a
// file that fails is logged with the reason and left as it is, nothing of it is used, and false is returned, so
// the level starts fresh. Nothing in a replay.
bool checkpointFileLoad();
// Empties one level's file (writes -1); nothing in a replay or for a level without a file.
void deleteCheckpoint(int32_t level, int32_t easy);
// Rebuilds CHECKPOINT_FILES from the files, creating a missing one empty.
void checkForCheckpointFiles();
// The checkpoint file of a story level: "checkpoint%02d.bin" in Dir, "checkpointeasy%02d.bin" in novice mode.
std::string checkpointFilePath(int32_t level, int32_t easy);
