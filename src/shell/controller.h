// The game controller: opening and identifying the pad, reading it into the input record, the button glyph
// sets, and the rumble patterns.
#pragma once
#include <SDL2/SDL.h>
#include <cstdint>

extern SDL_GameController* controller; // the open pad, or none
extern int32_t controllerInstance;     // its joystick instance id
extern int32_t INPUT_TYPE;             // 0 keyboard, 1 controller (the last device connected)
extern int32_t INPUT_GLYPHS;           // the pad's label set: 0 Xbox-style, 1 Nintendo-style, 2 PlayStation-style
// The controller picture of the controls screen: 0 Xbox 360, 1 general, 2 Nintendo Pro or 8BitDo, 3 DualShock 4.
extern int32_t INPUT_CONTROLLER_GRAPHIC;
extern float HAPTIC_MULTIPLIER; // scale of the motor strengths sent to the pad
// Stick radii, each the longest deflection seen and at least 0.9: entry 0 the left stick's, entry 256 the
// right stick's.
extern float CalibRange[512];
enum : int { CALIB_LEFT = 0, CALIB_RIGHT = 256 };
// Button capture for rebinding: the capture slots held in this step and in the previous one, and the slot
// newly pressed (0 confirm, 1 cancel, 2 X, 3 Y, 4 and 5 the shoulders, 6 and 7 the triggers).
extern int32_t inCurButton[8];
extern int32_t inOldButton[8];
extern int32_t inLastButton;

// One rumble pattern: per motor a strength, its steps left and its change per step and change of that change.
// Left is the low-frequency motor, right the high-frequency one.
struct RumblePattern {
    float leftStrength;
    int32_t leftFrames;
    float leftDelta;
    float leftDeltaDelta;
    float rightStrength;
    int32_t rightFrames;
    float rightDelta;
    float rightDeltaDelta;
};
static_assert(sizeof(RumblePattern) == 32, "eight 32-bit fields");

extern RumblePattern vib360Data[16];            // the patterns the world asks for by number through vib
extern RumblePattern currentGamePadVibration;   // the pattern running now
extern float oldLeftStrength, oldRightStrength; // the strengths last sent

// What the read and the rumble ask of the pad. In the game these are SDL's calls on the open pad; tests put a
// scripted pad and a rumble sink in their place.
struct PadDevice {
    int16_t (*axis)(SDL_GameControllerAxis axis);
    uint8_t (*button)(SDL_GameControllerButton button);
    void (*rumble)(uint16_t low, uint16_t high, uint32_t durationMs);
};
extern PadDevice padDevice;
// SDL's calls on the open pad (nothing happens without one).
extern const PadDevice SDL_PAD_DEVICE;

// Fills the 16 rumble patterns (the input step's start-up).
void inputInitRumble();
// Opens the pad of the device index and chooses its glyphs; a pad already open keeps its place.
void inputOpenController(int deviceIndex);
// Chooses the glyph set and the controller picture from the pad's USB vendor and product numbers (or the
// forced glyph set), and the rumble scale that goes with them.
void inputIdentifyController(uint16_t vendor, uint16_t product);
// Stops the rumble and closes the open pad; the keyboard drives the game from here.
void inputCloseController();
// Reads the open pad into in_cur and the menu keys.
void inputGameController();
// One step of the rumble motors.
void DoHapticLeftRight();
// The rumble turned off in the settings: the motors stop and the requests are dropped, so none fires later.
void inputStopRumble();
// 1 when confirm lies on the east button, else 0.
int inputSwapAB();
// The glyph set to draw: 0 keyboard, 1 Xbox-style, 2 Nintendo-style, 3 PlayStation-style, 4 PlayStation-style
// with confirm and cancel swapped.
int inputGetGlyphIndex();
void setVibData(int pattern, int32_t leftFrames, int32_t rightFrames, float leftStrength, float leftDelta,
                float leftDeltaDelta, float rightStrength, float rightDelta, float rightDeltaDelta);

// The eight-way direction of a stick's angle value a = trunc(atan2(y, x) / 2 pi x 256): the left stick's
// uneven sectors, and the right stick's equal ones.
void stickSectorLeft(int32_t a, int32_t* x, int32_t* y);
void stickSectorRight(int32_t a, int32_t* x, int32_t* y);
// The angle value of a stick position.
int32_t stickAngle(float x, float y);
