// Drawing of the world objects: the visible list, the fixed order of kinds, hit tints, the dash trail, corpses.
#pragma once
#include <cstdint>

#include "world/agent.h"

// One remembered picture of the girl: its display list (0 empty) and its top-left corner in screen units of the
// whole level (world units x 0.75, not relative to the camera).
struct DeadGirlEntry {
    uint32_t list;
    float x, y;
};
constexpr int DEAD_GIRL_RING = 32;
constexpr int DASH_IMAGE_RING = 32;

// The visible agents, one list per kind through scratchNext in ascending id; rebuilt by every renderMakeList.
extern AiAgent* renderList[AI_TYPE_COUNT];
extern int32_t RED_WHITE;                        // the sprite tint last set: 0 white, 1 red, 2 grey
extern DeadGirlEntry deadGirlB[DEAD_GIRL_RING];  // corpses
extern DeadGirlEntry deadGirlF[DEAD_GIRL_RING];  // their front layers (impaled)
extern int32_t deadGirlIndex;                    // the entry written last
extern DeadGirlEntry dashImage[DASH_IMAGE_RING]; // the girl's recent pictures, for the dash trail

// Gathers the agents of the 5 x 4 cells around the view; camX, camY is its top-left corner in world units.
void renderMakeList(int camX, int camY);
// The level ends and horizontal blade doors, behind the tile outlines; sx, sy the camera in screen units.
void renderObjectsPre(float sx, float sy);
// Every other object, the corpses, the girl with her trail, the impaled fronts and the gibs.
void renderObjectsMid(float sx, float sy);
// Red while the agent is hurt, else white; a colour call only on a change.
void HitTinting(const AiAgent* a);
// Stores the girl's current picture as a corpse.
void addDeadGirl();
// Empties the corpse and dash-trail rings and the visible lists.
void clearImagesObject();
