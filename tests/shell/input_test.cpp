// The input step with events pushed into SDL's queue: the auto-repeat, the merge of keyboard and
// pad, text entry, focus loss, key commands, binding capture and the menu edges.
#include "input_driver.h"
#include "shell/gamestate.h"
#include "shell/log.h"

#include <set>
#include <vector>

namespace {

// The keyboard bindings by a letter: move l r u d, look L R U D, jump j, attack a.
int32_t bound(char k)
{
    // The binding is looked up at the time of the call, so a change by bindLetters() counts. Any
    // letter not listed, 'a' included, gives the attack key.
    switch (k) {
    case 'l': return inArray[IN_KB_M_LF];
    case 'r': return inArray[IN_KB_M_RT];
    case 'u': return inArray[IN_KB_M_UP];
    case 'd': return inArray[IN_KB_M_DN];
    case 'L': return inArray[IN_KB_C_LF];
    case 'R': return inArray[IN_KB_C_RT];
    case 'U': return inArray[IN_KB_C_UP];
    case 'D': return inArray[IN_KB_C_DN];
    case 'j': return inArray[IN_KB_JUMP];
    default: return inArray[IN_KB_ATTACK];
    }
}

// Moves the move bindings off the arrows, so an arrow reaches the menu only through its events.
void bindLetters()
{
    inArray[IN_KB_M_LF] = SDLK_j;
    inArray[IN_KB_M_RT] = SDLK_l;
    inArray[IN_KB_M_UP] = SDLK_i;
    inArray[IN_KB_M_DN] = SDLK_k;
}

std::string steps(const std::vector<int>& v)
{
    std::string s;
    for (int x : v)
        s += std::to_string(x) + " ";
    return s;
}

} // namespace

TEST_F(InputTest, HeldDirectionRepeatsAfter46StepsThenEvery8)
{
    // The pad holds left; the keyboard holds its move-up binding (not an arrow, so only the
    // keyboard record keeps it); Return is pressed once and reaches the menu only through its event.
    inArray[IN_KB_M_UP] = SDLK_i;
    // fakePadRead() copies fakePad in every step, so the stick stays held until fakePad changes.
    // The two keys get a key-down and no key-up.
    fakePad.in.moveX = -1;
    fakePad.in.moveXf = -1.0f;
    pushKey(SDLK_i);
    pushKey(SDLK_RETURN);
    std::vector<int> padLeft, keyUp, enter;
    for (int step = 1; step <= 80; step++) {
        runStep();
        // A repeat looks just like a first press: menuLeftOld reads 0 in that step although the
        // stick never moved, so one condition finds both.
        if (menuLeft && !menuLeftOld)
            padLeft.push_back(step);
        EXPECT_EQ(menuLeftFlag, menuLeft && !menuLeftOld) << "step " << step;
        if (menuUp && !menuUpOld)
            keyUp.push_back(step);
        // Counts the steps in which accept is held, not its edges, so {1} also proves that it is
        // gone in step 2.
        if (menuAccept)
            enter.push_back(step);
    }
    // 1 + 46 = 47, then every 8; the next would be 87, past the 80 steps run.
    const std::vector<int> want = {1, 47, 55, 63, 71, 79};
    EXPECT_EQ(padLeft, want) << "pad: " << steps(padLeft);
    EXPECT_EQ(keyUp, want) << "keyboard: " << steps(keyUp);
    EXPECT_EQ(enter, std::vector<int>{1}) << "Return: " << steps(enter);
    // Releasing resets the timer: the next hold registers at once and repeats after 46 steps again.
    fakePad.in = {};
    // One step with the stick centred is needed, or the next one would still count as the same
    // hold.
    runStep();
    fakePad.in.moveX = -1;
    runStep();
    EXPECT_EQ(menuLeftFlag, 1);
    EXPECT_EQ(menuLeftTimer, 0);
}

