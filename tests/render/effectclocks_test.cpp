// The screen-effect clocks without a window: the step clocks the world reads (the hurt pulse, the shared rate,
// the ripple, swirl and explosion), and the drawn-frame clocks (the film cycle, the grade, the power flame and the
// effect centres).
#include "audio/sound.h"
#include "effects/score.h"
#include "render/camera.h"
#include "render/posteffects.h"
#include "render/viewport.h"
#include "shell/gamestate.h"
#include "world/agent.h"
#include "world/girl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct EffectClocks : ::testing::Test {
    AiAgent girl{};
    void SetUp() override
    {
        girl = AiAgent{};
        girl.health = 100;
        girl.action = AN_IDLE;
        girlAI = &girl;
        postEffectsLevelStart();
        EF_ring_timer = 1.0f;
        EF_flame_timer = EF_flame_timer_accl = EF_flame_intensity = 0.0f;
        EF_overlay_index = 0.0f;
        HurtPulse = 0;
        GIRL_POWER = 0;
        TUTORIAL_PLAYBACK = 0;
        EF_scaleX = EF_scaleY = 1.0f;
        cameraPosition[0] = cameraPosition[1] = 0.0f;
        playSound[SND_BURNING] = 0;
    }
    void TearDown() override { girlAI = nullptr; }
};

} // namespace

TEST_F(EffectClocks, RippleFromZeroSlowsWithTheSharedRateAndEndsOnStep45)
{
    postEffectsRipple(100.0f, 200.0f, 0.5f);
    EXPECT_EQ(EF_ripple_timer, 0.0f);
    EXPECT_EQ(EF_ripple_size, 0.5f);
    const float first[] = {0.05f, 0.0888f, 0.1264f, 0.1629f, 0.1984f};
    int step = 0;
    for (float want : first) {
        glslShaderStep(&HurtPulse);
        step++;
        EXPECT_NEAR(EF_ripple_timer, want, 5e-5f) << "step " << step;
    }
    EXPECT_NEAR(EF_INTERNAL_timer_rate, 0.04f * 0.97f * 0.97f * 0.97f * 0.97f, 1e-7f);
    while (EF_ripple_timer < 1.0f && step < 200) {
        glslShaderStep(&HurtPulse);
        step++;
    }
    EXPECT_EQ(step, 45) << "the ripple reaches 1.0 on its 45th step";
    EXPECT_EQ(EF_ripple_timer, 1.0f);
}

TEST_F(EffectClocks, SwirlRingAndExplosionShareTheRate)
{
    // An explosion alone, the rate at rest: it starts at 0.05 and then grows by the floor of 0.01 a step.
    postEffectsExplosion(0.0f, 0.0f);
    glslShaderStep(&HurtPulse);
    EXPECT_EQ(EF_explosion_timer, 0.05f);
    EXPECT_EQ(EF_INTERNAL_timer_rate, 0.0f) << "an explosion does not restart the rate";
    glslShaderStep(&HurtPulse);
    EXPECT_NEAR(EF_explosion_timer, 0.05f, 1e-7f) << "grown by the rate of 0, which is then raised";
    EXPECT_EQ(EF_INTERNAL_timer_rate, 0.01f);
    glslShaderStep(&HurtPulse);
    EXPECT_NEAR(EF_explosion_timer, 0.05f + 0.0097f, 1e-6f) << "the rate decays by 3 % before it is used";

    // A growing ring below 0.05 restarts the rate for every clock.
    EF_ring_timer = 0.02f;
    glslShaderStep(&HurtPulse);
    EXPECT_EQ(EF_INTERNAL_timer_rate, 0.04f);
    EXPECT_NEAR(EF_explosion_timer, 0.0997f, 1e-6f);
    EF_ring_timer = 0.9f; // parked

    // A swirl restarts it too, and runs to 1.0 and stops there.
    postEffectsSwirl(10.0f, 20.0f);
    glslShaderStep(&HurtPulse);
    EXPECT_EQ(EF_swirl_timer, 0.05f);
    EXPECT_EQ(EF_INTERNAL_timer_rate, 0.04f);
    for (int i = 0; i < 300; i++)
        glslShaderStep(&HurtPulse);
    EXPECT_EQ(EF_swirl_timer, 1.0f);
    EXPECT_EQ(EF_explosion_timer, 1.0f);

    // The level start puts every step clock back at rest.
    postEffectsSwirl(0.0f, 0.0f);
    postEffectsTeleport(0.5f, 0.0f, 0.0f);
    postEffectsLevelStart();
    EXPECT_EQ(EF_swirl_timer, 1.0f);
    EXPECT_EQ(EF_explosion_timer, 1.0f);
    EXPECT_EQ(EF_ripple_timer, 1.0f);
    EXPECT_EQ(EF_INTERNAL_timer_rate, 0.0f);
    EXPECT_EQ(EF_teleport_timer, 0.0f);
}

