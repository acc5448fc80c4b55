// The bomber: a walking bomb. It patrols, arms near the girl and blinks its fuse ever faster, then blasts:
// the girl is hurt and thrown, enemies near it die or are thrown, switches flip, gibs scatter and other
// bombers go off in a chain. A first blow stuns it and lights the fuse; later blows only strike sparks.
#pragma once
#include <cstdint>

#include "world/agent.h"

constexpr int32_t BOMBER_FUSE = 15; // blink phases when lit, and the length of the first

void bomberDetermine(AiAgent* a);
void bomberExecute(AiAgent* a);
// Lights the fuse unless one runs.
void bomberLightFuse(AiAgent* a);
