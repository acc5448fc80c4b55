// The game's one description of its state: the agent field table covers the record, and the checkpoint
// payload's agent record is the fields the table marks for it, in the payload's own order and sizes.
#include "world/state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<AgentField> table() { return std::vector<AgentField>(AGENT_FIELDS, AGENT_FIELDS + AGENT_FIELD_COUNT); }

bool covers(const std::vector<AgentField>& rows)
{
    return agentFieldsCover(rows.data(), static_cast<int32_t>(rows.size()), sizeof(AiAgent));
}

int rowOf(const char* name)
{
    for (int32_t i = 0; i < AGENT_FIELD_COUNT; i++)
        if (strcmp(AGENT_FIELDS[i].name, name) == 0)
            return i;
    return -1;
}

} // namespace

TEST(FieldTable, CoversTheRecordAndMissesNoField)
{
    ASSERT_TRUE(covers(table()));
    // A field without its row, wherever it stands, leaves bytes that nothing covers.
    for (const char* name : {"active", "spare", "impaledOn", "health", "cornerSolid[2]", "frameTimer", "inKindList"}) {
        int row = rowOf(name);
        ASSERT_GE(row, 0) << name;
        std::vector<AgentField> rows = table();
        rows.erase(rows.begin() + row);
        EXPECT_FALSE(covers(rows)) << "without " << name;
    }
    // A row of the wrong size, or two rows over one field while another has none.
    std::vector<AgentField> rows = table();
    rows[static_cast<size_t>(rowOf("x"))].size = 8;
    EXPECT_FALSE(covers(rows));
    rows = table();
    rows[static_cast<size_t>(rowOf("y"))] = rows[static_cast<size_t>(rowOf("x"))];
    EXPECT_FALSE(covers(rows));
    // Each name once, so a difference report names exactly one field.
    for (int32_t i = 0; i < AGENT_FIELD_COUNT; i++)
        EXPECT_EQ(rowOf(AGENT_FIELDS[i].name), i) << AGENT_FIELDS[i].name;
}

TEST(FieldTable, CheckpointRecordIsThePayloadsAgentRecord)
{
    // The agent record of the checkpoint payload, offset by offset: b one byte (0 or 1), id an agent as its id.
    struct PayloadField {
        const char* name;
        int32_t offset, size;
        FieldKind kind;
    };
    std::vector<PayloadField> want = {
        {"active", 0, 1, FIELD_BYTE},     {"id", 1, 4, FIELD_I32},     {"type", 5, 4, FIELD_I32},
        {"impaledOn", 9, 4, FIELD_AGENT}, {"x", 13, 4, FIELD_F32},     {"y", 17, 4, FIELD_F32},
        {"vx", 21, 4, FIELD_F32},         {"vy", 25, 4, FIELD_F32},    {"standingOn", 29, 4, FIELD_AGENT},
        {"pathIndex", 33, 4, FIELD_I32},  {"param", 37, 4, FIELD_I32},
    };
    const char* movement[] = {"maxSpeed",   "accel",     "decel",        "iceAccel",    "slideDecel", "maxRiseSpeed",
                              "knockSpeed", "jumpSpeed", "maxFallSpeed", "riseGravity", "damping"};
    for (int k = 0; k < 11; k++)
        want.push_back({movement[k], 41 + 4 * k, 4, FIELD_F32});
    const char* hits[] = {"hitFrom", "kickPush", "hitState", "dropFrames", "stunTimer", "hurtTimer"};
    for (int k = 0; k < 6; k++)
        want.push_back({hits[k], 85 + 4 * k, 4, FIELD_I32});
    const char* hitPlace[] = {"hitX", "hitY", "hitVx", "hitVy"};
    for (int k = 0; k < 4; k++)
        want.push_back({hitPlace[k], 109 + 4 * k, 4, FIELD_F32});
    want.push_back({"hitCount", 125, 4, FIELD_I32});
    want.push_back({"inAir", 129, 1, FIELD_BYTE});
    const char* held[] = {"jumpHold", "health", "inputX", "inputY"};
    for (int k = 0; k < 4; k++)
        want.push_back({held[k], 130 + 4 * k, 4, FIELD_I32});
    const char* pressed[] = {"inputAttack", "inputJump", "attackQueued", "jumpStarted"};
    for (int k = 0; k < 4; k++)
        want.push_back({pressed[k], 146 + k, 1, FIELD_BYTE});
    const char* commands[] = {"moveX",           "moveY",          "attackHeld",     "jumpFrames", "prevMoveX",
                              "prevMoveY",       "prevAttackHeld", "prevJumpFrames", "aiState",    "aiCounter",
                              "continueRequest", "action",         "facingRight",    "frame",      "frameTick"};
    for (int k = 0; k < 15; k++)
        want.push_back({commands[k], 150 + 4 * k, 4, FIELD_I32});
    want.push_back({"frameTimer", 210, 4, FIELD_F32});
    const char* flags[] = {"lowCeiling",     "touchCeiling",   "inCeiling",      "touchLeft",      "inLeft",
                           "touchRight",     "inRight",        "onFloor",        "inFloor",        "canWallSlide",
                           "cornerSolid[0]", "cornerSolid[1]", "cornerSolid[2]", "cornerSolid[3]", "floorLeft",
                           "floorRight",     "onIce",          "spikeLeft",      "spikeRight",     "spikeAbove",
                           "spikeBelow"};
    for (int k = 0; k < 21; k++)
        want.push_back({flags[k], 214 + k, 1, FIELD_BYTE});
    for (int k = 0; k < 10; k++) {
        static std::string names[10];
        names[k] = "prevCollision[" + std::to_string(k) + "]";
        want.push_back({names[k].c_str(), 235 + k, 1, FIELD_BYTE});
    }

    std::vector<PayloadField> got;
    int32_t at = 0;
    for (int32_t i = 0; i < AGENT_FIELD_COUNT; i++) {
        const AgentField& f = AGENT_FIELDS[i];
        if (!(f.use & FIELD_CHECKPOINT))
            continue;
        got.push_back({f.name, at, checkpointFieldSize(f.kind), f.kind});
        at += checkpointFieldSize(f.kind);
    }
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_STREQ(got[i].name, want[i].name) << "payload field " << i;
        EXPECT_EQ(got[i].offset, want[i].offset) << want[i].name;
        EXPECT_EQ(got[i].size, want[i].size) << want[i].name;
        EXPECT_EQ(got[i].kind, want[i].kind) << want[i].name;
    }
    EXPECT_EQ(agentCheckpointRecordSize(), 245);
    // The links, the cell, the previous position and the per-step counters stay out of the payload but are still
    // compared from step to step.
    for (const char* name : {"typeNext", "cellX", "prevX", "angle", "dashMeter", "touchedSaw", "comboCount"}) {
        const AgentField& f = AGENT_FIELDS[rowOf(name)];
        EXPECT_EQ(f.use, FIELD_STEP) << name;
    }
}
