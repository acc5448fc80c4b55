// The error log and the crash trace.
#include "shell/log.h"

#include "shell/folders.h"
#include "shell/gamestate.h"

#include <SDL2/SDL.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

char crashpath[4096];
int errorRaised = 0;
int32_t DEBUG_FLAG;

static const char CRASH_TITLE[] = "Quorvane Crashed!";
static const char CRASH_TEXT[] = "A fatal error has occurred.\nWe've saved the trace to crash.log in the save folder.";
static_assert(sizeof CRASH_TEXT - 1 == 82, "the crash text is 82 characters");
// Said only when crash.log could not be written (a full disk, a folder that cannot be written).
static const char CRASH_TEXT_UNSAVED[] =
    "A fatal error has occurred.\nThe trace could not be saved to crash.log in the save folder.";
// The arguments the program takes, and only from itself: show the crash box, or a fatal error's box, and end.
static const char CRASH_BOX_ARGUMENT[] = "--quorvane-crash-box";
static const char ERROR_BOX_ARGUMENT[] = "--quorvane-error-box";
static const char ERROR_TITLE[] = "Quorvane cannot go on";
// The program that shows the message boxes: the game's own executable, set by main; empty, no box is shown.
static char boxProgram[4096];
// The first fatal failure's line, as the player's box shows it, and whether it reached errorLog.txt.
static char fatalLine[2048];
static bool fatalLineLogged;

FILE* errorLogOpen()
{
    char path[4096];
    if (snprintf(path, sizeof path, "%serrorLog.txt", saveDirectory()) >= (int)sizeof path)
        return nullptr;
    return fopen(path, "at+");
}

// Whether the record was written.
static bool appendRecord(const char* text, const char* detail)
{
    // The file is opened and closed per record, so a record survives a crash that follows it.
    FILE* f = errorLogOpen();
    if (!f)
        return false;
    fprintf(f, "%s %s\n", text, detail);
    return fclose(f) == 0;
}

void error(const char* text, const char* detail)
{
    bool logged = appendRecord(text, detail);
    // The first failure is the cause; later ones mostly follow from it.
    if (!errorRaised) {
        snprintf(fatalLine, sizeof fatalLine, "%s %s", text, detail);
        fatalLineLogged = logged;
    }
    // Also on standard error: a log that cannot be opened must not hide why the game stopped.
    fprintf(stderr, "%s %s\n", text, detail);
    errorRaised = 1;
    GAME_STATE = GAME_STATE_QUIT;
}

void lognote(const char* text, const char* detail)
{
    appendRecord(text, detail);
    fprintf(stderr, "%s %s\n", text, detail);
}

static bool contentMissingNoted = false;

void noteContentMissing()
{
    if (contentMissingNoted)
        return;
    contentMissingNoted = true;
    lognote("A file of the game's content is missing or unreadable:",
            "the content builder quorvane-content, beside the game, writes the demo content again "
            "(bash tools/play.sh builds it and runs it)");
}

void logForgetNotes() { contentMissingNoted = false; }

void logmsg(const char* text, const char* detail)
{
    if (DEBUG_FLAG)
        appendRecord(text, detail);
}

static void writeTrace(int fd)
{
    void* frames[40];
    int n = backtrace(frames, 40);
    backtrace_symbols_fd(frames, n, fd);
}

void dump_crash(FILE* stream)
{
    fflush(stream);
    writeTrace(fileno(stream));
}

// Writes all of it, or says it could not.
static bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= (size_t)n;
    }
    return true;
}

