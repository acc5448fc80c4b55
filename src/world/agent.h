// The agent record shared by every kind of thing that lives in a level, its kinds, actions and kind masks.
#pragma once
#include <cstddef>
#include <cstdint>

// A level holds at most this many agents: `id` indexes AttackNum and AttackHitBy.
constexpr int MAX_AGENTS = 2048;

// The kind of an agent. The value is the index of its kind list, of the first 27 frame types, and the number
// stored in object files and checkpoint payloads, so the numbers are fixed.
enum AiType : int32_t {
    AI_GIRL = 0,
    AI_STRETCH = 1,
    AI_SPIKEBLOB = 2,
    AI_KIND3 = 3,
    AI_SAW = 4,
    AI_SPEAR = 5,
    AI_PLATFORM = 6,
    AI_PAGE = 7,
    AI_CHECKPOINT = 8,
    AI_KIND9 = 9,
    AI_LEVELEND = 10,
    AI_SQUIDY = 11,
    AI_DOOR = 12,
    AI_FSWITCH = 13,
    AI_WSWITCH = 14,
    AI_VBLADEDOOR = 15,
    AI_HLBLADEDOOR = 16,
    AI_HRBLADEDOOR = 17,
    AI_BBUBBLE = 18,
    AI_BOMBER = 19,
    AI_STABBY = 20,
    AI_GHOST = 21,
    AI_TIMER = 22,
    AI_TRIGGER = 23,
    AI_HORIZON = 24,
    AI_SPLITTER = 25,
    AI_GIB = 26,
};
constexpr int AI_TYPE_COUNT = 27;

// Animations: one numbering for all kinds, so like animations share a number; second index of the frame table.
enum AnAction : int32_t {
    AN_SETUP = 0, // set-up action of AI_KIND3
    AN_IDLE = 1,
    AN_WALK = 2,
    AN_RUN = 3,
    AN_JUMP = 4,
    AN_JUMP_RISE = 5,
    AN_JUMP_LOOP = 6,
    AN_JUMP_APEX = 7,
    AN_FALL = 8,
    AN_LAND = 9,
    AN_SKID = 10,
    AN_WALL_CLING = 11,
    AN_WALL_SLIDE = 12,
    AN_WALLJUMP = 13,
    AN_WALLJUMP_START = 14,
    AN_WALL_GRAB = 15,
    AN_CROUCH_DOWN = 16,
    AN_CROUCH = 17,
    AN_STAND_UP = 18,
    AN_SLIDE_START = 19,
    AN_SLIDE = 20,
    AN_SLIDE_END = 21,
    AN_PUNCH_1 = 22,
    AN_PUNCH_2 = 23, // also a switch's first lever position
    AN_PUNCH_3 = 24, // also a switch's second lever position
    AN_PUNCH_RECOVER_1 = 25,
    AN_PUNCH_RECOVER_2 = 26,
    AN_PUNCH_RECOVER_3 = 27,
    AN_KICK_WINDUP = 28,
    AN_UNUSED_29 = 29,
    AN_SIDE_KICK = 30,
    AN_UP_KICK = 31,
    AN_LOW_PUNCH_1 = 32,
    AN_LOW_PUNCH_2 = 33,
    AN_LOW_PUNCH_3 = 34,
    AN_LOW_RECOVER_1 = 35,
    AN_LOW_RECOVER_2 = 36,
    AN_LOOK_UP = 37,
    AN_ATTACK_UP = 38,
    AN_DROP_ATTACK = 39,
    AN_SLIP = 40,
    AN_HURT = 41,
    AN_HURT_AIR = 42,
    AN_HURT_AIR_ALT = 43,
    AN_DAZED = 44,
    AN_GUARD = 45,
    AN_DIE = 46,
    AN_SPEAR = 47,
    AN_IMPALED = 48,
    AN_AIR_ATTACK_1 = 49,
    AN_AIR_ATTACK_2 = 50,
    AN_AIR_ATTACK_3 = 51,
    AN_AIR_RECOVER_1 = 52,
    AN_AIR_RECOVER_2 = 53,
    AN_ICE_SKID = 54,
    // Picture rows of the girl's dash trail only; no agent is ever set to them.
    AN_TRAIL_PUNCH_1 = 55,
    AN_TRAIL_PUNCH_2 = 56,
    AN_TRAIL_PUNCH_3 = 57,
    AN_TRAIL_DROP = 58,
    AN_TRAIL_FALL = 59,
    AN_SAVE_START = 60,
    AN_SAVE_RING = 61,
    AN_SAVE_DONE = 62,
    AN_DIE_SPIKE_UP = 63,
    AN_DIE_FLOOR = 64,
    AN_DIE_WALL_L = 65,
    AN_DIE_WALL_R = 66,
    AN_TITLE_POSE = 67,
    AN_APPEAR = 68,
    AN_DIE_HIT = 69,
    AN_DIE_FALL = 70,
    AN_DIE_REST = 71,
    AN_GUARD_HIGH = 72,
};
constexpr int AN_ACTION_MAX = 73;

