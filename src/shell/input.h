// The input step: events, the keyboard record, menu keys and edges, text entry and binding capture,
// merged with the controller into the per-step input record.
#pragma once
#include "shell/inputstate.h"

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>

// in_kb_cur is the keyboard record, changed only by key events; in_kb_old is a copy of it taken at the
// start of each step.
extern InputState in_kb_data[2];
extern InputState* in_kb_cur;
extern InputState* in_kb_old;

// Keyboard direction flags of the four move bindings; they persist across steps.
extern int32_t leftFlag, rightFlag, upFlag, downFlag;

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

// Binding capture: while the controls screen sets opCONT_IN_FLAG (shell/inputstate.h), a key that has a picture
// goes into inLastKey.
extern int32_t inLastKey;
// The key picture position 0..60 of a key code's low byte, or -1.
extern const std::array<int32_t, 256> scanToPos;
// The picture position of a whole key code, or -1: the low byte's entry, but only for the key that
// entry is drawn for, so CapsLock or F13 never pass for "9" or "e".
int32_t inputKeyPos(int32_t key);

// The controller read of the step. Tests put a scripted pad in its place.
extern void (*inputReadController)();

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
// "inputdump.bin" in the working folder: the whole input state, 636 bytes.
void dumpInput();
