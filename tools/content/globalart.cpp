// The shared menu atlas (scr_01_global) in the book style: the plain page and the tall selection page, the keys'
// and the pad's button glyphs, the BONUS stamp and the NEW marker, the pause panel with its items, the dialog box
// with its answers and every question, the name entry, the start-or-load box, the quit page's panel, the
// instruction pages' arrows and the pictures that close the credits.
#include "content/art.h"

#include "content/figures.h"
#include "content/style.h"
#include "content/texts.h"
#include "content/typeset.h"
#include "frontend/menuatlas.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int ATLAS_W = 2134, ATLAS_H = 1752;
constexpr uint32_t SHEET_SEED = 2203; // the paper of the plain and tall pages
constexpr uint32_t BOX_SEED = 2311;   // the dialog box's paper, shared by the pieces drawn over it

// Where the screens draw the pieces that lie over other pieces (the menus' display lists).
constexpr int PAUSE_PANEL_X = 448, PAUSE_PANEL_Y = 207, PAUSE_LABEL_X = 536, PAUSE_LABEL_Y = 318, PAUSE_STEP = 38;
constexpr int DIALOG_X = 323, DIALOG_Y = 245;
constexpr int QUIT_X = 260, QUIT_Y = 46;

AtlasRect inset(AtlasRect r, int d) { return {r.x + d, r.y + d, r.w - 2 * d, r.h - 2 * d}; }

TextStyle style(float size, float minSize, uint32_t colour, Face face = FACE_BOOK, TextAlign align = ALIGN_CENTRE)
{
    TextStyle s;
    s.face = face;
    s.size = size;
    s.minSize = minSize;
    s.colour = colour;
    s.align = align;
    return s;
}

