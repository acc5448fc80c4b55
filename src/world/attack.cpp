// Attack resolution and hits. An attack only marks its victims (hitFrom, hitState, the hit point and the blood
// velocity, kickPush); each victim reacts in its own step. AttackNum and AttackHitBy let a swing strike each
// victim once: the diagonal entry of an attacker records that its current swing has been announced.
#include "world/attack.h"

#include "audio/sound.h"
#include "effects/badges.h"
#include "effects/particle.h"
#include "effects/score.h"
#include "render/frames.h"
#include "render/tilemap.h"
#include "shell/random.h"
#include "world/gib.h"
#include "world/girl.h"
#include "world/motion.h"
#include "world/registry.h"

#include <cmath>

namespace {

constexpr float DIAGONAL = 0.70710677f;
constexpr int BADGE_STABBY_DROP_CHAIN = 16;
constexpr int BADGE_SLIDE_TRIP = 23;

bool isGirl(const AiAgent* a) { return a->type == AI_GIRL; }
bool alive(const AiAgent* a) { return a->health > 0; }
bool doorLike(int32_t type) { return type >= AI_DOOR && type <= AI_HRBLADEDOOR; }
bool switchOrBladeDoor(int32_t type) { return type >= AI_FSWITCH && type <= AI_HRBLADEDOOR; }
// The level end takes blows only as the heart.
bool levelEndAsideOfFights(const AiAgent* v) { return v->type == AI_LEVELEND && v->action != 3; }

bool struckBySwing(const AiAgent* a, const AiAgent* v) { return AttackHitBy[a->id][v->id] == AttackNum[a->id]; }
void markStruck(const AiAgent* a, const AiAgent* v) { AttackHitBy[a->id][v->id] = AttackNum[a->id]; }

float asFloat(int32_t v) { return static_cast<float>(v); }

// The blood velocity of a blow: r = -3 r1 drawn first, then the two components, each a fresh draw.
void blowVelocity(AiAgent* v, bool negateX)
{
    float r = -3.0f * randUnit();
    float vx = 4.0f * DIAGONAL * randUnit() * r;
    v->hitVx = negateX ? -vx : vx;
    v->hitVy = 4.0f * DIAGONAL * randUnit() * r;
}

// (3000 R + 3000) / (32767 x 1000) and (6000 R - 3000) / (32767 x 1000).
float sparkSpeed() { return asFloat(INTERNAL_rand() * 3000 + 3000) / 32767000.0f; }
float sparkRise() { return asFloat(INTERNAL_rand() * 6000 - 3000) / 32767000.0f; }

// Sparks off a guard or a switch struck by the girl: two when the target itself swings downward, else one
// flying back toward her. Each spark draws its x velocity, then its y.
void blockSparks(AiAgent* g, const AiAgent* target, float x, float y)
{
    if (target->action == AN_DROP_ATTACK) {
        float vx = sparkSpeed();
        float vy = sparkRise();
        addParticle(PARTICLE_SPARKS_BIG, g, x, y, vx, vy);
        vx = -sparkSpeed();
        vy = sparkRise();
        addParticle(PARTICLE_SPARKS_BIG, g, x, y, vx, vy);
        return;
    }
    float vx = sparkSpeed();
    if (g->facingRight)
        vx = -vx;
    float vy = sparkRise();
    addParticle(PARTICLE_SPARKS_BIG, g, x, y, vx, vy);
}

// The flash of a blocked blow: at the front of her attack box, or its centre for the up and drop attacks, level
// with its middle, top (up attack) or bottom (drop attack).
void blockFlash(const AiAgent* g, const WorldBox& ab)
{
    int32_t x, y;
    if (g->action == AN_ATTACK_UP || g->action == AN_DROP_ATTACK)
        x = (ab.left + ab.right) >> 1;
    else
        x = g->facingRight ? ab.right : ab.left;
    if (g->action == AN_DROP_ATTACK)
        y = ab.bottom;
    else if (g->action == AN_ATTACK_UP)
        y = ab.top;
    else
        y = (ab.top + ab.bottom) >> 1;
    addParticle(PARTICLE_BLOCKFLASH, nullptr, asFloat(x), asFloat(y), 0.0f, 0.0f);
}

// The hit velocity of an up or drop attack: 0.2 along the offset from the hurt box's centre, none when the
// hit point lies on that centre.
void centreVelocity(AiAgent* v, float dy)
{
    float len = std::sqrt(v->hitX * v->hitX + dy * dy);
    if (!(len > 0.0f)) {
        v->hitVx = v->hitVy = 0.0f;
        return;
    }
    v->hitVx = 0.2f * v->hitX / len;
    v->hitVy = -0.2f * dy / len;
}

// The miss result of a swing spent on a switch or a blade door: punches and air attacks report it only at
// frame 1 tick 0, the up attack at frames 0 to 2 tick 0.
int32_t switchMissResult(const AiAgent* g)
{
    int32_t a = g->action;
    bool punch = (a >= AN_PUNCH_1 && a <= AN_PUNCH_3) || (a >= AN_LOW_PUNCH_1 && a <= AN_LOW_PUNCH_3) ||
        (a >= AN_AIR_ATTACK_1 && a <= AN_AIR_ATTACK_3);
    if (punch)
        return g->frame == 1 && g->frameTick == 0 ? ATTACK_MISSED : ATTACK_NOTHING;
    if (a == AN_ATTACK_UP)
        return g->frame <= 2 && g->frameTick == 0 ? ATTACK_MISSED : ATTACK_NOTHING;
    return ATTACK_MISSED;
}

int32_t switchPass(AiAgent* g, AiAgent* t, const WorldBox& ab)
{
    int32_t miss = switchMissResult(g);
    if (struckBySwing(g, t))
        return ATTACK_NOTHING;
    WorldBox tb;
    bool blocks = t->type == AI_FSWITCH || (t->type == AI_VBLADEDOOR && t->inputY == 0);
    if (!agentBodyBox(t, &tb) || !boxesOverlap(tb, ab) || !blocks) {
        markStruck(g, t); // the swing is spent on it
        return miss;
    }
    t->hitState = 0;
    blockSparks(g, t, asFloat((tb.left + ab.right) >> 1), asFloat((ab.top + ab.bottom) >> 1));
    blockFlash(g, ab);
    markStruck(g, t);
    return ATTACK_BLOCKED;
}

int32_t doorPass(AiAgent* g, AiAgent* d, const WorldBox& ab, int32_t result)
{
    WorldBox db, hb;
    if (!agentBodyBox(d, &db) || !boxesOverlap(db, ab))
        return result;
    agentHurtBox(d, &hb);
    d->hitFrom = g->x > d->x ? -1 : 1;
    d->hitX = asFloat((hb.left + hb.right) >> 1) - d->x;
    d->hitY = asFloat((ab.top + ab.bottom + hb.top + hb.bottom) >> 2) - d->y;
    blowVelocity(d, d->x < g->x);
    markStruck(g, d);
    return ATTACK_HIT;
}

// Whether a victim of the general pass stops her blow.
bool guards(const AiAgent* g, const AiAgent* v, const WorldBox& ab, const WorldBox& hb)
{
    switch (v->type) {
    case AI_FSWITCH:
    case AI_VBLADEDOOR: return true;
    case AI_STABBY: return v->action == AN_DROP_ATTACK || v->action == AN_GUARD;
    case AI_GHOST: return v->action == AN_GUARD;
    case AI_STRETCH:
        return (v->action == AN_GUARD_HIGH || v->action == AN_GUARD) && g->action != AN_DROP_ATTACK &&
            boxesOverlap(ab, hb);
    case AI_BOMBER: return (v->action == AN_DAZED || v->action == AN_GUARD || v->onFloor) && boxesOverlap(ab, hb);
    default: return false;
    }
}

int32_t blocked(AiAgent* g, AiAgent* v, const WorldBox& ab, const WorldBox& hb)
{
    v->hitState = 0;
    blockSparks(g, v, asFloat((hb.left + ab.right) >> 1), asFloat((ab.top + ab.bottom) >> 1));
    blockFlash(g, ab);
    if (v->type == AI_BOMBER)
        v->hitFrom = 0;
    bool guardingStabby = v->type == AI_STABBY && v->action == AN_GUARD;
    if (g->onIce && (v->type == AI_STRETCH || v->type == AI_BOMBER || guardingStabby)) {
        v->vx = 0.5f * g->maxSpeed * facingSign(g);
        return ATTACK_PUSHED;
    }
    if (guardingStabby) {
        v->vx = 0.25f * g->maxSpeed * facingSign(g);
        return ATTACK_PUSHED;
    }
    return ATTACK_BLOCKED;
}

int32_t struck(AiAgent* g, AiAgent* v, const WorldBox& ab, const WorldBox& hb)
{
    v->hitX = asFloat((hb.left + hb.right) >> 1) - v->x;
    float centreY = asFloat((hb.top + hb.bottom) >> 1) - v->y;
    if (g->action == AN_DROP_ATTACK) {
        v->hitState = 100;
        v->hitY = asFloat(ab.top + 16) - v->y;
        centreVelocity(v, v->hitY - centreY);
        if (v->type == AI_STABBY && g->dropHitCount++ >= 3)
            BBAdd(BADGE_STABBY_DROP_CHAIN);
        return ATTACK_HIT;
    }
    v->hitY = asFloat((ab.top + ab.bottom + hb.top + hb.bottom) >> 2) - v->y;
    if (g->action == AN_ATTACK_UP) {
        v->hitState++;
        centreVelocity(v, v->hitY - centreY);
        return ATTACK_HIT;
    }
    if (v->type != AI_GHOST)
        v->hitState = 1;
    blowVelocity(v, v->x < g->x);
    bool launches = !g->onFloor && !v->onFloor && (v->type == AI_STRETCH || v->type == AI_BOMBER) &&
        v->action != AN_DAZED && v->action != AN_GUARD;
    return launches ? ATTACK_PUSHED : ATTACK_HIT;
}

int32_t generalPass(AiAgent* g, const WorldBox& ab, int32_t result)
{
    CellBlock b = cellBlock3x3(g->x, g->y);
    for (int row = b.row0; row <= b.row1; row++)
        for (int col = b.col0; col <= b.col1; col++)
            for (AiAgent* v = cells[row][col]; v; v = v->cellNext) {
                WorldBox vb, hb;
                if (!alive(v) || typeInMask(v->type, AI_MASK_NOT_HITTABLE) || levelEndAsideOfFights(v) ||
                    !attackMarkable(v) || struckBySwing(g, v) || !agentBodyBox(v, &vb) || !boxesOverlap(vb, ab))
                    continue;
                agentHurtBox(v, &hb);
                v->hitFrom = g->x <= v->x ? 1 : -1;
                result = guards(g, v, ab, hb) ? blocked(g, v, ab, hb) : struck(g, v, ab, hb);
                markStruck(g, v);
            }
    return result;
}

// The girl's swing: the nearest thing she could strike decides whether a door, a switch or a blade door takes
// the blow alone, or the general pass strikes every body her attack box meets.
int32_t girlResolve(AiAgent* g, const WorldBox& ab, int32_t result)
{
    AiAgent* nearest = nullptr;
    float best = 0.0f;
    CellBlock b = cellBlock3x3(g->x, g->y);
    for (int row = b.row0; row <= b.row1; row++)
        for (int col = b.col0; col <= b.col1; col++)
            for (AiAgent* v = cells[row][col]; v; v = v->cellNext) {
                if (!alive(v) || typeInMask(v->type, AI_MASK_NOT_ATTACKABLE) || levelEndAsideOfFights(v) ||
                    !attackMarkable(v) || struckBySwing(g, v))
                    continue;
                float dx = v->x - g->x, dy = v->y - g->y;
                float d = dx * dx + dy * dy;
                if (!nearest || d < best) {
                    nearest = v;
                    best = d;
                }
            }
    bool anyDirection = g->action == AN_ATTACK_UP || g->action == AN_DROP_ATTACK;
    bool inFront = nearest && (g->facingRight ? nearest->x >= g->x : nearest->x <= g->x);
    AiAgent* target = nearest && doorLike(nearest->type) && (anyDirection || inFront) ? nearest : nullptr;
    if (!target || (switchOrBladeDoor(target->type) && GIRL_DRAW_DASH))
        return generalPass(g, ab, result);
    if (target->type == AI_DOOR)
        return doorPass(g, target, ab, result);
    return switchPass(g, target, ab);
}

// An enemy's blow: the girl is its only victim.
int32_t enemyResolve(AiAgent* a, const WorldBox& ab, int32_t result)
{
    AiAgent* g = girlAI;
    WorldBox gb;
    if (!g || !alive(g) || GIRL_INVINSIBLE > 0 || !attackMarkable(g) || struckBySwing(a, g) || !agentBodyBox(g, &gb) ||
        !boxesOverlap(gb, ab))
        return result;
    float r = -3.0f * randUnit();
    g->hitX = asFloat((gb.left + ab.right) >> 1) - g->x;
    g->hitY = asFloat((ab.top + ab.bottom) >> 1) - g->y;
    float vx = 4.0f * DIAGONAL * randUnit() * r;
    g->hitVx = g->x < a->x ? -vx : vx;
    g->hitVy = 4.0f * DIAGONAL * randUnit() * r;
    g->hitFrom = a->x <= g->x ? 1 : -1;
    markStruck(a, g);
    return ATTACK_HIT;
}

// Starts a swing: a new serial, the button counted as held, the animation from its start.
void startSwing(AiAgent* a, int32_t action, bool newSerial)
{
    if (newSerial)
        AttackNum[a->id]++;
    a->action = action;
    a->attackHeld = 1;
    a->frame = 0;
    a->frameTick = 0;
    a->frameTimer = 0.0f;
}

} // namespace

