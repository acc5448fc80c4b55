// The control options page: its navigation, the capture of keys and pad buttons, bindings used twice, the dead
// zone's steps, and a key rebound through the real input step and then used in play.
#include "optionsfixture.h"
#include "shell/input_driver.h"

// Drives the control page through two routes. The OptionsTest cases hand pass() a menu press and
// write the reported key or button themselves, while RebindTest pushes SDL events and lets
// runStep() produce both. An ACCEPT on a binding starts a capture, shown by opCONT_IN_FLAG, and a
// later update stores the report in inArray at the slot opContIndex names. The tables call SetUp()
// again for each row, before the row's own values, because it overwrites the screen, the input
// type and the cursor.
TEST_F(OptionsTest, ControlNavigationGraph)
{
    struct Row {
        int32_t from;
        Menu menu;
        int32_t inputType;
        int32_t to;
        int sound; // -1 none
    };
    // With input type 0 the slots 0 to 4 are out of reach: LEFT from 6 stays put, and a cursor
    // left on 2 is moved to 6 without a press. With type 1 the same LEFT reaches 2, and 2 is a
    // valid resting place.
    const Row rows[] = {
        {12, LEFT, 0, 5, SND_MENU_UPLEFT},
        {15, LEFT, 0, 8, SND_MENU_UPLEFT},
        {10, LEFT, 0, 5, SND_MENU_UPLEFT},
        {11, LEFT, 1, 5, SND_MENU_UPLEFT},
        {6, LEFT, 0, 6, -1},
        {6, LEFT, 1, 2, SND_MENU_UPLEFT},
        {0, RIGHT, 1, 5, SND_MENU_DOWNRIGHT},
        {3, RIGHT, 1, 7, SND_MENU_DOWNRIGHT},
        {7, RIGHT, 0, 14, SND_MENU_DOWNRIGHT},
        {9, RIGHT, 0, 9, -1},
        {12, RIGHT, 0, 12, -1},
        {2, NONE, 0, 6, SND_MENU_DOWNRIGHT},
        {2, NONE, 1, 2, -1},
        {15, DOWN, 0, 9, SND_MENU_DOWNRIGHT},
        {9, UP, 0, 8, SND_MENU_UPLEFT},
        {8, DOWN, 0, 9, SND_MENU_DOWNRIGHT},
        {9, DOWN, 0, 9, -1},
        {4, DOWN, 1, 4, -1},
        {10, UP, 0, 10, -1},
        {5, UP, 0, 5, -1},
        {0, UP, 1, 0, -1},
        {13, UP, 0, 12, SND_MENU_UPLEFT},
        {0, LEFT, 1, 0, -1},
        {9, LEFT, 0, 9, -1},
    };
    for (const Row& r : rows) {
        SetUp();
        CURRENT_SCREEN = SCREEN_OPTIONS_CONTROL;
        INPUT_TYPE = r.inputType;
        opContIndex = r.from;
        pass(r.menu);
        EXPECT_EQ(opContIndex, r.to) << r.from << " by " << r.menu << " with input type " << r.inputType;
        // Both sounds are checked on every row, so a move must raise its own sound exactly once
        // and not the other; -1 matches neither id and demands silence.
        for (int s : {SND_MENU_UPLEFT, SND_MENU_DOWNRIGHT})
            EXPECT_EQ(soundsRaised(s), s == r.sound ? 1 : 0) << r.from << " by " << r.menu << ", sound " << s;
    }
}

