// Renderer start-up, image loading and the loading-picture fades.
#pragma once

void renderInit();
void renderFadeBegin(unsigned int* texture);
void renderFadeEnd(unsigned int texture);