// The trace into crash.log; false when it could not be written whole (a full disk leaves the file empty). The
// symbols go through a pipe first, because backtrace_symbols_fd tells of no failed write.
static bool writeTraceFile()
{
    int fd = open(crashpath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = false;
    int p[2];
    // Non-blocking: a trace larger than the pipe loses its last lines instead of stopping the handler.
    if (pipe2(p, O_CLOEXEC | O_NONBLOCK) == 0) {
        writeTrace(p[1]);
        close(p[1]);
        static char chunk[4096];
        size_t total = 0;
        ok = true;
        for (;;) {
            ssize_t n = read(p[0], chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            ok = ok && writeAll(fd, chunk, (size_t)n);
            total += (size_t)n;
        }
        ok = ok && total > 0;
        close(p[0]);
    } else {
        writeTrace(fd);
        ok = lseek(fd, 0, SEEK_CUR) > 0;
    }
    if (close(fd) != 0)
        ok = false;
    return ok;
}

// Starts the game's own program to show a message box, with the argument that says which and the box's text or
// its choice; the new process's id, or -1. Only async-signal-safe calls: the crash handler uses it too.
static pid_t startBoxProgram(const char* which, const char* what)
{
    if (!boxProgram[0])
        return -1;
    pid_t pid = _Fork(); // unlike fork, it runs no handlers of the libraries, which may take locks
    if (pid != 0)
        return pid;
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // The game's connections (its window among them) stay the game's, not the box's.
    if (close_range(3, ~0u, 0) != 0)
        for (int fd = 3; fd < 1024; fd++)
            close(fd);
    char* args[] = {boxProgram, const_cast<char*>(which), const_cast<char*>(what), nullptr};
    execv(boxProgram, args);
    _exit(127);
}

// The message box is shown by the game's own program started afresh: the crashed process may hold the display's
// lock (most of a frame is spent in X11 calls), and a box of its own would wait on it for ever.
static void showCrashBox(bool saved) { startBoxProgram(CRASH_BOX_ARGUMENT, saved ? "saved" : "unsaved"); }

// Runs in signal context, so it makes only async-signal-safe calls: the trace, the text on standard error, and a
// new process for the message box.
void crash_handler(int sig, siginfo_t*, void*)
{
    int saved = errno;
    bool written = writeTraceFile();
    if (written)
        writeAll(STDERR_FILENO, CRASH_TEXT, sizeof CRASH_TEXT - 1);
    else
        writeAll(STDERR_FILENO, CRASH_TEXT_UNSAVED, sizeof CRASH_TEXT_UNSAVED - 1);
    showCrashBox(written);
    errno = saved;
    // The handler was installed for one delivery: the signal raised again takes the default
    // action, also when it was sent rather than caused by a fault.
    signal(sig, SIG_DFL);
    raise(sig);
}

void crashInstall()
{
    if (snprintf(crashpath, sizeof crashpath, "%scrash.log", saveDirectory()) >= (int)sizeof crashpath)
        snprintf(crashpath, sizeof crashpath, "./crash.log");

    // backtrace loads its unwinder on first use; do that now, not inside the handler.
    void* frames[1];
    backtrace(frames, 1);

    // An own stack, so a stack overflow can still be reported.
    static char altStack[64 * 1024];
    stack_t ss = {};
    ss.ss_sp = altStack;
    ss.ss_size = sizeof altStack;
    sigaltstack(&ss, nullptr);

    struct sigaction sa = {};
    sa.sa_sigaction = crash_handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
    sigaction(SIGSEGV, &sa, nullptr);
    sigaction(SIGBUS, &sa, nullptr);
}

void crashUseBoxProgram()
{
    ssize_t n = readlink("/proc/self/exe", boxProgram, sizeof boxProgram - 1);
    boxProgram[n > 0 ? n : 0] = '\0';
}

bool messageBoxAsked(int argc, char** argv)
{
    return argc == 3 && (strcmp(argv[1], CRASH_BOX_ARGUMENT) == 0 || strcmp(argv[1], ERROR_BOX_ARGUMENT) == 0);
}

int messageBoxMain(char** argv)
{
    bool crash = strcmp(argv[1], CRASH_BOX_ARGUMENT) == 0;
    const char* text = !crash ? argv[2] : strcmp(argv[2], "saved") == 0 ? CRASH_TEXT : CRASH_TEXT_UNSAVED;
    // With the video driver up, the box is the driver's own (without it SDL may try other programs first).
    SDL_Init(SDL_INIT_VIDEO);
    int shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, crash ? CRASH_TITLE : ERROR_TITLE, text, nullptr);
    SDL_Quit();
    if (shown != 0) {
        fprintf(stderr, "\nThe message could not be shown: %s\n", SDL_GetError());
        return 1;
    }
    return 0;
}

void errorBoxShow(unsigned int seconds)
{
    // Only over the game's window: a start that never opened one said it on standard error and in the log.
    SDL_Window* gameWindow = SDL_GL_GetCurrentWindow();
    if (!errorRaised || !gameWindow || !boxProgram[0])
        return;
    char text[4096 + sizeof fatalLine];
    if (fatalLineLogged)
        snprintf(text, sizeof text, "The game cannot go on:\n\n%s\n\nThe same line is in %serrorLog.txt.", fatalLine,
                 saveDirectory());
    else
        snprintf(text, sizeof text, "The game cannot go on:\n\n%s\n\n%serrorLog.txt could not be written.", fatalLine,
                 saveDirectory());
    // Nothing of the game, a full-screen window least of all, covers the box.
    SDL_HideWindow(gameWindow);
    pid_t box = startBoxProgram(ERROR_BOX_ARGUMENT, text);
    if (box < 0)
        return;
    // The box goes when the player closes it, at the time limit, or when the game is asked to quit again.
    Uint32 start = SDL_GetTicks();
    while (waitpid(box, nullptr, WNOHANG) == 0) {
        SDL_PumpEvents();
        if (SDL_TICKS_PASSED(SDL_GetTicks(), start + seconds * 1000u) ||
            SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) {
            kill(box, SIGKILL);
            waitpid(box, nullptr, 0);
            return;
        }
        SDL_Delay(20);
    }
}

int shellExitStatus() { return errorRaised ? 1 : 0; }

void shellQuitNow()
{
    errorBoxShow(ERROR_BOX_SECONDS);
    SDL_Quit();
    exit(shellExitStatus());
}
