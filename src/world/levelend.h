// The level end, and the heart of level 11.
#pragma once
#include <cstdint>

#include "world/agent.h"

// 1 once the level has ended: the sequence runs once, whatever ends the level twice in one step.
extern int32_t levelEnded;

// The front end's progress rules and results of a finished level (standard or novice); the world's tests put a
// recorder here, so a level end runs without the menus' pictures.
extern void (*levelEndRules)(int32_t easy);

// The level start's part: the level has not ended.
void levelendLevelStart();
void levelendExecute(AiAgent* a);
// Ends the level: the recording, the music, the checkpoint file, the screen effects and the girl's commands,
// the progress rules and the results screen. Runs once per level.
void levelendFinish();
