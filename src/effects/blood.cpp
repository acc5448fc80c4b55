// Blood: flying bits that stain every spike and solid tile they strike, bounce apart on floors, hang from
// ceilings and run down walls; the spark; and the emitters that spray blood bits for a few steps. Every draw
// from the random table is part of the behaviour, so each is taken in its own statement, in its order.
#include "effects/blood.h"

#include "render/tilemap.h"
#include "shell/random.h"
#include "world/agent.h"
#include "world/girl.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr float TWO_PI = 6.2831855f;
constexpr float QUARTER_PI = 0.7853982f;
constexpr float THREE_PI_EIGHTHS = 1.1780972f;
constexpr int32_t OUTER = 32;       // blood dies in the outermost ring of tiles, below this and beyond the last
constexpr float DIES_AT = 0.0f;     // a position in that ring: a bit written there leaves at its first step
constexpr int32_t DRIP_HANGS = 180; // a drip hangs while its life is above this
static_assert(OUTER == 1 << TILE_SHIFT, "flying blood counts the tiles inside the ring from the second");

// R(n) and U() of the random table.
int32_t randBelow(int32_t n) { return INTERNAL_rand() * n / 32767; }
float randUnit() { return static_cast<float>(INTERNAL_rand()) / 32767.0f; }

// The turn a = TWO_PI U() as its sine and cosine. The table holds 256 numbers, so the pair is worked out once
// for each entry, by the same single-precision steps, rather than for every bit a busy step makes.
struct Turn {
    float sin, cos;
};
struct TurnTable {
    Turn at[RAND_TABLE_SIZE];
    TurnTable()
    {
        for (int i = 0; i < RAND_TABLE_SIZE; i++) {
            const float a = TWO_PI * (static_cast<float>(rList[static_cast<size_t>(i)]) / 32767.0f);
            at[i] = {std::sin(a), std::cos(a)};
        }
    }
};
const TurnTable TURNS;

// One draw, as TWO_PI * randUnit() followed by sin and cos of it.
Turn randTurn()
{
    const uint8_t entry = Rindex; // the entry INTERNAL_rand returns
    INTERNAL_rand();
    return TURNS.at[entry];
}

// trunc(v) as whole world units; false for a value no map reaches (NaN included).
bool wholeUnits(float v, int32_t* out)
{
    if (!(v > -16777216.0f && v < 16777216.0f))
        return false;
    *out = static_cast<int32_t>(v);
    return true;
}

// trunc(v) as the processor's conversion gives it: INT32_MIN for a NaN, an infinity or a value past int32.
int32_t truncOrLeast(float v)
{
#ifdef __SSE2__
    return _mm_cvtt_ss2si(_mm_set_ss(v));
#else
    return v > -2147483904.0f && v < 2147483648.0f ? static_cast<int32_t>(v) : INT32_MIN;
#endif
}

// The tile row or column of a coordinate, -1 for one no map reaches.
int32_t tileOf(float v)
{
    int32_t w;
    return wholeUnits(v, &w) ? w >> TILE_SHIFT : -1;
}

// Blood and sparks stop at solid and ice; spikes, empty and invisible tiles let them through.
bool bloodBlocks(int32_t kind) { return kind == TILE_SOLID || kind == TILE_ICE; }

// The kind of a tile, outside the map none (the wall-blood neighbours).
int32_t kindOrNone(int32_t column, int32_t row)
{
    if (!mapLogical || column < 0 || row < 0 || column >= TILEMAP_X || row >= TILEMAP_Y)
        return TILE_NONE;
    return mapLogical[static_cast<size_t>(row) * static_cast<size_t>(TILEMAP_X) + static_cast<size_t>(column)];
}

int32_t fadeColumn(int32_t life) { return std::clamp(3 - (life >> 6), 0, 3); }

// The three routines of one colour of blood; the enemy's kinds only turn into the enemy's, the girl's into hers.
struct Blood {
    BitRoutine fly, drip, wall;
    uint32_t flyType, dripType, wallType;
    int32_t row; // the first of its two sheet rows
    bool girl;
};
const Blood ENEMY_BLOOD = {
    fnBITTYPE_BLOOD_REG,    fnBITTYPE_BLOOD_DRIP_REG, fnBITTYPE_BLOOD_WALL_REG, BITTYPE_BLOOD_REG,
    BITTYPE_BLOOD_DRIP_REG, BITTYPE_BLOOD_WALL_REG,   SHEET_ROW_ENEMY_BLOOD,    false};
const Blood GIRL_BLOOD = {
    fnBITTYPE_GIRL_BLOOD_REG,    fnBITTYPE_GIRL_BLOOD_DRIP_REG, fnBITTYPE_GIRL_BLOOD_WALL_REG, BITTYPE_GIRL_BLOOD_REG,
    BITTYPE_GIRL_BLOOD_DRIP_REG, BITTYPE_GIRL_BLOOD_WALL_REG,   SHEET_ROW_GIRL_BLOOD,          true};

