// The tutorial. Until its issue these entry points do nothing.
#include "tutorial/tutorial.h"

int32_t TUTORIAL_FLAG = 0;
int32_t TUTORIAL_PLAYBACK = 0;

void initTutorial() {}
void tutAiDetermine() {}
void tutAiExecute() {}
void tutRender() {}
void tutorialCleanup() {}
void tutReset() {}