TEST_F(OptionsTest, CaptureStoresKeysAndPadPositions)
{
    struct Row {
        const char* what;
        int32_t item;
        int32_t glyphs; // INPUT_GLYPHS: 1 swaps confirm and cancel
        int32_t key;    // inLastKey reported
        int32_t button; // inLastButton reported
        Menu menu;      // the update's press
        int32_t stored; // inArray[item] afterwards
        bool stillWaiting;
    };
    // Reported buttons are confirm 0 and cancel 1, while inArray keeps the position. With swapped
    // glyphs 0 is therefore stored as 1 and 1 as 0, but shoulder 4 stays 4. The rows that store
    // nothing expect the default, so they rely on SetUp() undoing what the row before bound.
    const Row rows[] = {
        {"a key", 11, 0, SDLK_q, -1, NONE, SDLK_q, false},
        {"nothing reported yet", 11, 0, -1, -1, NONE, SDLK_z, true},
        {"Escape ends it and stores nothing", 11, 0, SDLK_ESCAPE, -1, ESCAPE, SDLK_z, false},
        {"the pad's cancel does not end a key capture", 11, 0, -1, 1, CANCEL, SDLK_z, true},
        {"pad confirm on an unswapped pad is south", 0, 0, -1, 0, NONE, 0, false},
        {"pad confirm on a swapped pad is east", 0, 1, -1, 0, NONE, 1, false},
        {"pad cancel on a swapped pad is south", 1, 1, -1, 1, NONE, 0, false},
        {"a shoulder is its own position", 1, 1, -1, 4, NONE, 4, false},
        {"a key does not end a pad capture", 0, 0, SDLK_q, -1, NONE, 1, true},
    };
    for (const Row& r : rows) {
        SetUp();
        CURRENT_SCREEN = SCREEN_OPTIONS_CONTROL;
        INPUT_TYPE = 1;
        INPUT_GLYPHS = r.glyphs;
        opContIndex = r.item;
        pass(ACCEPT);
        ASSERT_EQ(opCONT_IN_FLAG, 1) << r.what;
        EXPECT_EQ(inLastKey, -1);
        EXPECT_EQ(inLastButton, -1);
        // The report comes after the accepting pass, since starting a capture leaves both values
        // at -1. pass() never runs the input step, so nothing else fills them in.
        inLastKey = r.key;
        inLastButton = r.button;
        pass(r.menu);
        EXPECT_EQ(inArray[r.item], r.stored) << r.what;
        EXPECT_EQ(opCONT_IN_FLAG, r.stillWaiting ? 1 : 0) << r.what;
        // The ESCAPE press raises the cancel flag as well, so this catches a capture that ends and
        // also leaves the page in the same update.
        EXPECT_EQ(CURRENT_SCREEN, SCREEN_OPTIONS_CONTROL) << r.what;
    }
}

TEST_F(OptionsTest, BindingsUsedTwiceShowInRed)
{
    CURRENT_SCREEN = SCREEN_OPTIONS_CONTROL;
    optionsMarkDuplicates();
    for (int i = 0; i < CONTROL_OPTIONS_ITEMS; i++)
        EXPECT_EQ(redInArray[i], 0) << "the defaults are all different, slot " << i;

    inArray[IN_KB_C_LF] = SDLK_x; // the attack key
    inArray[IN_GP_JUMP] = 1;      // the attack button
    pass();                       // drawn: marked in the frame
    for (int i = 0; i < CONTROL_OPTIONS_ITEMS; i++) {
        // Both holders of a shared binding are marked, not just the one changed last: x marks C_LF
        // and ATTACK, button 1 marks the two pad slots.
        bool red = i == IN_KB_C_LF || i == IN_KB_ATTACK || i == IN_GP_ATTACK || i == IN_GP_JUMP;
        EXPECT_EQ(redInArray[i], red ? 1 : 0) << "slot " << i;
    }
    // Slots 2, 3, 4 and 9 hold no binding, so their equal -1s mark nothing.
    EXPECT_EQ(redInArray[2] + redInArray[3] + redInArray[4] + redInArray[9], 0);

    // Moving attack to c leaves x with C_LF alone, so both marks must go, including the one on the
    // slot that was not edited.
    opContIndex = IN_KB_ATTACK;
    pass(ACCEPT);
    inLastKey = SDLK_c;
    pass();
    EXPECT_EQ(redInArray[IN_KB_C_LF], 0);
    EXPECT_EQ(redInArray[IN_KB_ATTACK], 0);
}

