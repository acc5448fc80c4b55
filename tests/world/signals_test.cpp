// Signals: the timer's period and ticks, the lever's and the button's kicks and signals, the timer lock and the
// one-shot switches, splitters relaying (and ending on wiring that leads back to them), and the trigger's radius,
// kind mask and rising edge.
#include "audio/sound.h"
#include "support/fightfixture.h"
#include "support/requests.h"
#include "world/fswitch.h"
#include "world/girl.h"
#include "world/signal.h"
#include "world/splitter.h"
#include "world/tilecollide.h"
#include "world/timer.h"
#include "world/trigger.h"
#include "world/wswitch.h"

#include <string>
#include <vector>

namespace {

constexpr float GX = 600.0f;
constexpr float Y = FIGHT_FLOOR_Y;

struct SignalTest : FightFixture {
    void SetUp() override
    {
        FightFixture::SetUp();
        // The lever rests at frame 6 of 7, the button at frame 11 of 12.
        for (int32_t pose : {AN_PUNCH_2, AN_PUNCH_3}) {
            setFrames(AI_FSWITCH, pose, swingFrames(7, 2, -1, -1, absentBox()));
            setFrames(AI_WSWITCH, pose, swingFrames(12, 2, -1, -1, absentBox()));
        }
    }
    void TearDown() override
    {
        GLOBAL_SPEED = 1.0f;
        FightFixture::TearDown();
    }
};

// The steps (1-based) at which a recorded sound was requested by `source`, over `steps` calls of `fn`.
std::vector<int> soundSteps(AiAgent* a, void (*fn)(AiAgent*), int steps, int sound, std::vector<int>* signalSteps,
                            const AiAgent* watched = nullptr)
{
    std::vector<int> at;
    RequestRecorder rec;
    int32_t seen = watched ? watched->inputY : 0;
    for (int s = 1; s <= steps; s++) {
        size_t before = rec.count(REQUEST_SOUND, sound);
        fn(a);
        if (rec.count(REQUEST_SOUND, sound) > before)
            at.push_back(s);
        if (watched && watched->inputY != seen) {
            signalSteps->push_back(s);
            seen = watched->inputY;
        }
    }
    return at;
}

} // namespace

TEST_F(SignalTest, TimerFiresEveryPeriodPlusTwoSteps)
{
    for (int32_t period : {0, 1, 5, 200}) {
        // The timer signals two blade doors, which toggle on every signal.
        build(GX, Y,
              {objectAt(AI_TIMER, 800, 400, period, 0, {2, 3}), objectAt(AI_VBLADEDOOR, 900, 543),
               objectAt(AI_HLBLADEDOOR, 1000, 543)});
        std::vector<int> signals;
        std::vector<int> fired = soundSteps(agent(1), timerExecute, 3 * (period + 2), SND_TIMERON, &signals, agent(2));
        std::vector<int> expectedFired, expectedSignals;
        for (int k = 0; k < 3; k++) {
            expectedFired.push_back(period + 1 + k * (period + 2));
            expectedSignals.push_back(period + 2 + k * (period + 2));
        }
        EXPECT_EQ(fired, expectedFired) << "period " << period;
        EXPECT_EQ(signals, expectedSignals) << "period " << period;
        EXPECT_EQ(agent(3)->inputY, agent(2)->inputY) << "both targets, every time";
    }
}

TEST_F(SignalTest, TimerTicksFasterNearItsEnd)
{
    build(GX, Y, {objectAt(AI_TIMER, 800, 400, 200, 0, {2, 2}), objectAt(AI_VBLADEDOOR, 900, 543)});
    std::vector<int> none;
    // Countdown values 191 and 159 (every value above 155 with its low five bits set), then the fixed list.
    EXPECT_EQ(soundSteps(agent(1), timerExecute, 202, SND_TIMERTICK1, &none),
              (std::vector<int>{9, 41, 69, 95, 118, 138, 155, 169, 180, 188, 193, 195}));

    // In slow motion a value the clock has not yet left ticks again.
    build(GX, Y, {objectAt(AI_TIMER, 800, 400, 8, 0, {2, 2}), objectAt(AI_VBLADEDOOR, 900, 543)});
    GLOBAL_SPEED = 0.5f;
    EXPECT_EQ(soundSteps(agent(1), timerExecute, 7, SND_TIMERTICK1, &none), (std::vector<int>{2, 3, 6, 7}));
}

