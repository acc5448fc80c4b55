// The input step: events, the keyboard record, menu keys and edges, text entry and binding capture,
// merged with the controller into the per-step input record.
#pragma once
#include <SDL2/SDL.h>

#include <array>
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
// previous step's. in_kb_cur is the keyboard record, changed only by key events; in_kb_old is a copy
// of it taken at the start of each step.
extern InputState in_data[2];
extern InputState* in_cur;
extern InputState* in_old;
extern InputState in_kb_data[2];
extern InputState* in_kb_cur;
extern InputState* in_kb_old;

// Keyboard direction flags of the four move bindings; they persist across steps.
extern int32_t leftFlag, rightFlag, upFlag, downFlag;

// Menu keys: held in this step, the previous step's value, steps held (auto-repeat) and edges.
extern int32_t menuUp, menuDown, menuLeft, menuRight, menuAccept, menuCancel, menuEscape, menuOther;
extern int32_t menuUpOld, menuDownOld, menuLeftOld, menuRightOld;
extern int32_t menuAcceptOld, menuCancelOld, menuEscapeOld, menuOtherOld;
extern int32_t menuUpTimer, menuDownTimer, menuLeftTimer, menuRightTimer;
extern int32_t menuAcceptFlag, menuCancelFlag, menuEscapeFlag, menuOtherFlag, menuLeftFlag, menuRightFlag;

extern int32_t gameFocused; // the window has the input focus

// Text entry of the player's name (the name-entry screen sets NAMEINPUT_FLAG and consumes NAME_STRING
// and NAMEINPUT_KEY in the same step).
enum : int { NAME_STRING_SIZE = 1024 };
extern int32_t NAMEINPUT_FLAG;
extern int32_t NAMEINPUT_ENTER_FLAG;            // 0 while an input-method composition runs
extern int32_t NAMEINPUT_KEY;                   // 13, 27 or 8 for Return, Escape or Backspace in this step, else 0
extern uint32_t NAMEINPUT_TIME;                 // timestamp of the last text event taken
extern char NAME_STRING[NAME_STRING_SIZE];      // text typed or pasted in this step
extern char NAME_EDIT_STRING[NAME_STRING_SIZE]; // the composition
extern int32_t NAME_EDIT_STRING_IND;            // where the composition is copied in (set by the screen)

// Binding capture: while the controls screen sets opCONT_IN_FLAG, a key that has a picture goes into
// inLastKey.
extern int32_t opCONT_IN_FLAG;
extern int32_t inLastKey;
// The key picture position 0..60 of a key code's low byte, or -1.
extern const std::array<int32_t, 256> scanToPos;
// The picture position of a whole key code, or -1: the low byte's entry, but only for the key that
// entry is drawn for, so CapsLock or F13 never pass for "9" or "e".
int32_t inputKeyPos(int32_t key);

// The controller read and the checkpoint request carried out in the step. Tests put scripted
// sources in their place.
extern void (*inputReadController)();
extern int32_t (*inputCheckPoint)();

void inputInit();
void inputCleanup();
// One input step.
void input();
// Clears every menu value, the rumble requests, the button capture and all four input records.
void nukeInput();
// The handling common to every event.
void commonInput(const SDL_Event& event);
void menuInputTop();
void menuInputBottom();
