// The level selection atlas (scr_03_selection): an open book whose left page is the contents (the parts of the
// tale with their pictures, each chapter's line, the lessons) and whose right page is the chosen row's own page
// (its place in the tale, its name, a plate of its theme), with the cards laid on it: the best results, the
// novice note, the lesson row. The same atlas holds the small back buttons and the leaderboard's pieces: the
// stripes and highlight it draws over its rows' texts are washes that let them through.
#include "content/art.h"

#include "content/scenes.h"
#include "content/texts.h"
#include "content/typeset.h"
#include "frontend/leaderboardatlas.h"
#include "frontend/selectionatlas.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int ATLAS_W = 1799, ATLAS_H = 3884;
constexpr uint32_t ROW_PAPER_SEED = 5100; // one paper for every right-hand page
constexpr uint32_t RULE_COLOUR = SEPIA;  // the rules the page stretches from one texel

AtlasRect moved(AtlasRect r, int dx, int dy) { return {r.x + dx, r.y + dy, r.w, r.h}; }
AtlasRect inset(AtlasRect r, int d) { return {r.x + d, r.y + d, r.w - 2 * d, r.h - 2 * d}; }

void fillRect(Canvas& c, AtlasRect r, uint32_t colour)
{
    setColour(c.cr, colour);
    cairo_rectangle(c.cr, r.x, r.y, r.w, r.h);
    cairo_fill(c.cr);
}

// ---- the right-hand pages ----

// The right-hand page's paper, quieter than a drawn page so that twelve of them keep the atlas small: the
// page's colour, its edges shaded by smooth gradients, and a few fibres and spots of foxing.
void quietPaper(Canvas& c, AtlasRect r, uint32_t seed)
{
    fillRect(c, r, PAPER);
    const float shadow[3] = {0.80f, 0.725f, 0.58f};
    const float band = 70.0f;
    const struct {
        double x0, y0, x1, y1;
    } edges[4] = {{double(r.x + r.w), 0, double(r.x + r.w) - band, 0}, {0, double(r.y), 0, double(r.y) + band},
                  {0, double(r.y + r.h), 0, double(r.y + r.h) - band}, {double(r.x), 0, double(r.x) + band, 0}};
    cairo_save(c.cr);
    cairo_rectangle(c.cr, r.x, r.y, r.w, r.h);
    cairo_clip(c.cr);
    for (const auto& e : edges) {
        cairo_pattern_t* g = cairo_pattern_create_linear(e.x0, e.y0, e.x1, e.y1);
        cairo_pattern_add_color_stop_rgba(g, 0.0, shadow[0], shadow[1], shadow[2], 0.55);
        cairo_pattern_add_color_stop_rgba(g, 1.0, shadow[0], shadow[1], shadow[2], 0.0);
        cairo_rectangle(c.cr, r.x, r.y, r.w, r.h);
        cairo_set_source(c.cr, g);
        cairo_fill(c.cr);
        cairo_pattern_destroy(g);
    }
    InkRandom rnd = inkRandom(seed);
    cairo_set_line_width(c.cr, 0.7);
    for (int i = 0; i < 40; i++) {
        const float x = r.x + randomRange(rnd, 0.0f, float(r.w)), y = r.y + randomRange(rnd, 0.0f, float(r.h));
        const float a = randomRange(rnd, 0.0f, 6.28f), len = randomRange(rnd, 5.0f, 12.0f);
        setColour(c.cr, colourAlpha(SEPIA, 40));
        cairo_move_to(c.cr, x, y);
        cairo_curve_to(c.cr, x + std::cos(a) * len * 0.3f + 2, y + std::sin(a) * len * 0.3f, x + std::cos(a) * len * 0.7f,
                       y + std::sin(a) * len * 0.7f - 2, x + std::cos(a) * len, y + std::sin(a) * len);
        cairo_stroke(c.cr);
    }
    for (int i = 0; i < 3; i++)
        inkFill(c, blobPoints({r.x + randomRange(rnd, 0.0f, float(r.w)), r.y + randomRange(rnd, 0.0f, float(r.h))},
                              randomRange(rnd, 1.5f, 4.0f), 0.3f, seed + 10u + uint32_t(i)),
                colourAlpha(SEPIA, 26));
    cairo_restore(c.cr);
}