bool agentAttackBox(const AiAgent* a, WorldBox* box)
{
    const FrameRecord* f = agentFrame(a);
    if (!f)
        return false;
    *box = placeBox(f->attack, a->facingRight, worldTrunc(a->x), worldTrunc(a->y));
    return box->left <= box->right;
}

bool agentHurtBox(const AiAgent* a, WorldBox* box)
{
    const FrameRecord* f = agentFrame(a);
    if (!f) {
        *box = {0, -1, 0, -1};
        return false;
    }
    *box = placeBox(f->hurt, a->facingRight, worldTrunc(a->x), worldTrunc(a->y));
    return true;
}

bool attackMarkable(const AiAgent* a) { return a->id >= 0 && a->id < MAX_AGENTS; }

float randUnit() { return static_cast<float>(INTERNAL_rand()) / 32767.0f; }

int32_t scoreStep() { return GIRL_POWER >= 2400 ? 2 : 1; }

void addAgentBlood(int type, AiAgent* a, float offsetX, float offsetY, float vx, float vy)
{
    if (type == PARTICLE_BLOOD_GENERALBURST || type == PARTICLE_WBLOOD_GENERALBURST)
        addParticle(type, a, a->x + offsetX, a->y + offsetY, vx, vy);
    else
        addParticle(type, a, offsetX, offsetY, vx, vy);
}

