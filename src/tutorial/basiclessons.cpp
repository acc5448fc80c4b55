// Lessons 0 to 5: the ground attack, the side kick, the up kick, the hit in bullet time, the dash attack and
// ducking. Each watches the lesson's stretch; every step that reads it treats an empty list as the stretch gone.
#include "audio/sound.h"
#include "render/camera.h"
#include "tutorial/lessons.h"
#include "tutorial/lessonstate.h"
#include "tutorial/tutorial.h"
#include "world/agent.h"
#include "world/girl.h"

namespace {

// Runs the first six lessons as state machines over TUTORIAL_STATE, one call per step. The
// low-numbered states play a demonstration by writing the girl's inputs; handOver ends it, and
// TUTSTATE_PLAYER then judges the player's own attempt. A state that a lesson does not list
// returns false and is left to the caller. tutorial_timer paces panels and demonstration alike,
// while tutorial_failures collects mistakes until two of them fail the attempt. The helpers for
// walking up, kicking and air attacks also drive the demonstrations of the later lessons.
constexpr float CLOSE2 = 2401.0f;       // 49 units
// Squared like the other ranges, to compare with distance2 or distanceX2 without a root: 80 * 80 =
// 6400.
constexpr float KICK_RANGE2 = 6400.0f;  // 80 units, horizontally
constexpr float RUN_IN2 = 200704.0f;    // 448 units
constexpr float BACK_OFF2 = 112896.0f;  // 336 units
constexpr float DASH_HINT2 = 147456.0f; // 384 units
// An upper bound on GLOBAL_SPEED, not an exact value: the demonstration moves on below it, and a
// hit at or below it earns praise.
constexpr float BULLET_TIME = 0.26f;

constexpr int32_t PANEL_HIT_TAKEN = 14;
constexpr int32_t PANEL_UP_KICK_NOT_SIDE = 15;
constexpr int32_t PANEL_SIDE_KICK = 16;
constexpr int32_t PANEL_HIT_FROM_GROUND = 17;
constexpr int32_t PANEL_WRONG_MOVE = 18;
constexpr int32_t PANEL_DIRECTION_HELD = 20;
constexpr int32_t PANEL_HIT_BEFORE_DASH = 21;
constexpr int32_t PANEL_DASH_RAN_OUT = 22;
constexpr int32_t PANEL_DUCK = 26;
constexpr int32_t PANEL_JUMP = 30;
constexpr int32_t PANEL_KICK = 31;
constexpr int32_t PANEL_ATTACK_MOVING = 33;
constexpr int32_t PANEL_ATTACK = 37;
constexpr int32_t PANEL_ATTACK_AGAIN = 38;
constexpr int32_t PANEL_DASH_CLOSE = 39;

bool kicking(const AiAgent* g) { return g->action == AN_SIDE_KICK || g->action == AN_UP_KICK; }

// The end of most attempts: a dead girl or two failures fail, the stretch dead or gone passes.
void failOrPass(const AiAgent* g, const AiAgent* t)
{
    // Failure is tested first, so a girl who dies in the same step as the stretch fails.
    if (g->health <= 0 || tutorial_failures >= 2)
        fail();
    else if (!targetAlive(t))
        pass();
}

// Lessons 1 and 2: a direction held with attack is the wrong move, and a failure when it hits.
void directionHeldWhileAttacking(const AiAgent* g, const AiAgent* t)
{
    if ((g->inputX != 0 || g->inputY != 0) && g->inputAttack) {
        feedbackOnce(PANEL_DIRECTION_HELD);
        // The held direction alone only brings the panel; it costs a failure in a step where a hit
        // lands, so two such hits end the attempt.
        if (hitThisStep(t))
            tutorial_failures++;
    }
}

} // namespace

// True only when the timer is out and the target exists, so callers can measure the distance to it
// right after the && without a null test.
bool walkUpOnceTimerRunsOut(AiAgent* g, AiAgent* t)
{
    if (tutorial_timer > 0)
        return false;
    TUTORIAL_MESSAGE[0] = TUTPANEL_NONE;
    clearCommands(g);
    if (!t) {
        handOver();
        return false;
    }
    steerToward(g, t);
    return true;
}