// A copy of a region of the canvas at another place of it (pieces that must match what lies under them).
void copyRegion(Canvas& c, AtlasRect from, int x, int y)
{
    cairo_surface_flush(c.surface.get());
    Canvas part = makeCanvas(from.w, from.h);
    cairo_set_source_surface(part.cr, c.surface.get(), -from.x, -from.y);
    cairo_paint(part.cr);
    cairo_surface_flush(part.surface.get());
    cairo_save(c.cr);
    cairo_rectangle(c.cr, x, y, from.w, from.h);
    cairo_clip(c.cr);
    cairo_set_operator(c.cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(c.cr, part.surface.get(), x, y);
    cairo_paint(c.cr);
    cairo_restore(c.cr);
}

// Draws the region `from` of a picture made at screen coordinates into the atlas at (x, y), with the texts that
// lie in it (their boxes cut to the region).
void placeRegion(Canvas& c, const Picture& screen, AtlasRect from, int x, int y)
{
    Canvas source = pictureCanvas(screen);
    cairo_save(c.cr);
    cairo_rectangle(c.cr, x, y, from.w, from.h);
    cairo_clip(c.cr);
    cairo_set_source_surface(c.cr, source.surface.get(), x - from.x, y - from.y);
    cairo_paint(c.cr);
    cairo_restore(c.cr);
    for (TextPiece t : screen.texts) {
        const int x0 = std::max(t.box.x, from.x), y0 = std::max(t.box.y, from.y);
        const int x1 = std::min(t.box.x + t.box.w, from.x + from.w), y1 = std::min(t.box.y + t.box.h, from.y + from.h);
        if (x1 <= x0 || y1 <= y0)
            continue;
        t.box = {x0 - from.x + x, y0 - from.y + y, x1 - x0, y1 - y0};
        t.ink = {t.ink.x - from.x + x, t.ink.y - from.y + y, t.ink.w, t.ink.h};
        c.texts.push_back(t);
    }
}

// ---- the pages ----

// A ruled border with small fleurons in its corners; `open` leaves its top line out.
void pageBorder(Canvas& c, AtlasRect r, bool openTop, uint32_t seed)
{
    const Pen outer{SEPIA, 1.8f, 0.3f, 0.5f, false, seed}, inner{SEPIA, 0.9f, 0.2f, 0.4f, false, seed + 1};
    const float x0 = float(r.x), y0 = float(r.y), x1 = float(r.x + r.w), y1 = float(r.y + r.h);
    for (int k = 0; k < 2; k++) {
        const float d = k == 0 ? 0.0f : 7.0f;
        const Pen& pen = k == 0 ? outer : inner;
        std::vector<Point> line;
        if (openTop)
            line = {{x0 + d, y0}, {x0 + d, y1 - d}, {x1 - d, y1 - d}, {x1 - d, y0}};
        else
            line = {{x0 + d, y0 + d}, {x0 + d, y1 - d}, {x1 - d, y1 - d}, {x1 - d, y0 + d}, {x0 + d, y0 + d}};
        inkStroke(c, line, pen, false);
    }
    auto fleuron = [&](Point p, float sx, float sy) {
        inkFill(c, {{p.x, p.y - 6}, {p.x + 6, p.y}, {p.x, p.y + 6}, {p.x - 6, p.y}}, INK_RED);
        inkFill(c, limbPoints({p.x + sx * 8, p.y}, {p.x + sx * 14, p.y - sy * 5}, {p.x + sx * 22, p.y - sy * 3},
                              {p.x + sx * 30, p.y}, 4.0f, 0.5f),
                SEPIA);
        inkFill(c, limbPoints({p.x, p.y + sy * 8}, {p.x - sx * 5, p.y + sy * 14}, {p.x - sx * 3, p.y + sy * 22},
                              {p.x, p.y + sy * 30}, 4.0f, 0.5f),
                SEPIA);
    };
    if (!openTop) {
        fleuron({x0 + 23, y0 + 23}, 1, 1);
        fleuron({x1 - 23, y0 + 23}, -1, 1);
    }
    fleuron({x1 - 23, y1 - 23}, -1, -1);
    fleuron({x0 + 23, y1 - 23}, 1, -1);
}

// The plain page is the top half of the tall selection page. The tall page is two sheets: the plain page lies
// over the top of a longer sheet, so where the selection scrolls past its foot the page below shows under a faint
// shadow, and the long sheet's border runs on beneath it. Both are paper and border only: the screens set
// everything else on them.
void sheetPages(Canvas& c)
{
    const AtlasRect tall = GLOBAL_SELECTION_PAGE, plain = GLOBAL_PLAIN_PAGE;
    smoothPaper(c, tall, SHEET_SEED, PAPER);
    pageBorder(c, {tall.x + 26, plain.y + plain.h - 30, tall.w - 52, tall.h - plain.h + 6}, true, SHEET_SEED + 1);
    smoothPaper(c, plain, SHEET_SEED + 2, PAPER);
    pageBorder(c, {plain.x + 26, plain.y + 24, plain.w - 52, plain.h - 48}, false, SHEET_SEED + 3);
    // The upper sheet's shadow on the lower.
    for (int k = 0; k < 6; k++) {
        setColour(c.cr, colourAlpha(PAPER_SHADOW, uint8_t(70 - 11 * k)));
        cairo_rectangle(c.cr, tall.x, plain.y + plain.h + k, tall.w, 1);
        cairo_fill(c.cr);
    }
}

// ---- button glyphs ----

// A key of the keyboard seen from above a little: its top, the lip below it, and its name.
void keyCap(Canvas& c, AtlasRect r, const char* label, uint32_t seed)
{
    const float x0 = float(r.x) + 3, y0 = float(r.y) + 3, x1 = float(r.x + r.w) - 3, y1 = float(r.y + r.h) - 3;
    auto rounded = [&](float ax, float ay, float bx, float by, float rad) {
        cairo_new_path(c.cr);
        cairo_arc(c.cr, ax + rad, ay + rad, rad, M_PI, 1.5 * M_PI);
        cairo_arc(c.cr, bx - rad, ay + rad, rad, 1.5 * M_PI, 2 * M_PI);
        cairo_arc(c.cr, bx - rad, by - rad, rad, 0, 0.5 * M_PI);
        cairo_arc(c.cr, ax + rad, by - rad, rad, 0.5 * M_PI, M_PI);
        cairo_close_path(c.cr);
    };
    rounded(x0, y0, x1, y1, 9);
    setColour(c.cr, mixColour(PAPER_SHADOW, SEPIA, 0.25f));
    cairo_fill(c.cr);
    rounded(x0 + 3, y0 + 2, x1 - 3, y1 - 9, 7);
    setColour(c.cr, PAPER_LIGHT);
    cairo_fill(c.cr);
    std::vector<Point> outline = {{x0 + 4, y0}, {x1 - 4, y0}, {x1, y0 + 4}, {x1, y1 - 4}, {x1 - 4, y1},
                                  {x0 + 4, y1}, {x0, y1 - 4}, {x0, y0 + 4}};
    inkStroke(c, outline, Pen{INK, 2.2f, 0.25f, 0.3f, false, seed}, true);
    inkLine(c, {x0 + 5, y1 - 8}, {x1 - 5, y1 - 8}, Pen{SEPIA, 1.2f, 0.2f, 0.2f, true, seed + 1});
    setText(c, {int(x0) + 4, int(y0) + 4, int(x1 - x0) - 8, int(y1 - y0) - 16}, label, 0,
            style(22.0f, 16.0f, INK, FACE_BOOK));
}

// A face button of the pad: a round button in a ring, its rim red on the side the button sits on (south, east or
// north), and its mark: a letter, or the drawn cross, circle and triangle.
enum PadSide { PAD_SOUTH, PAD_EAST, PAD_NORTH };
void padButton(Canvas& c, AtlasRect r, int set, PadSide side, uint32_t seed)
{
    const Point centre = {float(r.x) + r.w * 0.5f, float(r.y) + r.h * 0.5f};
    const float radius = 29.0f;
    inkFill(c, circlePoints({centre.x + 1.5f, centre.y + 2.0f}, radius), colourAlpha(PAPER_SHADOW, 160));
    inkFill(c, circlePoints(centre, radius), PAPER_LIGHT);
    inkStroke(c, circlePoints(centre, radius - 1), Pen{INK, 2.4f, 0.25f, 0.3f, false, seed}, true);
    inkStroke(c, circlePoints(centre, radius - 6), Pen{SEPIA, 1.0f, 0.2f, 0.2f, false, seed + 1}, true);
    // The side it sits on: an arc of the rim in red.
    const float mid = side == PAD_SOUTH ? float(M_PI) * 0.5f : side == PAD_EAST ? 0.0f : -float(M_PI) * 0.5f;
    cairo_save(c.cr);
    cairo_new_path(c.cr);
    cairo_arc(c.cr, centre.x, centre.y, radius - 2.5, mid - 0.75, mid + 0.75);
    cairo_set_line_width(c.cr, 4.5);
    cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
    setColour(c.cr, INK_RED);
    cairo_stroke(c.cr);
    cairo_restore(c.cr);
    // The letters of the two lettered sets; the shapes of the third.
    static const char* const LETTERS[2][3] = {{"A", "B", "Y"}, {"B", "A", "X"}};
    if (set < 2) {
        setText(c, {int(centre.x) - 18, int(centre.y) - 18, 36, 36}, LETTERS[set][side], 0,
                style(32.0f, 20.0f, INK, FACE_BOOK_BOLD));
        return;
    }
    const Pen mark{INK, 3.6f, 0.2f, 0.2f, false, seed + 2};
    const float s = 11.0f;
    if (side == PAD_SOUTH) {
        inkLine(c, {centre.x - s, centre.y - s}, {centre.x + s, centre.y + s}, mark);
        inkLine(c, {centre.x + s, centre.y - s}, {centre.x - s, centre.y + s}, mark);
    } else if (side == PAD_EAST) {
        inkStroke(c, circlePoints(centre, s + 1), mark, true);
    } else {
        inkStroke(c, {{centre.x, centre.y - s - 2}, {centre.x + s + 2, centre.y + s - 1}, {centre.x - s - 2, centre.y + s - 1}},
                  mark, true);
    }
}

// The stamp the results press beside a bonus: drawn white, for the page tints it with its own colour; the uneven
// ink of a rubber stamp.
void bonusStamp(Canvas& c, int language)
{
    const AtlasRect r = GLOBAL_BONUS_STAMP;
    InkRandom rnd = inkRandom(2401);
    const TextSet t = measureText(inset(r, 2), text("global.bonus", language), language,
                                  style(19.0f, 16.0f, 0xffffffffu, FACE_BOOK_BOLD));
    const float x0 = float(t.ink.x) - 10, x1 = float(t.ink.x + t.ink.w) + 10;
    const Pen frame{0xffffffffu, 1.8f, 0.3f, 0.3f, false, 2402};
    inkStroke(c, rectPoints({int(x0), r.y + 1, int(x1 - x0), r.h - 2}), frame, true);
    for (float side : {-1.0f, 1.0f}) { // a star at each end
        const float cx = side < 0 ? x0 - 8 : x1 + 8, cy = float(r.y) + r.h * 0.5f;
        inkFill(c, {{cx, cy - 5}, {cx + 2, cy - 1}, {cx + 6, cy}, {cx + 2, cy + 1}, {cx, cy + 5}, {cx - 2, cy + 1},
                    {cx - 6, cy}, {cx - 2, cy - 1}},
                0xffffffffu);
    }
    setText(c, inset(r, 2), text("global.bonus", language), language, style(19.0f, 16.0f, 0xffffffffu, FACE_BOOK_BOLD));
    // Worn places where the stamp took no ink.
    cairo_save(c.cr);
    cairo_set_operator(c.cr, CAIRO_OPERATOR_DEST_OUT);
    for (int i = 0; i < 26; i++) {
        setColour(c.cr, colourAlpha(0x000000ffu, uint8_t(randomRange(rnd, 60, 140))));
        cairo_arc(c.cr, randomRange(rnd, x0, x1), randomRange(rnd, float(r.y), float(r.y + r.h)), randomRange(rnd, 0.6f, 1.4f),
                  0, 2 * M_PI);
        cairo_fill(c.cr);
    }
    cairo_restore(c.cr);
}

// The NEW marker: a small red seal with its word in paper.
void newMarker(Canvas& c, int language)
{
    const AtlasRect r = GLOBAL_NEW_MARKER;
    cairo_new_path(c.cr);
    const double x0 = r.x + 0.5, y0 = r.y + 0.5, x1 = r.x + r.w - 0.5, y1 = r.y + r.h - 0.5, rad = 6;
    cairo_arc(c.cr, x0 + rad, y0 + rad, rad, M_PI, 1.5 * M_PI);
    cairo_arc(c.cr, x1 - rad, y0 + rad, rad, 1.5 * M_PI, 2 * M_PI);
    cairo_arc(c.cr, x1 - rad, y1 - rad, rad, 0, 0.5 * M_PI);
    cairo_arc(c.cr, x0 + rad, y1 - rad, rad, 0.5 * M_PI, M_PI);
    cairo_close_path(c.cr);
    setColour(c.cr, INK_RED);
    cairo_fill(c.cr);
    inkStroke(c, rectPoints(inset(r, 3)), Pen{colourAlpha(PAPER_LIGHT, 150), 0.9f, 0.2f, 0.2f, false, 2411}, true);
    setText(c, inset(r, 3), text("global.new", language), language,
            style(17.0f, 16.0f, PAPER_LIGHT, language == 0 ? FACE_BOOK_BOLD : FACE_BOOK));
}

// ---- the pause panel ----

// The five item labels at one size (the long and the short exit among them), set from a common left edge.
constexpr const char* PAUSE_KEYS[PAUSE_ITEMS] = {"pause.resume", "pause.options", "pause.instructions",
                                                 "pause.exit_save", "pause.restart"};
constexpr int LABEL_TEXT_X = 16; // the text's left edge in a label; the highlight's mark lies before it

TextStyle pauseLabelStyle(int language)
{
    TextStyle s = style(26.0f, 16.0f, INK, FACE_BOOK, ALIGN_LEFT);
    for (int k = 0; k < PAUSE_ITEMS; k++)
        s.size = std::min(s.size, measureText({0, 0, PAUSE_ITEM_WIDTH[k] - LABEL_TEXT_X, 29}, text(PAUSE_KEYS[k], language),
                                              language, s)
                                      .size);
    s.size = std::min(s.size, measureText({0, 0, GLOBAL_PAUSE_EXIT_SHORT.w - LABEL_TEXT_X, 29},
                                          text("pause.exit", language), language, s)
                                  .size);
    return s;
}

void pausePanel(Canvas& c, int language)
{
    const AtlasRect p = GLOBAL_PAUSE_PANEL;
    inkPanel(c, p, 2501);
    // The title over a flourish, and a red ribbon hanging as a bookmark at the panel's right.
    setText(c, {p.x + 40, p.y + 28, p.w - 100, 50}, text("pause.title", language), language,
            style(language == 1 ? 34.0f : 40.0f, 24.0f, INK));
    inkRule(c, float(p.x + 40 + (p.w - 100) / 2), float(p.y + 90), 200.0f, SEPIA, 2502);
    const float rx = float(p.x + p.w - 46);
    inkFill(c, {{rx - 9, float(p.y + 10)}, {rx + 9, float(p.y + 10)}, {rx + 9, float(p.y + 150)}, {rx, float(p.y + 138)},
                {rx - 9, float(p.y + 150)}},
            INK_RED);
    inkLine(c, {rx - 4, float(p.y + 12)}, {rx - 4, float(p.y + 136)}, Pen{DRIED_RED, 1.0f, 0.2f, 0.2f, false, 2503});
    // A faint rule under each item's place, so the list reads as a table of contents.
    for (int k = 0; k < PAUSE_ITEMS; k++) {
        const float y = float(p.y + PAUSE_LABEL_Y - PAUSE_PANEL_Y + PAUSE_STEP * k + 31);
        inkLine(c, {float(p.x + PAUSE_LABEL_X - PAUSE_PANEL_X + LABEL_TEXT_X), y}, {float(p.x + p.w - 70), y},
                Pen{colourAlpha(SEPIA, 70), 0.8f, 0.2f, 0.3f, true, 2510 + uint32_t(k)});
    }
}

// The plain labels in ink; each highlighted label is the panel's own paper under the same words in red, with a
// red mark before them, so it covers the plain one exactly.
void pauseLabels(Canvas& c, int language)
{
    const TextStyle plain = pauseLabelStyle(language);
    TextStyle red = plain;
    red.colour = INK_RED;
    auto one = [&](AtlasRect plainRect, AtlasRect whiteRect, int k, const char* key) {
        const AtlasRect under = {GLOBAL_PAUSE_PANEL.x + PAUSE_LABEL_X - PAUSE_PANEL_X,
                                 GLOBAL_PAUSE_PANEL.y + PAUSE_LABEL_Y - PAUSE_PANEL_Y + PAUSE_STEP * k, whiteRect.w,
                                 whiteRect.h};
        copyRegion(c, under, whiteRect.x, whiteRect.y);
        setText(c, {plainRect.x + LABEL_TEXT_X, plainRect.y, plainRect.w - LABEL_TEXT_X, plainRect.h}, text(key, language),
                language, plain);
        setText(c, {whiteRect.x + LABEL_TEXT_X, whiteRect.y, whiteRect.w - LABEL_TEXT_X, whiteRect.h}, text(key, language),
                language, red);
        const float mx = float(whiteRect.x) + 7, my = float(whiteRect.y) + whiteRect.h * 0.5f + 1;
        inkFill(c, {{mx, my - 5}, {mx + 5, my}, {mx, my + 5}, {mx - 4, my}}, INK_RED);
    };
    for (int k = 0; k < PAUSE_ITEMS; k++)
        one(globalPauseLabel(k), globalPauseLabelWhite(k), k, PAUSE_KEYS[k]);
    one(GLOBAL_PAUSE_EXIT_SHORT, GLOBAL_PAUSE_EXIT_SHORT_WHITE, 3, "pause.exit");
}

// ---- dialogs ----

void dialogBox(Canvas& c)
{
    const AtlasRect b = GLOBAL_DIALOG_BOX;
    inkPanel(c, b, BOX_SEED);
    inkRule(c, float(b.x + b.w / 2), float(b.y + b.h - 17), 180.0f, SEPIA, BOX_SEED + 1);
}

// A question over the dialog box: its first line large, a note under it in sepia italic when there is one.
void question(Canvas& c, AtlasRect r, const char* key, const char* noteKey, int language)
{
    if (!noteKey) {
        setText(c, r, text(key, language), language, style(language == 1 ? 24.0f : 28.0f, 18.0f, INK));
        return;
    }
    const int top = r.h >= 80 ? 42 : 34;
    setText(c, {r.x, r.y, r.w, top}, text(key, language), language, style(language == 1 ? 26.0f : 30.0f, 18.0f, INK));
    TextStyle note = style(language == 1 ? 18.0f : 21.0f, 16.0f, SEPIA, FACE_BOOK_ITALIC);
    note.wrap = true;
    setText(c, {r.x + 10, r.y + top, r.w - 20, r.h - top}, text(noteKey, language), language, note);
}

// The resolution question leaves a gap in its second line for the seconds the screen counts down: centred at x
// 412 of the piece in English, at 124 in Japanese (where the count comes first).
void resolutionQuestion(Canvas& c, int language)
{
    const AtlasRect r = GLOBAL_RESOLUTION_QUESTION;
    setText(c, {r.x, r.y, r.w, 44}, text("global.resolution_question", language), language,
            style(language == 1 ? 26.0f : 30.0f, 18.0f, INK));
    const int gap = language == 1 ? 124 : 412, half = 24;
    TextStyle before = style(24.0f, 16.0f, INK, FACE_BOOK, ALIGN_RIGHT), after = before;
    after.align = ALIGN_LEFT;
    setText(c, {r.x + 4, r.y + 50, gap - half - 4, 36}, text("global.resolution_before", language), language, before);
    setText(c, {r.x + gap + half, r.y + 50, r.w - gap - half - 4, 36}, text("global.resolution_after", language), language,
            after);
}

void answers(Canvas& c, int language)
{
    const TextStyle s = style(22.0f, 16.0f, INK, FACE_BOOK, ALIGN_LEFT);
    setText(c, inset(GLOBAL_DIALOG_LEFT_ANSWER, 1), text("dialog.yes", language), language, s);
    setText(c, inset(GLOBAL_DIALOG_RIGHT_ANSWER, 1), text("dialog.no", language), language, s);
}

// The start-or-load question of the chapter list: three rows, each beside the glyph of its button (accept at the
// top, other and cancel a little further in).
void startLoadBox(Canvas& c, int language)
{
    const AtlasRect b = GLOBAL_START_LOAD_BOX;
    inkPanel(c, b, 2601);
    struct Row {
        int x, y;
        const char* key;
    };
    const Row rows[3] = {{51 + 66 + 16, 19, "global.start_continue"},
                         {86 + 66 + 16, 102, "global.start_again"},
                         {86 + 66 + 16, 190, "global.start_back"}};
    for (const Row& row : rows) {
        TextStyle s = style(language == 1 ? 24.0f : 27.0f, 17.0f, INK, FACE_BOOK, ALIGN_LEFT);
        s.wrap = true;
        setText(c, {b.x + row.x, b.y + row.y + 4, b.w - row.x - 34, 60}, text(row.key, language), language, s);
    }
    inkLine(c, {float(b.x + 40), float(b.y + 94)}, {float(b.x + b.w - 40), float(b.y + 94)},
            Pen{colourAlpha(SEPIA, 120), 1.0f, 0.2f, 0.4f, true, 2602});
    // The box's right shadow must not reach the name title beside it in the atlas.
    clearRect(c, {GLOBAL_NAME_TITLE.x, GLOBAL_NAME_TITLE.y, b.x + b.w - GLOBAL_NAME_TITLE.x, GLOBAL_NAME_TITLE.h});
}

void nameEntry(Canvas& c, int language)
{
    setText(c, GLOBAL_NAME_TITLE, text("global.name_title", language), language, style(language == 1 ? 22.0f : 25.0f, 16.0f, INK));
    // Beside the caps, what each does.
    const TextStyle s = style(22.0f, 16.0f, INK, FACE_BOOK, ALIGN_LEFT);
    setText(c, inset(GLOBAL_NAME_DONE_LABEL, 1), text("global.name_done", language), language, s);
    setText(c, inset(GLOBAL_NAME_CANCEL_LABEL, 1), text("global.name_cancel", language), language, s);
}

// ---- the quit page, the arrows, the credits' pictures ----

// Night over the last house on the hill, its window lit: the plate of the quit page.
void farewellPlate(Canvas& c, AtlasRect r, uint32_t seed)
{
    cairo_save(c.cr);
    cairo_rectangle(c.cr, r.x, r.y, r.w, r.h);
    cairo_clip(c.cr);
    const float x0 = float(r.x), y0 = float(r.y), w = float(r.w), h = float(r.h);
    std::vector<Point> sky = rectPoints(r);
    inkFill(c, sky, PAPER_LIGHT);
    inkWash(c, sky, WASH_GREY, 0.28f, seed);
    inkHatch(c, sky, 0.0f, 4.0f, Pen{colourAlpha(SEPIA, 190), 0.9f, 0.35f, 0.3f, true, seed + 1});
    inkHatch(c, sky, 80.0f, 6.0f, Pen{colourAlpha(SEPIA, 90), 0.8f, 0.3f, 0.3f, true, seed + 2});
    // A crescent moon and a few stars.
    const Point moon = {x0 + w * 0.78f, y0 + h * 0.22f};
    inkFill(c, circlePoints(moon, h * 0.09f), PAPER_LIGHT);
    inkFill(c, circlePoints({moon.x + h * 0.04f, moon.y - h * 0.02f}, h * 0.08f), mixColour(PAPER_LIGHT, WASH_GREY, 0.45f));
    InkRandom rnd = inkRandom(seed + 3);
    for (int i = 0; i < 9; i++) {
        Point s = {x0 + w * randomRange(rnd, 0.05f, 0.65f), y0 + h * randomRange(rnd, 0.06f, 0.4f)};
        inkFill(c, circlePoints(s, randomRange(rnd, 1.0f, 2.0f)), PAPER_LIGHT);
    }
    // The hill and the house at its top: walls, roof, chimney and the one lit window.
    std::vector<Point> hill = bezierPoints({x0, y0 + h * 0.80f}, {x0 + w * 0.30f, y0 + h * 0.60f},
                                           {x0 + w * 0.55f, y0 + h * 0.58f}, {x0 + w, y0 + h * 0.72f});
    std::vector<Point> ridge = hill;
    hill.push_back({x0 + w, y0 + h});
    hill.push_back({x0, y0 + h});
    inkFill(c, hill, mixColour(PAPER, WASH_GREY, 0.35f));
    inkHatch(c, hill, -25.0f, 4.0f, Pen{INK, 1.0f, 0.3f, 0.4f, true, seed + 4});
    inkHatch(c, movedPoints(hill, 0, 20), 55.0f, 5.0f, Pen{INK, 0.9f, 0.3f, 0.4f, true, seed + 5});
    inkStroke(c, ridge, Pen{INK, 2.4f, 0.35f, 0.5f, true, seed + 6});
    const float hx = x0 + w * 0.40f, hy = y0 + h * 0.62f;
    inkFill(c, {{hx - 44, hy + 6}, {hx - 44, hy - 40}, {hx + 40, hy - 40}, {hx + 40, hy + 6}}, INK);
    inkFill(c, {{hx - 54, hy - 38}, {hx - 2, hy - 82}, {hx + 50, hy - 38}}, INK);
    inkFill(c, {{hx + 20, hy - 62}, {hx + 20, hy - 86}, {hx + 31, hy - 86}, {hx + 31, hy - 52}}, INK);
    inkFill(c, rectPoints({int(hx - 26), int(hy - 30), 16, 18}), INK_RED);
    inkLine(c, {hx - 18, hy - 30}, {hx - 18, hy - 12}, Pen{INK, 1.4f, 0.1f, 0.1f, false, seed + 7});
    inkLine(c, {hx - 26, hy - 21}, {hx - 10, hy - 21}, Pen{INK, 1.4f, 0.1f, 0.1f, false, seed + 8});
    inkFill(c, rectPoints({int(hx + 8), int(hy - 24), 14, 30}), mixColour(INK, SEPIA, 0.4f)); // the door, shut
    // Smoke from the chimney drifting toward the moon.
    inkStroke(c, bezierPoints({hx + 26, hy - 90}, {hx + 40, hy - 120}, {hx + 70, hy - 110}, {hx + 100, hy - 140}),
              Pen{colourAlpha(PAPER_LIGHT, 200), 3.0f, 0.5f, 1.0f, true, seed + 9});
    cairo_restore(c.cr);
    Pen outer{INK, 2.4f, 0.25f, 0.35f, false, seed + 20};
    inkStroke(c, rectPoints(r), outer, true);
    inkStroke(c, rectPoints(inset(r, 6)), Pen{SEPIA, 1.0f, 0.2f, 0.3f, false, seed + 21}, true);
}

// The quit page's panel, laid over the plain page: the main menu's title, subtitle and flourish where the other
// pages of the main menu hold them, the farewell plate, the red mark under the Quit label of the item row, and
// the folio. Drawn at screen places, then cut to the panel.
void quitPanel(Canvas& c, int language)
{
    Canvas page = makeCanvas(1280, 720);
    // Where the other main pages set it; moved down only as far as its ink must be to lie inside the panel.
    TextStyle title = style(language == 1 ? 64.0f : 88.0f, 16.0f, INK);
    const TextSet at = measureText({240, 40, 800, 96}, text("main.title", language), language, title);
    const int down = std::max(0, QUIT_Y + 2 - at.ink.y);
    setText(page, {240, 40 + down, 800, 96}, text("main.title", language), language, title);
    TextStyle sub = style(30.0f, 16.0f, SEPIA, FACE_BOOK_ITALIC);
    setText(page, {340, 134, 600, 40}, text("main.subtitle", language), language, sub);
    inkRule(page, 640.0f, 182.0f, 320.0f, SEPIA, 40);
    farewellPlate(page, {440, 198, 400, 290}, 2701);
    TextStyle verse = style(language == 1 ? 21.0f : 24.0f, 16.0f, SEPIA, FACE_BOOK_ITALIC);
    setText(page, {340, 494, 600, 36}, text("global.quit_caption", language), language, verse);
    // The main pages' mark under the chosen label, here under Quit: the item labels share one size (the largest
    // at which each fits its highlighted label's box) and are set from the top of their boxes.
    static const char* const ITEMS[4] = {"main.play", "main.extras", "main.options", "main.quit"};
    const AtlasRect whites[4] = {MAIN_PLAY_WHITE, MAIN_EXTRAS_WHITE, MAIN_OPTIONS_WHITE, MAIN_QUIT_WHITE};
    TextStyle label = style(40.0f, 20.0f, INK);
    label.valign = VALIGN_TOP;
    for (int k = 0; k < 4; k++)
        label.size = std::min(label.size, measureText({0, 0, whites[k].w, 45}, text(ITEMS[k], language), language, label).size);
    const TextSet quit = measureText({886, 546, MAIN_QUIT_WHITE.w, MAIN_QUIT_WHITE.h}, text("main.quit", language), language, label);
    const float y = 546.0f + 47.0f;
    inkLine(page, {float(quit.ink.x - 6), y + 1}, {float(quit.ink.x + quit.ink.w + 6), y - 1},
            Pen{INK_RED, 3.4f, 0.35f, 0.6f, true, 53});
    for (float side : {-1.0f, 1.0f}) {
        float dx = side < 0 ? float(quit.ink.x - 14) : float(quit.ink.x + quit.ink.w + 14);
        inkFill(page, {{dx, y - 4}, {dx + 4, y}, {dx, y + 4}, {dx - 4, y}}, INK_RED);
    }
    TextStyle folio = style(22.0f, 16.0f, SEPIA, FACE_BOOK_ITALIC);
    setText(page, {600, 648, 80, 30}, "iv", 0, folio);
    Picture drawn = canvasPicture(page);
    placeRegion(c, drawn, {QUIT_X, QUIT_Y, GLOBAL_QUIT_PANEL.w, GLOBAL_QUIT_PANEL.h}, GLOBAL_QUIT_PANEL.x, GLOBAL_QUIT_PANEL.y);
}

// The instruction pages' arrows: a tall pointing flourish each, in ink with a red head.
void instructionArrow(Canvas& c, AtlasRect r, bool right, uint32_t seed)
{
    const float f = right ? 1.0f : -1.0f, cx = float(r.x) + r.w * 0.5f, cy = float(r.y) + r.h * 0.5f;
    const float tip = cx + f * 16.0f, back = cx - f * 14.0f;
    inkStroke(c, bezierPoints({back, cy - 70}, {back + f * 6, cy - 35}, {tip - f * 4, cy - 14}, {tip, cy}),
              Pen{INK, 6.0f, 0.35f, 0.3f, true, seed});
    inkStroke(c, bezierPoints({tip, cy}, {tip - f * 4, cy + 14}, {back + f * 6, cy + 35}, {back, cy + 70}),
              Pen{INK, 6.0f, 0.35f, 0.3f, true, seed + 1});
    inkStroke(c, bezierPoints({back - f * 2, cy - 40}, {back + f * 4, cy - 20}, {tip - f * 14, cy - 8}, {tip - f * 12, cy}),
              Pen{SEPIA, 1.6f, 0.3f, 0.3f, true, seed + 2});
    inkStroke(c, bezierPoints({tip - f * 12, cy}, {tip - f * 14, cy + 8}, {back + f * 4, cy + 20}, {back - f * 2, cy + 40}),
              Pen{SEPIA, 1.6f, 0.3f, 0.3f, true, seed + 3});
    inkFill(c, {{tip + f * 6, cy}, {tip - f * 6, cy - 11}, {tip - f * 2, cy}, {tip - f * 6, cy + 11}}, INK_RED);
    inkFill(c, circlePoints({back, cy - 72}, 3.0f), INK);
    inkFill(c, circlePoints({back, cy + 72}, 3.0f), INK);
}

// The credits' closing pictures, pasted on the dark endpaper of the credits page: the book's title in its
// cartouche, then the girl on the hill at dawn, the tower behind her.
void creditsPictures(Canvas& c, int language)
{
    const AtlasRect a = GLOBAL_CREDITS_PICTURE_1;
    inkPanel(c, a, 2801, PanelLook{true, PAPER_LIGHT, INK, 2.4f, true, true, INK_RED, false});
    setText(c, {a.x + 14, a.y + 10, a.w - 28, 56}, text("main.title", language), language,
            style(language == 1 ? 32.0f : 44.0f, 18.0f, INK));
    inkRule(c, float(a.x + a.w / 2), float(a.y + 70), 150.0f, SEPIA, 2802);
    setText(c, {a.x + 14, a.y + 76, a.w - 28, 28}, text("main.subtitle", language), language,
            style(20.0f, 16.0f, SEPIA, FACE_BOOK_ITALIC));

    const AtlasRect b = GLOBAL_CREDITS_PICTURE_2;
    inkPanel(c, b, 2811, PanelLook{true, PAPER_LIGHT, INK, 2.8f, true, true, INK_RED, false});
    const AtlasRect plate = {b.x + 22, b.y + 22, b.w - 44, b.h - 86};
    cairo_save(c.cr);
    cairo_rectangle(c.cr, plate.x, plate.y, plate.w, plate.h);
    cairo_clip(c.cr);
    const float x0 = float(plate.x), y0 = float(plate.y), w = float(plate.w), h = float(plate.h);
    // Dawn: the sun half risen behind the far tower, long rays, the near hill and the girl turning home.
    const Point sun = {x0 + w * 0.66f, y0 + h * 0.62f};
    for (int i = 0; i < 14; i++) {
        float ang = float(M_PI) * (1.0f + float(i) / 13.0f);
        inkLine(c, {sun.x + std::cos(ang) * 40, sun.y + std::sin(ang) * 40}, {sun.x + std::cos(ang) * 220, sun.y + std::sin(ang) * 220},
                Pen{colourAlpha(SEPIA, 110), 1.0f, 0.3f, 0.3f, true, 2812 + uint32_t(i)});
    }
    inkFill(c, circlePoints(sun, 34.0f), PAPER_LIGHT);
    inkStroke(c, circlePoints(sun, 34.0f), Pen{INK_RED, 1.8f, 0.3f, 0.3f, false, 2830}, true);
    std::vector<Point> far = bezierPoints({x0, y0 + h * 0.66f}, {x0 + w * 0.3f, y0 + h * 0.58f}, {x0 + w * 0.6f, y0 + h * 0.70f},
                                          {x0 + w, y0 + h * 0.62f});
    far.push_back({x0 + w, y0 + h});
    far.push_back({x0, y0 + h});
    inkFill(c, far, PAPER);
    inkHatch(c, far, 30.0f, 4.5f, Pen{SEPIA, 0.9f, 0.3f, 0.4f, true, 2831});
    const float tx = x0 + w * 0.66f, ty = y0 + h * 0.64f;
    inkFill(c, {{tx - 10, ty + 6}, {tx - 8, ty - 78}, {tx, ty - 102}, {tx + 8, ty - 78}, {tx + 10, ty + 6}}, INK);
    inkFill(c, {{tx - 15, ty - 76}, {tx + 15, ty - 76}, {tx + 12, ty - 69}, {tx - 12, ty - 69}}, INK);
    inkFill(c, circlePoints({tx + 1, ty - 52}, 2.6f), INK_RED);
    std::vector<Point> near = bezierPoints({x0, y0 + h * 0.86f}, {x0 + w * 0.25f, y0 + h * 0.74f}, {x0 + w * 0.5f, y0 + h * 0.80f},
                                           {x0 + w, y0 + h * 0.92f});
    std::vector<Point> edge = near;
    near.push_back({x0 + w, y0 + h});
    near.push_back({x0, y0 + h});
    inkFill(c, near, PAPER_LIGHT);
    inkHatch(c, near, -15.0f, 4.0f, Pen{INK, 1.0f, 0.3f, 0.4f, true, 2832});
    inkStroke(c, edge, Pen{INK, 2.4f, 0.3f, 0.5f, true, 2833});
    drawGirlPose(c, {x0 + w * 0.27f, y0 + h * 0.78f}, h * 0.44f, POSE_WALK, false, 2834);
    cairo_restore(c.cr);
    inkStroke(c, rectPoints(plate), Pen{INK, 2.0f, 0.25f, 0.3f, false, 2835}, true);
    setText(c, {b.x + 24, b.y + b.h - 58, b.w - 48, 38}, text("global.credits_caption", language), language,
            style(language == 1 ? 22.0f : 26.0f, 16.0f, SEPIA, FACE_BOOK_ITALIC));
}

} // namespace

