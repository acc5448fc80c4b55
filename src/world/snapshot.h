// World snapshots and checkpoints: the requests the girl raises, carried out in the input step.
#pragma once
#include <cstdint>

// Carries out the pending checkpoint request; 1 after a restore to a checkpoint, else 0.
int32_t aiCheckPointFunction();
