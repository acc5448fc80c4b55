// Horizontal blade doors that open to the right, 88 units: the mirror of the left-opening door, sounds included.
#include "world/hrbladedoor.h"

#include "audio/sound.h"
#include "world/bladedoor.h"

static constexpr BladeDoorKind OPENS_RIGHT = {false, 88.0f, 0.5f, -0.5f, false, true, SND_HDOOROPEN, SND_HDOORCLOSE};

void hrbladedoorExecute(AiAgent* d) { bladeDoorStep(d, OPENS_RIGHT); }
