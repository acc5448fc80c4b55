// The cut-scene and page-turn video player.
#pragma once

void BnkInit();
