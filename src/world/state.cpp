// The simulation's state, described once. A new field of AiAgent gets its row in AGENT_FIELDS at its place in
// the hash's and the payload's order (a stored one with the range of values play leaves in it); a module's new
// step state gets its row in that module's list below, and a module with step state of its own gets a list and a
// line in STATE_MODULES.
#include "world/state.h"

#include "effects/particlepool.h"
#include "effects/score.h"
#include "render/camera.h"
#include "render/posteffects.h"
#include "render/tilemap.h"
#include "shell/gamestate.h"
#include "shell/random.h"
#include "shell/stats.h"
#include "tutorial/lessonstate.h"
#include "world/gib.h"
#include "world/girl.h"
#include "world/girllife.h"
#include "world/levelend.h"
#include "world/registry.h"
#include "world/snapshot.h"

#include <cstddef>
#include <type_traits>

namespace {

template <class T>
constexpr AgentField fieldRow(const char* name, size_t offset, FieldKind kind, uint8_t use,
                              FieldRange range = RANGE_NONE, double lo = 0.0, double hi = 0.0)
{
    constexpr bool isI32 = std::is_same_v<T, int32_t>;
    bool fits = kind == FIELD_F32 ? std::is_same_v<T, float>
        : kind == FIELD_AGENT     ? std::is_same_v<T, AiAgent*>
        : kind == FIELD_LIST      ? std::is_same_v<T, int32_t*>
        : kind == FIELD_SPARE     ? std::is_same_v<std::remove_extent_t<T>, int32_t> && use == 0
                                  : isI32;
    if (!fits)
        throw "the row's kind does not match the field's type"; // stops the build: the table is constant
    // A field of the payload without the values play leaves in it could not be checked when a file is read.
    const bool stored = (use & FIELD_CHECKPOINT) != 0;
    if (stored != (range != RANGE_NONE))
        throw "a stored field needs its range, and only a stored one has a range";
    if ((kind == FIELD_BYTE && range != RANGE_FLAG) || (kind == FIELD_AGENT && stored) != (range == RANGE_AGENT))
        throw "a byte is a flag, and a stored reference an agent";
    if ((range == RANGE_MAP_X || range == RANGE_MAP_Y) && kind != FIELD_F32)
        throw "a place is a float";
    if ((range == RANGE_VALUES || range == RANGE_LEVEL) && !(lo <= hi))
        throw "a range runs from its low end to its high end";
    return AgentField{name, static_cast<uint32_t>(offset), static_cast<uint32_t>(sizeof(T)), kind, use, range, lo, hi};
}

// The ends of the ranges that several fields share.
constexpr double COUNT = LEVEL_COUNT_LIMIT; // steps and blows counted up, at most one a step
// Units a step. The fastest that play moves anything is a blow in bullet time, 120 units, which a slowed step
// divides by the slowing to 480; this is eight times that.
constexpr double SPEED = 4096.0;
// A hit point, from its agent: both lie in the world.
constexpr double REACH = WORLD_LIMIT + 1.0;

} // namespace

#define FIELD_ROW(f, ...)                                                                                              \
    fieldRow<std::remove_reference_t<decltype(static_cast<AiAgent*>(nullptr)->f)>>(#f, offsetof(AiAgent, f),           \
                                                                                   __VA_ARGS__)
#define STORED (FIELD_STEP | FIELD_CHECKPOINT)
// Stored fields and their ranges.
#define I32(f, lo, hi) FIELD_ROW(f, FIELD_I32, STORED, RANGE_VALUES, lo, hi)
#define F32(f, lo, hi) FIELD_ROW(f, FIELD_F32, STORED, RANGE_VALUES, lo, hi)
#define I32_LEVEL(f, lo, hi) FIELD_ROW(f, FIELD_I32, STORED, RANGE_LEVEL, lo, hi)
#define I32_AS(f, range) FIELD_ROW(f, FIELD_I32, STORED, range)
#define F32_AS(f, range) FIELD_ROW(f, FIELD_F32, STORED, range)
#define BYTE(f) FIELD_ROW(f, FIELD_BYTE, STORED, RANGE_FLAG)
#define AGENT(f) FIELD_ROW(f, FIELD_AGENT, STORED, RANGE_AGENT)
// Step state the checkpoint payload leaves out: after a load these keep the values of the level's start.
#define I32_NOT_STORED(f) FIELD_ROW(f, FIELD_I32, FIELD_STEP)
#define F32_NOT_STORED(f) FIELD_ROW(f, FIELD_F32, FIELD_STEP)
#define AGENT_NOT_STORED(f) FIELD_ROW(f, FIELD_AGENT, FIELD_STEP)