void walkUpToKick(AiAgent* g, AiAgent* t, float range2)
{
    // The timer is already out here and the panel is set without restarting it, so kickIntoTheAir
    // acts on the very next step. PANEL_KICK is also the mark that function looks for.
    if (walkUpOnceTimerRunsOut(g, t) && distance2(g, t) < range2) {
        g->inputX = 0;
        g->inputAttack = 1;
        TUTORIAL_STATE = 3;
        TUTORIAL_MESSAGE[0] = PANEL_KICK;
    }
}

void airAttacks(AiAgent* g, AiAgent* t, int32_t panel, bool untilHit)
{
    // inputAttack is left out on purpose: the flip below needs its value from the step before.
    g->inputX = g->inputY = g->inputJump = 0;
    if (!t) {
        handOver();
    } else if (t->health <= 0) {
        g->inputAttack = 0;
        TUTORIAL_MESSAGE[0] = TUTPANEL_YOUR_TURN; // until the target has left its list
    } else {
        // Flipping gives 1, 0, 1, 0, a new press every other step. With untilHit the flipping
        // stops once a hit is recorded, and attack stays as it was.
        if (!untilHit || attackHitBy(g, t) == 0)
            g->inputAttack = !g->inputAttack; // a string of presses: the air attacks
        showPanel(panel, TUTORIAL_WAIT);
    }
}

void kickIntoTheAir(AiAgent* g, AiAgent* t, int32_t airState)
{
    // Attack is cleared and set again within the same step while the stretch stands, so it counts
    // as held from one step to the next.
    clearCommands(g);
    if (tutorial_timer > 0)
        return;
    if (!t) {
        handOver();
    } else if (t->onFloor) {
        g->inputX = 0;
        g->inputAttack = 1; // held through the wind-up: the up kick
        TUTORIAL_MESSAGE[0] = PANEL_KICK;
    } else {
        // The panel doubles as memory: only a stretch that leaves the floor while PANEL_KICK shows
        // moves the lesson on. Otherwise the state stays and the kick is tried once the stretch is
        // down.
        if (TUTORIAL_MESSAGE[0] == PANEL_KICK)
            TUTORIAL_STATE = airState;
        TUTORIAL_MESSAGE[0] = TUTPANEL_NONE;
    }
}

void jumpIntoBulletTime(AiAgent* g, int32_t panel)
{
    // Attack is released here so that the first flip in airAttacks is a press. The target is not
    // looked at; if it is gone, state 4 hands over.
    g->inputAttack = 0;
    g->inputJump = 1;
    g->inputX = g->inputY = 0;
    TUTORIAL_MESSAGE[0] = PANEL_JUMP;
    if (GLOBAL_SPEED < BULLET_TIME) {
        TUTORIAL_STATE = 4;
        showPanel(panel, TUTORIAL_WAIT);
    }
}

bool tutorialBasicAttack(AiAgent* g)
{
    AiAgent* t = lessonTarget();
    switch (TUTORIAL_STATE) {
    case TUTSTATE_START:
        clearCommands(g);
        TUTORIAL_PLAYBACK = 1;
        TUTORIAL_STATE = TUTSTATE_SUMMARY2;
        showPanel(TUTPANEL_INTRO, TUTORIAL_WAIT);
        // The count starts from zero before the first attempt.
        tutorial_failures = 0;
        return true;
    case TUTSTATE_SUMMARY2: // the intro page
        clearCommands(g);
        // No timer is read here: the page stays until the player accepts it.
        if (acceptPress()) {
            playSound[SND_MENU_SELECTED] = 1;
            TUTORIAL_STATE = 1;
            showPanel(TUTPANEL_WATCH, TUTORIAL_WAIT);
        }
        return true;
    case 1:
        if (walkUpOnceTimerRunsOut(g, t) && distance2(g, t) < CLOSE2) {
            g->inputAttack = 1;
            TUTORIAL_STATE = 4;
            showPanel(PANEL_ATTACK_MOVING, TUTORIAL_WAIT);
        }
        return true;
    case 4: {
        // A held attack swings once: the attack is pressed anew every other step, a string of punches.
        const int32_t pressed = g->inputAttack;
        // The old attack value must be read before this call; read afterwards it would be 0, and
        // the flip below would hold attack down instead of pressing it anew.
        clearCommands(g);
        if (tutorial_timer == 0)
            TUTORIAL_MESSAGE[0] = TUTPANEL_NONE;
        if (!targetAlive(t)) {
            if (tutorial_timer == 0)
                handOver();
        } else if (distance2(g, t) >= CLOSE2) {
            steerToward(g, t);
            TUTORIAL_MESSAGE[0] = PANEL_ATTACK_MOVING;
        } else if (t->onFloor) {
            // A stretch that is near but off the floor matches no branch, so she stands still
            // until it lands.
            steerToward(g, t);
            g->inputAttack = !pressed;
            showPanel(PANEL_ATTACK_MOVING, TUTORIAL_WAIT);
        }
        return true;
    }
    case TUTSTATE_PLAYER:
        if (tutorial_timer == 0)
            TUTORIAL_MESSAGE[0] = t && distance2(g, t) < CLOSE2 ? PANEL_ATTACK_MOVING : TUTPANEL_NONE;
        if (hitThisStep(t) && (!g->onFloor || g->action == AN_ATTACK_UP)) {
            tutorial_failures++;
            feedbackOnce(PANEL_WRONG_MOVE);
        }
        if (kicking(g))
            feedbackOnce(PANEL_WRONG_MOVE);
        // Three is past the limit of two, so her death fails the attempt whatever the count was.
        if (g->health <= 0)
            tutorial_failures += 3;
        if (g->onFloor && g->action != AN_ATTACK_UP && hitThisStep(t) && t->onFloor)
            good();
        failOrPass(g, t);
        return true;
    default: return false;
    }
}

