// The options atlas (scr_05_options: key caps, pad buttons, the red of the cursor frames and bars, arrows, value
// words and the video options' help panels) and the option pages (scr_06_optionsback: the general page in each
// language, the video page and the control page with its controller column in use or greyed).
#include "content/art.h"

#include "content/inkscenes.h"
#include "content/keyart.h"
#include "content/style.h"
#include "content/texts.h"
#include "content/typeset.h"
#include "frontend/optionsatlas.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr uint32_t OPTIONS_SEED = 2203; // one paper for the three option pages, so turning between them keeps it

std::string key(const char* prefix, int n)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%d", prefix, n);
    return buf;
}

// ---- the pages ----

// A row label, set at one size for every row of a page and centred on the row's height.
TextStyle rowStyle()
{
    TextStyle s;
    s.size = 28.0f;
    s.minSize = 18.0f;
    s.align = ALIGN_LEFT;
    return s;
}

// A dotted leader from the end of a label to where the row's value begins.
void leader(Canvas& c, float x0, float x1, float y, uint32_t colour)
{
    for (float x = x0; x <= x1; x += 8.0f)
        inkFill(c, circlePoints({x, y}, 1.2f), colour);
}

// A label in the row box, a leader after it up to `valueX` when there is a value to its right.
void rowLabel(Canvas& c, AtlasRect box, const char* text, int language, uint32_t colour, int valueX = 0)
{
    TextStyle s = rowStyle();
    s.colour = colour;
    TextSet set = setText(c, box, text, language, s);
    if (valueX > 0 && set.ink.x + set.ink.w + 14 < valueX)
        leader(c, float(set.ink.x + set.ink.w + 10), float(valueX), float(box.y + box.h / 2 + 9), colour);
}

void pageTitle(Canvas& c, AtlasRect box, const char* text, int language)
{
    TextStyle t;
    t.size = language == 1 ? 46.0f : 58.0f;
    t.align = ALIGN_LEFT;
    setText(c, box, text, language, t);
}

// The trough a bar fills, its quarters marked.
void barTrough(Canvas& c, float x0, float x1, float y0, float y1, uint32_t seed)
{
    std::vector<Point> trough = rectPoints({int(x0), int(y0), int(x1 - x0), int(y1 - y0)});
    inkFill(c, trough, PAPER_LIGHT);
    inkStroke(c, trough, Pen{INK, 1.4f, 0.2f, 0.2f, false, seed}, true);
    for (int q = 1; q < 4; q++) {
        float x = x0 + (x1 - x0) * float(q) * 0.25f;
        inkLine(c, {x, y1 + 1}, {x, y1 + 5}, Pen{SEPIA, 1.0f, 0.2f, 0.1f, false, seed + uint32_t(q)});
    }
}

// A short italic line in sepia.
void caption(Canvas& c, AtlasRect box, const char* text, int language, float size = 24.0f)
{
    TextStyle t;
    t.face = FACE_BOOK_ITALIC;
    t.size = size;
    t.colour = SEPIA;
    setText(c, box, text, language, t);
}

// The general page: the eight rows (the accept glyph and the value arrows are the game's), the study on the right.
void mainPage(Canvas& c, int ox, int oy, int language)
{
    bookPage(c, ox, oy, OPTIONS_SEED);
    pageTitle(c, {ox + 52, oy + 32, 480, 74}, text("options.title", language), language);
    auto row = [](int item) { return 114 + 61 * item + (item >= 5 ? 28 : 0); };
    auto box = [&](int item, int x0, int x1) { return AtlasRect{ox + x0, oy + row(item), x1 - x0, 56}; };
    rowLabel(c, box(0, 96, 290), text("options.video", language), language, INK);
    rowLabel(c, box(1, 96, 385), text("options.controls", language), language, INK);
    // The volumes: the label over the trough the game fills in red.
    TextStyle small = rowStyle();
    small.size = 23.0f;
    for (int item : {2, 3}) {
        const int y = oy + row(item);
        setText(c, {ox + 129, y + 1, 372, 28}, text(item == 2 ? "options.music" : "options.effects", language), language,
                small);
        barTrough(c, float(ox + 127), float(ox + 503), float(y + 29), float(y + 42), OPTIONS_SEED + uint32_t(item));
    }
    rowLabel(c, box(4, 96, 420), text("options.restart", language), language, INK, ox + 416);
    inkRule(c, float(ox + 288), float(oy + 431), 400.0f, SEPIA, OPTIONS_SEED + 5);
    rowLabel(c, box(5, 96, 204), text("options.name", language), language, INK);
    inkLine(c, {float(ox + 206), float(oy + row(5) + 46)}, {float(ox + 530), float(oy + row(5) + 46)},
            Pen{SEPIA, 1.2f, 0.3f, 0.4f, true, OPTIONS_SEED + 6});
    rowLabel(c, box(6, 96, 262), text("options.language", language), language, INK);
    TextStyle value = rowStyle();
    value.align = ALIGN_CENTRE;
    setText(c, box(6, 284, 500), text("options.language_value", language), language, value);
    rowLabel(c, box(7, 96, 532), text("options.delete", language), language, INK_RED);

    studyScene(c, {ox + 600, oy + 110, 610, 430}, OPTIONS_SEED + 20);
    caption(c, {ox + 600, oy + 548, 610, 36}, text("options.plate_caption", language), language);
    caption(c, {ox + 300, oy + 640, 680, 34}, text("options.saved", language), language, 22.0f);
}

