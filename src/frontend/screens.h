// The menu screens and their state machine.
#pragma once
#include <cstdint>

extern int32_t CURRENT_SCREEN;

void initScreens();
void screenSetFlagsPreSelection();
void updateScreens();
void renderScreens();
void screensCleanup();
