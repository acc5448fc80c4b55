// The calls that go up from below, connected to the parts above them.
#include "game/hooks.h"

#include "frontend/frontstate.h"
#include "frontend/selection.h"
#include "game/level.h"
#include "render/display.h"
#include "shell/gamestate.h"
#include "shell/hooks.h"
#include "tutorial/tutorial.h"
#include "world/agent.h"
#include "world/checkpointdata.h"
#include "world/snapshot.h"

namespace {

// The debug replay key works on the level selection with its first row chosen.
bool onFirstSelectionRow() { return CURRENT_SCREEN == SCREEN_SELECTION && SELECT_INDEX == 0; }

bool girlDead() { return girlAI && girlAI->health <= 0; }

// The level has not begun while the girl stands in her title pose or appears.
bool girlLeftTitlePose() { return !girlAI || (girlAI->action != AN_TITLE_POSE && girlAI->action != AN_APPEAR); }

} // namespace

void connectGameHooks()
{
    gameHooks.windowChanged = renderWindowChanged;
    gameHooks.swapIntervalChanged = renderApplySwapInterval;
    gameHooks.toggleFullScreen = renderToggleFullScreen;
    gameHooks.checkPoint = aiCheckPointFunction;
    gameHooks.debugReplayAllowed = onFirstSelectionRow;
    gameHooks.girlDead = girlDead;
    gameHooks.levelClockRuns = girlLeftTitlePose;
    gameHooks.startLevel = startLevel;
    gameHooks.checkpointPayloadLength = aiSaveCheckpointDataLen;
    gameHooks.checkpointPayloadWrite = aiSaveCheckpointData;
    gameHooks.checkpointScore = aiCheckpointScore;
    gameHooks.checkpointPayloadStage = aiLoadCheckpointData;
    gameHooks.checkpointPayloadCommit = aiCommitCheckpointData;
    tutorialCalls.startLevelOne = startLevelUnderUpdateSCSelectionNrm;
}