TEST_F(InputTest, KeyboardAndPadMergeAndQuantise)
{
    // The pad state goes into fakePad and the keys are letters for bound(), pressed in that order
    // before a single step; the rest is what in_cur should hold afterwards.
    struct Row {
        const char* name;
        InputState pad;
        const char* keys;
        int32_t moveX, moveY, lookX, lookY;
        uint32_t jump, attack;
    };
    InputState stickLeft = {};
    stickLeft.moveX = -1;
    stickLeft.moveXf = -0.8f;
    // Sets the float fields alone. The direction comes from the integer ones, so these deflections
    // are lost in the result.
    InputState smallStick = {};
    smallStick.moveXf = 0.3f;
    smallStick.lookYf = -0.2f;
    InputState padLookRight = {};
    padLookRight.lookX = 1;
    padLookRight.lookXf = 0.9f;
    InputState padJump = {};
    padJump.jump = 1;
    InputState padUp = {};
    padUp.moveY = -1;
    padUp.moveYf = -1.0f;
    // The pad's and the keyboard's moves join by bitwise or; -1 has all its bits set, so -1 | 1
    // stays -1 and stick left beats key right. Within the keyboard, up beats down for moving even
    // though down comes later, while looking takes the later event, so "UD" ends in 1.
    const Row rows[] = {
        {"nothing", {}, "", 0, 0, 0, 0, 0, 0},
        {"keys left and right: right wins", {}, "lr", 1, 0, 0, 0, 0, 0},
        {"keys up and down: up wins", {}, "ud", 0, -1, 0, 0, 0, 0},
        {"stick left, key right: -1 | 1", stickLeft, "r", -1, 0, 0, 0, 0, 0},
        {"analog values alone do not reach the game", smallStick, "", 0, 0, 0, 0, 0, 0},
        {"pad look right, key look left", padLookRight, "L", 0, 0, -1, 0, 0, 0},
        {"key look down and up: the later event wins", {}, "UD", 0, 0, 0, 1, 0, 0},
        {"pad jump, key attack", padJump, "a", 0, 0, 0, 0, 1, 1},
        {"pad up, key down", padUp, "d", 0, -1, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        resetInputState();
        bindLetters();
        for (const char* k = r.keys; *k; k++)
            pushKey(bound(*k));
        fakePad.in = r.pad;
        runStep();
        const InputState& c = *in_cur;
        EXPECT_EQ(c.moveX, r.moveX) << r.name;
        EXPECT_EQ(c.moveY, r.moveY) << r.name;
        EXPECT_EQ(c.lookX, r.lookX) << r.name;
        EXPECT_EQ(c.lookY, r.lookY) << r.name;
        EXPECT_EQ(c.jump, r.jump) << r.name;
        EXPECT_EQ(c.attack, r.attack) << r.name;
        // The float fields follow the merged integers: a stick at -0.8 comes out as -1.0 and one
        // at 0.3 as 0.0.
        EXPECT_EQ(c.moveXf, (float)r.moveX) << r.name;
        EXPECT_EQ(c.moveYf, (float)r.moveY) << r.name;
        EXPECT_EQ(c.lookXf, (float)r.lookX) << r.name;
        EXPECT_EQ(c.lookYf, (float)r.lookY) << r.name;
        // The menu directions follow the merged move. No arrow key is pressed here, so they owe
        // nothing to arrow events.
        EXPECT_EQ(menuLeft, r.moveX < 0) << r.name;
        EXPECT_EQ(menuRight, r.moveX > 0) << r.name;
        EXPECT_EQ(menuUp, r.moveY < 0) << r.name;
        EXPECT_EQ(menuDown, r.moveY > 0) << r.name;
        // The keyboard record persists: the next step without events still holds it.
        fakePad.in = {};
        runStep();
        // With the pad empty, attack can come from the keyboard record alone, and no key-up was
        // pushed to clear it.
        EXPECT_EQ(in_cur->attack, strchr(r.keys, 'a') ? 1u : 0u) << r.name << ", next step";
    }
}

TEST_F(InputTest, BindingsActOnKeyUpAndTheFirstMatchWins)
{
    // Press and release go into separate steps, so the key-up has a held value to clear.
    for (char k : std::string("LRUDja")) {
        pushKey(bound(k));
        runStep();
        pushKey(bound(k), false);
        runStep();
        EXPECT_EQ(worldFields(*in_kb_cur), worldFields(InputState{})) << "key up of '" << k << "'";
        // worldFields() prints the integer fields alone, so the float ones need their own check.
        EXPECT_EQ(in_kb_cur->lookXf, 0.0f);
        EXPECT_EQ(in_kb_cur->lookYf, 0.0f);
    }
    // The same key bound twice: the move binding comes first.
    inArray[IN_KB_JUMP] = inArray[IN_KB_M_RT];
    pushKey(inArray[IN_KB_M_RT]);
    runStep();
    EXPECT_EQ(rightFlag, 1);
    // Jump stays 0: the key is used up by the move binding, and the jump binding behind it is not
    // reached.
    EXPECT_EQ(in_cur->jump, 0u);
    EXPECT_EQ(in_kb_old->moveX, 0) << "in_kb_old is the keyboard record as the step began";
    EXPECT_EQ(in_kb_cur->moveX, 1);
}

// One long script: each part starts from the name-entry state the part before it left, so the
// order of the parts matters.
TEST_F(InputTest, TextEntryScript)
{
    NAMEINPUT_FLAG = 1;
    // The composition is written from this index on, which turns "abc" and "ka" into "abcka".
    NAME_EDIT_STRING_IND = 3;
    memcpy(NAME_EDIT_STRING, "abc", 4);

    // A composition runs: Return only ends it, Escape gives nothing.
    pushText("ka", true);
    runStep();
    // 0 while a composition runs. Return then just sets it back to 1, and a later Return can
    // confirm.
    EXPECT_EQ(NAMEINPUT_ENTER_FLAG, 0);
    EXPECT_STREQ(NAME_EDIT_STRING, "abcka");
    pushKey(SDLK_ESCAPE);
    runStep();
    EXPECT_EQ(NAMEINPUT_KEY, 0) << "Escape during a composition";
    pushKey(SDLK_RETURN);
    runStep();
    EXPECT_EQ(NAMEINPUT_ENTER_FLAG, 1);
    EXPECT_EQ(NAMEINPUT_KEY, 0);
    EXPECT_EQ(menuAccept, 0) << "the Return that ends a composition does not confirm";

    // The composed text arrives; the composition is emptied.
    pushText("\xE3\x81\x8B");
    runStep();
    EXPECT_STREQ(NAME_STRING, "\xE3\x81\x8B");
    EXPECT_STREQ(NAME_EDIT_STRING, "");
    EXPECT_EQ(NAME_EDIT_STRING_IND, 0);
    runStep();
    EXPECT_STREQ(NAME_STRING, "") << "the text lasts one step";

    // With no composition running, nameKey is the ASCII code of the control key, and of these keys
    // Return alone confirms too. Space gives neither; its row follows Backspace, so the 0 also
    // shows that the key value lasts one step.
    const struct {
        SDL_Keycode key;
        int32_t nameKey;
        int32_t accept;
    } keys[] = {{SDLK_RETURN, 13, 1}, {SDLK_ESCAPE, 27, 0}, {SDLK_BACKSPACE, 8, 0}, {SDLK_SPACE, 0, 0}};
    for (const auto& k : keys) {
        pushKey(k.key);
        runStep();
        EXPECT_EQ(NAMEINPUT_KEY, k.nameKey) << SDL_GetKeyName(k.key);
        EXPECT_EQ(menuAccept, k.accept) << SDL_GetKeyName(k.key);
    }

    // Two texts in one step both arrive.
    pushText("a");
    pushText("b");
    runStep();
    EXPECT_STREQ(NAME_STRING, "ab");

    // A paste longer than the buffer is cut on a character boundary.
    std::string clip;
    // 600 characters of two bytes make 1200, more than fits. 1022 bytes are 511 whole characters;
    // byte 1023 would be the first half of the next one.
    for (int i = 0; i < 600; i++)
        clip += "\xC3\xA9";
    ASSERT_EQ(SDL_SetClipboardText(clip.c_str()), 0) << SDL_GetError();
    pushKey(SDLK_v, true, KMOD_LCTRL);
    runStep();
    EXPECT_EQ(strlen(NAME_STRING), 1022u);
    EXPECT_EQ(std::string(NAME_STRING), clip.substr(0, 1022));
    pushKey(SDLK_v);
    runStep();
    EXPECT_STREQ(NAME_STRING, "") << "v without Ctrl pastes nothing";

    // A composition copied in near the end of its buffer stops at the end.
    NAME_EDIT_STRING_IND = 1020;
    memset(NAME_EDIT_STRING, 'x', 1020);
    pushText("abcdefgh", true);
    runStep();
    EXPECT_EQ(strlen(NAME_EDIT_STRING), 1023u);
    EXPECT_EQ(std::string(NAME_EDIT_STRING + 1020), "abc");
    // Ends the composition, so NAMEINPUT_ENTER_FLAG is 1 again before the check below that a
    // dropped composition leaves it alone.
    pushKey(SDLK_RETURN);
    runStep();

    // Text events older than the last one taken are dropped.
    NAMEINPUT_TIME = SDL_GetTicks() + 100000;
    pushText("late");
    pushText("late", true);
    runStep();
    EXPECT_STREQ(NAME_STRING, "");
    EXPECT_EQ(NAMEINPUT_ENTER_FLAG, 1);

    // Outside the name entry text goes nowhere and Space confirms.
    NAMEINPUT_FLAG = 0;
    // Back to 0, or the text would be dropped for its age and the check would prove nothing about
    // NAMEINPUT_FLAG.
    NAMEINPUT_TIME = 0;
    pushText("z");
    pushKey(SDLK_SPACE);
    runStep();
    EXPECT_STREQ(NAME_STRING, "");
    EXPECT_EQ(menuAccept, 1);
}

TEST_F(InputTest, FocusLossClearsTheInputBeforeItIsRecorded)
{
    // The recording reads the girl's state during play, so she has to exist; girlAI points at this
    // local variable, which must outlive the steps.
    AiAgent girl = {};
    girl.health = 100;
    girl.action = AN_IDLE;
    girlAI = &girl;
    GAME_STATE = GAME_STATE_PLAY;
    // A stick held when the focus goes keeps its last value: the pad reads it every step.
    fakePad.in.moveX = -1;
    fakePad.in.moveXf = -1.0f;
    fakePad.in.jump = 1;
    std::vector<InputState> seen;
    for (int i = 0; i < 7; i++) {
        // Pushed ahead of step 2, so that same step must already be cleared and recorded as no
        // input.
        if (i == 2)
            pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
        if (i == 5)
            gameFocused = 1; // the focus comes back (the gain event itself also fits the viewport)
        runStep();
        EXPECT_EQ(gameFocused, i >= 2 && i < 5 ? 0 : 1) << "step " << i;
        seen.push_back(*in_cur);
        InputState fromByte = {};
        // Decoding the recorded byte has to give the input the step left in in_cur; a clear made
        // after the recording would differ here.
        replayDecodeFrame(RawInput[i], &fromByte);
        EXPECT_EQ(worldFields(*in_cur), worldFields(fromByte)) << "step " << i << ": recorded " << (int)RawInput[i];
        if (!gameFocused) {
            EXPECT_EQ(menuLeft + menuLeftOld + menuLeftFlag, 0) << "step " << i;
        }
    }
    // 19 is the byte for left with jump, 0 the byte for no input in the three unfocused steps 2, 3
    // and 4.
    const uint8_t want[] = {19, 19, 0, 0, 0, 19, 19};
    for (int i = 0; i < 7; i++)
        EXPECT_EQ(RawInput[i], want[i]) << "step " << i;

    // A replay is not cleared while unfocused.
    encodeRecording();
    // The round trip through the compressed form gives the replay below its data, read again from
    // step 0.
    ASSERT_TRUE(decodeRecording());
    GAME_STATE = GAME_STATE_REPLAY;
    RawInputStep = 0;
    // With an empty pad, the left and jump expected from seen[0] and seen[1] must come from the
    // recording, and an unfocused clear would wipe them.
    fakePad.in = {};
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    for (int i = 0; i < 7; i++) {
        runStep();
        ASSERT_EQ(gameFocused, 0);
        EXPECT_EQ(worldFields(*in_cur), worldFields(seen[i])) << "replay step " << i;
    }
}

TEST_F(InputTest, UnfocusedMenuStepEndsWithEverythingCleared)
{
    fakePad.in.moveX = -1;
    fakePad.accept = 1;
    vib[3] = 1;
    // The key events stand behind the focus loss in the queue and are still wiped, so the clearing
    // covers events handled after the loss in the same step.
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    pushKey(SDLK_RETURN);
    pushKey(inArray[IN_KB_C_LF]);
    runStep();
    EXPECT_EQ(menuLeft + menuAccept + menuAcceptFlag + menuLeftFlag + vib[3], 0);
    EXPECT_EQ(worldFields(*in_cur), worldFields(InputState{}));
    EXPECT_EQ(worldFields(*in_kb_cur), worldFields(InputState{}));
}

TEST_F(InputTest, NukeInputClearsEveryMenuValueButNotTheDirectionFlags)
{
    // Listed by address, so the same table serves to fill the values and to check them. Up and
    // down have no flag in it.
    int32_t* menu[] = {&menuUp,         &menuDown,       &menuLeft,       &menuRight,     &menuAccept,
                       &menuCancel,     &menuEscape,     &menuOther,      &menuUpOld,     &menuDownOld,
                       &menuLeftOld,    &menuRightOld,   &menuAcceptOld,  &menuCancelOld, &menuEscapeOld,
                       &menuOtherOld,   &menuUpTimer,    &menuDownTimer,  &menuLeftTimer, &menuRightTimer,
                       &menuAcceptFlag, &menuCancelFlag, &menuEscapeFlag, &menuOtherFlag, &menuLeftFlag,
                       &menuRightFlag};
    for (int32_t* m : menu)
        *m = 5;
    vib[15] = inCurButton[7] = inOldButton[0] = 1;
    // Both entries of each pair get a value, in different fields, so clearing just one entry fails
    // the test.
    in_data[0].jump = in_data[1].moveX = in_kb_data[0].lookY = in_kb_data[1].attack = 1;
    leftFlag = 1;
    nukeInput();
    for (size_t i = 0; i < sizeof menu / sizeof menu[0]; i++)
        EXPECT_EQ(*menu[i], 0) << "menu value " << i;
    EXPECT_EQ(vib[15] + inCurButton[7] + inOldButton[0], 0);
    EXPECT_EQ(in_data[0].jump + in_kb_data[1].attack, 0u);
    EXPECT_EQ(in_data[1].moveX + in_kb_data[0].lookY, 0);
    // Survives, which is why resetInputState() sets the four direction flags to 0 itself.
    EXPECT_EQ(leftFlag, 1);
}

TEST_F(InputTest, KeyCommands)
{
    // Exactly one Alt has to be down, left or right. Num, Caps, Scroll and Mode are ignored, while
    // Ctrl, Shift or the second Alt stop the command.
    const struct {
        uint16_t mod;
        bool quits;
    } altF4[] = {
        {KMOD_LALT, true},
        {KMOD_RALT, true},
        {KMOD_LALT | KMOD_NUM, true},
        {KMOD_RALT | KMOD_CAPS, true},
        {KMOD_LALT | KMOD_NUM | KMOD_CAPS | KMOD_SCROLL | KMOD_MODE, true},
        {KMOD_NONE, false},
        {KMOD_LCTRL | KMOD_LALT, false},
        {KMOD_LALT | KMOD_RALT, false},
        {KMOD_LSHIFT | KMOD_RALT | KMOD_NUM, false},
    };
    for (const auto& c : altF4) {
        // GAME_STATE_QUIT from the row before would otherwise still stand.
        resetInputState();
        pushKey(SDLK_F4, true, c.mod);
        runStep();
        EXPECT_EQ(GAME_STATE == GAME_STATE_QUIT, c.quits) << "F4 with modifiers 0x" << std::hex << c.mod;
    }

    // F5 takes one off and stops at 0, F6 adds one and stops at 288: 287 becomes 288 and 288
    // stays. With debug 0 neither changes the value.
    const struct {
        int32_t debug;
        SDL_Keycode key;
        int32_t before, after;
    } delay[] = {
        {1, SDLK_F5, 62, 61},   {1, SDLK_F5, 0, 0},   {1, SDLK_F6, 62, 63}, {1, SDLK_F6, 288, 288},
        {1, SDLK_F6, 287, 288}, {0, SDLK_F5, 62, 62}, {0, SDLK_F6, 62, 62},
    };
    for (const auto& c : delay) {
        resetInputState();
        DEBUG_FLAG = c.debug;
        WAIT_TIME_DELAY = c.before;
        pushKey(c.key);
        runStep();
        EXPECT_EQ(WAIT_TIME_DELAY, c.after) << SDL_GetKeyName(c.key) << " from " << c.before << ", debug " << c.debug;
    }

    // F2 and left Shift switch SHOW_FPS and F3 switches VSYNCH_FLAG, in each case with debug 1
    // alone. Left Shift is a menu key as well, so it gives menuOtherFlag either way.
    const struct {
        int32_t debug;
        SDL_Keycode key;
        int32_t showFps, vsync, other;
    } toggles[] = {
        {1, SDLK_F2, 1, 1, 0},     {0, SDLK_F2, 0, 1, 0}, {1, SDLK_LSHIFT, 1, 1, 1},
        {0, SDLK_LSHIFT, 0, 1, 1}, {1, SDLK_F3, 0, 0, 0}, {0, SDLK_F3, 0, 1, 0},
    };
    for (const auto& c : toggles) {
        resetInputState();
        DEBUG_FLAG = c.debug;
        // Starts at 1, so a switched value shows as 0.
        VSYNCH_FLAG = 1;
        pushKey(c.key);
        runStep();
        EXPECT_EQ(SHOW_FPS, c.showFps) << SDL_GetKeyName(c.key) << ", debug " << c.debug;
        EXPECT_EQ(VSYNCH_FLAG, c.vsync) << SDL_GetKeyName(c.key) << ", debug " << c.debug;
        EXPECT_EQ(menuOtherFlag, c.other) << SDL_GetKeyName(c.key) << ", debug " << c.debug;
    }

    resetInputState();
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    runStep();
    EXPECT_EQ(GAME_STATE, GAME_STATE_QUIT);
}

TEST_F(InputTest, MenuKeysAndEdges)
{
    const struct {
        SDL_Keycode key;
        int32_t tutorialPlayback;
        int32_t* held;
        // Null for up and down, whose edges have no flag to check here.
        int32_t* edge;
    } rows[] = {
        {SDLK_RETURN, 0, &menuAccept, &menuAcceptFlag},
        {SDLK_SPACE, 0, &menuAccept, &menuAcceptFlag},
        {SDLK_ESCAPE, 0, &menuEscape, &menuEscapeFlag},
        {SDLK_ESCAPE, 0, &menuCancel, &menuCancelFlag},
        {SDLK_LSHIFT, 0, &menuOther, &menuOtherFlag},
        {SDLK_LEFT, 0, &menuLeft, &menuLeftFlag},
        {SDLK_RIGHT, 0, &menuRight, &menuRightFlag},
        {SDLK_UP, 0, &menuUp, nullptr},
        {SDLK_DOWN, 0, &menuDown, nullptr},
        {SDLK_ESCAPE, 1, &menuCancel, &menuCancelFlag},
    };
    for (const auto& r : rows) {
        resetInputState();
        bindLetters();
        TUTORIAL_PLAYBACK = r.tutorialPlayback;
        pushKey(r.key);
        runStep();
        EXPECT_EQ(*r.held, 1) << SDL_GetKeyName(r.key);
        if (r.edge) {
            EXPECT_EQ(*r.edge, 1) << SDL_GetKeyName(r.key);
        }
        // The next key-down in the very next step is held but no new edge.
        pushKey(r.key);
        runStep();
        EXPECT_EQ(*r.held, 1) << SDL_GetKeyName(r.key) << ", again";
        if (r.edge) {
            EXPECT_EQ(*r.edge, 0) << SDL_GetKeyName(r.key) << ", again";
        }
        // No key-up was pushed: the held value comes from the key-down event and falls by itself
        // in a step without one.
        runStep();
        EXPECT_EQ(*r.held, 0) << SDL_GetKeyName(r.key) << ", a step without its event";
    }
    // While a lesson drives the girl, Escape gives no pause edge.
    resetInputState();
    // Compare the last row of the table: Escape in a lesson still gives the cancel edge, and the
    // pause edge is held back.
    TUTORIAL_PLAYBACK = 1;
    pushKey(SDLK_ESCAPE);
    runStep();
    EXPECT_EQ(menuEscape, 1);
    EXPECT_EQ(menuEscapeFlag, 0);
}

TEST_F(InputTest, BindingCaptureAndKeyPictures)
{
    opCONT_IN_FLAG = 1;
    // The rows run in order without a reset, so a key that is not captured shows as the capture
    // before it: Caps Lock, F13 and F1 leave q, and 224 leaves left Shift.
    const struct {
        SDL_Keycode key;
        int32_t captured; // inLastKey afterwards
    } keys[] = {
        {SDLK_SPACE, SDLK_SPACE}, {SDLK_q, SDLK_q},           {SDLK_CAPSLOCK, SDLK_q}, {SDLK_F13, SDLK_q},
        {SDLK_F1, SDLK_q},        {SDLK_LSHIFT, SDLK_LSHIFT}, {224, SDLK_LSHIFT},      {SDLK_RETURN, SDLK_RETURN},
    };
    for (const auto& k : keys) {
        pushKey(k.key);
        runStep();
        EXPECT_EQ(inLastKey, k.captured) << "key 0x" << std::hex << k.key;
        // Outside a capture these two keys confirm in the menu.
        if (k.key == SDLK_SPACE || k.key == SDLK_RETURN) {
            EXPECT_EQ(menuAccept, 0) << "capturing it does not confirm";
            EXPECT_EQ(menuAcceptFlag, 0) << "capturing it does not confirm";
        }
        runStep();
    }

    // The picture table by low byte, and whole key codes.
    const struct {
        int lowByte, pos;
    } listed[] = {{9, 53},   {13, 21},  {27, 22},  {32, 50},  {42, 37},  {43, 1},   {45, 51}, {46, 15}, {47, 17},
                  {73, 28},  {74, 26},  {75, 42},  {77, 20},  {78, 41},  {79, 45},  {80, 32}, {81, 18}, {82, 55},
                  {127, 16}, {224, 34}, {225, 35}, {226, 33}, {228, 47}, {229, 48}, {230, 46}};
    // -1 marks a low byte without a picture.
    std::vector<int> want(256, -1);
    for (const auto& l : listed)
        want[l.lowByte] = l.pos;
    // Digits take 5 to 14 in order, so '9' gives 14.
    for (int d = 0; d < 10; d++)
        want['0' + d] = 5 + d;
    const int letters[26] = {0,  2,  3,  4,  19, 23, 24, 25, 27, 29, 30, 31, 36,
                             38, 39, 40, 43, 44, 49, 52, 54, 56, 57, 58, 59, 60};
    for (int c = 0; c < 26; c++)
        want['a' + c] = letters[c];
    // These six share position 0 with 'a', so the check for duplicates below stops at 250.
    for (int b = 250; b < 256; b++)
        want[b] = 0;
    std::set<int> positions;
    for (int b = 0; b < 256; b++) {
        EXPECT_EQ(scanToPos[b], want[b]) << "low byte " << b;
        if (b < 250 && scanToPos[b] >= 0) {
            EXPECT_TRUE(positions.insert(scanToPos[b]).second) << "position " << scanToPos[b] << " twice";
        }
    }
    // 25 listed keys, 10 digits and 26 letters make 61. That many different positions, none
    // negative and the largest 60, must be 0 to 60 without a gap.
    EXPECT_EQ(positions.size(), 61u);
    EXPECT_EQ(*positions.rbegin(), 60);
    // The low byte alone is not enough. Caps Lock ends in 57, the code of '9', and 'R' is 82, the
    // low byte of the up arrow, yet both give -1. Left Ctrl ends in 224 and has a picture, while a
    // bare 224 has none.
    const struct {
        int32_t key, pos;
    } whole[] = {{SDLK_9, 14}, {SDLK_CAPSLOCK, -1}, {SDLK_UP, 55},  {'R', -1},       {SDLK_LCTRL, 34},
                 {224, -1},    {SDLK_DELETE, 16},   {SDLK_F13, -1}, {SDLK_KP_9, -1}, {252, 0}};
    for (const auto& w : whole)
        EXPECT_EQ(inputKeyPos(w.key), w.pos) << "key 0x" << std::hex << w.key;
}

TEST_F(InputTest, ReplaySpeedFollowsTheLeftAndRightEdges)
{
    bindLetters();
    memset(RecCompressed, 0, 4);
    RecCompressedInd = 1; // 256 steps of no input
    ASSERT_TRUE(decodeRecording());
    // The speed moves by one within 1 to 16. With both keys, left counts first: from 16 it goes to
    // 15 and back to 16, from 1 it stays at 1 and then rises to 2. The other order would end in 15
    // and 1.
    const struct {
        int32_t before;
        const char* keys;
        int32_t after;
    } rows[] = {{1, "r", 2}, {15, "r", 16}, {16, "r", 16},  {2, "l", 1},
                {1, "l", 1}, {5, "lr", 5},  {16, "lr", 16}, {1, "lr", 2}};
    for (const auto& r : rows) {
        GAME_STATE = GAME_STATE_REPLAY;
        // Each row replays from the start and uses two steps, well inside the 256 decoded above.
        RawInputStep = 0;
        REPLAY_SPEED = r.before;
        runStep(); // a step without keys, so the next key-down is an edge
        for (const char* k = r.keys; *k; k++)
            pushKey(*k == 'l' ? SDLK_LEFT : SDLK_RIGHT);
        runStep();
        EXPECT_EQ(REPLAY_SPEED, r.after) << r.keys << " from " << r.before;
    }
    // Outside a replay the keys leave it alone.
    GAME_STATE = GAME_STATE_MENU;
    // 3 lies between the limits, so a change in either direction would show.
    REPLAY_SPEED = 3;
    pushKey(SDLK_RIGHT);
    runStep();
    EXPECT_EQ(REPLAY_SPEED, 3);
}
