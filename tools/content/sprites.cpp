// The demo's sprite frames. Frame counts and durations are gameplay: a jump takes off when its take-off
// animation ends, a wall grab holds for its animation and an attack strikes on its frames, so the counts are
// the fewest the world code reads and the durations keep the game brisk.
#include "content/sprites.h"

#include "content/spriteart.h"
#include "render/guestsets.h"
#include "world/agent.h"

namespace {

// Attack boxes, as the facing-left x pair and the y pair; the facing-right pair is their mirror about the
// line 2 units right of the agent, as the picture is.
enum Strike : uint8_t {
    NO_STRIKE,
    STRIKE_PUNCH, // the girl's standing and air punches
    STRIKE_LOW,   // crouching punches
    STRIKE_SIDE_KICK,
    STRIKE_UP_KICK,
    STRIKE_UP,        // the girl's up attack, above her head
    STRIKE_DROP,      // the girl's drop attack, under her feet
    STRIKE_REACH,     // the stretch's level strike at head height: a crouching girl is under it
    STRIKE_REACH_LOW, // the stretch's low strike at foot height: a jump clears it
    STRIKE_COUNTER,   // the stretch's short counter punch
    STRIKE_SPIKES,    // the spikeblob's spikes, straight up
    STRIKE_THRUST,    // the stabby's thrust
    STRIKE_STAB_DROP, // the stabby falling spear-first
    STRIKE_SWIPE,     // the ghost's swipe
    STRIKE_DASH,      // the squidy's dash
    STRIKE_SPEAR_TIP, // a spear's point: who comes down on it is impaled
    STRIKE_BLADE,     // a shutting blade door's edge
    STRIKE_COUNT
};

struct StrikeBox {
    int16_t x0, x1, y0, y1;
};

constexpr StrikeBox STRIKE_BOXES[STRIKE_COUNT] = {
    {0, -1, 0, -1},        // none
    {-52, -10, -80, -36},  // punch
    {-52, -10, -44, -6},   // low punch
    {-56, -10, -64, -20},  // side kick
    {-44, -6, -110, -50},  // up kick
    {-28, 24, -150, -70},  // up attack
    {-18, 18, -30, 12},    // drop attack
    {-120, -10, -95, -62}, // stretch level strike
    {-120, -10, -30, 0},   // stretch low strike
    {-64, -10, -90, -30},  // stretch counter
    {-20, 20, -100, -28},  // spikeblob spikes
    {-64, -10, -70, -40},  // stabby thrust
    {-10, 10, -20, 16},    // stabby drop
    {-60, 20, -80, -10},   // ghost swipe
    {-30, 30, -44, 4},     // squidy dash
    {-6, 6, -95, -80},     // spear tip
    {-30, 30, -24, 0},     // blade edge
};

FrameBoxData mirroredBox(int x0, int x1, int y0, int y1)
{
    FrameBoxData b;
    b.present = 1;
    b.leftX0 = x0;
    b.leftX1 = x1;
    b.rightX0 = 4 - x1;
    b.rightX1 = 4 - x0;
    b.y0 = y0;
    b.y1 = y1;
    return b;
}

// The body of each kind and where its picture hangs from the agent. Humanoids (girl, stretch, bomber, stabby) are
// 24 x 95 units standing and 24 x 55 crouched, the picture's top-left 6 texels ahead of the agent and 24 above its
// feet (26 for the stretch, a head taller). How large each picture is and what it shows is the art's
// (spriteart.cpp): the offsets and boxes here are what the world plays.
struct KindShape {
    int8_t offX, offY;      // picture's top-left from the agent, texels
    int16_t x0, x1, y0, y1; // body box, facing-left pair
    int16_t lowY0;          // top of the crouched body
};

constexpr KindShape KIND_SHAPES[AI_TYPE_COUNT] = {
    {-6, -24, -12, 12, -95, 0, -55},   // 0 girl
    {-6, -26, -12, 12, -95, 0, -55},   // 1 stretch
    {-6, -8, -20, 20, -30, 0, -30},    // 2 spikeblob
    {-4, -8, -14, 14, -30, 0, -30},    // 3
    {-12, -12, -44, 44, -44, 44, -44}, // 4 saw, centred on its position
    {-2, -24, -6, 6, -95, 0, -95},     // 5 spear
    {-12, -1, -48, 47, -3, 12, -3},    // 6 platform: its surface is the hurt box below
    {-4, -10, -16, 16, -40, -8, -40},  // 7 page
    {-4, -8, -16, 16, -32, 0, -32},    // 8 checkpoint marker
    {-4, -8, -16, 16, -32, 0, -32},    // 9
    {-8, -24, -28, 28, -95, 0, -95},   // 10 level end
    {-6, -12, -24, 24, -48, 0, -48},   // 11 squidy
    {-4, -32, -16, 16, -127, 0, -127}, // 12 door, four tiles tall
    {-4, -10, -16, 16, -40, 0, -40},   // 13 floor lever
    {-4, -16, -16, 16, -64, -16, -64}, // 14 wall button, at head height
    {-4, -32, -14, 14, -127, 0, -127}, // 15 vertical blade door
    {-12, -8, -48, 47, -31, 0, -31},   // 16 horizontal blade door (opens left)
    {-12, -8, -48, 47, -31, 0, -31},   // 17 horizontal blade door (opens right)
    {-4, -8, -14, 14, -30, -2, -30},   // 18 blood bubble
    {-6, -24, -12, 12, -95, 0, -55},   // 19 bomber
    {-6, -24, -12, 12, -95, 0, -55},   // 20 stabby
    {-6, -20, -20, 20, -79, 0, -79},   // 21 ghost
    {-2, -4, -8, 8, -16, 0, -16},      // 22 timer
    {-2, -4, -8, 8, -16, 0, -16},      // 23 trigger
    {-2, -4, -8, 8, -16, 0, -16},      // 24 horizon
    {-2, -4, -8, 8, -16, 0, -16},      // 25 splitter
    {-3, -3, -10, 10, -10, 10, -10},   // 26 gib, centred
};

// What every kind's actions default to, tuned on the girl (she plays every one of them). A row is
// {count, duration, strikeFrom, strikeTo, strike, low, lastDuration}.
constexpr ActionPlan DEFAULT_PLANS[AN_ACTION_MAX] = {
    {1, 4},                          // 0 set-up
    {4, 8},                          // 1 idle, looping
    {4, 6},                          // 2 walk
    {6, 4},                          // 3 run
    {2, 2},                          // 4 jump: she takes off when it ends, 4 steps after the press
    {3, 3},                          // 5 jump rise, within the 10-step lift window
    {2, 4},                          // 6 jump loop
    {3, 3},                          // 7 apex
    {2, 4},                          // 8 fall, looping
    {4, 2},                          // 9 land: 4 frames so that a held down crouches from frame 3
    {10, 1},                         // 10 skid: the ice rule reads frame 9
    {2, 6},                          // 11 wall cling
    {2, 4},                          // 12 wall slide
    {3, 2},                          // 13 wall jump: frame 2 hands over to the rise
    {2, 2},                          // 14 wall jump start
    {2, 2},                          // 15 wall grab: holds the wall 4 steps
    {2, 2, -1, -1, NO_STRIKE, true}, // 16 crouch down, already low so a duck is at once
    {2, 8, -1, -1, NO_STRIKE, true}, // 17 crouch
    {2, 2},                          // 18 stand up
    {2, 2, -1, -1, NO_STRIKE, true}, // 19 slide start
    {2, 4, -1, -1, NO_STRIKE, true}, // 20 slide
    {3, 2, -1, -1, NO_STRIKE, true}, // 21 slide end
    {5, 2, 1, 2, STRIKE_PUNCH},      // 22 punch 1: strikes on frames 1-2; a dash holds frame 1
    {5, 2, 1, 2, STRIKE_PUNCH},      // 23 punch 2
    {5, 2, 1, 2, STRIKE_PUNCH},      // 24 punch 3
    {3, 2},                          // 25 punch recover 1
    {3, 2},                          // 26 punch recover 2
    {3, 2},                          // 27 punch recover 3
    {7, 2},                          // 28 kick wind-up: the release rules read frames 0-6
    {1, 4},                          // 29
    {8, 2, 1, 1, STRIKE_SIDE_KICK},  // 30 side kick: tested at frame 1 tick 1; frame 7 frees attacks
    {8, 2, 0, 0, STRIKE_UP_KICK},    // 31 up kick: tested at frame 0 tick 1
    {5, 2, 1, 2, STRIKE_LOW, true},  // 32 low punch 1: as many frames as the punch it turns into
    {5, 2, 1, 2, STRIKE_LOW, true},  // 33 low punch 2
    {5, 2, 1, 2, STRIKE_LOW, true},  // 34 low punch 3
    {3, 2, -1, -1, NO_STRIKE, true}, // 35 low recover 1
    {3, 2, -1, -1, NO_STRIKE, true}, // 36 low recover 2
    {2, 8},                          // 37 look up
    {10, 2, 2, 6, STRIKE_UP},        // 38 up attack: strikes at frames 2-6, cancels from frame 9
    {2, 3, 0, 1, STRIKE_DROP},       // 39 drop attack, looping, striking all the way down
    {3, 2},                          // 40 slip
    {5, 3},                          // 41 hurt: about the 15 steps of the hit reaction
    {4, 3},                          // 42 hurt in the air
    {4, 3},                          // 43 hurt in the air (other pose)
    {4, 6},                          // 44 dazed
    {3, 2},                          // 45 guard
    {9, 4},                          // 46 die
    {16, 3},                         // 47 spear: the front layer of an impaled body, as long as 48
    {16, 3},                         // 48 impaled: she sinks along the spear over frames 0-14
    {5, 2, 1, 2, STRIKE_PUNCH},      // 49 air attack 1: lands into punch 1 with its frame kept
    {5, 2, 1, 2, STRIKE_PUNCH},      // 50 air attack 2
    {5, 2, 1, 2, STRIKE_PUNCH},      // 51 air attack 3
    {3, 2},                          // 52 air recover 1
    {3, 2},                          // 53 air recover 2
    {2, 6},                          // 54 ice skid
    {16, 2},                         // 55 trail pictures: drawn with her current frame number, so
    {16, 2},                         // 56   each has as many frames as her longest action
    {16, 2},                         // 57
    {16, 2},                         // 58
    {16, 2},                         // 59
    {4, 4},                          // 60 checkpoint wind-up
    {4, 4},                          // 61 checkpoint ring, looping
    {14, 3},                         // 62 checkpoint done: the lesson waits for frame 13
    {6, 4},                          // 63 die, spikes above
    {6, 4},                          // 64 die, spikes below
    {6, 4},                          // 65 die at a wall
    {6, 4},                          // 66 die at a wall
    {2, 4},                          // 67 title pose
    {4, 3},                          // 68 appear
    {3, 3},                          // 69 hit to death
    {5, 3},                          // 70 dying fall: frame 4 is read; its held last frame must last
                                     //    2 or more, or the body bursts in mid-air
    {4, 4},                          // 71 dead at rest
    {3, 2, -1, -1, NO_STRIKE, true}, // 72 crouched guard
};

struct PlanOverride {
    int8_t type, action;
    ActionPlan plan;
};

// Where a kind plays an action otherwise than the girl does.
constexpr PlanOverride PLAN_OVERRIDES[] = {
    // Stretch. The level strike is telegraphed for 20 steps and strikes at frames 10-14: the reach test reads
    // frame 13, the lesson on ducking counts frame 15 as dodged and waits for frame 22.
    {AI_STRETCH, AN_ATTACK_UP, {23, 2, 10, 14, STRIKE_REACH}},
    {AI_STRETCH, AN_DROP_ATTACK, {15, 2, 10, 14, STRIKE_REACH_LOW}}, // reach test reads frame 14
    {AI_STRETCH, AN_PUNCH_1, {10, 2, 5, 7, STRIKE_COUNTER}},
    {AI_STRETCH, AN_WALK, {6, 5}},
    {AI_STRETCH, AN_RUN, {6, 3}},
    {AI_STRETCH, AN_HURT, {4, 4}},
    {AI_STRETCH, AN_DIE, {9, 4}},    // its health reaches 0 at frame 8, tick 3
    {AI_STRETCH, AN_SPEAR, {16, 3}}, // front layer of AN_IMPALED
    // Spikeblob: spikes rise over frames 0-1, strike on 2-4 and stay up at frame 4 while she is above.
    {AI_SPIKEBLOB, AN_ATTACK_UP, {6, 4, 2, 4, STRIKE_SPIKES}},
    {AI_SPIKEBLOB, AN_WALK, {4, 6}}, // it crawls 4 units at each new frame
    {AI_SPIKEBLOB, AN_HURT, {4, 4}},
    // Saw: a spin of 4 frames; a cut restarts within it, and the bloody spin sheds at frame 12.
    {AI_SAW, AN_IDLE, {4, 2}},
    {AI_SAW, AN_HURT, {16, 2}},
    {AI_SAW, AN_HURT_AIR, {16, 2}},
    // Spear: both halves show the spear's own frame number.
    {AI_SPEAR, AN_SPEAR, {1, 4, 0, 0, STRIKE_SPEAR_TIP}},
    {AI_SPEAR, AN_IMPALED, {1, 4, 0, 0, STRIKE_SPEAR_TIP}},
    {AI_PLATFORM, AN_IDLE, {1, 4}},
    {AI_PAGE, AN_IDLE, {4, 6}},
    {AI_CHECKPOINT, AN_IDLE, {4, 6}},
    {AI_CHECKPOINT, AN_APPEAR, {6, 3}},
    {AI_LEVELEND, AN_IDLE, {4, 6}},
    {AI_LEVELEND, AN_WALK, {4, 6}},
    {AI_LEVELEND, AN_RUN, {4, 8}}, // the heart: one beat per loop
    // Squidy: a 6-step wind-up, then the dash (held for 30 steps by its own counter) strikes throughout.
    {AI_SQUIDY, AN_RUN, {4, 4}},
    {AI_SQUIDY, AN_PUNCH_1, {3, 2}},
    {AI_SQUIDY, AN_ATTACK_UP, {4, 3, 0, 3, STRIKE_DASH}},
    {AI_SQUIDY, AN_PUNCH_RECOVER_1, {4, 3}},
    {AI_SQUIDY, AN_HURT, {4, 3}},
    {AI_SQUIDY, AN_HURT_AIR, {4, 3}},
    {AI_SQUIDY, AN_DIE, {6, 3}},
    // Door: shakes for 4 steps, breaks over 8 frames (it leaves the level at frame 7).
    {AI_DOOR, AN_IDLE, {1, 8}},
    {AI_DOOR, AN_HURT, {4, 1}},
    {AI_DOOR, AN_DIE, {8, 3}},
    // Switches rest on their last frame: the lever at frame 6, the button at frame 11.
    {AI_FSWITCH, AN_PUNCH_2, {7, 2}},
    {AI_FSWITCH, AN_PUNCH_3, {7, 2}},
    {AI_WSWITCH, AN_PUNCH_2, {12, 2}},
    {AI_WSWITCH, AN_PUNCH_3, {12, 2}},
    // Blade doors crush with their edge while they shut.
    {AI_VBLADEDOOR, AN_IDLE, {1, 4, 0, 0, STRIKE_BLADE}},
    {AI_HLBLADEDOOR, AN_IDLE, {1, 4, 0, 0, STRIKE_BLADE}},
    {AI_HRBLADEDOOR, AN_IDLE, {1, 4, 0, 0, STRIKE_BLADE}},
    {AI_BBUBBLE, AN_IDLE, {4, 6}},
    // Bomber: the blast goes off at frame 3 of its dying action; the lesson reads frame 2.
    {AI_BOMBER, AN_DIE, {6, 3}},
    {AI_BOMBER, AN_JUMP, {4, 6}}, // the walk of the second twin
    {AI_BOMBER, AN_FALL, {2, 4}},
    {AI_BOMBER, AN_LAND, {2, 4}},
    {AI_BOMBER, AN_SKID, {3, 2}},
    {AI_BOMBER, AN_WALL_CLING, {3, 2}},
    {AI_BOMBER, AN_HURT, {4, 3}},
    // Stabby: the jump's first frame lifts it (8 units a step), so it lasts 2 steps.
    {AI_STABBY, AN_JUMP_RISE, {2, 2}},
    {AI_STABBY, AN_LAND, {2, 2}},
    {AI_STABBY, AN_ATTACK_UP, {8, 2, 3, 5, STRIKE_THRUST}},
    {AI_STABBY, AN_DROP_ATTACK, {2, 3, 0, 1, STRIKE_STAB_DROP}},
    {AI_STABBY, AN_AIR_ATTACK_1, {3, 2}},
    {AI_STABBY, AN_AIR_RECOVER_1, {4, 3}},
    {AI_STABBY, AN_GUARD, {6, 2}},
    {AI_STABBY, AN_HURT, {4, 3}},
    // Ghost: a short chase start and end, a swipe striking at frames 3-5.
    {AI_GHOST, AN_WALK, {3, 2}},
    {AI_GHOST, AN_RUN, {4, 4}},
    {AI_GHOST, AN_JUMP, {3, 3}},
    {AI_GHOST, AN_ATTACK_UP, {8, 2, 3, 5, STRIKE_SWIPE}},
    {AI_GHOST, AN_HURT_AIR, {4, 3}},
    {AI_GHOST, AN_GUARD, {4, 3}},
    {AI_GHOST, AN_DIE, {8, 3}},
    // Gibs: action 1 holds the six stretch pieces as frames (never advanced), action 2 the ghost piece.
    {AI_GIB, AN_IDLE, {6, 255}},
    {AI_GIB, AN_WALK, {1, 255}},
};

} // namespace

