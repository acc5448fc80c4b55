// The program's folders: the content beside the executable, and the per-user folder for the settings, the log
// and the save files.
#pragma once

extern const char gameName[]; // the per-user folder's name
// The save folder for checkpoints, scores, leaderboards and replays: saveDirectory() + "savedata/".
extern char Dir[4096];

const char* baseDirectory();
const char* saveDirectory();
const char* configDirectory();
// Sets Dir from saveDirectory() and makes the folder if it is missing; "./savedata/" when the path does not fit.
void initSaveFolder();
void getUserSaveDir(char* dest);   // dest holds 4096 bytes
void getUserConfigDir(char* dest); // dest holds 4096 bytes

// Forgets the cached folders (tests, new HOME).
void folderResetCache();
// Reads the content from another folder (tests); the path ends in '/'. False when it does not fit.
bool folderSetBaseDirectory(const char* path);
