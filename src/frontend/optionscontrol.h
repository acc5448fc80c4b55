// The control options page: the pad's attack and jump buttons, rumble and dead zone, the ten keys, and the pad's
// and the keys' defaults; a binding is changed by capturing the next key or pad button.
#pragma once
#include <cstdint>

enum ControlOptionsItem : int32_t {
    COPT_PAD_ATTACK = 0,
    COPT_PAD_JUMP = 1,
    COPT_RUMBLE = 2,
    COPT_DEADZONE = 3,
    COPT_PAD_DEFAULTS = 4,
    COPT_KEY_MOVE_UP = 5,
    COPT_KEY_MOVE_DOWN = 6,
    COPT_KEY_MOVE_LEFT = 7,
    COPT_KEY_MOVE_RIGHT = 8,
    COPT_KEY_DEFAULTS = 9,
    COPT_KEY_ATTACK = 10,
    COPT_KEY_JUMP = 11,
    COPT_KEY_LOOK_UP = 12,
    COPT_KEY_LOOK_DOWN = 13,
    COPT_KEY_LOOK_LEFT = 14,
    COPT_KEY_LOOK_RIGHT = 15,
};
constexpr int CONTROL_OPTIONS_ITEMS = 16;

extern int32_t opContIndex;                       // the slot, kept between visits (12 at program start)
extern int32_t redInArray[CONTROL_OPTIONS_ITEMS]; // the slots sharing their binding with another, per drawn frame

// Marks in redInArray the bindings used twice: the two pad buttons, and any keys among slots 5..15.
void optionsMarkDuplicates();
