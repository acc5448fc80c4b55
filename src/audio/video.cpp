// The video player. Until its issue this entry point does nothing.
#include "audio/video.h"

void BnkInit() {}
