// The whole program started as a player would: under X with a fresh HOME, closed through its window.
#include "support/owndisplay.h"
#include "support/testhome.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool ...) would clash with it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <fcntl.h>
#include <time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

namespace {

std::string gamePath() { return std::string(getenv("QUORVANE_BUILD_DIR")) + "/quorvane"; }

// Starts the game in a process group of its own (the crash handler's message box joins it); with a path, its
// standard error goes to that file. videoDriver "" starts it with no display and no SDL_VIDEODRIVER.
pid_t startGame(const char* videoDriver, const std::string& stderrPath = "", const std::string& stdoutPath = "")
{
    pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        if (videoDriver && !*videoDriver) {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("SDL_VIDEODRIVER");
        } else if (videoDriver) {
            setenv("SDL_VIDEODRIVER", videoDriver, 1);
        } else {
            unsetenv("SDL_VIDEODRIVER"); // on X as a player's game, whatever an earlier test of this program set
        }
        if (videoDriver && strcmp(videoDriver, "offscreen") == 0) {
            unsetenv("DISPLAY");
            unsetenv("LP_NUM_THREADS"); // Mesa draws on its own threads, as it does for a player
        }
        if (!stderrPath.empty()) {
            int fd = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            dup2(fd, STDERR_FILENO);
        }
        if (!stdoutPath.empty()) {
            int fd = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            dup2(fd, STDOUT_FILENO);
        }
        // The game draws a level through Mesa, after which the leak checker's tracer crashes at exit.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        execl(gamePath().c_str(), "quorvane", (char*)nullptr);
        _exit(127);
    }
    setpgid(pid, pid);
    return pid;
}

// Waits for the process to end; returns its exit status, or -1 on a signal or a time-out. On a
// time-out the process is killed unless keepRunning is set (then -2 means it is still running). The signal
// that ended it, if any, goes to *signal.
int waitExit(pid_t pid, int seconds, bool keepRunning = false, int* signal = nullptr)
{
    for (int i = 0; i < seconds * 20; i++) {
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            if (signal)
                *signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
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

// A window's title: _NET_WM_NAME, which SDL's message box sets, else WM_NAME.
std::string windowName(Display* d, Window w)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 256, False,
                           XInternAtom(d, "UTF8_STRING", False), &type, &format, &count, &after, &data) == Success &&
        data) {
        name.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    char* plain = nullptr;
    if (name.empty() && XFetchName(d, w, &plain) && plain) {
        name = plain;
        XFree(plain);
    }
    return name;
}

// The first window under w, w included, that the test accepts; 0 for none.
template <class Accept>
Window findWindowWhere(Display* d, Window w, const Accept& accept)
{
    if (accept(w))
        return w;
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !found; i++)
            found = findWindowWhere(d, children[i], accept);
        if (children)
            XFree(children);
    }
    return found;
}

// The game's window: titled "Quorvane" and owned by the game's process (other tests open windows
// of the same title at the same time).
Window findWindow(Display* d, Window w, pid_t owner)
{
    return findWindowWhere(d, w, [&](Window v) { return windowName(d, v) == "Quorvane" && windowPid(d, v) == owner; });
}

// Whether any window is titled so (the crash handler's message box has no owner the test knows).
bool windowTitled(Display* d, Window w, const char* title)
{
    return findWindowWhere(d, w, [&](Window v) { return windowName(d, v) == title; }) != 0;
}

// Windows come and go while the test walks them (other tests open their own): an error about a window
// that has just gone is no failure of this test.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

// The test's own connection to the display, deaf to errors about windows that have gone.
Display* openDisplay()
{
    Display* d = XOpenDisplay(nullptr);
    if (d)
        XSetErrorHandler(ignoreXError);
    return d;
}

// Ends the game and its process group however the test leaves, so no stray game or message box outlives it.
struct GameGuard {
    pid_t pid;
    ~GameGuard()
    {
        if (pid <= 0)
            return;
        kill(-pid, SIGKILL);
        if (waitpid(pid, nullptr, WNOHANG) == 0)
            waitpid(pid, nullptr, 0);
    }
};

