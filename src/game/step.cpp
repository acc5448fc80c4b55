// The simulation step after the input step.
#include "game/step.h"

#include "effects/hud.h"
#include "effects/particle.h"
#include "render/camera.h"
#include "tutorial/tutorial.h"
#include "world/passes.h"

void simulationStep(bool lesson)
{
    renderCamera(); // the camera runs before the agents decide, so it follows last step's positions
    if (lesson) {
        tutAiDetermine();
        tutAiExecute();
    } else {
        aiDetermine();
        aiExecute();
    }
    doParticleAi();
    doHud();
}
