// The lessons on the demo's lesson rooms: every demonstration hands over by itself, the state machine's frame
// (the timer, Accept after a release, Escape), the judging of the attempt at its thresholds, a missing target,
// and the first run's lessons 0 to 6 played to a pass by a player's input.
#include "audio/sound.h"
#include "render/camera.h"
#include "tutorial/lessonfixture.h"
#include "tutorial/lessonstate.h"
#include "world/girl.h"
#include "world/registry.h"

#include <cstring>
#include <functional>

namespace {

// Looked up at each use, so the tests read whichever girl is current after a lesson starts or its
// room is restored.
AiAgent* girl() { return girlAI; }

// Steps until the state is reached, pressing confirm once whenever a page waits for it.
bool untilHandOver(LessonTest& t, int limit)
{
    // Confirm is pressed only on even steps, so the odd ones release it, and a press counts only
    // after a release. If the page's timer runs out on an odd step, the press comes one step
    // later. The limit turns a demonstration that never ends into a false result instead of a
    // hang.
    for (int i = 0; i < limit && TUTORIAL_STATE != TUTSTATE_YOUR_TURN; i++) {
        bool page = TUTORIAL_STATE == TUTSTATE_SUMMARY2 && tutorial_timer == 0;
        t.step(IN_NONE, page && i % 2 == 0);
    }
    return TUTORIAL_STATE == TUTSTATE_YOUR_TURN;
}

} // namespace

TEST_F(LessonTest, TheDemonstrationsHandOverByThemselvesIntoTheRestoredRoom)
{
    for (int32_t lesson = 0; lesson < LESSON_COUNT; lesson++) {
        SCOPED_TRACE(lesson);
        // Progress is reset for each lesson, so that what an earlier pass through the loop
        // unlocked or marked as seen has no influence.
        scoresSetInitialProgress();
        startLesson(lesson);
        ASSERT_NE(girl(), nullptr);
        // Taken before the first step, while she still stands where the lesson puts her.
        const float startX = girl()->x, startY = girl()->y;
        step();
        EXPECT_EQ(TUTORIAL_PLAYBACK, 1) << "the script drives her";
        // Lesson 0 opens with an intro page that waits for confirm, while the other lessons go
        // straight to the demonstration. untilHandOver handles both.
        EXPECT_EQ(TUTORIAL_MESSAGE[0], lesson == 0 ? TUTPANEL_INTRO : TUTPANEL_WATCH);
        ASSERT_TRUE(untilHandOver(*this, 4000)) << "state " << TUTORIAL_STATE << " panel " << TUTORIAL_MESSAGE[0];
        EXPECT_EQ(TUTORIAL_PLAYBACK, 0);
        EXPECT_EQ(TUTORIAL_MESSAGE[0], TUTPANEL_YOUR_TURN);
        // The comparison is exact on purpose: the position has to be put back, as walking back
        // would hardly end on the same float. The checkpoint lesson is not held to this.
        if (lesson != LESSON_MAKE_CHECKPOINT) {
            EXPECT_EQ(girl()->x, startX) << "the world is back at the lesson's start";
            EXPECT_EQ(girl()->y, startY);
        }
        // The page that announces her turn runs for TUTORIAL_WAIT steps and then gives way to the
        // attempt without any press.
        for (int i = 0; i < TUTORIAL_WAIT; i++)
            step();
        EXPECT_EQ(TUTORIAL_STATE, TUTSTATE_PLAYER);
    }
}

