// The level title card.
#include "frontend/titlecard.h"

#include "effects/hud.h"
#include "frontend/drawing.h"
#include "frontend/screens.h"
#include "frontend/textures.h"
#include "render/frame.h"
#include "render/gldevice.h"
#include "render/viewport.h"
#include "shell/gamestate.h"
#include "shell/inputstate.h"
#include "world/agent.h"

#include <cmath>

int32_t TITLE_TIMER = 0;

float titleCardSlidePos(int32_t t)
{
    if (t < TITLE_SLIDE_FROM)
        return 0.0f;
    // The slide ends by the step count, clamped, so no libm's rounding of the last step can keep play waiting.
    if (t >= TITLE_SLIDE_FROM + 90)
        return 720.0f;
    const float pi = 3.14159265358979f;
    float x = (float)(t - TITLE_SLIDE_FROM) / 90.0f * pi;
    float f = (1.0f - std::sin(x + pi / 2.0f)) * 0.5f;
    float pos = f * 720.0f;
    return pos < 0.0f ? 0.0f : pos > 720.0f ? 720.0f : pos;
}

void updateSCStartTitle()
{
    int32_t t = TITLE_TIMER;
    TITLE_TIMER = t + 1;
    if (t < TITLE_SLIDE_FROM) {
        // Accept skips to the slide's second step.
        if (t >= TITLE_ACCEPT_FROM && menuAcceptFlag)
            TITLE_TIMER = TITLE_SLIDE_FROM + 1;
        return;
    }
    if (t >= TITLE_PLAY_FROM)
        GAME_STATE = GAME_STATE_PLAY;
    titleScreenPos = titleCardSlidePos(t);
}

void renderSCStartTitle()
{
    GLDevice.glPushMatrix();
    GLDevice.glTranslatef(0.0f, -titleScreenPos, 0.0f);
    // The level rises into view with the card, directly below it; under the video it is not drawn.
    if (!SHOW_VIDEO_FLAG && girlAI) {
        GLDevice.glPushMatrix();
        GLDevice.glTranslatef(0.0f, 719.0f, 0.0f);
        viewportShiftedByPart = titleScreenPos != std::floor(titleScreenPos);
        render();
        viewportShiftedByPart = false;
        GLDevice.glPopMatrix();
        GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    GLDevice.glBindTexture(GL_TEXTURE_2D, startTitleGL);
    addImagePart(1, 1, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1280.0f, 720.0f);
    if (TITLE_TIMER >= TITLE_ACCEPT_FROM + 1 && titleScreenPos < 1.0f) {
        renderPulsingA();
        GLDevice.glBindTexture(GL_TEXTURE_2D, startTitleGL);
    }
    GLDevice.glPopMatrix();
}
