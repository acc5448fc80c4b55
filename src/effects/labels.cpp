// In-level labels. Until their issue these entry points do nothing.
#include "effects/labels.h"

void initLabels() {}
void cleanupLabels() {}
void loadLabels(int) {}
void renderLabels(int, int) {}