int32_t aiCheckForAttackSuccess(AiAgent* a)
{
    WorldBox ab;
    if (!attackMarkable(a) || !agentAttackBox(a, &ab))
        return ATTACK_NOTHING;
    int32_t result = ATTACK_NOTHING;
    if (AttackHitBy[a->id][a->id] != AttackNum[a->id]) {
        AttackHitBy[a->id][a->id] = AttackNum[a->id];
        result = ATTACK_MISSED;
    }
    return isGirl(a) ? girlResolve(a, ab, result) : enemyResolve(a, ab, result);
}

void aiAttackNumClear()
{
    for (int32_t& n : AttackNum)
        n = 0;
    for (auto& row : AttackHitBy)
        for (int32_t& n : row)
            n = 0;
}

bool aiSimpleAttackCheckGirl(AiAgent* a)
{
    if (!a->inputAttack || a->attackHeld != 0)
        return false;
    if (!a->onFloor && a->moveY >= 0) {
        startSwing(a, AN_AIR_ATTACK_1, true);
    } else if (a->onFloor && a->inputX == 0 && a->inputY == 0) {
        startSwing(a, AN_KICK_WINDUP, false);
        return true; // the wind-up keeps a queued press
    } else if (a->moveY < 0) {
        if (!a->onFloor) {
            sndStartSound(SND_CHARGEDOWNATTACKSTART, a);
            startSwing(a, AN_DROP_ATTACK, true);
            a->dropFrames = 0;
            a->aiCounter = 5; // she hovers before the plunge
        } else {
            startSwing(a, AN_LOW_PUNCH_1, true);
        }
    } else if (a->moveY > 0) {
        startSwing(a, AN_ATTACK_UP, true);
    } else {
        startSwing(a, AN_PUNCH_1, true);
        if (a->dashMeter == 0)
            a->dashMeter = 68; // only the first punch of a series dashes
    }
    a->attackQueued = 0;
    return true;
}

