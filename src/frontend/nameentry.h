// The player-name entry shared by the results page and the options: typed and pasted text goes onto STM_NAME
// until Return or accept keeps it, or Escape or cancel restores the name it started from.
#pragma once
#include <cstddef>
#include <cstdint>

extern char STM_NAME_OLD[256]; // the name when the entry started

// Starts an entry: the name kept to restore, the input step's text hand-off emptied, text input on.
void startNameInput();
// One update while NAMEINPUT_FLAG is set: 1 while the entry goes on, 0 when it has ended (its caller stores the
// result in NAMEINPUT_FLAG). An empty name is refused and the entry goes on; a changed name is saved to
// config.txt when the entry ends.
int32_t updateSCNameInput();

// The bytes of text to append onto a name of `used` bytes in a buffer of `size`: only whole, valid UTF-8
// characters, as many as fit with the terminator; written into out (at least size bytes), its length returned.
size_t nameTextToAppend(const char* text, size_t used, size_t size, char* out);
// The length of name without its last character (an empty name stays empty).
size_t nameWithoutLastCharacter(const char* name);