// Opens the display and waits for the game's window; 0 when none came within ten seconds.
Window waitForWindow(Display* d, pid_t pid)
{
    Window w = 0;
    for (int i = 0; i < 200 && !w; i++) {
        w = findWindow(d, DefaultRootWindow(d), pid);
        if (!w)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return w;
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
    Display* d = openDisplay();
    ASSERT_NE(d, nullptr);
    Window w = waitForWindow(d, pid);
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

TEST(Program, AskedForItsStartUpTimesTheGamePrintsThemAndQuitsAtTheMenu)
{
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (the test command runs the tests under xvfb-run)";
    std::string out = freshHome() + "/stdout.txt";
    setenv("QUORVANE_STARTUP_TIMES", "1", 1);
    pid_t pid = startGame(nullptr, "", out);
    unsetenv("QUORVANE_STARTUP_TIMES");
    GameGuard guard{pid};
    ASSERT_EQ(waitExit(pid, 60), 0) << "it quits by itself at the menu: " << readFile(out);
    guard.pid = 0;
    std::string text = readFile(out);
    unsigned long long swap = 0, menu = 0;
    size_t s = text.find("first-picture "), m = text.find("menu-input ");
    ASSERT_NE(s, std::string::npos) << text;
    ASSERT_NE(m, std::string::npos) << text;
    ASSERT_EQ(sscanf(text.c_str() + s, "first-picture %llu", &swap), 1);
    ASSERT_EQ(sscanf(text.c_str() + m, "menu-input %llu", &menu), 1);
    EXPECT_EQ(text.find("first-picture ", s + 1), std::string::npos) << "the first picture only";
    // The splash's 3 s and both fades of the second picture lie between the two.
    EXPECT_GE(menu - swap, 4000000000ull) << text;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    EXPECT_LT(menu, uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec)) << "the monotonic clock";
}

TEST(Program, AFailedStartExitsWithStatusOne)
{
    freshHome();
    pid_t pid = startGame("no-such-video-driver");
    EXPECT_EQ(waitExit(pid, 20), 1);
    std::string log = readFile(userDir() + "errorLog.txt");
    EXPECT_EQ(log.rfind("Unable to init SDL: ", 0), 0u) << log;
}

TEST(Program, WithNoDisplayTheGameRefusesToStart)
{
    std::string err = freshHome() + "/stderr.txt";
    pid_t pid = startGame("", err);
    GameGuard guard{pid};
    EXPECT_EQ(waitExit(pid, 20), 1) << "status 1, at once";
    guard.pid = 0;
    std::string log = readFile(userDir() + "errorLog.txt");
    EXPECT_NE(log.find("No display: there is no display to open the game's window on"), std::string::npos) << log;
    EXPECT_NE(readFile(err).find("No display:"), std::string::npos) << "said on standard error too";
}

TEST(Program, SigtermEndsTheGameLikeAWindowClose)
{
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (the test command runs the tests under xvfb-run)";
    freshHome();
    // In the first loading wait, and in the main loop after start-up.
    for (int afterMs : {500, 6000}) {
        pid_t pid = startGame(nullptr);
        GameGuard guard{pid};
        Display* d = openDisplay();
        ASSERT_NE(d, nullptr);
        Window w = waitForWindow(d, pid);
        XCloseDisplay(d);
        ASSERT_NE(w, 0u) << "the game opened no window";
        std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
        kill(pid, SIGTERM);
        int signal = 0;
        EXPECT_EQ(waitExit(pid, 20, false, &signal), 0) << afterMs << " ms after the window: signal " << signal;
        guard.pid = 0;
    }
}

TEST(Program, ACrashWhileDrawingLeavesTheTraceAndEndsTheProcess)
{
    // The box is found by its title, so on a display of the test's own: a test beside it may show one too.
    OwnDisplay display;
    ASSERT_FALSE(display.name.empty()) << "no X server of the test's own";
    setenv("DISPLAY", display.name.c_str(), 1);
    std::string err = freshHome() + "/stderr.txt";
    const std::string text = "A fatal error has occurred.\nWe've saved the trace to crash.log in the save folder.";
    Display* d = openDisplay();
    ASSERT_NE(d, nullptr);
    bool boxShown = false;
    // Repeated, the signal lands at different points of a frame, most of which are spent in X11 calls.
    for (int round = 0; round < 3; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        remove((userDir() + "crash.log").c_str());
        pid_t pid = startGame(nullptr, err);
        GameGuard guard{pid};
        ASSERT_NE(waitForWindow(d, pid), 0u) << "the game opened no window";
        std::this_thread::sleep_for(std::chrono::milliseconds(4500 + 337 * round)); // in the main loop
        kill(pid, SIGSEGV);
        int signal = 0;
        // A handler that hangs is caught by the wait's limit; how soon it ends under a loaded machine is no test.
        // The process is gone only when every thread is: under a heavy load the driver's shader cache thread has
        // been seen to take 8 s to finish the write it was in.
        int status = waitExit(pid, 30, true, &signal);
        ASSERT_NE(status, -2) << "still running 30 s after the signal";
        EXPECT_EQ(signal, SIGSEGV) << "ended by the signal";
        // The handler's text ends standard error (the start-up may have noted something before it).
        std::string said = readFile(err);
        EXPECT_TRUE(said.size() >= text.size() && said.compare(said.size() - text.size(), text.size(), text) == 0)
            << said;
        EXPECT_NE(readFile(userDir() + "crash.log").find('\n'), std::string::npos) << "crash.log holds the trace";
        // The box comes from a new process of the game's own program, in the game's process group.
        for (int i = 0; i < 100 && !boxShown; i++) {
            boxShown = windowTitled(d, DefaultRootWindow(d), "Quorvane Crashed!");
            if (!boxShown)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(-pid, SIGKILL); // the box
        guard.pid = 0;
    }
    EXPECT_TRUE(boxShown) << "no message box appeared";
    XCloseDisplay(d);
}

// The command line of the first process in the group whose arguments hold the given one, with its arguments
// joined by new lines; empty when there is none.
std::string groupProcessWithArgument(pid_t group, const std::string& argument)
{
    DIR* proc = opendir("/proc");
    std::string found;
    while (proc && found.empty()) {
        dirent* e = readdir(proc);
        if (!e)
            break;
        pid_t p = (pid_t)atoi(e->d_name);
        if (p <= 0 || getpgid(p) != group)
            continue;
        std::string args = readFile("/proc/" + std::to_string(p) + "/cmdline");
        for (char& c : args)
            if (c == '\0')
                c = '\n';
        if (args.find("\n" + argument + "\n") != std::string::npos)
            found = args;
    }
    if (proc)
        closedir(proc);
    return found;
}

TEST(Program, AFatalErrorShowsItsLineInAMessageBoxUntilItIsClosed)
{
    OwnDisplay display; // the box is found by its title, as in the crash test
    ASSERT_FALSE(display.name.empty()) << "no X server of the test's own";
    setenv("DISPLAY", display.name.c_str(), 1);
    // The per-user folder is a file, so nothing in it can be written, not even errorLog.txt: the save files fail
    // fatally behind the loading picture.
    std::string err = freshHome() + "/stderr.txt";
    std::string folder = userDir();
    folder.pop_back();
    std::filesystem::remove_all(folder); // a fresh home holds the folder already, with its save folder
    writeFile(folder, "");
    pid_t pid = startGame(nullptr, err);
    GameGuard guard{pid};
    Display* d = openDisplay();
    ASSERT_NE(d, nullptr);
    const char* TITLE = "Quorvane cannot go on";
    Window box = 0;
    for (int i = 0; i < 600 && !box && waitpid(pid, nullptr, WNOHANG) == 0; i++) {
        box = findWindowWhere(d, DefaultRootWindow(d), [&](Window v) { return windowName(d, v) == TITLE; });
        if (!box)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_NE(box, 0u) << "no message box; standard error: " << readFile(err);
    // The box tells the line that standard error and the log would hold, and that the log could not be written.
    std::string args = groupProcessWithArgument(pid, "--quorvane-error-box");
    ASSERT_NE(args, "") << "the box comes from the game's own program, in its process group";
    size_t from = args.find("\n\n"), to = args.find("\n\n", from + 2);
    ASSERT_NE(to, std::string::npos) << args;
    std::string line = args.substr(from + 2, to - from - 2);
    EXPECT_NE(readFile(err).find(line + "\n"), std::string::npos) << "the box's line, " << line << ", is the error's";
    EXPECT_NE(args.find(userDir() + "errorLog.txt could not be written."), std::string::npos) << args;
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the game waits for the player to read it";

    requestClose(d, box); // the box's close button
    int status = waitExit(pid, 20, true);
    XCloseDisplay(d);
    ASSERT_NE(status, -2) << "still running 20 s after the box was closed";
    guard.pid = 0;
    EXPECT_EQ(status, 1) << "the exit status of a fatal error";
}

// Resident memory of a process in kB, from /proc.
long residentKb(pid_t pid)
{
    std::string status = readFile("/proc/" + std::to_string(pid) + "/status");
    size_t at = status.find("VmRSS:");
    return at == std::string::npos ? -1 : std::stol(status.substr(at + 6));
}

TEST(Program, DrawingOffScreenTheGameStaysSmallAndEndsOnSigterm)
{
    // Asked for by name, the off-screen driver runs the game with no display. Mesa drew there on its own threads
    // with nothing waiting for the frames: 2 GB within 10 s, and SIGTERM then hung in SDL_Quit.
    freshHome();
    // The limiter's smallest target, 27 ms less 48, does not wait: the main loop draws as fast as it can.
    system(("mkdir -p '" + userDir() + "'").c_str());
    writeFile(userDir() + "config.txt", "WAIT_TIME_DELAY = 288\nVSYNCH_FLAG = 0\n");
    pid_t pid = startGame("offscreen");
    GameGuard guard{pid};
    std::this_thread::sleep_for(std::chrono::seconds(8)); // the loading pictures and two seconds of play
    ASSERT_EQ(waitpid(pid, nullptr, WNOHANG), 0)
        << "the game ended by itself: " << readFile(userDir() + "errorLog.txt");
    long kb = residentKb(pid);
    EXPECT_GT(kb, 0);
    // The menus' pictures (about 130 MB of textures, which Mesa keeps a copy of) and, in the sanitizer build, the
    // freed picture buffers the address checker holds back: a game that ran away would be far past this.
    EXPECT_LT(kb, 1200 * 1024) << "resident memory after 8 s";
    kill(pid, SIGTERM);
    int signal = 0;
    EXPECT_EQ(waitExit(pid, 10, false, &signal), 0) << "signal " << signal;
    guard.pid = 0;
}
