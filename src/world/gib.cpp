// Gibs. Until their issue this entry point does nothing.
#include "world/gib.h"

void gibClear() {}
