// Blood on small maps: which tile a bit stains and by how much, the stain that makes a floor kick up blood, the
// floor bounce with its splats and children, the lives of bits that drip from ceilings, run down walls and fall
// off their ends, sparks, slow motion; and the emitters: a stream's life, the agent test, where each member
// puts its bits, and two emitters sharing the busy-slot toggle.
#include "effects/blood.h"
#include "effects/particle.h"
#include "render/tilemap.h"
#include "shell/random.h"
#include "support/particlefixture.h"
#include "support/randcount.h"
#include "support/requests.h"
#include "world/attack.h"
#include "world/girl.h"
#include "world/kickup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using BloodTest = ParticleFixture;

// 14 x 12 tiles: the outer ring, a floor at row 10, a short pillar at column 4 (rows 3 and 4) and a wall at
// column 9 from row 3 down to the floor.
const std::vector<std::string> ROOM = {
    "##############", "#............#", "#............#", "#...#....#...#", "#...#....#...#", "#........#...#",
    "#........#...#", "#........#...#", "#........#...#", "#........#...#", "##############", "##############",
};

// Steps until the bit's routine is another than `routine` or it is gone; returns the steps taken.
int stepsWhile(const ParticleBit& b, BitRoutine routine, int limit = 1000)
{
    int n = 0;
    while (b.life != 0 && b.callback == routine && n < limit) {
        doParticleAi();
        n++;
    }
    return n;
}

} // namespace

// One step of a bit whose next position lies in the tile at column 5, row 4, for each kind of tile, each colour
// of blood and starting pictures about the stain limits.
TEST_F(BloodTest, ABitStainsTheTileOfItsNextPositionByItsColour)
{
    const int32_t starts[5] = {0, 199, 200, 399, 400};
    const int32_t enemyAfter[5] = {100, 299, 300, 499, 400};
    const int32_t girlAfter[5] = {0, 199, 100, 299, 300};
    struct Kind {
        char tile;
        bool stains;
    };
    for (Kind k : {Kind{'#', true}, Kind{'D', true}, Kind{'~', false}, Kind{':', false}})
        for (bool girl : {false, true})
            for (int i = 0; i < 5; i++) {
                SCOPED_TRACE(std::string("tile ") + k.tile + (girl ? ", her blood, " : ", enemy blood, ") +
                             std::to_string(starts[i]));
                std::vector<std::string> rows(8, "#........#");
                rows[0] = rows[7] = "##########";
                rows[4][5] = k.tile;
                map(rows);
                clearParticle();
                picture(5, 4) = starts[i];
                picture(5, 3) = 7;
                placeBit(0, 0, flyingBit(170.0f, 120.0f, 0.0f, 10.0f, girl)); // in tile (5, 3), next (5, 4)
                doParticleAi();
                EXPECT_EQ(picture(5, 4), k.stains ? (girl ? girlAfter[i] : enemyAfter[i]) : starts[i]);
                EXPECT_EQ(picture(5, 3), 7) << "the tile it is in is not stained";
            }
}

// A bit falling through a spike tile stains it at every step its next position lies there, up to the limit.
TEST_F(BloodTest, BloodFallingThroughSpikesStainsThemAtEveryStep)
{
    map(ROOM);
    picture(2, 5) = 101;
    *(mapLogical + 5 * 14 + 2) = TILE_SPIKE;
    ParticleBit* b = placeBit(0, 0, flyingBit(80.0f, 150.0f, 0.0f, 2.0f));
    std::vector<int32_t> seen;
    for (int i = 0; i < 12 && b->life != 0; i++) {
        doParticleAi();
        seen.push_back(picture(2, 5));
    }
    EXPECT_EQ(seen[0], 101) << "its next position still lies above the tile";
    EXPECT_EQ(seen.back(), 401) << "stains stop at 400 or more";
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 201), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 301), 1);
}

