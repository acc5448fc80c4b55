// The lesson state machine: the frame every script runs in, the common state actions and the judging words.
#include "tutorial/lessonstate.h"

#include "audio/sound.h"
#include "effects/badges.h"
#include "effects/particle.h"
#include "effects/score.h"
#include "frontend/frontstate.h"
#include "shell/inputstate.h"
#include "shell/scores.h"
#include "world/agent.h"
#include "world/gib.h"
#include "world/registry.h"
#include "world/snapshot.h"

int32_t TUTORIAL_STATE = TUTSTATE_START;
int32_t TUTORIAL_MESSAGE[3] = {TUTPANEL_NONE, TUTPANEL_NONE, TUTPANEL_NONE};
int32_t tutorial_timer = 0;
int32_t tutorial_failures = 0;
int32_t oldAccept = 0, oldEscape = 0;
int32_t oldHealth = 0;
int32_t oldStretchTime = 0;
int32_t tutorialEndRequested = 0;

AiAgent* lessonTarget() { return aiTypeHead[SELECT_TUT_INDEX == LESSON_BOMB_PUNCH ? AI_BOMBER : AI_STRETCH]; }

void clearCommands(AiAgent* g) { g->inputX = g->inputY = g->inputAttack = g->inputJump = 0; }

void steerToward(AiAgent* g, const AiAgent* t)
{
    if (t->x > g->x)
        g->inputX = 1;
    else if (t->x < g->x)
        g->inputX = -1;
}

void steerAway(AiAgent* g, const AiAgent* t)
{
    if (t->x > g->x)
        g->inputX = -1;
    else if (t->x < g->x)
        g->inputX = 1;
}

float distanceX2(const AiAgent* g, const AiAgent* t) { return (t->x - g->x) * (t->x - g->x); }
float distance2(const AiAgent* g, const AiAgent* t) { return distanceX2(g, t) + (t->y - g->y) * (t->y - g->y); }
bool hitThisStep(const AiAgent* t) { return t && t->hitFrom != 0; }
bool kickedThisStep(const AiAgent* t) { return t && t->kickPush != 0; }
bool targetAlive(const AiAgent* t) { return t && t->health > 0; }

// Agents live in ais, whose ids are below MAX_AGENTS; anything else has no attack record.
static bool hasAttackRecord(const AiAgent* a) { return a && a->id >= 0 && a->id < MAX_AGENTS; }
int32_t attackNumOf(const AiAgent* a) { return hasAttackRecord(a) ? AttackNum[a->id] : 0; }
int32_t attackHitBy(const AiAgent* attacker, const AiAgent* victim)
{
    return hasAttackRecord(attacker) && hasAttackRecord(victim) ? AttackHitBy[attacker->id][victim->id] : 0;
}

void showPanel(int32_t panel, int32_t timer)
{
    TUTORIAL_MESSAGE[0] = panel;
    tutorial_timer = timer;
}

void feedback(int32_t panel)
{
    showPanel(panel, TUTORIAL_WAIT);
    playSound[SND_TUT_BAD] = 1;
}

void feedbackOnce(int32_t panel)
{
    if (TUTORIAL_MESSAGE[0] != panel)
        feedback(panel);
}

void good()
{
    playSound[SND_TUT_GOOD] = 1;
    showPanel(TUTPANEL_GOOD, TUTORIAL_WAIT);
}

void fail()
{
    TUTORIAL_PLAYBACK = 1;
    TUTORIAL_STATE = TUTSTATE_FAILED;
    showPanel(TUTPANEL_FAILED, TUTORIAL_WAIT);
}

void pass()
{
    TUTORIAL_PLAYBACK = 1;
    TUTORIAL_STATE = TUTSTATE_PASSED;
    showPanel(TUTPANEL_PASSED, TUTORIAL_WAIT);
    if (LESSONS[SELECT_TUT_INDEX].passSound)
        playSound[SND_TUT_GOOD] = 1;
    checkForBBTutAdv();
}

void handOver()
{
    TUTORIAL_STATE = TUTSTATE_YOUR_TURN;
    showPanel(TUTPANEL_YOUR_TURN, TUTORIAL_WAIT);
    TUTORIAL_PLAYBACK = 0;
    aiRestore();
}

