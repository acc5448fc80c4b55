// Snapshots and the checkpoint payload: the payload's bytes at their offsets and its round trip into a fresh
// build, a table of hostile payloads refused whole, and the restore: idempotent, filing only the agents that come
// back, washing the stains.
#include "effects/score.h"
#include "render/camera.h"
#include "render/frames.h"
#include "render/tilemap.h"
#include "shell/filedata.h"
#include "support/fightfixture.h"
#include "support/randcount.h"
#include "support/worldstate.h"
#include "world/checkpointdata.h"
#include "world/girl.h"
#include "world/registry.h"
#include "world/snapshot.h"
#include "world/state.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace fightinput;

constexpr float GX = 1000.0f;
// A payload is a four-byte agent count followed by one record of this size for each agent in id
// order, so record i starts at 4 + 245 * i. The offsets in the tests below count from the start of
// a record.
constexpr size_t RECORD = 245;

// Copies the raw bits of a float, so float fields can sit beside integers in one table and be
// compared exactly. A cast would convert the value instead: 1234.5 would become 1234.
uint32_t bitsOf(float f)
{
    uint32_t b;
    memcpy(&b, &f, sizeof b);
    return b;
}

struct SnapshotTest : FightFixture {
    // The girl, a stretch (id 1) and a platform with a two-point path (id 2).
    void level()
    {
        // The girl takes id 0 and the listed objects follow in order, which makes three agents.
        // The platform's two path points leave 0 and 1 as its valid path indices.
        build(GX, FIGHT_FLOOR_Y,
              {objectAt(AI_STRETCH, 1200, static_cast<int>(FIGHT_FLOOR_Y)),
               objectAt(AI_PLATFORM, 600, 400, 0, 0, {5, 9}, {5, 9})});
    }
    // Serialises the backup agents, not the live ones, so a test shapes a payload by editing
    // aisBackup first. The length depends on the level's agent count, so a level must have been
    // built before this is called.
    std::vector<uint8_t> payload()
    {
        std::vector<uint8_t> out(static_cast<size_t>(aiSaveCheckpointDataLen()));
        aiSaveCheckpointData(out.data());
        return out;
    }
};

} // namespace

