// The particles as the world and the frame see them: the spawn table behind addParticle (emitters, effects,
// sparks, the spray and the girl's shatter), the per-step walk over the pools, the two sheets with their
// lists, and the drawing passes.
#include "effects/particle.h"

#include "audio/sound.h"
#include "effects/blood.h"
#include "effects/particleatlas.h"
#include "effects/particlepool.h"
#include "render/frames.h"
#include "render/gldevice.h"
#include "render/guest.h"
#include "render/image.h"
#include "render/tilemap.h"
#include "shell/gamestate.h"
#include "shell/random.h"
#include "world/agent.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

uint8_t* particle = nullptr;
int32_t particleWidth = 0, particleHeight = 0;
unsigned int particleGL = 0;
unsigned int particleDL[PARTICLE_CELLS * PARTICLE_CELLS];
float particleTextCoord[PARTICLE_CELLS][PARTICLE_CELLS][8];
uint8_t* effects = nullptr;
int32_t effectsWidth = 0, effectsHeight = 0;
unsigned int effectsGL = 0;
unsigned int effectsDL[EFFECT_KINDS][EFFECT_ROWS][EFFECT_COLUMNS];
float vertices[PARTICLE_BATCH * 8];
float textcoords[PARTICLE_BATCH * 8];
uint32_t elements[PARTICLE_BATCH * 6];
int32_t infoPartIndex = 0, numPartToRender = 0;
void (*addParticleHook)(int, AiAgent*, float, float, float, float) = nullptr;

static_assert(PARTICLE_BATCH == BIT_POOLS * BIT_POOL, "one draw call covers every bit");
static_assert(PARTICLE_CELLS == PARTICLE_SHEET_CELLS, "a list per sheet cell");
static_assert(EFFECT_KINDS == EFFECT_SHEET_KINDS, "a set of lists per sheet kind");

