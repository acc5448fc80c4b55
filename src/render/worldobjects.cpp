// World-object drawing. Until its issue this entry point does nothing.
#include "render/worldobjects.h"

void clearImagesObject() {}