// The video page: eight rows; the game draws the chosen row's help panel at the top right, over the page.
void videoPage(Canvas& c, int ox, int oy, int language)
{
    bookPage(c, ox, oy, OPTIONS_SEED);
    pageTitle(c, {ox + 52, oy + 32, 480, 74}, text("options.video_title", language), language);
    static const struct {
        const char* key;
        int labelEnd, valueX; // where the label must end; where a leader stops (0 none)
    } ROWS[8] = {
        {"options.resolution", 288, 0}, {"options.fit", 238, 0},     {"options.fullscreen", 418, 416},
        {"options.shader", 370, 366},   {"options.parallax", 370, 366}, {"options.paper", 418, 416},
        {"options.vsync", 418, 416},    {"options.video_defaults", 532, 0},
    };
    for (int item = 0; item < 8; item++)
        rowLabel(c, {ox + 96, oy + 114 + 61 * item, ROWS[item].labelEnd - 96, 56}, text(ROWS[item].key, language),
                 language, INK, ROWS[item].valueX ? ox + ROWS[item].valueX : 0);
    towerScene(c, {ox + 648, oy + 350, 564, 262}, OPTIONS_SEED + 40, true);
    caption(c, {ox + 648, oy + 618, 564, 34}, text("options.video_caption", language), language);
}

