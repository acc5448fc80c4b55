// The input step: drains the events, keeps the keyboard record, merges it with the controller into
// in_cur, carries out the checkpoint request, records or plays back, computes the menu edges; and the
// input dump.
#include "shell/input.h"

#include "shell/config.h"
#include "shell/controller.h"
#include "shell/filedata.h"
#include "shell/gamestate.h"
#include "shell/hooks.h"
#include "shell/limiter.h"
#include "shell/log.h"
#include "shell/replay.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

InputState in_kb_data[2];
InputState* in_kb_old = &in_kb_data[0];
InputState* in_kb_cur = &in_kb_data[1];

int32_t leftFlag, rightFlag, upFlag, downFlag;

int32_t gameFocused = 1;

int32_t NAMEINPUT_FLAG = 0;
int32_t NAMEINPUT_ENTER_FLAG = 1;
int32_t NAMEINPUT_KEY = 0;
uint32_t NAMEINPUT_TIME = 0;
char NAME_STRING[NAME_STRING_SIZE];
char NAME_EDIT_STRING[NAME_STRING_SIZE];
int32_t NAME_EDIT_STRING_IND = 0;

int32_t inLastKey = 0;

namespace {

// The key pictures of the controls screen: a bindable key and its position in the picture sheet.
struct KeyPicture {
    int32_t key;
    int32_t pos;
};

constexpr KeyPicture keyPictures[] = {
    {SDLK_TAB, 53},
    {SDLK_RETURN, 21},
    {SDLK_ESCAPE, 22},
    {SDLK_SPACE, 50},
    {SDLK_ASTERISK, 37},
    {SDLK_PLUS, 1},
    {SDLK_MINUS, 51},
    {SDLK_PERIOD, 15},
    {SDLK_SLASH, 17},
    {SDLK_0, 5},
    {SDLK_1, 6},
    {SDLK_2, 7},
    {SDLK_3, 8},
    {SDLK_4, 9},
    {SDLK_5, 10},
    {SDLK_6, 11},
    {SDLK_7, 12},
    {SDLK_8, 13},
    {SDLK_9, 14},
    {SDLK_INSERT, 28},
    {SDLK_HOME, 26},
    {SDLK_PAGEUP, 42},
    {SDLK_END, 20},
    {SDLK_PAGEDOWN, 41},
    {SDLK_RIGHT, 45},
    {SDLK_LEFT, 32},
    {SDLK_DOWN, 18},
    {SDLK_UP, 55},
    {SDLK_a, 0},
    {SDLK_b, 2},
    {SDLK_c, 3},
    {SDLK_d, 4},
    {SDLK_e, 19},
    {SDLK_f, 23},
    {SDLK_g, 24},
    {SDLK_h, 25},
    {SDLK_i, 27},
    {SDLK_j, 29},
    {SDLK_k, 30},
    {SDLK_l, 31},
    {SDLK_m, 36},
    {SDLK_n, 38},
    {SDLK_o, 39},
    {SDLK_p, 40},
    {SDLK_q, 43},
    {SDLK_r, 44},
    {SDLK_s, 49},
    {SDLK_t, 52},
    {SDLK_u, 54},
    {SDLK_v, 56},
    {SDLK_w, 57},
    {SDLK_x, 58},
    {SDLK_y, 59},
    {SDLK_z, 60},
    {SDLK_DELETE, 16},
    {SDLK_LCTRL, 34},
    {SDLK_LSHIFT, 35},
    {SDLK_LALT, 33},
    {SDLK_RCTRL, 47},
    {SDLK_RSHIFT, 48},
    {SDLK_RALT, 46},
    {250, 0},
    {251, 0},
    {252, 0},
    {253, 0},
    {254, 0},
    {255, 0},
};

constexpr std::array<int32_t, 256> buildScanToPos()
{
    std::array<int32_t, 256> t{};
    for (int32_t& v : t)
        v = -1;
    for (const KeyPicture& k : keyPictures)
        t[(size_t)(k.key & 0xFF)] = k.pos;
    return t;
}

// The debug replay starts after the step that saw its key, so that its first byte is played in the
// first step the world runs.
bool debugReplayPending = false;

void readOpenController()
{
    if (controller)
        inputGameController();
}

// Bytes of text that fit in room bytes without splitting a UTF-8 character.
size_t utf8Fit(const char* text, size_t room)
{
    size_t n = strlen(text);
    if (n <= room)
        return n;
    n = room;
    while (n > 0 && ((unsigned char)text[n] & 0xC0) == 0x80)
        n--;
    return n;
}

// Appends text to a name buffer, cut on a character boundary so the buffer never overruns.
void appendName(char* dest, const char* text)
{
    size_t used = strlen(dest);
    size_t n = utf8Fit(text, NAME_STRING_SIZE - 1 - used);
    memcpy(dest + used, text, n);
    dest[used + n] = '\0';
}

void startDebugReplay()
{
    // A missing or refused file starts nothing: the last recording in memory is not the one asked for.
    if (!playbackLoad() || !decodeRecording())
        return;
    GAME_STATE = GAME_STATE_REPLAY;
    gameHooks.startLevel(RawInputLevel, 1);
}

void commonKeyDown(const SDL_KeyboardEvent& key)
{
    SDL_Keycode sym = key.keysym.sym;
    switch (sym) {
    case SDLK_RETURN:
        if (!(NAMEINPUT_FLAG && !NAMEINPUT_ENTER_FLAG))
            menuAccept = 1;
        break;
    case SDLK_SPACE:
        if (!NAMEINPUT_FLAG)
            menuAccept = 1;
        break;
    case SDLK_ESCAPE:
        menuCancel = 1;
        menuEscape = 1;
        break;
    case SDLK_UP: menuUp = 1; break;
    case SDLK_DOWN: menuDown = 1; break;
    case SDLK_LEFT: menuLeft = 1; break;
    case SDLK_RIGHT: menuRight = 1; break;
    case SDLK_LSHIFT:
        menuOther = 1;
        if (DEBUG_FLAG)
            SHOW_FPS = !SHOW_FPS;
        break;
    case SDLK_F2:
        if (DEBUG_FLAG)
            SHOW_FPS = !SHOW_FPS;
        break;
    case SDLK_F3:
        if (DEBUG_FLAG) {
            VSYNCH_FLAG = !VSYNCH_FLAG;
            gameHooks.swapIntervalChanged();
        }
        break;
    case SDLK_F4: {
        // The modifiers come from the event, and the lock keys do not count: Alt+F4 quits with
        // NumLock or CapsLock on.
        int mod = key.keysym.mod & ~(KMOD_NUM | KMOD_CAPS | KMOD_MODE | KMOD_SCROLL);
        if (mod == KMOD_LALT || mod == KMOD_RALT)
            GAME_STATE = GAME_STATE_QUIT;
        break;
    }
    case SDLK_F5:
        if (DEBUG_FLAG && WAIT_TIME_DELAY > 0)
            WAIT_TIME_DELAY--;
        break;
    case SDLK_F6:
        if (DEBUG_FLAG && WAIT_TIME_DELAY < WAIT_TIME_DELAY_MAX)
            WAIT_TIME_DELAY++;
        break;
    case SDLK_F7:
        if (DEBUG_FLAG) {
            encodeRecording();
            playbackSave();
        }
        break;
    case SDLK_F8:
        if (DEBUG_FLAG && gameHooks.debugReplayAllowed())
            debugReplayPending = true;
        break;
    case SDLK_F10: gameHooks.toggleFullScreen(); break;
    default: break;
    }
}

// The key bindings: the first matching binding applies, on key-down and key-up alike.
void bindings(const SDL_KeyboardEvent& key)
{
    int32_t sym = key.keysym.sym;
    bool down = key.type == SDL_KEYDOWN;
    int32_t v = down ? 1 : 0;
    InputState* kb = in_kb_cur;
    if (sym == inArray[IN_KB_M_LF])
        leftFlag = v;
    else if (sym == inArray[IN_KB_M_RT])
        rightFlag = v;
    else if (sym == inArray[IN_KB_M_UP])
        upFlag = v;
    else if (sym == inArray[IN_KB_M_DN])
        downFlag = v;
    else if (sym == inArray[IN_KB_C_LF]) {
        kb->lookX = down ? -1 : 0;
        kb->lookXf = down ? -1.0f : 0.0f;
    } else if (sym == inArray[IN_KB_C_RT]) {
        kb->lookX = v;
        kb->lookXf = (float)v;
    } else if (sym == inArray[IN_KB_C_UP]) {
        kb->lookY = down ? -1 : 0;
        kb->lookYf = down ? -1.0f : 0.0f;
    } else if (sym == inArray[IN_KB_C_DN]) {
        kb->lookY = v;
        kb->lookYf = (float)v;
    } else if (sym == inArray[IN_KB_JUMP])
        kb->jump = (uint32_t)v;
    else if (sym == inArray[IN_KB_ATTACK])
        kb->attack = (uint32_t)v;
}

void capture(const SDL_KeyboardEvent& key)
{
    int32_t sym = key.keysym.sym;
    if (inputKeyPos(sym) < 0)
        return;
    inLastKey = sym;
    // Capturing Space or Return as a binding must not also confirm the screen.
    if (sym == SDLK_SPACE || sym == SDLK_RETURN) {
        menuAccept = 0;
        menuAcceptOld = 1;
        menuAcceptFlag = 0;
    }
}

void textEntry(const SDL_Event& e)
{
    if (e.type == SDL_KEYDOWN) {
        SDL_Keycode sym = e.key.keysym.sym;
        if (sym == SDLK_v && (e.key.keysym.mod & KMOD_CTRL)) {
            char* clip = SDL_GetClipboardText();
            if (clip) {
                appendName(NAME_STRING, clip);
                SDL_free(clip);
            }
        } else if (sym == SDLK_RETURN) {
            if (!NAMEINPUT_ENTER_FLAG)
                NAMEINPUT_ENTER_FLAG = 1; // Return only ends the composition
            else
                NAMEINPUT_KEY = 13;
        } else if (sym == SDLK_ESCAPE) {
            if (NAMEINPUT_ENTER_FLAG)
                NAMEINPUT_KEY = 27;
        } else if (sym == SDLK_BACKSPACE) {
            NAMEINPUT_KEY = 8;
        }
    } else if (e.type == SDL_TEXTINPUT) {
        if (e.text.timestamp < NAMEINPUT_TIME)
            return;
        NAME_EDIT_STRING[0] = '\0';
        NAME_EDIT_STRING_IND = 0;
        NAMEINPUT_TIME = e.text.timestamp;
        NAMEINPUT_ENTER_FLAG = 1;
        // Every text of the step is kept, so two characters typed within one step both arrive.
        appendName(NAME_STRING, e.text.text);
    } else if (e.type == SDL_TEXTEDITING) {
        if (e.edit.timestamp < NAMEINPUT_TIME)
            return;
        NAMEINPUT_TIME = e.edit.timestamp;
        int32_t at = NAME_EDIT_STRING_IND;
        if (at < 0)
            at = 0;
        if (at > NAME_STRING_SIZE - 1)
            at = NAME_STRING_SIZE - 1;
        size_t n = utf8Fit(e.edit.text, (size_t)(NAME_STRING_SIZE - 1 - at));
        memcpy(NAME_EDIT_STRING + at, e.edit.text, n);
        NAME_EDIT_STRING[at + n] = '\0';
        if (e.edit.text[0])
            NAMEINPUT_ENTER_FLAG = 0;
    }
}

// Auto-repeat of a held menu direction: it shows as a new press at once, after 46 steps, then
// every 8 steps.
void autoRepeat(int32_t held, int32_t* old, int32_t* timer)
{
    *old = held;
    *timer = held ? *timer + 1 : 0;
    if (*timer > 45) {
        *old = 0;
        *timer = 38;
    }
}

void mergeKeyboard(InputState* cur, const InputState* kb)
{
    cur->start |= kb->start;
    cur->back |= kb->back;
    cur->guide |= kb->guide;
    // Opposite directions from the two devices give -1.
    cur->moveX |= kb->moveX;
    cur->moveY |= kb->moveY;
    cur->lookX |= kb->lookX;
    cur->lookY |= kb->lookY;
    cur->jump |= kb->jump;
    cur->attack |= kb->attack;
    if (cur->moveXf == 0.0f)
        cur->moveXf = kb->moveXf;
    if (cur->moveYf == 0.0f)
        cur->moveYf = kb->moveYf;
    if (cur->lookXf == 0.0f)
        cur->lookXf = kb->lookXf;
    if (cur->lookYf == 0.0f)
        cur->lookYf = kb->lookYf;
}

// ---- the input dump ----

template <size_t N>
uint8_t* putI32s(uint8_t* p, const int32_t (&values)[N])
{
    for (int32_t v : values) {
        putI32(p, v);
        p += 4;
    }
    return p;
}

// The 23 fields of a record, each as 32 bits.
uint8_t* putInputState(uint8_t* p, const InputState& s)
{
    static_assert(sizeof s == 23 * 4, "no padding between the fields");
    uint32_t words[23];
    memcpy(words, &s, sizeof words);
    for (uint32_t w : words) {
        putI32(p, (int32_t)w);
        p += 4;
    }
    return p;
}

} // namespace

