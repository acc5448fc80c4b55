// The error log's records and the crash trace.
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/log.h"
#include "support/testhome.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

TEST(ErrorLog, Records)
{
    struct Case {
        bool isError;
        int debug;
        const char* text;
        const char* detail;
        const char* appended;
    };
    const Case cases[] = {
        {true, 0, "Unable to init SDL:", "No available video device",
         "Unable to init SDL: No available video device\n"},
        {true, 0, "text", "", "text \n"},
        {false, 0, "diagnostic", "detail", ""},
        {false, 1, "diagnostic", "detail", "diagnostic detail\n"},
    };
    for (const Case& c : cases) {
        freshHome();
        DEBUG_FLAG = c.debug;
        if (c.isError)
            error(c.text, c.detail);
        else
            logmsg(c.text, c.detail);
        EXPECT_EQ(readFile(userDir() + "errorLog.txt"), c.appended) << c.text << " / debug " << c.debug;
        EXPECT_EQ(GAME_STATE, c.isError ? GAME_STATE_QUIT : GAME_STATE_MENU) << c.text;
        EXPECT_EQ(errorRaised, c.isError ? 1 : 0);
    }
    // Records are appended, never truncated.
    freshHome();
    error("first", "a");
    error("second", "b");
    EXPECT_EQ(readFile(userDir() + "errorLog.txt"), "first a\nsecond b\n");
}

TEST(ErrorLog, ErrorEndsTheLoopEvenWhenTheLogCannotOpen)
{
    std::string home = freshHome();
    // The per-user folder's parent is a plain file, so nothing can be created below it (a fresh home holds the
    // folder already).
    std::filesystem::remove_all(home + "/.local");
    writeFile(home + "/.local", "not a folder");
    ASSERT_TRUE(std::filesystem::is_regular_file(home + "/.local"));
    folderResetCache();
    error("fatal", "detail");
    EXPECT_EQ(GAME_STATE, GAME_STATE_QUIT);
    EXPECT_EQ(errorRaised, 1);
    EXPECT_FALSE(fileExists(userDir() + "errorLog.txt")) << "the log could not open";
}

namespace {

struct CrashResult {
    int signal = 0;
    std::string stderrText;
    std::string trace;
};

// Crashes a child process with the handler installed, by a real fault or by a sent signal; fullDisk makes crash.log
// a way into /dev/full, where every write fails as on a full disk.
CrashResult crashChild(bool realFault, bool fullDisk = false)
{
    std::string home = freshHome();
    if (fullDisk) {
        system(("mkdir -p '" + userDir() + "'").c_str());
        symlink("/dev/full", (userDir() + "crash.log").c_str());
    }
    std::string errPath = home + "/stderr.txt";
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        dup2(fd, STDERR_FILENO);
        // No program is named for the message box (the game's main names itself), so none is started.
        crashInstall();
        if (realFault) {
            // A page that may not be touched: a real fault, which no sanitizer intercepts first.
            void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            *(volatile int*)page = 1;
        } else {
            kill(getpid(), SIGSEGV);
        }
        _exit(0); // not reached: the signal ends the process
    }
    int status = 0;
    waitpid(pid, &status, 0);
    CrashResult r;
    r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    r.stderrText = readFile(errPath);
    if (!fullDisk) // /dev/full reads as endless zeros
        r.trace = readFile(userDir() + "crash.log");
    return r;
}

} // namespace

TEST(CrashTrace, ACrashLeavesTheTraceAndTheMessage)
{
    for (bool realFault : {true, false}) {
        CrashResult r = crashChild(realFault);
        EXPECT_EQ(r.signal, SIGSEGV) << (realFault ? "fault" : "sent signal");
        EXPECT_EQ(r.stderrText, "A fatal error has occurred.\nWe've saved the trace to crash.log in the save folder.")
            << (realFault ? "fault" : "sent signal");
        size_t lines = 0;
        for (char ch : r.trace)
            lines += ch == '\n';
        EXPECT_GT(lines, 0u) << "crash.log holds the trace";
        EXPECT_LE(lines, 40u) << "at most 40 frames";
    }
    // On a full disk the trace is not saved, and the text says so.
    CrashResult full = crashChild(true, true);
    EXPECT_EQ(full.signal, SIGSEGV);
    EXPECT_EQ(full.stderrText,
              "A fatal error has occurred.\nThe trace could not be saved to crash.log in the save folder.");
}
