// Bonus-level sprite sets. Until their issue this entry point does nothing.
#include "render/guest.h"

void guestSetFrames(int) {}