void becomes(ParticleBit* b, BitRoutine routine, uint32_t type)
{
    b->callback = routine;
    b->bitType = type;
}

void stain(int32_t* picture, bool girl)
{
    if (girl) {
        if (*picture >= 200)
            *picture -= 100;
    } else if (*picture < 400) {
        *picture += 100;
    }
}

// A floor hit of a bit of size 2 or more: a splat now and then, and two children into the other pool.
void bounce(ParticleBit* b, int32_t slot, const Blood& k, float vx, float vy)
{
    if (slot % 10 == 0)
        addSplat(slot % b->size + 1, b->row, b->x, b->y);
    b->size = std::max(1, b->size - 1);
    const float vyb = std::max(-0.5f * vy, -4.0f);
    const int32_t pool = b->otherPool;
    for (int child = 0; child < 2; child++) {
        ParticleBit* c = bitSlotDrop(pool);
        if (!c)
            continue; // a dropped child draws nothing
        *c = *b;
        const float u1 = randUnit();
        const float u2 = randUnit();
        if (child == 0) {
            c->vx = 0.3f * vx + (8.0f + 6.0f * u1) * std::max(-0.4f * vy, -4.0f) / 10.0f;
            c->vy = (2.0f + 10.0f * u2) * vyb / 10.0f;
        } else if (k.girl) {
            c->vx = 0.3f * vx + (8.0f + 6.0f * u1) * std::min(0.4f * vy, 4.0f) / 10.0f;
            c->vy = (2.0f + 10.0f * u2) * vyb / 10.0f;
        } else {
            // max, not min: the enemy's second child always flies right, and x 0.1 rounds apart from / 10.
            c->vx = 0.3f * vx + (8.0f + 6.0f * u1) * std::max(0.4f * vy, 4.0f) * 0.1f;
            c->vy = (2.0f + 10.0f * u2) * vyb * 0.1f;
        }
        c->otherPool = 1 - pool;
    }
    INTERNAL_rand(); // drawn and never used
    b->life = 0;
    b->size = 1;
}

// What a flying bit reads of the level: the tile layers, the map's edges and the world's speed. No bit routine
// changes any of them, so a walk over the pools takes them once rather than every bit reading the globals anew.
struct FlightLevel {
    const int32_t* logical;
    size_t width;
    // The tiles inside the ring where blood dies: the layers from the first of them (column 1 of row 1), and how
    // many columns and rows there are of them before the last ring (or before 2^24 units, the whole units a map
    // reaches). A position passes exactly when its tile, counted from that first one, lies below both counts.
    const int32_t* innerLogical;
    int32_t* innerGraphical;
    uint32_t innerColumns, innerRows;
    // Past the map's last unit on each axis (or at 2^24), 0 without a map: a point whose whole units
    // (truncOrLeast) lie in [0, end) on both axes lies on the map.
    uint32_t xEnd, yEnd;
    // Where wall blood slides, by the map's size alone: past its last column, and at its last row (or at 2^24).
    uint32_t slideColumnsEnd, slideRowsEnd;
    float g;
#ifdef __SSE2__
    // The gravity as a vector over vx, vy (and two lanes more): (-0, 0.25 g); the world's speed in every lane; the
    // drag on the velocity, 0.99, or 1 in slow motion, where blood does not slow (and a velocity times 1 is itself,
    // bit for bit).
    __m128 gravity, speed, drag;
    // What a step takes from a bit's life: 1, or 0 in slow motion, where blood does not age.
    int32_t ageing;
#endif
};

FlightLevel flightLevel()
{
    auto limit = [](int64_t tiles) {
        const int64_t units = (tiles - 1) * (int64_t(1) << TILE_SHIFT);
        return std::min<int64_t>(std::max<int64_t>(units, 0), 16777216);
    };
    // The tiles from the first inside the ring up to the limit, which lies on a tile's edge.
    auto inner = [&limit](int64_t tiles) {
        return static_cast<uint32_t>(std::max<int64_t>((limit(tiles) >> TILE_SHIFT) - 1, 0));
    };
    // limit(tiles + 1) is the end of the map itself; no map means no point on it, and a map of fewer than three
    // rows or columns has no tile inside the ring.
    const bool map = mapLogical != nullptr && TILEMAP_X > 0 && TILEMAP_Y > 0;
    const bool inside = map && TILEMAP_X > 2 && TILEMAP_Y > 2;
    const size_t first = static_cast<size_t>(std::max(TILEMAP_X, 0)) + 1;
#ifdef __SSE2__
    const float fall = 0.25f * GLOBAL_SPEED;
#endif
    return {mapLogical,
            static_cast<size_t>(std::max(TILEMAP_X, 0)),
            inside ? mapLogical + first : nullptr,
            inside && mapGraphical ? mapGraphical + first : nullptr,
            inside ? inner(TILEMAP_X) : 0u,
            inside ? inner(TILEMAP_Y) : 0u,
            map ? static_cast<uint32_t>(limit(int64_t(TILEMAP_X) + 1)) : 0u,
            map ? static_cast<uint32_t>(limit(int64_t(TILEMAP_Y) + 1)) : 0u,
            static_cast<uint32_t>(limit(int64_t(TILEMAP_X) + 1)),
            static_cast<uint32_t>(limit(TILEMAP_Y)),
            GLOBAL_SPEED
#ifdef __SSE2__
            ,
            _mm_setr_ps(-0.0f, fall, -0.0f, fall),
            _mm_set1_ps(GLOBAL_SPEED),
            _mm_set1_ps(GLOBAL_SPEED < 1.0f ? 1.0f : 0.99f),
            GLOBAL_SPEED < 1.0f ? 0 : 1
#endif
    };
}

