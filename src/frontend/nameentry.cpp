// The player's name typed in. The text drawing knows one-, two- and three-byte characters only, and the name is
// written to config.txt and the boards: so only whole characters it can draw are taken, up to 255 bytes.
#include "frontend/nameentry.h"

#include "shell/config.h"
#include "shell/input.h"
#include "shell/inputstate.h"

#include <SDL2/SDL.h>

#include <cstring>

char STM_NAME_OLD[256] = "Player1";

namespace {

// The length of the valid character of at most three bytes starting at s, or 0 when it is none the name may
// hold: a stray continuation byte, a four-byte character, an overlong form, a surrogate, a control character.
int characterLength(const unsigned char* s)
{
    unsigned char c = s[0];
    if (c < 0x80)
        return c >= 0x20 && c != 0x7F ? 1 : 0;
    if ((c & 0xE0) == 0xC0) {
        if ((s[1] & 0xC0) != 0x80)
            return 0;
        uint32_t code = ((c & 0x1Fu) << 6) | (s[1] & 0x3Fu);
        return code >= 0xA0 ? 2 : 0; // below 0x80 overlong, 0x80..0x9F the C1 controls
    }
    if ((c & 0xF0) == 0xE0) {
        if ((s[1] & 0xC0) != 0x80 || (s[2] & 0xC0) != 0x80)
            return 0;
        uint32_t code = ((c & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
        return code >= 0x800 && (code < 0xD800 || code > 0xDFFF) ? 3 : 0;
    }
    return 0;
}

// How many bytes to skip over something characterLength refused: the lead byte with its continuation bytes.
int refusedLength(const unsigned char* s)
{
    int n = 1;
    while (s[n] && (s[n] & 0xC0) == 0x80 && n < 4)
        n++;
    return n;
}

} // namespace

void nameAppendText(char* name, int max, const char* text)
{
    size_t used = strlen(name);
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    while (*s) {
        int n = characterLength(s);
        if (n == 0) {
            s += refusedLength(s);
            continue;
        }
        if (used + (size_t)n > (size_t)max)
            break; // the name is full: the rest of the text is dropped
        memcpy(name + used, s, (size_t)n);
        used += (size_t)n;
        s += n;
    }
    name[used] = '\0';
}

void nameRemoveLast(char* name)
{
    size_t n = strlen(name);
    if (n == 0)
        return;
    n--;
    while (n > 0 && ((unsigned char)name[n] & 0xC0) == 0x80)
        n--;
    name[n] = '\0';
}

int32_t updateSCNameInput()
{
    bool accept = menuAcceptFlag != 0, cancel = menuCancelFlag != 0;
    if (NAMEINPUT_KEY == 8) {
        nameRemoveLast(STM_NAME);
        NAMEINPUT_KEY = 0;
    }
    if (NAMEINPUT_KEY == 13 || accept) {
        SDL_StopTextInput();
        return 0;
    }
    if (NAMEINPUT_KEY == 27 || cancel) {
        memcpy(STM_NAME, STM_NAME_OLD, sizeof STM_NAME);
        STM_NAME[sizeof STM_NAME - 1] = '\0';
        SDL_StopTextInput();
        return 0;
    }
    nameAppendText(STM_NAME, NAME_MAX_BYTES, NAME_STRING);
    return 1;
}
