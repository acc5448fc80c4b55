// The kind masks against the kinds they name, and the collision flags' order and saved copies.
#include "world/agent.h"

#include <gtest/gtest.h>

#include <set>

// The expected kinds are spelled out as numbers instead of being built from the AI_ constants, so
// renumbering a kind or changing a mask fails here until both sides agree.
TEST(Agent, KindMasksHoldExactlyTheirKinds)
{
    struct Case {
        const char* name;
        uint32_t mask;
        std::set<int> kinds;
    };
    const Case cases[] = {
        {"NOT_ATTACKABLE", AI_MASK_NOT_ATTACKABLE, {4, 5, 6, 7, 8, 18, 22, 23, 25}},
        {"NOT_HITTABLE", AI_MASK_NOT_HITTABLE, {4, 5, 6, 7, 8, 16, 17, 18, 22, 23, 25}},
        {"ENEMY_BODY", AI_MASK_ENEMY_BODY, {1, 11, 19, 20}},
        {"ENEMY_BODY_WIDE", AI_MASK_ENEMY_BODY_WIDE, {1, 2, 3, 11, 19, 20}},
        {"BLADE_VICTIM", AI_MASK_BLADE_VICTIM, {0, 1, 2, 11, 19, 20}},
        {"DOOR_SOLID", AI_MASK_DOOR_SOLID, {12, 15, 16, 17}},
        {"PLATFORM_RIDER", AI_MASK_PLATFORM_RIDER, {0, 1, 2, 3, 19, 20}},
        {"RING_BLOCKER", AI_MASK_RING_BLOCKER, {1, 2, 11, 19, 20, 21}},
        {"SIGNAL_TOGGLE", AI_MASK_SIGNAL_TOGGLE, {13, 14, 15, 16, 17, 23, 25}},
        {"SIGNAL_TOGGLE_RELAY", AI_MASK_SIGNAL_TOGGLE_RELAY, {13, 14, 15, 16, 17, 22, 23, 25}},
        {"SIGNAL_START", AI_MASK_SIGNAL_START, {4, 6, 22}},
        {"HUMANOID", AI_MASK_HUMANOID, {0, 1, 19, 20}},
    };
    for (const Case& c : cases) {
        // The range runs past both ends of a 32-bit mask. typeInMask has to answer false for -2,
        // -1 and 32 to 39, where a bare shift by the kind would be undefined and could let 32 pass
        // for kind 0.
        for (int type = -2; type < 40; type++)
            EXPECT_EQ(typeInMask(type, c.mask), c.kinds.count(type) == 1) << c.name << ", kind " << type;
    }
}

// Every flag is raised, saved, cleared and restored, so a flag that reads 1 at the end can only
// have come back from prevCollision. Flags from PREV_COLLISION_COUNT on must stay 0.
TEST(Agent, OnlyTheFirstTenCollisionFlagsAreSavedAndPutBack)
{
    AiAgent a{};
    for (int k = 0; k < COLLISION_FLAG_COUNT; k++)
        *collisionFlag(&a, k) = 1;
    saveCollisionFlags(&a);
    for (int k = 0; k < PREV_COLLISION_COUNT; k++)
        EXPECT_EQ(a.prevCollision[k], 1) << "flag " << k;
    for (int k = 0; k < COLLISION_FLAG_COUNT; k++)
        *collisionFlag(&a, k) = 0;
    restoreCollisionFlags(&a);
    for (int k = 0; k < COLLISION_FLAG_COUNT; k++)
        EXPECT_EQ(*collisionFlag(&a, k), k < PREV_COLLISION_COUNT ? 1 : 0) << "flag " << k;
    // The order is the record's: the tenth is canWallSlide, then the corners, then the spike flags last.
    EXPECT_EQ(collisionFlag(&a, COLLISION_CAN_WALL_SLIDE), &a.canWallSlide);
    // Comparing addresses pins each index to its field, which the loops above cannot do because
    // they give all flags the same value.
    EXPECT_EQ(collisionFlag(&a, COLLISION_CORNER_BL), &a.cornerSolid[CORNER_BOTTOM_LEFT]);
    EXPECT_EQ(collisionFlag(&a, COLLISION_SPIKE_BELOW), &a.spikeBelow);
}
