// The control options page. The input step captures keys and pad buttons while opCONT_IN_FLAG is set; this page
// starts the capture, stores what it reports into the bindings, and shows bindings used twice in red.
#include "frontend/optionscontrol.h"

#include "audio/sound.h"
#include "frontend/buttons.h"
#include "frontend/drawing.h"
#include "frontend/optionsatlas.h"
#include "frontend/optionslists.h"
#include "frontend/optionsshared.h"
#include "frontend/screens.h"
#include "frontend/textures.h"
#include "render/gldevice.h"
#include "shell/config.h"
#include "shell/controller.h"
#include "shell/input.h"
#include "shell/inputstate.h"

#include <SDL2/SDL.h>

// Moves a cursor over sixteen slots in three columns and changes the setting behind the chosen
// one. The page is in one of two modes told apart by opCONT_IN_FLAG: browsing moves the cursor and
// opens a slot, waiting adjusts that slot or polls for the captured input and closes it. For a
// binding the slot number is also its index in inArray, so the order of the slots and of that
// array must stay matched. Drawing recomputes the duplicate marks each frame before it uses them.
int32_t opContIndex = COPT_KEY_LOOK_UP;
int32_t redInArray[CONTROL_OPTIONS_ITEMS];

namespace {

// From the default 0.5, eight steps down reach the minimum 0.1; the clamps in adjust also absorb
// rounding at the ends.
constexpr float DEADZONE_STEP = 0.05f;
constexpr float DEADZONE_MIN = 0.1f;
constexpr float DEADZONE_MAX = 1.0f;
// Valid pad bindings are 0 to 7, one for each glyph in a set of opContGPDL.
constexpr int32_t PAD_BUTTONS = 8;

// Where each slot's frame stands.
constexpr float SLOT_X[CONTROL_OPTIONS_ITEMS] = {35,  35,  35,  35,  35,  513, 513, 513,
                                                 513, 671, 894, 894, 894, 894, 894, 894};
// Slots 0 to 4 form the left column, 5 to 9 the middle one and 10 to 15 the right one; browsing
// steps through the same columns by number.
constexpr float SLOT_Y[CONTROL_OPTIONS_ITEMS] = {327, 388, 449, 510, 571, 388, 449, 510,
                                                 571, 632, 266, 327, 388, 449, 510, 571};

void sound(int id) { playSound[id] = 1; }

bool isPadItem(int32_t item) { return item >= COPT_PAD_ATTACK && item <= COPT_PAD_DEFAULTS; }
// Leaves out slot 9, the key defaults, which lies between the two runs of keys and holds no
// binding.
bool isKeyBinding(int32_t item)
{
    return (item >= COPT_KEY_MOVE_UP && item <= COPT_KEY_MOVE_RIGHT) ||
        (item >= COPT_KEY_ATTACK && item <= COPT_KEY_LOOK_RIGHT);
}

// Also resets rumble and dead zone. The numbers are button positions in the order of the pad
// glyphs, so attack is B and jump is A.
void padDefaults()
{
    DO_RUMBLE = 1;
    JOYSTICK_DEADZONE = 0.5f;
    inArray[IN_GP_ATTACK] = 1;
    inArray[IN_GP_JUMP] = 0;
}

// The values are SDL keycodes, which name the key by its character and not by its place on the
// keyboard.
void keyDefaults()
{
    inArray[IN_KB_M_UP] = SDLK_UP;
    inArray[IN_KB_M_DN] = SDLK_DOWN;
    inArray[IN_KB_M_LF] = SDLK_LEFT;
    inArray[IN_KB_M_RT] = SDLK_RIGHT;
    inArray[IN_KB_ATTACK] = SDLK_x;
    inArray[IN_KB_JUMP] = SDLK_z;
    inArray[IN_KB_C_UP] = SDLK_w;
    inArray[IN_KB_C_DN] = SDLK_s;
    inArray[IN_KB_C_LF] = SDLK_a;
    inArray[IN_KB_C_RT] = SDLK_d;
}

// Left (-1) or right (+1) while adjusting the rumble or the dead zone.
void adjust(int dir)
{
    if (opContIndex == COPT_DEADZONE) {
        sound(dir < 0 ? SND_MENU_UPLEFT : SND_MENU_DOWNRIGHT);
        // Takes effect immediately, so there is no earlier value to return to when the adjusting
        // ends.
        JOYSTICK_DEADZONE += dir < 0 ? -DEADZONE_STEP : DEADZONE_STEP;
        if (JOYSTICK_DEADZONE < DEADZONE_MIN)
            JOYSTICK_DEADZONE = DEADZONE_MIN;
        if (JOYSTICK_DEADZONE > DEADZONE_MAX)
            JOYSTICK_DEADZONE = DEADZONE_MAX;
    } else if (opContIndex == COPT_RUMBLE) {
        sound(dir < 0 ? SND_MENU_UPLEFT : SND_MENU_DOWNRIGHT);
        // There are only two states, so left and right both flip it.
        DO_RUMBLE = (DO_RUMBLE + 1) % 2;
    }
    if (dir < 0)
        optionsNudgeLeft();
    else
        optionsNudgeRight();
}

// Called on every update while a slot is open, until something arrives or Escape closes it. Slots
// 4 and 9 do not get here through browsing, which applies their defaults directly.
void waiting()
{
    if (menuLeftFlag) {
        adjust(-1);
    } else if (menuRightFlag) {
        adjust(1);
    } else if (menuEscapeFlag) {
        // Closes a binding unchanged; steps already made on the rumble or the dead zone remain.
        sound(SND_MENU_SELECTED);
        opCONT_IN_FLAG = 0; // nothing is stored
    } else if (isPadItem(opContIndex)) {
        // Stays at the -1 set by browsing until a button is reported.
        if (inLastButton >= 0) {
            sound(SND_MENU_SELECTED);
            int32_t button = inLastButton;
            // The input step reports confirm as 0 and cancel as 1; the binding holds the button's position.
            if (button <= 1 && inputSwapAB())
                button = 1 - button;
            // On the rumble and dead zone slots a button only ends the adjusting; storing it would
            // write a button number into entries 2 or 3 of inArray.
            if (opContIndex == COPT_PAD_ATTACK || opContIndex == COPT_PAD_JUMP)
                inArray[opContIndex] = button;
            opCONT_IN_FLAG = 0;
        }
    } else if (inLastKey >= 0) {
        sound(SND_MENU_SELECTED);
        inArray[opContIndex] = inLastKey;
        opCONT_IN_FLAG = 0;
    }
}

void go(int32_t item, int soundId)
{
    opContIndex = item;
    sound(soundId);
}

// Handles one input per update, in the order accept, left, right, up, down, cancel. Moves are
// worked out from the slot held at the start.
void browsing()
{
    int32_t i = opContIndex;
    if (menuAcceptFlag) {
        sound(SND_MENU_SELECTED);
        if (i == COPT_PAD_DEFAULTS)
            padDefaults();
        else if (i == COPT_KEY_DEFAULTS)
            keyDefaults();
        else {
            // Both are emptied before the capture begins, so an earlier press, such as the one
            // that opened the slot, is not taken for the new binding.
            inLastButton = -1;
            inLastKey = -1;
            opCONT_IN_FLAG = 1;
        }
    } else if (menuLeftFlag) {
        // Left goes to the slot level with it where there is one: 12 to 15 lead to 5 to 8, and
        // those to 1 to 4. Slots 10 and 11 stand higher than the middle column and both go to its
        // top. The pad column can be entered only with a controller.
        if (i >= 12 && i <= 15)
            go(i - 7, SND_MENU_UPLEFT);
        else if (i == 10 || i == 11)
            go(5, SND_MENU_UPLEFT);
        else if (i >= 5 && i <= 8 && INPUT_TYPE != 0)
            go(i - 4, SND_MENU_UPLEFT);
        optionsNudgeLeft();
    } else if (menuRightFlag || (isPadItem(i) && INPUT_TYPE == 0)) {
        // Without a controller the cursor leaves the pad column by itself.
        if (i == 0)
            go(5, SND_MENU_DOWNRIGHT);
        else if (i >= 1 && i <= 4)
            go(i + 4, SND_MENU_DOWNRIGHT);
        else if (i >= 5 && i <= 8)
            go(i + 7, SND_MENU_DOWNRIGHT);
        // The branch also runs when the cursor is moved out of the pad column without a press, and
        // that gets no nudge.
        if (menuRightFlag)
            optionsNudgeRight();
    } else if (menuUp && !menuUpOld) {
        // Slots 0, 5 and 10 are the column tops, where the cursor stops instead of entering the
        // column before.
        if (i != 0 && i != 5 && i != 10)
            go(i - 1, SND_MENU_UPLEFT);
    } else if (menuDown && !menuDownOld) {
        // Slots 4 and 9 are the lower ends. From the bottom of the right column the cursor goes to
        // the key defaults, 15 to 9.
        if (i != 4 && i != 9)
            go(i == 15 ? 9 : i + 1, SND_MENU_DOWNRIGHT);
    } else if (menuCancelFlag) {
        sound(SND_MENU_SELECTED);
        // Nothing is written to config.txt here; that happens when the general options page is
        // left.
        pageBackTo(SCREEN_OPTIONS);
        return;
    }
    optionsTickNudge();
}

// A glyph or tile list, in red when its slot is marked.
void drawMarked(uint32_t list, float x, float y, bool red)
{
    // The colour stays set in GL, so it is put back to white after the list; otherwise everything
    // later would be red too.
    if (red)
        GLDevice.glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    renderDL(list, x, y);
    if (red)
        GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

bool capturing(int32_t item) { return opCONT_IN_FLAG && opContIndex == item; }

} // namespace

// Pad buttons and keys are compared only among themselves, since a button number and a keycode
// mean different things.
void optionsMarkDuplicates()
{
    // Starts from nothing each time, so a mark disappears as soon as its conflict is resolved.
    for (int32_t& r : redInArray)
        r = 0;
    if (inArray[IN_GP_ATTACK] == inArray[IN_GP_JUMP])
        redInArray[IN_GP_ATTACK] = redInArray[IN_GP_JUMP] = 1;
    // Goes through each pair once and marks both sides, so three slots with the same key all turn
    // red.
    for (int i = COPT_KEY_MOVE_UP; i < CONTROL_OPTIONS_ITEMS; i++)
        for (int j = i + 1; j < CONTROL_OPTIONS_ITEMS; j++)
            if (isKeyBinding(i) && isKeyBinding(j) && inArray[i] == inArray[j])
                redInArray[i] = redInArray[j] = 1;
}

void updateSCOptionsControl()
{
    // The index is used on inArray further down, so it is brought into range before either mode
    // runs.
    if (opContIndex < 0 || opContIndex >= CONTROL_OPTIONS_ITEMS)
        opContIndex = COPT_KEY_LOOK_UP;
    if (opCONT_IN_FLAG) {
        waiting();
        optionsTickNudge();
    } else {
        browsing();
    }
}

void renderSCOptionsControl()
{
    optionsSetFiltering();
    bool pad = INPUT_TYPE != 0;
    if (pad) {
        GLDevice.glCallList(optionBackControlDL);
        if (INPUT_CONTROLLER_GRAPHIC >= 0 && INPUT_CONTROLLER_GRAPHIC < 4)
            GLDevice.glCallList(controllerDL[INPUT_CONTROLLER_GRAPHIC]);
    } else {
        GLDevice.glCallList(optionBackControlGreyDL);
    }
    optionsMarkDuplicates();
    GLDevice.glBindTexture(GL_TEXTURE_2D, optionGenGL);

    if (pad) {
        if (DO_RUMBLE)
            optionsValueWord(0, 322.0f, 461.0f);
        else
            optionsValueWord(1, 314.0f, 461.0f);
        // A pad binding a damaged config.txt put out of range is replaced here too.
        if (inArray[IN_GP_ATTACK] < 0 || inArray[IN_GP_ATTACK] >= PAD_BUTTONS)
            inArray[IN_GP_ATTACK] = 0;
        // Both bindings pick one of eight glyph lists below and must be in range by then.
        if (inArray[IN_GP_JUMP] < 0 || inArray[IN_GP_JUMP] >= PAD_BUTTONS)
            inArray[IN_GP_JUMP] = 1;
        int set = INPUT_GLYPHS >= 0 && INPUT_GLYPHS < 3 ? INPUT_GLYPHS : 0;
        const float buttonY[2] = {332.0f, 393.0f};
        // The binding indices also select the row in buttonY, which works because attack is 0 and
        // jump is 1.
        for (int b = IN_GP_ATTACK; b <= IN_GP_JUMP; b++) {
            if (capturing(b))
                renderDL(optionPressKyDL, 319.0f, buttonY[b]);
            else
                drawMarked(opContGPDL[set][inArray[b]], 319.0f, buttonY[b], redInArray[b] != 0);
        }
        // addImagePart is given no texture and draws with the bound one, which the glyph lists
        // above may have changed.
        GLDevice.glBindTexture(GL_TEXTURE_2D, optionGenGL);
        const AtlasRect& t = OPTIONS_SELECTOR_TEXEL;
        addImagePart((uint32_t)optionGenWidth, (uint32_t)optionGenHeight, (float)t.x, (float)t.y, 1.0f, 1.0f, 126.0f,
                     542.0f, 279.0f * JOYSTICK_DEADZONE, 8.0f);
    }

    for (int item = COPT_KEY_MOVE_UP; item < CONTROL_OPTIONS_ITEMS; item++) {
        // An empty binding has no tile, and the slot being captured shows the press-key picture
        // instead.
        if (!isKeyBinding(item) || inArray[item] < 0 || capturing(item))
            continue;
        int32_t tile = inputKeyPos(inArray[item]);
        if (tile < 0 || tile >= KEY_TILE_LISTS)
            continue;
        bool move = item <= COPT_KEY_MOVE_RIGHT;
        float x = move ? 812.0f : 1192.0f;
        // Both columns are 61 apart but start at different slots: slot 6 is at 392 + 61 = 453,
        // slot 12 at 270 + 122 = 392.
        float y = move ? 392.0f + 61.0f * (float)(item - COPT_KEY_MOVE_UP) : 270.0f + 61.0f * (float)(item - 10);
        drawMarked(opContKeyDL[tile], x, y, redInArray[item] != 0);
    }

    int32_t item = opContIndex >= 0 && opContIndex < CONTROL_OPTIONS_ITEMS ? opContIndex : COPT_KEY_LOOK_UP;
    float x = SLOT_X[item], y = SLOT_Y[item];
    renderDL(opContPosDL[item], x, y);
    // The arrows appear only while the slot is open, as left and right move the cursor otherwise.
    if (item == COPT_RUMBLE && opCONT_IN_FLAG)
        optionsValueArrows(x, y, 259.0f, 348.0f);
    else if (item == COPT_DEADZONE && opCONT_IN_FLAG)
        optionsValueArrows(x, y, 70.0f, 381.0f);
    else if (isKeyBinding(item) && opCONT_IN_FLAG)
        renderDL(optionPressKyDL, x + 289.0f, y + 4.0f);
    else
        optionsAcceptGlyph(x, y);
    renderButton(BUTTON_BACK, 1165.0f, 650.0f);
}