// The kicks, the air juggle and the slide trip are shown with the move they teach and hand over for the reason
// their lesson gives: the kicks and the juggle once the stretch is dead, the slide once it lies dazed unhurt.
TEST_F(LessonTest, TheKickJuggleAndSlideDemonstrationsShowTheirMoveBeforeHandingOver)
{
    struct Case {
        // move is the action she must be seen in at least once. kills tells which of the two
        // endings is expected, a dead stretch or one lying dazed at full health.
        int32_t lesson, move;
        bool kills;
    };
    const Case cases[] = {
        {LESSON_SIDE_KICK, AN_SIDE_KICK, true},
        {LESSON_UP_KICK, AN_UP_KICK, true},
        {LESSON_AIR_JUGGLE, AN_ATTACK_UP, true},
        {LESSON_SLIDE_TRIP, AN_SLIDE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lesson);
        scoresSetInitialProgress();
        startLesson(c.lesson);
        bool moved = false, dead = false, dazedUnhurt = false;
        for (int i = 0; i < 4000 && TUTORIAL_STATE != TUTSTATE_YOUR_TURN; i++) {
            step();
            // The step that hands over also restores the room with a living stretch. Sampling
            // after it would overwrite what the demonstration achieved, so the loop leaves first.
            if (TUTORIAL_STATE == TUTSTATE_YOUR_TURN)
                break; // the world is restored
            // moved stays true once seen, while dead and dazedUnhurt are set anew each step. After
            // the loop they describe the last step before the hand-over, not some earlier moment.
            moved = moved || girl()->action == c.move;
            const AiAgent* t = aiTypeHead[AI_STRETCH];
            // A stretch no longer listed counts as dead, but it can't count as dazed, as the next
            // line needs an agent to read.
            dead = !t || t->health <= 0;
            dazedUnhurt = t && t->action == AN_DAZED && t->health == 100;
        }
        ASSERT_EQ(TUTORIAL_STATE, TUTSTATE_YOUR_TURN);
        EXPECT_TRUE(moved) << "she shows the move";
        if (c.kills)
            EXPECT_TRUE(dead) << "the stretch is dead when she hands over";
        else
            EXPECT_TRUE(dazedUnhurt) << "the stretch lies dazed and unhurt when she hands over";
    }
}

// Escape skips each of these demonstrations midway to the player's turn in the restored room.
TEST_F(LessonTest, EscapeSkipsTheKickJuggleAndSlideDemonstrations)
{
    for (int32_t lesson : {LESSON_SIDE_KICK, LESSON_UP_KICK, LESSON_AIR_JUGGLE, LESSON_SLIDE_TRIP}) {
        SCOPED_TRACE(lesson);
        scoresSetInitialProgress();
        startLesson(lesson);
        const float startX = girl()->x;
        // Far enough for her to have moved, yet short of the hand-over; the two assertions below
        // hold the test to both.
        for (int i = 0; i < 120; i++)
            step();
        ASSERT_EQ(TUTORIAL_PLAYBACK, 1) << "still in the demonstration";
        // Without this, finding her at startX after Escape would prove nothing, because she might
        // never have left it.
        ASSERT_NE(girl()->x, startX);
        // The arguments of step are the held direction, confirm and Escape.
        step(IN_NONE, 0, 1);
        EXPECT_EQ(TUTORIAL_STATE, TUTSTATE_YOUR_TURN);
        EXPECT_EQ(TUTORIAL_PLAYBACK, 0);
        EXPECT_EQ(TUTORIAL_MESSAGE[0], TUTPANEL_YOUR_TURN);
        EXPECT_EQ(girl()->x, startX) << "the world is back at the lesson's start";
    }
}

TEST_F(LessonTest, ThePlayersInputDrivesHerOnlyOnceThePlaybackEnds)
{
    startLesson(LESSON_SIDE_KICK);
    const float x = girl()->x;
    // These 60 steps must fit within the stretch of the demonstration in which she stands still,
    // otherwise the script would move her and the comparison would fail for another reason.
    for (int i = 0; i < 60; i++)
        step(IN_LEFT); // the demonstration's wait: she stands, whatever is held
    EXPECT_EQ(girl()->x, x);
    step(IN_NONE, 0, 1); // Escape skips the demonstration
    EXPECT_EQ(TUTORIAL_STATE, TUTSTATE_YOUR_TURN);
    // Now the same input moves her, so it was the playback that kept it from her before. Left
    // lowers x.
    for (int i = 0; i < 60; i++)
        step(IN_LEFT);
    EXPECT_LT(girl()->x, x) << "her own decision runs with playback off";
}

