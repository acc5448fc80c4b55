// The whole program started as a player would: under X with a fresh HOME, closed through its window.
#include "content/writers.h"
#include "support/testhome.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool ...) would clash with it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

std::string gamePath() { return std::string(getenv("QUORVANE_BUILD_DIR")) + "/quorvane"; }

pid_t startGame(const char* videoDriver)
{
    pid_t pid = fork();
    if (pid == 0) {
        if (videoDriver)
            setenv("SDL_VIDEODRIVER", videoDriver, 1);
        execl(gamePath().c_str(), "quorvane", (char*)nullptr);
        _exit(127);
    }
    return pid;
}

// Waits for the process to end; returns its exit status, or -1 on a signal or a time-out. On a
// time-out the process is killed unless keepRunning is set (then -2 means it is still running).
int waitExit(pid_t pid, int seconds, bool keepRunning = false)
{
    for (int i = 0; i < seconds * 20; i++) {
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (keepRunning)
        return -2;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

Window findWindow(Display* d, Window w, const char* title)
{
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        bool match = strcmp(name, title) == 0;
        XFree(name);
        if (match)
            return w;
    }
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !found; i++)
            found = findWindow(d, children[i], title);
        if (children)
            XFree(children);
    }
    return found;
}

// Asks the window to close, as a window manager's close button does.
bool requestClose(Display* d, Window w)
{
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    bool sent = XSendEvent(d, w, False, NoEventMask, &e) != 0;
    XFlush(d);
    return sent;
}

// Start-up is fatal without every object file beside the game. Writes a one-girl set for each one that is
// missing and leaves files already there (a generated content tree) alone.
void ensureObjectFiles()
{
    std::string dir = std::string(getenv("QUORVANE_BUILD_DIR")) + "/Content/Objects/";
    ASSERT_TRUE(makeDirectories(dir));
    struct Family {
        const char* name;
        int first, last;
    };
    const Family families[] = {{"tutobjectData", 0, 10}, {"easyobjectData", 1, 10}, {"objectData", 1, 16}};
    ObjectRecord girl;
    girl.x = 2048;
    girl.y = 2048;
    for (const Family& f : families)
        for (int d = f.first; d <= f.last; d++) {
            std::string path = dir + f.name + std::to_string(d) + ".bin";
            if (!fileExists(path)) {
                ASSERT_TRUE(writeObjectFile((path + ".tmp").c_str(), {girl})) << path;
                ASSERT_EQ(rename((path + ".tmp").c_str(), path.c_str()), 0) << path;
            }
        }
}

} // namespace

TEST(Program, ClosingTheWindowExitsCleanlyAndLeavesConfig)
{
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (the test command runs the tests under xvfb-run)";
    freshHome();
    ensureObjectFiles();
    pid_t pid = startGame(nullptr);
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    Window w = 0;
    for (int i = 0; i < 200 && !w; i++) {
        w = findWindow(d, DefaultRootWindow(d), "Quorvane");
        if (!w)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_NE(w, 0u) << "the game opened no window";
    // Repeat the request until the game has pumped its events and gone; on a loaded machine (the
    // sanitizer build beside other tests) that may take more than a second.
    int status = -2;
    for (int i = 0; i < 40 && status == -2; i++) {
        requestClose(d, w);
        status = waitExit(pid, 1, true);
    }
    if (status == -2)
        status = waitExit(pid, 0);
    XCloseDisplay(d);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(fileExists(userDir() + "config.txt"));
}

TEST(Program, AFailedStartExitsWithStatusOne)
{
    freshHome();
    pid_t pid = startGame("no-such-video-driver");
    EXPECT_EQ(waitExit(pid, 20), 1);
    std::string log = readFile(userDir() + "errorLog.txt");
    EXPECT_EQ(log.rfind("Unable to init SDL: ", 0), 0u) << log;
}