bool acceptPress() { return menuAccept && !oldAccept && tutorial_timer == 0; }

void clearAttemptRoom()
{
    ScoreClear();
    GIRL_POWER = 0;
    cellClear();
    clearParticle();
    gibClear();
}

static bool allPlayed(int32_t last)
{
    for (int32_t i = 0; i <= last; i++)
        if (TUT_FLAG[i] != PROGRESS_SEEN)
            return false;
    return true;
}

void checkForBBTutAdv()
{
    TUT_FLAG[SELECT_TUT_INDEX] = PROGRESS_SEEN;
    if (allPlayed(6) && BB_flag[BADGE_TUTORIALS_BASIC] == PROGRESS_LOCKED)
        BBAdd(BADGE_TUTORIALS_BASIC);
    if (allPlayed(10) && BB_flag[BADGE_TUTORIALS_ALL] == PROGRESS_LOCKED)
        BBAdd(BADGE_TUTORIALS_ALL);
}

static void finish() { tutorialEndRequested = 1; }

// The actions of the states a script leaves to the machine.
static void commonState(const Lesson& lesson, AiAgent* g)
{
    switch (TUTORIAL_STATE) {
    case TUTSTATE_START:
        clearCommands(g);
        TUTORIAL_PLAYBACK = 1;
        TUTORIAL_STATE = lesson.firstDemoState;
        showPanel(TUTPANEL_WATCH, TUTORIAL_WAIT);
        tutorial_failures = 0;
        break;
    case TUTSTATE_YOUR_TURN:
        clearCommands(g);
        if (tutorial_timer == 0) {
            TUTORIAL_STATE = TUTSTATE_PLAYER;
            if (lesson.turnHidesPanel)
                TUTORIAL_MESSAGE[0] = TUTPANEL_NONE;
        }
        break;
    case TUTSTATE_FAILED:
        clearCommands(g);
        if (tutorial_timer == 0) {
            // Playback stays on: state 0 drives the girl again at once, so her own decision never runs between.
            TUTORIAL_STATE = TUTSTATE_START;
            showPanel(TUTPANEL_NONE, 0);
            tutorial_failures = 0;
            clearAttemptRoom();
            aiRestore();
        }
        break;
    case TUTSTATE_PASSED:
        clearCommands(g);
        if (tutorial_timer == 0) {
            TUTORIAL_STATE = TUTSTATE_SUMMARY;
            showPanel(lesson.summary, TUTORIAL_WAIT);
        }
        break;
    case TUTSTATE_SUMMARY:
        if (acceptPress()) {
            playSound[SND_MENU_SELECTED] = 1;
            if (lesson.summary2 >= 0) {
                TUTORIAL_STATE = TUTSTATE_SUMMARY2;
                showPanel(lesson.summary2, TUTORIAL_WAIT);
            } else {
                finish();
            }
        }
        break;
    case TUTSTATE_SUMMARY2:
        if (acceptPress()) {
            playSound[SND_MENU_SELECTED] = 1;
            finish();
        }
        break;
    default: break; // a demonstration step or the attempt the lesson does not use
    }
}

void lessonStep()
{
    if (SELECT_TUT_INDEX < 0 || SELECT_TUT_INDEX >= LESSON_COUNT || !girlAI || tutorialEndRequested)
        return;
    const Lesson& lesson = LESSONS[SELECT_TUT_INDEX];
    AiAgent* g = girlAI;
    if (tutorial_timer > 0)
        tutorial_timer--;
    // Escape leaves the passed page and the summary pages, and skips a demonstration, a failed page or the
    // intro page to the player's turn. The second summary page leaves too: a passed lesson is never replayed by
    // it. Every lesson has the rule, so no demonstration that cannot go on can hold the player.
    if (menuEscape && !oldEscape && TUTORIAL_PLAYBACK) {
        bool leaves = TUTORIAL_STATE == TUTSTATE_PASSED || TUTORIAL_STATE == TUTSTATE_SUMMARY ||
            (TUTORIAL_STATE == TUTSTATE_SUMMARY2 && lesson.summary2 >= 0);
        if (leaves)
            finish();
        else
            handOver();
        return;
    }
    if (!lesson.script(g))
        commonState(lesson, g);
    oldAccept = menuAccept;
    oldEscape = menuEscape;
}