// A flying bit whose next tile blocks: march to the last point before the blocking tile and react to the
// side it was struck from. Out of line, so that the flight of the many bits that meet nothing stays small enough
// to sit inside each colour's routine.
[[gnu::noinline]] void collide(ParticleBit* b, int32_t slot, const Blood& k, int32_t nx, int32_t ny,
                              const FlightLevel& level)
{
    const float vx = b->vx, vy = b->vy;
    const float length = std::sqrt(vx * vx + vy * vy);
    // A velocity too small to square has no direction: the march then stands still.
    const float dx = length > 0.0f ? vx / length : 0.0f, dy = length > 0.0f ? vy / length : 0.0f;
    float px = b->x, py = b->y;
    int32_t cq = nx >> TILE_SHIFT, rq = ny >> TILE_SHIFT;
    // The blocking tile lies about |v| ahead; float error may carry the march past it, so the march stops after
    // that distance and a step and takes the tile at the next position.
    const int32_t steps = static_cast<int32_t>(length) + 2;
    // The tile last looked at, which let the march through; the tile is looked at again only when it changes.
    int32_t passedColumn = -1, passedRow = -1;
    for (int32_t i = 0; i < steps; i++) {
        const float qx = px + dx, qy = py + dy;
        // trunc(q) in [0, end) on both axes exactly when q lies in (-1, end); off the map every point blocks.
        const int32_t wx = truncOrLeast(qx), wy = truncOrLeast(qy);
        if (static_cast<uint32_t>(wx) >= level.xEnd || static_cast<uint32_t>(wy) >= level.yEnd) {
            cq = tileOf(qx);
            rq = tileOf(qy);
            break;
        }
        const int32_t c = wx >> TILE_SHIFT, r = wy >> TILE_SHIFT;
        if (c != passedColumn || r != passedRow) {
            if (bloodBlocks(level.logical[static_cast<size_t>(r) * level.width + static_cast<size_t>(c)])) {
                cq = c;
                rq = r;
                break;
            }
            passedColumn = c;
            passedRow = r;
        }
        px = qx;
        py = qy;
    }
    b->x = px;
    b->y = py;
    // A march that moved ends in the tile it passed last.
    const bool moved = passedColumn >= 0;
    const int32_t cp = moved ? passedColumn : tileOf(px), rp = moved ? passedRow : tileOf(py);
    if (cq != cp) { // a wall: the blood runs down it
        if (cq > cp)
            b->x -= 3.0f;
        b->y -= 4.0f;
        b->vx = b->vy = 0.0f;
        b->life = 240;
        b->size = 1;
        becomes(b, k.wall, k.wallType);
    } else if (rq < rp) { // a ceiling: a drip, or gone
        if (b->size >= 2) {
            b->size -= 1;
            b->vx = b->vy = 0.0f;
            becomes(b, k.drip, k.dripType);
            b->life = DRIP_HANGS + randBelow(200);
            b->column = fadeColumn(b->life);
        } else {
            b->life = 0;
        }
    } else if (rq > rp) { // a floor
        if (b->size >= 2) {
            bounce(b, slot, k, vx, vy);
        } else {
            // Size 1, and size 0 with it.
            if (slot % 20 == 0)
                addSplat(1, b->row, b->x, b->y);
            b->life = 0;
        }
    } else { // inside the tile itself
        b->life = 0;
    }
}

#ifdef __SSE2__
// The flight works on the four floats x, y, vx, vy of the record as one vector, lane by lane in the same single-
// precision steps as four scalars would take them.
static_assert(offsetof(ParticleBit, y) == offsetof(ParticleBit, x) + 4 &&
                  offsetof(ParticleBit, vx) == offsetof(ParticleBit, x) + 8 &&
                  offsetof(ParticleBit, vy) == offsetof(ParticleBit, x) + 12,
              "x, y, vx and vy lie side by side");
#endif

static_assert(TILE_SOLID == TILE_SPIKE + 1 && TILE_ICE == TILE_SOLID + 1, "the tiles blood meets are one run");

