// Frame composition: one drawn frame of a level, its layers back to front, the plain path's stand-ins for the
// post effects, the paper and the frame-time graph.
#include "render/frame.h"

#include "effects/hud.h"
#include "effects/hudlists.h"
#include "effects/labels.h"
#include "effects/particle.h"
#include "frontend/frontstate.h"
#include "render/camera.h"
#include "render/display.h"
#include "render/gldevice.h"
#include "render/parallax.h"
#include "render/posteffects.h"
#include "render/renderer.h"
#include "render/rendertarget.h"
#include "render/tilemap.h"
#include "render/worldobjects.h"
#include "shell/config.h"
#include "shell/gamestate.h"
#include "shell/limiter.h"
#include "shell/replay.h"
#include "world/agent.h"
#include "world/girl.h"

#include <algorithm>
#include <cmath>
#include <vector>

float paperTextureOffset1x = 0.0f, paperTextureOffset1y = 0.0f;
float efsX = 1.0f, efsY = 1.0f;
int32_t POST_QUAD_BLENDED = 0;
int32_t TARGET_CLEARED_FIRST = 0;
int32_t HUD_COVERED_DRAWN = 0;
int32_t PAPER_TIES_DRAWN = 0;

namespace {

constexpr float ZOOM = 3.0f;
constexpr float SCREEN_W = 1280.0f, SCREEN_H = 720.0f;

void normalBlend() { GLDevice.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); }

// The power flame's sprite around the girl: cell CURRENT_FRAME mod 60 of the 8 x 8 sheet, scaled by its clock.
void drawFlame(float sx, float sy)
{
    const AiAgent* g = girlAI;
    GLDevice.glBindTexture(GL_TEXTURE_2D, spFlameGL);
    GLDevice.glPushMatrix();
    GLDevice.glBlendFunc(GL_ONE, GL_ONE);
    GLDevice.glTranslatef(std::trunc((g->x + 4.0f) * 0.75f) - sx, std::trunc((g->y - 39.0f) * 0.75f) - sy - 1.0f, 0.0f);
    GLDevice.glScalef(EF_flame_timer, EF_flame_timer, 1.0f);
    int32_t f = CURRENT_FRAME % 60;
    if (f < 0)
        f += 60;
    float u = static_cast<float>(f % 8) * 0.125f, v = static_cast<float>(f / 8) * 0.125f;
    texturedQuad(-96.0f, -89.0f, 96.0f, 96.0f, u, v, u + 0.125f, v + 0.125f);
    normalBlend();
    GLDevice.glPopMatrix();
}

// The checkpoint ring's sprite, growing and fading with its clock.
void drawRing(float sx, float sy)
{
    RingSprite r = ringSprite(EF_ring_timer);
    GLDevice.glBindTexture(GL_TEXTURE_2D, spRingGL);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    GLDevice.glPushMatrix();
    GLDevice.glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    GLDevice.glTranslatef(std::trunc(EF_ring_actual_pos[0] * 0.75f) - sx,
                          std::trunc((EF_ring_actual_pos[1] + 1.0f) * 0.75f) - sy - 1.0f, 0.0f);
    GLDevice.glScalef(r.size, r.size, 1.0f);
    GLDevice.glColor4f(1.0f, 1.0f, 1.0f, r.alpha);
    texturedQuad(-198.0f, -198.0f, 199.0f, 199.0f, 0.0f, 0.0f, 1.0f, 1.0f);
    GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    normalBlend();
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    GLDevice.glPopMatrix();
}

// An untextured rectangle in the current colour.
void flatQuad(float x0, float y0, float x1, float y1)
{
    GLDevice.glBegin(GL_QUADS);
    GLDevice.glVertex2f(x0, y0);
    GLDevice.glVertex2f(x1, y0);
    GLDevice.glVertex2f(x1, y1);
    GLDevice.glVertex2f(x0, y1);
    GLDevice.glEnd();
}