namespace {

constexpr float ZOOM = 3.0f;
constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;
constexpr float THREE_PI = 9.424778f;

int32_t randBelow(int32_t n) { return INTERNAL_rand() * n / 32767; }
float randUnit() { return static_cast<float>(INTERNAL_rand()) / 32767.0f; }

// ---- the spawn table ----

enum SpawnKind : uint8_t { SPAWN_NOTHING, SPAWN_EMITTER, SPAWN_EFFECT, SPAWN_SHATTER, SPAWN_SPARKS, SPAWN_SPRAY };

// What an emitter takes from the call.
enum EmitterArgs : uint8_t {
    ARGS_AS_CALLED,   // agent, position and velocity; an agent-tested emitter without one ends at its first step
    ARGS_AGENT,       // the same, and nothing is spawned without an agent (its routine reads it every step)
    ARGS_HALF_HEALTH, // as ARGS_AGENT, with life the agent's health >> 1
    ARGS_AT_AGENT,    // the agent's position, no velocity; nothing without an agent
    ARGS_NO_AGENT,    // position and velocity, no agent
    ARGS_SCALED,      // as called, the velocity scaled to length 3
    ARGS_DOWN,        // position, no agent, velocity (0, 3)
    ARGS_SIDE,        // position, no agent, velocity (+1 or -1, 0) by the sign of the call's vx
};

struct ParticleSpawn {
    SpawnKind what;
    uint32_t kind; // the emitter's or effect's kind
    int32_t life;
    EmitterArgs args;
    EmitterRoutine emitterRoutine;
    EffectRoutine effectRoutine;
};

constexpr ParticleSpawn NOTHING = {SPAWN_NOTHING, 0, 0, ARGS_AS_CALLED, nullptr, nullptr};
constexpr ParticleSpawn emitterSpawn(uint32_t kind, int32_t life, EmitterArgs args, EmitterRoutine routine)
{
    return {SPAWN_EMITTER, kind, life, args, routine, nullptr};
}
constexpr ParticleSpawn effectSpawn(uint32_t kind, int32_t life, EffectRoutine routine)
{
    return {SPAWN_EFFECT, kind, life, ARGS_AS_CALLED, nullptr, routine};
}
constexpr ParticleSpawn special(SpawnKind what) { return {what, 0, 0, ARGS_AS_CALLED, nullptr, nullptr}; }

constexpr ParticleSpawn SPAWNS[PARTICLE_TYPES] = {
    special(SPAWN_SHATTER), // 0
    emitterSpawn(EMITTER_BLOOD_GIBSTREAM, 0, ARGS_HALF_HEALTH, fnEMITTER_BLOOD_GIBSTREAM),
    NOTHING, // 2
    emitterSpawn(EMITTER_BLOOD_STREAM, 40, ARGS_AS_CALLED, fnEMITTER_BLOOD_STREAM),
    emitterSpawn(EMITTER_WBLOOD_STREAM, 40, ARGS_AS_CALLED, fnEMITTER_WBLOOD_STREAM),
    NOTHING, // 5
    emitterSpawn(EMITTER_BLOOD_BURST, 5, ARGS_AS_CALLED, fnEMITTER_BLOOD_BURST),
    emitterSpawn(EMITTER_WBLOOD_BURST, 5, ARGS_AS_CALLED, fnEMITTER_WBLOOD_BURST),
    emitterSpawn(EMITTER_BLOOD_GIBBURST, 5, ARGS_AS_CALLED, fnEMITTER_BLOOD_GIBBURST),
    emitterSpawn(EMITTER_BLOOD_SPIKESIDEBURST, 5, ARGS_AS_CALLED, fnEMITTER_BLOOD_SPIKESIDEBURST),
    emitterSpawn(EMITTER_WBLOOD_SPIKESIDEBURST, 5, ARGS_AS_CALLED, fnEMITTER_WBLOOD_SPIKESIDEBURST),
    emitterSpawn(EMITTER_BLOOD_SPIKEUDBURST, 5, ARGS_AGENT, fnEMITTER_BLOOD_SPIKEUDBURST),
    emitterSpawn(EMITTER_WBLOOD_SPIKEUDBURST, 5, ARGS_AGENT, fnEMITTER_WBLOOD_SPIKEUDBURST),
    NOTHING, // 13
    NOTHING, // 14
    emitterSpawn(EMITTER_WBLOOD_GENERALBURST2, 5, ARGS_NO_AGENT, fnEMITTER_WBLOOD_GENERALBURST2),
    emitterSpawn(EMITTER_BLOOD_GENERALBURST, 5, ARGS_SCALED, fnEMITTER_BLOOD_GENERALBURST),
    emitterSpawn(EMITTER_WBLOOD_GENERALBURST, 5, ARGS_SCALED, fnEMITTER_WBLOOD_GENERALBURST),
    emitterSpawn(EMITTER_BLOOD_DOWNGUSH, 60, ARGS_DOWN, fnEMITTER_BLOOD_DOWNGUSH),
    emitterSpawn(EMITTER_WBLOOD_DOWNGUSH, 60, ARGS_DOWN, fnEMITTER_WBLOOD_DOWNGUSH),
    emitterSpawn(EMITTER_BLOOD_SIDEGUSH, 60, ARGS_SIDE, fnEMITTER_BLOOD_SIDEGUSH),
    emitterSpawn(EMITTER_WBLOOD_SIDEGUSH, 60, ARGS_SIDE, fnEMITTER_WBLOOD_SIDEGUSH),
    NOTHING,               // 22
    NOTHING,               // 23
    special(SPAWN_SPARKS), // 24
    special(SPAWN_SPARKS), // 25
    special(SPAWN_SPARKS), // 26
    effectSpawn(EFFECT_JUMPUPDUST, 48, fnEFFECT_JUMPUPDUST),
    effectSpawn(EFFECT_MULTIPLIERBURST, 12, fnEFFECT_MULTIPLIERBURST),
    effectSpawn(EFFECT_BLOCKFLASH, 18, fnEFFECT_BLOCKFLASH),
    effectSpawn(EFFECT_CHECKPOINTFLASH, 6, fnEFFECT_CHECKPOINTFLASH),
    emitterSpawn(EMITTER_BLOOD_SAW, 60, ARGS_AT_AGENT, fnEMITTER_BLOOD_SAW),
    emitterSpawn(EMITTER_WBLOOD_SAW, 60, ARGS_AT_AGENT, fnEMITTER_WBLOOD_SAW),
    special(SPAWN_SPRAY), // 33
};

void spawnEmitter(const ParticleSpawn& s, AiAgent* agent, float x, float y, float vx, float vy)
{
    ParticleEmitter* slot = emitterFreeSlot();
    if (!slot)
        return; // a full pool drops it; the ring has moved on
    const bool needsAgent = s.args == ARGS_AGENT || s.args == ARGS_HALF_HEALTH || s.args == ARGS_AT_AGENT;
    if (needsAgent && !agent)
        return;
    ParticleEmitter e{s.life, s.kind, x, y, vx, vy, agent, 0, s.emitterRoutine};
    switch (s.args) {
    case ARGS_AS_CALLED:
    case ARGS_AGENT: break;
    case ARGS_HALF_HEALTH:
        e.life = agent->health >> 1;
        if (e.life <= 0)
            return; // would never count down to its end, or be no emitter at all
        break;
    case ARGS_AT_AGENT:
        e.x = agent->x;
        e.y = agent->y;
        e.vx = e.vy = 0.0f;
        break;
    case ARGS_NO_AGENT: e.agent = nullptr; break;
    case ARGS_SCALED: {
        // Scaled once a slot is found. A velocity that cannot be scaled marks the burst speedless, whose bits are
        // made with all their draws and leave at their first step.
        const float length = std::sqrt(vx * vx + vy * vy);
        const float scale = std::isfinite(length) && length > 0.0f ? 3.0f / length : 0.0f;
        e.vx = vx * scale;
        e.vy = vy * scale;
        if (scale == 0.0f || !std::isfinite(e.vx) || !std::isfinite(e.vy)) {
            e.vx = e.vy = 0.0f;
            e.speedless = 1;
        }
        break;
    }
    case ARGS_DOWN:
        e.agent = nullptr;
        e.vx = 0.0f;
        e.vy = 3.0f;
        break;
    case ARGS_SIDE:
        e.agent = nullptr;
        e.vx = vx > 0.0f ? 1.0f : -1.0f;
        e.vy = 0.0f;
        break;
    }
    *slot = e;
    slotSetAdd(liveEmitterSlots, static_cast<int32_t>(slot - emitter));
}

void spawnEffect(const ParticleSpawn& s, float x, float y)
{
    ParticleEffect* slot = effectFreeSlot();
    if (!slot)
        return;
    int32_t variant = 0;
    if (s.kind == EFFECT_MULTIPLIERBURST) {
        // Two bursts in a row never share a variant; rows 0..3 of its lists (drawn plain or mirrored).
        variant = (oldMultiBurst + randBelow(3) + 1) % 4;
        oldMultiBurst = variant;
    }
    *slot = ParticleEffect{s.life, s.kind, 0, x, y, variant, s.effectRoutine}; // its routine sets the frame
    slotSetAdd(liveEffectSlots, static_cast<int32_t>(slot - effect));
}

// ---- sparks ----

struct SparkKind {
    float angle; // the angle is angle x U
    float spreadX, spreadY;
    float speed;               // the whole velocity's factor
    int32_t lifeBase, lifeDie; // life = base + three draws of R(die)
};
constexpr SparkKind SPARK_KINDS[3] = {
    {THREE_PI, 0.5f, 1.0f, 2.5f, 15, 2}, // 24 few: 15..18
    {TWO_PI, 2.0f, 4.0f, 2.5f, 3, 6},    // 25 small: 3..18
    {TWO_PI, 2.0f, 4.0f, 5.0f, 12, 3},   // 26 big: 12..18
};

// Type 24 makes 0 to 2 sparks; at most five calls in a row make none.
int32_t fewSparksCount()
{
    const int32_t n = randBelow(7);
    if (n >= 5) {
        skip = 1;
        return n - 4;
    }
    if (skip >= 5) {
        skip = 0;
        return 1;
    }
    skip++;
    return 0;
}

void sparks(int type, int32_t pool, float x, float y, float vx, float vy)
{
    const SparkKind& k = SPARK_KINDS[type - PARTICLE_SPARKS_FEW];
    const int32_t count = type == PARTICLE_SPARKS_FEW ? fewSparksCount()
        : type == PARTICLE_SPARKS_SMALL               ? randBelow(3) + 1
                                                      : randBelow(3) + 4;
    for (int32_t i = 0; i < count; i++) {
        const float a = k.angle * randUnit();
        const float u = randUnit();
        const float bvx = (k.spreadX * u * std::sin(a) + vx) * k.speed;
        const float w = randUnit();
        const float bvy = (k.spreadY * w * std::cos(a) + vy) * k.speed;
        int32_t life = k.lifeBase;
        for (int d = 0; d < 3; d++)
            life += randBelow(k.lifeDie);
        *bitSlotBlind(pool) =
            ParticleBit{life, BITTYPE_SPARK_REG, 0, 1, x, y, bvx, bvy, SHEET_ROW_SPARK, 1 - pool, fnBITTYPE_SPARK_REG};
    }
}

// ---- the spray of a stained floor ----

void spray(int32_t pool, float x, float y, float vx, float vy)
{
    for (int bit = 0; bit < 3; bit++) {
        int32_t slot;
        ParticleBit* b = bitSlotDrop(pool, &slot);
        if (!b)
            continue; // a dropped bit draws nothing
        float bvx, bvy;
        if (bit < 2) {
            const int32_t r = randBelow(5);
            bvx = 0.3f * vx + static_cast<float>(r + 8) * (bit == 0 ? -4.0f : 4.0f) * 0.1f;
            const int32_t s = randBelow(11);
            bvy = static_cast<float>(s + 2) * vy * 0.1f;
        } else {
            const int32_t r = randBelow(41);
            bvx = static_cast<float>(r - 20) * 0.7692f + 0.3f * vx;
            const int32_t s = randBelow(14);
            bvy = static_cast<float>(s) * vy * 0.1f;
        }
        *b = ParticleBit{240,      BITTYPE_BLOOD_REG,  0, 1, x, y, bvx, bvy, slot % 3 == 1 ? 1 : 0,
                         1 - pool, fnBITTYPE_BLOOD_REG};
    }
}

// ---- the girl's shatter ----

// Sheet rows 4..10 by the red (and for two entries the green) byte of a texel of her sprite; a texel matching
// none of them takes `otherwise`.
struct ShatterColour {
    int32_t red, green; // green -1: any
};
struct ShatterRule {
    int32_t level; // 0: every level without its own rule
    ShatterColour rows[7];
    int32_t otherwise;
};
constexpr ShatterColour NONE = {-100, -1}; // near no byte
constexpr ShatterRule SHATTER_RULES[] = {
    {14, {{255, -1}, {0, -1}, {149, -1}, {113, -1}, {137, -1}, {58, -1}, {114, -1}}, 11},
    {13, {{73, -1}, {255, 221}, {241, -1}, {200, -1}, {232, -1}, {255, 128}, {252, -1}}, 11},
    {12, {{66, -1}, NONE, NONE, NONE, NONE, NONE, NONE}, 5},
    {0, {{255, -1}, {230, -1}, {145, -1}, {186, -1}, {142, -1}, {90, -1}, {59, -1}}, 11},
};

bool near(int32_t value, int32_t to) { return std::abs(value - to) <= 1; }

int32_t shatterRow(const ShatterRule& rule, int32_t red, int32_t green)
{
    for (int i = 0; i < 7; i++) {
        const ShatterColour& c = rule.rows[i];
        if (near(red, c.red) && (c.green < 0 || near(green, c.green)))
            return SHEET_ROW_SHATTER_FIRST + i;
    }
    return rule.otherwise;
}

const ShatterRule& shatterRule(int32_t level)
{
    for (const ShatterRule& r : SHATTER_RULES)
        if (r.level == level)
            return r;
    return SHATTER_RULES[3];
}

// Her current sprite as blood: three bits for every opaque texel, flying upwards in a cone of 0.4 pi. The
// texels are the frame picture at the file's own size, so the texture-size setting never changes the bits.
void shatter(int32_t pool, float x, float y, float vx, float vy)
{
    playSound[SND_GIRLSPLASHDEATH] = 1;
    const AiAgent* g = girlAI;
    const FrameRecord* f = g ? frameAt(AI_GIRL, g->action, g->frame) : nullptr;
    if (!f || f->height < 1 || f->width < 1)
        return;
    const ShatterRule& rule = shatterRule(CURRENT_LEVEL);
    // Texels outside the picture are skipped as transparent ones are: the loops keep to the picture.
    const int32_t x0 = std::max(f->atlasX, 0), x1 = std::min(f->atlasX + f->width, frameWidth);
    const int32_t y0 = std::max(f->atlasY, 0), y1 = std::min(f->atlasY + f->height, frameHeight);
    for (int32_t ty = y0; ty < y1; ty++)
        for (int32_t tx = x0; tx < x1; tx++) {
            const uint8_t* t = frameImageTexel(tx, ty);
            if (!t || t[3] == 0)
                continue;
            const int32_t row = shatterRow(rule, t[0], t[1]);
            const int32_t dx = g->facingRight == 1 ? f->atlasX + f->width - tx : tx - f->atlasX;
            const float bx = static_cast<float>(4 * (dx + f->offsetX)) + x;
            const float by = static_cast<float>(4 * (ty - f->atlasY + f->offsetY)) + y;
            for (int k = 0; k < 3; k++) {
                const int32_t size = randBelow(3) + 1;
                const float u1 = randUnit();
                const float u2 = randUnit();
                const float u3 = randUnit();
                const float u4 = randUnit();
                const float a = (0.2f * (u1 + u2) + 0.8f) * PI;
                const float s = u3 + u4;
                *bitSlotBlind(pool) = ParticleBit{
                    240,      BITTYPE_GIRL_BLOOD_REG,  0, size, bx, by, s * std::sin(a) + vx, s * std::cos(a) + vy, row,
                    1 - pool, fnBITTYPE_GIRL_BLOOD_REG};
            }
        }
}

// ---- the sheets ----

// Where each effect kind's picture lies from the effect's position, in texels (ZOOM screen units each).
struct QuadOrigin {
    int32_t x, y;
};
constexpr QuadOrigin EFFECT_QUAD_ORIGIN[EFFECT_KINDS] = {{-13, -8},  {-2, 0},    {-4, 0},   {-6, 0},
                                                         {-15, -15}, {-15, -15}, {-43, -43}};

// One quad from (x0, y0) to (x1, y1), corners top-left, top-right, bottom-right, bottom-left.
unsigned int compileQuad(float x0, float y0, float x1, float y1, float uL, float vT, float uR, float vB)
{
    const unsigned int list = GLDevice.glGenLists(1);
    GLDevice.glNewList(list, GL_COMPILE);
    texturedQuad(x0, y0, x1, y1, uL, vT, uR, vB);
    GLDevice.glEndList();
    return list;
}

// Each cell shows only its centre texel. Coordinates are divided by the file's size, which keeps them right
// when the loader shrank the texture.
void buildParticleLists()
{
    const float w = static_cast<float>(particleWidth), h = static_cast<float>(particleHeight);
    for (int r = 0; r < PARTICLE_CELLS; r++)
        for (int c = 0; c < PARTICLE_CELLS; c++) {
            const AtlasRect t = particleCellTexel(r, c);
            const float uL = static_cast<float>(t.x) / w, uR = static_cast<float>(t.x + t.w) / w;
            const float vT = static_cast<float>(t.y) / h, vB = static_cast<float>(t.y + t.h) / h;
            const float coords[8] = {uL, vT, uR, vT, uR, vB, uL, vB};
            std::copy(coords, coords + 8, particleTextCoord[r][c]);
            particleDL[PARTICLE_CELLS * r + c] = compileQuad(0.0f, 0.0f, 1.0f, 1.0f, uL, vT, uR, vB);
        }
}

// The multiplier burst's rows come in pairs over one row of pictures: as drawn, mirrored left to right, upside
// down, and both.
void buildEffectLists()
{
    const float w = static_cast<float>(effectsWidth), h = static_cast<float>(effectsHeight);
    for (int kind = 0; kind < EFFECT_KINDS; kind++) {
        const EffectSheetKind& k = EFFECT_SHEET[kind];
        const QuadOrigin o = EFFECT_QUAD_ORIGIN[kind];
        const float x0 = ZOOM * static_cast<float>(o.x), y0 = ZOOM * static_cast<float>(o.y);
        const float x1 = x0 + ZOOM * static_cast<float>(k.w), y1 = y0 + ZOOM * static_cast<float>(k.h);
        for (int r = 0; r < k.rows && r < EFFECT_ROWS; r++)
            for (int c = 0; c < k.columns && c < EFFECT_COLUMNS; c++) {
                const AtlasRect t = effectSheetCell(kind, r, c);
                float uL = static_cast<float>(t.x) / w, uR = static_cast<float>(t.x + t.w) / w;
                float vT = static_cast<float>(t.y) / h, vB = static_cast<float>(t.y + t.h) / h;
                if (kind == EFFECT_MULTIPLIERBURST) {
                    if ((r >> 1) & 1)
                        std::swap(uL, uR);
                    if ((r >> 2) & 1)
                        std::swap(vT, vB);
                }
                effectsDL[kind][r][c] = compileQuad(x0, y0, x1, y1, uL, vT, uR, vB);
            }
    }
}

// ---- drawing ----

// World units to whole screen units, truncated toward zero; the y one unit lower.
float screenX(float x, int camX) { return std::trunc(x * ZOOM * 0.25f) - static_cast<float>(camX); }
float screenY(float y, int camY) { return std::trunc(y * ZOOM * 0.25f) + 1.0f - static_cast<float>(camY); }

unsigned int effectList(const ParticleEffect& e)
{
    if (e.kind >= static_cast<uint32_t>(EFFECT_KINDS) || e.variant < 0 || e.variant >= EFFECT_ROWS || e.frame < 0 ||
        e.frame >= EFFECT_COLUMNS)
        return 0;
    return effectsDL[e.kind][e.variant][e.frame];
}

void drawEffects(int camX, int camY, bool checkpointFlashes)
{
    for (const ParticleEffect& e : effect) {
        if (e.life == 0 || (e.kind == EFFECT_CHECKPOINTFLASH) != checkpointFlashes)
            continue;
        const unsigned int list = effectList(e);
        if (!list)
            continue; // a frame beyond the built cells shows nothing
        GLDevice.glPushMatrix();
        GLDevice.glTranslatef(screenX(e.x, camX), screenY(e.y, camY), 0.0f);
        GLDevice.glCallList(list);
        GLDevice.glPopMatrix();
    }
}

bool drawnCell(const ParticleBit& b)
{
    return static_cast<uint32_t>(b.row) < static_cast<uint32_t>(PARTICLE_CELLS) &&
        static_cast<uint32_t>(b.column) < static_cast<uint32_t>(PARTICLE_CELLS);
}

void batchBit(const ParticleBit& b, int camX, int camY)
{
    const float x = screenX(b.x, camX), y = screenY(b.y, camY);
    const float s = static_cast<float>(b.size) * ZOOM;
    float* v = vertices + infoPartIndex;
    v[0] = x;
    v[1] = y;
    v[2] = x + s;
    v[3] = y;
    v[4] = x + s;
    v[5] = y + s;
    v[6] = x;
    v[7] = y + s;
    std::copy(particleTextCoord[b.row][b.column], particleTextCoord[b.row][b.column] + 8, textcoords + infoPartIndex);
    infoPartIndex += 8;
    numPartToRender += 6;
}

void drawBitList(const ParticleBit& b, int camX, int camY)
{
    const float s = static_cast<float>(b.size) * ZOOM;
    GLDevice.glPushMatrix();
    GLDevice.glTranslatef(screenX(b.x, camX), screenY(b.y, camY), 0.0f);
    GLDevice.glScalef(s, s, 0.0f);
    GLDevice.glCallList(particleDL[PARTICLE_CELLS * b.row + b.column]);
    GLDevice.glPopMatrix();
}

} // namespace