void aiSimpleAttackCheckEnemy(AiAgent* a)
{
    if (!a->inputAttack || a->attackHeld != 0)
        return;
    if (a->type == AI_SPIKEBLOB) {
        AttackNum[a->id]++;
        a->action = AN_ATTACK_UP;
    } else if (a->type == AI_STRETCH) {
        AttackNum[a->id]++;
        if (a->moveY < 0) {
            a->action = AN_DROP_ATTACK;
            a->dropFrames = 0;
        } else {
            a->action = a->stunTimer != 0 ? AN_PUNCH_1 : AN_ATTACK_UP;
        }
        sndStartSound(SND_STRETCHATTACK, a);
    }
    startSwing(a, a->action, false);
}

int32_t aiCheckForKickSuccess(AiAgent* k)
{
    WorldBox ab;
    if (!agentAttackBox(k, &ab))
        return KICK_NO_BOX;
    int32_t push = k->action == AN_UP_KICK ? 3 : k->action == AN_SIDE_KICK ? 2 : 0;
    if (!k->facingRight)
        push = -push;
    bool kicked = false;
    CellBlock b = cellBlock3x3(k->x, k->y);
    for (int row = b.row0; row <= b.row1; row++)
        for (int col = b.col0; col <= b.col1; col++)
            for (AiAgent* v = cells[row][col]; v; v = v->cellNext) {
                if (v == k || !alive(v))
                    continue;
                if (isGirl(k) ? v->type == AI_TIMER || v->type == AI_TRIGGER || v->type == AI_SPLITTER : !isGirl(v))
                    continue;
                WorldBox vb;
                if (!agentBodyBox(v, &vb) || !boxesOverlap(vb, ab))
                    continue;
                // The up kick presses wall switches only, the side kick flips floor switches only.
                if ((k->action == AN_UP_KICK && v->type == AI_FSWITCH) ||
                    (k->action == AN_SIDE_KICK && v->type == AI_WSWITCH))
                    continue;
                if (push != 0)
                    v->kickPush = push;
                kicked = true;
            }
    return kicked ? KICK_LANDED : KICK_MISSED;
}

