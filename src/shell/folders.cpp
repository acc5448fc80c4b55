// The program's folders, each worked out once: the content folder beside the executable and the per-user folder.
#include "shell/folders.h"

#include <SDL2/SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

const char gameName[] = "Quorvane";
char Dir[4096];

namespace {

char baseDir[4096];
bool baseFirst = true;
char saveDir[4096];
bool saveFirst = true;
char configDir[4096];
bool configFirst = true;

// Creates the folder and any missing parents.
void makeFolders(const char* path)
{
    char part[4096];
    size_t n = strlen(path);
    if (n >= sizeof part)
        return;
    for (size_t i = 1; i <= n; i++) {
        if (path[i] == '/' || path[i] == '\0') {
            memcpy(part, path, i);
            part[i] = '\0';
            mkdir(part, 0777);
        }
    }
}

// The per-user folder: $XDG_DATA_HOME/Quorvane/ (by default $HOME/.local/share/Quorvane/);
// the working folder when HOME is not set.
void buildUserDir(char* dest)
{
    const char* home = getenv("HOME");
    if (!home) {
        snprintf(dest, 4096, "./");
        return;
    }
    const char* xdg = getenv("XDG_DATA_HOME");
    int n;
    if (xdg && xdg[0] == '/')
        n = snprintf(dest, 4096, "%s/%s/", xdg, gameName);
    else
        n = snprintf(dest, 4096, "%s/.local/share/%s/", home, gameName);
    if (n < 0 || n >= 4096) { // a path that does not fit is not cut short
        snprintf(dest, 4096, "./");
        return;
    }
    makeFolders(dest);
}

} // namespace

const char* baseDirectory()
{
    if (baseFirst) {
        char* p = SDL_GetBasePath();
        snprintf(baseDir, sizeof baseDir, "%s", p ? p : "./");
        if (p && strlen(p) >= sizeof baseDir)
            snprintf(baseDir, sizeof baseDir, "./");
        SDL_free(p);
        baseFirst = false;
    }
    return baseDir;
}

void initSaveFolder()
{
    if (snprintf(Dir, sizeof Dir, "%ssavedata/", saveDirectory()) >= (int)sizeof Dir)
        snprintf(Dir, sizeof Dir, "./savedata/");
    mkdir(Dir, 0777);
}

void getUserSaveDir(char* dest) { buildUserDir(dest); }
void getUserConfigDir(char* dest) { buildUserDir(dest); }

const char* saveDirectory()
{
    if (saveFirst) {
        getUserSaveDir(saveDir);
        saveFirst = false;
    }
    return saveDir;
}

const char* configDirectory()
{
    if (configFirst) {
        getUserConfigDir(configDir);
        configFirst = false;
    }
    return configDir;
}

void folderResetCache() { saveFirst = configFirst = true; }

bool folderSetBaseDirectory(const char* path)
{
    if (strlen(path) >= sizeof baseDir)
        return false;
    snprintf(baseDir, sizeof baseDir, "%s", path);
    baseFirst = false;
    return true;
}
