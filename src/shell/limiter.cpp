// The frame limiter: each pass lasts its target, measured in microseconds, with the sixths of a millisecond
// carried; the ring of pass times; the frame-time dump.
#include "shell/limiter.h"

#include "shell/config.h"
#include "shell/gamestate.h"
#include "shell/log.h"

#include <cerrno>
#include <cstdio>
#include <ctime>

int32_t MS_LIMIT = 27;
uint32_t oldTime = 0;
uint32_t now = 0;
int32_t FRAMES_MS = 0;
int32_t ms[256];
uint8_t msIndex = 0;
int32_t tmpWAIT_DELAY = 0;
int32_t FRAMES_MS_OVERFLOW = 0;
int swapPacesLoop = 0;

static uint64_t monotonicMicros()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint64_t)t.tv_sec * 1000000u + (uint64_t)t.tv_nsec / 1000u;
}

static void sleepUntilMicros(uint64_t micros)
{
    timespec t;
    t.tv_sec = (time_t)(micros / 1000000u);
    t.tv_nsec = (long)(micros % 1000000u) * 1000;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {}
}

uint64_t (*loopMicros)() = monotonicMicros;
void (*loopSleepUntil)(uint64_t) = sleepUntilMicros;
uint64_t passStartUs = 0;
uint64_t passEndUs = 0;
// The end of the last wait, or 0 when the last pass did not wait.
static uint64_t lastDeadline = 0;

void limiterPassStart()
{
    // A pass that follows a wait begins at that wait's deadline rather than when the sleep
    // returned, so the sleep's own lateness is taken off this pass instead of adding up.
    uint64_t t = loopMicros();
    passStartUs = lastDeadline && t >= lastDeadline && t - lastDeadline < 2000 ? lastDeadline : t;
    oldTime = (uint32_t)(passStartUs / 1000);
}

void limiterWorkDone()
{
    passEndUs = loopMicros();
    now = (uint32_t)(passEndUs / 1000);
}

uint64_t waitlimit(int steps, bool drawn)
{
    lastDeadline = 0;
    // The settings' reader and the debug keys keep WAIT_TIME_DELAY within 0..WAIT_TIME_DELAY_MAX; the limiter
    // takes it within that range all the same, so no value set elsewhere can overflow the sum below or stretch a
    // pass without end.
    int32_t delay = WAIT_TIME_DELAY < 0         ? 0
        : WAIT_TIME_DELAY > WAIT_TIME_DELAY_MAX ? WAIT_TIME_DELAY_MAX
                                                : WAIT_TIME_DELAY;
    // The sixths of a millisecond that the division drops are carried to the next pass.
    int32_t acc = steps * delay + FRAMES_MS_OVERFLOW;
    tmpWAIT_DELAY = acc / 6;
    FRAMES_MS_OVERFLOW = acc - 6 * tmpWAIT_DELAY;

    FRAMES_MS = (int32_t)(now - oldTime);
    ms[msIndex] = FRAMES_MS;
    msIndex++;

    // A pass that ends the game waits for nothing: the quit goes on at once.
    if (!drawn || GAME_STATE == GAME_STATE_QUIT)
        return 0;
    // The buffer swap paces the loop only when it really waits for a 60 Hz display.
    if (!FORCE_30FPS && VSYNCH_FLAG && swapPacesLoop)
        return 0;
    int32_t target = steps * MS_LIMIT - tmpWAIT_DELAY;
    // Each pass lasts its target from its start: the limiter waits only the rest of it, timed
    // in microseconds, since whole-millisecond ticks would lose half a millisecond per pass.
    uint64_t deadline = passStartUs + (uint64_t)(target > 0 ? target : 0) * 1000u;
    if (passEndUs >= deadline)
        return 0;
    loopSleepUntil(deadline);
    lastDeadline = deadline;
    return deadline - passEndUs;
}

void errorPrintFPS()
{
    FILE* f = errorLogOpen();
    if (!f)
        return;
    // Whole milliseconds, then the sixths left over as one digit, the sign written once: -100 is -16.4, not -16.-4.
    int64_t sixths = WAIT_TIME_DELAY;
    int64_t magnitude = sixths < 0 ? -sixths : sixths;
    fprintf(f, "WAIT_TIME_DELAY %s%lld.%lld\n", sixths < 0 ? "-" : "", (long long)(magnitude / 6),
            (long long)(magnitude % 6));
    for (int i = 0; i < 256; i++)
        fprintf(f, "%d ", ms[i]);
    fprintf(f, "\n");
    fclose(f);
}