// Blood stains the floor under a walking agent, and the stained floor then kicks up blood as it walks.
TEST_F(BloodTest, AStainedFloorKicksUpBlood)
{
    map(ROOM);
    picture(3, 10) = 157; // clean floor
    AiAgent walker{};
    walker.x = 100.0f;
    walker.y = 319.0f; // feet on the floor of row 10
    walker.onFloor = 1;
    RequestRecorder requests;
    aiKickUpBlood(&walker, 2.0f, -3.0f);
    EXPECT_EQ(requests.count(REQUEST_PARTICLE), 0u) << "a clean floor";
    placeBit(0, 0, flyingBit(100.0f, 310.0f, 0.0f, 12.0f));
    doParticleAi();
    EXPECT_EQ(picture(3, 10), 257) << "one stain";
    requests.clear();
    RandCounter draws;
    aiKickUpBlood(&walker, 2.0f, -3.0f);
    ASSERT_EQ(requests.count(REQUEST_PARTICLE, PARTICLE_BLOOD_SPRAY), 1u);
    EXPECT_EQ(liveBits(), 3) << "the spray's three bits";
    EXPECT_EQ(draws.draws(), 6u);
    // Her own blood washes a stain off again: the floor then kicks up nothing.
    clearParticle();
    placeBit(0, 1, flyingBit(100.0f, 310.0f, 0.0f, 12.0f, true));
    doParticleAi();
    EXPECT_EQ(picture(3, 10), 157);
    requests.clear();
    aiKickUpBlood(&walker, 2.0f, -3.0f);
    EXPECT_EQ(requests.count(REQUEST_PARTICLE), 0u);
}

// A bit striking the floor from bit1's slots 40, 50 and 60 with sizes 1 to 3, the other pool free, full, or
// busy just after its ring index.
TEST_F(BloodTest, AFloorBounceSplatsAndSplitsIntoTheOtherPool)
{
    enum Other { FREE, FULL, SECOND_BUSY };
    struct Case {
        int32_t slot, size;
        Other other;
        int32_t splatSize; // 0: none
        int32_t children;
        uint32_t draws;
    };
    const Case cases[] = {
        {40, 1, FREE, 1, 0, 0}, {50, 1, FREE, 0, 0, 0}, {60, 1, FREE, 1, 0, 0},        {40, 2, FREE, 1, 2, 5},
        {50, 2, FREE, 1, 2, 5}, {41, 2, FREE, 0, 2, 5}, {40, 3, FREE, 2, 2, 5},        {50, 3, FREE, 3, 2, 5},
        {60, 3, FREE, 1, 2, 5}, {50, 3, FULL, 3, 0, 1}, {50, 3, SECOND_BUSY, 3, 1, 3}, {40, 0, FREE, 1, 0, 0},
    };
    for (bool girl : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE("slot " + std::to_string(c.slot) + " size " + std::to_string(c.size) + " other " +
                         std::to_string(c.other) + (girl ? " her blood" : ""));
            map(ROOM);
            clearParticle();
            if (c.other == FULL)
                for (int32_t i = 0; i < BIT_POOL; i++)
                    placeBit(1, i,
                             ParticleBit{10000, BITTYPE_BLOOD_DRIP_REG, 0, 1, 500, 100, 0, 0, 0, 0,
                                         fnBITTYPE_BLOOD_DRIP_REG});
            if (c.other == SECOND_BUSY)
                placeBit(
                    1, 1,
                    ParticleBit{10000, BITTYPE_BLOOD_DRIP_REG, 0, 1, 500, 100, 0, 0, 0, 0, fnBITTYPE_BLOOD_DRIP_REG});
            const int32_t othersBefore = liveBits(bit2);
            ParticleBit* b = placeBit(0, c.slot, flyingBit(100.5f, 318.0f, 0.0f, 4.0f, girl, c.size));
            RandCounter draws;
            b->callback(b, c.slot); // just this bit's step: its children would run in the same walk
            EXPECT_EQ(b->life, 0) << "the bit is gone";
            EXPECT_EQ(draws.draws(), c.draws);
            // The splat: at the bit's last point above the floor, in its colour row.
            EXPECT_EQ(liveEffects(), c.splatSize ? 1 : 0);
            if (c.splatSize) {
                EXPECT_EQ(effect[0].kind, static_cast<uint32_t>(c.splatSize));
                EXPECT_EQ(effect[0].variant, girl ? 2 : 0);
            }
            EXPECT_EQ(liveBits(bit2) - othersBefore, c.children);
            for (int32_t k = 0; k < c.children; k++) {
                const ParticleBit& child = bit2[k];
                EXPECT_EQ(child.size, c.size - 1);
                EXPECT_EQ(child.y, 319.0f);
                EXPECT_EQ(child.otherPool, 0) << "its children go back to bit1";
                EXPECT_LT(child.vy, 0.0f) << "thrown up";
                EXPECT_EQ(child.callback, girl ? fnBITTYPE_GIRL_BLOOD_REG : fnBITTYPE_BLOOD_REG);
            }
            if (c.children == 2) {
                EXPECT_LT(bit2[0].vx, 0.0f) << "the first child flies left";
                // The enemy's second child by the factor at least 4, hers by at most 4 (here 0.4 vy = 1.6).
                if (girl)
                    EXPECT_TRUE(bit2[1].vx >= 1.28f && bit2[1].vx <= 2.24f) << bit2[1].vx;
                else
                    EXPECT_TRUE(bit2[1].vx >= 3.2f && bit2[1].vx <= 5.6f) << bit2[1].vx;
            }
        }
}

