// The menus' drawing primitives over atlas pictures. The text drawing and the HUD build on addImagePart too.
#include "frontend/drawing.h"

#include "render/gldevice.h"

void addImagePart(uint32_t atlasW, uint32_t atlasH, float x, float y, float w, float h, float dx, float dy, float dw,
                  float dh)
{
    float aw = (float)atlasW, ah = (float)atlasH;
    float u0 = x / aw, u1 = (x + w) / aw, v0 = y / ah, v1 = (y + h) / ah;
    GLDevice.glBegin(GL_QUADS);
    GLDevice.glTexCoord2f(u0, v0);
    GLDevice.glVertex2f(dx, dy);
    GLDevice.glTexCoord2f(u1, v0);
    GLDevice.glVertex2f(dx + dw, dy);
    GLDevice.glTexCoord2f(u1, v1);
    GLDevice.glVertex2f(dx + dw, dy + dh);
    GLDevice.glTexCoord2f(u0, v1);
    GLDevice.glVertex2f(dx, dy + dh);
    GLDevice.glEnd();
}