// Lessons 1 and 2 differ in how the demonstration attacks and in which kick is the right one.
static bool kickLesson(AiAgent* g, bool upKick)
{
    AiAgent* t = lessonTarget();
    const int32_t prompt = upKick ? PANEL_KICK : PANEL_ATTACK;
    switch (TUTORIAL_STATE) {
    case 1:
        // The up kick reaches less far than the side kick: she walks up as close as for the other kicks.
        if (walkUpOnceTimerRunsOut(g, t) && (upKick ? distance2(g, t) < CLOSE2 : distanceX2(g, t) < KICK_RANGE2)) {
            // The direction is dropped as attack goes down, because attack with a direction held
            // is the very move that directionHeldWhileAttacking counts against the player.
            g->inputX = 0;
            g->inputAttack = 1;
            TUTORIAL_STATE = 4;
            showPanel(prompt, TUTORIAL_WAIT);
        }
        return true;
    case 4:
        clearCommands(g);
        if (!upKick) {
            // One step of attack every 90 steps: released early, each is a side kick.
            if (tutorial_timer > 0)
                return true;
            TUTORIAL_MESSAGE[0] = TUTPANEL_NONE;
            if (!targetAlive(t))
                handOver();
            else if (t->onFloor) {
                g->inputAttack = 1;
                // Restarting the timer sends the following steps through the early return above,
                // with attack already cleared, which is what releases the button.
                showPanel(prompt, TUTORIAL_WAIT);
            }
            return true;
        }
        // Attack held while the stretch stands: the wind-up becomes the up kick.
        if (tutorial_timer == 0)
            TUTORIAL_MESSAGE[0] = TUTPANEL_NONE;
        if (!targetAlive(t)) {
            if (tutorial_timer == 0)
                handOver();
        } else if (t->onFloor) {
            g->inputX = 0;
            // Unlike the side kick, this does not wait for the timer: attack is set in each step
            // that finds the stretch standing.
            g->inputAttack = 1;
            showPanel(prompt, TUTORIAL_WAIT);
        }
        return true;
    case TUTSTATE_PLAYER:
        if (tutorial_timer == 0)
            TUTORIAL_MESSAGE[0] = t && distanceX2(g, t) < KICK_RANGE2 ? prompt : TUTPANEL_NONE;
        directionHeldWhileAttacking(g, t);
        if (g->action == (upKick ? AN_SIDE_KICK : AN_UP_KICK))
            feedbackOnce(upKick ? PANEL_SIDE_KICK : PANEL_UP_KICK_NOT_SIDE);
        if (g->health <= 0)
            tutorial_failures += 3;
        if (g->action == (upKick ? AN_UP_KICK : AN_SIDE_KICK) && kickedThisStep(t))
            good();
        // The verdict looks at the stretch's life and the failure count, not at which kick landed.
        failOrPass(g, t);
        return true;
    default: return false;
    }
}

bool tutorialSideKick(AiAgent* g) { return kickLesson(g, false); }
bool tutorialUpKick(AiAgent* g) { return kickLesson(g, true); }