TEST_F(BloodTest, ABitHitsACeilingDripsAndFallsAgain)
{
    map(ROOM);
    Rindex = 1;
    ParticleBit* b = placeBit(0, 0, flyingBit(144.0f, 170.0f, 0.0f, -12.0f, false, 3));
    doParticleAi();
    ASSERT_EQ(b->callback, fnBITTYPE_BLOOD_DRIP_REG) << "under the pillar";
    EXPECT_EQ(b->bitType, BITTYPE_BLOOD_DRIP_REG);
    EXPECT_EQ(b->y, 160.0f) << "the last point before the ceiling";
    EXPECT_EQ(b->size, 2);
    EXPECT_EQ(b->life, 180 + TableReader(1).below(200));
    EXPECT_EQ(b->column, b->life > 191 ? 0 : 1);
    const int32_t life = b->life;
    EXPECT_EQ(stepsWhile(*b, fnBITTYPE_BLOOD_DRIP_REG), life - 180 + 1) << "hangs while its life is above 180";
    EXPECT_EQ(b->callback, fnBITTYPE_BLOOD_REG);
    EXPECT_EQ(b->vx, 0.0f);
    EXPECT_EQ(b->y, 160.0f) << "falls from rest";
    stepsWhile(*b, fnBITTYPE_BLOOD_REG);
    EXPECT_EQ(b->life, 0) << "it bounced on the floor";
    EXPECT_GT(liveBits(bit2), 0) << "into children";

    // A drip of size 1 stays and fades through the columns until its life is spent.
    clearParticle();
    ParticleBit* d = placeBit(
        0, 0,
        ParticleBit{181, BITTYPE_GIRL_BLOOD_DRIP_REG, 0, 1, 144.0f, 160.0f, 0, 0, 2, 1, fnBITTYPE_GIRL_BLOOD_DRIP_REG});
    std::vector<int32_t> columns;
    while (d->life != 0) {
        doParticleAi();
        columns.push_back(d->column);
    }
    EXPECT_EQ(columns.size(), 181u);
    EXPECT_EQ(columns[1], 1) << "life 179";
    EXPECT_EQ(columns[180 - 127], 2) << "life 127";
    EXPECT_EQ(columns[180 - 63], 3) << "life 63";
    EXPECT_EQ(d->callback, fnBITTYPE_GIRL_BLOOD_DRIP_REG);
}

