// The step the three kinds of blade door share: open and shut on their signal, crushing while they shut.
#pragma once

#include "world/agent.h"

// How one kind of blade door moves: along which axis, how far from home it opens, how it accelerates each
// way, and what it sounds like.
struct BladeDoorKind {
    bool vertical;
    float openOffset; // the open position, from home along the axis
    float openAccel;  // added to the speed along the axis per step while opening
    float shutAccel;  // the same while shutting
    bool holdsSpeed;  // the speed is held to the direction of travel before each move
    bool trimsToOpen; // the speed is trimmed so that the next move lands on the open position
    int openSound, shutSound;
};

void bladeDoorStep(AiAgent* d, const BladeDoorKind& kind);
