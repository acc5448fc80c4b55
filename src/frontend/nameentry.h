// The player's name typed in: one update of the entry over the text the input step took in this step.
#pragma once
#include <cstdint>

// The name as it was when the entry started; escape or cancel puts it back.
extern char STM_NAME_OLD[256];
// The most bytes of text a name holds (STM_NAME and the boards carry 256 with the terminating zero).
constexpr int NAME_MAX_BYTES = 255;

// One update of the entry: the step's Backspace, Return, Escape, accept or cancel, then the text typed or pasted.
// 1 while the entry goes on, 0 once it has ended (the caller stores it in NAMEINPUT_FLAG).
int32_t updateSCNameInput();

// Appends to a name of at most max bytes the whole characters of text that are valid UTF-8 of one to three
// bytes, are no control characters and still fit; the rest is dropped, so the name stays drawable.
void nameAppendText(char* name, int max, const char* text);
// Removes the last character of a name (a lead byte and its continuation bytes); an empty name stays empty.
void nameRemoveLast(char* name);