TEST_F(BloodTest, WallBloodRunsDownItsWallAndFallsPastItsEndOrEndsOnTheFloor)
{
    map(ROOM);
    // Into the pillar's left side at row 3: wall blood 3 left of the last point before it, 4 up.
    ParticleBit* b = placeBit(0, 0, flyingBit(120.0f, 110.0f, 8.0f, 0.0f, true));
    RandCounter draws;
    doParticleAi();
    ASSERT_EQ(b->callback, fnBITTYPE_GIRL_BLOOD_WALL_REG);
    EXPECT_EQ(b->x, 124.0f);
    EXPECT_EQ(b->y, 106.0f);
    EXPECT_EQ(b->life, 240);
    EXPECT_EQ(b->size, 1);
    // Half a unit a step down to the pillar's end at y 160, then free.
    EXPECT_EQ(stepsWhile(*b, fnBITTYPE_GIRL_BLOOD_WALL_REG), 108);
    EXPECT_EQ(b->callback, fnBITTYPE_GIRL_BLOOD_REG);
    EXPECT_EQ(b->y, 160.0f);
    EXPECT_EQ(b->column, 1) << "life 132";
    EXPECT_EQ(draws.draws(), 0u);

    // Into the long wall's left side: it slides down to the floor and ends there.
    clearParticle();
    ParticleBit* w = placeBit(0, 0, flyingBit(280.0f, 270.0f, 8.0f, 0.0f));
    doParticleAi();
    ASSERT_EQ(w->callback, fnBITTYPE_BLOOD_WALL_REG);
    EXPECT_EQ(w->x, 284.0f);
    EXPECT_EQ(w->y, 266.0f);
    EXPECT_EQ(stepsWhile(*w, fnBITTYPE_BLOOD_WALL_REG), 108);
    EXPECT_EQ(w->life, 0) << "slid into the floor";
    // Against a wall to its left it keeps its x.
    clearParticle();
    ParticleBit* l = placeBit(0, 0, flyingBit(322.0f, 200.0f, -6.0f, 0.0f));
    doParticleAi();
    ASSERT_EQ(l->callback, fnBITTYPE_BLOOD_WALL_REG);
    EXPECT_EQ(l->x, 320.0f);
    EXPECT_EQ(l->y, 196.0f);
}

// Wall blood beside a wall that reaches the map's last row stops there, reading nothing below the map.
TEST_F(BloodTest, WallBloodStopsAtTheMapsLastRow)
{
    map({"#.#...", "#.#...", "#.#...", "#.#...", "#.#...", "#.#..."});
    ParticleBit* b = placeBit(
        0, 0, ParticleBit{240, BITTYPE_BLOOD_WALL_REG, 0, 1, 60.0f, 120.0f, 0, 0, 0, 1, fnBITTYPE_BLOOD_WALL_REG});
    int steps = stepsWhile(*b, fnBITTYPE_BLOOD_WALL_REG);
    EXPECT_EQ(b->life, 0);
    EXPECT_EQ(steps, 80) << "gone as it reaches y 160, the last row";
}

TEST_F(BloodTest, BitsEndInTheOuterRingAndOnBadVelocitiesAndKeepStillInSlowMotion)
{
    map(ROOM);
    // Flying into the outer ring: gone, and the ring is not stained.
    ParticleBit* b = placeBit(0, 0, flyingBit(40.0f, 40.0f, -10.0f, 0.0f));
    int32_t ring = picture(0, 1);
    doParticleAi();
    EXPECT_EQ(b->life, 0);
    EXPECT_EQ(picture(0, 1), ring);
    // A velocity that is not a number, or beyond any map, ends the bit at its first step.
    for (float v : {NAN, INFINITY, 3.0e9f}) {
        ParticleBit* n = placeBit(0, 1, flyingBit(200.0f, 100.0f, v, 0.0f));
        doParticleAi();
        EXPECT_EQ(n->life, 0) << v;
    }
    // At rest, its next position in a solid tile, it does not collide: gravity moves it.
    ParticleBit* r = placeBit(0, 2, flyingBit(130.0f, 100.0f, 0.0f, 0.0f)); // inside the pillar
    doParticleAi();
    EXPECT_EQ(r->life, 199);
    EXPECT_EQ(r->callback, fnBITTYPE_BLOOD_REG);
    EXPECT_FLOAT_EQ(r->vy, 0.25f * 0.99f);
    // Slow motion: no ageing and no drag; gravity and the move scale with the speed.
    GLOBAL_SPEED = 0.5f;
    ParticleBit* s = placeBit(0, 3, flyingBit(200.0f, 40.0f, 2.0f, 0.0f));
    for (int i = 0; i < 4; i++)
        doParticleAi();
    EXPECT_EQ(s->life, 200);
    EXPECT_EQ(s->vx, 2.0f);
    EXPECT_EQ(s->vy, 0.5f);
    EXPECT_EQ(s->x, 204.0f);
    // A spark ages, but only at the map's very edge does it die: blood dies one tile earlier.
    GLOBAL_SPEED = 1.0f;
    map({"......", "......", "......", "......"});
    ParticleBit* spark =
        placeBit(0, 4, ParticleBit{20, BITTYPE_SPARK_REG, 0, 1, 165.0f, 60.0f, 2.0f, 0.0f, 12, 1, fnBITTYPE_SPARK_REG});
    ParticleBit* blood = placeBit(0, 5, flyingBit(165.0f, 60.0f, 2.0f, 0.0f));
    doParticleAi();
    EXPECT_EQ(spark->life, 19);
    EXPECT_EQ(blood->life, 0) << "column 5 is the last";
    for (int i = 0; i < 6; i++)
        doParticleAi();
    EXPECT_EQ(spark->column, 0);
    for (int i = 0; i < 8 && spark->life != 0; i++)
        doParticleAi();
    EXPECT_EQ(spark->column, 13 - spark->life) << "fading in its last 13 steps";
}