// The demonstration goes through states 1, 3, 6 and 4 in that order: walk up, kick the stretch up,
// jump until time slows, then attack in the air.
bool tutorialAirHit(AiAgent* g)
{
    AiAgent* t = lessonTarget();
    switch (TUTORIAL_STATE) {
    case 1: walkUpToKick(g, t, CLOSE2); return true;
    case 3: kickIntoTheAir(g, t, 6); return true;
    case 6: jumpIntoBulletTime(g, PANEL_ATTACK_AGAIN); return true;
    case 4: airAttacks(g, t, PANEL_ATTACK_AGAIN, false); return true;
    case TUTSTATE_PLAYER:
        if (tutorial_timer == 0 && targetAlive(t)) {
            if (t->onFloor)
                TUTORIAL_MESSAGE[0] = distance2(g, t) < CLOSE2 ? PANEL_KICK : TUTPANEL_NONE;
            else
                TUTORIAL_MESSAGE[0] = GLOBAL_SPEED > 0.25f ? PANEL_JUMP : PANEL_ATTACK_AGAIN;
        }
        if (targetAlive(t) && GLOBAL_SPEED <= BULLET_TIME && hitThisStep(t) && g->action != AN_DROP_ATTACK)
            good();
        if (g->health <= 0) {
            tutorial_failures += 3;
            fail();
        } else if (tutorial_failures >= 2) {
            fail();
        } else if (!targetAlive(t)) {
            // Tested before the hit from the ground, so a blow that finishes the stretch passes
            // even when she stands on the floor.
            pass();
        } else {
            if (g->onFloor && hitThisStep(t)) {
                // Judged in the next step: a second hit from the ground brings the count to 2
                // here, and the test above fails the attempt one step later.
                tutorial_failures++;
                feedbackOnce(PANEL_HIT_FROM_GROUND);
            }
            if (g->action == AN_SIDE_KICK)
                feedbackOnce(PANEL_SIDE_KICK);
        }
        return true;
    default: return false;
    }
}

bool tutorialDashAttack(AiAgent* g)
{
    AiAgent* t = lessonTarget();
    switch (TUTORIAL_STATE) {
    case 1:
        if (walkUpOnceTimerRunsOut(g, t) && distance2(g, t) < RUN_IN2) {
            g->inputAttack = 1;
            TUTORIAL_STATE = 4;
            showPanel(PANEL_ATTACK_MOVING, TUTORIAL_WAIT);
        }
        return true;
    case 4: {
        if (t)
            steerToward(g, t);
        // Running in with attack held is the default for the step; the branches below override it
        // once an attack has landed.
        g->inputY = 0;
        g->inputAttack = 1;
        g->inputJump = 0;
        if (tutorial_timer == 0)
            TUTORIAL_MESSAGE[0] = TUTPANEL_NONE;
        if (!targetAlive(t)) {
            if (tutorial_timer == 0)
                handOver();
            return true;
        }
        // Compares attack numbers: if her current attack is 7 and the stretch was last hit by 7,
        // this attack has landed.
        const bool landed = attackNumOf(g) == attackHitBy(g, t); // her current attack has hit it
        if (landed && TUTORIAL_MESSAGE[0] != PANEL_ATTACK_MOVING && distance2(g, t) < BACK_OFF2) {
            // She backs off with attack released until 336 units lie between them; then the third
            // branch returns to state 1 for another run.
            steerAway(g, t);
            g->inputAttack = 0;
        } else if (hitThisStep(t)) {
            // Clearing the panel at the hit lets the first branch, which waits for
            // PANEL_ATTACK_MOVING to go, start the retreat in the next step.
            showPanel(TUTPANEL_NONE, 0);
        } else if (landed) {
            clearCommands(g);
            TUTORIAL_STATE = 1;
            showPanel(PANEL_ATTACK_MOVING, TUTORIAL_WAIT);
        } else {
            steerToward(g, t);
            g->inputAttack = 1;
            showPanel(PANEL_ATTACK_MOVING, TUTORIAL_WAIT);
        }
        return true;
    }
    case TUTSTATE_PLAYER: {
        if (tutorial_timer == 0) {
            // A missing stretch counts as 448 units away, which is outside both ranges and shows
            // no panel. At 300 units d2 is 90000, the close hint; at 400 it is 160000, the moving
            // one.
            float d2 = t ? distance2(g, t) : RUN_IN2;
            // Exactly 384 units shows nothing.
            TUTORIAL_MESSAGE[0] = d2 < DASH_HINT2 ? PANEL_DASH_CLOSE
                : d2 > DASH_HINT2 && d2 < RUN_IN2 ? PANEL_ATTACK_MOVING
                                                  : TUTPANEL_NONE;
        }
        // This test and the next count separately: a hit at timeInDash 3 with up or down held adds
        // two failures and ends the attempt in the same step.
        if (timeInDash <= 4 && hitThisStep(t)) {
            feedback(PANEL_HIT_BEFORE_DASH);
            tutorial_failures++;
        }
        if (g->inputY != 0 && hitThisStep(t)) {
            feedback(PANEL_WRONG_MOVE);
            tutorial_failures++;
        }
        if (t && g->dashMeter >= 1 && g->dashMeter <= 59 && attackNumOf(g) != attackHitBy(g, t))
            feedbackOnce(PANEL_DASH_RAN_OUT);
        if (g->health <= 0)
            tutorial_failures += 3;
        if (timeInDash >= 5 && hitThisStep(t))
            good();
        failOrPass(g, t);
        return true;
    }
    default: return false;
    }
}

