// The camera step: the follow point and its caps, the map clamp, look-around, look-up, shake and the clocks.
#include "render/camera.h"
#include "render/tilemap.h"
#include "shell/config.h"
#include "shell/gamestate.h"
#include "shell/input.h"
#include "world/agent.h"
#include "world/girl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A girl, a large map and a camera at rest, for one test.
struct CameraFixture : ::testing::Test {
    AiAgent girl{};
    void SetUp() override
    {
        girl = AiAgent{};
        girl.health = 100;
        girl.action = AN_IDLE;
        girl.x = 2000.0f;
        girl.y = 1000.0f;
        girlAI = &girl;
        *in_cur = InputState{};
        FULLSCREEN = 0;
        TILEMAP_X = 1000;
        TILEMAP_Y = 1000;
        girlLevelStart();
        cameraLevelStart();
        cameraPrePosition[0] = cameraPrePosition[1] = 0.0f;
        cameraPosition[0] = cameraPosition[1] = 0.0f;
        dashIndex = 0;
        drawFrameCountf = 0.0f;
        drawFrameCount = 0;
    }
    void TearDown() override
    {
        girlAI = nullptr;
        TILEMAP_X = TILEMAP_Y = 0;
        *in_cur = InputState{};
    }
    // The follow point that puts the girl at the middle of the view.
    void placeAtGirl()
    {
        cameraPrePosition[0] = static_cast<float>(static_cast<int>(girl.x - 853.3333f));
        cameraPrePosition[1] = static_cast<float>(static_cast<int>(girl.y - 80.0f - 480.0f));
    }
};

} // namespace

TEST_F(CameraFixture, OneStepFollowsClampsAndShakes)
{
    struct Case {
        const char* name;
        float girlX, girlY, vx;
        float preX, preY;
        int32_t dash, mapW, mapH;
        float shakeX, shakeY;
        float expectPreX, expectPreY; // the follow point after the step
        float expectX, expectY;       // cameraPosition after the step
    };
    const Case cases[] = {
        // At the target nothing moves.
        {"at the target", 2000, 1000, 0, 1146, 440, 0, 1000, 1000, 0, 0, 1146, 440, 1146, 440},
        // Half the distance, capped at max(vx + 1, 12) sideways; the whole half distance vertically.
        {"from the origin", 2000, 1000, 0, 0, 0, 0, 1000, 1000, 0, 0, 12, 220, 12, 220},
        {"100 right, standing", 2100, 1000, 0, 1146, 440, 0, 1000, 1000, 0, 0, 1158, 440, 1158, 440},
        {"100 right, running", 2100, 1000, 20, 1146, 440, 0, 1000, 1000, 0, 0, 1167, 440, 1167, 440},
        {"100 left, standing", 1900, 1000, 0, 1146, 440, 0, 1000, 1000, 0, 0, 1134, 440, 1134, 440},
        {"100 left, running", 1900, 1000, -20, 1146, 440, 0, 1000, 1000, 0, 0, 1125, 440, 1125, 440},
        {"close, standing", 2010, 1000, 0, 1146, 440, 0, 1000, 1000, 0, 0, 1151, 440, 1151, 440},
        // While the trail shows both axes move at most 12.
        {"dash, right and down", 2100, 1100, 20, 1146, 440, 3, 1000, 1000, 0, 0, 1158, 452, 1158, 452},
        {"dash, left and up", 1900, 900, -20, 1146, 440, 3, 1000, 1000, 0, 0, 1134, 428, 1134, 428},
        // The clamp at the map's edges, by the virtual screen's size.
        {"left and top edges", 100, 100, 0, 0, 0, 0, 1000, 1000, 0, 0, 0, 0, 0, 0},
        {"right edge", 6000, 1000, 0, 1915, 440, 0, 100, 1000, 0, 0, 1919, 440, 1919, 440},
        {"bottom edge", 2000, 6000, 0, 1146, 2000, 0, 1000, 100, 0, 0, 1146, 2479, 1146, 2479},
        {"map narrower than the screen", 2000, 1000, 0, 1146, 440, 0, 40, 1000, 0, 0, -1, 440, -1, 440},
        {"map lower than the screen", 2000, 1000, 0, 1146, 440, 0, 1000, 20, 0, 0, 1146, -81, 1146, -81},
        // The shake is added to the view, not to the follow point.
        {"shake", 2000, 1000, 0, 1146, 440, 0, 1000, 1000, 50, -20, 1146, 440, 1196, 420},
    };
    // A window larger than the virtual screen changes nothing: the clamp is by the virtual screen.
    SCREEN_X = 1920;
    SCREEN_Y = 1080;
    for (const Case& c : cases) {
        SetUp();
        girl.x = c.girlX;
        girl.y = c.girlY;
        girl.vx = c.vx;
        girl.action = c.dash ? AN_PUNCH_1 : AN_IDLE; // a punch keeps the trail
        cameraPrePosition[0] = c.preX;
        cameraPrePosition[1] = c.preY;
        dashLength = c.dash;
        GIRL_DRAW_DASH = c.dash ? 1 : 0;
        TILEMAP_X = c.mapW;
        TILEMAP_Y = c.mapH;
        cameraVelocity[0] = c.shakeX;
        cameraVelocity[1] = c.shakeY;
        renderCamera();
        EXPECT_EQ(cameraPrePosition[0], c.expectPreX) << c.name;
        EXPECT_EQ(cameraPrePosition[1], c.expectPreY) << c.name;
        EXPECT_EQ(cameraPosition[0], c.expectX) << c.name;
        EXPECT_EQ(cameraPosition[1], c.expectY) << c.name;
    }
    SCREEN_X = 1280;
    SCREEN_Y = 720;
}