// The red or sepia grade of the plain path, over the whole screen.
void drawTint()
{
    TintColour c = tintColour(EF_overlay_index);
    GLDevice.glDisable(GL_TEXTURE_2D);
    GLDevice.glColor4f(c.r, c.g, c.b, c.a);
    flatQuad(0.0f, 0.0f, SCREEN_W, SCREEN_H);
    GLDevice.glEnable(GL_TEXTURE_2D);
    GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// Whether two rectangles share a unit.
bool meets(const ScreenRect& a, const ScreenRect& b)
{
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// The rectangles, less what lies inside the box, into `out`.
void cutOut(const ScreenRect* rects, size_t count, const ScreenRect& box, std::vector<ScreenRect>& out)
{
    out.clear();
    for (size_t i = 0; i < count; i++) {
        const ScreenRect& r = rects[i];
        if (!meets(r, box)) {
            out.push_back(r);
            continue;
        }
        const int32_t y0 = std::max(r.y0, box.y0), y1 = std::min(r.y1, box.y1);
        for (ScreenRect piece :
             {ScreenRect{r.x0, r.y0, r.x1, y0}, ScreenRect{r.x0, y1, r.x1, r.y1},
              ScreenRect{r.x0, y0, std::max(r.x0, box.x0), y1}, ScreenRect{std::min(r.x1, box.x1), y0, r.x1, y1}})
            if (piece.x0 < piece.x1 && piece.y0 < piece.y1)
                out.push_back(piece);
    }
}

// The program's paper over the box only, as the program lays it: the same texture coordinate at every point.
void paperWithin(const GlslPaper& paper, const ScreenRect& box)
{
    const float h = paper.upward ? -SCREEN_H : SCREEN_H;
    auto u = [&](int32_t x) { return ((float)x - paper.x) / SCREEN_W; };
    auto v = [&](int32_t y) { return ((float)y - paper.y) / h; };
    GLDevice.glBindTexture(GL_TEXTURE_2D, paper.texture);
    GLDevice.glBlendFunc(GL_ZERO, GL_SRC_COLOR);
    texturedQuad((float)box.x0, (float)box.y0, (float)box.x1, (float)box.y1, u(box.x0), v(box.y0), u(box.x1),
                 v(box.y1));
}

// The whole scene quad cut to the box by the scissor, at one unit a pixel: each pixel of the box takes the very
// coordinate the whole quad gives it, which the effects bend. A quad of the box's own corners interpolates it
// with other roundings, and a bend through the linear filter can show those by a level more.
void sceneQuadWithin(const ScreenRect& box)
{
    if (!GLDevice.glScissor) {
        renderSceneQuad(&box, 1);
        return;
    }
    GLDevice.glEnable(GL_SCISSOR_TEST);
    GLDevice.glScissor(vpX + box.x0, vpY + (int32_t)SCREEN_H - box.y1, box.x1 - box.x0, box.y1 - box.y0);
    renderSceneQuad();
    GLDevice.glDisable(GL_SCISSOR_TEST);
}

// Whether the program takes this frame's paper from the renderer's kept paper, laid there anew where it is not
// already; glslPaper is then that target's. The scene target is bound at one texel a pixel.
bool paperKeptForProgram(bool besideEffects)
{
    if (PAPER_TIES_DRAWN || keptPaperRefused || !paperTextureGL || !paperTextureDL)
        return false;
    // Asked first with the picture standing in for the target, so that a frame that cannot take it makes none.
    const GlslPaper picture = glslPaper;
    GlslPaper kept{keptPaperTexture ? keptPaperTexture : paperTextureGL, 1280, 720, 0.0f, SCREEN_H, true};
    const bool takes = glslPostTakesPaper(kept, besideEffects);
    kept.texture = takes ? renderKeptPaper(paperTextureOffset1x, paperTextureOffset1y) : 0;
    if (!kept.texture) {
        glslPaper = picture; // the paper asked about is the one laid by its own pass
        return false;
    }
    return glslPostTakesPaper(kept, besideEffects);
}

} // namespace

void renderSceneQuad(const ScreenRect* rects, size_t count, int32_t program)
{
    // The scene target holds the virtual screen and nothing else, so the whole of it fills the viewport, as the
    // plain path draws it; the programs' scales are reckoned for this window. The programs write an alpha of
    // 1, under which the blend gives their colour unchanged: the quad is drawn unblended, for less work.
    glslUseProgram(program);
    if (!POST_QUAD_BLENDED)
        GLDevice.glDisable(GL_BLEND);
    if (!rects) {
        GLDevice.glBegin(GL_POLYGON);
        GLDevice.glTexCoord2f(0.0f, 1.0f);
        GLDevice.glVertex2f(0.0f, 0.0f);
        GLDevice.glTexCoord2f(1.0f, 1.0f);
        GLDevice.glVertex2f(SCREEN_W, 0.0f);
        GLDevice.glTexCoord2f(1.0f, 0.0f);
        GLDevice.glVertex2f(SCREEN_W, SCREEN_H);
        GLDevice.glTexCoord2f(0.0f, 0.0f);
        GLDevice.glVertex2f(0.0f, SCREEN_H);
        GLDevice.glEnd();
    } else {
        // The same texture coordinates at every point as the whole quad's.
        auto corner = [](int32_t x, int32_t y) {
            GLDevice.glTexCoord2f((float)x / SCREEN_W, 1.0f - (float)y / SCREEN_H);
            GLDevice.glVertex2f((float)x, (float)y);
        };
        GLDevice.glBegin(GL_QUADS);
        for (size_t i = 0; i < count; i++) {
            const ScreenRect& r = rects[i];
            corner(r.x0, r.y0);
            corner(r.x1, r.y0);
            corner(r.x1, r.y1);
            corner(r.x0, r.y1);
        }
        GLDevice.glEnd();
    }
    GLDevice.glEnable(GL_BLEND);
    glslUseProgram(0);
}

float paperOffset(float camera, float span)
{
    float o = std::fmod(camera * -0.1f, span); // fmod is exact, and bounded whatever the camera
    if (o > 0.0f)
        o -= span;
    if (o <= -span)
        o += span;
    return o;
}

RingSprite ringSprite(float timer)
{
    float k = timer < 0.5f ? timer : 1.0f - timer;
    float size = k * 1.41f + 0.31f;
    return {size, size * size};
}

TintColour tintColour(float overlayIndex)
{
    if (overlayIndex == 3.0f)
        return {1.0f, 0.662745f, 0.239215f, 0.2f};
    return {1.0f, 0.0f, 0.0f, 0.2f};
}

float fpsDotY(int32_t v)
{
    // A pass of no measurable length is off the top of the scale: the top line.
    if (v <= 0)
        return 10.0f;
    float y = 62.5f - 1000.0f / static_cast<float>(v);
    return 10.0f + (y > 0.0f ? y : 0.0f);
}

float msDotY(int32_t v) { return 71.0f - static_cast<float>(v); }

bool renderTakesShaderPath()
{
    // The title card, the results page and the last lesson frame kept under the start of level 1 always take the
    // plain path; without linked programs so does every frame.
    if (SHADER_FLAG == 0 || !glslShaderPathReady())
        return false;
    return !(GAME_STATE == GAME_STATE_MENU &&
             (CURRENT_SCREEN == SCREEN_START_TITLE || CURRENT_SCREEN == SCREEN_END_TITLE ||
              CURRENT_SCREEN == SCREEN_TUTORIAL));
}

void renderPlacePaper()
{
    paperTextureOffset1x = paperOffset(cameraPosition[0], SCREEN_W);
    paperTextureOffset1y = paperOffset(cameraPosition[1], SCREEN_H);
}

void renderPaperTexture()
{
    renderPlacePaper();
    GLDevice.glBindTexture(GL_TEXTURE_2D, paperTextureGL);
    GLDevice.glBlendFunc(GL_ZERO, GL_SRC_COLOR); // the scene is multiplied by the paper
    GLDevice.glPushMatrix();
    GLDevice.glTranslatef(paperTextureOffset1x, paperTextureOffset1y, 0.0f);
    GLDevice.glCallList(paperTextureDL);
    GLDevice.glPopMatrix();
}

void showFPS()
{
    float d = static_cast<float>(WAIT_TIME_DELAY) * 0.125f;
    GLDevice.glPushMatrix();
    GLDevice.glDisable(GL_TEXTURE_2D);
    if (VSYNCH_FLAG)
        GLDevice.glColor3f(0.25f, 0.25f, 0.25f);
    else
        GLDevice.glColor3f(0.0f, 0.0f, 0.0f);
    flatQuad(10.0f, 10.0f, 266.0f, 72.0f);
    if (d >= 20.0f)
        GLDevice.glColor3f(1.0f, 1.0f, 1.0f);
    else
        GLDevice.glColor3f(0.75f, 0.75f, 0.75f);
    flatQuad(10.0f, 71.0f - d, 13.0f, 72.0f - d);
    for (int i = 0; i < 256; i++) {
        int32_t v = ms[(msIndex + 1 + i) % 256]; // oldest first
        float x = 10.0f + static_cast<float>(i);
        GLDevice.glColor3f(1.0f, 0.0f, 0.0f);
        flatQuad(x, fpsDotY(v), x + 1.0f, fpsDotY(v) + 1.0f);
        if (v < 18)
            GLDevice.glColor3f(0.0f, 1.0f, 0.0f);
        else
            GLDevice.glColor3f(0.0f, 0.0f, 1.0f);
        flatQuad(x, msDotY(v), x + 1.0f, msDotY(v) + 1.0f);
    }
    GLDevice.glEnable(GL_TEXTURE_2D);
    GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    GLDevice.glPopMatrix();
}

void renderPlainStandIns(float sx, float sy)
{
    if (EF_flame_timer != 0.0f && girlAI)
        drawFlame(sx, sy);
    if (EF_ring_timer < 1.0f)
        drawRing(sx, sy);
    if (EF_overlay_index != 0.0f && DRAW_PAPER_TEXTURE)
        drawTint();
}

void (*renderPartDrawn)(int32_t part) = nullptr;

namespace {
void partDrawn(RenderPart part)
{
    if (renderPartDrawn)
        renderPartDrawn(part);
}
} // namespace

void render()
{
    // The camera in whole world units for the parallax, tile and visible-list passes, and in whole screen units
    // for the objects, particles, labels and the HUD.
    int cwx = static_cast<int>(std::trunc(cameraPosition[0]));
    int cwy = static_cast<int>(std::trunc(cameraPosition[1]));
    int csx = static_cast<int>(std::trunc(cameraPosition[0] * ZOOM * 0.25f));
    int csy = static_cast<int>(std::trunc(cameraPosition[1] * ZOOM * 0.25f));
    float sx = static_cast<float>(csx), sy = static_cast<float>(csy);
    bool shader = renderTakesShaderPath();
    // The frame ends in the target its caller bound: the window, or the capture target of a caller that keeps
    // the frame as a picture.
    int32_t target = fboBound;

    // 1-2. Every frame clears its target, bars included, and the scene target, so no earlier frame or stale
    // target shows where the parallax leaves gaps. On the shader path the caller's target is cleared when it is
    // bound again for the scene quad, and not at all where that quad covers it: a clear drawn before the switch
    // to the scene target is a pass of its own, every rasterising thread of a software driver woken for it.
    if (!shader || TARGET_CLEARED_FIRST)
        GLDevice.glClear(GL_COLOR_BUFFER_BIT);
    // The shader path draws into the scene target, the effect positions computed for the whole of it.
    if (shader) {
        glslKeepScreen();
        fboBindTMP1();
        int32_t s = determineSupersample();
        GLDevice.glViewport(0, 0, 1280 * s, 720 * s);
        efsX = EF_scaleX;
        efsY = EF_scaleY;
        EF_scaleX = EF_scaleY = 1.0f;
        // A backdrop that fills the scene target replaces its clear.
        if (!parallaxCopyBackdrop(cwx, cwy))
            GLDevice.glClear(GL_COLOR_BUFFER_BIT);
    }
    // 3. The clocks only drawing reads advance once per drawn frame; those the world reads advance once per
    // simulation step, after the camera's.
    glslShaderCalc(&HurtPulse, drawFrameCount);
    partDrawn(PART_CLEAR);

    // Where the running effects reach only part of the screen, the rest of the scene quad is drawn through the
    // program as at rest.
    ScreenRect effectsBox{};
    const bool cut = shader && glslEffectsBox(&effectsBox);
    // The HUD's frame, drawn last texel for pixel, replaces what lies under its opaque blocks. Where the scene's
    // pixels reach the target unmoved (the scene quad then samples each at its centre, however it is cut), the
    // scene quad leaves those blocks out; and so does the parallax, where no moved pixel samples the scene there.
    const bool hudFits = !HUD_COVERED_DRAWN && vpW == 1280 && vpH == 720 && !hudFrameOpaque.empty();
    const bool still = !shader || glslPostStill();
    bool hudCovers = hudFits && (still || cut);
    for (size_t i = 0; hudCovers && !still && i < hudFrameOpaque.size(); i++)
        hudCovers = !meets(hudFrameOpaque[i], effectsBox);
    if (hudCovers) {
        parallaxCoveredAfter = hudFrameOpaque.data();
        parallaxCoveredAfterCount = hudFrameOpaque.size();
    }

    // 4. The layers, back to front; tile pictures lie over the objects, outlines behind them.
    renderParallaxUnderMap(cwx, cwy);
    parallaxCoveredAfter = nullptr;
    parallaxCoveredAfterCount = 0;
    partDrawn(PART_PARALLAX);
    renderMakeList(cwx, cwy);
    renderObjectsPre(sx, sy);
    partDrawn(PART_OBJECTS_PRE);
    renderOutlineMap(static_cast<float>(cwx), static_cast<float>(cwy));
    partDrawn(PART_OUTLINES);
    renderObjectsMid(sx, sy);
    partDrawn(PART_OBJECTS_MID);
    renderParticle(csx, csy);
    partDrawn(PART_PARTICLES);
    renderTileMap(static_cast<float>(cwx), static_cast<float>(cwy));
    partDrawn(PART_TILES);
    renderLabels(csx, csy);
    renderCheckpointBlock(csx, csy);
    partDrawn(PART_LABELS);
    // The paper, or on the shader path its place, where the program can multiply it in: a pass over every
    // pixel fewer. The program is chosen with the window's effect scales.
    glslPaperInPost = 0;
    if (DRAW_PAPER_TEXTURE && shader) {
        renderPlacePaper();
        EF_scaleX = efsX;
        EF_scaleY = efsY;
        glslPaperInPost =
            glslPostTakesPaper({paperTextureGL, paperTexelsW, paperTexelsH, paperTextureOffset1x, paperTextureOffset1y},
                               cut) ||
            paperKeptForProgram(cut);
        EF_scaleX = EF_scaleY = 1.0f;
    }
    if (DRAW_PAPER_TEXTURE && !glslPaperInPost)
        renderPaperTexture();
    else if (DRAW_PAPER_TEXTURE && cut)
        paperWithin(glslPaper, effectsBox); // where the effects sample the scene the paper lies in it, moved with it
    // 5. Back to the normal blend.
    normalBlend();
    partDrawn(PART_PAPER);

    if (!shader) {
        // 6. Sprite and colour stand-ins for the flame, the ring and the grade.
        renderPlainStandIns(sx, sy);
        partDrawn(PART_STAND_INS);
    } else {
        // 7. The scene through the post effects onto the caller's target.
        fboBind(target);
        if (!TARGET_CLEARED_FIRST && !(vpX == 0 && vpY == 0 && vpW == SCREEN_X && vpH == SCREEN_Y))
            GLDevice.glClear(GL_COLOR_BUFFER_BIT);
        GLDevice.glViewport(vpX, vpY, vpW, vpH);
        // The HUD frame's covered blocks, which the scene quad leaves out, copied in before it: while nothing is
        // drawn into the target yet, the copy waits on no drawing of this frame.
        hudFramePanelsCopied = hudCovers && !TARGET_CLEARED_FIRST && vpX == 0 && vpY == 0 && vpW == SCREEN_X &&
            vpH == SCREEN_Y && hudCopyFramePanels();
        EF_scaleX = efsX;
        EF_scaleY = efsY;
        if (cut) {
            static std::vector<ScreenRect> rest;
            const ScreenRect whole{0, 0, 1280, 720};
            if (hudFits)
                cutOut(hudFrameOpen.data(), hudFrameOpen.size(), effectsBox, rest);
            else
                cutOut(&whole, 1, effectsBox, rest);
            sceneQuadWithin(effectsBox);
            if (!rest.empty())
                renderSceneQuad(rest.data(), rest.size(), 2);
        } else if (hudFits && still) {
            renderSceneQuad(hudFrameOpen.data(), hudFrameOpen.size());
        } else {
            renderSceneQuad();
        }
        glslPaperInPost = 0;
        partDrawn(PART_POST);
    }

    // 8-9. The HUD after the post effects, straight into the caller's target.
    renderHud(csx, csy);
    if (SHOW_FPS)
        showFPS();
    partDrawn(PART_HUD);
}
