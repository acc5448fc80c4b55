// The off-screen render targets: the scene target and the window-size capture target.
#pragma once

void fboInit();
