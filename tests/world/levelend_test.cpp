// The level end and the heart of level 11: the beat's clock, the music's fall as she comes near, the blows with
// their draws, the death on the tenth blow that ends the level once; and the checkpoint marker's animation.
#include "audio/sound.h"
#include "effects/particle.h"
#include "effects/score.h"
#include "render/camera.h"
#include "frontend/frontstate.h"
#include "shell/gamestate.h"
#include "support/fightfixture.h"
#include "support/randcount.h"
#include "support/requests.h"
#include "world/checkpointmarker.h"
#include "world/girl.h"
#include "world/levelend.h"
#include "world/motion.h"

#include <cmath>
#include <string>

namespace {

constexpr float GX = 400.0f;
constexpr float Y = FIGHT_FLOOR_Y;

struct LevelEndTest : FightFixture {
    void SetUp() override
    {
        FightFixture::SetUp();
        // The heart's beat: 4 frames of 8 ticks.
        setFrames(AI_LEVELEND, AN_RUN, swingFrames(4, 8, -1, -1, absentBox()));
        setFrames(AI_CHECKPOINT, AN_APPEAR, swingFrames(6, 3, -1, -1, absentBox()));
        setFrames(AI_CHECKPOINT, AN_IDLE, swingFrames(4, 6, -1, -1, absentBox()));
        CURRENT_LEVEL = 11;
        levelendLevelStart();
    }
    void TearDown() override
    {
        CURRENT_LEVEL = 1;
        SND_HEART_MUSIC_VOL = 1.0f;
        SND_FORCE_VOLUME_CHANGE = 0;
        GLOBAL_SPEED = 1.0f;
        FightFixture::TearDown();
    }
    AiAgent* heart()
    {
        build(GX, Y, {objectAt(AI_LEVELEND, 1600, 543, 2)});
        return agent(1);
    }
};

} // namespace

TEST_F(LevelEndTest, HeartBeatsFasterAsItWeakens)
{
    struct Case {
        int32_t health;
        float perStep;
    };
    const Case cases[] = {{100, 1.5f}, {50, 2.5f}, {40, 3.0f}, {30, 100.0f / 30.0f + 0.5f}, {10, 10.5f}};
    setFrames(AI_LEVELEND, AN_RUN, swingFrames(4, 100, -1, -1, absentBox())); // no frame ends in one step
    for (const Case& c : cases) {
        AiAgent* h = heart();
        ASSERT_EQ(h->action, AN_RUN) << "param 2 makes the heart";
        h->health = c.health;
        levelendExecute(h);
        EXPECT_FLOAT_EQ(h->frameTimer, c.perStep) << "health " << c.health;
    }
    setFrames(AI_LEVELEND, AN_RUN, swingFrames(4, 8, -1, -1, absentBox()));
    // One beat per round of its frames: at health 100, 4 x 8 ticks at 1.5 a step, a beat every 22 steps or so.
    AiAgent* h = heart();
    RequestRecorder rec;
    std::vector<int> beats;
    for (int s = 1; s <= 60; s++) {
        size_t before = rec.count(REQUEST_SOUND, SND_HEARTBEAT);
        levelendExecute(h);
        if (rec.count(REQUEST_SOUND, SND_HEARTBEAT) > before)
            beats.push_back(s);
    }
    EXPECT_EQ(beats, (std::vector<int>{24, 48})) << "each frame holds 8 ticks: 6 steps at 1.5";
}

TEST_F(LevelEndTest, HeartQuietsTheMusicAsSheComesNear)
{
    AiAgent* h = heart();
    struct Case {
        float distance, volume;
        int32_t forced;
    };
    // Silent within 432 units, full from 1872; the force flag only when the value changes.
    const Case cases[] = {{200, 0.0f, 1},  {432, 0.0f, 0},  {1152, 0.5f, 1},
                          {1152, 0.5f, 0}, {1872, 1.0f, 1}, {3000, 1.0f, 0}};
    SND_HEART_MUSIC_VOL = 1.0f;
    for (const Case& c : cases) {
        place(girlAI, h->x - c.distance, h->y);
        SND_FORCE_VOLUME_CHANGE = 0;
        levelendExecute(h);
        EXPECT_NEAR(SND_HEART_MUSIC_VOL, c.volume, 1e-6f) << "distance " << c.distance;
        EXPECT_EQ(SND_FORCE_VOLUME_CHANGE, c.forced) << "distance " << c.distance;
    }
}

