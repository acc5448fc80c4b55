// quorvane-solve: plays a solution script headless from its level's start and tells where the girl went, what
// hurt and killed her, and the figures the run ended with; or writes a script from a recorded replay file.
#include "content/solution.h"
#include "content/tree.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/input.h"
#include "shell/inputstate.h"
#include "shell/replay.h"
#include "solve/solverun.h"
#include "world/girl.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The statuses named here are the values main, playScript and fromReplay return, so the text and
// those returns must change together. A script that cannot be loaded also gives 2, and a mismatch
// that --update has written into the script gives 0.
const char USAGE[] =
    "usage: quorvane-solve [--every N] [--trace FIRST-LAST] [--update] [<family> <level>] SCRIPT\n"
    "       quorvane-solve --from-replay REPLAY [<family> <level>]\n"
    "  Plays SCRIPT (a solution run, tools/levels/README.md) from its level's start, without a window, and prints\n"
    "  each thing that happens to the girl with where she is, then the figures at the end against the script's.\n"
    "  <family> <level> (story|bonus|novice|lesson and a number) play the script on another level than it names.\n"
    "  --every N           also print where she is every N steps\n"
    "  --trace FIRST-LAST  print every step from FIRST to LAST (steps count from 1)\n"
    "  --update            write the figures of a run that reached the end into the script's expect line\n"
    "  --from-replay       print the script of a replay file (a board's .sta replay or playback.rpy) with the\n"
    "                      figures its run ends with; its level is the file's, in the story family unless given\n"
    "Exit status 0 when the level end is reached with the expected figures, 1 otherwise, 2 on bad use.\n";

// The defaults switch the extras off: every at 0 prints no regular steps, and a trace from 0 to -1
// is an empty range that no step falls in. An empty replay path means a script is to be played.
struct Options {
    int every = 0;
    int traceFirst = 0, traceLast = -1;
    bool update = false;
    std::string replay;
    bool levelGiven = false;
    SolutionFamily family = FAMILY_STORY;
    int32_t level = 0;
    std::string script;
};

// Accepts decimal text that is used up to its last character, from 0 to SOLUTION_MAX_STEPS, and
// leaves out untouched otherwise. Empty text needs its own test because strtol would return 0 for
// it with nothing left over. The same limit applies to level numbers, which the caller then checks
// against the family.
bool wholeNumber(const char* text, int& out)
{
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < 0 || v > SOLUTION_MAX_STEPS)
        return false;
    out = static_cast<int>(v);
    return true;
}

// Options may stand before, between or after the plain arguments, which are gathered in order and
// counted at the end. An option that needs a value but comes last fails its own test, falls
// through to the leading-dash branch and is refused.
bool parseArguments(int argc, char** argv, Options& o)
{
    std::vector<std::string> rest;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--every" && i + 1 < argc) {
            if (!wholeNumber(argv[++i], o.every))
                return false;
        } else if (a == "--trace" && i + 1 < argc) {
            std::string range = argv[++i];
            // Splits at the first dash: "10-20" gives 10 and 20. "5-" and "-5" are refused because
            // one half is empty, and "10--3" because its second half is negative.
            size_t dash = range.find('-');
            if (dash == std::string::npos || !wholeNumber(range.substr(0, dash).c_str(), o.traceFirst) ||
                !wholeNumber(range.substr(dash + 1).c_str(), o.traceLast))
                return false;
        } else if (a == "--update") {
            o.update = true;
        } else if (a == "--from-replay" && i + 1 < argc) {
            o.replay = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            return false;
        } else {
            rest.push_back(a);
        }
    }
    // A script run takes one plain argument or three, a replay run none or two, since the replay's
    // path came with its option. The optional pair is always family then level, ahead of the
    // script.
    const size_t scriptArgs = o.replay.empty() ? 1 : 0;
    if (rest.size() == scriptArgs + 2) {
        int level;
        if (!solutionFamilyOf(rest[0], o.family) || !wholeNumber(rest[1].c_str(), level) ||
            !solutionLevelExists(o.family, level))
            return false;
        o.level = level;
        o.levelGiven = true;
    } else if (rest.size() != scriptArgs) {
        return false;
    }
    if (scriptArgs)
        o.script = rest.back();
    return true;
}

// A private per-user folder, so no run touches the player's settings, saves or boards; removed at exit.
std::string privateHome;
// Runs as an exit handler, so it uses the error_code form of remove_all, which reports a failed
// deletion without throwing.
void removePrivateHome()
{
    std::error_code ec;
    if (!privateHome.empty())
        std::filesystem::remove_all(privateHome, ec);
}