TEST_F(EffectClocks, GradeFromHealthAndTheHurtPulse)
{
    struct Case {
        int32_t health;
        int frames;    // drawn frames, each after one step
        float before;  // the grade after frames - 1
        float reached; // the grade after frames
    };
    // 20 frames of +0.05 sum to 1.0000001, clamped to 1.0; 80 of +0.025 to 1.9999987, so 2.0 comes on the 81st.
    const Case cases[] = {{50, 20, 0.95f, 1.0f}, {2, 20, 0.95f, 1.0f}, {1, 81, 1.9999987f, 2.0f}};
    for (const Case& c : cases) {
        SetUp();
        girl.health = c.health;
        HurtPulse = 30;
        float before = 0.0f;
        for (int i = 0; i < c.frames; i++) {
            before = EF_overlay_index;
            glslShaderStep(&HurtPulse);
            glslShaderCalc(&HurtPulse, i);
        }
        EXPECT_NEAR(before, c.before, 2e-6f) << "health " << c.health;
        EXPECT_EQ(EF_overlay_index, c.reached) << "health " << c.health;
        EXPECT_EQ(HurtPulse, 0) << "at 50 health or less the pulse is cleared";
    }

    // A hit at full health: the girl sets 30 during a step, that step's frame shows it, and every later step
    // counts it down before its frame: 1.0 down to 15, then 14/15 ... 1/15, then no grade.
    SetUp();
    HurtPulse = 30;
    std::vector<float> grades;
    glslShaderCalc(&HurtPulse, 0);
    grades.push_back(EF_overlay_index);
    for (int i = 1; i < 32; i++) {
        glslShaderStep(&HurtPulse);
        glslShaderCalc(&HurtPulse, i);
        grades.push_back(EF_overlay_index);
    }
    for (int i = 0; i < 32; i++) {
        int pulse = 30 - i;
        float want = pulse >= 16 ? 1.0f : pulse > 0 ? (float)pulse / 15.0f : 0.0f;
        EXPECT_FLOAT_EQ(grades[i], want) << "frame " << i;
    }
    EXPECT_EQ(HurtPulse, 0);

    // A frame drawn again without a step (the pause) leaves the pulse alone.
    HurtPulse = 20;
    glslShaderCalc(&HurtPulse, 40);
    glslShaderCalc(&HurtPulse, 40);
    EXPECT_EQ(HurtPulse, 20);

    // The tutorial's demonstration forces the sepia grade.
    TUTORIAL_PLAYBACK = 1;
    glslShaderCalc(&HurtPulse, 41);
    EXPECT_EQ(EF_overlay_index, 3.0f);
}

TEST_F(EffectClocks, PowerFlameBuildsBurnsAndFlaresEvery128Counts)
{
    GIRL_POWER = 2400;
    const float build[] = {0.03f, 0.07f, 0.15f, 0.31f, 0.63f, 1.27f, 1.75f};
    int n = 0;
    for (float want : build) {
        glslShaderCalc(&HurtPulse, ++n);
        EXPECT_NEAR(EF_flame_timer, want, 1e-5f) << "count " << n;
    }
    EXPECT_EQ(EF_flame_intensity, 7.0f);
    EXPECT_EQ(EF_flame_timer_accl, -0.05f);
    glslShaderCalc(&HurtPulse, ++n);
    EXPECT_NEAR(EF_flame_timer, 1.70f, 1e-5f);
    EXPECT_NEAR(EF_flame_intensity, 6.8f, 1e-4f);
    while (n < 100)
        glslShaderCalc(&HurtPulse, ++n);
    EXPECT_EQ(EF_flame_timer, 1.0f) << "it burns down to 1.0";
    EXPECT_EQ(playSound[SND_BURNING], 0);

    // Count 127 flares it with the burning sound.
    while (n < 126)
        glslShaderCalc(&HurtPulse, ++n);
    EXPECT_EQ(playSound[SND_BURNING], 0);
    glslShaderCalc(&HurtPulse, ++n);
    EXPECT_EQ(playSound[SND_BURNING], 1);
    EXPECT_EQ(EF_flame_timer, 1.4f);

    // Frames drawn while the count stands (the pause, slow motion) flare nothing more.
    playSound[SND_BURNING] = 0;
    for (int i = 0; i < 5; i++)
        glslShaderCalc(&HurtPulse, 127);
    EXPECT_EQ(playSound[SND_BURNING], 0);
    EXPECT_NEAR(EF_flame_timer, 1.15f, 1e-5f);

    // A fast replay that draws every fourth count still flares when it passes 255.
    for (int c = 128; c < 252; c += 4)
        glslShaderCalc(&HurtPulse, c);
    EXPECT_EQ(playSound[SND_BURNING], 0);
    glslShaderCalc(&HurtPulse, 256);
    EXPECT_EQ(playSound[SND_BURNING], 1);
    EXPECT_EQ(EF_flame_timer, 1.4f);

    // Starting a checkpoint, or power below 2400, puts it out at 0.05 a frame and resets the rate.
    for (int32_t action : {(int32_t)AN_SAVE_START, (int32_t)AN_SAVE_RING}) {
        EF_flame_timer = 1.4f;
        EF_flame_timer_accl = -0.05f;
        girl.action = action;
        glslShaderCalc(&HurtPulse, 300);
        EXPECT_NEAR(EF_flame_timer, 1.35f, 1e-5f) << "action " << action;
        EXPECT_EQ(EF_flame_timer_accl, 0.0f);
    }
    girl.action = AN_IDLE;
    GIRL_POWER = 2399;
    EF_flame_timer = 0.04f;
    glslShaderCalc(&HurtPulse, 301);
    EXPECT_EQ(EF_flame_timer, 0.0f);
    GIRL_POWER = 2880;
    glslShaderCalc(&HurtPulse, 302);
    EXPECT_NEAR(EF_flame_timer, 0.03f, 1e-6f) << "and builds up again from the start";
    EXPECT_EQ(EF_flame_intensity, 32.0f);

    postEffectsLevelEnd();
    EXPECT_EQ(EF_flame_timer, 0.0f);
    EXPECT_EQ(EF_flame_timer_accl, 0.0f);
    EXPECT_EQ(EF_overlay_index, 0.0f);
}

