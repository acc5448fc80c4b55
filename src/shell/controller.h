// The game controller: opening and identifying the pad, reading it into the input record, rumble.
#pragma once
#include <SDL2/SDL.h>
#include <cstdint>

extern SDL_GameController* controller; // the open pad, or none
extern int32_t controllerInstance;     // its joystick instance id
extern int32_t INPUT_TYPE;             // 0 keyboard, 1 controller (the last device connected)
extern int32_t inCurButton[8];         // capture buttons held in this step
extern int32_t inOldButton[8];         // and in the previous step
extern float CalibRange[512];          // stick radii

// Opens the pad of the device index and chooses its glyphs.
void inputOpenController(int deviceIndex);
// Reads the open pad into in_cur and the menu keys.
void inputGameController();
// One step of the rumble motors.
void DoHapticLeftRight();
