// The hazards and the gibs: saw contact with its wall rule and its degenerate centre, blade-door crushing of each
// victim kind, the safety probe, both activation tests, and gibs: the slot walk near the world's origin, their
// draws, bounces, walls and spikes.
#include "audio/sound.h"
#include "effects/particle.h"
#include "effects/score.h"
#include "render/tilemap.h"
#include "shell/random.h"
#include "support/fightfixture.h"
#include "support/randcount.h"
#include "support/requests.h"
#include "world/gib.h"
#include "world/girl.h"
#include "world/hazard.h"
#include "world/motion.h"
#include "world/registry.h"
#include "world/walkmove.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float GX = 1000.0f;

struct HazardTest : FightFixture {
    void SetUp() override
    {
        FightFixture::SetUp();
        gibClear();
    }
    // Spikes and walls outside, their empty room inside: the agent's body box is x-12..x+11, y-95..y.
    AiAgent* one(int type, float x, float y, std::vector<std::string> rows = fightRoom())
    {
        build(GX, FIGHT_FLOOR_Y, {objectAt(type, static_cast<int>(x), static_cast<int>(y))}, rows);
        return agent(1);
    }
    // A fresh room with a stabby (id 1) at x 100 and `spears` spears in pairs 10 apart along its floor, their tips
    // 80 to 95 above it; the girl at x 40.
    void buildSpearRoom(int spears)
    {
        TearDown();
        SetUp();
        setFrames(AI_SPEAR, AN_SPEAR, {fightFrame(frameBox(-6, 6, -95, 0), frameBox(-6, 6, -95, -80), 4)});
        std::vector<ObjectRecord> others = {objectAt(AI_STABBY, 100, static_cast<int>(FIGHT_FLOOR_Y))};
        for (int k = 0; k < spears; k++)
            others.push_back(objectAt(AI_SPEAR, 80 + (k / 2) * 1100 / (spears / 2 - 1) + (k % 2) * 10,
                                      static_cast<int>(FIGHT_FLOOR_Y)));
        build(40.0f, FIGHT_FLOOR_Y, others);
    }
};

} // namespace