// The 21 collision flags in their fixed order (the order of the checkpoint payload). The first ten are the ones
// copied into prevCollision before a placement and put back when it is undone.
enum CollisionFlag : int {
    COLLISION_LOW_CEILING = 0,
    COLLISION_TOUCH_CEILING,
    COLLISION_IN_CEILING,
    COLLISION_TOUCH_LEFT,
    COLLISION_IN_LEFT,
    COLLISION_TOUCH_RIGHT,
    COLLISION_IN_RIGHT,
    COLLISION_ON_FLOOR,
    COLLISION_IN_FLOOR,
    COLLISION_CAN_WALL_SLIDE,
    COLLISION_CORNER_TL,
    COLLISION_CORNER_TR,
    COLLISION_CORNER_BL,
    COLLISION_CORNER_BR,
    COLLISION_FLOOR_LEFT,
    COLLISION_FLOOR_RIGHT,
    COLLISION_ON_ICE,
    COLLISION_SPIKE_LEFT,
    COLLISION_SPIKE_RIGHT,
    COLLISION_SPIKE_ABOVE,
    COLLISION_SPIKE_BELOW,
};
constexpr int COLLISION_FLAG_COUNT = 21;
constexpr int PREV_COLLISION_COUNT = 10;

// Index of cornerSolid.
enum Corner : int { CORNER_TOP_LEFT = 0, CORNER_TOP_RIGHT = 1, CORNER_BOTTOM_LEFT = 2, CORNER_BOTTOM_RIGHT = 3 };

// One record for every kind. Flags are i32 holding 0 or 1; pointers to other agents are non-owning and point
// into `ais` (or at checkpointAI). Per-kind reuse of fields is described by each kind's module. Every field has
// its row in the field table (world/state.cpp), which the world hash and the checkpoint payload walk in the
// table's own order, so the record lays its fields out for the steps alone; the build fails while a field lacks
// its row.
//
// A record is aligned to a cache line, and its first line holds what a neighbour search reads of the agents it
// passes over: the body box's inputs (position, kind, action, frame, facing), the health and id its tests read,
// and the links it follows or writes. The second holds the rest of what most steps read before they reach the
// kind's own fields. Nothing reads the record's bytes in order, but the 21 collision flags stay one run.
struct alignas(64) AiAgent {
    // What a neighbour search reads: one cache line.
    float x, y;
    int32_t type;
    int32_t action;
    int32_t frame;
    int32_t facingRight;
    int32_t health;
    int32_t id;
    AiAgent* scratchNext;
    AiAgent* cellNext;
    AiAgent* cellPrev;
    int32_t cellX, cellY;

    // What most steps read first: the second line.
    int32_t active;
    // Set while the agent is linked into its kind list, so that removing it twice cannot corrupt the list.
    int32_t inKindList;
    AiAgent* typeNext;
    AiAgent* typePrev;
    AiAgent* standingOn;
    AiAgent* impaledOn;
    float vx, vy;
    float prevX, prevY;
    int32_t frameTick;
    float frameTimer;

