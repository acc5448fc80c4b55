// The agent registry and the per-step passes over the agents.
#pragma once

void aiDetermine();
void aiExecute();