TEST_F(HazardTest, SawCutsOnlyThroughEmptyTilesAndFlingsTheGirl)
{
    struct Case {
        const char* name;
        float sawX, sawY; // relative to her position
        bool wall;        // a solid tile over her top-left corner (x-11, y-95: she faces right)
        bool cuts;
        float dx, dy; // the cut direction the saw records
    };
    const Case cases[] = {
        {"her top-left corner within 47", -40, -120, false, true, 29, 25},
        {"the same corner behind a wall", -40, -120, true, false, 0, 0},
        {"over her head, the corners out of reach: the middle of her top edge", 0, -141, false, true, 0, 1},
        {"beside her: the middle of her side", 50, -40, false, true, -1, 0},
        {"out of reach", 0, -150, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::vector<std::string> rows = fightRoom();
        build(GX, 400.0f, {objectAt(AI_SAW, static_cast<int>(GX + c.sawX), static_cast<int>(400 + c.sawY))}, rows);
        if (c.wall)
            mapLogical[((400 - 95) >> TILE_SHIFT) * TILEMAP_X + ((static_cast<int>(GX) - 11) >> TILE_SHIFT)] =
                TILE_SOLID;
        AiAgent* g = girlAI;
        AiAgent* saw = agent(1);
        Vec2f pos = {g->x, g->y}, vel = {0.0f, 0.0f};
        RequestRecorder requests;
        aiTouchedSaw(g, &pos, &vel);
        if (!c.cuts) {
            EXPECT_EQ(g->health, 100);
            EXPECT_EQ(vel.x, 0.0f);
            EXPECT_EQ(requests.summary(), "");
            continue;
        }
        float len = std::sqrt(c.dx * c.dx + c.dy * c.dy);
        EXPECT_NEAR(saw->hitX, 47.0f * c.dx / len, 1e-3f);
        EXPECT_NEAR(saw->hitY, 47.0f * c.dy / len, 1e-3f);
        EXPECT_EQ(saw->kickPush, 1);
        EXPECT_EQ(saw->action, AN_HURT_AIR);
        EXPECT_NEAR(vel.x, 25.0f * c.dx / len, 1e-3f) << "flung away at 5 jump speeds";
        EXPECT_EQ(g->health, 65);
        EXPECT_EQ(g->hurtTimer, 15);
        EXPECT_EQ(g->action, AN_HURT_AIR);
        EXPECT_EQ(requests.summary(), "sound 7");
        // While her hurt runs, the saw flings her again but takes nothing more.
        aiTouchedSaw(g, &pos, &vel);
        EXPECT_EQ(g->health, 65);
    }
}

TEST_F(HazardTest, SawCentredOnAContactPointCutsStraightUp)
{
    // The saw's centre on her top-left corner: no direction to the point, so the cut is taken as upward.
    build(GX, 400.0f, {objectAt(AI_SAW, static_cast<int>(GX) - 11, 400 - 95)});
    AiAgent* saw = agent(1);
    Vec2f pos = {girlAI->x, girlAI->y}, vel = {0.0f, 0.0f};
    aiTouchedSaw(girlAI, &pos, &vel);
    EXPECT_EQ(saw->hitX, 0.0f);
    EXPECT_EQ(saw->hitY, -47.0f);
    EXPECT_TRUE(std::isfinite(vel.x) && std::isfinite(vel.y));
    EXPECT_EQ(vel.y, -25.0f);
}

TEST_F(HazardTest, SawCatchesAStretchAndKillsTheOthers)
{
    struct Case {
        int type, health;
        int32_t action, healthAfter;
        const char* requests;
    };
    const Case cases[] = {
        {AI_STRETCH, 100, AN_HURT, -10, "sound 26"},
        {AI_SPIKEBLOB, 100, AN_DIE, -10, ""},
        {AI_STABBY, 100, AN_DIE, -10, "sound 50"},
        {AI_BOMBER, 100, AN_DIE, -10, "sound 50"},
        {AI_BOMBER, 45, AN_DIE, -10, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TearDown();
        SetUp();
        build(GX, FIGHT_FLOOR_Y, {objectAt(c.type, 600, 400), objectAt(AI_SAW, 630, 320)});
        AiAgent* a = agent(1);
        a->health = c.health;
        a->onFloor = 1;
        Vec2f pos = {a->x, a->y}, vel = {3.0f, 1.0f};
        RequestRecorder requests;
        aiTouchedSaw(a, &pos, &vel);
        EXPECT_EQ(a->action, c.action);
        EXPECT_EQ(a->health, c.healthAfter);
        EXPECT_EQ(requests.summary(), c.requests);
        if (c.type != AI_STRETCH) {
            EXPECT_EQ(a->active, 1);
            continue;
        }
        // Pulled toward the blade: 2 units nearer than its body's centre (599.5, 352.5), along the same line.
        EXPECT_EQ(a->touchedSaw, agent(2));
        float ox = 599.5f - 630.0f, oy = 352.5f - 320.0f, len = std::sqrt(ox * ox + oy * oy);
        EXPECT_NEAR(a->hitVx, ox * (len - 2.0f) / len, 1e-3f);
        EXPECT_NEAR(a->hitVy, oy * (len - 2.0f) / len, 1e-3f);
        EXPECT_NEAR(pos.x, 630.0f + a->hitVx, 1e-3f);
        EXPECT_EQ(vel.x, 0.0f);
        EXPECT_EQ(a->scorePoints, 1);
    }
}

TEST_F(HazardTest, BladeDoorCrushesEachKindAndBleedsWhereTheVictimIs)
{
    struct Case {
        int type, health;
        int32_t healthAfter, action;
        bool removed;
        uint32_t ownDraws;
        std::string requests;
    };
    const std::string fiveBursts = "particle 16, particle 16, particle 16, particle 16, particle 16";
    const Case cases[] = {
        {AI_GIRL, 100, -10, AN_HURT_AIR, false, 15, "particle 7, particle 7, particle 7, particle 7, particle 7"},
        {AI_STRETCH, 100, 0, -1, true, 48, "score 1111, particle 28, " + gibBurstSummary()},
        {AI_BOMBER, 100, 45, AN_DAZED, false, 15, "sound 50, score 1111, particle 28, " + fiveBursts},
        {AI_BOMBER, 45, 45, -1, false, 0, "particle 26, particle 26, particle 26, particle 26, particle 26"},
        {AI_STABBY, 100, -10, AN_HURT, false, 15, "sound 50, " + fiveBursts + ", score 1111, particle 28"},
        {AI_SPIKEBLOB, -10, -10, AN_HURT, false, 15, fiveBursts + ", score 1111, particle 28"}, // dying, struck again
        {AI_SQUIDY, 50, -10, AN_HURT, false, 15, fiveBursts + ", score 1111, particle 28"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TearDown();
        SetUp();
        // The door's edge: 40 wide, 100 high, around its position.
        setFrames(AI_VBLADEDOOR, AN_IDLE, {fightFrame(frameBox(-20, 19, -99, 0), frameBox(-20, 19, -99, 0), 4)});
        build(200.0f, FIGHT_FLOOR_Y,
              {objectAt(AI_VBLADEDOOR, 610, static_cast<int>(FIGHT_FLOOR_Y)), objectAt(AI_STRETCH, 100, 200)});
        AiAgent* v = c.type == AI_GIRL ? girlAI : agent(2);
        if (c.type != AI_GIRL) {
            v->type = c.type;
            aiTypeRemove(v);
            aiTypeInsert(v);
        }
        v->health = c.health;
        place(v, 600.0f, FIGHT_FLOOR_Y);
        GIRL_POWER = 2400; // a full meter: a kill's score sends no power motes, whose draws are the score's own
        RequestRecorder requests;
        RandCounter draws;
        aiBladeDoorDamage(agent(1));
        EXPECT_EQ(v->health, c.healthAfter);
        EXPECT_EQ(v->inKindList, c.removed ? 0 : 1);
        if (c.action >= 0) {
            EXPECT_EQ(v->action, c.action);
        }
        EXPECT_EQ(requests.summary(), c.requests);
        EXPECT_EQ(draws.draws(), c.ownDraws + requests.spawnDraws());
        for (const Request& r : requests.of(REQUEST_PARTICLE))
            if (r.id == PARTICLE_WBLOOD_BURST || r.id == PARTICLE_BLOOD_GENERALBURST) {
                EXPECT_EQ(r.x, 600.0f);
                EXPECT_EQ(r.y, c.type == AI_GIRL ? FIGHT_FLOOR_Y : v->y) << "at the victim's (x, y)";
                EXPECT_LT(r.vy, 0.0f) << "thrown up";
                EXPECT_GE(r.vx, 0.0f) << "right of the door's centre, thrown right";
            }
    }
}

TEST_F(HazardTest, SafetyProbeLooksAsFarAsAStepBeyondEachSide)
{
    // A body 24 wide at x 600 (edges 588..611, rows of y 448..543), maxSpeed 12 (the squidy's).
    struct Case {
        const char* name;
        int column, row;
        bool left, right, below, above;
    };
    const Case cases[] = {
        {"nothing near", -1, -1, false, false, false, false},
        {"a tile 24 beyond the left edge", (588 - 24) >> 5, 15, true, false, false, false},
        {"a tile 36 beyond the left edge: the band's far end", (588 - 36) >> 5, 15, true, false, false, false},
        {"a tile beyond the right band", (611 + 24 + 12 + 32) >> 5, 15, false, false, false, false},
        {"a tile beyond the right edge", (611 + 24) >> 5, 14, false, true, false, false},
        {"a tile above", 18, (448 - 24) >> 5, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::vector<std::string> rows = fightRoom();
        rows[17] = rows[16]; // no floor: below sees the room's rock only past the band
        rows[18] = rows[16];
        if (c.column >= 0)
            rows[static_cast<size_t>(c.row)][static_cast<size_t>(c.column)] = '#';
        AiAgent* a = one(AI_SQUIDY, 600.0f, FIGHT_FLOOR_Y, rows);
        bool l, r, b, t;
        aiCheckSafety(a, &l, &r, &b, &t);
        EXPECT_EQ(l, c.left);
        EXPECT_EQ(r, c.right);
        EXPECT_EQ(b, c.below);
        EXPECT_EQ(t, c.above);
    }
}

// A move's sub-steps keep the spears of their block and search those. Along a path across the cells, over a few
// spears in pairs close enough that both reach one body, and over more spears than the room (which are walked),
// a search with the spears kept must find the spear the cells' own walk finds, the first of a pair among them.
TEST_F(HazardTest, ASearchOverTheSpearsKeptFindsTheSpearOfTheCellsWalk)
{
    for (int spears : {6, 2 * NEAR_SPEARS + 8}) {
        SCOPED_TRACE(std::to_string(spears) + " spears");
        buildSpearRoom(spears);
        const AiAgent start = *agent(1);
        SpearsNear kept;
        int found = 0, firstOfPair = 0, overTheRoom = 0;
        for (float prevY : {440.0f, 470.0f}) // its last bottom above the tips, then below them
            for (float x = 50.0f; x < 1240.0f; x += 3.0f) {
                AiAgent walked = start, searched = start;
                for (AiAgent* a : {&walked, &searched}) {
                    a->x = x;
                    a->y = 460.0f;
                    a->prevY = prevY;
                    a->vy = 1.0f;
                }
                aiCheckForSpearHit(&walked);
                aiCheckForSpearHit(&searched, &kept);
                ASSERT_EQ(searched.impaledOn, walked.impaledOn) << "at " << x << ", last bottom " << prevY;
                ASSERT_EQ(searched.action, walked.action) << "at " << x << ", last bottom " << prevY;
                found += walked.impaledOn != nullptr;
                overTheRoom += kept.count < 0;
                if (walked.impaledOn) {
                    const float other = walked.impaledOn->x + ((walked.impaledOn->id % 2) ? 10.0f : -10.0f);
                    firstOfPair += std::fabs(other - x) <= 18.0f;
                }
            }
        if (spears > 2 * NEAR_SPEARS)
            EXPECT_GT(overTheRoom, 0);
        else
            EXPECT_EQ(overTheRoom, 0);
        EXPECT_GT(found, spears * 3);
        EXPECT_GT(firstOfPair, spears / 2);
    }
}

// The probe reads a band that lies on the map straight from its rows, and one that reaches past the map's edge
// tile by tile, where every tile outside counts as rock. On a small map whose edges are air, with rock, ice and
// spikes inside, at random places on it, across its edges and far outside, with random speeds, each side must be
// what a tile-by-tile reading of its band gives.
TEST_F(HazardTest, SafetyProbeReadsEachBandAsItsTilesOneByOne)
{
    ASSERT_TRUE(loadTileArt({"..........", "..#....~..", "..........", ".....D....", "..........", ".##.......",
                             "..........", "........#."}));
    setFrames(AI_SQUIDY, AN_IDLE, {bodyFrame(frameBox(-12, 11, -40, 0))});
    auto band = [](int32_t c0, int32_t c1, int32_t r0, int32_t r1) {
        for (int32_t r = r0; r <= r1; r++)
            for (int32_t c = c0; c <= c1; c++)
                if (mapTileKind(c, r) != TILE_NONE)
                    return true;
        return false;
    };
    uint32_t seed = 99;
    auto draw = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
    };
    int sides[4] = {0, 0, 0, 0}, pastTheEdge = 0;
    for (int k = 0; k < 4000; k++) {
        AiAgent a = {};
        a.type = AI_SQUIDY;
        a.action = AN_IDLE;
        a.x = static_cast<float>(draw(480) - 80);
        a.y = static_cast<float>(draw(420) - 80);
        a.maxSpeed = static_cast<float>(draw(40));
        bool got[4];
        aiCheckSafety(&a, &got[0], &got[1], &got[2], &got[3]);
        const int32_t x = static_cast<int32_t>(a.x), y = static_cast<int32_t>(a.y),
                      m = static_cast<int32_t>(a.maxSpeed);
        const int32_t left = x - 12, right = x + 11, top = y - 40, bottom = y;
        const bool want[4] = {
            band((left - 24 - m) >> 5, (left - 24) >> 5, top >> 5, bottom >> 5),
            band((right + 24) >> 5, (right + m + 24) >> 5, top >> 5, bottom >> 5),
            band(left >> 5, right >> 5, (bottom + 24) >> 5, (bottom + m + 24) >> 5),
            band(left >> 5, right >> 5, (top - 24 - m) >> 5, (top - 24) >> 5),
        };
        for (int side = 0; side < 4; side++) {
            ASSERT_EQ(got[side], want[side]) << "side " << side << " at " << x << ", " << y << ", speed " << m;
            sides[side] += got[side];
        }
        pastTheEdge += (left - 24 - m) < 0 || (right + m + 24) >= 320 || (top - 24 - m) < 0 || (bottom + m + 24) >= 256;
    }
    for (int side = 0; side < 4; side++)
        EXPECT_GT(sides[side], 400) << "side " << side;
    EXPECT_GT(pastTheEdge, 1000);
}

TEST_F(HazardTest, ActivationDistancesAndSleepers)
{
    struct Case {
        int type, param;
        float dx, dy;
        int32_t result, active;
    };
    const Case cases[] = {
        {AI_GHOST, 0, 511, -511, 1, 1},   {AI_GHOST, 0, 512, 0, 0, 0},   {AI_GHOST, 0, 0, 512, 0, 0},
        {AI_GHOST, 2, 10, 0, 0, 0},       {AI_GHOST, 3, 10, 0, 0, 0},    {AI_BOMBER, 0, 863, 511, 1, 1},
        {AI_BOMBER, 0, 864, 0, 1, 0}, // farther: it keeps moving without waking
        {AI_BOMBER, 0, 1279, 639, 1, 0},  {AI_BOMBER, 0, 1280, 0, 0, 0}, {AI_BOMBER, 0, 900, 640, 0, 0},
        {AI_BOMBER, 0, 900, -2399, 1, 0}, {AI_BOMBER, 2, 10, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " param " << c.param << " at " << c.dx << ", " << c.dy);
        TearDown();
        SetUp();
        build(3000.0f, 3000.0f, {objectAt(c.type, 100, 100, c.param)}, repeated(std::string(200, '.').c_str(), 150));
        AiAgent* e = agent(1);
        place(e, 3000.0f + c.dx, 3000.0f + c.dy);
        e->inputX = e->inputAttack = 1;
        int32_t result = c.type == AI_GHOST ? aiCheckIfGhostACTIVE(e) : aiCheckIfOtherACTIVE(e);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(e->active, c.active);
        if (!c.active) {
            EXPECT_EQ(e->inputX + e->inputAttack, 0) << "asleep, its commands are cleared";
        }
    }
}

// ---- gibs ----

TEST_F(HazardTest, ABurstNearTheOriginLeavesSixPiecesWithEightDrawsEach)
{
    // The free slots of a level start lie at (0, 0), well within reach of the distance rule's 3162 units.
    AiAgent* s = one(AI_STRETCH, 600.0f, FIGHT_FLOOR_Y);
    RequestRecorder requests;
    RandCounter draws;
    addStretchGib(s, 0.0f, 0.0f);
    int live = 0;
    for (const AiAgent& g : gibs)
        live += g.health > 0;
    EXPECT_EQ(live, 6);
    EXPECT_EQ(gibIndex, 6);
    EXPECT_EQ(draws.draws(), 48u + requests.spawnDraws());
    for (int k = 0; k < 6; k++) {
        const AiAgent& g = gibs[k + 1];
        EXPECT_EQ(g.frame, k);
        EXPECT_EQ(g.x, 600.0f + stretchGibXOffset[k]) << "facing left, the offsets as they stand";
        EXPECT_GE(g.health, 100);
        EXPECT_LE(g.health, 128);
    }
    // A full pool recycles the lowest-aged piece, never the slot taken last, and still draws eight a piece.
    for (int i = 0; i < 12; i++)
        addStretchGib(s, 0.0f, 0.0f);
    gibs[40].health = 1;
    int before = gibIndex;
    draws.reset();
    addGhostGib(s);
    EXPECT_EQ(gibIndex, 40);
    EXPECT_NE(gibIndex, before);
    EXPECT_EQ(gibs[40].action, 2);
    EXPECT_EQ(gibs[40].y, FIGHT_FLOOR_Y - 376.0f);
    EXPECT_EQ(draws.draws(), 8u + requests.spawnDraws());
}

TEST_F(HazardTest, AGibBouncesOffTheFloorAndNeverRestsInAWall)
{
    setFrames(AI_GIB, AN_IDLE, {bodyFrame(frameBox(-4, 4, -8, 0), 255)});
    build(GX, FIGHT_FLOOR_Y);
    AiAgent* g = &gibs[1];
    *g = AiAgent{};
    g->type = AI_GIB;
    g->action = AN_IDLE;
    g->health = 100;
    g->x = 600.0f;
    g->y = 400.0f;
    g->vx = 2.0f; // a piece that lands with no speed left after its move lies still
    float lastPeakSpeed = 1e9f;
    int bounces = 0;
    for (int i = 0; i < 400 && bounces < 3; i++) {
        float vy = g->vy;
        gibExecute();
        if (vy > 0.0f && g->vy < 0.0f) {
            bounces++;
            EXPECT_LE(-g->vy, 0.5f * Minf(vy + girlAI->riseGravity, girlAI->maxFallSpeed) + 1e-4f) << "half back up";
            EXPECT_LT(-g->vy, lastPeakSpeed) << "each bounce lower";
            lastPeakSpeed = -g->vy;
        }
        ASSERT_LT(g->y, FIGHT_FLOOR_Y + 1.0f) << "step " << i;
    }
    EXPECT_EQ(bounces, 3);
    // A move that ends inside the wall is taken back to where the piece was before it, not left where it ended.
    g->vx = g->vy = 0.0f;
    moveGib(g, {1260.0f, 400.0f}, {0.0f, 0.0f}, {600.0f, 400.0f}, {1.0f, 2.0f});
    EXPECT_EQ(g->x, 600.0f);
    EXPECT_EQ(g->y, 400.0f);
    EXPECT_EQ(g->vx, 1.0f);
    // Thrown hard into the right wall (x 1248 on), again and again: it never stays inside.
    for (int i = 0; i < 200; i++) {
        g->vx = 60.0f;
        g->vy = -3.0f;
        gibExecute();
        aiCheckForAgentCollisionWithTiles(g, nullptr, {g->x, g->y});
        ASSERT_FALSE(g->inLeft || g->inRight || g->inCeiling || g->inFloor) << "step " << i << " at " << g->x;
    }
}

TEST_F(HazardTest, AGibOnSpikesStaysPutAndOnlyAges)
{
    setFrames(AI_GIB, AN_IDLE, {bodyFrame(frameBox(-4, 4, -8, 0), 255)});
    std::vector<std::string> rows = fightRoom();
    for (int c = 15; c < 25; c++)
        rows[16][static_cast<size_t>(c)] = 'D';
    build(GX, FIGHT_FLOOR_Y, {}, rows);
    AiAgent* g = &gibs[2];
    *g = AiAgent{};
    g->type = AI_GIB;
    g->action = AN_IDLE;
    g->health = 120;
    g->x = 600.0f;
    g->y = 450.0f;
    RequestRecorder requests;
    int steps = 0;
    while (!g->spikeBelow && steps++ < 100)
        gibExecute();
    ASSERT_TRUE(g->spikeBelow);
    EXPECT_EQ(requests.count(REQUEST_PARTICLE, PARTICLE_BLOOD_GIBBURST), 1u) << "a burst as it strikes them";
    float x = g->x, y = g->y;
    for (int i = 0; i < 300; i++)
        gibExecute();
    EXPECT_EQ(g->x, x);
    EXPECT_EQ(g->y, y);
    EXPECT_EQ(g->health, 1);
}

// A walker's move along open rock leaves out its sub-steps' own work only where that work could do nothing: with
// health left and no spear below. The work here is the stabby's: a spear met impales, and a body whose health is
// gone (speared on a platform earlier in its step) ends the move in the first sub-step.
static int subStepWorkRuns = 0;
static bool spearOrEnd(AiAgent* a, const MoveLists& lists)
{
    subStepWorkRuns++;
    aiCheckForSpearHit(a, lists.spears);
    return a->health < 1;
}
constexpr MoveRules QUIET_WITHOUT_SPEAR = {true, false, false, spearOrEnd, SUB_STEP_TEST_BEFORE_LANDING, true};

TEST_F(HazardTest, AWalkAlongOpenRockDoesItsSubStepsWorkWhereHealthIsGoneOrASpearLiesBelow)
{
    struct Case {
        const char* name;
        int32_t type, health;
        bool spear;
        bool ends; // the sub-steps' work ends the move
        bool impaled;
    };
    const Case cases[] = {
        {"health left, no spear: nothing to do", AI_STABBY, 100, false, false, false},
        {"no health left: ends at once", AI_STABBY, 0, false, true, false},
        {"a stabby onto a tip level with its feet", AI_STABBY, 100, true, true, true},
        {"a bomber onto the tip: stunned, walks on", AI_BOMBER, 100, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // A short spear whose tip reaches the floor's top row.
        setFrames(AI_SPEAR, AN_SPEAR, {fightFrame(frameBox(-6, 6, -4, 0), frameBox(-6, 6, -4, 0), 4)});
        std::vector<ObjectRecord> others = {objectAt(c.type, 600, static_cast<int>(FIGHT_FLOOR_Y))};
        if (c.spear)
            others.push_back(objectAt(AI_SPEAR, 620, static_cast<int>(FIGHT_FLOOR_Y)));
        build(100.0f, FIGHT_FLOOR_Y, others);
        AiAgent* a = agent(1);
        place(a, 600.0f, FIGHT_FLOOR_Y);
        a->prevY = FIGHT_FLOOR_Y - 40.0f; // it came down onto the floor
        a->health = c.health;
        a->vy = 0.0f;
        cellRemove(a);
        subStepWorkRuns = 0;
        const bool moved = aiSubSteppedMove(a, aiWalkerNeighbours(a, {a->x, a->y}), {12.0f, 0.0f}, QUIET_WITHOUT_SPEAR);
        EXPECT_EQ(moved, !c.ends);
        EXPECT_EQ(a->impaledOn != nullptr, c.impaled);
        if (c.health < 1) {
            EXPECT_EQ(subStepWorkRuns, 1) << "ended by the first sub-step's work";
        }
        if (c.type == AI_BOMBER) {
            EXPECT_EQ(a->health, 1) << "stunned by the spear on the way";
        }
        if (c.health >= 1 && !c.spear) {
            EXPECT_FLOAT_EQ(a->x, 612.0f);
        }
    }
}

// A move along a floor may leave out its sub-steps' spear searches when none of them could find a spear. Over
// random moves along floors of spears in pairs, sparse and dense, leftward and rightward, short and long, across
// cell borders, with the last bottom above the tips and below them, the check must hold only where the search at
// every sub-step's position finds none, and must hold for most moves that find none; over more spears than the
// room it never holds, as the sub-steps then search the cells.
TEST_F(HazardTest, NoSpearBelowAlongAMoveOnlyWhereEverySubStepsSearchFindsNone)
{
    for (int spears : {6, NEAR_SPEARS, 2 * NEAR_SPEARS + 8}) {
        SCOPED_TRACE(std::to_string(spears) + " spears");
        buildSpearRoom(spears);
        const AiAgent start = *agent(1);
        uint32_t seed = 4242;
        auto draw = [&seed](int n) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
        };
        int moves = 0, held = 0, clear = 0;
        for (int k = 0; k < 1500; k++) {
            AiAgent a = start;
            a.x = 40.0f + static_cast<float>(draw(1200)) + 0.25f * static_cast<float>(draw(4));
            a.y = 460.0f;
            a.prevY = draw(2) ? 440.0f : 470.0f;
            a.vy = 0.0f;
            const float vx = 0.25f * static_cast<float>(draw(161) - 80);
            const int32_t n = static_cast<int32_t>(std::fabs(vx)) + 1;
            std::vector<Vec2f> at;
            Vec2f p = {a.x, a.y};
            for (int32_t i = 0; i < n; i++) {
                p.x += vx / static_cast<float>(n);
                at.push_back(p);
            }
            SpearsNear kept;
            const bool none = aiNoSpearBelowAlong(&a, &kept, at.front(), at.back());
            bool everySearchClear = true;
            for (const Vec2f& q : at) {
                AiAgent t = a;
                t.x = q.x;
                t.standingOn = nullptr;
                aiCheckForSpearHit(&t);
                everySearchClear = everySearchClear && t.impaledOn == nullptr && t.action == a.action;
            }
            ASSERT_TRUE(!none || everySearchClear) << "from " << a.x << " by " << vx << ", last bottom " << a.prevY;
            moves++;
            held += none;
            clear += everySearchClear;
        }
        if (spears > NEAR_SPEARS)
            EXPECT_EQ(held, 0);
        else
            EXPECT_GT(held, clear * 3 / 4);
        EXPECT_GT(moves - clear, moves / 20);
    }
}