    AiAgent* touchedSaw;
    int32_t* pathX; // borrowed from the loaded object set (blade doors: their home x)
    int32_t* pathY;
    float prevVx, prevVy;
    float angle;
    float jumpCut;
    int32_t pathIndex;
    int32_t pathLen;
    int32_t param;
    float maxSpeed;
    float accel;
    float decel;
    float iceAccel;
    float slideDecel;
    float maxRiseSpeed;
    float knockSpeed;
    float jumpSpeed;
    float maxFallSpeed;
    float riseGravity; // while rising; falling gravity is the constant 0.75
    float damping;
    int32_t hitFrom;
    int32_t kickPush;
    int32_t hitState;
    int32_t dropFrames;
    int32_t stunTimer;
    int32_t hurtTimer;
    float hitX, hitY;
    float hitVx, hitVy;
    int32_t hitCount;
    int32_t inAir;
    int32_t jumpHold;
    int32_t inputX;
    int32_t inputY;
    int32_t inputAttack;
    int32_t inputJump;
    int32_t attackQueued;
    int32_t jumpStarted;
    int32_t moveX, moveY;
    int32_t attackHeld;
    int32_t jumpFrames;
    int32_t prevMoveX, prevMoveY;
    int32_t prevAttackHeld;
    int32_t prevJumpFrames;
    int32_t aiState;
    int32_t aiCounter;
    int32_t continueRequest;

    // The 21 collision flags, rewritten by every tile-collision test.
    int32_t lowCeiling;
    int32_t touchCeiling;
    int32_t inCeiling;
    int32_t touchLeft;
    int32_t inLeft;
    int32_t touchRight;
    int32_t inRight;
    int32_t onFloor;
    int32_t inFloor;
    int32_t canWallSlide;
    int32_t cornerSolid[4]; // indexed by Corner
    int32_t floorLeft;
    int32_t floorRight;
    int32_t onIce;
    int32_t spikeLeft;
    int32_t spikeRight;
    int32_t spikeAbove;
    int32_t spikeBelow;
    int32_t prevCollision[PREV_COLLISION_COUNT]; // lowCeiling .. canWallSlide before the placement

    float spikeVx, spikeVy;
    int32_t chainCount;
    int32_t dropHitCount;
    int32_t scorePoints;
    int32_t comboCount;
    float comboPulse;
    float ringBlockTime;
    int32_t scoreTimer;
    int32_t ringClear;
    int32_t juggled;
    int32_t dashMeter;

    int32_t spare[15]; // unused; it fills the last cache line, so the field table can account for every byte
};
static_assert(sizeof(AiAgent) == 9 * 64, "the record is whole cache lines, with no padding the fields leave");
static_assert(offsetof(AiAgent, active) == 64, "what a neighbour search reads fills the record's first line");

// 1 for an agent facing right, -1 facing left.
inline float facingSign(const AiAgent* a) { return a->facingRight ? 1.0f : -1.0f; }

// The collision flag k (a CollisionFlag) of an agent.
inline int32_t* collisionFlag(AiAgent* a, int k)
{
    switch (k) {
    case COLLISION_LOW_CEILING: return &a->lowCeiling;
    case COLLISION_TOUCH_CEILING: return &a->touchCeiling;
    case COLLISION_IN_CEILING: return &a->inCeiling;
    case COLLISION_TOUCH_LEFT: return &a->touchLeft;
    case COLLISION_IN_LEFT: return &a->inLeft;
    case COLLISION_TOUCH_RIGHT: return &a->touchRight;
    case COLLISION_IN_RIGHT: return &a->inRight;
    case COLLISION_ON_FLOOR: return &a->onFloor;
    case COLLISION_IN_FLOOR: return &a->inFloor;
    case COLLISION_CAN_WALL_SLIDE: return &a->canWallSlide;
    case COLLISION_CORNER_TL: return &a->cornerSolid[CORNER_TOP_LEFT];
    case COLLISION_CORNER_TR: return &a->cornerSolid[CORNER_TOP_RIGHT];
    case COLLISION_CORNER_BL: return &a->cornerSolid[CORNER_BOTTOM_LEFT];
    case COLLISION_CORNER_BR: return &a->cornerSolid[CORNER_BOTTOM_RIGHT];
    case COLLISION_FLOOR_LEFT: return &a->floorLeft;
    case COLLISION_FLOOR_RIGHT: return &a->floorRight;
    case COLLISION_ON_ICE: return &a->onIce;
    case COLLISION_SPIKE_LEFT: return &a->spikeLeft;
    case COLLISION_SPIKE_RIGHT: return &a->spikeRight;
    case COLLISION_SPIKE_ABOVE: return &a->spikeAbove;
    default: return &a->spikeBelow;
    }
}

