// Vertical blade doors: they rise slowly 200 units to open and drop fast to shut.
#include "world/vbladedoor.h"

#include "audio/sound.h"
#include "world/bladedoor.h"

static constexpr BladeDoorKind VERTICAL = {true, -200.0f, -0.15f, 0.5f, true, false, SND_VDOOROPEN, SND_VDOORCLOSE};

void vbladedoorExecute(AiAgent* d) { bladeDoorStep(d, VERTICAL); }
