// The ghost. Its decision step picks the spot beside the girl; its step plays the chase, the swipe, the knock,
// the teleport and the death, and moves it without tile collision.
#include "world/ghost.h"

#include "audio/sound.h"
#include "effects/badges.h"
#include "effects/particle.h"
#include "effects/score.h"
#include "render/frames.h"
#include "render/posteffects.h"
#include "shell/inputstate.h"
#include "world/attack.h"
#include "world/enemy.h"
#include "world/gib.h"
#include "world/girl.h"
#include "world/hazard.h"
#include "world/motion.h"
#include "world/registry.h"
#include "world/walkmove.h"

#include <cmath>

namespace {

constexpr float TELEPORT_OFFSET[2] = {-192.0f, 192.0f}; // behind a girl facing right, facing left
constexpr int32_t TELEPORT_CLOCK = 60;
constexpr int32_t TELEPORT_JUMP = 30; // the clock's value at which it appears behind her
constexpr int32_t KICK_CLOCK = 30;
constexpr int32_t SWIPE_COOLDOWN = 30;
constexpr int32_t BLOW_DAMAGE = 10;
constexpr float BLOW_THROW = 75.0f;
constexpr float GIB_RISE = 376.0f;        // the ghost piece is made this far above the body's position
constexpr float CALM_DISTANCE = 20000.0f; // squared: nearer the girl, other ghosts do not block it
constexpr int BADGE_DROP_KILL = 13;
constexpr int RUMBLE_COMBO = 8;
constexpr int32_t MAX_SUB_STEPS = 1024;

float clampSpeed(float v, float limit) { return v > limit ? limit : v < -limit ? -limit : v; }
float bodyHeight(const AiAgent* a)
{
    const FrameRecord* f = agentFrame(a);
    return f ? static_cast<float>(f->body.y1 - f->body.y0) : 0.0f;
}

void spray(AiAgent* a)
{
    Vec2f v = enemySprayVelocity(a);
    addParticle(PARTICLE_BLOOD_GENERALBURST, a, a->x, a->y - 40.0f, v.x, v.y);
}

void sprays(AiAgent* a, int n)
{
    for (int i = 0; i < n; i++)
        spray(a);
}

// An axis of the chase: with a command it speeds up within the limit rage raises, without one it drifts to rest.
float chaseAxis(const AiAgent* a, float v, int32_t command)
{
    if (command == 0)
        return v * a->decel;
    // With stunTimer at 1 the limit is 1.5 times maxSpeed. The command has been doubled by
    // ghostExecute as well, so the acceleration is twice accel.
    float limit = (static_cast<float>(a->stunTimer) * 0.5f + 1.0f) * a->maxSpeed;
    return clampSpeed(v + static_cast<float>(command) * a->accel, limit);
}

bool hasCommand(const AiAgent* a) { return a->moveX != 0 || a->moveY != 0; }

void teleport(AiAgent* a, const AiAgent* g, Vec2f* vel)
{
    // The clock is held at 1 here until the action leaves AN_GUARD; the last lines then clear it.
    if (a->aiState < 2) {
        a->aiState = 1;
        aiAnimateTo(a, AN_RUN);
    } else {
        // ghostExecute has already taken one off in this step, so the clock falls by two: from 60
        // it reads 58, 56 and so on after this line, and meets TELEPORT_JUMP in the fifteenth
        // step.
        a->aiState--;
        aiAnimateAndHoldEnd(a);
        if (a->aiState == TELEPORT_JUMP) {
            // At her back, facing her way; kept on the grid so it stays within reach of every search.
            a->y = g->y;
            a->x = Maxf(0.0f, Minf(g->x + TELEPORT_OFFSET[g->facingRight ? 0 : 1], static_cast<float>(WORLD_LIMIT)));
            a->facingRight = g->facingRight;
            a->stunTimer = 1;
        }
    }
    // From a clock of 58 down to 30, t rises from 1/29 to 1; from 28 down to 1 it falls from 1 to
    // 1/28.
    float t = a->aiState >= TELEPORT_JUMP ? (59.0f - static_cast<float>(a->aiState)) / 29.0f
                                          : static_cast<float>(a->aiState) / 28.0f;
    postEffectsTeleport(t * t, a->x, a->y - 27.0f);
    *vel = {0.0f, 0.0f};
    if (a->action != AN_GUARD)
        a->aiState = 0;
}

// The end of the death: its last points, the ghost piece, gone.
bool actionStep(AiAgent* a, const AiAgent* g, Vec2f* vel)
{
    // The result is true only when the ghost has been removed, and ghostExecute must then leave it
    // alone.
    switch (a->action) {
    case AN_IDLE:
        aiAnimateLoop(a);
        // While the cool-down lasts, idle ignores commands and leaves the velocity as it is.
        // ghostDetermine counts the same field down.
        if (a->aiCounter >= 1) {
            a->aiCounter--;
            break;
        }
        if (a->moveX == 0)
            vel->x *= a->decel;
        if (hasCommand(a)) {
            sndStartSound(SND_GHOST_CHASE_SE, a);
            aiSetAnAction(a, AN_WALK);
            *vel = {0.0f, 0.0f};
        }
        if (a->moveY == 0)
            vel->y *= a->decel;
        // Checked after the chase has started, so an attack command replaces the walk set just
        // above in the same step.
        ghostAttackCheck(a);
        break;
    case AN_WALK:
        // The wind-up of the chase: the ghost stands until the animation passes to AN_RUN, and
        // losing the command sends it back to idle.
        aiAnimateTo(a, AN_RUN);
        *vel = {0.0f, 0.0f};
        if (!hasCommand(a))
            aiSetAnAction(a, AN_IDLE);
        break;
    case AN_RUN:
        // A swipe ends in AN_RUN with its cool-down still running, and this sends it on to AN_JUMP
        // instead of letting it chase.
        if (a->aiCounter >= 1) {
            aiAnimateTo(a, AN_JUMP);
            a->aiCounter--;
            break;
        }
        vel->x = chaseAxis(a, vel->x, a->moveX);
        vel->y = chaseAxis(a, vel->y, a->moveY);
        if (!hasCommand(a)) {
            aiAnimateTo(a, AN_JUMP);
            if (a->action == AN_JUMP)
                sndStartSound(SND_GHOST_CHASE_SE, a);
        } else {
            aiAnimateLoop(a);
        }
        ghostAttackCheck(a);
        break;
    case AN_JUMP:
        if (a->moveX != 0 || a->moveY != 0) {
            vel->x = chaseAxis(a, vel->x, a->moveX);
            vel->y = chaseAxis(a, vel->y, a->moveY);
            // A new command goes back through AN_IDLE, whose step starts the chase again with
            // AN_WALK once no cool-down is left.
            aiSetAnAction(a, AN_IDLE);
            aiAnimateLoop(a);
        } else {
            *vel = {vel->x * a->decel, vel->y * a->decel};
            aiAnimateTo(a, AN_IDLE);
        }
        break;
    case AN_ATTACK_UP:
        // Tested before aiAnimateTo moves the animation on, so the sound falls on the first tick
        // of the swipe.
        if (a->frame == 0 && a->frameTick == 0)
            sndStartSound(SND_GHOST_ATTACK, a);
        *vel = {vel->x * a->decel, vel->y * a->decel};
        aiAnimateTo(a, AN_RUN);
        aiCheckForAttackSuccess(a);
        break;
    case AN_HURT_AIR:
        // A kick's clock has run down to 1 with no hurt time left, so the teleport begins. If a
        // blow still holds hurtTimer above 0 at that moment, the clock passes on to 0 and the
        // ghost recovers to idle instead.
        if (a->hurtTimer == 0 && a->aiState == 1) {
            a->hitState = 0;
            a->aiState = TELEPORT_CLOCK;
            aiSetAnAction(a, AN_GUARD);
            break;
        }
        if (a->hurtTimer > 0)
            a->hurtTimer--;
        if (a->hurtTimer == 0 && a->aiState < 1)
            aiAnimateTo(a, AN_IDLE);
        else
            aiAnimateLoop(a);
        *vel = {vel->x * a->decel, vel->y * a->decel};
        if (a->action == AN_IDLE)
            a->aiCounter = SWIPE_COOLDOWN;
        break;
    case AN_GUARD: teleport(a, g, vel); break;
    case AN_DIE:
        EF_teleport_timer = 0.0f;
        if (aiAnimateAndHoldEnd(a)) {
            ScoreAdd(a, 1, 0, 1, 1);
            addGhostGib(a);
            a->health = 0;
            aiTypeRemove(a);
            return true;
        }
        *vel = {0.0f, 0.0f};
        break;
    default: break;
    }
    return false;
}

void startTeleport(AiAgent* a, AiAgent* g)
{
    if (a->hitState > 1) {
        // Two blows since the last teleport count as a combo step.
        g->comboCount++;
        g->scoreTimer = COMBO_TIMER;
        addParticle(PARTICLE_MULTIPLIERBURST, nullptr, a->x, a->y - bodyHeight(a), 0.0f, 0.0f);
        sndStartSound(SND_HIT_COMBO_UP, a);
        vib[RUMBLE_COMBO] = 1;
        a->comboCount = g->comboCount;
    }
    sndStartSound(SND_GHOST_TELEPORT, a);
    a->hitState = 0;
    aiSetAnAction(a, AN_GUARD);
    a->hurtTimer = 0;
    // A clock that is already running is kept, so a repeated jump command does not restart it.
    if (a->aiState <= 0)
        a->aiState = TELEPORT_CLOCK;
}

// A blow; true when a long drop attack burst it at once.
bool takeHit(AiAgent* a, AiAgent* g, Vec2f* vel)
{
    // Facing and rage are set before the teleport test, so a blow during AN_GUARD changes both
    // though it does no damage.
    a->facingRight = g->facingRight ? 0 : 1;
    a->stunTimer = 1;
    if (a->action == AN_GUARD)
        return false; // nothing touches it while it teleports
    sprays(a, 3);
    // From 66 health the sixth blow leaves 6 and the seventh -4, which kills.
    a->health -= BLOW_DAMAGE;
    a->hurtTimer = 15;
    aiSetAnAction(a, AN_HURT_AIR);
    a->hitState++;
    // From 22 drop frames on, the blow skips AN_DIE and removes the ghost in this step, whatever
    // health it has left.
    if (g->action == AN_DROP_ATTACK && g->dropFrames > 21) {
        sprays(a, 2);
        sndStartSound(SND_HIT_COMBO_UP, g);
        // Larger y is lower, so the shift cancels GIB_RISE and the piece appears at the body.
        a->y += GIB_RISE;
        addGhostGib(a);
        BBAdd(BADGE_DROP_KILL);
        enemyKillScore(a, 1, 1, true);
        a->health = 0;
        aiTypeRemove(a);
        return true;
    }
    if (a->health < 1) {
        a->hurtTimer = 0;
        // A dying ghost keeps a negative health because ghostExecute removes one with exactly 0
        // before its death could play.
        a->health = -10;
        a->action = AN_DIE;
        sndStartSound(SND_GHOST_DEATH, a);
    } else {
        sndStartSound(SND_GHOST_HURT, a);
    }
    a->comboPulse = 1.0f;
    // The points only collect here; they are paid by bankScore when the ghost's timer runs out, or
    // at the end of AN_DIE.
    a->scorePoints += scoreStep();
    a->scoreTimer = g->scoreTimer = COMBO_TIMER;
    a->comboCount = g->comboCount;
    *vel = {BLOW_THROW * facingSign(g), 0.0f};
    return false;
}

bool touchesGirl(const AiAgent* a, const AiAgent* g)
{
    WorldBox me, her;
    if (!agentBodyBox(a, &me) || !agentBodyBox(g, &her))
        return false;
    // Grown by one unit on each side, so bodies that sit right next to each other count as
    // touching.
    her = {her.left - 1, her.right + 1, her.top - 1, her.bottom + 1};
    return boxesOverlap(me, her);
}

bool otherLivingGhost(const AiAgent* a, const AiAgent* o) { return o != a && o->type == AI_GHOST && o->health > 0; }
// Ghosts already knocked are left out, so crash does not knock the same one again while it flies.
bool calmGhost(const AiAgent* a, const AiAgent* o) { return otherLivingGhost(a, o) && o->action != AN_HURT_AIR; }

// Knocked into other calm ghosts, it knocks them on.
void crash(AiAgent* a, const Vec2f& vel)
{
    WorldBox me;
    // The negated comparison also turns away a NaN speed; a drift of one unit or less passes
    // nothing on.
    if (a->action != AN_HURT_AIR || !(vel.x * vel.x + vel.y * vel.y > 1.0f) || !agentBodyBox(a, &me))
        return;
    AiAgent* hit = aiGatherBlockInOrder(cellBlock3x3(a->x, a->y), kindBit(AI_GHOST), [a, &me](const AiAgent* o) {
        WorldBox ob;
        return calmGhost(a, o) && agentBodyBox(o, &ob) && boxesOverlap(me, ob);
    });
    for (AiAgent* o = hit; o; o = o->scratchNext) {
        aiSetAnAction(o, AN_HURT_AIR);
        Vec2f u = enemyUnit(a->x - o->x, a->y - o->y);
        if (u.x == 0.0f && u.y == 0.0f)
            u = {1.0f, 1.0f}; // on top of each other: simply slowed
        // The other ghost's own step picks these up as its working velocity in enemyStepStart.
        o->vx = u.x * vel.x * 0.93f;
        o->vy = u.y * vel.y * 0.93f;
    }
}

// Through walls, in sub-steps against the other living ghosts, knocked or not, when it is calm and away from the
// girl.
void move(AiAgent* a, const AiAgent* g, Vec2f vel, float startX, float startY)
{
    a->prevX = a->x;
    a->prevY = a->y;
    // Out of the cells while the position changes; cellInsert at the end puts it back, so no
    // return may come between the two.
    cellRemove(a);
    float gx = a->x - g->x, gy = a->y - g->y;
    // Stays null for a knocked ghost or one within about 141 units of the girl (the root of
    // 20000), and no ghost then blocks it.
    AiAgent* bodies = nullptr;
    if (a->action != AN_HURT_AIR && gx * gx + gy * gy > CALM_DISTANCE)
        bodies = aiGatherBlock(cellBlock3x3(startX, startY), kindBit(AI_GHOST),
                               [a](const AiAgent* o) { return otherLivingGhost(a, o); });
    float s = std::sqrt(vel.x * vel.x + vel.y * vel.y);
    if (!std::isfinite(s)) {
        vel = {0.0f, 0.0f};
        s = 0.0f;
    }
    a->vx = vel.x;
    a->vy = vel.y;
    // Sub-steps stay at one unit or less: a speed of 75 gives 76 of about 0.99. Above 1024 the
    // count is capped and they grow longer.
    int32_t n = s < static_cast<float>(MAX_SUB_STEPS) ? static_cast<int32_t>(s + 1.0f) : MAX_SUB_STEPS;
    Vec2f step = {vel.x / static_cast<float>(n), vel.y / static_cast<float>(n)};
    // The other ghosts keep their boxes while it moves: only those near its path are tested.
    NearBodies near;
    if (bodies && s > 0.0f)
        aiChooseNearBodies(&near, a, bodies, {a->x, a->y}, vel);
    for (int32_t i = 0; i < n && s > 0.0f; i++) {
        float bx = a->x, by = a->y;
        a->x += step.x;
        a->y += step.y;
        const int32_t stopped = near.chosen ? aiCheckForHitAmong(a, bodies, near.span, near.at, near.count)
                                            : aiCheckForHitOrObjectCollision(a, nullptr, bodies);
        // Back to the last free position. The velocity in vx and vy is kept, so the next step
        // starts with it.
        if (stopped != 0) {
            a->x = bx;
            a->y = by;
            break;
        }
    }
    a->x = Maxf(0.0f, Minf(a->x, static_cast<float>(WORLD_LIMIT)));
    cellInsert(a);
}

void bankScore(AiAgent* a, const AiAgent* g)
{
    if (a->health > 0 && a->scoreTimer > 0) {
        if (a->comboCount < g->comboCount)
            a->comboCount = g->comboCount;
        // The timer stands still while the ghost is knocked. Clearing the points after the payment
        // keeps them from being paid twice.
        if (a->action != AN_HURT_AIR && --a->scoreTimer == 0) {
            ScoreAdd(a, 0, 0, 0, 1);
            a->scorePoints = 0;
        }
    }
    // Covers health that ran out outside takeHit, and puts AN_DIE back when a kick has set
    // AN_HURT_AIR on a dying ghost.
    if (a->health <= 0 && a->action != AN_DIE) {
        a->hurtTimer = 0;
        a->health = -10;
        aiSetAnAction(a, AN_DIE);
    }
}

} // namespace

