// The bonus levels' sprite sets: which guest frame type of the sprite table dresses which agent kind, level by
// level. The game copies the rows; the content builder draws the guest types after the kinds they dress.
#pragma once
#include "world/agent.h"

#include <cstdint>

constexpr int GUEST_FIRST_LEVEL = 12, GUEST_LAST_LEVEL = 16;
constexpr int GUEST_LEVELS = GUEST_LAST_LEVEL - GUEST_FIRST_LEVEL + 1;
constexpr int GUEST_FIRST_TYPE = 27; // frame types 27..81 are the guest types
constexpr int GUEST_MAX_PAIRS = 19;

struct GuestPair {
    int32_t guest, live; // the guest frame type and the agent kind whose rows it replaces
};

struct GuestSet {
    int32_t count;
    GuestPair pairs[GUEST_MAX_PAIRS];
};

// Within one level no kind is dressed twice.
constexpr GuestSet GUEST_SETS[GUEST_LEVELS] = {
    // 12
    {5, {{55, AI_BBUBBLE}, {56, AI_PAGE}, {57, AI_GIRL}, {58, AI_SQUIDY}, {59, AI_SAW}}},
    // 13
    {19,
     {{36, AI_BBUBBLE},
      {37, AI_BOMBER},
      {38, AI_DOOR},
      {39, AI_FSWITCH},
      {40, AI_GHOST},
      {41, AI_GIB},
      {42, AI_GIRL},
      {43, AI_HLBLADEDOOR},
      {44, AI_HRBLADEDOOR},
      {45, AI_LEVELEND},
      {46, AI_PAGE},
      {47, AI_SAW},
      {48, AI_SPEAR},
      {49, AI_SPIKEBLOB},
      {50, AI_SQUIDY},
      {51, AI_STABBY},
      {52, AI_STRETCH},
      {53, AI_VBLADEDOOR},
      {54, AI_WSWITCH}}},
    // 14
    {9,
     {{27, AI_BOMBER},
      {28, AI_GIB},
      {29, AI_GIRL},
      {30, AI_LEVELEND},
      {31, AI_PAGE},
      {32, AI_SAW},
      {33, AI_SQUIDY},
      {34, AI_STABBY},
      {35, AI_STRETCH}}},
    // 15
    {3, {{60, AI_BOMBER}, {61, AI_LEVELEND}, {62, AI_PAGE}}},
    // 16
    {19,
     {{63, AI_BOMBER},
      {64, AI_DOOR},
      {65, AI_FSWITCH},
      {66, AI_GHOST},
      {67, AI_GIB},
      {68, AI_HLBLADEDOOR},
      {69, AI_HRBLADEDOOR},
      {70, AI_LEVELEND},
      {71, AI_PAGE},
      {72, AI_PLATFORM},
      {73, AI_SPEAR},
      {74, AI_SPIKEBLOB},
      {75, AI_SQUIDY},
      {76, AI_STABBY},
      {77, AI_STRETCH},
      {78, AI_VBLADEDOOR},
      {79, AI_WSWITCH},
      {80, AI_CHECKPOINT},
      {81, AI_SAW}}},
};

// The set of a bonus level 12..16.
constexpr const GuestSet& guestSet(int level) { return GUEST_SETS[level - GUEST_FIRST_LEVEL]; }
