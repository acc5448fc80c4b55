// Horizontal blade doors that open to the left, 88 units.
#include "world/hlbladedoor.h"

#include "audio/sound.h"
#include "world/bladedoor.h"

static constexpr BladeDoorKind OPENS_LEFT = {false, -88.0f, -0.5f, 0.5f, false, true, SND_HDOOROPEN, SND_HDOORCLOSE};

void hlbladedoorExecute(AiAgent* d) { bladeDoorStep(d, OPENS_LEFT); }
