// The HUD. Until its issue these entry points do nothing; BBAdd only shows its request to the hook.
#include "effects/hud.h"

void doHud() {}
void initHud() {}
void cleanupHUD() {}
void renderHud(int, int) {}
void (*BBAddHook)(int) = nullptr;

void BBAdd(int id)
{
    if (BBAddHook)
        BBAddHook(id);
}
