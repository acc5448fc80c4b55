// For the tests that drive the input step or the game's own main loop: a player's keys and text pushed into SDL's
// queue, and the loop's clock stepped 1/60 s a pass and the video's a frame a pass, so a walk takes no longer than
// its drawing.
#pragma once
#include "audio/video.h"
#include "shell/input.h"
#include "shell/limiter.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

// A key pressed or let go, as the keyboard reports it.
inline void pushKey(SDL_Keycode sym, bool down = true, uint16_t mod = KMOD_NONE)
{
    SDL_Event e = {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// A text (or, with editing, a composition) event; its timestamp is the time it is pushed.
inline void pushText(const char* text, bool editing = false)
{
    SDL_Event e = {};
    if (editing) {
        e.type = SDL_TEXTEDITING;
        snprintf(e.edit.text, sizeof e.edit.text, "%s", text);
    } else {
        e.type = SDL_TEXTINPUT;
        snprintf(e.text.text, sizeof e.text.text, "%s", text);
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// The window keeps the input focus: a server with no window manager may never send the focus, and other tests'
// windows on a shared server may take it; a lost focus clears the input.
inline void keepWindowFocus()
{
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    gameFocused = 1;
}

namespace loopdriver {
inline uint64_t loopClock = 0, videoClock = 0;
inline uint64_t loopNow() { return loopClock += 1000; }
inline void loopSleep(uint64_t until) { loopClock = until; }
inline uint64_t videoFrequency() { return 60000; }
// One frame of the open movie a read, and a tick more, so that the player's frame reckoned in floating point never
// falls a hair short of the next (for its first thousand frames at 60 a second, more at fewer): a page turn's 25
// frames a second would otherwise show each picture on two or three passes, each drawing the whole screen again.
inline uint64_t videoCounter()
{
    const uint64_t step = fps >= 1.0 && fps <= 240.0 ? (uint64_t)(double(videoFrequency()) / fps) + 1 : 1000;
    return videoClock += step;
}
} // namespace loopdriver

// Each pass of the loop takes 1/60 s of the limiter's clock, and each video frame's wait one frame of the video's.
inline void installSteppedClocks()
{
    loopMicros = loopdriver::loopNow;
    loopSleepUntil = loopdriver::loopSleep;
    videoClockCounter = loopdriver::videoCounter;
    videoClockFrequency = loopdriver::videoFrequency;
}