TEST_F(CameraFixture, ShakeDecaysBelowOneUnitAfterElevenSteps)
{
    placeAtGirl();
    cameraVelocity[0] = 50.0f;
    for (int i = 0; i < 11; i++)
        renderCamera();
    EXPECT_NEAR(cameraVelocity[0], 0.98866f, 1e-4f);
    EXPECT_LT(cameraVelocity[0], 1.0f);
    EXPECT_NEAR(cameraPosition[0] - cameraPrePosition[0], 0.98866f / 0.7f, 1e-4f);
}

TEST_F(CameraFixture, LookingUpRisesToTheFullHeightAfterFortyEightSteps)
{
    placeAtGirl();
    girl.action = AN_LOOK_UP;
    girlAIOldAction = AN_LOOK_UP;
    // The first step only counts the looking time.
    renderCamera();
    ASSERT_EQ(cameraLookVertDistance, 0);
    ASSERT_EQ(cameraLookTime, 1);
    const int expected[] = {11, 10, 10, 10, 10, 10, 10, 9, 9, 8, 8, 8, 7, 7, 7, 6, 6, 5, 5, 5, 4, 4, 4, 4,
                            3,  3,  3,  3,  2,  2,  2,  2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int before = 0;
    for (size_t i = 0; i < sizeof expected / sizeof expected[0]; i++) {
        renderCamera();
        ASSERT_EQ(before - cameraLookVertDistance, expected[i]) << "rising step " << i + 1;
        before = cameraLookVertDistance;
    }
    EXPECT_EQ(cameraLookVertDistance, -216);
    renderCamera();
    EXPECT_EQ(cameraLookVertDistance, -216) << "the view stops at its full height";
    EXPECT_EQ(cameraPosition[1], cameraPrePosition[1] - 216.0f);

    // An up attack keeps the view up; any other action lets it sink back by 5 % a step.
    girl.action = AN_ATTACK_UP;
    renderCamera();
    EXPECT_EQ(cameraLookVertDistance, -216);
    girl.action = AN_IDLE;
    renderCamera();
    EXPECT_EQ(cameraLookVertDistance, -205);
    EXPECT_EQ(cameraLookTime, 0);
}

TEST_F(CameraFixture, LookingUpNeedsTheActionInTwoStepsInARow)
{
    placeAtGirl();
    girl.action = AN_LOOK_UP; // the last step ended idle
    renderCamera();
    EXPECT_EQ(cameraLookTime, 0);
    EXPECT_EQ(girlAIOldAction, AN_LOOK_UP);
    renderCamera();
    EXPECT_EQ(cameraLookTime, 1);
    // The look keys take precedence over the look-up.
    in_cur->lookY = 1;
    renderCamera();
    EXPECT_EQ(cameraLookTime, 1);
    EXPECT_FLOAT_EQ(camRstYVal, -0.1f);
    EXPECT_EQ(cameraLookVertDistance, 22); // trunc(320 x 0.07): down is positive
}

TEST_F(CameraFixture, LookingRightAimsSixHundredAndDecaysAfterRelease)
{
    placeAtGirl();
    // Worked out in single precision: 20 steps held, then released.
    const int held[] = {42,  81,  117, 150, 181, 210, 237, 262, 285, 307,
                        327, 346, 363, 379, 394, 408, 421, 433, 444, 454};
    const int released[] = {464, 473, 481, 489, 496, 503, 509, 515, 520, 494, 469, 445, 422, 400, 380};
    in_cur->lookX = 1;
    for (size_t i = 0; i < sizeof held / sizeof held[0]; i++) {
        renderCamera();
        ASSERT_EQ(cameraLookHorDistance, held[i]) << "held step " << i + 1;
        EXPECT_EQ(cameraLookVertDistance, 0);
    }
    EXPECT_EQ(camRstXVal, 1.0f);
    in_cur->lookX = 0;
    for (size_t i = 0; i < sizeof released / sizeof released[0]; i++) {
        renderCamera();
        ASSERT_EQ(cameraLookHorDistance, released[i]) << "released step " << i + 1;
        // The ramp reaches 0 in ten steps from 1.0, although sums of 0.1 are inexact.
        if (i >= 9)
            EXPECT_EQ(camRstXVal, 0.0f) << "released step " << i + 1;
        else
            EXPECT_GT(camRstXVal, 0.0f) << "released step " << i + 1;
    }
    EXPECT_EQ(cameraPosition[0], cameraPrePosition[0] + 380.0f);
}

TEST_F(CameraFixture, AShortLookTakesTheRampsLastInexactStep)
{
    placeAtGirl();
    // Three steps held leave a ramp of 0.300000012; released, it runs 0.200000018, 0.100000016, 1.49e-8 and
    // then 0, and while it is not 0 the offset still eases toward the full 600.
    const struct {
        int32_t look;
        float ramp;
        int32_t offset;
    } steps[] = {
        {1, 0.1f, 42},          {1, 0.2f, 81},          {1, 0.300000012f, 117},
        {0, 0.200000018f, 150}, {0, 0.100000016f, 181}, {0, 1.49011612e-8f, 210},
        {0, 0.0f, 199},         {0, 0.0f, 189},
    };
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; i++) {
        in_cur->lookX = steps[i].look;
        renderCamera();
        ASSERT_EQ(camRstXVal, steps[i].ramp) << "step " << i + 1;
        ASSERT_EQ(cameraLookHorDistance, steps[i].offset) << "step " << i + 1;
    }
    // Upward the same: the y ramp's last step keeps the view aiming 320 up.
    cameraLevelStart();
    placeAtGirl();
    in_cur->lookX = 0;
    in_cur->lookY = -1;
    for (int i = 0; i < 3; i++)
        renderCamera();
    in_cur->lookY = 0;
    renderCamera();
    renderCamera();
    int32_t before = cameraLookVertDistance;
    renderCamera();
    EXPECT_EQ(camRstYVal, 1.49011612e-8f);
    EXPECT_LT(cameraLookVertDistance, before) << "still rising toward -320";
    renderCamera();
    EXPECT_EQ(camRstYVal, 0.0f);
}

