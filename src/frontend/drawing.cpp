// The menus' drawing primitives over atlas pictures. The text drawing and the HUD build on addImagePart too.
#include "frontend/drawing.h"

#include "render/gldevice.h"

// Turns atlas rectangles into textured quads, drawn at once or recorded into display lists, and
// draws such lists at a place or with a pulse. Every quad goes through quad(), which uses whatever
// texture is bound, so the list builders record their binds ahead of it. The two pulse functions
// share fade and fadeInc through advancePulse, so each call to either moves the same pulse on.
int32_t fade = 0;
int32_t fadeInc = 32;

// The quad of (x, y, w, h) in an atlas of aw x ah at the screen rectangle, texture coordinates in single
// precision.
static void quad(float aw, float ah, float x, float y, float w, float h, float dx, float dy, float dw, float dh)
{
    // A rectangle at x = 100 of width 50 in an atlas 200 wide gives u from 0.5 to 0.75. The atlas
    // sizes must not be zero.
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

void addImagePart(uint32_t atlasW, uint32_t atlasH, float x, float y, float w, float h, float dx, float dy, float dw,
                  float dh)
{
    quad((float)atlasW, (float)atlasH, x, y, w, h, dx, dy, dw, dh);
}

uint32_t makeDisplayList(uint32_t texture, float x, float y, float w, float h, float atlasW, float atlasH, float dx,
                         float dy)
{
    uint32_t list = GLDevice.glGenLists(1);
    GLDevice.glNewList(list, GL_COMPILE);
    GLDevice.glBindTexture(GL_TEXTURE_2D, texture);
    quad(atlasW, atlasH, x, y, w, h, dx, dy, w, h);
    GLDevice.glEndList();
    return list;
}

uint32_t makePieceList(const ListPiece* pieces, int count, bool bindFirst)
{
    uint32_t list = GLDevice.glGenLists(1);
    GLDevice.glNewList(list, GL_COMPILE);
    // Atlases are compared by the address of their texture variable, not by the texture name in
    // it. Without bindFirst the first address counts as bound already, which reads pieces[0], so
    // count must then be at least 1.
    const unsigned int* bound = bindFirst ? nullptr : pieces[0].atlas.texture;
    for (int i = 0; i < count; i++) {
        const ListPiece& p = pieces[i];
        if (p.atlas.texture != bound) {
            GLDevice.glBindTexture(GL_TEXTURE_2D, *p.atlas.texture);
            bound = p.atlas.texture;
        }
        // A given size stretches only the screen rectangle; the texture rectangle keeps the atlas
        // size.
        float w = p.w > 0.0f ? p.w : (float)p.rect.w, h = p.h > 0.0f ? p.h : (float)p.rect.h;
        quad((float)*p.atlas.width, (float)*p.atlas.height, (float)p.rect.x, (float)p.rect.y, (float)p.rect.w,
             (float)p.rect.h, p.x, p.y, w, h);
    }
    GLDevice.glEndList();
    return list;
}

uint32_t makePieceList(const ListPiece& piece, bool bindFirst) { return makePieceList(&piece, 1, bindFirst); }

void renderDL(uint32_t list, float x, float y)
{
    // The push and pop keep the move from reaching later drawing, but a texture bound inside the
    // list stays bound afterwards.
    GLDevice.glPushMatrix();
    GLDevice.glTranslatef(x, y, 0.0f);
    GLDevice.glCallList(list);
    GLDevice.glPopMatrix();
}

static float advancePulse(int32_t ceiling)
{
    // Steps first, then clamps and turns: at a ceiling of 768 the step to 800 is set back to 768
    // and the next call gives 736. Alpha is 0 for fade from -128 to 0 and full from 256 up, so the
    // higher ceiling holds the item bright for longer. A fade left above 384 by the slow pulse is
    // cut to 384 by the first fast call.
    fade += fadeInc;
    if (fade > ceiling) {
        fade = ceiling;
        fadeInc = -32;
    } else if (fade < -128) {
        fade = -128;
        fadeInc = 32;
    }
    float a = (float)fade / 255.0f;
    return a < 0.0f ? 0.0f : a > 1.0f ? 1.0f : a;
}

void renderMenuItemPulseSlow(uint32_t list, float x, float y)
{
    float a = advancePulse(768);
    GLDevice.glColor4f(1.0f, 1.0f, 1.0f, a);
    renderDL(list, x, y);
    GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void renderMenuItemPulseFast(uint32_t list, float x, float y)
{
    float a = advancePulse(384);
    GLDevice.glColor4f(a, a, a, a);
    renderDL(list, x, y);
    GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