TEST_F(SignalTest, StoppedTimerKeepsItsCountdownAndTargetingItselfStartsStopped)
{
    build(GX, Y,
          {objectAt(AI_TIMER, 800, 400, 10, 0, {2, 2}), objectAt(AI_VBLADEDOOR, 900, 543),
           objectAt(AI_TIMER, 800, 300, 10, 0, {3, 2})});
    AiAgent* t = agent(1);
    EXPECT_EQ(agent(3)->inputY, 1) << "a timer listing itself waits for a signal";
    for (int i = 0; i < 4; i++)
        timerExecute(t);
    EXPECT_EQ(t->aiState, 6);
    t->inputY = 1;
    for (int i = 0; i < 20; i++)
        timerExecute(t);
    EXPECT_EQ(t->aiState, 6);
    t->inputY = 0;
    timerExecute(t);
    EXPECT_EQ(t->aiState, 5) << "a restarted timer goes on from where it stood";
}

TEST_F(SignalTest, LeverKicksAndSignalsTable)
{
    struct Case {
        const char* name;
        int32_t pose, leverFacing, girlFacing, frame, girlAction, kick, signal;
        int32_t poseAfter;
        bool sends;
    };
    const Case cases[] = {
        {"kick toward where it points", AN_PUNCH_2, 1, 1, 6, AN_SIDE_KICK, 2, 0, AN_PUNCH_3, true},
        {"kick from the side it points to", AN_PUNCH_2, 1, 0, 6, AN_SIDE_KICK, -2, 0, AN_PUNCH_2, false},
        {"kick back", AN_PUNCH_3, 1, 0, 6, AN_SIDE_KICK, -2, 0, AN_PUNCH_2, true},
        {"kick back from the wrong side", AN_PUNCH_3, 1, 1, 6, AN_SIDE_KICK, 2, 0, AN_PUNCH_3, false},
        {"kick while it still swings", AN_PUNCH_2, 1, 1, 3, AN_SIDE_KICK, 2, 0, AN_PUNCH_2, false},
        {"an up kick", AN_PUNCH_2, 1, 1, 6, AN_UP_KICK, 3, 0, AN_PUNCH_2, false},
        {"a signal", AN_PUNCH_2, 0, 1, 6, AN_IDLE, 0, 1, AN_PUNCH_3, true},
        {"a signal back", AN_PUNCH_3, 0, 1, 2, AN_IDLE, 0, 1, AN_PUNCH_2, true},
        {"a wrong-side kick with a signal", AN_PUNCH_2, 1, 0, 6, AN_SIDE_KICK, -2, 1, AN_PUNCH_3, true},
    };
    for (const Case& c : cases) {
        build(GX, Y, {objectAt(AI_FSWITCH, 700, 543, 0, c.leverFacing, {2}), objectAt(AI_VBLADEDOOR, 900, 543)});
        AiAgent* f = agent(1);
        AiAgent* door = agent(2);
        f->action = c.pose;
        f->frame = c.frame;
        f->kickPush = c.kick;
        f->inputY = c.signal;
        girlAI->facingRight = c.girlFacing;
        girlAI->action = c.girlAction;
        RequestRecorder rec;
        fswitchExecute(f);
        EXPECT_EQ(f->action, c.poseAfter) << c.name;
        EXPECT_EQ(door->inputY, c.sends ? 1 : 0) << c.name;
        EXPECT_EQ(rec.count(REQUEST_SOUND, SND_FSWITCH), c.poseAfter != c.pose ? 1u : 0u) << c.name;
        EXPECT_EQ(f->kickPush, 0) << c.name;
        EXPECT_EQ(f->inputY, c.poseAfter != c.pose ? 0 : c.signal) << c.name;
    }
}