const std::array<int32_t, 256> scanToPos = buildScanToPos();

void (*inputReadController)() = readOpenController;

int32_t inputKeyPos(int32_t key)
{
    for (const KeyPicture& k : keyPictures)
        if (k.key == key)
            return k.pos;
    return -1;
}

void inputInit()
{
    for (float& r : CalibRange)
        r = 0.9f;
    RecCompressed = (uint8_t*)malloc(REC_COMPRESSED_SIZE);
    if (!RecCompressed)
        error("ERROR", "Can't Create PlayBack buffer");
    RawInput = (uint8_t*)calloc(RAW_INPUT_SIZE, 1);
    if (!RawInput)
        error("ERROR", "Can't Create RawInput buffer");
    RecCompressedInd = -1;
    in_old = &in_data[0];
    in_cur = &in_data[1];
    in_kb_old = &in_kb_data[0];
    in_kb_cur = &in_kb_data[1];
    inputInitRumble();
    INPUT_TYPE = 0;
}

void inputCleanup()
{
    free(RecCompressed);
    RecCompressed = nullptr;
    free(RawInput);
    RawInput = nullptr;
    RecCompressedInd = -1;
    RawInputIndex = 0;
    inputCloseController();
}

void nukeInput()
{
    menuUp = menuDown = menuLeft = menuRight = 0;
    menuAccept = menuCancel = menuEscape = menuOther = 0;
    menuUpOld = menuDownOld = menuLeftOld = menuRightOld = 0;
    menuAcceptOld = menuCancelOld = menuEscapeOld = menuOtherOld = 0;
    menuUpTimer = menuDownTimer = menuLeftTimer = menuRightTimer = 0;
    menuAcceptFlag = menuCancelFlag = menuEscapeFlag = menuOtherFlag = menuLeftFlag = menuRightFlag = 0;
    memset(vib, 0, sizeof vib);
    memset(inCurButton, 0, sizeof inCurButton);
    memset(inOldButton, 0, sizeof inOldButton);
    memset(in_data, 0, sizeof in_data);
    memset(in_kb_data, 0, sizeof in_kb_data);
}

