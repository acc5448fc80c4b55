// The particle pools. Until their issue these entry points do nothing; addParticle only shows its request to
// the hook.
#include "effects/particle.h"

void doParticleAi() {}
void initParticle() {}
void cleanupParticle() {}
void clearParticle() {}
void (*addParticleHook)(int, AiAgent*, float, float, float, float) = nullptr;

void addParticle(int type, AiAgent* agent, float x, float y, float vx, float vy)
{
    if (addParticleHook)
        addParticleHook(type, agent, x, y, vx, vy);
}
void renderParticle(int, int) {}
void renderCheckpointBlock(int, int) {}