// Where the card of the row lies on its page (the panel the game lays over it), and the plate in the paper
// that the card leaves free; both in the page's own coordinates.
struct RowLayout {
    int cardY;     // the top of the results card (the lesson cover for row 0)
    AtlasRect plate;
    bool caption;  // the level's opening line fits between the rule and the card
};
RowLayout rowLayout(int row)
{
    switch (row) {
    case 0:
        return {159, {30, 352, 536, 340}, false};
    case 1:
        return {226, {30, 418, 536, 280}, true};
    case 8:
        return {270, {30, 462, 536, 226}, true};
    case 9:
        return {271, {30, 462, 536, 164}, true};
    case 10:
        return {333, {30, 168, 536, 156}, false};
    case 11:
        return {456, {30, 168, 536, 276}, false};
    default:
        return {270, {30, 462, 536, 238}, true};
    }
}

void rowPageArt(Canvas& c, int row)
{
    const AtlasRect page = selectionRowPicture(row);
    quietPaper(c, page, ROW_PAPER_SEED);
    // The gutter: the page curves down into the spine at its left edge.
    cairo_save(c.cr);
    cairo_pattern_t* gutter = cairo_pattern_create_linear(page.x, 0, page.x + 30, 0);
    cairo_pattern_add_color_stop_rgba(gutter, 0.0, 0.42, 0.27, 0.15, 0.32);
    cairo_pattern_add_color_stop_rgba(gutter, 1.0, 0.42, 0.27, 0.15, 0.0);
    cairo_rectangle(c.cr, page.x, page.y, 30, page.h);
    cairo_set_source(c.cr, gutter);
    cairo_fill(c.cr);
    cairo_pattern_destroy(gutter);
    cairo_restore(c.cr);
    // The rule under the page's head, where the spread's own rule crosses it when the page is at its top.
    fillRect(c, {page.x, page.y + 155, 524, 4}, RULE_COLOUR);
    const RowLayout layout = rowLayout(row);
    const AtlasRect plate = moved(layout.plate, page.x, page.y);
    if (row == 0)
        drawLessonScene(c, plate, 5200);
    else
        drawLevelScene(c, row, plate, 5300u + 29u * uint32_t(row));
}

void rowPageText(Canvas& c, int row, int language)
{
    const AtlasRect page = selectionRowPicture(row);
    TextStyle heading;
    heading.face = FACE_BOOK_ITALIC;
    heading.size = 24.0f;
    heading.colour = SEPIA;
    TextStyle name;
    name.size = language == 1 ? 44.0f : 50.0f;
    name.minSize = 24.0f;
    const std::string head = row == 0 ? text("selection.lessons_heading", language) : levelHeading(row, language);
    const std::string title = row == 0 ? text("selection.lessons_title", language) : text(levelKey("name", row).c_str(), language);
    setText(c, {page.x + 40, page.y + 38, 516, 34}, head, language, heading);
    setText(c, {page.x + 30, page.y + 74, 536, 70}, title, language, name);
    const RowLayout layout = rowLayout(row);
    if (layout.caption) {
        TextStyle caption;
        caption.face = FACE_BOOK_ITALIC;
        caption.size = language == 1 ? 19.0f : 21.0f;
        caption.minSize = 17.0f;
        caption.wrap = true;
        caption.colour = INK;
        const int top = 170, bottom = layout.cardY - 8;
        setBalanced(c, {page.x + 50, page.y + top, 496, bottom - top}, text(levelKey("caption", row).c_str(), language), language,
                caption);
    }
}