bool startGame(std::string& error)
{
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/quorvane-solve-XXXXXX";
    if (!mkdtemp(pattern)) {
        error = "cannot make a folder under /tmp";
        return false;
    }
    privateHome = pattern;
    // Registered after privateHome was constructed, so the handler runs before that string is
    // destroyed. From here on the early error returns clean up too, once main returns.
    std::atexit(removePrivateHome);
    setenv("HOME", pattern, 1);
    // A set XDG_DATA_HOME would take precedence over the default below HOME and could lead back to
    // the player's own data. Both variables change before the folder cache is reset, so no path
    // from the old environment is kept.
    unsetenv("XDG_DATA_HOME");
    folderResetCache();
    configResetDefaults();

    // The demo content beside this program, as this build's levels make it; another build's content would
    // play other maps than the script is written for.
    char* base = SDL_GetBasePath();
    if (!base) {
        error = std::string("cannot find the program's folder: ") + SDL_GetError();
        return false;
    }
    // SDL's base path ends with a separator. It stays on root, so that names can be appended
    // directly, and is cut off only for the content check.
    std::string root = base;
    SDL_free(base);
    if (!contentTreeCurrent(root.substr(0, root.size() - 1))) {
        error = root +
            "Content is not the content of this build's levels: build the program again (cmake --build "
            "build --target quorvane-solve writes the content too)";
        return false;
    }
    solveHeadlessGL();
    inputInit();
    if (!solveLoadContent(root, error))
        return false;
    solveConnect();
    return true;
}

// The keys a recorded byte holds; the restore mark of a dead girl is her continue press.
uint16_t keysOfByte(uint8_t b)
{
    // The meaning of the mark depends on the girl's state at this moment, so a byte has to be
    // translated when its step is played and not in advance. With no girl, or a living one, the
    // same value is decoded as ordinary input.
    if (b == REPLAY_RESPAWN_MARK && girlAI && girlAI->health < 1)
        return KEY_ACCEPT;
    InputState in{};
    replayDecodeFrame(b, &in);
    uint16_t k = 0;
    // Each axis gives at most one key, by sign: negative x is left and negative y is up.
    k |= in.moveX > 0 ? KEY_RIGHT : in.moveX < 0 ? KEY_LEFT : 0;
    k |= in.moveY < 0 ? KEY_UP : in.moveY > 0 ? KEY_DOWN : 0;
    k |= in.lookX > 0 ? KEY_LOOK_RIGHT : in.lookX < 0 ? KEY_LOOK_LEFT : 0;
    k |= in.lookY < 0 ? KEY_LOOK_UP : in.lookY > 0 ? KEY_LOOK_DOWN : 0;
    k |= in.jump ? KEY_JUMP : 0;
    k |= in.attack ? KEY_ATTACK : 0;
    return k;
}

int fromReplay(const Options& o)
{
    if (!replayFileRead(o.replay.c_str(), 0) || !decodeRecording()) {
        std::fprintf(stderr, "quorvane-solve: %s is not a replay file the game reads\n", o.replay.c_str());
        return 1;
    }
    // Playback reads its own copy, so nothing the run does to the shared recording buffer can
    // change the bytes still to come.
    const std::vector<uint8_t> bytes(RawInput, RawInput + RawInputIndex);
    SolutionScript s;
    s.family = o.levelGiven ? o.family : FAMILY_STORY;
    s.level = o.levelGiven ? o.level : RawInputLevel;
    if (!solutionLevelExists(s.family, s.level)) {
        std::fprintf(stderr, "quorvane-solve: the replay is of level %d, which the %s family does not have\n",
                     RawInputLevel, solutionFamilyName(s.family));
        return 1;
    }
    // The bytes played as keys, the marks read as continue presses where the girl lies dead.
    std::vector<uint16_t> keys;
    // The callback turns bytes into keys step by step, counted from 0, and also stores them,
    // because the script's holds are built from exactly what was played. It captures bytes and
    // keys by reference, so both must outlive the stepping below. Steps past the last byte press
    // nothing.
    solveStart(s.family, s.level, [&](int32_t step) {
        keys.push_back(step < static_cast<int32_t>(bytes.size()) ? keysOfByte(bytes[size_t(step)]) : 0);
        return keys.back();
    });
    // Death does not stop the loop, since a later mark in the recording may continue the run.
    while (solveStepsPlayed() < static_cast<int32_t>(bytes.size()) && solveOutcome() != SOLVE_ENDED &&
           solveOutcome() != SOLVE_LEFT)
        solveStep();
    if (solveOutcome() != SOLVE_ENDED) {
        std::fprintf(stderr, "quorvane-solve: the replay's %zu steps do not reach the level end: %s\n", bytes.size(),
                     solveWhere().c_str());
        return 1;
    }
    s.expected = solveFigures();
    s.holds = solutionHoldsOf(keys);
    // The script alone goes to stdout and errors go to stderr, so the output can be redirected
    // straight into a script file.
    std::fputs(
        solutionText(s, {"Written by quorvane-solve from " + std::filesystem::path(o.replay).filename().string() + "."})
            .c_str(),
        stdout);
    return 0;
}

