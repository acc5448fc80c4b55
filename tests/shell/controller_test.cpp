// The game controller: identification and glyph sets, the stick sectors and the self-calibrating dead zone, the
// bindings, the capture for rebinding and the rumble patterns against a scripted pad; and a virtual controller
// through SDL itself, plugged, read, rumbled, unplugged and plugged again.
#include "input_driver.h"
#include "shell/controller.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// The controller read the input step makes in the game (the fixture swaps in the scripted FakePad).
void (*const padRead)() = inputReadController;

// A scripted pad behind the PadDevice seam, and a sink for what is sent to its motors.
struct Send {
    int32_t step;
    uint16_t low, high;
    uint32_t ms;
};
struct ScriptedPad {
    int16_t axes[SDL_CONTROLLER_AXIS_MAX];
    uint8_t buttons[SDL_CONTROLLER_BUTTON_MAX];
    std::vector<Send> sends;
    int32_t step;
};
ScriptedPad pad;

int16_t padAxis(SDL_GameControllerAxis a) { return pad.axes[a]; }
uint8_t padButton(SDL_GameControllerButton b) { return pad.buttons[b]; }
void padRumble(uint16_t low, uint16_t high, uint32_t ms) { pad.sends.push_back({pad.step, low, high, ms}); }

std::string sendsText(const std::vector<Send>& sends)
{
    std::string s;
    for (const Send& e : sends)
        s += "step " + std::to_string(e.step) + ": (" + std::to_string(e.low) + ", " + std::to_string(e.high) +
            ") for " + std::to_string(e.ms) + " ms\n";
    return s;
}

int16_t axisValue(float f) { return (int16_t)std::lround(f * 32767.0f); }

// The stick pushed fully at the angle value a (a + 0.5 away from zero truncates to a).
void pushAt(SDL_GameControllerAxis ax, SDL_GameControllerAxis ay, float a)
{
    float theta = a / 256.0f * 6.2831855f;
    pad.axes[ax] = axisValue(std::cos(theta));
    pad.axes[ay] = axisValue(std::sin(theta));
}

struct ControllerTest : ::testing::Test {
    void SetUp() override
    {
        configResetDefaults();
        nukeInput();
        inputInitRumble();
        for (float& r : CalibRange)
            r = 0.9f;
        pad = ScriptedPad{};
        padDevice = {padAxis, padButton, padRumble};
        INPUT_TYPE = 1;
        INPUT_GLYPHS = 0;
        HAPTIC_MULTIPLIER = 2.0f;
        opCONT_IN_FLAG = 0;
        inLastButton = -1;
        in_cur = &in_data[1];
    }
    void TearDown() override
    {
        padDevice = SDL_PAD_DEVICE;
        configResetDefaults();
        INPUT_TYPE = 0;
        INPUT_GLYPHS = 0;
        opCONT_IN_FLAG = 0;
    }
    // One read of the pad into a cleared record, the menu keys cleared first.
    InputState read()
    {
        memset(in_cur, 0, sizeof *in_cur);
        menuAccept = menuCancel = menuOther = menuEscape = 0;
        inputGameController();
        return *in_cur;
    }
    // Rumble steps 1..steps, with the requests of each step set before it.
    void rumble(int32_t steps, const std::vector<std::pair<int32_t, int>>& requests)
    {
        for (pad.step = 1; pad.step <= steps; pad.step++) {
            for (const auto& r : requests)
                if (r.first == pad.step)
                    vib[r.second] = 1;
            DoHapticLeftRight();
        }
    }
};

} // namespace

