// The tutorial. Until its issue these entry points do nothing, but for the lesson's world step: it runs the
// plain world passes, so a lesson's room plays like a level (and escape pauses it) until the lessons exist.
#include "tutorial/tutorial.h"

#include "world/passes.h"

unsigned int tutorialGL = 0;

void initTutorial() {}
void tutAiDetermine() { aiDetermine(); }
void tutAiExecute() { aiExecute(); }
void tutRender() {}
void tutorialCleanup() {}
void tutReset() {}