// The roles are turned round: the stretch attacks and she must stay unhurt. The demonstration
// begins at state 2, walking right until touchRight, not at state 1.
bool tutorialDuck(AiAgent* g)
{
    AiAgent* t = lessonTarget();
    // Attacks of the stretch since the last one that hit her.
    const int32_t dodged = t ? attackNumOf(t) - attackHitBy(t, g) : 0;
    // With the stretch's attack number at 8 and its last hit on her at 5, dodged is 3, enough to
    // finish. A hit by the current attack brings it back to 0.
    switch (TUTORIAL_STATE) {
    case 2:
        if (tutorial_timer > 0)
            return true;
        TUTORIAL_MESSAGE[0] = TUTPANEL_NONE;
        g->inputY = g->inputAttack = g->inputJump = 0;
        g->inputX = 1;
        if (g->touchRight) {
            TUTORIAL_STATE = 4;
            showPanel(PANEL_DUCK, TUTORIAL_WAIT);
        }
        return true;
    case 4:
        clearCommands(g);
        if (!t) {
            if (tutorial_timer == 0)
                handOver();
            return true;
        }
        if (t->action == AN_ATTACK_UP)
            g->inputY = -1;
        // The attack under way is already in the count, so waiting for AN_IDLE lets the third one
        // end before the handover.
        if (t->action == AN_IDLE && dodged >= 3)
            handOver();
        return true;
    case TUTSTATE_YOUR_TURN:
        clearCommands(g);
        if (tutorial_timer == 0) {
            TUTORIAL_STATE = TUTSTATE_PLAYER;
            // Taken as the player's turn begins, so that damage from the demonstration is not
            // counted as a mistake.
            oldHealth = g->health;
        }
        return true;
    case TUTSTATE_PLAYER:
        if (tutorial_timer == 0)
            TUTORIAL_MESSAGE[0] = TUTPANEL_NONE;
        if (g->health != oldHealth) {
            tutorial_failures++;
            feedback(PANEL_HIT_TAKEN);
            // Moving the reference along makes each change of health count once, not again in
            // every later step.
            oldHealth = g->health;
        }
        if (g->health <= 0) {
            tutorial_failures += 3;
            fail();
        } else if (tutorial_failures >= 2) {
            fail();
        } else if (!t) {
            // This branch must stay ahead of the next two, which read t.
            fail(); // a stretch killed is not one ducked
        } else if (dodged >= 3 && (t->action == AN_IDLE || (t->action == AN_ATTACK_UP && t->frame >= 22))) {
            g->inputY = -1;
            pass();
        } else if (attackNumOf(t) > attackHitBy(t, g) && t->action == AN_ATTACK_UP && t->frame == 15 &&
                   t->frameTick == 0) {
            // Frame 15 at tick 0 picks one moment of the swing, so a frame that lasts several
            // steps praises once; the attack numbers show that this swing has not hit her.
            good();
        }
        return true;
    case TUTSTATE_PASSED: // she stays crouched on the passed page
        clearCommands(g);
        // Set after the clearing in every step, so the player's own input cannot make her stand up
        // before the summary.
        g->inputY = -1;
        if (tutorial_timer == 0) {
            TUTORIAL_STATE = TUTSTATE_SUMMARY;
            showPanel(LESSONS[LESSON_DUCK].summary, TUTORIAL_WAIT);
        }
        return true;
    default: return false;
    }
}