TEST_F(EffectClocks, CentresInSceneTextureCoordinatesAndTheFilmCycle)
{
    cameraPosition[0] = 1000.0f;
    cameraPosition[1] = 500.0f;
    girl.x = 1000.0f + 853.3333f;
    girl.y = 500.0f + 480.0f;
    EF_ring_actual_pos[0] = 1000.0f;
    EF_ring_actual_pos[1] = 500.0f;
    EF_swirl_actual_pos[0] = 1000.0f + 1706.6666f;
    EF_swirl_actual_pos[1] = 500.0f + 960.0f;
    postEffectsExplosion(1000.0f + 426.66666f, 500.0f + 240.0f);
    postEffectsTeleport(0.5f, 1000.0f + 853.3333f, 500.0f + 960.0f);
    struct Case {
        float scaleX, scaleY;
        float rippleX, rippleY, ringX, ringY, swirlX, swirlY, explosionX, explosionY;
    };
    // With the scales of the scene pass (1, 1) the view spans the whole texture; with the window's scales the
    // view lies in the middle part they give.
    const Case cases[] = {
        {1.0f, 1.0f, 0.5f, 0.5f, 0.0f, 1.0f, 1.0f, 0.0f, 0.25f, 0.75f},
        {0.75f, 0.9f, 0.5f, 0.5f, 0.125f, 0.95f, 0.875f, 0.05f, 0.3125f, 0.725f},
    };
    for (const Case& c : cases) {
        EF_scaleX = c.scaleX;
        EF_scaleY = c.scaleY;
        glslShaderCalc(&HurtPulse, 0);
        SCOPED_TRACE("scales " + std::to_string(c.scaleX) + ", " + std::to_string(c.scaleY));
        EXPECT_NEAR(EF_ripple_x, c.rippleX, 1e-5f);
        EXPECT_NEAR(EF_ripple_y, c.rippleY, 1e-5f);
        EXPECT_NEAR(EF_ring_x, c.ringX, 1e-5f);
        EXPECT_NEAR(EF_ring_y, c.ringY, 1e-5f);
        EXPECT_NEAR(EF_swirl_x, c.swirlX, 1e-5f);
        EXPECT_NEAR(EF_swirl_y, c.swirlY, 1e-5f);
        EXPECT_NEAR(EF_explosion_x, c.explosionX, 1e-5f);
        EXPECT_NEAR(EF_explosion_y, c.explosionY, 1e-5f);
    }
    EF_scaleX = EF_scaleY = 1.0f;
    glslShaderCalc(&HurtPulse, 0);
    EXPECT_NEAR(EF_teleport_x, 0.5f, 1e-5f);
    EXPECT_NEAR(EF_teleport_y, 0.0f, 1e-5f);
    // The flame rides 40 units above her.
    EXPECT_NEAR(EF_flame_x, 0.5f, 1e-5f);
    EXPECT_NEAR(EF_flame_y, 0.5f + 40.0f / 960.0f, 1e-5f);

    const struct {
        int32_t n;
        float index;
    } cycle[] = {{0, 0.0f}, {60, 0.25f}, {239, 239.0f / 240.0f}, {240, 0.0f}, {600, 0.5f}};
    for (const auto& c : cycle) {
        glslShaderCalc(&HurtPulse, c.n);
        EXPECT_FLOAT_EQ(EF_indexTimer, c.index) << "count " << c.n;
    }
}