TEST_F(SnapshotTest, PayloadBytesAtTheirOffsetsAndTheRoundTrip)
{
    level();
    ASSERT_EQ(aiSaveCheckpointDataLen(), 739) << "4 + 245 x 3";
    // The edits go to the backup copy because that is what gets saved. Its agent pointers still
    // aim into the live array ais, and the payload stores them as ids: standingOn becomes 2, and
    // the unset impaledOn becomes -1.
    AiAgent& s = aisBackup[1];
    s.active = 1;
    s.x = 1234.5f;
    s.vy = -3.25f;
    s.standingOn = &ais[2];
    s.pathIndex = 0;
    s.param = 5;
    s.stunTimer = 15;
    s.hitX = 8.5f;
    s.hitCount = 3;
    s.inAir = 1;
    s.jumpHold = 6;
    s.health = -10;
    s.inputAttack = 1;
    s.jumpStarted = 1;
    s.moveX = -1;
    s.aiState = 240;
    s.continueRequest = 2;
    s.action = AN_HURT_AIR;
    s.facingRight = 1;
    s.frame = 0;
    s.frameTick = 1;
    s.frameTimer = 1.75f;
    s.lowCeiling = 1;
    s.spikeBelow = 1;
    s.prevCollision[0] = 1;
    s.prevCollision[9] = 1;
    s.dashMeter = 9;   // not stored
    s.scorePoints = 5; // not stored, zero on load
    s.touchedSaw = &ais[2];
    const std::vector<uint8_t> p = payload();
    ASSERT_EQ(p.size(), 739u);
    EXPECT_EQ(readI32(p.data()), 3);
    // Skips the count and the girl's record, so r points at the stretch, id 1. Its id is read at
    // offset 1, not 0, because the one-byte active flag comes first; the integers after it are
    // therefore not aligned and go through readI32.
    const uint8_t* r = p.data() + 4 + RECORD;
    struct Field {
        const char* name;
        size_t offset;
        int32_t value;
    };
    const Field fields[] = {
        {"id", 1, 1},
        {"type", 5, AI_STRETCH},
        {"impaledOn", 9, -1},
        {"x", 13, static_cast<int32_t>(bitsOf(1234.5f))},
        {"vy", 25, static_cast<int32_t>(bitsOf(-3.25f))},
        {"standingOn", 29, 2},
        {"pathIndex", 33, 0},
        {"param", 37, 5},
        {"damping", 81, static_cast<int32_t>(bitsOf(0.2f))}, // the stretch's own
        {"stunTimer", 101, 15},
        {"hitX", 109, static_cast<int32_t>(bitsOf(8.5f))},
        {"hitCount", 125, 3},
        {"jumpHold", 130, 6},
        {"health", 134, -10},
        {"moveX", 150, -1},
        {"aiState", 182, 240},
        {"continueRequest", 190, 2},
        {"action", 194, AN_HURT_AIR},
        {"facingRight", 198, 1},
        {"frameTick", 206, 1},
        {"frameTimer", 210, static_cast<int32_t>(bitsOf(1.75f))},
    };
    for (const Field& f : fields)
        EXPECT_EQ(readI32(r + f.offset), f.value) << f.name << " at " << f.offset;
    // These are the one-byte flags set to 1 above. The last two are elements 0 and 9 of
    // prevCollision: 235 + 9 = 244, the final byte of a 245-byte record.
    const size_t bytes[] = {0, 129, 146, 149, 214, 234, 235, 244};
    for (size_t b : bytes)
        EXPECT_EQ(r[b], 1) << "the byte at " << b;
    EXPECT_EQ(r[147], 0);
    EXPECT_EQ(readI32(p.data() + 4 + 2 * RECORD + 1), 2) << "the next record starts 245 bytes on";

    // Into a fresh build of the same level: what is stored comes back, the rest stays as the level built it.
    const AiAgent stored = s;
    // s is a reference into aisBackup, which this rebuild overwrites, so the saved values had to
    // be copied out beforehand.
    level();
    const AiAgent built = aisBackup[1];
    char reason[160];
    // Loading checks and stages the payload together with the score passed in, here 77. The backup
    // takes them over at the commit that follows.
    ASSERT_TRUE(aiLoadCheckpointData(p.data(), p.size(), 77, reason, sizeof reason)) << reason;
    aiCommitCheckpointData();
    const AiAgent& back = aisBackup[1];
    // Walks the agent field table, so a field newly marked for the checkpoint is covered without
    // touching this test. Agent references are left out here and checked by pointer below.
    // Comparing bits demands an exact float round trip.
    for (int32_t f = 0; f < AGENT_FIELD_COUNT; f++) {
        const AgentField& field = AGENT_FIELDS[f];
        if ((field.use & FIELD_CHECKPOINT) && field.kind != FIELD_AGENT) {
            EXPECT_EQ(agentFieldBits(back, field), agentFieldBits(stored, field)) << field.name;
        }
    }
    // The payload was written while dashMeter was 9, so equality with the fresh build shows that
    // the load leaves an unstored field alone. The score points, combo count and touchedSaw are
    // expected cleared instead.
    EXPECT_EQ(back.dashMeter, built.dashMeter);
    EXPECT_EQ(back.prevX, built.prevX);
    EXPECT_EQ(back.scorePoints, 0);
    EXPECT_EQ(back.comboCount, 0);
    EXPECT_EQ(back.touchedSaw, nullptr);
    EXPECT_EQ(back.standingOn, &ais[2]);
    EXPECT_EQ(Backup_CURRENT_SCORE, 77);
}

