// A fresh per-user folder for each test.
#include "support/testhome.h"

#include "shell/config.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/log.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Keeps one list of the folders that tests make, and gives a test a home of its own. An index
// noted at a test's start marks where its folders begin, so a failure can flag just those as kept
// before the final sweep deletes the others. freshHome records its folder there, and changes HOME
// before it drops the cached folders and resets the settings.
struct TestFolder {
    std::string path;
    bool kept;
};
std::vector<TestFolder> testFolders;
size_t testFoldersBegin = 0; // the first folder of the running test

} // namespace

void removeWhenDone(const std::string& folder) { testFolders.push_back({folder, false}); }

void testFoldersTestStart() { testFoldersBegin = testFolders.size(); }

void testFoldersTestEnd(bool failed)
{
    if (!failed)
        return;
    // With three folders listed before the test and two added by it, this marks entries 3 and 4
    // and leaves 0 to 2 alone.
    for (size_t i = testFoldersBegin; i < testFolders.size(); i++) {
        testFolders[i].kept = true;
        printf("the failed test's folder is kept: %s\n", testFolders[i].path.c_str());
    }
}

void removeTestFolders()
{
    for (const TestFolder& f : testFolders)
        if (!f.kept) {
            // The error_code overload does not throw, so a folder that cannot be removed does not
            // stop the sweep.
            std::error_code ignored;
            std::filesystem::remove_all(f.path, ignored);
        }
    testFolders.clear();
    testFoldersBegin = 0;
}

std::string freshHome()
{
    const char* base = getenv("QUORVANE_BUILD_DIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/test-home/home-XXXXXX";
    mkdir((std::string(base ? base : "/tmp") + "/test-home").c_str(), 0777);
    std::string home = pattern;
    // mkdtemp writes the unique name over the six X in place, so home then holds the real path.
    if (!mkdtemp(home.data()))
        abort();
    removeWhenDone(home);
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    folderResetCache();
    initSaveFolder(); // every save file a test writes lands in its own folder
    configResetDefaults();
    GAME_STATE = GAME_STATE_MENU;
    errorRaised = 0;
    return home;
}

std::string userDir() { return std::string(getenv("HOME")) + "/.local/share/Quorvane/"; }

std::string readFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream f(path, std::ios::binary);
    f << text;
}

bool fileExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}