// ---- the contents page ----

// A line of the contents: the words, then leader dots out to the end of the box.
void contentsLine(Canvas& c, AtlasRect box, const std::string& words, int language, uint32_t colour, float size)
{
    TextStyle s;
    s.size = size;
    s.minSize = 18.0f;
    s.colour = colour;
    s.align = ALIGN_LEFT;
    TextSet set = setText(c, box, words, language, s);
    const float y = float(set.ink.y + set.ink.h) - 2.0f;
    for (float x = float(set.ink.x + set.ink.w) + 12.0f; x < float(box.x + box.w) - 3.0f; x += 9.0f)
        inkFill(c, circlePoints({x, y}, 1.4f), colour);
}

// The ink of a row label must stay on the left page: the right-hand page covers everything past x 684, and a
// chosen row's label is drawn from x 420.
constexpr int LABEL_INK_WIDTH = 684 - 420 - 2;

void contentsArt(Canvas& c)
{
    // The rule texel sits in a crisp line along the head of the contents title.
    const AtlasRect head = SELECTION_PAGE_PIECES[0];
    const int mid = head.x + head.w / 2;
    fillRect(c, {head.x + 12, head.y + 2, mid - 12 - (head.x + 12), 3}, RULE_COLOUR);
    fillRect(c, {mid + 12, head.y + 2, head.x + head.w - 12 - (mid + 12), 3}, RULE_COLOUR);
    inkFill(c, {{float(mid), head.y + 3.5f - 5}, {mid + 7.0f, head.y + 3.5f}, {float(mid), head.y + 3.5f + 5}, {mid - 7.0f, head.y + 3.5f}},
            INK_RED);
    // The lesson row's ornament: a red lozenge in a ring.
    const AtlasRect gem = SELECTION_PAGE_PIECES[1];
    const Point g = {gem.x + gem.w * 0.5f, gem.y + gem.h * 0.5f};
    inkStroke(c, circlePoints(g, 9.0f), Pen{INK, 1.4f, 0.2f, 0.2f, false, 5400}, true);
    inkFill(c, {{g.x, g.y - 6}, {g.x + 5, g.y}, {g.x, g.y + 6}, {g.x - 5, g.y}}, INK_RED);
    // The pictures of the parts beside their chapters.
    drawPartVignette(c, 1, SELECTION_PAGE_PIECES[4], 5500);
    for (int k = 0; k < 3; k++)
        drawPartVignette(c, 2 + k, SELECTION_CHAPTER_PICTURE[k], 5510u + uint32_t(k) * 10u);
}

void contentsText(Canvas& c, int language)
{
    TextStyle title;
    title.size = language == 1 ? 52.0f : 62.0f;
    setText(c, inset(SELECTION_PAGE_PIECES[0], 8), text("selection.contents", language), language, title);
    contentsLine(c, {SELECTION_PAGE_PIECES[2].x, SELECTION_PAGE_PIECES[2].y, 140, SELECTION_PAGE_PIECES[2].h},
                 text("selection.lessons", language), language, INK, 27.0f);
    // The parts' headings: "Part Two: Into the Wild".
    const AtlasRect headings[5] = {SELECTION_PAGE_PIECES[3], SELECTION_CHAPTER_HEADING[0], SELECTION_CHAPTER_HEADING[1],
                                   SELECTION_CHAPTER_HEADING[2], SELECTION_CHAPTER_HEADING[3]};
    TextStyle part;
    part.face = FACE_BOOK_ITALIC;
    part.size = 25.0f;
    part.colour = INK;
    part.align = ALIGN_LEFT;
    for (int k = 0; k < 5; k++) {
        std::string words = std::string(text(levelKey("part", k + 1).c_str(), language)) + (language == 1 ? "\xe3\x80\x80" : ": ") +
            text(levelKey("partname", k + 1).c_str(), language);
        setText(c, headings[k], words, language, part);
    }
    // Each row's line, in ink and, for the chosen row, in red at the same place.
    for (int row : {1, 2, 3, 4, 11}) { // rows 5 to 10 share the labels of rows 2 to 4
        const AtlasRect plain = selectionRowLabel(row), pulse = selectionRowPulse(row);
        const std::string words = text(chapterKey(row).c_str(), language);
        const int w = std::min(plain.w, LABEL_INK_WIDTH);
        contentsLine(c, {plain.x, plain.y, w, plain.h}, words, language, INK, 28.0f);
        contentsLine(c, {pulse.x, pulse.y, w, pulse.h}, words, language, INK_RED, 28.0f);
    }
}