// Rewrites the script's expect line with the figures the run ended with.
bool updateExpect(const std::string& path, const SolutionFigures& f)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string out, line;
    std::istringstream lines(text.str());
    bool done = false;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string first;
        // Only the first line whose first word is exactly "expect" is replaced; leading blanks do
        // not matter. All other lines are copied, each ending in a newline even if the file's last
        // one had none.
        if (!done && (words >> first) && first == "expect") {
            line = "expect " + solutionFiguresText(f);
            done = true;
        }
        out += line + "\n";
    }
    // The new text is written beside the script and renamed over it, so a failed write leaves the
    // old script whole.
    const std::string temporary = path + ".tmp";
    std::ofstream o(temporary, std::ios::binary);
    o << out;
    o.close();
    // The stream is tested after close, so an error while flushing counts as well. Without an
    // expect line the rename is not reached and the script stays as it was.
    return done && o && std::rename(temporary.c_str(), path.c_str()) == 0;
}

int playScript(const Options& o)
{
    SolutionScript s;
    std::string error;
    if (!loadSolutionFile(o.script, s, error)) {
        std::fprintf(stderr, "quorvane-solve: %s\n", error.c_str());
        return 2;
    }
    if (o.levelGiven) {
        s.family = o.family;
        s.level = o.level;
    }
    std::printf("%s level %d: %d steps of script\n", solutionFamilyName(s.family), s.level, solutionSteps(s));
    // The first callback has no earlier snapshot, so it takes one on the spot; each later call is
    // compared with the one before it.
    SolveWatch before{};
    bool first = true;
    int32_t deadSince = 0;
    SolveOutcome outcome = solvePlay(s, [&](int32_t step) {
        if (first) {
            before = solveWatch();
            first = false;
        }
        SolveWatch now = solveWatch();
        std::string events = solveEvents(before, now);
        before = now;
        const bool traced = step >= o.traceFirst && step <= o.traceLast;
        // The test for a positive interval also keeps the remainder from dividing by zero. With
        // --every 50, steps 50, 100 and so on are printed even when nothing happened.
        if (!events.empty() || traced || (o.every > 0 && step % o.every == 0))
            std::printf("step %6d  %s%s%s\n", step, solveWhere().c_str(), events.empty() ? "" : ": ", events.c_str());
        // Holds the step at which the current death began, with 0 for not dead. If she dies at
        // step 120 it stays 120 through the following dead steps, and is cleared once she
        // continues, so a second death gets its own step.
        if (solveOutcome() == SOLVE_DEAD) {
            if (!deadSince)
                deadSince = step;
        } else {
            deadSince = 0;
        }
    });
    if (outcome != SOLVE_ENDED) {
        if (outcome == SOLVE_LEFT)
            std::printf("the game left play at step %d\n", solveStepsPlayed());
        else if (outcome == SOLVE_DEAD)
            std::printf("the script ran out at step %d with the girl dead since step %d, waiting for 'accept'\n",
                        solveStepsPlayed(), deadSince);
        else
            std::printf("the script ran out at step %d before the level end: %s\n", solveStepsPlayed(),
                        solveWhere().c_str());
        return 1;
    }
    const SolutionFigures got = solveFigures();
    std::printf("%s at step %d: %s\n", s.family == FAMILY_LESSON ? "lesson passed" : "level end", got.end,
                solutionFiguresText(got).c_str());
    // Steps left over are reported but do not fail the run: a script of 900 steps that ends the
    // level at 850 prints 50 more.
    if (solutionSteps(s) > got.end)
        std::printf("(the script holds %d steps more)\n", solutionSteps(s) - got.end);
    if (got == s.expected) {
        std::printf("as the script expects\n");
        return 0;
    }
    std::printf("the script expects %s\n", solutionFiguresText(s.expected).c_str());
    // Reached only when the figures differ, so a script that already matches is never rewritten.
    if (o.update) {
        if (!updateExpect(o.script, got)) {
            std::fprintf(stderr, "quorvane-solve: cannot rewrite %s\n", o.script.c_str());
            return 1;
        }
        std::printf("written into %s\n", o.script.c_str());
        return 0;
    }
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    // Arguments are checked before startGame, so bad use makes no temporary folder and loads no
    // content.
    if (!parseArguments(argc, argv, o)) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    std::string error;
    if (!startGame(error)) {
        std::fprintf(stderr, "quorvane-solve: %s\n", error.c_str());
        return 1;
    }
    return o.replay.empty() ? playScript(o) : fromReplay(o);
}
