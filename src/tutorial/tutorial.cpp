// The tutorial. Until its issue these entry points do nothing.
#include "tutorial/tutorial.h"

void initTutorial() {}
void tutAiDetermine() {}
void tutAiExecute() {}
void tutRender() {}
void tutorialCleanup() {}
void tutReset() {}