// Copies the first ten collision flags into prevCollision (taken at the start of a moving agent's step).
inline void saveCollisionFlags(AiAgent* a)
{
    for (int k = 0; k < PREV_COLLISION_COUNT; k++)
        a->prevCollision[k] = *collisionFlag(a, k);
}

// Puts the first ten collision flags back from prevCollision (an undone placement).
inline void restoreCollisionFlags(AiAgent* a)
{
    for (int k = 0; k < PREV_COLLISION_COUNT; k++)
        *collisionFlag(a, k) = a->prevCollision[k];
}

// Kind masks: bit k stands for AiType k.
constexpr uint32_t AI_MASK_NOT_ATTACKABLE = 0x2C401F0;      // 4 5 6 7 8 18 22 23 25
constexpr uint32_t AI_MASK_NOT_HITTABLE = 0x2C701F0;        // the above and 16 17
constexpr uint32_t AI_MASK_ENEMY_BODY = 0x180802;           // 1 11 19 20
constexpr uint32_t AI_MASK_ENEMY_BODY_WIDE = 0x18080E;      // the above and 2 3
constexpr uint32_t AI_MASK_BLADE_VICTIM = 0x180807;         // 0 1 2 11 19 20
constexpr uint32_t AI_MASK_DOOR_SOLID = 0x39000;            // 12 15 16 17
constexpr uint32_t AI_MASK_PLATFORM_RIDER = 0x18000F;       // 0 1 2 3 19 20
constexpr uint32_t AI_MASK_RING_BLOCKER = 0x380806;         // 1 2 11 19 20 21
constexpr uint32_t AI_MASK_SIGNAL_TOGGLE = 0x283E000;       // 13 14 15 16 17 23 25 (switches, triggers)
constexpr uint32_t AI_MASK_SIGNAL_TOGGLE_RELAY = 0x2C3E000; // the above and 22 (timers, splitters)
constexpr uint32_t AI_MASK_SIGNAL_START = 0x400050;         // 4 6 22
constexpr uint32_t AI_MASK_HUMANOID = 0x180003;             // 0 1 19 20

// Whether a kind is in a mask: a type outside 0..31 is in none.
constexpr bool typeInMask(int32_t type, uint32_t mask)
{
    return static_cast<uint32_t>(type) < 32u && ((mask >> static_cast<uint32_t>(type)) & 1u) != 0;
}

// The agents of the current level and the records kept beside them.
extern AiAgent* ais;          // objLenCURRENT_LEVEL records, index = id
extern AiAgent* aisBackup;    // the restore point
extern AiAgent* aisPreBackup; // taken when the checkpoint ring starts
extern int32_t objLenCURRENT_LEVEL;
extern AiAgent* girlAI;
extern AiAgent checkpointAI; // the live checkpoint marker, outside ais and every list
extern AiAgent dashChecker;  // the girl in AN_DROP_ATTACK, probing the floor below her
// What an agent's step may go back to: the agent being executed as its step began.
struct AgentUndo {
    float x, y, vx, vy;
    int32_t action, facingRight, frame, frameTick;
    float frameTimer;
    int32_t onFloor;
};
extern AgentUndo old; // the agent being executed, for undoing its move
inline AgentUndo agentUndoOf(const AiAgent* a)
{
    return AgentUndo{a->x,           a->y,     a->vx,        a->vy,         a->action,
                     a->facingRight, a->frame, a->frameTick, a->frameTimer, a->onFloor};
}
