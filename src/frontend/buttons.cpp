// The button glyphs of the input device in use, and the lesson names of the level selection.
#include "frontend/buttons.h"

#include "frontend/drawing.h"
#include "frontend/menulists.h"
#include "frontend/optionslists.h"
#include "frontend/selectionatlas.h"
#include "frontend/selectionlists.h"
#include "frontend/textures.h"
#include "render/gldevice.h"
#include "shell/config.h"
#include "shell/controller.h"
#include "shell/scores.h"

// Chooses the prepared display list that matches the input device for a menu button, and draws the
// lesson row one name at a time. buttonGlyph makes the choice and returns 0 where no glyph fits,
// in which case renderButton draws nothing. renderTutorialName places a name from the two tables
// below less the scroll position selecttutXPos, and sets the colour back to opaque white before
// the next name is drawn.
const float selectTutStartX[SELECT_LESSONS] = {70, 279, 478, 663, 884, 1097, 1235, 1394, 1600, 1830, 2034};
// These ends only place the new marker and tell when a name has scrolled out; the width drawn
// comes from selectTutTextW.
const float selectTutStartY[2][SELECT_LESSONS] = {
    {239, 438, 623, 844, 1057, 1195, 1354, 1560, 1790, 1994, 2203},
    {212, 386, 603, 800, 1052, 1189, 1352, 1553, 1774, 1987, 2148},
};

uint32_t buttonGlyph(int32_t kind)
{
    // Handled before the device tests, because this glyph has its own index and does not depend on
    // INPUT_TYPE here.
    if (kind == BUTTON_BACK)
        return selectBackDL[inputGetGlyphIndex()];
    if (INPUT_TYPE == 0) {
        // The order must follow ButtonKind, since kind is the index.
        const uint32_t keys[3] = {globalSpaceDL, globalEscapeDL, globalLShiftDL};
        return kind >= 0 && kind < 3 ? keys[kind] : 0;
    }
    if (INPUT_TYPE != 1 || INPUT_GLYPHS < 0 || INPUT_GLYPHS > 2)
        return 0;
    bool swap = inputSwapAB() == 1;
    switch (kind) {
    case BUTTON_ACCEPT: return swap ? globalBDL[INPUT_GLYPHS] : globalADL[INPUT_GLYPHS];
    case BUTTON_CANCEL: return swap ? globalADL[INPUT_GLYPHS] : globalBDL[INPUT_GLYPHS];
    case BUTTON_OTHER: return globalYDL[INPUT_GLYPHS];
    default: return 0;
    }
}

void renderButton(int32_t kind, float x, float y)
{
    uint32_t list = buttonGlyph(kind);
    if (list)
        renderDL(list, x, y);
}

void renderSmButton(int32_t kind, float x, float y)
{
    if (kind != BUTTON_ACCEPT)
        return; // the screens draw only the accept button small
    uint32_t list = 0;
    if (INPUT_TYPE == 0)
        list = opButtonDL[0];
    else if (INPUT_TYPE == 1 && INPUT_GLYPHS >= 0 && INPUT_GLYPHS <= 2)
        list = opContGPDL[INPUT_GLYPHS][inputSwapAB() == 1 ? 1 : 0];
    if (list)
        renderDL(list, x, y);
}

void renderTutorialName(int32_t lesson)
{
    if (lesson < 0 || lesson >= SELECT_LESSONS)
        return;
    int language = LANGUAGE == 1 ? 1 : 0;
    float s = selecttutXPos;
    float a = selectTutStartX[lesson] - s, b = selectTutStartY[language][lesson] - s;
    float tx = selectTutTextX[lesson], tw = selectTutTextW[lesson];
    // With selecttutXPos at 100, lesson 0 of table row 0 has a = -30 and b = 139: 30 units are cut
    // and the name starts at the edge. At 240, b is -1 and nothing is drawn.
    if (a < 0.0f) {
        if (b < 0.0f)
            return;
        // Cut at the row's left edge, the atlas rectangle shortened by as much.
        tw += a;
        tx -= a;
        a = 0.0f;
    }
    if (TUT_FLAG[lesson] == PROGRESS_LOCKED)
        GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    addImagePart((uint32_t)selectWidth, (uint32_t)selectHeight, tx, selectTutTextY[lesson], tw, 27.0f, 795.0f + a,
                 269.0f, tw, 27.0f);
    if (TUT_FLAG[lesson] == PROGRESS_NEW) {
        const AtlasRect& n = SELECTION_TUTORIAL_NEW;
        // Names start from 795, so 771 + b sets the marker's left side 24 units before the name's
        // right end.
        addImagePart((uint32_t)selectWidth, (uint32_t)selectHeight, (float)n.x, (float)n.y, (float)n.w, (float)n.h,
                     771.0f + b, 245.0f, (float)n.w, (float)n.h);
    }
    GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