// Accept counts once its control is released and the page's wait has run out; Escape skips to the player's turn
// or leaves the result pages.
TEST_F(LessonTest, TheFrameTakesAcceptAfterAReleaseAndEscapeByState)
{
    startLesson(LESSON_BASIC_ATTACK);
    // Confirm is down from the very first step, so the page opens with no release seen yet.
    step(IN_NONE, 1); // state 0: the intro page, confirm already held
    ASSERT_EQ(TUTORIAL_STATE, TUTSTATE_SUMMARY2);
    // Long enough for the page's wait to run out: the press after a single released step is taken
    // below. What kept the page up was the missing release, not the timer.
    for (int i = 0; i < 120; i++)
        step(IN_NONE, 1);
    EXPECT_EQ(TUTORIAL_STATE, TUTSTATE_SUMMARY2) << "held through the page: not taken";
    step(IN_NONE, 0);
    step(IN_NONE, 1);
    EXPECT_EQ(TUTORIAL_STATE, 1) << "pressed after a release";
    EXPECT_EQ(TUTORIAL_MESSAGE[0], TUTPANEL_WATCH);

    // The timer's last step: a press at timer 1 is taken in the step that brings it to 0.
    TUTORIAL_STATE = TUTSTATE_SUMMARY;
    // Sets the timer to 2. The released step brings it to 1 and also makes the next press count;
    // the pressed step then brings it to 0 and is taken.
    showPanel(1, 2);
    step(IN_NONE, 0); // released: the timer at 1
    playSound[SND_MENU_SELECTED] = 0;
    step(IN_NONE, 1);
    // The request to end the lesson is raised and served within the same step, so nothing of it is
    // left to see; the lesson now selected shows that it was handled.
    EXPECT_EQ(tutorialEndRequested, 0) << "carried out at the end of the step";
    EXPECT_EQ(TUTORIAL_FLAG, 1) << "lesson 0 chained into lesson 1";
    EXPECT_EQ(SELECT_TUT_INDEX, 1);
    EXPECT_EQ(playSound[SND_MENU_SELECTED], 1);

    struct EscapeCase {
        // The state and playback are forced by hand after one ordinary step, so each state is
        // tested without playing up to it.
        int32_t lesson, state, playback;
        int32_t wantState; // after the step; -1: the lesson ended
    };
    // During a demonstration or after a failure Escape leads to the player's turn, and on the
    // passed and summary pages it ends the lesson. The same state can differ by lesson: SUMMARY2
    // is lesson 0's intro and is skipped forward, but lessons 4 and 6 end there. During the
    // attempt itself Escape leaves the state alone.
    const EscapeCase cases[] = {
        {1, 1, 1, TUTSTATE_YOUR_TURN},
        {1, 4, 1, TUTSTATE_YOUR_TURN},
        {1, TUTSTATE_FAILED, 1, TUTSTATE_YOUR_TURN},
        {1, TUTSTATE_PASSED, 1, -1},
        {1, TUTSTATE_SUMMARY, 1, -1},
        {4, TUTSTATE_SUMMARY2, 1, -1},
        {0, TUTSTATE_SUMMARY2, 1, 7},
        {6, 1, 1, TUTSTATE_YOUR_TURN},
        {6, TUTSTATE_SUMMARY2, 1, -1},
        {2, TUTSTATE_PLAYER, 0, TUTSTATE_PLAYER},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.lesson) + " state " + std::to_string(c.state));
        scoresSetInitialProgress();
        // Must follow scoresSetInitialProgress, which would undo it. The index stops at 10, so a
        // case for the last lesson would not reach past it.
        TUT_FLAG[c.lesson + 1 <= 10 ? c.lesson + 1 : 10] = PROGRESS_LOCKED; // no chain: the end goes to the menus
        startLesson(c.lesson);
        step();
        TUTORIAL_STATE = c.state;
        TUTORIAL_PLAYBACK = c.playback;
        // The page still has time to run, which shows that Escape, unlike Accept, doesn't wait for
        // the timer.
        tutorial_timer = 50;
        playSound[SND_MENU_SELECTED] = 0;
        step(IN_NONE, 0, 1);
        if (c.wantState < 0) {
            EXPECT_EQ(TUTORIAL_FLAG, 0) << "left the lesson";
            EXPECT_EQ(GAME_STATE, GAME_STATE_MENU);
            // Differs from leaving by Accept, which played the sound once in the summary case
            // above.
            EXPECT_EQ(playSound[SND_MENU_SELECTED], 0) << "without the menu sound";
        } else {
            EXPECT_EQ(TUTORIAL_FLAG, 1);
            EXPECT_EQ(TUTORIAL_STATE, c.wantState);
        }
        if (c.wantState == TUTSTATE_YOUR_TURN) {
            EXPECT_EQ(TUTORIAL_MESSAGE[0], TUTPANEL_YOUR_TURN);
            EXPECT_EQ(tutorial_timer, TUTORIAL_WAIT);
            EXPECT_EQ(TUTORIAL_PLAYBACK, 0);
        }
    }
}

