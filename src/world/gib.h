// Gibs: the body parts a bursting stretch or a dying ghost leaves, in a pool of their own outside the level's
// agents and lists: they fall, bounce with spin, trail blood, stick to spikes and lie about for the level.
#pragma once
#include <cstdint>

#include "world/agent.h"
#include "world/tilecollide.h"

constexpr int MAX_GIBS = 64;
extern AiAgent gibs[MAX_GIBS]; // never in a kind list or a cell; health 0 is a free slot
extern int32_t gibIndex;       // the slot taken last

// Where each of a stretch's six pieces starts, relative to it (x negated when it faces right).
extern const float stretchGibXOffset[6];
extern const float stretchGibYOffset[6];

void gibClear();
// One ghost piece, from the dying ghost.
void addGhostGib(AiAgent* ghost);
// A stretch's six pieces, with an extra velocity (vx, vy).
void addStretchGib(AiAgent* a, float vx, float vy);
// Moves every gib one step.
void gibExecute();
// The sub-stepped move of one gib from the working position p with the step velocity v; a move that ends inside
// a tile puts the gib back at restorePos with restoreVel.
void moveGib(AiAgent* g, Vec2f p, Vec2f v, Vec2f restorePos, Vec2f restoreVel);
// A gib's blood trail as a freshly made gib gets it (three draws), used by the spawn and by a blast's push.
void gibBloodTrail(AiAgent* g);