// The control page, with the controller column in use or greyed (no controller connected).
void controlPage(Canvas& c, int ox, int oy, int language, bool grey)
{
    bookPage(c, ox, oy, OPTIONS_SEED);
    pageTitle(c, {ox + 470, oy + 30, 760, 74}, text("options.controls_title", language), language);
    TextStyle help;
    help.size = 22.0f;
    help.minSize = 17.0f;
    help.align = ALIGN_LEFT;
    help.valign = VALIGN_TOP;
    help.wrap = true;
    help.colour = INK;
    help.lineSpacing = 1.1f;
    setText(c, {ox + 472, oy + 112, 396, 214}, text("options.controls_help", language), language, help);

    TextStyle heading;
    heading.face = FACE_BOOK_ITALIC;
    heading.size = 30.0f;
    heading.minSize = 20.0f;
    heading.align = ALIGN_LEFT;
    heading.colour = SEPIA;
    auto headingAt = [&](AtlasRect box, const char* k) {
        TextSet s = setText(c, box, text(k, language), language, heading);
        inkLine(c, {float(s.ink.x), float(box.y + box.h + 2)}, {float(box.x + box.w), float(box.y + box.h + 2)},
                Pen{SEPIA, 1.1f, 0.3f, 0.4f, true, uint32_t(box.x + box.y)});
    };

    // The controller column: its picture (the game's) under the heading, then the five rows.
    const uint32_t padInk = grey ? SEPIA : INK;
    headingAt({ox + 50, oy + 116, 380, 40}, "options.pad_heading");
    if (grey) {
        std::vector<Point> wash = rectPoints({ox + 30, oy + 108, 418, 526});
        flatWash(c, wash, WASH_GREY, 0.12f);
        TextStyle note;
        note.face = FACE_BOOK_ITALIC;
        note.size = 26.0f;
        note.wrap = true;
        note.colour = SEPIA;
        setText(c, {ox + 70, oy + 180, 340, 110}, text("options.no_pad", language), language, note);
    }
    const int padY[5] = {327, 388, 449, 510, 571};
    rowLabel(c, {ox + 96, oy + padY[0], 214, 56}, text("options.attack", language), language, padInk, ox + 312);
    rowLabel(c, {ox + 96, oy + padY[1], 214, 56}, text("options.jump", language), language, padInk, ox + 312);
    rowLabel(c, {ox + 96, oy + padY[2], 194, 56}, text("options.rumble", language), language, padInk);
    TextStyle small = rowStyle();
    small.size = 23.0f;
    small.colour = padInk;
    setText(c, {ox + 126, oy + padY[3] + 2, 279, 28}, text("options.deadzone", language), language, small);
    barTrough(c, float(ox + 124), float(ox + 407), float(oy + padY[3] + 30), float(oy + padY[3] + 42), OPTIONS_SEED + 61);
    rowLabel(c, {ox + 96, oy + padY[4], 340, 56}, text("options.pad_defaults", language), language, padInk);

    // The keys: a well where each key's cap lies, so an unbound key shows an empty place.
    auto well = [&](int x, int y) {
        inkStroke(c, roundedRectPoints(float(x + 2), float(y + 2), 44, 44, 8),
                  Pen{FADED_INK, 1.0f, 0.2f, 0.2f, false, uint32_t(x * 31 + y)}, true);
    };
    headingAt({ox + 530, oy + 340, 320, 40}, "options.moves_heading");
    static const char* const MOVES[4] = {"options.move_up", "options.move_down", "options.move_left", "options.move_right"};
    for (int k = 0; k < 4; k++) {
        rowLabel(c, {ox + 573, oy + 388 + 61 * k, 233, 56}, text(MOVES[k], language), language, INK, ox + 804);
        well(ox + 812, oy + 392 + 61 * k);
    }
    headingAt({ox + 910, oy + 218, 320, 40}, "options.actions_heading");
    static const char* const ACTIONS[6] = {"options.attack",    "options.jump",      "options.look_up",
                                           "options.look_down", "options.look_left", "options.look_right"};
    for (int k = 0; k < 6; k++) {
        rowLabel(c, {ox + 954, oy + 266 + 61 * k, 232, 56}, text(ACTIONS[k], language), language, INK, ox + 1184);
        well(ox + 1192, oy + 270 + 61 * k);
    }
    rowLabel(c, {ox + 731, oy + 632, 342, 56}, text("options.key_defaults", language), language, INK);
}

// ---- the atlas ----

// A value word, centred in its rectangle, on the page's paper.
void valueWord(Canvas& c, AtlasRect r, const char* word, int language)
{
    TextStyle t;
    t.size = 26.0f;
    t.minSize = 16.0f;
    setText(c, r, word, language, t);
}

// A help panel: paper, a thin frame, the text.
void helpPanel(Canvas& c, AtlasRect r, const char* words, int language, uint32_t seed)
{
    PanelLook look;
    look.corners = r.h > 100;
    look.border = 2.0f;
    quietPanel(c, r, seed, look);
    TextStyle t;
    t.size = 25.0f;
    t.minSize = 17.0f;
    t.align = r.h > 60 ? ALIGN_LEFT : ALIGN_CENTRE;
    t.wrap = true;
    t.lineSpacing = 1.08f;
    const int m = r.h > 60 ? 22 : 12;
    setText(c, {r.x + m, r.y + (r.h > 60 ? 16 : 8), r.w - 2 * m - 6, r.h - (r.h > 60 ? 32 : 16) - 4}, words, language, t);
}

