// Lessons 6 to 10: the checkpoint, the air juggle, the drop kill, the slide trip and the bomb punch. Lesson 6
// watches the blood bubbles and the girl, 7 to 9 the lesson's stretch, 10 its bomber; a target that is not
// listed is gone.
#include "tutorial/lessons.h"
#include "tutorial/lessonstate.h"
#include "world/agent.h"
#include "world/registry.h"

namespace {

constexpr float CLOSE2 = 2401.0f;        // 49 units
constexpr float JUGGLE_HEIGHT = 384.0f;  // the up attack meets a falling stretch this far above her
constexpr float JUMP_RANGE2 = 3000.0f;   // about 55 units, horizontally
constexpr float OVER_IT2 = 400.0f;       // 20 units, horizontally
constexpr float STEER_SLACK = 20.0f;     // how far off the stretch she may fall
constexpr float SLIDE_RANGE2 = 22201.0f; // 149 units
constexpr float BOMBER_RANGE2 = 4761.0f; // 69 units
constexpr int32_t BUBBLES_LEFT = 10;     // the walk stops when this many remain
constexpr int32_t DAZED_STEPS = 21;      // counted dazed steps before the one that passes

constexpr int32_t PANEL_SIDE_KICK = 16;
constexpr int32_t PANEL_NOT_UP_ATTACK = 19;
constexpr int32_t PANEL_DROP = 28;
constexpr int32_t PANEL_COLLECT = 29;
constexpr int32_t PANEL_JUMP = 30;
constexpr int32_t PANEL_KICK = 31;
constexpr int32_t PANEL_UP_ATTACK = 34;
constexpr int32_t PANEL_CHECKPOINT = 36;
constexpr int32_t PANEL_ATTACK = 37;

int32_t bubblesLeft()
{
    int32_t n = 0;
    for (const AiAgent* b = aiTypeHead[AI_BBUBBLE]; b; b = b->typeNext)
        if (b->health > 0)
            n++;
    return n;
}

} // namespace

bool tutorialMakeCheckpoint(AiAgent* g)
{
    switch (TUTORIAL_STATE) {
    case 1:
        if (tutorial_timer > 0)
            return true;
        TUTORIAL_MESSAGE[0] = PANEL_COLLECT;
        g->inputY = g->inputAttack = g->inputJump = 0;
        g->inputX = 1;
        if (aiTypeHead[AI_BBUBBLE] && bubblesLeft() == BUBBLES_LEFT) {
            TUTORIAL_STATE = 4;
            showPanel(PANEL_CHECKPOINT, TUTORIAL_WAIT);
        }
        return true;
    case 4:
        // Standing still with a full meter, she starts the ritual herself.
        clearCommands(g);
        if (tutorial_timer == 0)
            TUTORIAL_MESSAGE[0] = TUTPANEL_NONE;
        if (g->action == AN_SAVE_DONE && g->frame == 13) {
            // No restore: her turn goes on from the checkpoint just made, its power spent.
            TUTORIAL_STATE = TUTSTATE_YOUR_TURN;
            showPanel(TUTPANEL_YOUR_TURN, TUTORIAL_WAIT);
            TUTORIAL_PLAYBACK = 0;
        }
        return true;
    case TUTSTATE_PLAYER:
        if (tutorial_timer == 0)
            TUTORIAL_MESSAGE[0] = bubblesLeft() > 0 ? PANEL_COLLECT : PANEL_CHECKPOINT;
        if (g->action == AN_SAVE_DONE && g->frame == 0)
            pass();
        return true;
    default: return false;
    }
}

