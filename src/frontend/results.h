// The results page after a level: the end picture slides in over the last frame, the results count up with
// their bonus stamps and the rank, the badges won follow one by one, up to three unlock pages are torn in, a
// qualifying run is entered into the local leaderboard under the player's name, and the page leads on. Its
// pictures and timers are frontend/endtitle.h; its update and drawing are dispatched by the screens.
#pragma once
#include "frontend/endtitle.h"