ActionPlan spriteActionPlan(int type, int action)
{
    for (const PlanOverride& o : PLAN_OVERRIDES)
        if (o.type == type && o.action == action)
            return o.plan;
    return DEFAULT_PLANS[action];
}

namespace {

// What a frame type draws: the kinds themselves in the normal set, then each bonus level's guest types, which
// dress a kind and so play exactly as it does.
struct TypeSource {
    int kind; // -1: no kind
    int set;  // 0, or the bonus level
};

TypeSource typeSource(int type)
{
    if (type < AI_TYPE_COUNT)
        return {type, 0};
    for (int level = GUEST_FIRST_LEVEL; level <= GUEST_LAST_LEVEL; level++) {
        const GuestSet& s = guestSet(level);
        for (int i = 0; i < s.count; i++)
            if (s.pairs[i].guest == type)
                return {s.pairs[i].live, level};
    }
    return {-1, 0};
}

} // namespace

FrameTableData buildSpriteFrames(Picture& atlasPicture)
{
    FrameTableData table;
    SpriteAtlas atlas;
    // Every frame gets its own picture; frames that look alike share one rectangle of the atlas.
    struct Placed {
        FrameEntry* entry;
        int picture;
    };
    std::vector<Placed> placed;
    for (int t = 0; t < CONTENT_FRAME_TYPES; t++) {
        TypeSource src = typeSource(t);
        if (src.kind < 0)
            continue;
        const int kind = src.kind;
        const KindShape& k = KIND_SHAPES[kind];
        const KindArt& art = kindArt(kind);
        SpriteArtist draw = src.set ? guestArtist(src.set, kind) : art.draw;
        for (int a = 0; a < AN_ACTION_MAX; a++) {
            ActionPlan plan = spriteActionPlan(kind, a);
            int top = plan.low ? k.lowY0 : k.y0;
            FrameBoxData body = mirroredBox(k.x0, k.x1, top, k.y1);
            // The guard area and hit centre is the body; a platform's surface is its top edge.
            FrameBoxData hurt = kind == AI_PLATFORM ? mirroredBox(k.x0, k.x1, -4, 0) : body;
            const StrikeBox& s = STRIKE_BOXES[plan.strike];
            const ArtReach reach = actionReach(kind, a);

            std::vector<FrameEntry>& frames = table.at(t, a);
            frames.resize(plan.count);
            for (int f = 0; f < plan.count; f++) {
                FrameEntry& e = frames[f];
                e.body = body;
                e.hurt = hurt;
                if (plan.strike != NO_STRIKE && f >= plan.strikeFrom && f <= plan.strikeTo)
                    e.attack = kind == AI_VBLADEDOOR || kind == AI_HLBLADEDOOR || kind == AI_HRBLADEDOOR
                        ? mirroredBox(k.x0 + 2, k.x1 - 2, k.y1 - 24, k.y1)
                        : mirroredBox(s.x0, s.x1, s.y0, s.y1);
                e.duration = f + 1 == plan.count && plan.lastDuration ? plan.lastDuration : plan.duration;
                e.offsetX = k.offX - reach.forward;
                e.offsetY = k.offY - reach.up;
                e.width = art.w + reach.forward;
                e.height = art.h + reach.up + reach.down;

                SpriteFrame sf;
                sf.type = t;
                sf.kind = kind;
                sf.set = src.set;
                sf.action = a;
                sf.frame = f;
                sf.count = plan.count;
                sf.offX = e.offsetX;
                sf.offY = e.offsetY;
                sf.body = e.body;
                sf.attack = e.attack;
                sf.hurt = e.hurt;
                placed.push_back({&e, addSpritePicture(atlas, draw(sf, e.width, e.height))});
            }
        }
    }
    atlasPicture = packSpriteAtlas(atlas, 1024);
    for (const Placed& p : placed) {
        const AtlasRect& r = atlas.placed[size_t(p.picture)];
        p.entry->atlasX = r.x;
        p.entry->atlasY = r.y;
    }
    return table;
}