static constexpr const char* PARTICLE_PICTURE = "Content/LevelSpecific/particle_sheet0.png";
static constexpr const char* EFFECT_PICTURE = "Content/LevelSpecific/effect_sheet0.png";

void prefetchParticle()
{
    renderPrefetchImage("", PARTICLE_PICTURE);
    renderPrefetchImage("", EFFECT_PICTURE);
}

void initParticle()
{
    cleanupParticle();
    // 1. The batch: every quad's texture corners start as the unit square; two triangles per quad.
    for (uint32_t q = 0; q < static_cast<uint32_t>(PARTICLE_BATCH); q++) {
        const float corners[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
        std::copy(corners, corners + 8, textcoords + 8 * q);
        const uint32_t quad[6] = {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3};
        std::copy(quad, quad + 6, elements + 6 * q);
    }
    // 2. The particle sheet; its texels stay for the bonus levels, which put the normal picture back from them.
    int32_t tw, th;
    if (renderLoadImage(&particle, &particleWidth, &particleHeight, "", PARTICLE_PICTURE, &tw, &th))
        return;
    particleGL = renderMakeAtlasTexture(particle, tw, th);
    guestKeepTexture(GUEST_PARTICLE, particleGL, particle, tw, th);
    buildParticleLists();
    // 3. The effect sheet likewise.
    if (renderLoadImage(&effects, &effectsWidth, &effectsHeight, "", EFFECT_PICTURE, &tw, &th))
        return;
    effectsGL = renderMakeAtlasTexture(effects, tw, th);
    guestKeepTexture(GUEST_EFFECTS, effectsGL, effects, tw, th);
    buildEffectLists();
    // 4. Empty pools.
    clearParticle();
}

void clearParticle() { particlePoolsClear(); }

void cleanupParticle()
{
    for (auto& kind : effectsDL)
        for (auto& row : kind)
            for (unsigned int& list : row) {
                if (list)
                    GLDevice.glDeleteLists(list, 1);
                list = 0;
            }
    for (unsigned int& list : particleDL) {
        if (list)
            GLDevice.glDeleteLists(list, 1);
        list = 0;
    }
    guestKeepTexture(GUEST_EFFECTS, 0, nullptr, 0, 0);
    guestKeepTexture(GUEST_PARTICLE, 0, nullptr, 0, 0);
    if (effectsGL)
        GLDevice.glDeleteTextures(1, &effectsGL);
    if (particleGL)
        GLDevice.glDeleteTextures(1, &particleGL);
    effectsGL = particleGL = 0;
    free(effects);
    free(particle);
    effects = particle = nullptr;
    effectsWidth = effectsHeight = particleWidth = particleHeight = 0;
}

void addParticle(int type, AiAgent* agent, float x, float y, float vx, float vy)
{
    if (addParticleHook)
        addParticleHook(type, agent, x, y, vx, vy);
    const int32_t pool = takeBitPool(); // every call flips it, even one that spawns nothing
    if (static_cast<unsigned int>(type) >= static_cast<unsigned int>(PARTICLE_TYPES))
        return;
    const ParticleSpawn& s = SPAWNS[type];
    switch (s.what) {
    case SPAWN_NOTHING: break;
    case SPAWN_EMITTER: spawnEmitter(s, agent, x, y, vx, vy); break;
    case SPAWN_EFFECT: spawnEffect(s, x, y); break;
    case SPAWN_SHATTER: shatter(pool, x, y, vx, vy); break;
    case SPAWN_SPARKS: sparks(type, pool, x, y, vx, vy); break;
    case SPAWN_SPRAY: spray(pool, x, y, vx, vy); break;
    }
}

void doParticleAi()
{
    walkLiveSlots(emitter, liveEmitterSlots, [](ParticleEmitter& e, int32_t) {
        if (e.callback)
            e.callback(&e);
    });
    walkLiveSlots(effect, liveEffectSlots, [](ParticleEffect& e, int32_t) {
        if (e.callback)
            e.callback(&e);
    });
    stepBitPools();
}

void renderParticle(int camX, int camY)
{
    if (!effectsGL || !particleGL)
        return; // a sheet did not load: the run ends at the splash
    GLDevice.glBindTexture(GL_TEXTURE_2D, effectsGL);
    GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    infoPartIndex = 0;
    numPartToRender = 0;
    drawEffects(camX, camY, false);
    GLDevice.glBindTexture(GL_TEXTURE_2D, particleGL);
    // Both pools interleaved, bit1[0], bit2[0], bit1[1] ..., over the slots either pool may hold live.
    const bool batched = GLDevice.hasVertexArrays != 0;
    for (int32_t w = 0; w < SlotSet<BIT_POOL>::WORDS; w++) {
        for (uint64_t slots = liveBitSlots[0].word[w] | liveBitSlots[1].word[w]; slots != 0; slots &= slots - 1) {
            const int32_t i = w * 64 + __builtin_ctzll(slots);
            for (const ParticleBit* pool : {bit1, bit2}) {
                const ParticleBit& b = pool[i];
                if (b.life == 0 || !drawnCell(b))
                    continue;
                if (batched)
                    batchBit(b, camX, camY);
                else
                    drawBitList(b, camX, camY);
            }
        }
    }
    if (!batched || numPartToRender == 0)
        return;
    GLDevice.glEnableClientState(GL_VERTEX_ARRAY);
    GLDevice.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    GLDevice.glVertexPointer(2, GL_FLOAT, 0, vertices);
    GLDevice.glTexCoordPointer(2, GL_FLOAT, 0, textcoords);
    GLDevice.glDrawElements(GL_TRIANGLES, numPartToRender, GL_UNSIGNED_INT, elements);
    GLDevice.glDisableClientState(GL_VERTEX_ARRAY);
    GLDevice.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void renderCheckpointBlock(int camX, int camY)
{
    if (!effectsGL)
        return;
    GLDevice.glBindTexture(GL_TEXTURE_2D, effectsGL);
    GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    drawEffects(camX, camY, true);
}