// A cartouche: a slip of lighter paper with a thin frame and a lozenge at each end.
void cartouche(Canvas& c, AtlasRect r, uint32_t seed)
{
    drawPaper(c, r, seed, PaperLook{PAPER_LIGHT, 0.15f, 0.2f});
    inkStroke(c, rectPoints(inset(r, 2)), Pen{SEPIA, 1.4f, 0.2f, 0.3f, false, seed + 1}, true);
    for (float x : {float(r.x) + 9.0f, float(r.x + r.w) - 9.0f}) {
        const float y = r.y + r.h * 0.5f;
        inkFill(c, {{x, y - 4}, {x + 3.5f, y}, {x, y + 4}, {x - 3.5f, y}}, INK_RED);
    }
}

// The mode titles lie across the spread's head rule, right-aligned to the left page's margin.
constexpr int MODE_TITLE_END = 676;
AtlasRect modeSlip(AtlasRect piece, int screenX, int language, const char* key)
{
    TextStyle s;
    s.face = FACE_BOOK_ITALIC;
    s.size = 23.0f;
    const int textW = measureText({0, 0, 400, piece.h}, text(key, language), language, s).ink.w;
    const int w = std::min(MODE_TITLE_END - screenX, textW + 44);
    return {piece.x + (MODE_TITLE_END - screenX) - w, piece.y, w, piece.h};
}

void modeTitles(Canvas& c, int language)
{
    const struct {
        AtlasRect piece;
        int screenX;
        const char* key;
    } modes[2] = {{SELECTION_TITLE_STANDARD, 415, "selection.standard"}, {SELECTION_TITLE_NOVICE, 471, "selection.novice"}};
    for (const auto& m : modes) {
        AtlasRect slip = modeSlip(m.piece, m.screenX, language, m.key);
        cartouche(c, slip, 5600u + uint32_t(m.screenX));
        TextStyle s;
        s.face = FACE_BOOK_ITALIC;
        s.size = 23.0f;
        setText(c, {slip.x + 16, slip.y + 2, slip.w - 32, slip.h - 4}, text(m.key, language), language, s);
    }
}

// ---- the cards on the right-hand page ----

PanelLook cardLook()
{
    PanelLook look;
    look.border = 2.4f;
    return look;
}

// A card laid on a page: the panel of the style, its paper grained as lightly as the page it lies on.
void card(Canvas& c, AtlasRect r, uint32_t seed, PanelLook look)
{
    AtlasRect body = r;
    if (look.shadow) {
        // The soft shadow down and right, as the style's panels cast it.
        const int drop = std::clamp(std::min(r.w, r.h) / 40, 3, 8);
        body.w -= drop, body.h -= drop;
        for (int k = 0; k < drop; k++)
            fillRect(c, {body.x + k + 1, body.y + k + 1, body.w + drop - 2 * k - 1, body.h + drop - 2 * k - 1},
                     colourAlpha(PAPER_SHADOW, 45));
    }
    drawPaper(c, body, seed, PaperLook{look.fill, 0.15f, 0.25f});
    look.shadow = false;
    look.filled = false;
    inkPanel(c, body, seed, look);
}