TEST_F(SignalTest, SwitchInTheFloorFlipsSilently)
{
    build(GX, Y, {objectAt(AI_FSWITCH, 700, 560, 0, 1, {2}), objectAt(AI_VBLADEDOOR, 900, 543)});
    agent(1)->inputY = 1;
    RequestRecorder rec;
    fswitchExecute(agent(1));
    EXPECT_EQ(agent(1)->action, AN_PUNCH_3);
    EXPECT_EQ(agent(2)->inputY, 1);
    EXPECT_EQ(rec.count(REQUEST_SOUND, SND_FSWITCH), 0u);
}

TEST_F(SignalTest, ButtonPressesOnUpKickOrSignal)
{
    struct Case {
        const char* name;
        int32_t frame, girlAction, kick, signal;
        bool fires;
    };
    const Case cases[] = {
        {"up kick at rest", 11, AN_UP_KICK, 3, 0, true},    {"up kick mid-press", 5, AN_UP_KICK, 3, 0, false},
        {"side kick", 11, AN_SIDE_KICK, 2, 0, false},       {"signal mid-press", 5, AN_IDLE, 0, 1, true},
        {"signal 2 is no press", 11, AN_IDLE, 0, 2, false},
    };
    for (const Case& c : cases) {
        build(GX, Y, {objectAt(AI_WSWITCH, 700, 543, 0, 0, {2}), objectAt(AI_HLBLADEDOOR, 900, 543)});
        AiAgent* w = agent(1);
        w->frame = c.frame;
        w->kickPush = c.kick;
        w->inputY = c.signal;
        girlAI->action = c.girlAction;
        RequestRecorder rec;
        wswitchExecute(w);
        EXPECT_EQ(agent(2)->inputY, c.fires ? 1 : 0) << c.name;
        EXPECT_EQ(rec.count(REQUEST_SOUND, SND_WSWITCH), c.fires ? 1u : 0u) << c.name;
        EXPECT_EQ(w->action, AN_PUNCH_2) << c.name << ": a button keeps its pose";
        if (c.fires) {
            EXPECT_EQ(w->frame * 10 + w->frameTick, 1) << c.name << ": the press restarts, then animates one step";
        }
    }
}

TEST_F(SignalTest, OneShotSwitchSendsOnceAndTimerLockHoldsBack)
{
    // One-shot: the second flip moves the lever but sends nothing.
    build(GX, Y, {objectAt(AI_FSWITCH, 700, 543, 1, 1, {2}), objectAt(AI_VBLADEDOOR, 900, 543)});
    AiAgent* f = agent(1);
    f->inputY = 1;
    fswitchExecute(f);
    EXPECT_EQ(agent(2)->inputY, 1);
    EXPECT_EQ(f->param, 2);
    f->inputY = 1;
    fswitchExecute(f);
    EXPECT_EQ(f->action, AN_PUNCH_2) << "it still moves";
    EXPECT_EQ(agent(2)->inputY, 1) << "but sends nothing";

    // A running timer among the targets holds the signal back (for both targets); a stopped one lets it through
    // and is started.
    for (int32_t timerStopped : {0, 1}) {
        build(GX, Y,
              {objectAt(AI_WSWITCH, 700, 543, 1, 0, {2, 3}), objectAt(AI_TIMER, 800, 400, 50, 0, {3, 3}),
               objectAt(AI_VBLADEDOOR, 900, 543)});
        AiAgent* w = agent(1);
        agent(2)->inputY = timerStopped;
        w->inputY = 1;
        wswitchExecute(w);
        EXPECT_EQ(agent(3)->inputY, timerStopped) << "timer stopped " << timerStopped;
        EXPECT_EQ(agent(2)->inputY, 0) << "timer stopped " << timerStopped;
        EXPECT_EQ(w->param, 2) << "a locked one-shot is spent all the same";
    }
}

