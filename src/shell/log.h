// The error log ("errorLog.txt") and the crash trace ("crash.log") in the per-user folder.
#pragma once
#include <csignal>
#include <cstdint>
#include <cstdio>

extern char crashpath[4096];
// Set once error() has recorded a fatal failure: the program then exits with status 1.
extern int errorRaised;
// The setting DEBUG_FLAG of config.txt: diagnostics in the log, the settings echo and the debug keys. The log
// owns it because logmsg reads it; the settings file reads and writes it like every other key.
extern int32_t DEBUG_FLAG;

// Records a failure the game cannot go on from and ends the main loop after this pass.
void error(const char* text, const char* detail);
// Records what the game did in place of something it could not use as given (a setting, a file), whatever
// DEBUG_FLAG holds, and writes it to standard error too; the game goes on.
void lognote(const char* text, const char* detail);
// Says once per run how the content is written again; called where a content file cannot be opened.
void noteContentMissing();
// Forgets the notes said once per run, so a new log says them again (tests, new HOME).
void logForgetNotes();
// Records a diagnostic, only when DEBUG_FLAG is set.
void logmsg(const char* text, const char* detail);
// errorLog.txt opened for appending, or null when it cannot be opened; the caller closes it.
FILE* errorLogOpen();
// Writes the current call stack, at most 40 frames, to the stream.
void dump_crash(FILE* stream);
void crash_handler(int sig, siginfo_t* info, void* context);
// Builds crashpath and installs crash_handler for segmentation and bus faults.
void crashInstall();
// Lets the crash handler and errorBoxShow show their message boxes through this program (the running
// executable), started afresh.
void crashUseBoxProgram();
// Whether the program was started by itself to show a message box; then messageBoxMain is all it does.
bool messageBoxAsked(int argc, char** argv);
int messageBoxMain(char** argv);
// How long the game waits on the player to close a fatal error's box before it ends anyway.
constexpr unsigned int ERROR_BOX_SECONDS = 60;
// After a fatal error, while the game's window is up: the window goes and a message box shows the player the
// error's line (also when errorLog.txt could not be written), until it is closed, for at most the given seconds.
void errorBoxShow(unsigned int seconds);
// Ends the program at once from a loading wait after a quit request or a fatal error:
// SDL is shut down and the exit status tells whether an error was raised.
[[noreturn]] void shellQuitNow();
// The process's exit status at the end: 1 once a fatal error was raised, else 0.
int shellExitStatus();