// Inline, for the walk over the pools runs it for most live bits of a step. Only a strike makes bits. A record
// whose life is 0 stays so and is free.
template <bool Girl>
inline SlotOutcome flyingBlood(ParticleBit* b, int32_t slot, const FlightLevel& level)
{
    const int32_t had = b->life;
    if (static_cast<uint32_t>(had) <= 1) { // a life of 1 ends now, one of 0 stays 0
        b->life = 0;
        return SLOT_FREED;
    }
    // The whole units of the next position, the processor's INT32_MIN for a NaN or a value past int32. A position
    // lies in [OUTER, limit) exactly when its whole units do (both bounds are whole), and so exactly when its tile
    // lies inside the ring (both bounds lie on tiles' edges).
#ifdef __SSE2__
    const __m128 state = _mm_loadu_ps(&b->x); // x, y, vx, vy
    const __m128 velocity =                   // vx, vy, 0, 0
        _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&b->vx)));
    const __m128 next = _mm_add_ps(state, velocity); // x + vx, y + vy in the first two lanes
    const __m128i inner = _mm_add_epi32(_mm_srai_epi32(_mm_cvttps_epi32(next), TILE_SHIFT), _mm_set1_epi32(-1));
    const uint32_t innerColumn = static_cast<uint32_t>(_mm_cvtsi128_si32(inner)),
                   innerRow = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(inner, 1)));
#else
    const int32_t nx = truncOrLeast(b->x + b->vx), ny = truncOrLeast(b->y + b->vy);
    const uint32_t innerColumn = static_cast<uint32_t>(nx >> TILE_SHIFT) - 1,
                   innerRow = static_cast<uint32_t>(ny >> TILE_SHIFT) - 1;
#endif
    if (innerColumn >= level.innerColumns || innerRow >= level.innerRows) {
        b->life = 0;
        return SLOT_FREED;
    }
    const int32_t life = had - 1;
    // Inside the ring, so on the map, whose size the loader holds to MAP_MAX_TILES.
    const size_t at = static_cast<size_t>(innerRow) * level.width + innerColumn;
    const int32_t kind = level.innerLogical[at];
    // Air and the tiles blood passes by one test; spikes, solid and ice go on.
    if (static_cast<uint32_t>(kind - TILE_SPIKE) <= static_cast<uint32_t>(TILE_ICE - TILE_SPIKE)) {
        b->life = life;
        // Every step whose next tile qualifies stains it, also while the bit flies through a spike tile.
        if (kind != TILE_ICE)
            stain(&level.innerGraphical[at], Girl);
        if (kind != TILE_SPIKE && (b->vx != 0.0f || b->vy != 0.0f)) {
#ifdef __SSE2__
            // The same sums and truncations again, on this rare path, rather than kept through the common one.
            const int32_t nx = truncOrLeast(b->x + b->vx), ny = truncOrLeast(b->y + b->vy);
#endif
            collide(b, slot, Girl ? GIRL_BLOOD : ENEMY_BLOOD, nx, ny, level);
            return b->life == 0 ? SlotOutcome(SLOT_MAYBE_MADE | SLOT_FREED) : SLOT_MAYBE_MADE;
        }
    }
#ifdef __SSE2__
    // vy + 0.25 g, and vx + -0, which leaves every vx as it is; then the drag.
    const __m128 v = _mm_mul_ps(_mm_add_ps(velocity, level.gravity), level.drag);
    const __m128 position = _mm_add_ps(state, _mm_mul_ps(v, level.speed));
    _mm_storeu_ps(&b->x, _mm_movelh_ps(position, v));
    const int32_t aged = had - level.ageing;
#else
    const float g = level.g;
    int32_t aged = life;
    b->vy += 0.25f * g;
    if (g < 1.0f) {
        aged += 1; // in slow motion blood neither ages nor slows
    } else {
        b->vx *= 0.99f;
        b->vy *= 0.99f;
    }
    b->x += b->vx * g;
    b->y += b->vy * g;
#endif
    b->life = aged;
    b->size = std::min(b->size, (aged >> 6) + 1);
    // Still live: a life of 1 has ended above.
    return SLOT_LIVE;
}

void drip(ParticleBit* b, const Blood& k)
{
    const int32_t hung = b->life;
    b->life = hung - 1;
    if (hung > DRIP_HANGS || b->life == 0)
        return;
    if (b->size >= 2) {
        b->vx = b->vy = 0.0f; // falls from rest
        becomes(b, k.fly, k.flyType);
    } else {
        b->column = fadeColumn(b->life);
    }
}