void aiSlideKick(AiAgent* s)
{
    WorldBox sb;
    if (!agentBodyBox(s, &sb))
        return;
    // Only the cells of her own row.
    CellBlock b = cellBlock3x3(s->x, s->y);
    int row = worldTrunc(s->y) >> CELL_SHIFT;
    b.row0 = Maxi(b.row0, row);
    b.row1 = Mini(b.row1, row);
    for (int r = b.row0; r <= b.row1; r++)
        for (int col = b.col0; col <= b.col1; col++)
            for (AiAgent* v = cells[r][col]; v; v = v->cellNext) {
                bool trips = v->type == AI_BOMBER || v->type == AI_STABBY || (v->type == AI_STRETCH && v->onFloor);
                WorldBox vb;
                if (v == s || !alive(v) || !trips || !agentBodyBox(v, &vb) || !boxesOverlap(vb, sb))
                    continue;
                v->vx = 4.0f * facingSign(s);
                v->vy = -12.0f;
                v->aiState = 240;
                aiSetAnAction(v, AN_HURT_AIR);
                BBAdd(BADGE_SLIDE_TRIP);
            }
}

namespace {

// Whether body v stops m, whose body box is mb (with v's effects when it does).
bool bodyStops(AiAgent* m, const WorldBox& mb, AiAgent* v)
{
    const FrameRecord* vf = agentFrame(v);
    if (v == m || v->type == AI_FSWITCH || v->type == AI_WSWITCH || !vf)
        return false;
    const int32_t vx = worldTrunc(v->x), vy = worldTrunc(v->y);
    // A blow in progress stops whoever it has not struck yet, even when it cannot hurt them; her own kicks
    // do not.
    if (vf->attack.present && mb.left <= mb.right && attackMarkable(v) && attackMarkable(m) && !struckBySwing(v, m)) {
        WorldBox vab = placeBox(vf->attack, v->facingRight, vx, vy);
        bool kick = isGirl(v) && (v->action == AN_SIDE_KICK || v->action == AN_UP_KICK);
        if (boxesOverlap(mb, vab) && !kick)
            return true;
    }
    if (!vf->body.present)
        return false;
    WorldBox vb = placeBox(vf->body, v->facingRight, vx, vy);
    if (!boxesOverlap(mb, vb))
        return false;
    if (!((v->x > m->x && m->vx > 0.0f) || (v->x < m->x && m->vx < 0.0f)))
        return false;
    // Running into a body: one standing on ice is shoved along.
    bool shoved = v->type == AI_GIRL || v->type == AI_STRETCH || v->type == AI_BOMBER || v->type == AI_STABBY;
    if (shoved && v->onIce)
        v->vx = 0.75f * m->vx;
    m->vx = 0.0f;
    if (v->type == AI_HLBLADEDOOR || v->type == AI_HRBLADEDOOR) {
        m->vy = 0.0f;
        if (m->y > v->y)
            m->onFloor = 1;
        if (m->y < v->y)
            m->touchCeiling = 1;
    }
    return true;
}

} // namespace

