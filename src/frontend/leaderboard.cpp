// The leaderboard screen. They come with their own issue; until then these entry points do nothing.
#include "frontend/screens.h"

void updateSCLeaderboard() {}
void renderSCLeaderboard() {}