// The ring where blood dies begins exactly at the first unit of the outer tiles, on each of the four sides; the
// position tested is the next one, so a bit just inside still flies.
TEST_F(BloodTest, BloodDiesFromTheFirstUnitOfTheOuterRingOnEverySide)
{
    map({"......", "......", "......", "......"}); // 192 x 128 units: the ring starts at 32 and at 160 and 96
    struct Case {
        float x, y, vx, vy;
        bool flies;
    };
    const Case cases[] = {
        {40.0f, 50.0f, -8.0f, 0.0f, true},    {40.0f, 50.0f, -8.001f, 0.0f, false},
        {150.0f, 50.0f, 9.999f, 0.0f, true},  {150.0f, 50.0f, 10.0f, 0.0f, false},
        {50.0f, 40.0f, 0.0f, -8.0f, true},    {50.0f, 40.0f, 0.0f, -8.001f, false},
        {50.0f, 90.0f, 0.0f, 5.999f, true},   {50.0f, 90.0f, 0.0f, 6.0f, false},
        {-100.0f, 50.0f, 200.0f, 0.0f, true}, {50.0f, 50.0f, 0.0f, -1.0e9f, false},
    };
    for (const Case& c : cases) {
        ParticleBit* b = placeBit(0, 7, flyingBit(c.x, c.y, c.vx, c.vy));
        doParticleAi();
        EXPECT_EQ(b->life != 0, c.flies) << "from (" << c.x << ", " << c.y << ") by (" << c.vx << ", " << c.vy << ")";
    }
}