void wallBlood(ParticleBit* b, const Blood& k, const FlightLevel& level)
{
    if (--b->life == 0)
        return;
    b->column = fadeColumn(b->life);
    b->y += 0.5f;
    // Its tile on the map, above the map's last row, so that no neighbour below the map is read: its whole units
    // (truncOrLeast) in [0, slideColumnsEnd) and [0, slideRowsEnd).
    const int32_t wx = truncOrLeast(b->x), wy = truncOrLeast(b->y);
    if (static_cast<uint32_t>(wx) >= level.slideColumnsEnd || static_cast<uint32_t>(wy) >= level.slideRowsEnd) {
        b->life = 0;
        return;
    }
    const int32_t c = wx >> TILE_SHIFT, r = wy >> TILE_SHIFT;
    // Its row of tiles; a neighbour beyond the map's left or right edge does not block.
    const int32_t* row = level.logical ? level.logical + static_cast<size_t>(r) * level.width : nullptr;
    const auto blocks = [row, &level](int32_t column) {
        return row && static_cast<uint32_t>(column) < level.width && bloodBlocks(row[column]);
    };
    if (!blocks(c - 1) && !blocks(c + 1)) {
        b->vx = b->vy = 0.0f; // past the end of its wall it falls free
        becomes(b, k.fly, k.flyType);
    }
    if (blocks(c))
        b->life = 0; // slid into a floor
}

// ---- emitters ----

// How an emitter follows its agent.
enum AgentUse : uint8_t {
    AGENT_NONE,   // reads no agent
    AGENT_READ,   // reads its position every step (the spawn gives it one)
    AGENT_TESTED, // ends without drawing when there is none or its health is exactly 0
};

// How many bits a step makes, with the count's own draws.
enum CountRule : uint8_t {
    COUNT_STREAM,  // R(3) always; R(3) + 4 while n >= 17, else the divisors of n from 8 to 30
    COUNT_BURST,   // R(11) + 14
    COUNT_SIDE,    // R(20) + 21, then a second run of R(8) + 3
    COUNT_GENERAL, // R(23) + 28
    COUNT_GUSH,    // trunc(n (R(12) + 14) / 60)
    COUNT_SAW,     // 1 while n >= 32, no draw
};

// Where a bit starts and how fast it flies: draws its own numbers and fills the bit's x, y, vx and vy.
using Motion = void (*)(const ParticleEmitter& e, int32_t n, int32_t k, ParticleBit* b);

struct EmitterMember {
    AgentUse agent;
    CountRule count;
    bool motionFirst; // the motion's draws come before those of life and size
    bool girl;
    Motion motion;
    Motion secondRun; // the side spike burst's second run
};

void atAgent(const ParticleEmitter& e, ParticleBit* b)
{
    b->x = e.agent->x + e.x;
    b->y = e.agent->y + e.y;
}

void streamMotion(const ParticleEmitter& e, int32_t n, int32_t, ParticleBit* b)
{
    const Turn a = randTurn();
    const float u = randUnit();
    // Bends the stream over its life from +1.125 to -3.75, whichever way the agent faces.
    b->vx = 0.5f * u * a.sin + e.vx + static_cast<float>(30 - n) * -0.125f;
    const float w = randUnit();
    b->vy = w * a.cos + e.vy;
    atAgent(e, b);
}

// The offset turns with the gib; the turned base velocity's x part is added to both components.
void gibStreamMotion(const ParticleEmitter& e, int32_t, int32_t, ParticleBit* b)
{
    const float c = std::cos(e.agent->angle), s = std::sin(e.agent->angle);
    b->x = e.agent->x + c * e.x - s * e.y;
    b->y = e.agent->y + s * e.x + c * e.y;
    const Turn a = randTurn();
    const float base = c * e.vx - s * e.vy;
    const float u = randUnit();
    b->vx = 0.5f * u * a.sin + base;
    const float w = randUnit();
    b->vy = w * a.cos + base;
}

void burstMotion(const ParticleEmitter& e, int32_t, int32_t, ParticleBit* b)
{
    const Turn a = randTurn();
    const float u = randUnit();
    b->vx = 2.0f * u * a.sin + e.vx;
    const float w = randUnit();
    b->vy = 4.0f * w * a.cos + e.vy;
    atAgent(e, b);
}

void sideSpikeMotion(const ParticleEmitter& e, int32_t, int32_t, ParticleBit* b)
{
    const Turn a = randTurn();
    const float u = randUnit();
    b->vx = 1.5f * e.vx + 8.0f * u * a.sin;
    const float w = randUnit();
    b->vy = e.vy + 4.0f * w * a.cos;
    atAgent(e, b);
}

// The second run flies the way the base velocity points, at its speed.
void sideSpikeSecondMotion(const ParticleEmitter& e, int32_t, int32_t, ParticleBit* b)
{
    const float m = 0.75f * std::sqrt(e.vx * e.vx + e.vy * e.vy);
    const Turn a = randTurn();
    const float u = randUnit();
    float h = 2.0f * u * a.sin;
    if (h != 0.0f && e.vx != 0.0f && (h < 0.0f) != (e.vx < 0.0f))
        h = -h;
    b->vx = h * m;
    const float w = randUnit();
    b->vy = 4.0f * w * a.cos * m;
    atAgent(e, b);
}