TEST_F(OptionsTest, DeadZoneStepsWithinItsRangeAndDefaultsComeBack)
{
    CURRENT_SCREEN = SCREEN_OPTIONS_CONTROL;
    INPUT_TYPE = 1;
    opContIndex = COPT_DEADZONE;
    // LEFT and RIGHT change the value only once the item has been accepted; before that they move
    // the cursor.
    pass(ACCEPT);
    for (int i = 0; i < 12; i++)
        pass(LEFT);
    EXPECT_FLOAT_EQ(JOYSTICK_DEADZONE, 0.1f) << "held at 0.1";
    // From 0.1 the 25 presses cover the 0.9 to the top with any step of at least 0.036, and the
    // surplus ones test the limit.
    for (int i = 0; i < 25; i++)
        pass(RIGHT);
    EXPECT_FLOAT_EQ(JOYSTICK_DEADZONE, 1.0f) << "held at 1.0";
    pass(ESCAPE);
    EXPECT_EQ(opCONT_IN_FLAG, 0);

    // Rumble and the attack button are moved off their defaults first; the dead zone already is,
    // at 1.0 from the steps above.
    DO_RUMBLE = 0;
    inArray[IN_GP_ATTACK] = 5;
    opContIndex = COPT_PAD_DEFAULTS;
    pass(ACCEPT);
    EXPECT_EQ(DO_RUMBLE, 1);
    EXPECT_FLOAT_EQ(JOYSTICK_DEADZONE, 0.5f);
    EXPECT_EQ(inArray[IN_GP_ATTACK], 1);
    EXPECT_EQ(opCONT_IN_FLAG, 0);

    inArray[IN_KB_M_UP] = SDLK_k;
    inArray[IN_KB_C_RT] = SDLK_l;
    opContIndex = COPT_KEY_DEFAULTS;
    pass(ACCEPT);
    // Literal key codes, so a changed default table fails here instead of being compared with
    // itself.
    EXPECT_EQ(inArray[IN_KB_M_UP], 1073741906);
    EXPECT_EQ(inArray[IN_KB_C_RT], 100);
    EXPECT_EQ(opCONT_IN_FLAG, 0);
}

// The page takes the key the real input step captured from the event queue; the binding then moves the girl's
// input in play.
struct RebindTest : OptionsTest {
    void SetUp() override
    {
        // The base fixture goes first because it selects SCREEN_OPTIONS, which the last line
        // replaces. The driver variable has to be set before SDL_Init, which reads it.
        OptionsTest::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        inputInit();
        resetInputState();
        CURRENT_SCREEN = SCREEN_OPTIONS_CONTROL;
    }
    void TearDown() override
    {
        inputCleanup();
        SDL_Quit();
        // The environment outlives the test, and a later one in this process may need a real video
        // driver.
        unsetenv("SDL_VIDEODRIVER");
        OptionsTest::TearDown();
    }
    // The input step, then the screen's update.
    static void menuStep()
    {
        // Input first, so a key pushed before the call is seen by the update of the same step.
        // pass() would not do here: its setMenu() overwrites the flags the input step has just
        // set.
        runStep();
        updateScreens();
    }
};

TEST_F(RebindTest, AReboundKeyIsUsedInPlay)
{
    opContIndex = COPT_KEY_JUMP;
    pushKey(SDLK_RETURN);
    menuStep();
    ASSERT_EQ(opCONT_IN_FLAG, 1);
    // Released so that the next Return counts as a new press rather than one still held.
    pushKey(SDLK_RETURN, false);
    pushKey(SDLK_F13); // no picture: not captured
    menuStep();
    EXPECT_EQ(opCONT_IN_FLAG, 1);
    pushKey(SDLK_q);
    menuStep();
    EXPECT_EQ(inArray[IN_KB_JUMP], SDLK_q);
    EXPECT_EQ(opCONT_IN_FLAG, 0);
    pushKey(SDLK_q, false);

    // A captured Return is stored without also accepting, which would start the capture again.
    opContIndex = COPT_KEY_ATTACK;
    pushKey(SDLK_RETURN);
    menuStep();
    // The release gets a step of its own while the capture waits, which separates the Return that
    // accepted from the Return to be bound.
    pushKey(SDLK_RETURN, false);
    menuStep();
    pushKey(SDLK_RETURN);
    menuStep();
    EXPECT_EQ(inArray[IN_KB_ATTACK], SDLK_RETURN);
    EXPECT_EQ(opCONT_IN_FLAG, 0) << "the Return that was bound did not accept";
    pushKey(SDLK_RETURN, false);
    runStep();

    // From here runStep() is called alone: the result is read from in_cur, not from the menu
    // flags.
    GAME_STATE = GAME_STATE_PLAY;
    pushKey(SDLK_q);
    runStep();
    EXPECT_EQ(in_cur->jump, 1u) << "q jumps now";
    pushKey(SDLK_q, false);
    pushKey(SDLK_z);
    runStep();
    EXPECT_EQ(in_cur->jump, 0u) << "z no longer does";
    pushKey(SDLK_RETURN);
    runStep();
    EXPECT_EQ(in_cur->attack, 1u) << "Return attacks";
}