// The ring on maps at the ends of their sizes: one of two rows or columns has no tile inside it, one of three has
// a single tile, and on a map wider than 2^19 tiles blood dies where whole units end, at 2^24, short of the ring.
TEST_F(BloodTest, BloodDiesWhereTheRingOrTheWholeUnitsBegin)
{
    struct Case {
        int32_t columns, rows;
        float x, y, vx, vy;
        bool flies;
    };
    const Case cases[] = {
        {2, 2, 40.0f, 40.0f, 0.0f, 0.0f, false},
        {2, 6, 40.0f, 100.0f, 1.0f, 0.0f, false},
        {6, 2, 100.0f, 40.0f, 1.0f, 0.0f, false},
        {3, 3, 40.0f, 40.0f, 23.999f, 0.0f, true},
        {3, 3, 40.0f, 40.0f, 24.0f, 0.0f, false},
        {3, 3, 40.0f, 40.0f, 0.0f, -8.001f, false},
        {524300, 3, 16777200.0f, 40.0f, 15.0f, 0.0f, true},
        {524300, 3, 16777200.0f, 40.0f, 16.0f, 0.0f, false},
        {524300, 3, 16777000.0f, 60.0f, 100.0f, 4.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
        map(std::vector<std::string>(static_cast<size_t>(c.rows), std::string(static_cast<size_t>(c.columns), '.')));
        ParticleBit* b = placeBit(0, 7, flyingBit(c.x, c.y, c.vx, c.vy));
        doParticleAi();
        EXPECT_EQ(b->life != 0, c.flies) << "from (" << c.x << ", " << c.y << ") by (" << c.vx << ", " << c.vy << ")";
    }
}

// ---- emitters ----

namespace {

// The bits written since the ring indices stood at (i1, i2): pools empty, no slot is skipped.
int32_t written(int32_t i1, int32_t i2) { return indexBit1 - i1 + indexBit2 - i2; }

} // namespace

// A stream of life 40 on an empty map: 4 to 6 bits a step while its life is 17 or more, then the divisors of its
// life from 8 to 30, and one count draw every step.
TEST_F(BloodTest, AStreamOfLifeFortyMakes125To171Bits)
{
    AiAgent a{};
    a.health = 100;
    a.x = 500.0f;
    a.y = 500.0f;
    for (uint8_t start : {0, 77, 200}) {
        SCOPED_TRACE(static_cast<int>(start));
        clearParticle();
        addParticle(PARTICLE_BLOOD_STREAM, &a, 3.0f, -40.0f, 1.0f, -2.0f);
        Rindex = start;
        RandCounter draws;
        int32_t total = 0;
        for (int32_t n = 39; n >= 0; n--) {
            const uint8_t at = Rindex;
            const int32_t i1 = indexBit1, i2 = indexBit2;
            doParticleAi();
            const int32_t made = written(i1, i2);
            const int32_t want = n >= 17 ? TableReader(at).below(3) + 4 : n == 16 ? 2 : n >= 8 ? 1 : n >= 1 ? 0 : 23;
            ASSERT_EQ(made, want) << "life " << n;
            total += made;
        }
        EXPECT_EQ(liveEmitters(), 0);
        EXPECT_GE(total, 125);
        EXPECT_LE(total, 171);
        EXPECT_EQ(draws.draws(), 40u + 7u * static_cast<uint32_t>(total));
    }
    // Its bits start at the agent plus the offset, in the rows 0 and 1, bent over the stream's life.
    clearParticle();
    addParticle(PARTICLE_BLOOD_STREAM, &a, 3.0f, -40.0f, 1.0f, -2.0f);
    Rindex = 0;
    a.x = 600.0f; // the agent moved: the stream follows it
    emitter[1].callback(&emitter[1]);
    const ParticleBit& first = bit2[0];
    EXPECT_EQ(first.x, 603.0f);
    EXPECT_EQ(first.y, 460.0f);
    EXPECT_EQ(bit2[1].row, 1);
    EXPECT_EQ(bit2[2].row, 0);
    EXPECT_NEAR(first.vx, 1.0f + 1.125f, 0.5f) << "life 39: the bend adds 1.125 to the base";
    EXPECT_EQ(first.life, 128 + TableReader(1).below(127)) << "after the count: life, then size";
}

TEST_F(BloodTest, AnEmitterEndsWithItsAgentsBodyAtRest)
{
    AiAgent a{};
    a.x = a.y = 500.0f;
    struct Case {
        int type;
        int32_t health;
        bool ends;
    };
    const Case cases[] = {
        {PARTICLE_BLOOD_STREAM, 0, true},         {PARTICLE_WBLOOD_BURST, 0, true},
        {PARTICLE_BLOOD_SPIKESIDEBURST, 0, true}, {PARTICLE_BLOOD_STREAM, -10, false},
        {PARTICLE_BLOOD_SPIKEUDBURST, 0, false},  {PARTICLE_BLOOD_SAW, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " health " + std::to_string(c.health));
        clearParticle();
        a.health = 100;
        addParticle(c.type, &a, 0.0f, 0.0f, 1.0f, 1.0f);
        ASSERT_EQ(liveEmitters(), 1);
        a.health = c.health;
        RandCounter draws;
        doParticleAi();
        EXPECT_EQ(liveEmitters(), c.ends ? 0 : 1);
        EXPECT_EQ(draws.draws() == 0, c.ends);
        EXPECT_EQ(bitSwitch, 0) << "the step took a pool either way";
    }
}

TEST_F(BloodTest, EachEmitterPutsItsBitsWhereItsRuleSays)
{
    AiAgent saw{};
    saw.health = 100;
    saw.x = 1000.0f;
    saw.y = 800.0f;
    auto bits = [] {
        std::vector<ParticleBit> v;
        for (int32_t i = 0; i < BIT_POOL; i++)
            for (const ParticleBit* pool : {bit1, bit2})
                if (pool[i].life != 0)
                    v.push_back(pool[i]);
        return v;
    };
    // The bits of the emitter's first step, as written (before they first move).
    auto spray = [&](int type, AiAgent* agent, float x, float y, float vx, float vy, uint8_t start = 0) {
        clearParticle();
        addParticle(type, agent, x, y, vx, vy);
        Rindex = start;
        emitter[1].callback(&emitter[1]);
        return bits();
    };

    // The general burst: the base velocity gives only its speed, 3 x 0.75 whatever it was; every second bit up.
    std::vector<ParticleBit> slow = spray(PARTICLE_BLOOD_GENERALBURST, nullptr, 700, 600, 0.1f, 0.0f);
    std::vector<ParticleBit> fast = spray(PARTICLE_BLOOD_GENERALBURST, nullptr, 700, 600, -30.0f, 40.0f);
    ASSERT_EQ(slow.size(), fast.size());
    ASSERT_GE(slow.size(), 28u);
    for (size_t k = 0; k < slow.size(); k++) {
        EXPECT_NEAR(slow[k].vx, fast[k].vx, 1e-5f);
        EXPECT_NEAR(slow[k].vy, fast[k].vy, 1e-5f);
        EXPECT_EQ(slow[k].x, 700.0f);
        EXPECT_LE(std::fabs(slow[k].vx), 2.0f * 2.25f + 1e-5f);
        if (k % 2 == 1) {
            EXPECT_LE(slow[k].vy, 0.0f) << "bit " << k;
        }
    }
    // The girl's second burst keeps the caller's speed and throws the blood back against it by 5.
    for (float vx : {-2.0f, 2.0f})
        for (const ParticleBit& b : spray(PARTICLE_WBLOOD_GENERALBURST2, nullptr, 700, 600, vx, 0.0f)) {
            EXPECT_LE(std::fabs(b.vx + (vx > 0 ? 5.0f : -5.0f)), 2.0f * 1.5f + 1e-5f);
            EXPECT_EQ(b.row == 2 || b.row == 3, true);
        }
    // The saw: on a ring of 48 about the blade, moving along it at 0.2 to 0.4 of 48 a step.
    for (const ParticleBit& b : spray(PARTICLE_BLOOD_SAW, &saw, 0, 0, 0, 0)) {
        float dx = b.x - 1000.0f, dy = b.y - 800.0f;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 48.0f, 1e-3f);
        EXPECT_NEAR(dx * b.vx + dy * b.vy, 0.0f, 1e-2f) << "tangential";
        float speed = std::sqrt(b.vx * b.vx + b.vy * b.vy) / 48.0f;
        EXPECT_TRUE(speed >= 0.2f - 1e-5f && speed <= 0.4f + 1e-5f) << speed;
    }
    // The gib stream turns its offset with the gib: a quarter turn takes (10, 0) to (0, 10).
    AiAgent gib = saw;
    gib.angle = 1.5707964f;
    for (const ParticleBit& b : spray(PARTICLE_BLOOD_GIBSTREAM, &gib, 10.0f, 0.0f, 0.0f, 0.0f)) {
        EXPECT_NEAR(b.x, 1000.0f, 1e-3f);
        EXPECT_NEAR(b.y, 810.0f, 1e-3f);
    }
    // The side gush: her blood always flies the way it points, an enemy's either way; both from 15 behind.
    int32_t against = 0;
    for (uint8_t start : {0, 60, 120, 180})
        for (bool girl : {true, false})
            for (const ParticleBit& b : spray(girl ? PARTICLE_WBLOOD_SIDEGUSH : PARTICLE_BLOOD_SIDEGUSH, nullptr, 700,
                                              600, 1.0f, 0.0f, start)) {
                EXPECT_EQ(b.x, 685.0f);
                EXPECT_LE(std::fabs(b.y - 600.0f), 20.0f);
                if (girl)
                    EXPECT_GE(b.vx, 0.0f);
                else
                    against += b.vx < 0.0f;
            }
    EXPECT_GT(against, 0);
    // The down gush: 13 to 24 bits at rest within 20 of its point in its first step.
    std::vector<ParticleBit> gush = spray(PARTICLE_BLOOD_DOWNGUSH, nullptr, 700, 600, 0, 0);
    EXPECT_EQ(static_cast<int32_t>(gush.size()),
              static_cast<int32_t>(static_cast<float>(59 * (TableReader(0).below(12) + 14)) * 0.016666668f));
    EXPECT_TRUE(gush.size() >= 13u && gush.size() <= 24u);
    for (const ParticleBit& b : gush) {
        EXPECT_LE(std::fabs(b.x - 700.0f), 20.0f);
        EXPECT_EQ(b.vx, 0.0f);
        EXPECT_EQ(b.vy, 0.0f);
    }
}