TEST_F(LessonTest, AFailedAttemptStartsOverFromTheRestoredRoomWithPlaybackOn)
{
    startLesson(LESSON_SIDE_KICK);
    step();
    // Skips the demonstration, so the x read next is hers in the restored room, the value the
    // later restore has to reproduce.
    step(IN_NONE, 0, 1);
    const float x = girl()->x;
    // Covers the wait of the page and carries her away from x, with the attempt running at the
    // end.
    for (int i = 0; i < 100; i++)
        step(IN_RIGHT);
    ASSERT_EQ(TUTORIAL_STATE, TUTSTATE_PLAYER);
    // The failure count is set to its limit by hand, so the next judged step fails without any
    // further mistake. The power is given a value other than 0 to make its reset visible.
    GIRL_POWER = 500;
    tutorial_failures = 2;
    step();
    ASSERT_EQ(TUTORIAL_STATE, TUTSTATE_FAILED);
    EXPECT_EQ(TUTORIAL_MESSAGE[0], TUTPANEL_FAILED);
    // The failure page runs out by itself. In its last step the room, the power and the count are
    // put back, and the demonstration starts over one step later.
    for (int i = 0; i < TUTORIAL_WAIT; i++)
        step();
    EXPECT_EQ(TUTORIAL_STATE, TUTSTATE_START);
    EXPECT_EQ(TUTORIAL_PLAYBACK, 1) << "her own decision never runs between the pages";
    EXPECT_EQ(girl()->x, x);
    EXPECT_EQ(GIRL_POWER, 0);
    EXPECT_EQ(tutorial_failures, 0);
    step();
    EXPECT_EQ(TUTORIAL_STATE, 1) << "the demonstration again";
}

// One judged step of the player's attempt on the lesson's own room, the girl and the target set up by hand.
struct JudgeCase {
    const char* name;
    int32_t lesson;
    // Runs after the quiet starting position is laid out, so a case states only what differs from
    // it.
    std::function<void(AiAgent* g, AiAgent* t)> setup;
    // State 8 means that the attempt goes on, 9 that it failed and 10 that it passed. A failure
    // that doesn't come from counting mistakes either leaves the count at 0 or sets it straight to
    // 3, as her death does.
    int32_t panel, failures, state; // expected after the step; panel -2: not checked
    // -1 leaves the sound unchecked. Otherwise the value is the sound's request after the step,
    // with 0 stating that it must not play.
    int32_t goodSound = -1, badSound = -1;
};