void commonInput(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT: GAME_STATE = GAME_STATE_QUIT; break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            gameFocused = 1;
            gameHooks.windowChanged();
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            gameFocused = 0;
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            gameHooks.windowChanged();
        }
        break;
    case SDL_KEYDOWN: commonKeyDown(e.key); break;
    case SDL_CONTROLLERDEVICEADDED:
        if (e.cdevice.which == CONTROLLER_INDEX)
            inputOpenController(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (controller && e.cdevice.which == controllerInstance) {
            inputCloseController();
            logmsg("", "CONTROLLER UNPLUGGED");
            printf(" CONTROLLER UNPLUGGED\n");
            INPUT_TYPE = 0;
        }
        break;
    default: break;
    }
}

void menuInputTop()
{
    autoRepeat(menuUp, &menuUpOld, &menuUpTimer);
    autoRepeat(menuDown, &menuDownOld, &menuDownTimer);
    autoRepeat(menuLeft, &menuLeftOld, &menuLeftTimer);
    autoRepeat(menuRight, &menuRightOld, &menuRightTimer);

    menuAcceptOld = menuAccept;
    menuCancelOld = menuCancel;
    menuEscapeOld = menuEscape;
    menuOtherOld = menuOther;
    menuUp = menuDown = menuLeft = menuRight = 0;
    menuAccept = menuCancel = menuEscape = menuOther = 0;
    NAMEINPUT_KEY = 0;
    NAME_STRING[0] = '\0';

    *in_kb_old = *in_kb_cur;

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        commonInput(e);
        if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP)
            bindings(e.key);
        if (e.type == SDL_KEYDOWN && opCONT_IN_FLAG)
            capture(e.key);
        if (NAMEINPUT_FLAG)
            textEntry(e);
    }

    // Right beats left and up beats down.
    InputState* kb = in_kb_cur;
    kb->moveX = rightFlag ? 1 : leftFlag ? -1 : 0;
    kb->moveXf = (float)kb->moveX;
    kb->moveY = upFlag ? -1 : downFlag ? 1 : 0;
    kb->moveYf = (float)kb->moveY;

    in_old = in_cur;
    in_cur = in_cur == &in_data[0] ? &in_data[1] : &in_data[0];
    memset(in_cur, 0, sizeof *in_cur);
}

