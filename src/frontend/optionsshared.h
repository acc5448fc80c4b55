// What the general, video and control option pages draw and animate alike: the filtering, the row cursor, the
// accept glyph, the value arrows and their nudge, the value words, the dialog glyphs and the value text.
#pragma once

extern float opLeftOffset, opRightOffset; // the arrows' nudge, 0..9

void optionsSetFiltering(); // linear filtering on the texture bound as a page's drawing starts
void optionsNudgeLeft();
void optionsNudgeRight();
void optionsTickNudge(); // once at the end of each update that turned no page and was not spent elsewhere
// The row cursor of the general and video pages at (35, y).
void optionsRowCursor(float y);
// At the cursor's place (x, y): the confirm button's small glyph at (4, 4), the value arrows at left x and right x.
void optionsAcceptGlyph(float x, float y);
void optionsValueArrows(float x, float y, float leftX, float rightX);
// Value word k (0..9) of the language in force at (x, y).
void optionsValueWord(int k, float x, float y);
// The confirm and cancel glyphs of a two-button dialog.
void optionsDialogGlyphs();
void optionsValueText(const char* text, float x, float y);