TEST_F(ControllerTest, IdentificationChoosesGlyphsPictureAndRumbleScale)
{
    const struct {
        const char* name;
        uint16_t vendor, product;
        int32_t forced, region;
        int32_t glyphs, graphic, swap, index;
        float multiplier, pattern1Right;
    } cases[] = {
        {"8BitDo", 0x2DC8, 0x6001, -1, 0, 1, 2, 1, 2, 1.0f, 0.25f},
        {"Nintendo Pro", 0x057E, 0x2009, -1, 0, 1, 2, 1, 2, 1.0f, 0.25f},
        {"Nintendo 0330", 0x057E, 0x0330, -1, 0, 1, 2, 1, 2, 1.0f, 0.25f},
        {"other Nintendo", 0x057E, 0x2006, -1, 0, 0, 1, 0, 1, 2.0f, 0.5f},
        {"DualShock 4", 0x054C, 0x05C4, -1, 0, 2, 3, 0, 3, 2.0f, 0.5f},
        {"DualShock 4, region swap", 0x054C, 0x09CC, -1, 1, 2, 3, 1, 4, 2.0f, 0.5f},
        {"other Sony", 0x054C, 0x0268, -1, 0, 0, 1, 0, 1, 2.0f, 0.5f},
        {"Xbox 360", 0x045E, 0x028E, -1, 0, 0, 0, 0, 1, 2.0f, 0.5f},
        {"Xbox 360 wireless", 0x045E, 0x02A1, -1, 1, 0, 0, 0, 1, 2.0f, 0.5f},
        {"other Microsoft", 0x045E, 0x02EA, -1, 0, 0, 1, 0, 1, 2.0f, 0.5f},
        {"unknown", 0x1234, 0x5678, -1, 0, 0, 1, 0, 1, 2.0f, 0.5f},
        {"forced Xbox-style on a DualShock 4", 0x054C, 0x05C4, 0, 1, 0, 1, 0, 1, 2.0f, 0.5f},
        // The Nintendo rule follows the glyph set, forced or not.
        {"forced Nintendo-style on an Xbox pad", 0x045E, 0x028E, 1, 0, 1, 2, 1, 2, 1.0f, 0.25f},
        {"forced PlayStation-style", 0x1234, 0x5678, 2, 1, 2, 3, 1, 4, 2.0f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        INPUT_FORCEGLYPHS = c.forced;
        INPUT_GLYPHREGION = c.region;
        inputIdentifyController(c.vendor, c.product);
        EXPECT_EQ(INPUT_GLYPHS, c.glyphs);
        EXPECT_EQ(INPUT_CONTROLLER_GRAPHIC, c.graphic);
        EXPECT_EQ(inputSwapAB(), c.swap);
        EXPECT_EQ(inputGetGlyphIndex(), c.index);
        EXPECT_EQ(HAPTIC_MULTIPLIER, c.multiplier);
        EXPECT_EQ(vib360Data[1].rightStrength, c.pattern1Right);
    }
    INPUT_TYPE = 0;
    EXPECT_EQ(inputGetGlyphIndex(), 0) << "the keyboard draws its own glyphs whatever pad was seen";
}

TEST_F(ControllerTest, SticksQuantiseToEightSectors)
{
    // The angle value's last values of each sector, and the first of the next.
    const struct {
        int32_t a;
        int32_t leftX, leftY, rightX, rightY;
    } cases[] = {
        {-128, -1, 0, -1, 0}, {-113, -1, 0, -1, 0}, {-112, -1, -1, -1, -1}, {-89, -1, -1, -1, -1}, {-88, 0, -1, -1, -1},
        {-81, 0, -1, -1, -1}, {-80, 0, -1, 0, -1},  {-49, 0, -1, 0, -1},    {-48, 0, -1, 1, -1},   {-40, 0, -1, 1, -1},
        {-39, 1, -1, 1, -1},  {-17, 1, -1, 1, -1},  {-16, 1, 0, 1, 0},      {15, 1, 0, 1, 0},      {16, 1, 0, 1, 1},
        {23, 1, 0, 1, 1},     {24, 1, 1, 1, 1},     {47, 1, 1, 1, 1},       {48, 0, 1, 0, 1},      {79, 0, 1, 0, 1},
        {80, -1, 1, -1, 1},   {104, -1, 1, -1, 1},  {105, -1, 0, -1, 1},    {111, -1, 0, -1, 1},   {112, -1, 0, -1, 0},
        {128, -1, 0, -1, 0},
    };
    for (const auto& c : cases) {
        int32_t x = 9, y = 9;
        stickSectorLeft(c.a, &x, &y);
        EXPECT_EQ(x, c.leftX) << "left stick at " << c.a;
        EXPECT_EQ(y, c.leftY) << "left stick at " << c.a;
        stickSectorRight(c.a, &x, &y);
        EXPECT_EQ(x, c.rightX) << "right stick at " << c.a;
        EXPECT_EQ(y, c.rightY) << "right stick at " << c.a;
    }
    EXPECT_EQ(stickAngle(0.0f, -1.0f), -64) << "straight up";
    EXPECT_EQ(stickAngle(-1.0f, 0.0f), 128);
    EXPECT_EQ(stickAngle(0.5f, 0.5f), 32);

    // The read itself, each stick pushed just inside a sector edge, with the analog values kept until the step's
    // end quantises them.
    const struct {
        float a;
        int32_t x, y;
    } reads[] = {{-88.5f, 0, -1}, {-89.5f, -1, -1}, {-64.0f, 0, -1}, {23.5f, 1, 0}, {24.5f, 1, 1}, {127.0f, -1, 0}};
    for (const auto& r : reads) {
        pushAt(SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, r.a);
        pushAt(SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY, r.a);
        InputState s = read();
        EXPECT_EQ(s.moveX, r.x) << "left stick at " << r.a;
        EXPECT_EQ(s.moveY, r.y) << "left stick at " << r.a;
        EXPECT_FLOAT_EQ(s.moveXf, (float)pad.axes[SDL_CONTROLLER_AXIS_LEFTX] / 32767.0f);
        int32_t rx, ry;
        stickSectorRight(stickAngle(s.lookXf, s.lookYf), &rx, &ry);
        EXPECT_EQ(s.lookX, rx) << "right stick at " << r.a;
        EXPECT_EQ(s.lookY, ry) << "right stick at " << r.a;
    }

    // The D-pad overrides the stick, each axis alone.
    pushAt(SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, -32.0f); // up and right
    pad.buttons[SDL_CONTROLLER_BUTTON_DPAD_DOWN] = 1;
    InputState s = read();
    EXPECT_EQ(s.moveX, 1);
    EXPECT_EQ(s.moveY, 1);
    EXPECT_EQ(s.moveYf, 1.0f);
    pad.buttons[SDL_CONTROLLER_BUTTON_DPAD_LEFT] = pad.buttons[SDL_CONTROLLER_BUTTON_DPAD_RIGHT] = 1;
    s = read();
    EXPECT_EQ(s.moveX, -1) << "left wins over right";
    EXPECT_EQ(s.moveXf, -1.0f);
}

TEST_F(ControllerTest, DeadZoneFollowsTheLongestDeflection)
{
    // Dead zone 0.5 of the initial radius 0.9: 0.45 does nothing, a little more moves.
    const struct {
        float x;
        int32_t moveX;
        float radius;
    } steps[] = {
        {0.45f, 0, 0.9f},
        {0.46f, 1, 0.9f},
        {-0.9f, -1, 0.9f},
        {1.0f, 1, 1.0f},
        // Once pushed to the edge the dead zone is half of 1.0; the radius never shrinks.
        {0.46f, 0, 1.0f},
        {0.499f, 0, 1.0f},
        {0.51f, 1, 1.0f},
        {0.2f, 0, 1.0f},
    };
    for (const auto& st : steps) {
        pad.axes[SDL_CONTROLLER_AXIS_LEFTX] = axisValue(st.x);
        pad.axes[SDL_CONTROLLER_AXIS_LEFTY] = 0;
        pad.axes[SDL_CONTROLLER_AXIS_RIGHTX] = axisValue(st.x);
        pad.axes[SDL_CONTROLLER_AXIS_RIGHTY] = 0;
        InputState s = read();
        EXPECT_EQ(s.moveX, st.moveX) << "left stick at " << st.x;
        EXPECT_EQ(s.lookX, st.moveX) << "right stick at " << st.x;
        EXPECT_NEAR(CalibRange[CALIB_LEFT], st.radius, 1e-4) << "after " << st.x;
        EXPECT_NEAR(CalibRange[CALIB_RIGHT], st.radius, 1e-4) << "after " << st.x;
    }
    JOYSTICK_DEADZONE = 0.0f;
    pad.axes[SDL_CONTROLLER_AXIS_LEFTX] = 1;
    EXPECT_EQ(read().moveX, 1) << "no dead zone: any deflection counts";
}

TEST_F(ControllerTest, BindingsTriggersAndMenuKeys)
{
    const struct {
        int32_t binding;
        bool trigger;
        int code;
    } bindings[] = {
        {0, false, SDL_CONTROLLER_BUTTON_A},
        {1, false, SDL_CONTROLLER_BUTTON_B},
        {2, false, SDL_CONTROLLER_BUTTON_X},
        {3, false, SDL_CONTROLLER_BUTTON_Y},
        {4, false, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
        {5, false, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
        {6, true, SDL_CONTROLLER_AXIS_TRIGGERLEFT},
        {7, true, SDL_CONTROLLER_AXIS_TRIGGERRIGHT},
    };
    for (const auto& b : bindings) {
        inArray[IN_GP_JUMP] = b.binding;
        inArray[IN_GP_ATTACK] = b.binding == 0 ? 7 : 0;
        pad = ScriptedPad{};
        EXPECT_EQ(read().jump, 0u) << "binding " << b.binding << " at rest";
        if (b.trigger) {
            pad.axes[b.code] = 3855;
            EXPECT_EQ(read().jump, 0u) << "binding " << b.binding << " at 3855";
            pad.axes[b.code] = 3856;
        } else {
            pad.buttons[b.code] = 1;
        }
        InputState s = read();
        EXPECT_EQ(s.jump, 1u) << "binding " << b.binding;
        EXPECT_EQ(s.attack, 0u) << "binding " << b.binding << " is not the attack's";
    }
    inArray[IN_GP_JUMP] = 8;
    inArray[IN_GP_ATTACK] = -1;
    for (uint8_t& b : pad.buttons)
        b = 1;
    pad.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT] = pad.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] = 32767;
    InputState s = read();
    EXPECT_EQ(s.jump + s.attack, 0u) << "a binding outside 0..7 holds nothing";

    // Confirm is the south button, or the east one on a Nintendo-style pad; the pause is START.
    const struct {
        int32_t glyphs;
        int button;
        int32_t accept, cancel, other, escape;
    } menus[] = {
        {0, SDL_CONTROLLER_BUTTON_A, 1, 0, 0, 0}, {0, SDL_CONTROLLER_BUTTON_B, 0, 1, 0, 0},
        {1, SDL_CONTROLLER_BUTTON_B, 1, 0, 0, 0}, {1, SDL_CONTROLLER_BUTTON_A, 0, 1, 0, 0},
        {0, SDL_CONTROLLER_BUTTON_Y, 0, 0, 1, 0}, {2, SDL_CONTROLLER_BUTTON_START, 0, 0, 0, 1},
    };
    for (const auto& m : menus) {
        pad = ScriptedPad{};
        INPUT_GLYPHS = m.glyphs;
        pad.buttons[m.button] = 1;
        s = read();
        SCOPED_TRACE("glyphs " + std::to_string(m.glyphs) + ", button " + std::to_string(m.button));
        EXPECT_EQ(menuAccept, m.accept);
        EXPECT_EQ(menuCancel, m.cancel);
        EXPECT_EQ(menuOther, m.other);
        EXPECT_EQ(menuEscape, m.escape);
        EXPECT_EQ(s.start, (uint32_t)m.escape);
    }
}

TEST_F(ControllerTest, CaptureTakesTheFirstNewlyPressedButton)
{
    // Outside the capture the confirm slot stays marked, so a confirm still held when it starts is not taken.
    pad.buttons[SDL_CONTROLLER_BUTTON_A] = 1;
    read();
    EXPECT_EQ(inCurButton[0] + inOldButton[0], 2);
    opCONT_IN_FLAG = 1;
    read();
    EXPECT_EQ(inLastButton, -1) << "confirm held from before the capture";
    pad.buttons[SDL_CONTROLLER_BUTTON_A] = 0;
    read();
    pad.buttons[SDL_CONTROLLER_BUTTON_X] = pad.buttons[SDL_CONTROLLER_BUTTON_Y] = 1;
    read();
    EXPECT_EQ(inLastButton, 2) << "of two pressed in one step, the first slot counts";
    EXPECT_EQ(inCurButton[3], 0);
    inLastButton = -1;
    read();
    EXPECT_EQ(inLastButton, -1) << "still held: nothing new";
    pad.buttons[SDL_CONTROLLER_BUTTON_X] = pad.buttons[SDL_CONTROLLER_BUTTON_Y] = 0;
    pad.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] = 3856;
    read();
    EXPECT_EQ(inLastButton, 7);
    // On a Nintendo-style pad the east button is confirm, slot 0.
    pad = ScriptedPad{};
    read();
    INPUT_GLYPHS = 1;
    pad.buttons[SDL_CONTROLLER_BUTTON_B] = 1;
    read();
    EXPECT_EQ(inLastButton, 0);
}