void resultsCardArt(Canvas& c)
{
    card(c, SELECTION_TAB, 5700, cardLook());
    card(c, SELECTION_EASY_TAB, 5701, cardLook());
    // The column rule between the labels and the figures the game writes at x 261.
    const AtlasRect t = SELECTION_TAB;
    inkLine(c, {t.x + 252.0f, t.y + 18.0f}, {t.x + 252.0f, t.y + 158.0f}, Pen{colourAlpha(SEPIA, 160), 1.2f, 0.2f, 0.3f, true, 5702});
}

void resultsCardText(Canvas& c, int language)
{
    const AtlasRect t = SELECTION_TAB;
    static const char* const LABELS[4] = {"selection.best_rank", "selection.best_score", "selection.best_time", "selection.pages"};
    TextStyle label;
    label.size = language == 1 ? 21.0f : 24.0f;
    label.minSize = 17.0f;
    label.align = ALIGN_RIGHT;
    label.colour = SEPIA;
    for (const char* key : LABELS)
        label.size = std::min(label.size, measureText({0, 0, 220, 40}, text(key, language), language, label).size);
    for (int k = 0; k < 4; k++)
        setOnBaseline(c, t.x + 22, float(t.y + 12 + 38 * k) + 22.0f, 220, text(LABELS[k], language), language, label);
    TextStyle board;
    board.face = FACE_BOOK_ITALIC;
    board.size = 19.0f;
    board.minSize = 16.0f;
    board.colour = INK;
    setText(c, {t.x + 392, t.y + 44, 160, 30}, text("selection.leaderboard", language), language, board);

    const AtlasRect e = SELECTION_EASY_TAB;
    TextStyle about;
    about.face = FACE_BOOK_ITALIC;
    about.size = language == 1 ? 24.0f : 27.0f;
    about.minSize = 18.0f;
    about.wrap = true;
    setBalanced(c, {e.x + 40, e.y + 28, e.w - 80, e.h - 56}, text("selection.novice_about", language), language, about);
}

// The lesson row: a strip under the names, the cover around it with its window, the arrows.
void lessonRowArt(Canvas& c)
{
    const AtlasRect f = SELECTION_LESSON_FRAME;
    drawPaper(c, f, 5800, PaperLook{PAPER_LIGHT, 0.15f, 0.2f});
    inkStroke(c, rectPoints(inset(f, 2)), Pen{SEPIA, 1.3f, 0.2f, 0.3f, false, 5801}, true);
    const AtlasRect cover = SELECTION_LESSON_COVER;
    card(c, cover, 5802, cardLook());
    // The window the names show through: over the strip, from the left arrow to the right one.
    const AtlasRect window = {cover.x + 78, cover.y + 87, 386, 65};
    clearRect(c, window);
    for (const AtlasRect& a : {SELECTION_LEFT_ARROW, SELECTION_RIGHT_ARROW}) {
        const float dir = a.x == SELECTION_LEFT_ARROW.x ? -1.0f : 1.0f, mid = a.y + a.h * 0.5f;
        const float tip = dir < 0 ? a.x + 1.5f : a.x + a.w - 1.5f, back = dir < 0 ? a.x + a.w - 2.0f : a.x + 2.0f;
        inkFill(c, {{back, mid - 13}, {tip, mid}, {back, mid + 13}, {back + dir * 4.0f, mid}}, INK_RED);
    }
}

