// The player-name entry.
#include "frontend/nameentry.h"

#include "audio/sound.h"
#include "shell/config.h"
#include "shell/input.h"
#include "shell/inputstate.h"

#include <SDL2/SDL.h>

#include <cstring>

char STM_NAME_OLD[256];

namespace {

// The length of the valid UTF-8 character starting at s (at most 4 bytes, no overlong form, no surrogate,
// nothing above U+10FFFF), or 0 when the bytes there are no such character.
size_t utf8CharLength(const unsigned char* s)
{
    unsigned char c = s[0];
    if (c >= 0x20 && c < 0x7F)
        return 1;
    size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (n == 0)
        return 0; // a control character, a stray continuation byte or a lead byte no character has
    for (size_t i = 1; i < n; i++)
        if ((s[i] & 0xC0) != 0x80)
            return 0;
    if ((c == 0xE0 && s[1] < 0xA0) || (c == 0xED && s[1] > 0x9F) || (c == 0xF0 && s[1] < 0x90) ||
        (c == 0xF4 && s[1] > 0x8F))
        return 0;
    return n;
}

void endEntry()
{
    SDL_StopTextInput();
    if (strcmp(STM_NAME, STM_NAME_OLD) != 0)
        saveConfig();
}

} // namespace

size_t nameTextToAppend(const char* text, size_t used, size_t size, char* out)
{
    size_t room = used + 1 < size ? size - 1 - used : 0;
    size_t n = 0;
    for (const unsigned char* p = (const unsigned char*)text; *p;) {
        size_t len = utf8CharLength(p);
        if (len == 0) {
            p++; // a byte that starts no valid character is left out
            continue;
        }
        if (n + len > room)
            break;
        memcpy(out + n, p, len);
        n += len;
        p += len;
    }
    out[n] = '\0';
    return n;
}

size_t nameWithoutLastCharacter(const char* name)
{
    size_t n = strlen(name);
    if (n == 0)
        return 0;
    // Back over continuation bytes to the character's first byte.
    size_t i = n - 1;
    while (i > 0 && ((unsigned char)name[i] & 0xC0) == 0x80 && n - i < 4)
        i--;
    return i;
}

void startNameInput()
{
    memcpy(STM_NAME_OLD, STM_NAME, sizeof STM_NAME_OLD);
    NAMEINPUT_FLAG = 1;
    NAME_STRING[0] = '\0';
    NAME_EDIT_STRING_IND = 0;
    SDL_StartTextInput();
}

int32_t updateSCNameInput()
{
    bool accept = menuAcceptFlag != 0, cancel = menuCancelFlag != 0;
    if (NAMEINPUT_KEY == 8) {
        STM_NAME[nameWithoutLastCharacter(STM_NAME)] = '\0';
        NAMEINPUT_KEY = 0;
    }
    if (NAMEINPUT_KEY == 13 || accept) {
        if (STM_NAME[0] == '\0') {
            playSound[SND_MENU_BLOCKED] = 1; // a board entry needs a name
            NAMEINPUT_KEY = 0;
            return 1;
        }
        endEntry();
        return 0;
    }
    if (NAMEINPUT_KEY == 27 || cancel) {
        memcpy(STM_NAME, STM_NAME_OLD, sizeof STM_NAME_OLD);
        STM_NAME[sizeof STM_NAME - 1] = '\0';
        endEntry();
        return 0;
    }
    size_t used = strlen(STM_NAME);
    char add[NAME_STRING_SIZE];
    nameTextToAppend(NAME_STRING, used, sizeof STM_NAME, add);
    memcpy(STM_NAME + used, add, strlen(add) + 1);
    return 1;
}
