// The display lists of the extras atlas. They are built with the extras screen's issue; until then this does
// nothing.
#include "frontend/extraslists.h"

void buildExtrasLists() {}
