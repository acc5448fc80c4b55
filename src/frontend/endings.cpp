// The replay end, the novice ending and the credits. They come with their own issue; until then these entry points do nothing.
#include "frontend/screens.h"

void updateSCCredits() {}
void renderSCCredits() {}
void updateSCEasyEnd() {}
void renderSCEasyEnd() {}
void updateSCReplayEnd() {}
void renderSCReplayEnd() {}