void ghostAttackCheck(AiAgent* a)
{
    if (!a->inputAttack || GIRL_INVINSIBLE != 0 || !attackMarkable(a))
        return;
    AttackNum[a->id]++;
    aiSetAnAction(a, AN_ATTACK_UP);
    a->aiCounter = SWIPE_COOLDOWN;
}

void ghostDetermine(AiAgent* a)
{
    const AiAgent* g = girlAI;
    if (!a->active || !g)
        return;
    if (a->param == 1) {
        aiStandStillInput(a, 5);
        return;
    }
    // During the swipe the commands and the cool-down stay as they were.
    if (a->action == AN_ATTACK_UP)
        return;
    if (a->aiCounter > 0)
        a->aiCounter--;
    WorldBox me, her;
    if (!agentBodyBox(a, &me) || !agentBodyBox(g, &her))
        return;
    a->inputX = a->inputY = 0;
    bool spot;
    if (g->x <= a->x) {
        // With her right edge at 100 the spot is a left edge from 108 to 132: at 140 the ghost
        // moves left, at 104 it backs off to the right. Inside that range but facing away, it gets
        // a left command to turn round, and the spot counts only once it faces her.
        spot = me.left >= her.right + 8 && me.left <= her.right + 32;
        if (me.left > her.right + 32)
            a->inputX = -1;
        else if (me.left < her.right + 8)
            a->inputX = 1;
        else
            a->inputX = a->facingRight ? -1 : 0;
        spot = spot && !a->facingRight;
    } else {
        // The mirror case: with her left edge at 100, the ghost's right edge must lie from 68 to
        // 92.
        spot = me.right >= her.left - 32 && me.right <= her.left - 8;
        if (me.right < her.left - 32)
            a->inputX = 1;
        else if (me.right > her.left - 8)
            a->inputX = -1;
        else
            a->inputX = a->facingRight ? 0 : 1;
        spot = spot && a->facingRight;
    }
    // With her bottom at 200, a ghost whose bottom is at 180 is high and gets 1, which is down.
    // Differences of up to 16 are accepted.
    bool high = me.bottom<her.bottom - 16, low = me.top> her.top + 16;
    a->inputY = high ? 1 : low ? -1 : 0;
    // Stare: while the two face each other it holds still, unless enraged.
    bool faceToFace =
        (g->facingRight && g->x < a->x && !a->facingRight) || (a->facingRight && !g->facingRight && g->x > a->x);
    if (a->stunTimer == 0 && faceToFace)
        a->inputAttack = a->inputX = a->inputY = 0;
    // Comes after the stare, so a ghost already at its spot with no cool-down left swipes even
    // when the two face each other.
    if (!high && !low && spot && a->aiCounter == 0) {
        a->inputAttack = 1;
        a->inputX = a->inputY = 0;
    } else if (a->inputX != 0 || a->inputY != 0) {
        a->inputAttack = 0;
    }
    // takeHit counts the blows in hitState; the second asks for the teleport, and startTeleport
    // clears the count.
    a->inputJump = a->hitState > 1 ? 1 : 0;
}