TEST_F(SignalTest, SplitterRelaysStartsAndWakes)
{
    // Button -> splitter -> saw (stopped), platform (stopped), dormant stretch, timer, blade door; the id 99
    // names nothing, so the list ends there.
    build(GX, Y,
          {objectAt(AI_WSWITCH, 700, 543, 0, 0, {2}), objectAt(AI_SPLITTER, 800, 400, 4, 0, {3, 4, 5, 6, 7, 99, 8}),
           objectAt(AI_SAW, 1000, 300, 0x8000 + 100, 0, {1000, 1100}, {300, 300}),
           objectAt(AI_PLATFORM, 1000, 200, 100, 0, {1000, 1100}, {200, 200}), objectAt(AI_STRETCH, 1100, 543, 2),
           objectAt(AI_TIMER, 800, 350, 30, 0, {7, 7}), objectAt(AI_VBLADEDOOR, 900, 543),
           objectAt(AI_HLBLADEDOOR, 950, 543)});
    AiAgent* split = agent(2);
    agent(4)->inputY = 1;
    ASSERT_EQ(agent(3)->inputY, 1);
    agent(1)->inputY = 1;
    wswitchExecute(agent(1));
    EXPECT_EQ(split->inputY, 1);
    EXPECT_EQ(agent(3)->inputY, 0) << "saw started";
    EXPECT_EQ(agent(4)->inputY, 0) << "platform started";
    EXPECT_EQ(agent(5)->param, 0) << "stretch woken";
    EXPECT_EQ(agent(5)->active, 1);
    EXPECT_EQ(agent(6)->inputY, 1) << "a timer is toggled by a splitter";
    EXPECT_EQ(agent(7)->inputY, 1) << "blade door toggled";
    EXPECT_EQ(agent(8)->inputY, 0) << "past the id that names nothing";
    EXPECT_EQ(split->param, 5) << "one-shot spent";
    EXPECT_EQ(split->prevMoveY, 1);

    // Spent: the next signal toggles it but relays nothing.
    agent(1)->inputY = 1;
    wswitchExecute(agent(1));
    EXPECT_EQ(agent(7)->inputY, 1);
    // A splitter seen again with no new signal relays nothing.
    build(GX, Y, {objectAt(AI_SPLITTER, 800, 400, 0, 0, {2}), objectAt(AI_VBLADEDOOR, 900, 543)});
    splitterExecute(agent(1));
    EXPECT_EQ(agent(2)->inputY, 0);
}

TEST_F(SignalTest, SplitterWiringThatLeadsBackEnds)
{
    // A splitter listing itself twice: each listing toggles it, neither runs it again.
    build(GX, Y,
          {objectAt(AI_WSWITCH, 700, 543, 0, 0, {2}), objectAt(AI_SPLITTER, 800, 400, 0, 0, {2, 2, 3}),
           objectAt(AI_VBLADEDOOR, 900, 543)});
    agent(1)->inputY = 1;
    wswitchExecute(agent(1));
    EXPECT_EQ(agent(2)->inputY, 1);
    EXPECT_EQ(agent(2)->prevMoveY, 1);
    EXPECT_EQ(agent(3)->inputY, 1) << "the rest of its list is still signalled";

    // Three splitters in a ring, each also signalling a door of its own.
    build(GX, Y,
          {objectAt(AI_WSWITCH, 700, 543, 0, 0, {2}), objectAt(AI_SPLITTER, 800, 400, 0, 0, {3, 5}),
           objectAt(AI_SPLITTER, 810, 400, 0, 0, {4, 6}), objectAt(AI_SPLITTER, 820, 400, 0, 0, {2, 7}),
           objectAt(AI_VBLADEDOOR, 900, 543), objectAt(AI_VBLADEDOOR, 950, 543), objectAt(AI_VBLADEDOOR, 1000, 543)});
    agent(1)->inputY = 1;
    wswitchExecute(agent(1));
    // 2 relays to 3, 3 to 4, 4 toggles 2 back (already relaying: not run again), then each signals its door.
    EXPECT_EQ(agent(2)->inputY, 0);
    EXPECT_EQ(agent(2)->prevMoveY, 0);
    EXPECT_EQ(agent(3)->inputY, 1);
    EXPECT_EQ(agent(4)->inputY, 1);
    for (int32_t door : {5, 6, 7})
        EXPECT_EQ(agent(door)->inputY, 1) << "door " << door;
    // The next signal relays again: the ring left no splitter marked as relaying.
    agent(1)->inputY = 1;
    wswitchExecute(agent(1));
    EXPECT_EQ(agent(2)->inputY, 0);
    for (int32_t door : {5, 6, 7})
        EXPECT_EQ(agent(door)->inputY, 0) << "door " << door;
}

