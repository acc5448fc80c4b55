// The options pages (general, video, controls). Until their issue lands the general page only stands in: it
// shows its background and cancel turns the page back to where it was opened from; the video and control pages
// do nothing.
#include "audio/sound.h"
#include "frontend/drawing.h"
#include "frontend/optionsatlas.h"
#include "frontend/screens.h"
#include "frontend/textures.h"
#include "render/gldevice.h"
#include "shell/config.h"
#include "shell/inputstate.h"

void updateSCOptions()
{
    if (menuCancelFlag) {
        playSound[SND_MENU_SELECTED] = 1;
        pageBackTo(PREPAUSE_SCREEN);
    }
}

void renderSCOptions()
{
    const AtlasRect& p = OPTIONS_BACK_MAIN[LANGUAGE == 1 ? 1 : 0];
    GLDevice.glBindTexture(GL_TEXTURE_2D, optionBackGL);
    addImagePart((uint32_t)optionBackWidth, (uint32_t)optionBackHeight, (float)p.x, (float)p.y, (float)p.w, (float)p.h,
                 0, 0, 1280, 720);
}

void updateSCOptionsVideo() {}
void renderSCOptionsVideo() {}
void updateSCOptionsControl() {}
void renderSCOptionsControl() {}