void ghostExecute(AiAgent* a)
{
    // 1.
    if (aiCheckIfGhostACTIVE(a) == 0 && !a->active)
        return;
    if (a->health == 0) {
        EF_teleport_timer = 0.0f;
        aiTypeRemove(a);
        return;
    }
    AiAgent* g = girlAI;
    if (!g)
        return;
    // 2. Rage doubles its commands.
    Vec2f pos, vel;
    enemyStepStart(a, &pos, &vel);
    int32_t rage = a->stunTimer > 0 ? 2 : 1;
    a->moveX *= rage;
    a->moveY *= rage;
    // 3-5.
    if (a->inputJump)
        startTeleport(a, g);
    if (a->moveX > 0 || a->hitFrom == -1)
        a->facingRight = 1;
    else if (a->moveX < 0 || a->hitFrom == 1)
        a->facingRight = 0;
    // One clock serves both the teleport and the delay after a kick. A teleport started above
    // already reads 59 when actionStep sees it.
    if (a->aiState > 0)
        a->aiState--;
    // 6.
    if (actionStep(a, g, &vel))
        return;
    // 7. A kick throws it, and it teleports when its clock runs down.
    if (a->kickPush != 0) {
        sndStartSound(SND_GHOST_TELEPORT, a);
        // Replaces the velocity actionStep worked out: an up kick sends the ghost straight up,
        // another one sideways, so a kickPush of -1 gives -20.
        vel = g->action == AN_UP_KICK ? Vec2f{0.0f, -20.0f} : Vec2f{static_cast<float>(a->kickPush) * 20.0f, 0.0f};
        a->kickPush = 0;
        a->aiState = KICK_CLOCK;
        aiSetAnAction(a, AN_HURT_AIR);
        if (g->comboCount > 1)
            g->scoreTimer = COMBO_TIMER;
    }
    // 8.
    if (a->hitFrom != 0) {
        // hitFrom is cleared only after takeHit, because the blood spray reads it for its
        // direction.
        bool burst = takeHit(a, g, &vel);
        a->hitFrom = 0;
        if (burst)
            return;
    }
    // 9. Pushed off her body; from her own position there is no away.
    float dx = a->x - g->x, dy = a->y - g->y;
    // At an offset of (30, 40) the unit vector is (0.6, 0.8), which adds 3.6 and 4.8 to the
    // velocity.
    if (dx * dx + dy * dy <= CALM_DISTANCE && touchesGirl(a, g)) {
        Vec2f u = enemyUnit(dx, dy);
        vel.x += 6.0f * u.x;
        vel.y += 6.0f * u.y;
    }
    // 10-11.
    crash(a, vel);
    // Runs once kick, blow and push have settled the velocity. The step's starting position is
    // passed because a teleport may have moved the ghost since.
    move(a, g, vel, pos.x, pos.y);
    // 12-13.
    bankScore(a, g);
    if (a->y < 32.0f)
        a->y = 32.0f;
    sndDoGhost(a);
}