TEST_F(CameraFixture, DiagonalLookAimsTheDominantAxisAtItsFullDistance)
{
    placeAtGirl();
    in_cur->lookX = -1;
    in_cur->lookY = -1; // up
    renderCamera();
    // Equal ramps: targets -600 sideways and -320 up, both reached at 7 % of the distance.
    EXPECT_EQ(cameraLookHorDistance, -42);
    EXPECT_EQ(cameraLookVertDistance, -22);
    in_cur->lookY = 0;
    renderCamera(); // x ramp -0.2 dominates, y ramp back to 0: targets -600, 0
    EXPECT_EQ(cameraLookHorDistance, -42 - 39);
    EXPECT_EQ(cameraLookVertDistance, -22 + 1); // 7 % of the 22 units back to 0
}

TEST_F(CameraFixture, DashClocksFollowTheStreak)
{
    placeAtGirl();
    girl.action = AN_PUNCH_1;
    GIRL_DRAW_DASH = 1;
    std::vector<int> lengths, times, indices;
    for (int i = 0; i < 20; i++) {
        renderCamera();
        lengths.push_back(dashLength);
        times.push_back(timeInDash);
        indices.push_back(dashIndex);
    }
    GIRL_DRAW_DASH = 0;
    for (int i = 0; i < 18; i++) {
        renderCamera();
        lengths.push_back(dashLength);
        times.push_back(timeInDash);
    }
    const std::vector<int> expectLengths = {1,  2,  3,  4,  5,  6,  7,  8, 9, 10, 11, 12, 13, 14, 15, 16, 16, 16, 16,
                                            16, 15, 14, 13, 12, 11, 10, 9, 8, 7,  6,  5,  4,  3,  2,  1,  0,  0,  0};
    EXPECT_EQ(lengths, expectLengths);
    for (int i = 0; i < 20; i++)
        EXPECT_EQ(times[i], i + 1) << "dashing step " << i;
    EXPECT_EQ(times[20], 0);
    EXPECT_EQ(indices[0], 2);
    EXPECT_EQ(indices[15], 0); // 16 steps of 2 wrap the ring of 32
    EXPECT_EQ(indices[16], 2);

    // A dead girl's streak does not count as time in a dash.
    GIRL_DRAW_DASH = 1;
    girl.health = -5;
    renderCamera();
    EXPECT_EQ(timeInDash, 0);
    EXPECT_EQ(dashLength, 1);
}