void menuInputBottom()
{
    int32_t restored = gameHooks.checkPoint();

    mergeKeyboard(in_cur, in_kb_cur);

    if (in_cur->moveY < 0)
        menuUp = 1;
    if (in_cur->moveY > 0)
        menuDown = 1;
    if (in_cur->moveX > 0)
        menuRight = 1;
    if (in_cur->moveX < 0)
        menuLeft = 1;

    if (GAME_STATE == GAME_STATE_PLAY) {
        // An unfocused window clears the input before it is recorded, so the recording holds
        // exactly what the world sees (a stick held when the focus went would otherwise stay in it).
        if (!gameFocused)
            nukeInput();
        replayRecordStep(restored);
    } else if (GAME_STATE == GAME_STATE_REPLAY) {
        replayPlayStep();
    }

    in_cur->moveXf = (float)in_cur->moveX;
    in_cur->moveYf = (float)in_cur->moveY;
    in_cur->lookXf = (float)in_cur->lookX;
    in_cur->lookYf = (float)in_cur->lookY;

    // While a lesson drives the girl the pause key gives no edge.
    if (TUTORIAL_PLAYBACK)
        menuEscapeOld = menuEscape;
    menuAcceptFlag = menuAccept && !menuAcceptOld;
    menuOtherFlag = menuOther && !menuOtherOld;
    menuCancelFlag = menuCancel && !menuCancelOld;
    menuEscapeFlag = menuEscape && !menuEscapeOld;
    menuLeftFlag = menuLeft && !menuLeftOld;
    menuRightFlag = menuRight && !menuRightOld;
}

