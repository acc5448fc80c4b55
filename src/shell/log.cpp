// The error log and the crash trace.
#include "shell/log.h"

#include "shell/folders.h"
#include "shell/gamestate.h"

#include <SDL2/SDL.h>
#include <execinfo.h>
#include <fcntl.h>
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
// The one argument the program takes, and only from its own crash handler: show the message box and end.
static const char CRASH_BOX_ARGUMENT[] = "--quorvane-crash-box";
// The program that shows the message box: the game's own executable, set by main; empty, no box is shown.
static char crashBoxProgram[4096];

FILE* errorLogOpen()
{
    char path[4096];
    if (snprintf(path, sizeof path, "%serrorLog.txt", saveDirectory()) >= (int)sizeof path)
        return nullptr;
    return fopen(path, "at+");
}

static void appendRecord(const char* text, const char* detail)
{
    // The file is opened and closed per record, so a record survives a crash that follows it.
    FILE* f = errorLogOpen();
    if (!f)
        return;
    fprintf(f, "%s %s\n", text, detail);
    fclose(f);
}

void error(const char* text, const char* detail)
{
    appendRecord(text, detail);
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

// The message box is shown by the game's own program started afresh: the crashed process may hold the display's
// lock (most of a frame is spent in X11 calls), and a box of its own would wait on it for ever.
static void showCrashBox(bool saved)
{
    if (!crashBoxProgram[0])
        return;
    pid_t pid = _Fork(); // unlike fork, it runs no handlers of the libraries, which may take locks
    if (pid != 0)
        return;
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // The crashed process's connections (its window among them) close with it, not with the box.
    if (close_range(3, ~0u, 0) != 0)
        for (int fd = 3; fd < 1024; fd++)
            close(fd);
    char* args[] = {crashBoxProgram, const_cast<char*>(CRASH_BOX_ARGUMENT),
                    const_cast<char*>(saved ? "saved" : "unsaved"), nullptr};
    execv(crashBoxProgram, args);
    _exit(127);
}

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
    ssize_t n = readlink("/proc/self/exe", crashBoxProgram, sizeof crashBoxProgram - 1);
    crashBoxProgram[n > 0 ? n : 0] = '\0';
}

bool crashBoxAsked(int argc, char** argv) { return argc == 3 && strcmp(argv[1], CRASH_BOX_ARGUMENT) == 0; }

int crashBoxMain(char** argv)
{
    const char* text = strcmp(argv[2], "saved") == 0 ? CRASH_TEXT : CRASH_TEXT_UNSAVED;
    // With the video driver up, the box is the driver's own (without it SDL may try other programs first).
    SDL_Init(SDL_INIT_VIDEO);
    int shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, CRASH_TITLE, text, nullptr);
    SDL_Quit();
    if (shown != 0) {
        fprintf(stderr, "\nThe crash message could not be shown: %s\n", SDL_GetError());
        return 1;
    }
    return 0;
}

int shellExitStatus() { return errorRaised ? 1 : 0; }

void shellQuitNow()
{
    SDL_Quit();
    exit(shellExitStatus());
}