Picture globalAtlasPicture(int language)
{
    Canvas c = makeCanvas(ATLAS_W, ATLAS_H);
    sheetPages(c);

    // The glyphs: the pad's three face buttons in each label set, then the four keys.
    const AtlasRect* faces[3] = {GLOBAL_A_GLYPH, GLOBAL_B_GLYPH, GLOBAL_Y_GLYPH};
    for (int set = 0; set < 3; set++)
        for (int side = 0; side < 3; side++)
            padButton(c, faces[side][set], set, PadSide(side), 2101 + 10 * uint32_t(set) + uint32_t(side));
    keyCap(c, GLOBAL_SPACE_GLYPH, text("global.key_space", language), 2131);
    keyCap(c, GLOBAL_ESCAPE_GLYPH, text("global.key_escape", language), 2132);
    keyCap(c, GLOBAL_LSHIFT_GLYPH, text("global.key_shift", language), 2133);
    keyCap(c, GLOBAL_ENTER_GLYPH, text("global.key_enter", language), 2134);

    bonusStamp(c, language);
    newMarker(c, language);

    pausePanel(c, language);
    pauseLabels(c, language);
    // The name field is one texel stretched under the typed name, which the game writes in white: ink. Once an
    // option page has set the shared atlas's filtering to linear, the stretched texel blends with its neighbours,
    // so the three by three texels round it are ink too. They lie in the resume label, a fleck among its letters.
    setColour(c.cr, INK);
    cairo_rectangle(c.cr, GLOBAL_NAME_FIELD_TEXEL.x - 1, GLOBAL_NAME_FIELD_TEXEL.y - 1, 3, 3);
    cairo_fill(c.cr);

    dialogBox(c);
    answers(c, language);
    question(c, GLOBAL_DELETE_QUESTION, "global.delete_question", "global.delete_note", language);
    resolutionQuestion(c, language);
    question(c, GLOBAL_RESTART_QUESTION, "pause.restart_question", "pause.restart_note", language);
    question(c, GLOBAL_PAUSE_EXIT_QUESTION, "pause.exit_question", nullptr, language);
    question(c, GLOBAL_EXIT_SAVE_QUESTION, "pause.exit_question", "pause.exit_save_note", language);
    startLoadBox(c, language);
    nameEntry(c, language);

    quitPanel(c, language);
    instructionArrow(c, GLOBAL_INST_LEFT_ARROW, false, 2901);
    instructionArrow(c, GLOBAL_INST_RIGHT_ARROW, true, 2911);
    creditsPictures(c, language);
    return canvasPicture(c);
}
