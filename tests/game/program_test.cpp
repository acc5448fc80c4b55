// The whole program started as a player would: under X with a fresh HOME, closed through its window.
#include "support/testhome.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool ...) would clash with it.
#include <X11/Xatom.h>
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
        // The game draws a level through Mesa, after which the leak checker's tracer crashes at exit.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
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

// The process that owns a window, from the _NET_WM_PID property SDL sets; 0 when it has none.
long windowPid(Display* d, Window w)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        if (count == 1 && format == 32)
            pid = (long)*(unsigned long*)data;
        XFree(data);
    }
    return pid;
}

// The game's window: titled "Quorvane" and owned by the game's process (other tests open windows
// of the same title at the same time).
Window findWindow(Display* d, Window w, pid_t owner)
{
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        bool match = strcmp(name, "Quorvane") == 0 && windowPid(d, w) == owner;
        XFree(name);
        if (match)
            return w;
    }
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !found; i++)
            found = findWindow(d, children[i], owner);
        if (children)
            XFree(children);
    }
    return found;
}

// Windows come and go while the test walks them (other tests open their own): an error about a window
// that has just gone is no failure of this test.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

// Ends the game however the test leaves, so no stray game outlives it.
struct GameGuard {
    pid_t pid;
    ~GameGuard()
    {
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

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

} // namespace

TEST(Program, ClosingTheWindowExitsCleanlyAndLeavesConfig)
{
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (the test command runs the tests under xvfb-run)";
    freshHome();
    // The build writes the demo content beside the game; start-up is fatal without it.
    ASSERT_TRUE(fileExists(std::string(getenv("QUORVANE_BUILD_DIR")) + "/Content/frameData.bin"))
        << "no demo content beside the game";
    pid_t pid = startGame(nullptr);
    GameGuard guard{pid};
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    XSetErrorHandler(ignoreXError);
    Window w = 0;
    for (int i = 0; i < 200 && !w; i++) {
        w = findWindow(d, DefaultRootWindow(d), pid);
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
    XCloseDisplay(d);
    if (status != -2)
        guard.pid = 0; // already reaped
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