TEST_F(LessonTest, TheAttemptIsJudgedAtItsThresholds)
{
    // Places the target relative to the girl, level with her unless dy is given. The distance
    // hints depend on this offset.
    auto at = [](AiAgent* g, AiAgent* t, float dx, float dy = 0.0f) {
        t->x = g->x + dx;
        t->y = g->y + dy;
    };
    // Marks the target as hit for the judged step. The starting position clears the mark, so a
    // case without this call is judged as one without a hit.
    auto hit = [](AiAgent* t) { t->hitFrom = 1; };
    // Thresholds are tested from both sides: 79.9 and 80 units in lesson 1, a speed of 0.26 and
    // 0.27 in lesson 3, 4 and 5 dashing steps in lesson 4. Distances in lesson 4 give panel 39
    // below 384, nothing at exactly 384, panel 33 at 385 and nothing again at 448. In lesson 9 the
    // step counter is preset, so 20 becomes the 21st step and 21 the passing 22nd.
    const JudgeCase cases[] = {
        // lesson 0
        {"0: close shows the hint", 0, [&](AiAgent* g, AiAgent* t) { at(g, t, 48); }, 33, 0, 8},
        {"0: a hit in the air counts one", 0, [&](AiAgent* g, AiAgent* t) { g->onFloor = 0; hit(t); }, 18, 1, 8, 0, 1},
        {"0: a second one fails", 0,
         [&](AiAgent* g, AiAgent* t) { g->onFloor = 0; hit(t); tutorial_failures = 1; }, TUTPANEL_FAILED, 2, 9},
        {"0: a kick shows 18 and counts nothing", 0, [&](AiAgent* g, AiAgent*) { g->action = AN_SIDE_KICK; }, 18, 0, 8},
        {"0: a ground hit on a standing stretch", 0, [&](AiAgent*, AiAgent* t) { hit(t); }, TUTPANEL_GOOD, 0, 8, 1},
        {"0: the stretch dead passes", 0, [&](AiAgent*, AiAgent* t) { t->health = 0; }, TUTPANEL_PASSED, 0, 10},
        {"0: her death fails", 0, [&](AiAgent* g, AiAgent*) { g->health = 0; }, TUTPANEL_FAILED, 3, 9},
        // lesson 1
        {"1: a direction with attack, no hit", 1,
         [&](AiAgent* g, AiAgent*) { g->inputX = 1; g->inputAttack = 1; }, 20, 0, 8, -1, 1},
        {"1: a direction with attack and a hit", 1,
         [&](AiAgent* g, AiAgent* t) { g->inputX = 1; g->inputAttack = 1; hit(t); }, 20, 1, 8},
        {"1: the side kick that kicks", 1,
         [&](AiAgent* g, AiAgent* t) { g->action = AN_SIDE_KICK; t->kickPush = 1; }, TUTPANEL_GOOD, 0, 8, 1},
        {"1: an up kick", 1, [&](AiAgent* g, AiAgent*) { g->action = AN_UP_KICK; }, 15, 0, 8},
        {"1: the hint inside 80 units", 1, [&](AiAgent* g, AiAgent* t) { at(g, t, 79.9f); }, 37, 0, 8},
        {"1: none at 80 units", 1, [&](AiAgent* g, AiAgent* t) { at(g, t, 80); }, -1, 0, 8},
        // lesson 2
        {"2: the up kick that kicks", 2,
         [&](AiAgent* g, AiAgent* t) { g->action = AN_UP_KICK; t->kickPush = 1; }, TUTPANEL_GOOD, 0, 8},
        {"2: a side kick", 2, [&](AiAgent* g, AiAgent*) { g->action = AN_SIDE_KICK; }, 16, 0, 8},
        // lesson 3
        {"3: a hit at 0.26 is good", 3,
         [&](AiAgent* g, AiAgent* t) { g->onFloor = 0; GLOBAL_SPEED = 0.26f; hit(t); }, TUTPANEL_GOOD, 0, 8},
        {"3: at 0.27 it is neither", 3,
         [&](AiAgent* g, AiAgent* t) { g->onFloor = 0; GLOBAL_SPEED = 0.27f; hit(t); at(g, t, 200); }, -1, 0, 8},
        {"3: from the ground it counts", 3,
         [&](AiAgent*, AiAgent* t) { GLOBAL_SPEED = 0.27f; hit(t); }, 17, 1, 8},
        {"3: the jump hint while the stretch flies", 3,
         [&](AiAgent*, AiAgent* t) { t->onFloor = 0; GLOBAL_SPEED = 1.0f; }, 30, 0, 8},
        // lesson 4
        {"4: a hit after 4 dashing steps", 4, [&](AiAgent*, AiAgent* t) { timeInDash = 4; hit(t); }, 21, 1, 8},
        {"4: after 5 it is good", 4, [&](AiAgent*, AiAgent* t) { timeInDash = 5; hit(t); }, TUTPANEL_GOOD, 0, 8},
        {"4: 383 units", 4, [&](AiAgent* g, AiAgent* t) { at(g, t, 383); }, 39, 0, 8},
        {"4: exactly 384 units shows nothing", 4, [&](AiAgent* g, AiAgent* t) { at(g, t, 384); }, -1, 0, 8},
        {"4: 385 units", 4, [&](AiAgent* g, AiAgent* t) { at(g, t, 385); }, 33, 0, 8},
        {"4: 448 units shows nothing", 4, [&](AiAgent* g, AiAgent* t) { at(g, t, 448); }, -1, 0, 8},
        {"4: the dash ran out", 4,
         [&](AiAgent* g, AiAgent* t) { at(g, t, 500); g->dashMeter = 30; AttackNum[g->id] = 2; }, 22, 0, 8},
        {"4: the stretch dead passes with the good sound", 4, [&](AiAgent*, AiAgent* t) { t->health = 0; },
         TUTPANEL_PASSED, 0, 10, 1},
        // lesson 5
        {"5: each hit taken counts with panel 14", 5, [&](AiAgent* g, AiAgent*) { oldHealth = g->health + 10; }, 14,
         1, 8, -1, 1},
        {"5: the dodge at frame 15, first tick", 5,
         [&](AiAgent*, AiAgent* t) { t->action = AN_ATTACK_UP; t->frame = 15; t->frameTick = 0; AttackNum[t->id] = 1; },
         TUTPANEL_GOOD, 0, 8},
        {"5: not at its second tick", 5,
         [&](AiAgent*, AiAgent* t) { t->action = AN_ATTACK_UP; t->frame = 15; t->frameTick = 1; AttackNum[t->id] = 1; },
         -1, 0, 8},
        {"5: three attacks dodged pass", 5, [&](AiAgent*, AiAgent* t) { t->action = AN_IDLE; AttackNum[t->id] = 3; },
         TUTPANEL_PASSED, 0, 10},
        // lesson 7
        {"7: the up attack on a flying stretch", 7,
         [&](AiAgent* g, AiAgent* t) { t->onFloor = 0; g->action = AN_ATTACK_UP; hit(t); }, TUTPANEL_GOOD, 0, 8},
        {"7: attack without up held counts", 7,
         [&](AiAgent* g, AiAgent* t) { t->onFloor = 0; g->inputAttack = 1; g->inputY = 0; hit(t); }, 19, 1, 8},
        {"7: with up held it does not", 7,
         [&](AiAgent* g, AiAgent* t) { t->onFloor = 0; g->inputAttack = 1; g->inputY = 1; hit(t); }, 19, 0, 8},
        {"7: the up attack on a floored stretch warns", 7,
         [&](AiAgent* g, AiAgent* t) { g->action = AN_ATTACK_UP; hit(t); }, TUTPANEL_FAILED, 0, 8},
        // lesson 8
        {"8: any other hit fails at once", 8, [&](AiAgent*, AiAgent* t) { hit(t); }, TUTPANEL_FAILED, 0, 9},
        {"8: a drop hit by her second attack is good", 8,
         [&](AiAgent* g, AiAgent* t) { g->action = AN_DROP_ATTACK; g->onFloor = 0; at(g, t, 100); hit(t); AttackHitBy[g->id][t->id] = 2; },
         TUTPANEL_GOOD, 0, 8},
        {"8: by her third it passes", 8,
         [&](AiAgent* g, AiAgent* t) { g->action = AN_DROP_ATTACK; hit(t); AttackHitBy[g->id][t->id] = 3; },
         TUTPANEL_PASSED, 0, 10},
        // lesson 9
        {"9: one point of damage fails", 9, [&](AiAgent*, AiAgent* t) { t->health = 99; }, TUTPANEL_FAILED, 3, 9},
        {"9: the 21st dazed step counts", 9,
         [&](AiAgent*, AiAgent* t) { t->action = AN_DAZED; oldStretchTime = 20; }, -1, 0, 8},
        {"9: the 22nd passes", 9, [&](AiAgent*, AiAgent* t) { t->action = AN_DAZED; oldStretchTime = 21; },
         TUTPANEL_PASSED, 0, 10},
        // lesson 10
        {"10: dying in the air at frame 2 at full health passes", 10,
         [&](AiAgent* g, AiAgent* t) { t->onFloor = 0; t->action = AN_DIE; t->frame = 2; AttackHitBy[g->id][t->id] = 1; },
         TUTPANEL_PASSED, 0, 10},
        {"10: not at frame 1", 10,
         [&](AiAgent* g, AiAgent* t) { t->onFloor = 0; t->action = AN_DIE; t->frame = 1; AttackHitBy[g->id][t->id] = 1; },
         -1, 0, 8},
        {"10: at 99 health the count fails in the same step", 10,
         [&](AiAgent* g, AiAgent* t) { g->health = 99; t->onFloor = 0; t->action = AN_DIE; t->frame = 2; AttackHitBy[g->id][t->id] = 1; },
         TUTPANEL_FAILED, 3, 9},
        {"10: a hit while it stands fails", 10, [&](AiAgent*, AiAgent* t) { hit(t); }, TUTPANEL_FAILED, 0, 9},
        {"10: a drop-attack hit fails", 10,
         [&](AiAgent* g, AiAgent* t) { t->onFloor = 0; g->action = AN_DROP_ATTACK; hit(t); }, TUTPANEL_FAILED, 0, 9},
    };
    // The setups hold references to the helpers at and hit, so the cases can be run only inside
    // this function.
    for (const JudgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        scoresSetInitialProgress();
        startLesson(c.lesson);
        AiAgent* g = girl();
        AiAgent* t = lessonTarget();
        ASSERT_TRUE(g && t);
        // A quiet attempt: both standing apart, nothing shown, no attack made.
        g->onFloor = t->onFloor = 1;
        // Both idle and on the floor, so no kick, jump or attack is judged unless the setup asks
        // for one.
        g->action = t->action = AN_IDLE;
        g->health = 100;
        t->health = 100;
        g->inputX = g->inputY = g->inputAttack = g->inputJump = 0;
        g->dashMeter = 0;
        t->hitFrom = t->kickPush = 0;
        // Beyond the distances at which hints are tested, so a panel that appears comes from the
        // case itself.
        at(g, t, 1000);
        GLOBAL_SPEED = 1.0f;
        timeInDash = 0;
        // Attack counts are kept per agent id outside the agents. Several cases set them by hand,
        // and a leftover count could pass the next case.
        aiAttackNumClear();
        // Comes after startLesson, which sets the state for a fresh lesson; the demonstration is
        // skipped by assignment.
        TUTORIAL_STATE = TUTSTATE_PLAYER;
        TUTORIAL_PLAYBACK = 0;
        showPanel(TUTPANEL_NONE, 0);
        tutorial_failures = 0;
        // The judging compares her health with the value of the step before. The case for lesson 5
        // sets this to 110 against a health of 100, which is read as one hit taken.
        oldHealth = 100;
        oldStretchTime = 0;
        c.setup(g, t);
        // Cleared after the setup and just before the step, so only sounds asked for by the
        // judging are counted.
        playSound[SND_TUT_GOOD] = playSound[SND_TUT_BAD] = 0;
        tutorial_timer = tutorial_timer ? tutorial_timer : 1; // the frame's decrement brings it to 0
        // Called directly instead of through the fixture's step, so that the values set by hand
        // are what gets judged.
        lessonStep();
        if (c.panel != -2) {
            EXPECT_EQ(TUTORIAL_MESSAGE[0], c.panel);
        }
        EXPECT_EQ(tutorial_failures, c.failures);
        EXPECT_EQ(TUTORIAL_STATE, c.state);
        if (c.goodSound >= 0) {
            EXPECT_EQ(playSound[SND_TUT_GOOD], c.goodSound);
        }
        if (c.badSound >= 0) {
            EXPECT_EQ(playSound[SND_TUT_BAD], c.badSound);
        }
    }
    // These globals outlive the test, and several cases change them; the tests that follow expect
    // normal speed and no dash.
    GLOBAL_SPEED = 1.0f;
    timeInDash = 0;
}

