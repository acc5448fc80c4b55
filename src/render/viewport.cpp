// The viewport of the virtual screen in the window and the supersample factor of the scene target.
#include "render/viewport.h"

#include "render/gldevice.h"
#include "shell/config.h"

int32_t vpX, vpY, vpW, vpH;
float OverlayOffset1x, OverlayOffset1y, OverlayOffset2x, OverlayOffset2y;
float EF_scaleX = 1.0f, EF_scaleY = 1.0f;

namespace {

float pushedScaleX = 1.0f, pushedScaleY = 1.0f;

} // namespace

void applyViewport(int32_t x, int32_t y, int32_t w, int32_t h)
{
    GLDevice.glViewport(x, y, w, h);
    vpX = x;
    vpY = y;
    vpW = w;
    vpH = h;
}

void pushViewport()
{
    int32_t s = determineSupersample();
    GLDevice.glViewport(0, 0, 1280 * s, 720 * s);
    pushedScaleX = EF_scaleX;
    pushedScaleY = EF_scaleY;
    EF_scaleX = EF_scaleY = 1.0f;
}

void popViewport()
{
    GLDevice.glViewport(vpX, vpY, vpW, vpH);
    EF_scaleX = pushedScaleX;
    EF_scaleY = pushedScaleY;
}

bool viewportShiftedByPart = false;

bool viewportWholeScale()
{
    return !viewportShiftedByPart && vpW > 0 && vpW % 1280 == 0 && vpH % 720 == 0 && vpW / 1280 == vpH / 720;
}

int32_t determineSupersample()
{
    int32_t s = 1;
    if (FORCE_SUPERSAMPLE > 0)
        s = FORCE_SUPERSAMPLE;
    else if (vpW >= 1281)
        s = vpW / 1280;
    // The scene target must fit the driver's largest texture, or it could never be complete.
    int32_t most = GLDevice.maxTextureSize / 1280;
    if (GLDevice.maxTextureSize > 0 && s > most)
        s = most > 1 ? most : 1;
    return s;
}