void lessonRowText(Canvas& c, int language)
{
    const AtlasRect cover = SELECTION_LESSON_COVER;
    TextStyle about;
    about.size = language == 1 ? 23.0f : 26.0f;
    setText(c, {cover.x + 30, cover.y + 12, cover.w - 60, 38}, text("selection.lessons_about", language), language, about);
    TextStyle hint;
    hint.face = FACE_BOOK_ITALIC;
    hint.size = 19.0f;
    hint.minSize = 16.0f;
    hint.colour = SEPIA;
    setText(c, {cover.x + 30, cover.y + 50, cover.w - 60, 30}, text("selection.lessons_hint", language), language, hint);
    // The names, each from the left of its place in the row, all at one size.
    TextStyle name;
    name.size = 24.0f;
    name.minSize = 16.0f;
    name.align = ALIGN_LEFT;
    name.proportional = true; // kana at their own widths: "チェックポイント" set solid is wider than its place
    // The lessons' own names, as their pages and the credits give them.
    auto lessonName = [language](int i) { return text(("lessons.name" + std::to_string(i)).c_str(), language); };
    for (int i = 0; i < SELECT_LESSONS; i++) {
        const AtlasRect r = selectionLessonName(i);
        name.size = std::min(name.size, measureText({0, 0, r.w, r.h}, lessonName(i), language, name).size);
    }
    for (int i = 0; i < SELECT_LESSONS; i++)
        setText(c, selectionLessonName(i), lessonName(i), language, name);
}

// ---- markers and buttons ----

// A red bookmark ribbon hanging in the box, its tail cut in a notch.
void ribbon(Canvas& c, float x, float top, float w, float h)
{
    inkFill(c, {{x, top}, {x + w, top}, {x + w, top + h}, {x + w * 0.5f, top + h - w * 0.45f}, {x, top + h}}, INK_RED);
    inkStroke(c, {{x + w * 0.5f, top + 2}, {x + w * 0.5f, top + h - w * 0.6f}}, Pen{DRIED_RED, 1.0f, 0.2f, 0.2f, true, 5900});
}

void markersArt(Canvas& c)
{
    const AtlasRect n = SELECTION_TUTORIAL_NEW;
    inkFill(c, {{n.x + 0.0f, n.y + 1.0f}, {n.x + float(n.w), n.y + 0.0f}, {n.x + n.w - 1.0f, float(n.y + n.h)}, {n.x + 1.0f, n.y + n.h - 1.0f}},
            INK_RED);
    const AtlasRect s = SELECTION_CHECKPOINT_SMALL, l = SELECTION_CHECKPOINT_LARGE;
    ribbon(c, s.x + 12.0f, s.y + 2.0f, 14.0f, 34.0f);
    ribbon(c, l.x + 6.0f, l.y + 2.0f, 14.0f, 34.0f);
    const AtlasRect icon = SELECTION_REPLAY_ICON;
    inkFill(c, {{icon.x + 2.0f, icon.y + 1.0f}, {icon.x + icon.w - 1.0f, icon.y + icon.h * 0.5f}, {icon.x + 2.0f, icon.y + icon.h - 1.0f}},
            INK_RED);
}

void markersText(Canvas& c, int language)
{
    TextStyle tag;
    tag.face = language == 1 ? FACE_BOOK : FACE_BOOK_BOLD;
    tag.size = 16.0f;
    tag.minSize = 16.0f;
    tag.colour = PAPER_LIGHT;
    setText(c, inset(SELECTION_TUTORIAL_NEW, 3), text("selection.new", language), language, tag);
    const AtlasRect l = SELECTION_CHECKPOINT_LARGE;
    TextStyle saved;
    saved.face = FACE_BOOK_ITALIC;
    saved.size = 22.0f;
    saved.minSize = 16.0f;
    saved.colour = INK_RED;
    saved.align = ALIGN_LEFT;
    setText(c, {l.x + 26, l.y + 4, l.w - 28, l.h - 8}, text("selection.saved", language), language, saved);
}

// The back button of each glyph set: the button, then the word. Keyboard: the Escape key; Xbox: B on the right;
// Nintendo: B below; PlayStation: the circle, or the cross where the region swaps them.
enum BackGlyph { BACK_KEY, BACK_LETTER_RIGHT, BACK_LETTER_BELOW, BACK_CIRCLE, BACK_CROSS };