TEST_F(CameraFixture, AnActionWithoutTrailCutsItBeforeTheFollowCaps)
{
    placeAtGirl();
    girl.x += 100.0f;
    girl.vx = 20.0f;
    dashLength = 10;
    girl.action = AN_FALL; // keeps the trail: capped at 12
    renderCamera();
    EXPECT_EQ(cameraPrePosition[0], 1158.0f);
    EXPECT_EQ(dashLength, 9);
    girl.action = AN_RUN; // no trail: cut to 0, so the cap is vx + 1 again
    renderCamera();
    EXPECT_EQ(cameraPrePosition[0], 1158.0f + 21.0f);
    EXPECT_EQ(dashLength, 0);
    // A body at rest (health 0) is not drawn, so its trail is not cut either.
    dashLength = 10;
    girl.health = 0;
    renderCamera();
    EXPECT_EQ(dashLength, 9);
}

TEST_F(CameraFixture, FrameCountRunsAtTheSlowMotionRate)
{
    placeAtGirl();
    GLOBAL_SPEED = 0.5f;
    std::vector<int> counts;
    for (int i = 0; i < 6; i++) {
        renderCamera();
        counts.push_back(drawFrameCount);
    }
    EXPECT_EQ(counts, (std::vector<int>{0, 1, 1, 2, 2, 3}));
    GLOBAL_SPEED = 1.0f;
    renderCamera();
    EXPECT_EQ(drawFrameCount, 4);
}

TEST_F(CameraFixture, WithoutAGirlNothingMoves)
{
    girlAI = nullptr;
    FULLSCREEN = 4097; // no GL call either: the step runs headless
    cameraPosition[0] = 77.0f;
    renderCamera();
    EXPECT_EQ(cameraPosition[0], 77.0f);
    EXPECT_EQ(dashIndex, 0);
}