// A target that is not listed is gone: no step reads it, a demonstration hands over, and the attempt passes
// where the lesson's pass is "dead or gone" and fails where it needs the target.
TEST_F(LessonTest, AMissingTargetIsGoneInEveryStep)
{
    for (int32_t lesson = 0; lesson < LESSON_COUNT; lesson++) {
        // This lesson is judged by the checkpoint she makes, so there is no target to take away.
        if (lesson == LESSON_MAKE_CHECKPOINT)
            continue;
        for (int32_t state = 1; state <= 8; state++) {
            SCOPED_TRACE(std::to_string(lesson) + " state " + std::to_string(state));
            scoresSetInitialProgress();
            startLesson(lesson);
            step();
            // The bomb lesson uses a bomber as its target, the others here a stretch.
            const int kind = lesson == LESSON_BOMB_PUNCH ? AI_BOMBER : AI_STRETCH;
            AiAgent* saved = aiTypeHead[kind];
            // Clearing the head of the list hides the target without destroying it. Only EXPECTs
            // stand between this and the restore, so a failed check can't leave the list empty for
            // the next lesson.
            aiTypeHead[kind] = nullptr;
            TUTORIAL_STATE = state;
            TUTORIAL_PLAYBACK = state == TUTSTATE_PLAYER ? 0 : 1;
            // A timer of 1 makes this the step in which the page's wait runs out, so the branch
            // that moves on to the next state is entered without a target too.
            showPanel(31, 1);
            lessonStep();
            // These lessons need something from a target that is there, such as strikes to duck or
            // a stretch lying dazed. In the others a missing target counts like a dead one. States
            // before the attempt have no expected result; their step only has to get through with
            // the list empty.
            const bool failsWithout =
                lesson == LESSON_DUCK || lesson == LESSON_SLIDE_TRIP || lesson == LESSON_BOMB_PUNCH;
            if (state == TUTSTATE_PLAYER) {
                EXPECT_EQ(TUTORIAL_STATE, failsWithout ? TUTSTATE_FAILED : TUTSTATE_PASSED);
            }
            aiTypeHead[kind] = saved;
        }
    }
}

