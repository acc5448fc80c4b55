// The simulation's state, described once. A new field of AiAgent gets its row in AGENT_FIELDS at its place in
// the record; a module's new step state gets its row in that module's list below, and a module with step state
// of its own gets a list and a line in STATE_MODULES.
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
constexpr AgentField fieldRow(const char* name, size_t offset, FieldKind kind, uint8_t use)
{
    constexpr bool isI32 = std::is_same_v<T, int32_t>;
    bool fits = kind == FIELD_F32 ? std::is_same_v<T, float>
        : kind == FIELD_AGENT     ? std::is_same_v<T, AiAgent*>
        : kind == FIELD_LIST      ? std::is_same_v<T, int32_t*>
        : kind == FIELD_SPARE     ? isI32 && use == 0
                                  : isI32;
    if (!fits)
        throw "the row's kind does not match the field's type"; // stops the build: the table is constant
    return AgentField{name, static_cast<uint32_t>(offset), static_cast<uint32_t>(sizeof(T)), kind, use};
}

} // namespace

#define FIELD_ROW(f, kind, use)                                                                                        \
    fieldRow<std::remove_reference_t<decltype(static_cast<AiAgent*>(nullptr)->f)>>(#f, offsetof(AiAgent, f), kind, use)
#define I32(f) FIELD_ROW(f, FIELD_I32, FIELD_STEP | FIELD_CHECKPOINT)
#define F32(f) FIELD_ROW(f, FIELD_F32, FIELD_STEP | FIELD_CHECKPOINT)
#define BYTE(f) FIELD_ROW(f, FIELD_BYTE, FIELD_STEP | FIELD_CHECKPOINT)
#define AGENT(f) FIELD_ROW(f, FIELD_AGENT, FIELD_STEP | FIELD_CHECKPOINT)
// Step state the checkpoint payload leaves out: after a load these keep the values of the level's start.
#define I32_NOT_STORED(f) FIELD_ROW(f, FIELD_I32, FIELD_STEP)
#define F32_NOT_STORED(f) FIELD_ROW(f, FIELD_F32, FIELD_STEP)
#define AGENT_NOT_STORED(f) FIELD_ROW(f, FIELD_AGENT, FIELD_STEP)

constexpr AgentField AGENT_FIELDS[] = {
    BYTE(active),
    I32(id),
    I32(type),
    FIELD_ROW(spare, FIELD_SPARE, 0),
    AGENT(impaledOn),
    F32(x),
    F32(y),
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
    F32(vx),
    F32(vy),
    F32_NOT_STORED(prevVx),
    F32_NOT_STORED(prevVy),
    F32_NOT_STORED(angle),
    F32_NOT_STORED(jumpCut),
    // Built afresh within a step or a drawn frame (the drawing threads its visible list through it), so it says
    // nothing about the world between steps.
    FIELD_ROW(scratchNext, FIELD_AGENT, 0),
    FIELD_ROW(pathX, FIELD_LIST, 0),
    FIELD_ROW(pathY, FIELD_LIST, 0),
    AGENT(standingOn), // the checkpoint payload keeps it before pathIndex, though the record has it after pathLen
    I32(pathIndex),
    I32_NOT_STORED(pathLen),
    I32(param),
    F32(maxSpeed),
    F32(accel),
    F32(decel),
    F32(iceAccel),
    F32(slideDecel),
    F32(maxRiseSpeed),
    F32(knockSpeed),
    F32(jumpSpeed),
    F32(maxFallSpeed),
    F32(riseGravity),
    F32(damping),
    I32(hitFrom),
    I32(kickPush),
    I32(hitState),
    I32(dropFrames),
    I32(stunTimer),
    I32(hurtTimer),
    F32(hitX),
    F32(hitY),
    F32(hitVx),
    F32(hitVy),
    I32(hitCount),
    I32_NOT_STORED(dashMeter),
    AGENT_NOT_STORED(touchedSaw),
    BYTE(inAir),
    I32(jumpHold),
    I32(health),
    I32(inputX),
    I32(inputY),
    BYTE(inputAttack),
    BYTE(inputJump),
    BYTE(attackQueued),
    BYTE(jumpStarted),
    I32(moveX),
    I32(moveY),
    I32(attackHeld),
    I32(jumpFrames),
    I32(prevMoveX),
    I32(prevMoveY),
    I32(prevAttackHeld),
    I32(prevJumpFrames),
    I32(aiState),
    I32(aiCounter),
    I32(continueRequest),
    I32(action),
    I32(facingRight),
    I32(frame),
    I32(frameTick),
    F32(frameTimer),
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
              "every field of AiAgent needs its row in AGENT_FIELDS, at its place in the record");

#undef FIELD_ROW
#undef I32
#undef F32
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