// The fit panel: its title, and each of the three fits drawn as a small window with the picture inside it.
void fitPanel(Canvas& c, AtlasRect r, int language, uint32_t seed)
{
    PanelLook look;
    look.border = 2.0f;
    quietPanel(c, r, seed, look);
    TextStyle title;
    title.size = 24.0f;
    title.minSize = 17.0f;
    setText(c, {r.x + 20, r.y + 12, r.w - 46, 34}, text("options.help1_title", language), language, title);
    static const char* const KEYS[3] = {"options.help1_fixed", "options.help1_wide", "options.help1_fill"};
    const int colW = (r.w - 40) / 3;
    for (int k = 0; k < 3; k++) {
        const float cx = float(r.x + 20 + colW * k + colW / 2), top = float(r.y + 54);
        // The window, taller than the picture, and the picture as each fit places it.
        const float ww = 96, wh = 66;
        std::vector<Point> window = rectPoints({int(cx - ww / 2), int(top), int(ww), int(wh)});
        inkFill(c, window, PAPER);
        inkStroke(c, window, Pen{INK, 1.4f, 0.2f, 0.2f, false, seed + uint32_t(k)}, true);
        AtlasRect pic = k == 0   ? AtlasRect{int(cx - 32), int(top + 15), 64, 36}
                      : k == 1 ? AtlasRect{int(cx - 47), int(top + 7), 94, 52}
                               : AtlasRect{int(cx - 47), int(top + 1), 94, 64};
        inkFill(c, rectPoints(pic), PAPER_LIGHT);
        inkHatch(c, rectPoints(pic), 30.0f, 3.0f, Pen{SEPIA, 0.8f, 0.2f, 0.2f, true, seed + 10 + uint32_t(k)});
        drawTower(c, {float(pic.x + pic.w * 0.3f), float(pic.y + pic.h)}, float(pic.h) * 0.8f);
        inkStroke(c, rectPoints(pic), Pen{INK_RED, 1.2f, 0.2f, 0.2f, false, seed + 20 + uint32_t(k)}, true);
        TextStyle t;
        t.size = 19.0f;
        t.minSize = 16.0f;
        t.wrap = true;
        t.valign = VALIGN_TOP;
        t.lineSpacing = 0.95f;
        setText(c, {int(cx) - colW / 2 + 4, int(top + wh + 8), colW - 8, r.h - int(wh) - 54 - 18}, text(KEYS[k], language),
                language, t);
    }
}

} // namespace

Picture optionsBackPicture(int language)
{
    Canvas c = makeCanvas(2560, 2160);
    controlPage(c, OPTIONS_BACK_CONTROL.x, OPTIONS_BACK_CONTROL.y, language, false);
    controlPage(c, OPTIONS_BACK_CONTROL_GREY.x, OPTIONS_BACK_CONTROL_GREY.y, language, true);
    videoPage(c, OPTIONS_BACK_VIDEO.x, OPTIONS_BACK_VIDEO.y, language);
    // The general page of each language lies in both pictures: toggling the language shows the other at once,
    // before its pictures are loaded.
    for (int l = 0; l < 2; l++)
        mainPage(c, OPTIONS_BACK_MAIN[l].x, OPTIONS_BACK_MAIN[l].y, l);
    return canvasPicture(c);
}

Picture optionsAtlasPicture(int language)
{
    Canvas c = makeCanvas(1248, 893);
    for (int i = 0; i < OPTIONS_KEY_TILES; i++)
        drawKeyTile(c, i, optionsKeyTile(i));
    for (int s = 0; s < 3; s++)
        for (int b = 0; b < 8; b++)
            drawPadButton(c, s, b, optionsPadGlyph(s, b));
    // The red of the cursor frames and of the bars that the pages fill; the texels round it are red too, so a
    // page that samples the atlas smoothly still gets red at the quad's edges.
    setColour(c.cr, INK_RED);
    cairo_rectangle(c.cr, OPTIONS_SELECTOR_TEXEL.x - 2, OPTIONS_SELECTOR_TEXEL.y - 2, 5, 5);
    cairo_fill(c.cr);
    // Waiting for a key: an empty cap asking for it.
    drawKeyCap(c, OPTIONS_PRESS_KEY, "?", 26.0f);
    // The large arrow (to another page) and the two value arrows.
    auto triangle = [&](AtlasRect r, bool right, uint32_t colour) {
        const float x0 = float(r.x) + 1, x1 = float(r.x + r.w) - 1, y0 = float(r.y) + 2, y1 = float(r.y + r.h) - 2;
        std::vector<Point> t = right ? std::vector<Point>{{x0, y0}, {x1, (y0 + y1) * 0.5f}, {x0, y1}}
                                     : std::vector<Point>{{x1, y0}, {x0, (y0 + y1) * 0.5f}, {x1, y1}};
        inkFill(c, t, colour);
    };
    triangle(OPTIONS_ARROW_LARGE, true, INK);
    triangle(OPTIONS_LEFT_ARROW, false, INK_RED);
    triangle(OPTIONS_RIGHT_ARROW, true, INK_RED);
    for (int k = 0; k < OPTIONS_LABELS; k++)
        valueWord(c, optionsLabel(language, k), text(key("options.word", k).c_str(), language), language);
    for (int r = 0; r < 8; r++) {
        if (r == 1)
            fitPanel(c, OPTIONS_VIDEO_SIDE[r], language, 700);
        else
            helpPanel(c, OPTIONS_VIDEO_SIDE[r], text(key("options.help", r).c_str(), language), language,
                      700 + uint32_t(r));
    }
    return canvasPicture(c);
}