bool tutorialAirJuggle(AiAgent* g)
{
    AiAgent* t = lessonTarget();
    switch (TUTORIAL_STATE) {
    case 1: walkUpToKick(g, t, CLOSE2); return true;
    case 3: kickIntoTheAir(g, t, 4); return true;
    case 4: {
        // A held attack swings once: up is held and attack pressed anew every other step, a string of up
        // attacks that meets the falling stretch.
        const int32_t pressed = g->inputAttack;
        clearCommands(g);
        g->inputY = 1;
        if (tutorial_timer == 0)
            TUTORIAL_MESSAGE[0] = TUTPANEL_NONE;
        if (!t) {
            if (tutorial_timer == 0)
                handOver();
        } else if (t->onFloor) {
            TUTORIAL_STATE = 3; // kick it up again
        } else if (t->vy > 0.0f && t->y + JUGGLE_HEIGHT > g->y) {
            g->inputX = 0;
            g->inputAttack = !pressed;
            showPanel(PANEL_UP_ATTACK, TUTORIAL_WAIT);
        }
        return true;
    }
    case TUTSTATE_PLAYER:
        if (tutorial_timer == 0 && t) {
            if (t->onFloor)
                TUTORIAL_MESSAGE[0] = distance2(g, t) < CLOSE2 ? PANEL_KICK : TUTPANEL_NONE;
            else
                TUTORIAL_MESSAGE[0] = PANEL_UP_ATTACK;
        }
        if (targetAlive(t) && hitThisStep(t) && g->action == AN_ATTACK_UP && !t->onFloor)
            good();
        if (g->health <= 0) {
            tutorial_failures += 3;
            fail();
            return true;
        }
        if (tutorial_failures >= 2) {
            fail();
            return true;
        }
        if (!targetAlive(t)) {
            pass();
            return true;
        }
        if (hitThisStep(t)) {
            if (g->action != AN_ATTACK_UP)
                feedbackOnce(PANEL_NOT_UP_ATTACK);
            if (g->inputAttack && g->inputY != 1)
                tutorial_failures++;
            if (t->onFloor && g->action == AN_ATTACK_UP)
                feedbackOnce(TUTPANEL_FAILED); // a warning: the attempt goes on
        }
        if (g->action == AN_SIDE_KICK)
            feedbackOnce(PANEL_SIDE_KICK);
        return true;
    default: return false;
    }
}

bool tutorialDropKill(AiAgent* g)
{
    AiAgent* t = lessonTarget();
    switch (TUTORIAL_STATE) {
    case 1:
        if (walkUpOnceTimerRunsOut(g, t) && g->vx == 0.0f && distanceX2(g, t) < JUMP_RANGE2) {
            g->inputJump = 1;
            TUTORIAL_STATE = 3;
            showPanel(PANEL_JUMP, TUTORIAL_WAIT);
        }
        return true;
    case 3:
        if (!t) {
            handOver();
            return true;
        }
        // Jump, let go for one step while falling, and jump again.
        if (g->vy > 0.0f && g->inAir && g->inputJump) {
            g->inputJump = 0;
            showPanel(TUTPANEL_NONE, 0);
        } else {
            g->inputJump = 1;
            showPanel(PANEL_JUMP, TUTORIAL_WAIT);
        }
        g->inputX = t->x - STEER_SLACK > g->x ? 1 : g->x > t->x + STEER_SLACK ? -1 : 0;
        if (g->vy > 3.0f && !g->inAir) {
            g->inputX = 0;
            g->inputY = -1;
            g->inputAttack = 1;
            TUTORIAL_STATE = 4;
            showPanel(PANEL_DROP, TUTORIAL_WAIT);
        }
        return true;
    case 4:
        clearCommands(g);
        if (!g->onFloor)
            g->inputAttack = 1;
        else if (targetAlive(t) && attackHitBy(g, t) < 3)
            TUTORIAL_STATE = 1; // up again
        else
            handOver();
        return true;
    case TUTSTATE_PLAYER:
        if (tutorial_timer == 0)
            TUTORIAL_MESSAGE[0] = TUTPANEL_NONE;
        if (t && !(TUTORIAL_MESSAGE[0] == TUTPANEL_GOOD && tutorial_timer > 0 && g->onFloor)) {
            if (g->onFloor && distanceX2(g, t) < JUMP_RANGE2)
                showPanel(PANEL_JUMP, TUTORIAL_WAIT);
            else if (!g->onFloor && distanceX2(g, t) < OVER_IT2)
                showPanel(PANEL_DROP, TUTORIAL_WAIT);
        }
        if (targetAlive(t) && hitThisStep(t) && g->action != AN_DROP_ATTACK) {
            fail();
            return true;
        }
        if (g->health <= 0) {
            tutorial_failures += 3;
            fail();
            return true;
        }
        if (tutorial_failures >= 2) {
            fail();
            return true;
        }
        // Her third attack since the restore that hits it passes (AttackHitBy holds the attack's serial).
        if (targetAlive(t) && attackHitBy(g, t) < 3) {
            if (hitThisStep(t) && TUTORIAL_MESSAGE[0] != TUTPANEL_GOOD)
                good();
        } else {
            pass();
        }
        return true;
    default: return false;
    }
}

