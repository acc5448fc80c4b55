// The off-screen render targets: the scene target and the window-size capture target.
#pragma once

void fboInit();
// Binds the scene target as the drawing target; fboUnbind binds the window again.
void fboBindTMP1();
void fboUnbind();
