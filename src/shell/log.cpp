// The error log and the crash trace.
#include "shell/log.h"

#include "shell/folders.h"
#include "shell/gamestate.h"

#include <SDL2/SDL.h>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

char crashpath[4096];
int errorRaised = 0;
int32_t DEBUG_FLAG;

static const char CRASH_TITLE[] = "Quorvane Crashed!";
static const char CRASH_TEXT[] = "A fatal error has occurred.\nWe've saved the trace to crash.log in the save folder.";
static_assert(sizeof CRASH_TEXT - 1 == 82, "the crash text is 82 characters");

static pthread_t mainThread;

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

void noteContentMissing()
{
    static bool noted = false;
    if (noted)
        return;
    noted = true;
    lognote("A file of the game's content is missing or unreadable:",
            "the content builder quorvane-content, beside the game, writes the demo content again "
            "(bash tools/play.sh builds it and runs it)");
}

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

// Runs in signal context, so only async-signal-safe calls touch the file and the text; the
// message box and SDL's shut-down are left to the main thread, where they cannot deadlock
// SDL's audio thread.
void crash_handler(int sig, siginfo_t*, void*)
{
    int fd = open(crashpath, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd >= 0) {
        writeTrace(fd);
        close(fd);
    }
    bool onMain = pthread_equal(pthread_self(), mainThread);
    if (onMain)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, CRASH_TITLE, CRASH_TEXT, nullptr);
    ssize_t written = write(STDERR_FILENO, CRASH_TEXT, sizeof CRASH_TEXT - 1);
    (void)written;
    if (onMain)
        SDL_Quit();
    // The handler was installed for one delivery: the signal raised again takes the default
    // action, also when it was sent rather than caused by a fault.
    signal(sig, SIG_DFL);
    raise(sig);
}

void crashInstall()
{
    if (snprintf(crashpath, sizeof crashpath, "%scrash.log", saveDirectory()) >= (int)sizeof crashpath)
        snprintf(crashpath, sizeof crashpath, "./crash.log");
    mainThread = pthread_self();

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

int shellExitStatus() { return errorRaised ? 1 : 0; }

void shellQuitNow()
{
    SDL_Quit();
    exit(shellExitStatus());
}