int32_t aiCheckForHitOrObjectCollision(AiAgent* m, AiAgent*, AiAgent* list2)
{
    WorldBox mb;
    if (!agentBodyBox(m, &mb))
        return 0;
    for (AiAgent* v = list2; v; v = v->scratchNext)
        if (bodyStops(m, mb, v))
            return 1;
    return 0;
}

int32_t aiCheckForHitAmong(AiAgent* m, AiAgent* list2, const WorldBox& span, AiAgent* const* near, int32_t count)
{
    WorldBox mb;
    if (!agentBodyBox(m, &mb))
        return 0;
    const bool within =
        mb.left >= span.left && mb.right <= span.right && mb.top >= span.top && mb.bottom <= span.bottom;
    if (!within) {
        for (AiAgent* v = list2; v; v = v->scratchNext)
            if (bodyStops(m, mb, v))
                return 1;
        return 0;
    }
    for (int32_t i = 0; i < count; i++)
        if (bodyStops(m, mb, near[i]))
            return 1;
    return 0;
}

int32_t aiHitInAirAgentCollision(AiAgent* l, Vec2f* vel)
{
    WorldBox lb;
    if (!agentBodyBox(l, &lb))
        return 0;
    CellBlock b = cellBlock3x3(l->x, l->y);
    for (int row = b.row0; row <= b.row1; row++)
        for (int col = b.col0; col <= b.col1; col++)
            for (AiAgent* e = cells[row][col]; e; e = e->cellNext) {
                if (e == l || !alive(e) || !typeInMask(e->type, AI_MASK_ENEMY_BODY) || e->action == AN_HURT ||
                    e->action == AN_HURT_AIR)
                    continue;
                // Only what lies ahead along the flight.
                if ((vel->x >= 0.0f && e->x < l->x) || (vel->x <= 0.0f && e->x > l->x))
                    continue;
                WorldBox eb;
                if (!agentBodyBox(e, &eb) || !boxesOverlap(lb, eb))
                    continue;
                if (e->type == AI_BOMBER && e->hurtTimer == 0 && e->stunTimer == 0)
                    e->hurtTimer = e->stunTimer = 15;
                else if (e->type == AI_STRETCH && e->param == 1)
                    e->param = 0;
                e->active = 1;
                e->vx = 0.93f * vel->x;
                e->vy = -std::fabs(0.93f * vel->y);
                aiSetAnAction(e, AN_HURT_AIR);
                e->aiState = 240;
                if (!l->onIce)
                    vel->x *= 0.3f;
                if (l->health < 0) {
                    // A dead body dies in the crash.
                    aiSetAnAction(l, AN_DIE);
                    if (l->type == AI_STRETCH)
                        addStretchGib(l, 0.0f, 0.0f);
                    aiTypeRemove(l);
                    l->health = 0;
                    l->scorePoints += scoreStep();
                    if (girlAI)
                        l->comboCount = girlAI->comboCount;
                    ScoreAdd(l, 1, 1, 1, 1);
                    return 1;
                }
            }
    return 0;
}
