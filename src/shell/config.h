// The settings and their file "config.txt". Each setting is a global named like its key; DEBUG_FLAG is
// declared by the log (shell/log.h), which it switches.
#pragma once
#include <cstdint>

extern char STM_NAME[256]; // key NAME, stored as hexadecimal
extern int32_t LANGUAGE;
extern int32_t FIT_TO_SCREEN;
extern int32_t FULLSCREEN; // 4097 in memory when full-screen (the desktop full-screen window flag)
extern int32_t SCREEN_X;
extern int32_t SCREEN_Y;
extern int32_t VSYNCH_FLAG;
extern int32_t SHADER_FLAG;
extern int32_t DRAW_PAPER_TEXTURE;
extern int32_t MS_60;
extern int32_t DO_RUMBLE;
extern int32_t SOUND_FLAG;
extern int32_t PARALLAX_FLAG;
extern int32_t MAX_TEXTURE_SIZE;
extern int32_t RESTART_WARNING_FLAG;
extern float SND_MUSIC_VOL;
extern float SND_SFX_VOL;
extern int32_t CONTROLLER_INDEX;
extern float JOYSTICK_DEADZONE;
extern int32_t LEFT_STICK_X_AXIS;
extern int32_t LEFT_STICK_Y_AXIS;
extern int32_t RIGHT_STICK_X_AXIS;
extern int32_t RIGHT_STICK_Y_AXIS;
extern int32_t JOYSTICK_PAUSE_BUTTON;
extern int32_t INPUT_FORCEGLYPHS;
extern int32_t INPUT_GLYPHREGION;
extern int32_t WAIT_TIME_DELAY; // sixths of a millisecond taken off the frame period
extern int32_t FORCE_30FPS;
extern int32_t FORCE_SUPERSAMPLE;
extern int32_t FMOD_DRIVER_ID;

// The sizes the window can work with: below these the game cannot be shown, above the largest side no GL driver
// draws a whole window (its capture target is a texture of the window's size).
constexpr int32_t SCREEN_X_LOW = 320;
constexpr int32_t SCREEN_Y_LOW = 180;
constexpr int32_t SCREEN_SIDE_HIGH = 16384;
// The smallest texture edge the image loader shrinks pictures to.
constexpr int32_t TEXTURE_EDGE_LOW = 64;
// WAIT_TIME_DELAY's sixths of a millisecond: the most the debug keys set and the limiter takes.
constexpr int32_t WAIT_TIME_DELAY_MAX = 288;

// Not keys, but written or read with them.
extern char LANG_DIR[1024];     // "Content/%d/" of LANGUAGE
extern int32_t STANDALONE_FLAG; // 1: both writers emit the NAME line
extern int32_t SHOW_FPS;

// The binding slots of inArray, each also a key of config.txt; slots 2, 3, 4 and 9 hold no binding (-1).
enum : int {
    IN_GP_ATTACK = 0,
    IN_GP_JUMP = 1,
    IN_KB_M_UP = 5,
    IN_KB_M_DN = 6,
    IN_KB_M_LF = 7,
    IN_KB_M_RT = 8,
    IN_KB_ATTACK = 10,
    IN_KB_JUMP = 11,
    IN_KB_C_UP = 12,
    IN_KB_C_DN = 13,
    IN_KB_C_LF = 14,
    IN_KB_C_RT = 15,
    IN_SLOTS = 16,
};
extern int32_t inArray[IN_SLOTS];

void initConfig();
void saveConfig();

// Puts every setting back to its built-in default (tests).
void configResetDefaults();
