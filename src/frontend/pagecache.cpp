// A menu page's unchanging layer, drawn once into a target of its own and copied to the window each frame.
#include "frontend/pagecache.h"

#include "render/gldevice.h"
#include "render/rendertarget.h"
#include "render/viewport.h"

int32_t MENU_PAGE_REDRAWN = 0;

namespace {

unsigned int fbo = 0, texture = 0;
int32_t heldKey = -1;
int32_t targetW = 0, targetH = 0;
bool holds = false;
// A viewport size for which the target could not be made: not tried again every frame.
int32_t refusedW = 0, refusedH = 0;

void deleteTarget()
{
    deleteColourTarget(&fbo, &texture);
    targetW = targetH = 0;
    holds = false;
}

// The target at the viewport's size. Its texels are BGRA, the order of the window's own, so that the copy is a
// copy of rows and no drawing.
bool makeTarget(int32_t w, int32_t h)
{
    deleteTarget();
    if (!makeColourTarget(w, h, GL_BGRA, 0, &fbo, &texture))
        return false;
    targetW = w, targetH = h;
    return true;
}

// Draws the layer into the target upside down. The window's rows run the other way from a texture's, so the
// copy below turns it over again, and a copy that turns nothing over in memory is what a software driver can
// do as a copy of rows.
void drawLayer(void (*draw)())
{
    GLDevice.glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    GLDevice.glViewport(0, 0, targetW, targetH);
    GLDevice.glClear(GL_COLOR_BUFFER_BIT);
    GLDevice.glPushMatrix();
    GLDevice.glTranslatef(0.0f, 720.0f, 0.0f);
    GLDevice.glScalef(1.0f, -1.0f, 1.0f);
    draw();
    GLDevice.glPopMatrix();
    GLDevice.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLDevice.glViewport(vpX, vpY, vpW, vpH);
}

} // namespace

bool pageCacheShow(int32_t key, void (*draw)())
{
    // Turned over twice, a pixel samples the texel it samples drawn upright only when no pixel centre falls on a
    // texel's edge: when a unit of the virtual screen is a whole number of pixels.
    if (MENU_PAGE_REDRAWN || !GLDevice.hasFramebuffers || !GLDevice.glBlitFramebuffer || !viewportWholeScale())
        return false;
    if (targetW != vpW || targetH != vpH) {
        if (refusedW == vpW && refusedH == vpH)
            return false;
        if (!makeTarget(vpW, vpH)) {
            refusedW = vpW, refusedH = vpH;
            return false;
        }
    }
    if (!holds || heldKey != key) {
        drawLayer(draw);
        heldKey = key;
        holds = true;
    }
    GLDevice.glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    GLDevice.glBlitFramebuffer(0, targetH, targetW, 0, vpX, vpY, vpX + vpW, vpY + vpH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    GLDevice.glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return true;
}

bool pageCacheHolds() { return holds; }

void pageCacheForget() { holds = false; }

void pageCacheCleanup() { deleteTarget(); }

void pageCacheDropNames()
{
    fbo = texture = 0;
    deleteTarget();
    refusedW = refusedH = 0;
}