// The base velocity gives only the speed; every second bit flies upwards.
void generalMotion(const ParticleEmitter& e, int32_t, int32_t k, ParticleBit* b)
{
    const float m = 0.75f * std::sqrt(e.vx * e.vx + e.vy * e.vy);
    const Turn a = randTurn();
    const float u = randUnit();
    const float h = 2.0f * u * a.sin;
    const float v = randUnit();
    float w = 4.0f * v * a.cos;
    if (k % 2 == 1)
        w = -std::fabs(w);
    b->vx = h * m;
    b->vy = w * m;
    b->x = e.x;
    b->y = e.y;
}

// The girl's second general burst throws the blood back against the base velocity.
void generalBackMotion(const ParticleEmitter& e, int32_t n, int32_t k, ParticleBit* b)
{
    generalMotion(e, n, k, b);
    if (e.vx < 0.0f)
        b->vx += 5.0f;
    else if (e.vx > 0.0f)
        b->vx -= 5.0f;
}

void downGushMotion(const ParticleEmitter& e, int32_t, int32_t, ParticleBit* b)
{
    const float u = randUnit();
    b->x = e.x + 20.0f * (2.0f * u - 1.0f);
    b->y = e.y;
    b->vx = b->vy = 0.0f;
}

// vx_e is the gush's direction sign.
void sideGush(const ParticleEmitter& e, ParticleBit* b, bool girl)
{
    b->x = e.x - 15.0f * e.vx;
    const float u = randUnit();
    b->y = e.y + 20.0f * e.vx * (2.0f * u - 1.0f);
    const float v = randUnit();
    const float a = girl ? QUARTER_PI * v + THREE_PI_EIGHTHS : TWO_PI * v;
    const float w = randUnit();
    b->vx = 2.0f * w * std::sin(a) * e.vx;
    b->vy = 0.0f;
}
void sideGushMotion(const ParticleEmitter& e, int32_t, int32_t, ParticleBit* b) { sideGush(e, b, false); }
void girlSideGushMotion(const ParticleEmitter& e, int32_t, int32_t, ParticleBit* b) { sideGush(e, b, true); }

// Bits start on a ring of radius 48 around the saw and move along it, spinning with the blade.
void sawMotion(const ParticleEmitter& e, int32_t, int32_t, ParticleBit* b)
{
    const Turn a = randTurn();
    b->x = e.agent->x + 48.0f * a.sin;
    b->y = e.agent->y + 48.0f * a.cos;
    const float sp = 0.2f + 0.2f * randUnit();
    b->vx = -48.0f * a.cos * sp;
    b->vy = 48.0f * a.sin * sp;
}

// By EmitterKind; 12 and 13 have no emitter.
constexpr EmitterMember MEMBERS[] = {
    {AGENT_TESTED, COUNT_STREAM, false, false, streamMotion, nullptr},               // 0 stream
    {AGENT_TESTED, COUNT_BURST, false, false, burstMotion, nullptr},                 // 1 burst
    {AGENT_TESTED, COUNT_STREAM, false, false, gibStreamMotion, nullptr},            // 2 gib stream
    {AGENT_TESTED, COUNT_BURST, false, false, burstMotion, nullptr},                 // 3 gib burst
    {AGENT_TESTED, COUNT_SIDE, true, false, sideSpikeMotion, sideSpikeSecondMotion}, // 4 side spike burst
    {AGENT_READ, COUNT_BURST, true, false, burstMotion, nullptr},                    // 5 up-down spike burst
    {AGENT_NONE, COUNT_GENERAL, false, false, generalMotion, nullptr},               // 6 general burst
    {AGENT_NONE, COUNT_GUSH, false, false, downGushMotion, nullptr},                 // 7 down gush
    {AGENT_NONE, COUNT_GUSH, false, false, sideGushMotion, nullptr},                 // 8 side gush
    {AGENT_READ, COUNT_SAW, false, false, sawMotion, nullptr},                       // 9 saw
    {AGENT_TESTED, COUNT_STREAM, false, true, streamMotion, nullptr},                // 10 the girl's stream
    {AGENT_TESTED, COUNT_BURST, false, true, burstMotion, nullptr},                  // 11 burst
    {AGENT_NONE, COUNT_SAW, false, true, nullptr, nullptr},                          // 12 none
    {AGENT_NONE, COUNT_SAW, false, true, nullptr, nullptr},                          // 13 none
    {AGENT_TESTED, COUNT_SIDE, true, true, sideSpikeMotion, sideSpikeSecondMotion},  // 14 side spike burst
    {AGENT_READ, COUNT_BURST, true, true, burstMotion, nullptr},                     // 15 up-down spike burst
    {AGENT_NONE, COUNT_GENERAL, false, true, generalMotion, nullptr},                // 16 general burst
    {AGENT_NONE, COUNT_BURST, false, true, generalBackMotion, nullptr},              // 17 general burst 2
    {AGENT_NONE, COUNT_GUSH, false, true, downGushMotion, nullptr},                  // 18 down gush
    {AGENT_NONE, COUNT_GUSH, false, true, girlSideGushMotion, nullptr},              // 19 side gush
    {AGENT_READ, COUNT_SAW, false, true, sawMotion, nullptr},                        // 20 saw
};