// A general burst spawned at rest cannot be scaled: it still makes its bits with every draw, and they leave at
// their first step without staining anything.
TEST_F(BloodTest, ASpeedlessGeneralBurstDrawsAsUsualAndItsBitsLeaveAtOnce)
{
    map(ROOM);
    addParticle(PARTICLE_WBLOOD_GENERALBURST, nullptr, 100.0f, 300.0f, 0.0f, 0.0f);
    ASSERT_EQ(emitter[1].speedless, 1);
    EXPECT_EQ(emitter[1].vx, 0.0f);
    std::vector<int32_t> before(mapGraphical, mapGraphical + 14 * 12);
    Rindex = 0;
    RandCounter draws;
    uint32_t want = 0;
    for (int step = 0; step < 5; step++) {
        const uint8_t at = Rindex;
        const int32_t i1 = indexBit1, i2 = indexBit2;
        doParticleAi();
        const int32_t made = written(i1, i2);
        EXPECT_EQ(made, TableReader(at).below(23) + 28);
        want += 1 + 7 * static_cast<uint32_t>(made);
        EXPECT_EQ(liveBits(), 0) << "step " << step;
    }
    EXPECT_EQ(draws.draws(), want);
    EXPECT_EQ(std::vector<int32_t>(mapGraphical, mapGraphical + 14 * 12), before);
}