TEST_F(ControllerTest, RumblePatternsRunAndReplaceByEnergy)
{
    const struct {
        const char* name;
        int32_t steps;
        std::vector<std::pair<int32_t, int>> requests; // (step, pattern)
        float multiplier;
        std::vector<Send> sends;
    } cases[] = {
        // A pattern of n steps drives its motor for n - 1 steps; the motors are sent a finite duration: the
        // steps left x 17 ms + 50 ms.
        {"pattern 3", 20, {{1, 3}}, 2.0f, {{1, 39320, 26213, 14 * 17 + 50}, {15, 0, 0, 50}}},
        {"pattern 0",
         95,
         {{1, 0}},
         2.0f,
         {{1, 65534, 16383, 89 * 17 + 50}, {30, 0, 16383, 60 * 17 + 50}, {90, 0, 0, 50}}},
        {"a Nintendo-style pad's scale", 20, {{1, 3}}, 1.0f, {{1, 19660, 13106, 14 * 17 + 50}, {15, 0, 0, 50}}},
        {"5 does not replace 2", 40, {{1, 2}, {2, 5}}, 2.0f, {{1, 65534, 65534, 29 * 17 + 50}, {30, 0, 0, 50}}},
        {"2 replaces 5",
         40,
         {{1, 5}, {2, 2}},
         2.0f,
         {{1, 6553, 6553, 2 * 17 + 50}, {2, 65534, 65534, 29 * 17 + 50}, {31, 0, 0, 50}}},
        // Equal energies: in one step the lower pattern is taken first and the other is not stronger.
        {"3 and 12 together", 20, {{1, 12}, {1, 3}}, 2.0f, {{1, 39320, 26213, 14 * 17 + 50}, {15, 0, 0, 50}}},
        // A running pattern's energy falls as its steps go: one step later 3 is the stronger.
        {"3 after 12",
         20,
         {{1, 12}, {2, 3}},
         2.0f,
         {{1, 0, 65534, 14 * 17 + 50}, {2, 39320, 26213, 14 * 17 + 50}, {16, 0, 0, 50}}},
        // The same pattern asked again is stronger than what is left of it: it starts over, unchanged in strength.
        {"the same pattern again", 25, {{1, 3}, {5, 3}}, 2.0f, {{1, 39320, 26213, 14 * 17 + 50}, {19, 0, 0, 50}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        inputInitRumble();
        memset(vib, 0, sizeof vib);
        pad.sends.clear();
        HAPTIC_MULTIPLIER = c.multiplier;
        rumble(c.steps, c.requests);
        EXPECT_EQ(sendsText(pad.sends), sendsText(c.sends));
        for (int32_t v : vib)
            EXPECT_EQ(v, 0) << "every request is consumed";
    }
    // Deltas ramp a motor each step, clamped to 0..1.
    inputInitRumble();
    pad.sends.clear();
    setVibData(4, 0, 4, 0.0f, 0.0f, 0.0f, 0.5f, 0.25f, 0.5f);
    rumble(5, {{1, 4}});
    EXPECT_EQ(sendsText(pad.sends), sendsText({{1, 0, 49150, 3 * 17 + 50}, {2, 0, 65534, 2 * 17 + 50}, {4, 0, 0, 50}}));
}

TEST_F(ControllerTest, RumbleStopsWhenTurnedOffOrThePadGoes)
{
    vib[2] = 1;
    pad.step = 1;
    DoHapticLeftRight();
    ASSERT_EQ(pad.sends.size(), 1u);
    // Turned off mid-pattern: the motors stop at once and a request made meanwhile does not fire later.
    pad.step = 2;
    vib[7] = 1;
    inputStopRumble();
    pad.step = 3;
    DoHapticLeftRight();
    EXPECT_EQ(sendsText(pad.sends), sendsText({{1, 65534, 65534, 29 * 17 + 50}, {2, 0, 0, 0}}));
    // Stopping again sends nothing more.
    inputStopRumble();
    EXPECT_EQ(pad.sends.size(), 2u);

    // The pad closed mid-pattern stops its motors and forgets the pattern.
    vib[3] = 1;
    pad.step = 4;
    DoHapticLeftRight();
    pad.step = 5;
    inputCloseController();
    pad.step = 6;
    DoHapticLeftRight();
    EXPECT_EQ(sendsText(std::vector<Send>(pad.sends.begin() + 2, pad.sends.end())),
              sendsText({{4, 39320, 26213, 14 * 17 + 50}, {5, 0, 0, 0}}));
}

// The input step hands the rumble on only while DO_RUMBLE is set; turning it off stops the motors.
TEST_F(InputTest, RumbleFollowsTheSetting)
{
    pad = ScriptedPad{};
    padDevice = {padAxis, padButton, padRumble};
    inputInitRumble();
    vib[13] = 1;
    runStep();
    DO_RUMBLE = 0;
    vib[7] = 1;
    runStep();
    EXPECT_EQ(vib[7], 0);
    DO_RUMBLE = 1;
    runStep();
    padDevice = SDL_PAD_DEVICE;
    EXPECT_EQ(sendsText(pad.sends), sendsText({{0, 32767, 32767, 39 * 17 + 50}, {0, 0, 0, 0}}));
}

namespace {

// What SDL's virtual controller was asked to rumble.
std::vector<std::pair<uint16_t, uint16_t>> virtualRumbles;
int SDLCALL virtualRumble(void*, Uint16 low, Uint16 high)
{
    virtualRumbles.push_back({low, high});
    return 0;
}

int attachVirtualPad(uint16_t vendor, uint16_t product)
{
    SDL_VirtualJoystickDesc d = {};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.vendor_id = vendor;
    d.product_id = product;
    d.name = "Quorvane virtual pad";
    d.Rumble = virtualRumble;
    return SDL_JoystickAttachVirtualEx(&d);
}

} // namespace

// A controller SDL itself reports: plugged in, opened through the event, identified and read through SDL's game
// controller layer (axes and buttons of a mapped pad), rumbled, unplugged, and plugged in again.
TEST_F(InputTest, VirtualControllerHotPlug)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    inputReadController = padRead;
    virtualRumbles.clear();
    int index = attachVirtualPad(0x054C, 0x05C4);
    ASSERT_GE(index, 0) << SDL_GetError();
    CONTROLLER_INDEX = index;

    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round == 0 ? "first plug" : "plugged again");
        runStep();
        ASSERT_NE(controller, nullptr) << "opened on the added event";
        EXPECT_EQ(INPUT_TYPE, 1);
        EXPECT_EQ(INPUT_GLYPHS, 2) << "a DualShock 4";
        EXPECT_EQ(INPUT_CONTROLLER_GRAPHIC, 3);
        EXPECT_EQ(controllerInstance, SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)));

        SDL_Joystick* joy = SDL_GameControllerGetJoystick(controller);
        // A virtual trigger at rest lies at the axis minimum.
        SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
        SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
        SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, -32768);
        SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_RIGHTY, 32767);
        SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
        SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_START, 1);
        runStep();
        EXPECT_EQ(worldFields(*in_cur), "move (-1,0) look (0,1) jump 1 attack 0");
        EXPECT_EQ(menuAccept, 1) << "confirm on the south button";
        EXPECT_EQ(menuEscapeFlag, 1) << "START pauses";
        SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 0);
        SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_RIGHTY, 0);
        SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 0);
        SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_START, 0);
        runStep();
        EXPECT_EQ(worldFields(*in_cur), "move (0,0) look (0,0) jump 0 attack 0");

        // Rumble pattern 3 reaches the pad, with a duration SDL ends by itself.
        virtualRumbles.clear();
        vib[3] = 1;
        runStep();
        ASSERT_EQ(virtualRumbles.size(), 1u);
        EXPECT_EQ(virtualRumbles[0], (std::pair<uint16_t, uint16_t>{39320, 26213}));
        if (round == 0) {
            // No further step for longer than the pattern's 14 steps: the motors stop all the same.
            SDL_Delay(14 * 17 + 50 + 100);
            SDL_JoystickUpdate();
            ASSERT_EQ(virtualRumbles.size(), 2u) << "a stall does not leave the motors running";
            EXPECT_EQ(virtualRumbles[1], (std::pair<uint16_t, uint16_t>{0, 0}));
        }

        // A second pad while one is open is not taken.
        int second = attachVirtualPad(0x045E, 0x028E);
        ASSERT_GE(second, 0) << SDL_GetError();
        SDL_GameController* first = controller;
        inputOpenController(second);
        EXPECT_EQ(controller, first);
        EXPECT_EQ(SDL_JoystickDetachVirtual(second), 0);

        ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
        runStep();
        EXPECT_EQ(controller, nullptr) << "closed on the removed event";
        EXPECT_EQ(INPUT_TYPE, 0);
        EXPECT_EQ(controllerInstance, 0);
        runStep();
        EXPECT_EQ(worldFields(*in_cur), "move (0,0) look (0,0) jump 0 attack 0");

        index = attachVirtualPad(0x054C, 0x05C4);
        ASSERT_GE(index, 0) << SDL_GetError();
        CONTROLLER_INDEX = index;
    }
    SDL_JoystickDetachVirtual(index);
    runStep();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