TEST_F(LessonTest, LessonZeroWalkedThroughAsAPlayerChainsIntoLessonOne)
{
    CURRENT_SCREEN = 1;
    startLesson(LESSON_BASIC_ATTACK);
    // The intro page doesn't leave by itself: after 100 steps without a press it is still shown.
    for (int i = 0; i < 100; i++)
        step();
    EXPECT_EQ(TUTORIAL_MESSAGE[0], TUTPANEL_INTRO);
    accept();
    EXPECT_EQ(TUTORIAL_STATE, 1);
    ASSERT_TRUE(untilHandOver(*this, 3000));
    AiAgent* t = lessonTarget();
    ASSERT_TRUE(t && t->health > 0) << "the room is back with its stretch";
    bool sawGood = false;
    // The steps are counted from the hand-over, so the first inputs fall into the page before the
    // attempt begins.
    for (int i = 0; i < 3000 && TUTORIAL_STATE != TUTSTATE_PASSED; i++) {
        step(lessonPlayerInput(LESSON_BASIC_ATTACK, i));
        sawGood = sawGood || TUTORIAL_MESSAGE[0] == TUTPANEL_GOOD;
        // Checked in every step, because a failed attempt starts over by itself and a later pass
        // would hide the failure.
        ASSERT_NE(TUTORIAL_STATE, TUTSTATE_FAILED) << "step " << i;
    }
    ASSERT_EQ(TUTORIAL_STATE, TUTSTATE_PASSED);
    EXPECT_TRUE(sawGood);
    // Progress is recorded at the pass itself, before the pages that follow it.
    EXPECT_EQ(TUT_FLAG[0], PROGRESS_SEEN);
    ASSERT_TRUE(stepUntilState(TUTSTATE_SUMMARY, TUTORIAL_WAIT + 1));
    EXPECT_EQ(TUTORIAL_MESSAGE[0], 1);
    // Accept counts only once the page's wait has run out, so the summary is left standing for its
    // full time first.
    for (int i = 0; i < TUTORIAL_WAIT; i++)
        step();
    accept();
    // The next lesson is not locked here, so the end of this one leads into it instead of to the
    // menus.
    EXPECT_EQ(SELECT_TUT_INDEX, 1) << "the first run goes on to the side kick";
    EXPECT_EQ(TUTORIAL_FLAG, 1);
    EXPECT_EQ(GAME_STATE, GAME_STATE_PLAY);
    EXPECT_TRUE(tutorialLog.music.size() == 1) << "only the lesson start's";
    step();
    EXPECT_EQ(TUTORIAL_MESSAGE[0], TUTPANEL_WATCH);
}

