// Parallax layers. Until their issue these entry points do nothing.
#include "render/parallax.h"

void initParallax() {}
void loadParallax(int) {}