TEST_F(SnapshotTest, HostilePayloadsAreRefusedWhole)
{
    // A stretch put straight into its crouch keeps the frame number of the idle before until it animates.
    const int32_t idleFrames = 3;
    setFrames(AI_STRETCH, AN_IDLE, std::vector<FrameRecord>(idleFrames, fightFrame(FIGHT_STAND, FrameBox{}, 4)));
    // The crouch must have fewer frames than the idle. Otherwise the idle's last frame, number 2,
    // would be a valid crouch frame and the case further down would prove nothing.
    ASSERT_LT(frameCount(AI_STRETCH, AN_CROUCH), idleFrames);
    level();
    const std::vector<uint8_t> good = payload();
    // Byte position of a field in the payload: at(1, 13), the stretch's x, is 4 + 245 + 13 = 262.
    auto at = [](int record, size_t offset) { return 4 + RECORD * static_cast<size_t>(record) + offset; };
    auto putF = [](std::vector<uint8_t>& p, size_t o, float v) {
        putI32(p.data() + o, static_cast<int32_t>(bitsOf(v)));
    };
    // damage alters a private copy of the good payload, and taken says whether the loader must
    // still accept the result.
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        bool taken;
    };
    // Several cases sit on both sides of a limit. With the map ending at 40 * 32 = 1280 and cells
    // 512 units wide, x = 1793 is refused and x = 1791 is taken. The last three accepted cases
    // hold values that are normalised on load rather than refused.
    const Case cases[] = {
        {"as written", [](std::vector<uint8_t>&) {}, true},
        {"one agent more than the level", [](std::vector<uint8_t>& p) { putI32(p.data(), 4); }, false},
        {"one agent fewer", [](std::vector<uint8_t>& p) { putI32(p.data(), 2); }, false},
        {"a huge count", [](std::vector<uint8_t>& p) { putI32(p.data(), 0x7fffffff); }, false},
        {"record 2 holds id 5", [&](std::vector<uint8_t>& p) { putI32(p.data() + at(2, 1), 5); }, false},
        {"kind 27", [&](std::vector<uint8_t>& p) { putI32(p.data() + at(1, 5), 27); }, false},
        {"the stretch turned into a girl", [&](std::vector<uint8_t>& p) { putI32(p.data() + at(1, 5), 0); }, false},
        {"action 73", [&](std::vector<uint8_t>& p) { putI32(p.data() + at(1, 194), 73); }, false},
        {"a frame the table lacks", [&](std::vector<uint8_t>& p) { putI32(p.data() + at(1, 202), FR_MAX_FRAMES); },
         false},
        {"a negative frame", [&](std::vector<uint8_t>& p) { putI32(p.data() + at(1, 202), -1); }, false},
        {"a path index past the path", [&](std::vector<uint8_t>& p) { putI32(p.data() + at(2, 33), 2); }, false},
        {"x not a number", [&](std::vector<uint8_t>& p) { putF(p, at(1, 13), std::nanf("")); }, false},
        {"a timer infinite", [&](std::vector<uint8_t>& p) { putF(p, at(1, 210), INFINITY); }, false},
        {"y far outside the world", [&](std::vector<uint8_t>& p) { putF(p, at(1, 17), 33554432.0f); }, false},
        {"x a cell beyond the map", [&](std::vector<uint8_t>& p) { putF(p, at(1, 13), 40 * 32 + 513.0f); }, false},
        // Values at a type's limit that the steps after the load would overflow on: the frame time's whole
        // ticks, the stretch's next hit, the negated kick.
        {"a frame time of 1e37", [&](std::vector<uint8_t>& p) { putF(p, at(1, 210), 1e37f); }, false},
        {"a hit count at the top of its type",
         [&](std::vector<uint8_t>& p) { putI32(p.data() + at(1, 125), INT32_MAX); }, false},
        {"a kick of -2^31", [&](std::vector<uint8_t>& p) { putI32(p.data() + at(1, 89), INT32_MIN); }, false},
        {"a speed no play reaches", [&](std::vector<uint8_t>& p) { putF(p, at(1, 21), 5000.0f); }, false},
        {"a movement value not the kind's", [&](std::vector<uint8_t>& p) { putF(p, at(1, 41), 2.0f); }, false},
        {"a frame time past the kind's longest frame", [&](std::vector<uint8_t>& p) { putF(p, at(1, 210), 1e6f); },
         false},
        {"an up kick to the left", [&](std::vector<uint8_t>& p) { putI32(p.data() + at(1, 89), -3); }, true},
        {"x a cell less a unit beyond the map", [&](std::vector<uint8_t>& p) { putF(p, at(1, 13), 40 * 32 + 511.0f); },
         true},
        {"the girl dead", [&](std::vector<uint8_t>& p) { putI32(p.data() + at(0, 134), 0); }, false},
        {"cut inside record 1", [&](std::vector<uint8_t>& p) { p.resize(at(1, 100)); }, false},
        {"a byte too many", [](std::vector<uint8_t>& p) { p.push_back(0); }, false},
        {"a crouch on the idle's last frame",
         [&](std::vector<uint8_t>& p) {
             // Action and frame are changed together to mimic a crouch just begun: frame 2 lies
             // past the crouch's own frames but within the idle's three. The loader therefore
             // cannot simply hold a frame against the frame count of its action.
             putI32(p.data() + at(1, 194), AN_CROUCH);
             putI32(p.data() + at(1, 202), idleFrames - 1);
         },
         true},
        {"a facing of 7 reads as right", [&](std::vector<uint8_t>& p) { putI32(p.data() + at(1, 198), 7); }, true},
        {"standing on the stretch reads as on nothing",
         [&](std::vector<uint8_t>& p) { putI32(p.data() + at(0, 29), 1); }, true},
        {"a reference past the agents reads as none", [&](std::vector<uint8_t>& p) { putI32(p.data() + at(1, 9), 99); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilding for each case keeps agents committed by an accepted payload from leaking into
        // the next one.
        level();
        std::vector<AiAgent> before(aisBackup, aisBackup + objLenCURRENT_LEVEL);
        const int32_t score = Backup_CURRENT_SCORE;
        std::vector<uint8_t> p = good;
        c.damage(p);
        char reason[160] = "";
        bool taken = aiLoadCheckpointData(p.data(), p.size(), 5, reason, sizeof reason);
        EXPECT_EQ(taken, c.taken) << reason;
        if (!c.taken) {
            EXPECT_NE(std::string(reason), "") << "a refusal says why";
            aiCommitCheckpointData(); // nothing staged: nothing happens
            // Compares the raw bytes of the whole backup array, pointers included, so a change to
            // any single field of any agent shows. The commit above is called on purpose, since
            // anything staged before the refusal would land here.
            EXPECT_EQ(memcmp(before.data(), aisBackup, before.size() * sizeof(AiAgent)), 0) << "no partial commit";
            EXPECT_EQ(Backup_CURRENT_SCORE, score);
            continue;
        }
        aiCommitCheckpointData();
        EXPECT_EQ(Backup_CURRENT_SCORE, 5);
        // The expectation is picked by the case's name: the one containing "facing" must read its
        // 7 as 1, and the other accepted cases keep the stretch's 0. Renaming cases can therefore
        // change what is checked.
        EXPECT_EQ(aisBackup[1].facingRight, std::string(c.name).find("facing") != std::string::npos ? 1 : 0);
        // Holds for every accepted case, including the one that names the stretch, id 1, as the
        // girl's support. The platform, id 2, is kept as a support in the round trip test, so what
        // counts is the kind of agent referred to.
        EXPECT_EQ(aisBackup[0].standingOn, nullptr);
        // The stretch was built unimpaled, and id 99 is beyond the three agents, so both the
        // untouched and the damaged reference end as null.
        EXPECT_EQ(aisBackup[1].impaledOn, nullptr);
    }
}

TEST_F(SnapshotTest, RestoreIsIdempotentAndFilesOnlyWhatComesBack)
{
    // Ids follow the list: stretches 1 to 3, then the page at 700 as 4 and the page at 2500 as 5.
    build(GX, FIGHT_FLOOR_Y,
          {objectAt(AI_STRETCH, 1200, static_cast<int>(FIGHT_FLOOR_Y)),
           objectAt(AI_STRETCH, 1300, static_cast<int>(FIGHT_FLOOR_Y)),
           objectAt(AI_STRETCH, 1400, static_cast<int>(FIGHT_FLOOR_Y)),
           objectAt(AI_PAGE, 700, static_cast<int>(FIGHT_FLOOR_Y)), objectAt(AI_PAGE, 2500, 2000)});
    step(NONE, 3);
    // The restore point: one stretch impaled, one already dead, the page at 700 collected.
    CURRENT_SCORE = 55;
    aiPreBackup();
    aiBackup();
    // These edits must come after aiBackup, which fills the backup from the live world and would
    // overwrite them.
    aisBackup[2].action = AN_IMPALED;
    aisBackup[3].health = 0;
    aisBackup[4].health = 0;
    // Moves the live world away from the restore point, so that the restore has something to undo.
    step(RIGHT, 20);
    // Stains on the tiles: each is washed down by 100s to at most 200.
    const int32_t stains[] = {456, 350, 250, 201, 200, 17};
    // 456 goes through 356 and 256 to 156, and 201 drops to 101, while 200 is already within the
    // limit and stays.
    const int32_t washed[] = {156, 150, 150, 101, 200, 17};
    for (int k = 0; k < 6; k++)
        mapGraphical[k] = stains[k];
    // Neither the random index nor the camera's own clocks are the restore's: both start alike for each.
    setRandIndex(9);
    cameraLevelStart();
    aiRestore();
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(mapGraphical[k], washed[k]) << "stain " << stains[k];
    // The index is set again before the capture, so random numbers drawn during the restore cannot
    // show up as a difference between the two worlds.
    setRandIndex(9);
    const WorldState once = captureWorld();
    step(RIGHT, 20);
    setRandIndex(9);
    cameraLevelStart();
    // The second restore starts from a world played 20 steps further. The washed stains are all at
    // 200 or below by now, so washing them again changes nothing.
    aiRestore();
    setRandIndex(9);
    EXPECT_EQ(worldDifferenceNow(once), "") << "restoring twice gives the same world";

    EXPECT_EQ(CURRENT_SCORE, 55);
    EXPECT_EQ(girlAI->action, AN_TITLE_POSE);
    EXPECT_EQ(girlAI->health, 100);
    // No step has run since the restore, so the count is still at its full starting value.
    EXPECT_EQ(GIRL_INVINSIBLE, 60);
    // Only the action of agent 2 was changed in the backup, so its zero health is the work of the
    // restore.
    EXPECT_EQ(ais[2].health, 0) << "an impaled stretch does not come back";
    // The impaled stretch, the dead stretch and the collected page must be linked neither into a
    // kind list nor into a cell. A leftover link would let a walk over either list reach an agent
    // that is gone.
    for (int32_t id : {2, 3, 4}) {
        EXPECT_EQ(ais[id].inKindList, 0) << id;
        EXPECT_EQ(ais[id].cellNext, nullptr);
    }
    // The kind lists run in descending id; every kept agent is in the cell of its position.
    std::vector<int32_t> stretches;
    for (AiAgent* a = aiTypeHead[AI_STRETCH]; a; a = a->typeNext)
        stretches.push_back(a->id);
    EXPECT_EQ(stretches, (std::vector<int32_t>{1}));
    std::vector<int32_t> pages;
    for (AiAgent* a = aiTypeHead[AI_PAGE]; a; a = a->typeNext)
        pages.push_back(a->id);
    EXPECT_EQ(pages, (std::vector<int32_t>{5}));
    for (int32_t id : {0, 1, 5}) {
        const AiAgent& a = ais[id];
        bool found = false;
        // Cells are indexed row first and are 512 units on a side, hence the shift by 9: x = 2500
        // falls in column 4 and y = 2000 in row 3. An agent filed under an old position would be
        // missing from this chain.
        for (AiAgent* c = cells[static_cast<int>(a.y) >> 9][static_cast<int>(a.x) >> 9]; c; c = c->cellNext)
            found |= c == &a;
        EXPECT_TRUE(found) << "agent " << id << " in the cell of its position";
    }
}