void backButtonArt(Canvas& c, AtlasRect r, BackGlyph glyph)
{
    const Point centre = {r.x + 19.0f, r.y + 20.5f};
    if (glyph == BACK_KEY) {
        std::vector<Point> key = rectPoints({r.x + 2, r.y + 6, 38, 29});
        inkFill(c, key, PAPER_LIGHT);
        inkStroke(c, key, Pen{INK, 2.0f, 0.2f, 0.3f, false, 6000}, true);
        inkLine(c, {r.x + 5.0f, r.y + 38.0f}, {r.x + 39.0f, r.y + 38.0f}, Pen{INK, 2.0f, 0.2f, 0.2f, false, 6001});
        return;
    }
    inkFill(c, circlePoints(centre, 16.0f), INK);
    if (glyph == BACK_CIRCLE)
        inkStroke(c, circlePoints(centre, 7.0f), Pen{PAPER_LIGHT, 2.4f, 0.1f, 0.1f, false, 6002}, true);
    if (glyph == BACK_CROSS) {
        inkLine(c, {centre.x - 6, centre.y - 6}, {centre.x + 6, centre.y + 6}, Pen{PAPER_LIGHT, 2.6f, 0.1f, 0.1f, false, 6003});
        inkLine(c, {centre.x + 6, centre.y - 6}, {centre.x - 6, centre.y + 6}, Pen{PAPER_LIGHT, 2.6f, 0.1f, 0.1f, false, 6004});
    }
}

void backButtonText(Canvas& c, AtlasRect r, BackGlyph glyph, int language)
{
    if (glyph == BACK_KEY) {
        TextStyle key;
        key.size = 17.0f;
        key.minSize = 16.0f;
        setText(c, {r.x + 4, r.y + 8, 34, 25}, text("selection.esc", language), language, key);
    } else if (glyph == BACK_LETTER_RIGHT || glyph == BACK_LETTER_BELOW) {
        TextStyle letter;
        letter.face = FACE_BOOK_BOLD;
        letter.size = 22.0f;
        letter.colour = PAPER_LIGHT;
        setText(c, {r.x + 6, r.y + 6, 26, 29}, "B", 0, letter);
    }
    TextStyle word;
    word.size = language == 1 ? 19.0f : 21.0f;
    word.minSize = 16.0f;
    word.align = ALIGN_LEFT;
    setText(c, {r.x + 43, r.y + 4, r.w - 44, r.h - 8}, text("selection.back", language), language, word);
}

constexpr BackGlyph BACK_GLYPHS[5] = {BACK_KEY, BACK_LETTER_RIGHT, BACK_LETTER_BELOW, BACK_CIRCLE, BACK_CROSS};

// ---- the leaderboard's pieces ----

void leaderboardArt(Canvas& c)
{
    // Washes, never ink: the rows' rank, value and name are drawn under them.
    fillRect(c, LEADERBOARD_STRIPE_EVEN, colourAlpha(SEPIA, 30));
    fillRect(c, LEADERBOARD_STRIPE_OWN, colourAlpha(INK_RED, 34));
    fillRect(c, {LEADERBOARD_STRIPE_OWN.x + 2, LEADERBOARD_STRIPE_OWN.y + 3, 6, LEADERBOARD_STRIPE_OWN.h - 6}, INK_RED);
    // The selector rings the row in red and leaves it clear inside.
    const AtlasRect s = LEADERBOARD_SELECTOR;
    inkStroke(c, rectPoints({s.x + 3, s.y + 2, s.w - 6, 23}), Pen{INK_RED, 2.2f, 0.3f, 0.4f, false, 6100}, true);
    for (float x : {float(s.x) + 3.0f, float(s.x + s.w) - 3.0f})
        inkFill(c, {{x, s.y + 8.5f}, {x + 5, s.y + 13.5f}, {x, s.y + 18.5f}, {x - 5, s.y + 13.5f}}, INK_RED);
    PanelLook small = cardLook();
    small.border = 2.0f;
    small.corners = false;
    card(c, LEADERBOARD_REPLAY_BUTTON, 6110, small);
    card(c, SELECTION_WAIT_PANEL, 6111, cardLook());
    card(c, SELECTION_LEADERBOARD_PROMPT, 6112, small);
    const AtlasRect dot = LEADERBOARD_LOADING_DOT;
    inkFill(c, circlePoints({dot.x + 4.0f, dot.y + 4.0f}, 3.3f), INK);
    // The level titles lie across the head rule as cartouches.
    for (int level = 1; level <= LAST_LEVEL; level++)
        cartouche(c, LEADERBOARD_TITLES[level - 1].rect, 6200u + uint32_t(level));
}