// The divisors d of n with 8 <= d <= 30: 0 for 1..7, 1 for 8..15, 2 for 16, 23 for 0.
int32_t streamTailCount(int32_t n)
{
    int32_t count = 0;
    for (int32_t d = 8; d <= 30; d++)
        if (n % d == 0)
            count++;
    return count;
}

int32_t countOf(CountRule rule, int32_t n)
{
    switch (rule) {
    case COUNT_STREAM: {
        const int32_t r = randBelow(3); // drawn whether it is used or not
        return n >= 17 ? r + 4 : streamTailCount(n);
    }
    case COUNT_BURST: return randBelow(11) + 14;
    case COUNT_SIDE: return randBelow(20) + 21;
    case COUNT_GENERAL: return randBelow(23) + 28;
    case COUNT_GUSH: {
        const int32_t r = randBelow(12) + 14;
        return static_cast<int32_t>(static_cast<float>(n * r) * 0.016666668f);
    }
    case COUNT_SAW: return n >= 32 ? 1 : 0;
    }
    return 0;
}

void lifeAndSize(ParticleBit* b)
{
    b->life = 128 + randBelow(127);
    const int32_t s1 = randBelow(4);
    const int32_t s2 = randBelow(4);
    const int32_t s3 = randBelow(4);
    b->size = std::abs(s1 + s2 + s3 - 3);
}

// One run of an emitter's step: `count` slots by the overwrite-or-advance rule; a skipped slot draws nothing.
void emitRun(const ParticleEmitter& e, const EmitterMember& m, Motion motion, int32_t n, int32_t count, int32_t pool)
{
    const Blood& k = m.girl ? GIRL_BLOOD : ENEMY_BLOOD;
    for (int32_t i = 0; i < count; i++) {
        ParticleBit* b = bitSlotOverwriteOrAdvance(pool);
        if (!b)
            continue;
        if (!m.motionFirst)
            lifeAndSize(b);
        motion(e, n, i, b);
        if (m.motionFirst)
            lifeAndSize(b);
        if (e.speedless) {
            b->x = b->y = DIES_AT;
            b->vx = b->vy = 0.0f;
        }
        b->column = 0;
        b->bitType = k.flyType;
        b->callback = k.fly;
        b->row = k.row + (i % 3 == 1 ? 1 : 0);
        b->otherPool = 1 - pool;
    }
}

void emitterStep(ParticleEmitter* e, uint32_t kind)
{
    const EmitterMember& m = MEMBERS[kind];
    e->life -= 1;
    const int32_t n = e->life; // the step at which life reaches 0 still emits
    const int32_t pool = takeBitPool();
    if (m.agent != AGENT_NONE && (!e->agent || (m.agent == AGENT_TESTED && e->agent->health == 0))) {
        e->life = 0; // a body at rest ends its blood; a death still playing (negative health) does not
        return;
    }
    emitRun(*e, m, m.motion, n, countOf(m.count, n), pool);
    if (m.secondRun) {
        const int32_t count = randBelow(8) + 3; // drawn after the whole first run
        emitRun(*e, m, m.secondRun, n, count, pool);
    }
}

} // namespace

void fnBITTYPE_BLOOD_REG(ParticleBit* b, int32_t slot) { flyingBlood<false>(b, slot, flightLevel()); }
void fnBITTYPE_BLOOD_DRIP_REG(ParticleBit* b, int32_t) { drip(b, ENEMY_BLOOD); }
void fnBITTYPE_BLOOD_WALL_REG(ParticleBit* b, int32_t) { wallBlood(b, ENEMY_BLOOD, flightLevel()); }
void fnBITTYPE_GIRL_BLOOD_REG(ParticleBit* b, int32_t slot) { flyingBlood<true>(b, slot, flightLevel()); }
void fnBITTYPE_GIRL_BLOOD_DRIP_REG(ParticleBit* b, int32_t) { drip(b, GIRL_BLOOD); }
void fnBITTYPE_GIRL_BLOOD_WALL_REG(ParticleBit* b, int32_t) { wallBlood(b, GIRL_BLOOD, flightLevel()); }

