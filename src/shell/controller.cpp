// The game controller: one pad at CONTROLLER_INDEX, identified by its USB numbers for its glyphs and picture,
// read every step into the input record with eight-way sticks and a dead zone relative to a self-calibrating
// radius, and its two motors driven by the rumble patterns the world asks for.
#include "shell/controller.h"

#include "shell/config.h"
#include "shell/inputstate.h"
#include "shell/log.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

SDL_GameController* controller = nullptr;
int32_t controllerInstance = 0;
int32_t INPUT_TYPE = 0;
int32_t INPUT_GLYPHS = 0;
int32_t INPUT_CONTROLLER_GRAPHIC = 1;
float HAPTIC_MULTIPLIER = 2.0f;
float CalibRange[512];
int32_t inCurButton[8];
int32_t inOldButton[8];
int32_t inLastButton = 0;

RumblePattern vib360Data[16];
RumblePattern currentGamePadVibration;
float oldLeftStrength = 0.0f, oldRightStrength = 0.0f;

namespace {

int16_t sdlAxis(SDL_GameControllerAxis axis) { return SDL_GameControllerGetAxis(controller, axis); }
uint8_t sdlButton(SDL_GameControllerButton button) { return SDL_GameControllerGetButton(controller, button); }
void sdlRumble(uint16_t low, uint16_t high, uint32_t durationMs)
{
    if (controller)
        SDL_GameControllerRumble(controller, low, high, durationMs);
}

// ---- identification ----

constexpr int32_t ANY_PRODUCT = -1;
struct PadKind {
    uint16_t vendor;
    int32_t product1, product2; // the products of the row, or ANY_PRODUCT
    int32_t glyphs, graphic;
};
// The first row that matches; any other pad gets the Xbox-style glyphs and the general picture.
constexpr PadKind PAD_KINDS[] = {
    {0x2DC8, ANY_PRODUCT, ANY_PRODUCT, 1, 2}, // 8BitDo
    {0x057E, 0x2009, 0x0330, 1, 2},           // Nintendo Pro controllers
    {0x054C, 0x09CC, 0x05C4, 2, 3},           // DualShock 4
    {0x045E, 0x028E, 0x02A1, 0, 0},           // Xbox 360
};
constexpr int32_t OTHER_PAD_GLYPHS = 0, OTHER_PAD_GRAPHIC = 1;

// ---- reading ----

constexpr float AXIS_SCALE = 32767.0f;
constexpr int16_t TRIGGER_PRESSED_ABOVE = 3855;

// Where a stick's angle value falls: the last value of each sector and the direction it gives.
struct Sector {
    int32_t last;
    int32_t x, y;
};
// Up is 49 units wide and right 40, the diagonals about 24.
constexpr Sector LEFT_SECTORS[] = {
    {-113, -1, 0}, {-89, -1, -1}, {-40, 0, -1}, {-17, 1, -1},     {23, 1, 0},
    {47, 1, 1},    {79, 0, 1},    {104, -1, 1}, {INT_MAX, -1, 0},
};
constexpr Sector RIGHT_SECTORS[] = {
    {-113, -1, 0}, {-81, -1, -1}, {-49, 0, -1}, {-17, 1, -1},     {15, 1, 0},
    {47, 1, 1},    {79, 0, 1},    {111, -1, 1}, {INT_MAX, -1, 0},
};

template <size_t N>
void sectorOf(const Sector (&sectors)[N], int32_t a, int32_t* x, int32_t* y)
{
    for (const Sector& s : sectors)
        if (a <= s.last) {
            *x = s.x;
            *y = s.y;
            return;
        }
}

// A button of the pad: a face button or shoulder, or a trigger read from its axis.
struct PadButton {
    bool trigger;
    int code; // SDL_GameControllerButton, or SDL_GameControllerAxis for a trigger
};
// The bindings of IN_GP_JUMP and IN_GP_ATTACK: 0 A, 1 B, 2 X, 3 Y, 4 and 5 the shoulders, 6 and 7 the triggers.
constexpr PadButton BINDINGS[8] = {
    {false, SDL_CONTROLLER_BUTTON_A},
    {false, SDL_CONTROLLER_BUTTON_B},
    {false, SDL_CONTROLLER_BUTTON_X},
    {false, SDL_CONTROLLER_BUTTON_Y},
    {false, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    {false, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {true, SDL_CONTROLLER_AXIS_TRIGGERLEFT},
    {true, SDL_CONTROLLER_AXIS_TRIGGERRIGHT},
};

uint32_t held(const PadButton& b)
{
    if (b.trigger)
        return padDevice.axis(static_cast<SDL_GameControllerAxis>(b.code)) > TRIGGER_PRESSED_ABOVE ? 1 : 0;
    return padDevice.button(static_cast<SDL_GameControllerButton>(b.code)) ? 1 : 0;
}

uint32_t bindingHeld(int32_t binding) { return binding >= 0 && binding < 8 ? held(BINDINGS[binding]) : 0; }

// A stick's axes into its analog fields; the radius grows to the longest deflection seen. Returns the angle
// value, or INT_MIN inside the dead zone.
int32_t readStick(SDL_GameControllerAxis ax, SDL_GameControllerAxis ay, float* radius, float* xf, float* yf)
{
    float x = (float)padDevice.axis(ax) / AXIS_SCALE;
    float y = (float)padDevice.axis(ay) / AXIS_SCALE;
    *xf = x;
    *yf = y;
    float r2 = x * x + y * y;
    if (r2 > *radius * *radius)
        *radius = std::sqrt(r2);
    float dead = JOYSTICK_DEADZONE * *radius;
    return r2 > dead * dead ? stickAngle(x, y) : INT_MIN;
}

// The capture slots for rebinding: only the first held of them, in slot order, counts in a step.
void captureButtons(const PadButton& confirm, const PadButton& cancel)
{
    memcpy(inOldButton, inCurButton, sizeof inOldButton);
    memset(inCurButton, 0, sizeof inCurButton);
    const PadButton slots[8] = {confirm,     cancel,      BINDINGS[2], BINDINGS[3],
                                BINDINGS[4], BINDINGS[5], BINDINGS[6], BINDINGS[7]};
    for (int s = 0; s < 8; s++)
        if (held(slots[s])) {
            inCurButton[s] = 1;
            break;
        }
    for (int s = 0; s < 8; s++)
        if (inCurButton[s] && !inOldButton[s]) {
            inLastButton = s;
            break;
        }
}

// ---- rumble ----

float energy(const RumblePattern& p)
{
    return (float)p.leftFrames * p.leftStrength + (float)p.rightFrames * p.rightStrength;
}

// One step of one motor; returns its output.
float motorStep(float* strength, int32_t* frames, float* delta, float* deltaDelta)
{
    int32_t count = *frames;
    if (count > 0) {
        *strength += *delta;
        *delta += *deltaDelta;
        *frames = count - 1;
    }
    if (count <= 1) { // that was its last step, or it had none left
        *strength = *delta = *deltaDelta = 0.0f;
        *frames = 0;
        return 0.0f;
    }
    if (*strength < 0.0f)
        *strength = 0.0f;
    else if (*strength > 1.0f)
        *strength = 1.0f;
    return *strength;
}

uint16_t motorValue(float strength) { return (uint16_t)(int32_t)(strength * 32767.0f * HAPTIC_MULTIPLIER); }

// The motors run for the steps the pattern has left and a little more, so a stall (a level load, a video) or a
// pad that misses the next change cannot leave them running.
constexpr uint32_t RUMBLE_MS_PER_STEP = 17, RUMBLE_MS_SPARE = 50;

} // namespace

const PadDevice SDL_PAD_DEVICE = {sdlAxis, sdlButton, sdlRumble};
PadDevice padDevice = SDL_PAD_DEVICE;

void stickSectorLeft(int32_t a, int32_t* x, int32_t* y) { sectorOf(LEFT_SECTORS, a, x, y); }
void stickSectorRight(int32_t a, int32_t* x, int32_t* y) { sectorOf(RIGHT_SECTORS, a, x, y); }
int32_t stickAngle(float x, float y) { return (int32_t)(std::atan2(y, x) / 6.2831855f * 256.0f); }

void setVibData(int pattern, int32_t leftFrames, int32_t rightFrames, float leftStrength, float leftDelta,
                float leftDeltaDelta, float rightStrength, float rightDelta, float rightDeltaDelta)
{
    if (pattern < 0 || pattern >= 16)
        return;
    vib360Data[pattern] = {leftStrength,  leftFrames,  leftDelta,  leftDeltaDelta,
                           rightStrength, rightFrames, rightDelta, rightDeltaDelta};
}

void inputInitRumble()
{
    struct Row {
        float leftStrength;
        int32_t leftFrames;
        float rightStrength;
        int32_t rightFrames;
    };
    // Pattern 1's right strength is 0.25 on a Nintendo-style pad (set when the pad is identified).
    constexpr Row PATTERNS[16] = {
        {1.0f, 30, 0.25f, 90}, {0.0f, 0, 0.5f, 7},   {1.0f, 30, 1.0f, 30}, {0.6f, 15, 0.4f, 15},
        {0.0f, 0, 0.1f, 3},    {0.1f, 3, 0.1f, 3},   {0.3f, 15, 0.0f, 0},  {0.0f, 0, 0.4f, 15},
        {0.0f, 0, 0.7f, 15},   {0.5f, 15, 0.0f, 0},  {1.0f, 30, 1.0f, 10}, {1.0f, 30, 1.0f, 10},
        {0.0f, 0, 1.0f, 15},   {0.5f, 40, 0.5f, 40}, {0.7f, 20, 0.7f, 7},  {0.4f, 10, 0.4f, 5},
    };
    for (int k = 0; k < 16; k++) {
        const Row& r = PATTERNS[k];
        setVibData(k, r.leftFrames, r.rightFrames, r.leftStrength, 0.0f, 0.0f, r.rightStrength, 0.0f, 0.0f);
    }
    currentGamePadVibration = {};
    oldLeftStrength = oldRightStrength = 0.0f;
}

void inputIdentifyController(uint16_t vendor, uint16_t product)
{
    if (INPUT_FORCEGLYPHS >= 0) {
        INPUT_GLYPHS = INPUT_FORCEGLYPHS;
        INPUT_CONTROLLER_GRAPHIC = INPUT_FORCEGLYPHS < 3 ? INPUT_FORCEGLYPHS + 1 : 0;
    } else {
        INPUT_GLYPHS = OTHER_PAD_GLYPHS;
        INPUT_CONTROLLER_GRAPHIC = OTHER_PAD_GRAPHIC;
        for (const PadKind& k : PAD_KINDS)
            if (vendor == k.vendor && (k.product1 == ANY_PRODUCT || product == k.product1 || product == k.product2)) {
                INPUT_GLYPHS = k.glyphs;
                INPUT_CONTROLLER_GRAPHIC = k.graphic;
                break;
            }
    }
    // A Nintendo-style pad's motors are stronger: half the scale, and a gentler pattern 1.
    bool nintendo = INPUT_GLYPHS == 1;
    HAPTIC_MULTIPLIER = nintendo ? 1.0f : 2.0f;
    vib360Data[1].rightStrength = nintendo ? 0.25f : 0.5f;
}

void inputOpenController(int deviceIndex)
{
    // A second pad reported while one is open would replace the handle and leak it, and the first pad's
    // removal would no longer be recognised.
    if (controller)
        return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad)
        return;
    controller = pad;
    controllerInstance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    inputIdentifyController(SDL_GameControllerGetVendor(pad), SDL_GameControllerGetProduct(pad));
    char* mapping = SDL_GameControllerMapping(pad);
    logmsg("USING CONTROLLER:", mapping ? mapping : "");
    printf("USING CONTROLLER: %s\n", mapping ? mapping : "");
    SDL_free(mapping);
    INPUT_TYPE = 1;
}

void inputCloseController()
{
    if (oldLeftStrength != 0.0f || oldRightStrength != 0.0f)
        padDevice.rumble(0, 0, 0);
    currentGamePadVibration = {};
    oldLeftStrength = oldRightStrength = 0.0f;
    if (controller)
        SDL_GameControllerClose(controller);
    controller = nullptr;
    controllerInstance = 0;
}

void inputGameController()
{
    InputState* in = in_cur;
    const PadButton south = {false, SDL_CONTROLLER_BUTTON_A}, east = {false, SDL_CONTROLLER_BUTTON_B};
    const PadButton& confirm = inputSwapAB() ? east : south;
    const PadButton& cancel = inputSwapAB() ? south : east;

    in->start = padDevice.button(SDL_CONTROLLER_BUTTON_START) ? 1 : 0;
    in->back = padDevice.button(SDL_CONTROLLER_BUTTON_BACK) ? 1 : 0;
    in->guide = padDevice.button(SDL_CONTROLLER_BUTTON_GUIDE) ? 1 : 0;

    int32_t a = readStick(SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, &CalibRange[CALIB_LEFT], &in->moveXf,
                          &in->moveYf);
    if (a != INT_MIN)
        stickSectorLeft(a, &in->moveX, &in->moveY);

    // The D-pad overrides the stick, axis by axis.
    if (padDevice.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) {
        in->moveX = -1;
        in->moveXf = -1.0f;
    } else if (padDevice.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) {
        in->moveX = 1;
        in->moveXf = 1.0f;
    }
    if (padDevice.button(SDL_CONTROLLER_BUTTON_DPAD_UP)) {
        in->moveY = -1;
        in->moveYf = -1.0f;
    } else if (padDevice.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) {
        in->moveY = 1;
        in->moveYf = 1.0f;
    }

    // One radius for the right stick whatever the left stick does: its dead zone needs only the longest
    // deflection seen.
    int32_t b = readStick(SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY, &CalibRange[CALIB_RIGHT], &in->lookXf,
                          &in->lookYf);
    if (b != INT_MIN)
        stickSectorRight(b, &in->lookX, &in->lookY);

    in->jump = bindingHeld(inArray[IN_GP_JUMP]);
    in->attack = bindingHeld(inArray[IN_GP_ATTACK]);

    menuAccept |= (int32_t)held(confirm);
    menuOther |= (int32_t)held(BINDINGS[3]);
    menuCancel |= (int32_t)held(cancel);
    menuEscape |= (int32_t)in->start;

    if (opCONT_IN_FLAG) {
        captureButtons(confirm, cancel);
    } else {
        // A confirm still held when the capture starts must not be taken as the new binding.
        inCurButton[0] = inOldButton[0] = 1;
    }
}

void DoHapticLeftRight()
{
    RumblePattern& p = currentGamePadVibration;
    for (int k = 0; k < 16; k++) {
        if (!vib[k])
            continue;
        if (energy(vib360Data[k]) > energy(p))
            p = vib360Data[k];
        vib[k] = 0;
    }
    float left = motorStep(&p.leftStrength, &p.leftFrames, &p.leftDelta, &p.leftDeltaDelta);
    float right = motorStep(&p.rightStrength, &p.rightFrames, &p.rightDelta, &p.rightDeltaDelta);
    if (left == oldLeftStrength && right == oldRightStrength)
        return;
    int32_t steps = p.leftFrames > p.rightFrames ? p.leftFrames : p.rightFrames;
    padDevice.rumble(motorValue(left), motorValue(right), (uint32_t)steps * RUMBLE_MS_PER_STEP + RUMBLE_MS_SPARE);
    oldLeftStrength = p.leftStrength;
    oldRightStrength = p.rightStrength;
}

void inputStopRumble()
{
    memset(vib, 0, sizeof vib);
    currentGamePadVibration = {};
    if (oldLeftStrength != 0.0f || oldRightStrength != 0.0f)
        padDevice.rumble(0, 0, 0);
    oldLeftStrength = oldRightStrength = 0.0f;
}

int inputSwapAB() { return INPUT_GLYPHS == 1 || (INPUT_GLYPHS == 2 && INPUT_GLYPHREGION == 1) ? 1 : 0; }

int inputGetGlyphIndex()
{
    if (INPUT_TYPE == 0)
        return 0;
    return INPUT_GLYPHS + 1 + (INPUT_GLYPHS == 2 && INPUT_GLYPHREGION == 1 ? 1 : 0);
}
