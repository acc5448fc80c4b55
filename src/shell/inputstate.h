// The input of one step as the world, the camera, the screens and the tutorial read it: the input record, the
// menu keys and the rumble requests. Nothing of SDL is needed to read it.
#pragma once
#include <cstdint>

// The input of one step. The world reads the integer fields; every float is replaced by its integer
// at the end of the step, so no analog magnitude reaches the game.
struct InputState {
    uint32_t start; // controller START held; ORed into menuEscape (pause)
    uint32_t back;  // controller BACK held
    uint32_t guide; // controller GUIDE held
    int32_t moveX;  // -1 left, 0, +1 right
    float moveXf;
    int32_t moveY; // -1 up, 0, +1 down
    float moveYf;
    int32_t reservedA[2];
    int32_t lookX; // camera look -1 left, 0, +1 right
    float lookXf;
    int32_t lookY; // camera look -1 up, 0, +1 down
    float lookYf;
    int32_t reservedB[8];
    uint32_t jump;   // jump held
    uint32_t attack; // attack held
};
static_assert(sizeof(InputState) == 92, "23 fields of 32 bits, as the input dump writes them");

// in_cur is this step's merged record (read by the girl, the camera and the gallery), in_old the
// previous step's.
extern InputState in_data[2];
extern InputState* in_cur;
extern InputState* in_old;

// Menu keys: held in this step, the previous step's value, steps held (auto-repeat) and edges.
extern int32_t menuUp, menuDown, menuLeft, menuRight, menuAccept, menuCancel, menuEscape, menuOther;
extern int32_t menuUpOld, menuDownOld, menuLeftOld, menuRightOld;
extern int32_t menuAcceptOld, menuCancelOld, menuEscapeOld, menuOtherOld;
extern int32_t menuUpTimer, menuDownTimer, menuLeftTimer, menuRightTimer;
extern int32_t menuAcceptFlag, menuCancelFlag, menuEscapeFlag, menuOtherFlag, menuLeftFlag, menuRightFlag;

// The controls screen's binding capture: while it is set, the input step captures the next key and the next pad
// button.
extern int32_t opCONT_IN_FLAG;

// Rumble requests of this step, by pattern: the world sets entry k to ask for pattern k.
extern int32_t vib[16];