bool tutorialSlideTrip(AiAgent* g)
{
    AiAgent* t = lessonTarget();
    const bool dazed = t && t->action == AN_DAZED;
    switch (TUTORIAL_STATE) {
    case TUTSTATE_START: oldStretchTime = 0; return false;
    case 1:
        if (walkUpOnceTimerRunsOut(g, t) && distance2(g, t) < SLIDE_RANGE2) {
            g->inputY = -1; // down while running: the slide
            TUTORIAL_STATE = 3;
        }
        return true;
    case 3:
        // The commands stay: she keeps sliding.
        if (dazed)
            g->inputX = 0;
        if (tutorial_timer > 0)
            return true;
        TUTORIAL_MESSAGE[0] = TUTPANEL_NONE;
        if (!t || (dazed && oldStretchTime >= DAZED_STEPS)) {
            handOver();
            return true;
        }
        if (dazed)
            oldStretchTime++;
        return true;
    case TUTSTATE_YOUR_TURN:
        oldStretchTime = 0;
        clearCommands(g);
        if (tutorial_timer == 0)
            TUTORIAL_STATE = TUTSTATE_PLAYER;
        return true;
    case TUTSTATE_PLAYER:
        if (tutorial_timer == 0)
            TUTORIAL_MESSAGE[0] = TUTPANEL_NONE;
        if (!t) {
            fail(); // the stretch gone was hurt
            return true;
        }
        if (t->health < 100 || kickedThisStep(t)) {
            tutorial_failures += 3;
            fail();
            return true;
        }
        if (tutorial_failures >= 2 || g->health <= 0) {
            fail();
            return true;
        }
        if (dazed && oldStretchTime >= DAZED_STEPS)
            pass();
        else if (dazed)
            oldStretchTime++;
        return true;
    default: return false;
    }
}

bool tutorialBombPunch(AiAgent* g)
{
    AiAgent* t = lessonTarget();
    switch (TUTORIAL_STATE) {
    case 1: walkUpToKick(g, t, BOMBER_RANGE2); return true;
    case 3: kickIntoTheAir(g, t, 6); return true;
    case 6: jumpIntoBulletTime(g, PANEL_ATTACK); return true;
    case 4: airAttacks(g, t, PANEL_ATTACK, true); return true; // from the first hit attack keeps its value
    case TUTSTATE_PLAYER:
        if (t && attackHitBy(g, t) > 0 && t->action == AN_DIE && t->frame >= 2 && g->health == 100) {
            pass();
            return true;
        }
        if (g->health <= 99)
            tutorial_failures += 3;
        if (tutorial_failures >= 2 || !t || g->health <= 0 || t->health <= 0) {
            fail();
            return true;
        }
        if (hitThisStep(t)) {
            if (t->onFloor || g->action == AN_DROP_ATTACK) {
                fail();
                return true;
            }
            if (g->onFloor)
                tutorial_failures += 3;
        }
        if (t->onFloor && t->action == AN_DIE)
            tutorial_failures += 3;
        return true;
    default: return false;
    }
}
