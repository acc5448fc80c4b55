// The extras screen and the gallery viewer. Until their issue lands the extras screen only stands in: it shows
// a blank page of the shared atlas and cancel turns the page back to the main menu; the gallery does nothing.
#include "audio/sound.h"
#include "frontend/drawing.h"
#include "frontend/menuatlas.h"
#include "frontend/screens.h"
#include "frontend/textures.h"
#include "render/gldevice.h"
#include "shell/inputstate.h"

void updateSCExtras()
{
    if (menuCancelFlag) {
        playSound[SND_MENU_SELECTED] = 1;
        pageBackTo(SCREEN_MAIN);
    }
}

void renderSCExtras()
{
    const AtlasRect& p = GLOBAL_PLAIN_PAGE;
    GLDevice.glBindTexture(GL_TEXTURE_2D, globalGL);
    addImagePart((uint32_t)globalWidth, (uint32_t)globalHeight, (float)p.x, (float)p.y, (float)p.w, (float)p.h, 0, 0,
                 1280, 720);
}

void updateGallery() {}
void renderGallery() {}