void stepBitPools()
{
    // Flying blood, most of the live bits, and wall blood run over the level read once; every other routine
    // through its callback. Flying blood passes by a record whose life is 0 itself.
    const auto step = [level = flightLevel()](ParticleBit& b, int32_t slot) {
        const BitRoutine routine = b.callback;
        if (routine == fnBITTYPE_BLOOD_REG)
            return flyingBlood<false>(&b, slot, level);
        if (routine == fnBITTYPE_GIRL_BLOOD_REG)
            return flyingBlood<true>(&b, slot, level);
        if (b.life == 0)
            return SLOT_FREED;
        // Wall blood makes no bits; any other routine may.
        SlotOutcome made = SLOT_LIVE;
        if (routine == fnBITTYPE_BLOOD_WALL_REG)
            wallBlood(&b, ENEMY_BLOOD, level);
        else if (routine == fnBITTYPE_GIRL_BLOOD_WALL_REG)
            wallBlood(&b, GIRL_BLOOD, level);
        else if (routine) {
            routine(&b, slot);
            made = SLOT_MAYBE_MADE;
        }
        return b.life == 0 ? SlotOutcome(made | SLOT_FREED) : made;
    };
    walkSetSlots(bit1, liveBitSlots[0], step);
    walkSetSlots(bit2, liveBitSlots[1], step);
}

// Sparks die only at the map's edge, draw nothing and never stain.
void fnBITTYPE_SPARK_REG(ParticleBit* b, int32_t)
{
    if (--b->life == 0)
        return;
    int32_t nx, ny;
    if (!wholeUnits(b->x + b->vx, &nx) || nx < OUTER || (nx >> TILE_SHIFT) >= TILEMAP_X ||
        !wholeUnits(b->y + b->vy, &ny) || ny < OUTER || (ny >> TILE_SHIFT) >= TILEMAP_Y ||
        bloodBlocks(kindOrNone(nx >> TILE_SHIFT, ny >> TILE_SHIFT))) {
        b->life = 0;
        return;
    }
    const float g = GLOBAL_SPEED;
    b->vy += 0.25f * g;
    if (g < 1.0f) {
        b->life += 1;
    } else {
        b->vx *= 0.85f;
        b->vy *= 0.85f;
    }
    b->x += b->vx * g;
    b->y += b->vy * g;
    b->column = 13 - std::min(13, b->life); // column 0 until the last 13 steps, then fading
}

void fnEMITTER_BLOOD_STREAM(ParticleEmitter* e) { emitterStep(e, EMITTER_BLOOD_STREAM); }
void fnEMITTER_BLOOD_BURST(ParticleEmitter* e) { emitterStep(e, EMITTER_BLOOD_BURST); }
void fnEMITTER_BLOOD_GIBSTREAM(ParticleEmitter* e) { emitterStep(e, EMITTER_BLOOD_GIBSTREAM); }
void fnEMITTER_BLOOD_GIBBURST(ParticleEmitter* e) { emitterStep(e, EMITTER_BLOOD_GIBBURST); }
void fnEMITTER_BLOOD_SPIKESIDEBURST(ParticleEmitter* e) { emitterStep(e, EMITTER_BLOOD_SPIKESIDEBURST); }
void fnEMITTER_BLOOD_SPIKEUDBURST(ParticleEmitter* e) { emitterStep(e, EMITTER_BLOOD_SPIKEUDBURST); }
void fnEMITTER_BLOOD_GENERALBURST(ParticleEmitter* e) { emitterStep(e, EMITTER_BLOOD_GENERALBURST); }
void fnEMITTER_BLOOD_DOWNGUSH(ParticleEmitter* e) { emitterStep(e, EMITTER_BLOOD_DOWNGUSH); }
void fnEMITTER_BLOOD_SIDEGUSH(ParticleEmitter* e) { emitterStep(e, EMITTER_BLOOD_SIDEGUSH); }
void fnEMITTER_BLOOD_SAW(ParticleEmitter* e) { emitterStep(e, EMITTER_BLOOD_SAW); }
void fnEMITTER_WBLOOD_STREAM(ParticleEmitter* e) { emitterStep(e, EMITTER_WBLOOD_STREAM); }
void fnEMITTER_WBLOOD_BURST(ParticleEmitter* e) { emitterStep(e, EMITTER_WBLOOD_BURST); }
void fnEMITTER_WBLOOD_SPIKESIDEBURST(ParticleEmitter* e) { emitterStep(e, EMITTER_WBLOOD_SPIKESIDEBURST); }
void fnEMITTER_WBLOOD_SPIKEUDBURST(ParticleEmitter* e) { emitterStep(e, EMITTER_WBLOOD_SPIKEUDBURST); }
void fnEMITTER_WBLOOD_GENERALBURST(ParticleEmitter* e) { emitterStep(e, EMITTER_WBLOOD_GENERALBURST); }
void fnEMITTER_WBLOOD_GENERALBURST2(ParticleEmitter* e) { emitterStep(e, EMITTER_WBLOOD_GENERALBURST2); }
void fnEMITTER_WBLOOD_DOWNGUSH(ParticleEmitter* e) { emitterStep(e, EMITTER_WBLOOD_DOWNGUSH); }
void fnEMITTER_WBLOOD_SIDEGUSH(ParticleEmitter* e) { emitterStep(e, EMITTER_WBLOOD_SIDEGUSH); }
void fnEMITTER_WBLOOD_SAW(ParticleEmitter* e) { emitterStep(e, EMITTER_WBLOOD_SAW); }
