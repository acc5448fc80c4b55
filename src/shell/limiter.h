// The frame limiter at the end of each pass of the main loop, the ring of pass times and the frame-time dump.
#pragma once
#include <cstdint>

extern int32_t MS_LIMIT;
extern uint32_t oldTime;
extern uint32_t now;
extern int32_t FRAMES_MS;
extern int32_t ms[256];
extern uint8_t msIndex;
extern int32_t tmpWAIT_DELAY;
extern int32_t FRAMES_MS_OVERFLOW;
// Set by the renderer when the buffer swap really waits for a 60 Hz display; only then does vertical sync pace
// the loop instead of the limiter.
extern int swapPacesLoop;

// The loop's monotonic clock in microseconds, and a wait until it reaches a given time.
// Tests replace these to drive the limiter by hand.
extern uint64_t (*loopMicros)();
extern void (*loopSleepUntil)(uint64_t micros);
// When the current pass began, and when its work ended (microseconds of loopMicros).
extern uint64_t passStartUs;
extern uint64_t passEndUs;

// Marks the start of a pass, and the end of its work.
void limiterPassStart();
void limiterWorkDone();
// The limiter at the end of a pass; steps is the number of simulation steps the pass ran,
// drawn whether it drew a frame. Returns the microseconds it waited.
uint64_t waitlimit(int steps, bool drawn);
void errorPrintFPS();
