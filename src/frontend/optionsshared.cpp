// What the three option pages draw and animate alike.
#include "frontend/optionsshared.h"

#include "frontend/buttons.h"
#include "frontend/drawing.h"
#include "frontend/optionslists.h"
#include "frontend/textures.h"
#include "render/gldevice.h"
#include "render/text.h"
#include "shell/config.h"

#include <initializer_list>

// Draws the pieces the option pages have in common and holds the two arrow offsets they share. A
// nudge sets an offset to 9, each optionsTickNudge takes one off, and optionsValueArrows draws the
// arrow that far outwards, so it jumps away from the value and slides back.
float opLeftOffset = 0.0f, opRightOffset = 0.0f;

static constexpr float NUDGE = 9.0f;

void optionsSetFiltering()
{
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void optionsNudgeLeft() { opLeftOffset = NUDGE; }
void optionsNudgeRight() { opRightOffset = NUDGE; }

void optionsTickNudge()
{
    for (float* offset : {&opLeftOffset, &opRightOffset})
        if (*offset != 0.0f) {
            *offset -= 1.0f;
            // An offset with a fraction would step past zero, and a negative one would pull the
            // arrow inwards.
            if (*offset < 0.0f)
                *offset = 0.0f;
        }
}

void optionsRowCursor(float y) { renderDL(optionGenSelectorDL, 35.0f, y); }

void optionsAcceptGlyph(float x, float y) { renderSmButton(BUTTON_ACCEPT, x + 4.0f, y + 4.0f); }

void optionsValueArrows(float x, float y, float leftX, float rightX)
{
    renderDL(optionGenLArrowDL, x + leftX - opLeftOffset, y + 15.0f);
    renderDL(optionGenRArrowDL, x + rightX + opRightOffset, y + 15.0f);
}

void optionsValueWord(int k, float x, float y)
{
    // An index outside the ten words draws nothing, and any language but 1 uses row 0.
    if (k >= 0 && k < 10)
        renderDL(opGenDL[LANGUAGE == 1 ? 1 : 0][k], x, y);
}

void optionsDialogGlyphs()
{
    renderButton(BUTTON_ACCEPT, 409.0f, 368.0f);
    renderButton(BUTTON_CANCEL, 693.0f, 368.0f);
}

void optionsValueText(const char* text, float x, float y)
{
    renderText(0, text, optionGenGL, x, y, 47.0f / 255.0f, 44.0f / 255.0f, 36.0f / 255.0f, 1.0f, 1.0f);
}
