// In-level labels.
#pragma once
#include <cstdint>

void initLabels();
void loadLabels(int level);
