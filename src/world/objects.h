// Level objects and agent construction.
#pragma once

void aiInit();
void aiCleanup();
