// The agents of the current level and the single records kept beside them.
#include "world/agent.h"

AiAgent* ais = nullptr;
AiAgent* aisBackup = nullptr;
AiAgent* aisPreBackup = nullptr;
int32_t objLenCURRENT_LEVEL = 0;
AiAgent* girlAI = nullptr;
AiAgent checkpointAI = {};
AgentUndo old = {};
AiAgent dashChecker = {};