// Lessons 0 to 6 of the first run, each attempt played by the player's hands alone from the room the hand-over
// gives, passed by the lesson's own judging: the taught move seen as good (lessons 0 to 5) on a stretch that is
// killed by it, not gone; three strikes ducked unhurt; the meter filled and the checkpoint made in her turn.
TEST_F(LessonTest, TheFirstSevenLessonsArePassedByAPlayersInput)
{
    for (int32_t lesson = 0; lesson <= LESSON_MAKE_CHECKPOINT; lesson++) {
        SCOPED_TRACE(lesson);
        scoresSetInitialProgress();
        startLesson(lesson);
        ASSERT_TRUE(untilHandOver(*this, 4000));
        for (int i = 0; i < TUTORIAL_WAIT; i++)
            step();
        ASSERT_EQ(TUTORIAL_STATE, TUTSTATE_PLAYER);
        // Read as the attempt begins, to show in the checkpoint lesson that the meter was filled
        // by her and not left over from the demonstration.
        const int32_t powerAtTurn = GIRL_POWER;
        bool sawGood = false, filled = false;
        int i = 0;
        // Leaves the loop at the first change of state, so a failed attempt is reported and not
        // retried. i is declared outside because the message below prints it.
        for (; i < 3000 && TUTORIAL_STATE == TUTSTATE_PLAYER; i++) {
            step(lessonPlayerInput(lesson, i));
            sawGood = sawGood || TUTORIAL_MESSAGE[0] == TUTPANEL_GOOD;
            // Remembered during play, since making the checkpoint spends the meter and the value
            // after the loop no longer shows that it was full.
            filled = filled || GIRL_POWER >= 2400;
        }
        ASSERT_EQ(TUTORIAL_STATE, TUTSTATE_PASSED) << "after " << i << " steps, panel " << TUTORIAL_MESSAGE[0];
        EXPECT_EQ(tutorial_failures, 0);
        const AiAgent* t = lessonTarget();
        if (lesson == LESSON_MAKE_CHECKPOINT) {
            EXPECT_LT(powerAtTurn, 2400) << "the demonstration's checkpoint spent the meter";
            EXPECT_TRUE(filled);
            EXPECT_EQ(girl()->action, AN_SAVE_DONE);
            // The checks below concern the stretch, which plays no part in this lesson.
            continue;
        }
        EXPECT_TRUE(sawGood) << "the move was judged good";
        ASSERT_NE(t, nullptr) << "the stretch is still listed: the pass is no missing target";
        if (lesson == LESSON_DUCK) {
            // The stretch must still live, otherwise the pass could have come from killing it
            // instead of ducking.
            EXPECT_GT(t->health, 0);
            EXPECT_EQ(girl()->health, 100) << "every strike ducked";
            // Strikes made minus strikes that hit her: three strikes without a hit give 3, the
            // number the lesson asks for.
            EXPECT_GE(attackNumOf(t) - attackHitBy(t, girl()), 3);
        } else {
            EXPECT_LE(t->health, 0) << "killed in her turn";
        }
    }
}