void leaderboardText(Canvas& c, int language)
{
    TextStyle heading;
    heading.size = 27.0f;
    heading.minSize = 18.0f;
    setText(c, LEADERBOARD_SCORE_HEADING, text("leaderboard.scores", language), language, heading);
    setText(c, LEADERBOARD_TIME_HEADING, text("leaderboard.times", language), language, heading);
    const AtlasRect b = LEADERBOARD_REPLAY_BUTTON;
    TextStyle replay;
    replay.size = language == 1 ? 19.0f : 22.0f;
    replay.minSize = 16.0f;
    setText(c, {b.x + 62, b.y + 10, b.w - 70, b.h - 20}, text("leaderboard.replay", language), language, replay);
    // The wait: the words end where the game's three dots follow them, on their baseline.
    const AtlasRect w = SELECTION_WAIT_PANEL;
    TextStyle reading;
    reading.face = FACE_BOOK_ITALIC;
    reading.size = language == 1 ? 24.0f : 28.0f;
    reading.minSize = 18.0f;
    reading.align = ALIGN_RIGHT;
    setOnBaseline(c, w.x + 28, float(w.y + 85), 330 - 28, text("leaderboard.reading", language), language, reading);
    const AtlasRect p = SELECTION_LEADERBOARD_PROMPT;
    TextStyle prompt;
    prompt.size = language == 1 ? 18.0f : 19.0f;
    prompt.minSize = 16.0f;
    setText(c, {p.x + 6, p.y + 7, p.w - 12, 32}, text("results.leaderboard", language), language, prompt);
    TextStyle title;
    title.size = 36.0f;
    title.minSize = 18.0f;
    title.wrap = true;
    title.lineSpacing = 0.85f;
    for (int level = 1; level <= LAST_LEVEL; level++)
        setText(c, inset(LEADERBOARD_TITLES[level - 1].rect, 5), text(levelKey("name", level).c_str(), language), language, title);
}

} // namespace

Picture selectionAtlasArt()
{
    Canvas c = makeCanvas(ATLAS_W, ATLAS_H);
    for (int row = 0; row < SELECTION_ROWS; row++)
        rowPageArt(c, row);
    contentsArt(c);
    resultsCardArt(c);
    lessonRowArt(c);
    markersArt(c);
    for (int g = 0; g < 5; g++)
        backButtonArt(c, SELECTION_BACK_BUTTON[g], BACK_GLYPHS[g]);
    leaderboardArt(c);
    return canvasPicture(c);
}

Picture selectionAtlasPicture(const Picture& art, int language)
{
    Canvas c = pictureCanvas(art);
    for (int row = 0; row < SELECTION_ROWS; row++)
        rowPageText(c, row, language);
    contentsText(c, language);
    modeTitles(c, language);
    resultsCardText(c, language);
    lessonRowText(c, language);
    markersText(c, language);
    for (int g = 0; g < 5; g++)
        backButtonText(c, SELECTION_BACK_BUTTON[g], BACK_GLYPHS[g], language);
    leaderboardText(c, language);
    return canvasPicture(c);
}

Picture selectionAtlasPicture(int language) { return selectionAtlasPicture(selectionAtlasArt(), language); }
