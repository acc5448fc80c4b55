// The simulation step after the input step.
#include "game/step.h"

#include "effects/hud.h"
#include "effects/particle.h"
#include "render/camera.h"
#include "render/posteffects.h"
#include "tutorial/tutorial.h"
#include "world/girl.h"
#include "world/passes.h"

void simulationStep(bool lesson)
{
    renderCamera(); // the camera runs before the agents decide, so it follows last step's positions
    // The effect clocks the world reads, once per step rather than per drawn frame: the stretch rides the ripple,
    // so a replay at any speed, in 30-fps mode or across a pause must see the same clocks.
    glslShaderStep(&HurtPulse);
    if (lesson) {
        tutAiDetermine();
        tutAiExecute();
    } else {
        aiDetermine();
        aiExecute();
    }
    doParticleAi();
    doHud();
    // A lesson that ended in its script is carried out now, so what follows starts with a clean first step.
    if (lesson)
        tutFinishStep();
}