void input()
{
    menuInputTop();
    inputReadController(); // fills in_cur and adds its buttons to the menu keys
    menuInputBottom();

    if (GAME_STATE == GAME_STATE_REPLAY) {
        if (menuLeftFlag && REPLAY_SPEED >= 2)
            REPLAY_SPEED--;
        if (menuRightFlag && REPLAY_SPEED <= 15)
            REPLAY_SPEED++;
    } else if (!gameFocused) {
        nukeInput();
    }

    if (DO_RUMBLE)
        DoHapticLeftRight();
    else
        inputStopRumble(); // turned off mid-pattern: the motors stop, and no stale request fires later

    if (debugReplayPending) {
        debugReplayPending = false;
        startDebugReplay();
    }
}

void dumpInput()
{
    const int32_t menu[35] = {
        menuUp,
        menuUpOld,
        menuUpTimer,
        menuDown,
        menuDownOld,
        menuDownTimer,
        menuLeft,
        menuLeftOld,
        menuLeftFlag,
        menuLeftTimer,
        menuRight,
        menuRightOld,
        menuRightFlag,
        menuRightTimer,
        menuAccept,
        menuAcceptOld,
        menuAcceptFlag,
        menuCancel,
        menuCancelOld,
        menuCancelFlag,
        menuEscape,
        menuEscapeOld,
        menuEscapeFlag,
        0,
        0,
        0, // menuToggle, menuToggleOld, menuToggleFlag: no such key in this game
        menuOther,
        menuOtherOld,
        menuOtherFlag,
        0,
        0,
        0,
        0,
        0,
        0, // menuRS, menuRSOld, menuLS, menuLSOld, menuX, menuY
    };
    uint8_t buf[636];
    uint8_t* p = buf;
    p = putI32s(p, menu);
    p = putI32s(p, vib);
    p = putI32s(p, inCurButton);
    p = putI32s(p, inOldButton);
    for (const InputState& s : in_data)
        p = putInputState(p, s);
    for (const InputState& s : in_kb_data)
        p = putInputState(p, s);
    static_assert(sizeof buf == 35 * 4 + 16 * 4 + 8 * 4 + 8 * 4 + 4 * 92, "the dump's layout");

    FILE* f = fopen("inputdump.bin", "wb");
    if (!f)
        return; // a diagnostic: a file that cannot be created is skipped
    fwrite(buf, 1, (size_t)(p - buf), f);
    fclose(f);
}
