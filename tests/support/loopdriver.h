// For the tests that drive the game's own main loop in a real window: a player's keys pushed into SDL's queue, and
// the loop's and the video's clocks stepped 1/60 s a pass, so a walk takes no longer than its drawing.
#pragma once
#include "audio/video.h"
#include "shell/limiter.h"

#include <SDL2/SDL.h>

#include <cstdint>

// A key pressed or let go, as the keyboard reports it.
inline void pushKey(SDL_Keycode key, bool down)
{
    SDL_Event e = {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}

namespace loopdriver {
inline uint64_t loopClock = 0, videoClock = 0;
inline uint64_t loopNow() { return loopClock += 1000; }
inline void loopSleep(uint64_t until) { loopClock = until; }
inline uint64_t videoCounter() { return videoClock += 1000; }
inline uint64_t videoFrequency() { return 60000; }
} // namespace loopdriver

// Each pass of the loop takes 1/60 s of the limiter's clock, and each video frame's wait 1/60 s of the video's.
inline void installSteppedClocks()
{
    loopMicros = loopdriver::loopNow;
    loopSleepUntil = loopdriver::loopSleep;
    videoClockCounter = loopdriver::videoCounter;
    videoClockFrequency = loopdriver::videoFrequency;
}
