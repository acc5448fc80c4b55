// The start-up's own clock for the start-up benchmark.
#include "shell/startuptimes.h"

#include "shell/gamestate.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

// Prints two marks of the start-up's clock, for the first picture and for the menu, and ends the
// run at the second; startupTimesInit has to set the gating flag first.
static bool timesAsked = false;
static bool pictureSeen = false;

void startupTimesInit()
{
    // Presence alone counts: the value is not read, so 0 turns it on too.
    timesAsked = getenv("QUORVANE_STARTUP_TIMES") != nullptr;
    pictureSeen = false;
}

uint64_t startupTimesNow()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint64_t(t.tv_sec) * 1000000000u + uint64_t(t.tv_nsec);
}

void startupTimesPicture()
{
    if (!timesAsked || pictureSeen)
        return;
    pictureSeen = true;
    printf("first-picture %llu\n", (unsigned long long)startupTimesNow());
    fflush(stdout);
}

bool startupTimesMenuReady()
{
    if (!timesAsked)
        return false;
    printf("menu-input %llu\n", (unsigned long long)startupTimesNow());
    fflush(stdout);
    GAME_STATE = GAME_STATE_QUIT;
    return true;
}
