// The input step: events, keyboard and menu input into the per-step input record.
#pragma once

void inputInit();
void input();
void inputCleanup();