TEST_F(SignalTest, TriggerRadiusMaskAndRisingEdge)
{
    // Radius 2 tiles (r^2 = 4092), set off by bombers only. The trigger stands at (1000, 500); a body facing left
    // spans x - 12 .. x + 11 and y - 95 .. y, so at y 540 it spans the trigger's row, and its right edge is
    // 63 units from the centre at x 926 (inside) and 64 at x 925 (outside).
    const int32_t param = 2 | (0x10 << 8);
    struct Case {
        const char* name;
        int type;
        float x;
        bool fires;
    };
    const Case cases[] = {
        {"bomber 63 units away", AI_BOMBER, 926.0f, true},
        {"bomber 64 units away", AI_BOMBER, 925.0f, false},
        {"stretch inside", AI_STRETCH, 990.0f, false},
        {"the girl inside", AI_GIRL, 990.0f, false},
    };
    for (const Case& c : cases) {
        std::vector<ObjectRecord> others = {objectAt(AI_TRIGGER, 1000, 500, param, 0, {2}),
                                            objectAt(AI_VBLADEDOOR, 1200, 543)};
        if (c.type != AI_GIRL)
            others.push_back(objectAt(c.type, 0, 0));
        build(GX, Y, others);
        AiAgent* body = c.type == AI_GIRL ? girlAI : agent(3);
        body->facingRight = 0;
        // A trigger is built with inputX -1, as if occupied: it first needs a step with nobody near.
        place(body, 300.0f, 540.0f);
        triggerExecute(agent(1));
        EXPECT_EQ(agent(1)->inputX, 0);
        place(body, c.x, 540.0f);
        triggerExecute(agent(1));
        EXPECT_EQ(agent(2)->inputY, c.fires ? 1 : 0) << c.name;
        EXPECT_EQ(agent(1)->inputX, c.fires ? 1 : 0) << c.name;
    }

    // It fires on entry only, again after the body has been away for a step, and not while switched off.
    build(GX, Y,
          {objectAt(AI_TRIGGER, 1000, 500, param, 0, {2}), objectAt(AI_VBLADEDOOR, 1200, 543),
           objectAt(AI_BOMBER, 990, 540)});
    AiAgent* g = agent(1);
    AiAgent* door = agent(2);
    AiAgent* bomber = agent(3);
    const float xs[] = {990, 600, 990, 990, 990, 600, 990, 990};
    const int32_t doorAfter[] = {0, 0, 1, 1, 1, 1, 0, 0};
    for (int i = 0; i < 8; i++) {
        place(bomber, xs[i], 540.0f);
        triggerExecute(g);
        EXPECT_EQ(door->inputY, doorAfter[i]) << "step " << i;
    }
    place(bomber, 600.0f, 540.0f);
    triggerExecute(g);
    g->inputY = 1;
    place(bomber, 990.0f, 540.0f);
    triggerExecute(g);
    EXPECT_EQ(door->inputY, 0) << "a trigger switched off fires nothing";
}