// The ranges say what play leaves in each field, over every kind's use of it; the kinds' own modules set
// the values quoted.
constexpr AgentField AGENT_FIELDS[] = {
    BYTE(active),
    I32_AS(id, RANGE_BUILT),
    I32_AS(type, RANGE_BUILT),
    FIELD_ROW(spare, FIELD_SPARE, 0),
    AGENT(impaledOn),
    F32_AS(x, RANGE_MAP_X),
    F32_AS(y, RANGE_MAP_Y),
    F32_NOT_STORED(prevX),
    F32_NOT_STORED(prevY),
    // The list links and the cell are compared: the order of a cell's list is the order of every neighbour
    // search.
    AGENT_NOT_STORED(typeNext),
    AGENT_NOT_STORED(typePrev),
    AGENT_NOT_STORED(cellNext),
    AGENT_NOT_STORED(cellPrev),
    I32_NOT_STORED(cellX),
    I32_NOT_STORED(cellY),
    F32(vx, -SPEED, SPEED),
    F32(vy, -SPEED, SPEED),
    F32_NOT_STORED(prevVx),
    F32_NOT_STORED(prevVy),
    F32_NOT_STORED(angle),
    F32_NOT_STORED(jumpCut),
    // Built afresh within a step or a drawn frame (the drawing threads its visible list through it), so it says
    // nothing about the world between steps.
    FIELD_ROW(scratchNext, FIELD_AGENT, 0),
    FIELD_ROW(pathX, FIELD_LIST, 0),
    FIELD_ROW(pathY, FIELD_LIST, 0),
    AGENT(standingOn), // the checkpoint payload keeps it before pathIndex
    I32_AS(pathIndex, RANGE_WAYPOINT),
    I32_NOT_STORED(pathLen),
    // The object's own, or what play makes of it: 0 (an enemy that stops waiting), 2 (a spent one-shot switch),
    // 2 less (a dormant enemy woken), 5 (a spent splitter).
    I32_LEVEL(param, 0, 5),
    // The kind's movement values, which play never changes.
    F32_AS(maxSpeed, RANGE_BUILT),
    F32_AS(accel, RANGE_BUILT),
    F32_AS(decel, RANGE_BUILT),
    F32_AS(iceAccel, RANGE_BUILT),
    F32_AS(slideDecel, RANGE_BUILT),
    F32_AS(maxRiseSpeed, RANGE_BUILT),
    F32_AS(knockSpeed, RANGE_BUILT),
    F32_AS(jumpSpeed, RANGE_BUILT),
    F32_AS(maxFallSpeed, RANGE_BUILT),
    F32_AS(riseGravity, RANGE_BUILT),
    F32_AS(damping, RANGE_BUILT),
    I32(hitFrom, -1, 1),
    I32(kickPush, -3, 3),      // +-2 a side kick, +-3 an up kick; a saw's 1
    I32(hitState, 0, COUNT),   // 1, 100, and one more for each up attack on a kind that never clears it
    I32(dropFrames, 0, COUNT), // counted through a whole drop, however long
    I32(stunTimer, -15, 180),  // a bomber's fuse phases, a stretch's alertness
    I32(hurtTimer, -60, 30),   // a squidy's kick clock from -60, a guarded stretch's 30
    F32(hitX, -REACH, REACH),
    F32(hitY, -REACH, REACH),
    // The blood's velocity. A drop attack's rises by the hit point's height over the hurt box's centre and goes
    // sideways by 0.04 h / d^2 for a hit point h aside and d away from it, which a hit point all but on the centre
    // makes large.
    F32(hitVx, -REACH, REACH),
    F32(hitVy, -REACH, REACH),
    I32(hitCount, 0, COUNT),
    I32_NOT_STORED(dashMeter),
    AGENT_NOT_STORED(touchedSaw),
    BYTE(inAir),
    I32(jumpHold, 0, 8),    // 2 / GLOBAL_SPEED, which slows to 0.25
    I32(health, -100, 100), // down to -80 for a death on spikes
    I32(inputX, -1, 1),
    I32_LEVEL(inputY, -1, 1), // a blade door's starts as its object's parameter
    BYTE(inputAttack),
    BYTE(inputJump),
    BYTE(attackQueued),
    BYTE(jumpStarted),
    I32(moveX, -2, 2), // a raging ghost's commands count double
    I32(moveY, -2, 2),
    I32(attackHeld, 0, COUNT),
    I32(jumpFrames, 0, COUNT), // an air hit sets 100000 to end the lift
    I32(prevMoveX, -2, 2),
    I32(prevMoveY, -2, 2),
    I32(prevAttackHeld, 0, COUNT),
    I32(prevJumpFrames, 0, COUNT),
    I32_LEVEL(aiState, -60, 240), // a timer counts down from its period
    I32(aiCounter, -20, 150),
    I32(continueRequest, 0, COUNT),
    I32(action, 0, AN_ACTION_MAX - 1),
    I32_AS(facingRight, RANGE_FLAG),
    I32_AS(frame, RANGE_FRAME),
    I32_AS(frameTick, RANGE_TICKS),
    F32_AS(frameTimer, RANGE_TICKS),
    BYTE(lowCeiling),
    BYTE(touchCeiling),
    BYTE(inCeiling),
    BYTE(touchLeft),
    BYTE(inLeft),
    BYTE(touchRight),
    BYTE(inRight),
    BYTE(onFloor),
    BYTE(inFloor),
    BYTE(canWallSlide),
    BYTE(cornerSolid[0]),
    BYTE(cornerSolid[1]),
    BYTE(cornerSolid[2]),
    BYTE(cornerSolid[3]),
    BYTE(floorLeft),
    BYTE(floorRight),
    BYTE(onIce),
    BYTE(spikeLeft),
    BYTE(spikeRight),
    BYTE(spikeAbove),
    BYTE(spikeBelow),
    BYTE(prevCollision[0]),
    BYTE(prevCollision[1]),
    BYTE(prevCollision[2]),
    BYTE(prevCollision[3]),
    BYTE(prevCollision[4]),
    BYTE(prevCollision[5]),
    BYTE(prevCollision[6]),
    BYTE(prevCollision[7]),
    BYTE(prevCollision[8]),
    BYTE(prevCollision[9]),
    F32_NOT_STORED(spikeVx),
    F32_NOT_STORED(spikeVy),
    I32_NOT_STORED(chainCount),
    I32_NOT_STORED(dropHitCount),
    I32_NOT_STORED(scorePoints),
    I32_NOT_STORED(comboCount),
    F32_NOT_STORED(comboPulse),
    F32_NOT_STORED(ringBlockTime),
    I32_NOT_STORED(scoreTimer),
    I32_NOT_STORED(ringClear),
    I32_NOT_STORED(juggled),
    I32_NOT_STORED(inKindList),
};
const int32_t AGENT_FIELD_COUNT = static_cast<int32_t>(sizeof AGENT_FIELDS / sizeof AGENT_FIELDS[0]);
static_assert(agentFieldsCover(AGENT_FIELDS, sizeof AGENT_FIELDS / sizeof AGENT_FIELDS[0], sizeof(AiAgent)),
              "every field of AiAgent needs its row in AGENT_FIELDS");

