// The replay end, the novice ending and the credits. They come with their own issue; until then these entry
// points do nothing.
#include "frontend/endings.h"

#include "frontend/screens.h"

float extraCrdOffsetY = 0.0f;
int32_t easyCount = 0;

void updateSCCredits() {}
void renderSCCredits() {}
void updateSCEasyEnd() {}
void renderSCEasyEnd() {}
void updateSCReplayEnd() {}
void renderSCReplayEnd() {}