TEST_F(LevelEndTest, HeartDiesOnTheTenthBlowAndEndsTheLevelOnce)
{
    AiAgent* h = heart();
    GAME_STATE = GAME_STATE_PLAY;
    GIRL_POWER = 2000;
    girlAI->inputX = girlAI->moveX = 1;
    for (int blow = 1; blow <= 10; blow++) {
        h->hitFrom = blow % 2 ? 1 : -1;
        h->hitX = 0.0f;
        h->hitY = -50.0f;
        RandCounter draws;
        RequestRecorder rec;
        levelendExecute(h);
        EXPECT_EQ(draws.draws(), 16u) << "blow " << blow;
        EXPECT_EQ(h->health, 100 - 10 * blow);
        EXPECT_EQ(rec.count(REQUEST_PARTICLE, PARTICLE_BLOOD_STREAM), 5u);
        EXPECT_EQ(rec.count(REQUEST_PARTICLE, PARTICLE_BLOOD_GENERALBURST), 5u);
        EXPECT_EQ(rec.count(REQUEST_SOUND, SND_HIT_COMBO_UP), 1u);
        EXPECT_NEAR(std::hypot(cameraVelocity[0], cameraVelocity[1]), 50.0f, 1e-3f) << "the screen shakes";
        for (const Request& r : rec.of(REQUEST_PARTICLE, PARTICLE_BLOOD_STREAM)) {
            EXPECT_EQ(r.y, -90.0f);
            EXPECT_EQ(r.vx >= 0.0f, blow % 2 == 1) << "blood flies away from the blow";
        }
        EXPECT_EQ(h->hurtTimer, 14) << "15, counted down in the same step";
        EXPECT_EQ(GAME_STATE, blow < 10 ? GAME_STATE_PLAY : GAME_STATE_MENU) << "blow " << blow;
    }
    EXPECT_EQ(levelEnded, 1);
    EXPECT_EQ(CURRENT_SCREEN, SCREEN_END_TITLE);
    EXPECT_EQ(GIRL_POWER, 0);
    EXPECT_EQ(girlAI->inputX, 0);
    EXPECT_EQ(girlAI->moveX, 0);
    // The level has ended: a second end in the same level (another heart, or the level end touched) does nothing.
    CURRENT_SCREEN = 0;
    GAME_STATE = GAME_STATE_PLAY;
    levelendExecute(h);
    levelendFinish();
    EXPECT_EQ(CURRENT_SCREEN, 0);
    EXPECT_EQ(GAME_STATE, GAME_STATE_PLAY);

    // A replay ends on its own screen; a blow that overshoots past 0 ends the level too.
    h = heart();
    levelendLevelStart();
    GAME_STATE = GAME_STATE_REPLAY;
    h->health = 5;
    h->hitFrom = 1;
    levelendExecute(h);
    EXPECT_EQ(h->health, -5);
    EXPECT_EQ(CURRENT_SCREEN, SCREEN_REPLAY_END);
    EXPECT_EQ(GAME_STATE, GAME_STATE_MENU);
}

TEST_F(LevelEndTest, OutsideLevelElevenTheLevelEndOnlyAnimates)
{
    CURRENT_LEVEL = 3;
    build(GX, Y, {objectAt(AI_LEVELEND, 1600, 543, 1)});
    AiAgent* e = agent(1);
    e->hitFrom = 1;
    RandCounter draws;
    for (int s = 0; s < 10; s++)
        levelendExecute(e);
    EXPECT_EQ(draws.draws(), 0u);
    EXPECT_EQ(e->health, 100);
    EXPECT_EQ(levelEnded, 0);
}

TEST_F(LevelEndTest, MarkerAppearsThenIdlesAndHidesAtNoHealth)
{
    build(GX, Y);
    AiAgent* m = &checkpointAI;
    m->health = 100;
    aiSetAnAction(m, AN_APPEAR);
    int idleAt = 0;
    for (int s = 1; s <= 40 && !idleAt; s++) {
        checkpointExecute(m);
        if (m->action == AN_IDLE)
            idleAt = s;
    }
    EXPECT_EQ(idleAt, 18) << "six frames of three steps, once";
    for (int s = 0; s < 30; s++)
        checkpointExecute(m);
    EXPECT_EQ(m->action, AN_IDLE) << "then it idles, looping";
    m->health = 0;
    int32_t frame = m->frame;
    float timer = m->frameTimer;
    for (int s = 0; s < 10; s++)
        checkpointExecute(m);
    EXPECT_EQ(m->frame, frame);
    EXPECT_EQ(m->frameTimer, timer);
}