#undef FIELD_ROW
#undef STORED
#undef I32
#undef F32
#undef I32_LEVEL
#undef I32_AS
#undef F32_AS
#undef BYTE
#undef AGENT
#undef I32_NOT_STORED
#undef F32_NOT_STORED
#undef AGENT_NOT_STORED

int32_t agentCheckpointRecordSize()
{
    int32_t size = 0;
    for (const AgentField& f : AGENT_FIELDS)
        if (f.use & FIELD_CHECKPOINT)
            size += checkpointFieldSize(f.kind);
    return size;
}

int32_t agentRefId(const AiAgent* r)
{
    if (!r)
        return -1;
    if (r == &checkpointAI)
        return -2;
    if (ais && r >= ais && r < ais + objLenCURRENT_LEVEL)
        return static_cast<int32_t>(r - ais);
    if (r >= gibs && r < gibs + MAX_GIBS)
        return -100 - static_cast<int32_t>(r - gibs);
    return -3;
}

// ---- each module's step state ----

namespace {

constexpr StateEntry value(const char* name, const int32_t& v) { return {name, STATE_I32, &v, 1, nullptr}; }
constexpr StateEntry value(const char* name, const float& v) { return {name, STATE_F32, &v, 1, nullptr}; }
constexpr StateEntry value(const char* name, const uint8_t& v) { return {name, STATE_U8, &v, 1, nullptr}; }
// Only a pointer global itself: an array of records must not decay into a pointer to a temporary.
template <class T, std::enable_if_t<std::is_same_v<T, AiAgent*>, int> = 0>
constexpr StateEntry value(const char* name, const T& v)
{
    return {name, STATE_AGENT, &v, 1, nullptr};
}
constexpr StateEntry value(const char* name, const AiAgent& v) { return {name, STATE_RECORDS, &v, 1, nullptr}; }
template <size_t N>
constexpr StateEntry value(const char* name, const int32_t (&v)[N])
{
    return {name, STATE_I32, v, static_cast<int32_t>(N), nullptr};
}
template <size_t N>
constexpr StateEntry value(const char* name, const float (&v)[N])
{
    return {name, STATE_F32, v, static_cast<int32_t>(N), nullptr};
}
template <size_t N>
constexpr StateEntry value(const char* name, AiAgent* const (&v)[N])
{
    return {name, STATE_AGENT, v, static_cast<int32_t>(N), nullptr};
}
template <size_t N>
constexpr StateEntry value(const char* name, const AiAgent (&v)[N])
{
    return {name, STATE_RECORDS, v, static_cast<int32_t>(N), nullptr};
}
// The global named as written.
#define STATE(v) value(#v, v)

// One of the level's arrays of objLenCURRENT_LEVEL records.
template <AiAgent* const* records>
const void* levelRecords(int32_t* n)
{
    *n = objLenCURRENT_LEVEL;
    return *records;
}

const StateEntry RANDOM[] = {STATE(Rindex)};

const StateEntry SLOW_MOTION[] = {STATE(GLOBAL_SPEED), STATE(GLOBAL_SPEED_TIMER), STATE(GLOBAL_ACCEL)};

// What the girl's step keeps between steps outside her record.
const StateEntry GIRL[] = {
    STATE(GIRL_DRAW_DASH), STATE(GIRL_INVINSIBLE),           STATE(GIRL_ANIMDONE), STATE(GIRL_SHOW_CP_BLOCKED),
    STATE(HurtPulse),      STATE(THERE_IS_A_GUY_IN_THE_AIR), STATE(girlOldHealth), STATE(old_goX_index),
    STATE(old_goX),        STATE(EF_ring_block_pos),
};

// The camera step's simulation fields: the enemies read timeInDash, the power motes home in on the view.
const StateEntry CAMERA[] = {
    STATE(timeInDash),
    STATE(dashLength),
    STATE(dashIndex),
    STATE(cameraPosition),
    STATE(cameraPrePosition),
    STATE(cameraVelocity),
    STATE(cameraLookHorDistance),
    STATE(cameraLookVertDistance),
    STATE(camRstXVal),
    STATE(camRstYVal),
    STATE(cameraLookTime),
    STATE(girlAIOldAction),
};

// The screen-effect clocks that advance once per step and the positions the world writes: the stretch rides
// the ripple, whose rate the swirl, the ring and the explosion share; the checkpoint commit moves the marker to the
// ring. The flame and the grade advance per drawn frame and are drawing's alone.
const StateEntry SCREEN_EFFECTS[] = {
    STATE(EF_ripple_timer),     STATE(EF_ripple_size),         STATE(EF_ripple_actual_pos),
    STATE(EF_ring_timer),       STATE(EF_ring_actual_pos),     STATE(EF_swirl_timer),
    STATE(EF_swirl_actual_pos), STATE(EF_explosion_timer),     STATE(EF_explosion_actual_pos),
    STATE(EF_teleport_timer),   STATE(EF_teleport_actual_pos), STATE(EF_INTERNAL_timer_rate),
};

// The meter's shown level catches up in the HUD's step, and the power motes home in on it.
const StateEntry SCORE[] = {STATE(CURRENT_SCORE), STATE(GIRL_POWER), STATE(GIRL_POWER_DISPLAY)};

const StateEntry SNAPSHOTS[] = {STATE(PreBackup_CURRENT_SCORE), STATE(Backup_CURRENT_SCORE), STATE(CHECKPOINT_FLAG)};

// The statistics the world reads back: a death continues only after a checkpoint, and the combo badges are
// awarded as the best combo rises.
const StateEntry STATISTICS[] = {STATE(ST_NUM_SAVES), STATE(ST_NUM_DEATHS), STATE(ST_MAX_COMBO)};

// The kind lists' heads: their order is the order every kind's agents act in. The swing serials and the marks of
// whom each swing has struck.
const StateEntry REGISTRY[] = {
    STATE(aiTypeHead),
    {"AttackNum", STATE_I32, nullptr, 0,
     [](int32_t* n) -> const void* {
         *n = objLenCURRENT_LEVEL;
         return AttackNum;
     }},
    // Only the rows and columns of the level's agents: no id reaches past them.
    {"AttackHitBy", STATE_I32, nullptr, 0,
     [](int32_t* n) -> const void* {
         *n = objLenCURRENT_LEVEL;
         return &AttackHitBy[0][0];
     },
     MAX_AGENTS},
};

const StateEntry AGENTS[] = {
    STATE(objLenCURRENT_LEVEL),
    STATE(girlAI),
    {"ais", STATE_RECORDS, nullptr, 0, levelRecords<&ais>},
    {"aisBackup", STATE_RECORDS, nullptr, 0, levelRecords<&aisBackup>},
    {"aisPreBackup", STATE_RECORDS, nullptr, 0, levelRecords<&aisPreBackup>},
    STATE(checkpointAI),
    STATE(dashChecker),
};

const StateEntry GIBS[] = {STATE(gibs), STATE(gibIndex)};

const StateEntry LEVEL_END[] = {STATE(levelEnded)};

// The running lesson's state machine, which steers the girl during its demonstrations.
const StateEntry LESSON[] = {
    STATE(TUTORIAL_PLAYBACK), STATE(TUTORIAL_STATE),
    STATE(TUTORIAL_MESSAGE),  STATE(tutorial_timer),
    STATE(tutorial_failures), STATE(oldAccept),
    STATE(oldEscape),         STATE(oldHealth),
    STATE(oldStretchTime),    STATE(tutorialEndRequested),
};

// The tile picture layer, which blood stains raise.
const StateEntry STAINS[] = {
    {"mapGraphical", STATE_I32, nullptr, 0,
     [](int32_t* n) -> const void* {
         *n = mapGraphical && TILEMAP_X > 0 && TILEMAP_Y > 0 ? TILEMAP_X * TILEMAP_Y : 0;
         return mapGraphical;
     }},
};

// One field of every record of a pool, as an array whose elements lie a record apart.
template <class Record, class Field, size_t N>
StateEntry poolField(const char* name, const Record (&pool)[N], Field Record::*field)
{
    constexpr StateKind kind = std::is_same_v<Field, float> ? STATE_F32
        : std::is_same_v<Field, AiAgent*>                   ? STATE_AGENT
                                                            : STATE_I32;
    static_assert(kind != STATE_I32 || sizeof(Field) == 4, "a pool field is 32 bits or an agent");
    return {name, kind, &(pool[0].*field), static_cast<int32_t>(N), nullptr, 0, static_cast<int32_t>(sizeof(Record))};
}
#define POOL_FIELD(pool, field) poolField(#pool "." #field, pool, &std::remove_reference_t<decltype(pool[0])>::field)

// The particle pools: the bits stain the tiles and the emitters draw from the random table. The routines are
// not listed: each changes only together with the kind beside it.
const StateEntry PARTICLES[] = {
    STATE(indexEmitter),
    STATE(indexEffect),
    STATE(indexBit1),
    STATE(indexBit2),
    STATE(bitSwitch),
    STATE(EMIT),
    STATE(skip),
    STATE(oldMultiBurst),
    POOL_FIELD(emitter, life),
    POOL_FIELD(emitter, emitterKind),
    POOL_FIELD(emitter, x),
    POOL_FIELD(emitter, y),
    POOL_FIELD(emitter, vx),
    POOL_FIELD(emitter, vy),
    POOL_FIELD(emitter, agent),
    POOL_FIELD(emitter, speedless),
    POOL_FIELD(effect, life),
    POOL_FIELD(effect, kind),
    POOL_FIELD(effect, frame),
    POOL_FIELD(effect, x),
    POOL_FIELD(effect, y),
    POOL_FIELD(effect, variant),
    POOL_FIELD(bit1, life),
    POOL_FIELD(bit1, bitType),
    POOL_FIELD(bit1, column),
    POOL_FIELD(bit1, size),
    POOL_FIELD(bit1, x),
    POOL_FIELD(bit1, y),
    POOL_FIELD(bit1, vx),
    POOL_FIELD(bit1, vy),
    POOL_FIELD(bit1, row),
    POOL_FIELD(bit1, otherPool),
    POOL_FIELD(bit2, life),
    POOL_FIELD(bit2, bitType),
    POOL_FIELD(bit2, column),
    POOL_FIELD(bit2, size),
    POOL_FIELD(bit2, x),
    POOL_FIELD(bit2, y),
    POOL_FIELD(bit2, vx),
    POOL_FIELD(bit2, vy),
    POOL_FIELD(bit2, row),
    POOL_FIELD(bit2, otherPool),
};

// The pop-ups bank into the score after their delay, and the motes fly to the meter and fill it.
const StateEntry POPUPS[] = {
    STATE(GIRL_POWER_OUTSTANDING),
    STATE(GIRL_POWER_METER_PULSE),
    POOL_FIELD(sc, points),
    POOL_FIELD(sc, multiplier),
    POOL_FIELD(sc, timer),
    POOL_FIELD(sc, shown),
    POOL_FIELD(sc, envKill),
    POOL_FIELD(sc, x),
    POOL_FIELD(sc, y),
    POOL_FIELD(sc, burst),
    POOL_FIELD(gmp, x),
    POOL_FIELD(gmp, y),
    POOL_FIELD(gmp, vx),
    POOL_FIELD(gmp, vy),
    POOL_FIELD(gmp, value),
    POOL_FIELD(gmp, state),
};

#undef POOL_FIELD
#undef STATE

template <size_t N>
constexpr StateModule module(const char* name, const StateEntry (&entries)[N])
{
    return {name, entries, static_cast<int32_t>(N)};
}

} // namespace

const StateModule STATE_MODULES[] = {
    module("random", RANDOM),
    module("slow motion", SLOW_MOTION),
    module("girl", GIRL),
    module("camera", CAMERA),
    module("screen effects", SCREEN_EFFECTS),
    module("score", SCORE),
    module("score pop-ups", POPUPS),
    module("snapshots", SNAPSHOTS),
    module("statistics", STATISTICS),
    module("registry", REGISTRY),
    module("agents", AGENTS),
    module("gibs", GIBS),
    module("level end", LEVEL_END),
    module("lesson", LESSON),
    module("stains", STAINS),
    module("particles", PARTICLES),
};
const int32_t STATE_MODULE_COUNT = static_cast<int32_t>(sizeof STATE_MODULES / sizeof STATE_MODULES[0]);