// Two bursts in one step over full pools: every other slot is written over and every other skipped, the
// toggle going on from one emitter to the next.
TEST_F(BloodTest, EmittersShareTheBusySlotToggleOverFullPools)
{
    const ParticleBit hanging{10000, BITTYPE_BLOOD_DRIP_REG, 0, 1, 500, 100, 0, 0, 0, 0, fnBITTYPE_BLOOD_DRIP_REG};
    for (int32_t pool : {0, 1})
        for (int32_t i = 0; i < BIT_POOL; i++)
            placeBit(pool, i, hanging);
    AiAgent a{};
    a.health = 100;
    a.x = a.y = 500.0f;
    addParticle(PARTICLE_BLOOD_BURST, &a, 0, 0, 0, 0);
    addParticle(PARTICLE_WBLOOD_BURST, &a, 0, 0, 0, 0);
    bitSwitch = 0;
    EMIT = 0;
    Rindex = 0;
    RandCounter draws;
    doParticleAi();
    const int32_t countA = indexBit1, countB = indexBit2; // every k moves the index on, written or skipped
    EXPECT_GE(countA, 14);
    EXPECT_GE(countB, 14);
    int32_t writtenBits = 0;
    for (int32_t k = 0; k < countA; k++) {
        EXPECT_EQ(bit1[k].callback == fnBITTYPE_BLOOD_REG, k % 2 == 0) << "first emitter, k " << k;
        writtenBits += k % 2 == 0;
    }
    const int32_t offset = countA % 2; // the toggle as the first emitter left it
    for (int32_t k = 0; k < countB; k++) {
        EXPECT_EQ(bit2[k].callback == fnBITTYPE_GIRL_BLOOD_REG, (k + offset) % 2 == 0) << "second emitter, k " << k;
        writtenBits += (k + offset) % 2 == 0;
    }
    EXPECT_EQ(bit1[countA].callback, fnBITTYPE_BLOOD_DRIP_REG);
    EXPECT_EQ(draws.draws(), 2u + 7u * static_cast<uint32_t>(writtenBits)) << "a skipped slot draws nothing";
}
