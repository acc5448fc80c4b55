// Whole pages in the book style: the credits page (its dark endpaper under the game's white roll of names), the
// novice ending, the results screen's three unlock pages torn into the level's end picture, and the four
// controller pictures of the control options.
#include "content/art.h"

#include "content/figures.h"
#include "content/style.h"
#include "content/texts.h"
#include "content/typeset.h"
#include "frontend/menuatlas.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int PAGE_W = 1280, PAGE_H = 720;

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

TextStyle bodyStyle(int language, float size)
{
    TextStyle s = style(language == 1 ? size - 2.0f : size, 17.0f, INK, FACE_BOOK, ALIGN_LEFT);
    s.valign = VALIGN_TOP;
    s.wrap = true;
    s.lineSpacing = 1.15f;
    return s;
}

void plateFrame(Canvas& c, AtlasRect r, uint32_t seed)
{
    inkStroke(c, rectPoints(r), Pen{INK, 2.4f, 0.25f, 0.35f, false, seed}, true);
    inkStroke(c, rectPoints({r.x + 6, r.y + 6, r.w - 12, r.h - 12}), Pen{SEPIA, 1.0f, 0.2f, 0.3f, false, seed + 1}, true);
}

// The far tower: a tall tapering shaft with its parapet, a few slit windows and the one lit window.
void tower(Canvas& c, Point base, float height, uint32_t lit, uint32_t seed)
{
    const float w = height * 0.09f;
    inkFill(c, {{base.x - w, base.y}, {base.x - w * 0.8f, base.y - height * 0.80f}, {base.x, base.y - height},
                {base.x + w * 0.8f, base.y - height * 0.80f}, {base.x + w, base.y}},
            INK);
    inkFill(c, {{base.x - w * 1.35f, base.y - height * 0.78f}, {base.x + w * 1.35f, base.y - height * 0.78f},
                {base.x + w * 1.15f, base.y - height * 0.72f}, {base.x - w * 1.15f, base.y - height * 0.72f}},
            INK);
    for (int i = 0; i < 3; i++)
        inkFill(c, rectPoints({int(base.x - 1), int(base.y - height * (0.25f + 0.14f * float(i))), 2, int(height * 0.04f)}),
                mixColour(INK, PAPER, 0.35f));
    inkFill(c, circlePoints({base.x + 1, base.y - height * 0.66f}, std::max(2.0f, height * 0.018f)), lit);
    (void)seed;
}

// A hill's outline from the left edge to the right, hatched below it.
void hill(Canvas& c, AtlasRect r, float left, float crest, float right, float hatch, uint32_t seed)
{
    const float x0 = float(r.x), y0 = float(r.y), w = float(r.w), h = float(r.h);
    std::vector<Point> edge = bezierPoints({x0, y0 + h * left}, {x0 + w * 0.3f, y0 + h * crest},
                                           {x0 + w * 0.65f, y0 + h * crest}, {x0 + w, y0 + h * right});
    std::vector<Point> shape = edge;
    shape.push_back({x0 + w, y0 + h});
    shape.push_back({x0, y0 + h});
    inkFill(c, shape, PAPER);
    inkHatch(c, shape, hatch, 4.5f, Pen{SEPIA, 1.0f, 0.3f, 0.4f, true, seed});
    inkHatch(c, movedPoints(shape, 0, 22), hatch + 60.0f, 6.0f, Pen{INK, 0.9f, 0.3f, 0.4f, true, seed + 1});
    inkStroke(c, edge, Pen{INK, 2.4f, 0.35f, 0.5f, true, seed + 2});
}

// ---- the credits ----

// The credits page: a dark marbled endpaper under the roll (the game writes the names in white over its left
// part, from x 56 to about 790), and at its right a pasted plate: the tower with its window gone dark, the girl
// at its foot, and the page's words.
Picture creditsPicture(int language)
{
    Canvas c = makeCanvas(PAGE_W, PAGE_H);
    drawPaper(c, {0, 0, PAGE_W, PAGE_H}, 3101, PaperLook{0x231d18ffu, 0.8f, 0.0f});
    // Marbling: slow veins of sepia and old blood.
    InkRandom rnd = inkRandom(3102);
    for (int i = 0; i < 70; i++) {
        float x = randomRange(rnd, -100.0f, 900.0f), y = randomRange(rnd, -50.0f, 770.0f);
        float dx = randomRange(rnd, 120.0f, 380.0f), dy = randomRange(rnd, -90.0f, 90.0f);
        uint32_t colour = i % 3 == 0 ? colourAlpha(DRIED_RED, 26) : colourAlpha(SEPIA, 30);
        inkStroke(c, bezierPoints({x, y}, {x + dx * 0.3f, y + dy + randomRange(rnd, -60.0f, 60.0f)},
                                  {x + dx * 0.7f, y - dy + randomRange(rnd, -60.0f, 60.0f)}, {x + dx, y + dy * 0.5f}),
                  Pen{colour, randomRange(rnd, 3.0f, 14.0f), 0.6f, 2.0f, true, 3110 + uint32_t(i)});
    }
    const uint32_t rule = 0x8a6a4affu;
    inkStroke(c, rectPoints({22, 20, PAGE_W - 44, PAGE_H - 40}), Pen{rule, 1.6f, 0.3f, 0.5f, false, 3103}, true);
    inkStroke(c, rectPoints({29, 27, PAGE_W - 58, PAGE_H - 54}), Pen{rule, 0.8f, 0.2f, 0.4f, false, 3104}, true);

    // The plate.
    const AtlasRect plate = {846, 56, 394, 608};
    drawPaper(c, plate, 3105, PaperLook{PAPER_LIGHT, 0.6f, 0.5f});
    setText(c, {plate.x + 20, plate.y + 22, plate.w - 40, 58}, text("pages.credits_title", language), language,
            style(language == 1 ? 34.0f : 42.0f, 20.0f, INK));
    inkRule(c, float(plate.x + plate.w / 2), float(plate.y + 92), 220.0f, SEPIA, 3106);
    const AtlasRect picture = {plate.x + 26, plate.y + 108, plate.w - 52, 360};
    cairo_save(c.cr);
    cairo_rectangle(c.cr, picture.x, picture.y, picture.w, picture.h);
    cairo_clip(c.cr);
    std::vector<Point> sky = rectPoints(picture);
    inkWash(c, sky, WASH_GREY, 0.2f, 3107);
    inkHatch(c, sky, 0.0f, 5.0f, Pen{colourAlpha(SEPIA, 150), 0.8f, 0.35f, 0.3f, true, 3108});
    tower(c, {float(picture.x + picture.w / 2), float(picture.y + picture.h - 70)}, 270.0f, INK, 3109);
    for (int i = 0; i < 5; i++) { // birds leaving it
        Point b = {float(picture.x) + 60 + 45 * float(i), float(picture.y) + 60 + 17 * float((i * 7) % 4)};
        inkStroke(c, bezierPoints({b.x - 7, b.y}, {b.x - 3, b.y - 5}, {b.x, b.y - 2}, b), Pen{INK, 1.3f, 0.3f, 0.1f, true, 3120 + uint32_t(i)});
        inkStroke(c, bezierPoints(b, {b.x, b.y - 2}, {b.x + 3, b.y - 5}, {b.x + 7, b.y}), Pen{INK, 1.3f, 0.3f, 0.1f, true, 3130 + uint32_t(i)});
    }
    hill(c, picture, 0.86f, 0.74f, 0.84f, -20.0f, 3111);
    drawGirlPose(c, {float(picture.x) + picture.w * 0.30f, float(picture.y) + picture.h * 0.80f}, 96.0f, POSE_LOOK, true, 3112);
    inkSplatter(c, {float(picture.x) + picture.w * 0.78f, float(picture.y) + picture.h * 0.88f}, 7.0f, INK_RED, 3113);
    cairo_restore(c.cr);
    plateFrame(c, picture, 3114);
    TextStyle words = bodyStyle(language, 22.0f);
    words.face = FACE_BOOK_ITALIC;
    words.align = ALIGN_CENTRE;
    words.colour = SEPIA;
    setText(c, {plate.x + 24, picture.y + picture.h + 16, plate.w - 48, plate.y + plate.h - picture.y - picture.h - 30},
            text("pages.credits_words", language), language, words);
    return canvasPicture(c);
}

// ---- the novice ending ----

// The last page of the novice tale: the girl at the tower's door at dawn, and the words that say the whole tale
// waits in the standard telling. The accept glyph comes at (1210, 650): that corner is left empty.
Picture easyEndPicture(int language)
{
    Canvas c = makeCanvas(PAGE_W, PAGE_H);
    drawPaper(c, {0, 0, PAGE_W, PAGE_H}, 3201);
    inkStroke(c, rectPoints({26, 24, PAGE_W - 52, PAGE_H - 48}), Pen{SEPIA, 1.8f, 0.3f, 0.5f, false, 3202}, true);
    inkStroke(c, rectPoints({33, 31, PAGE_W - 66, PAGE_H - 62}), Pen{SEPIA, 0.9f, 0.2f, 0.4f, false, 3203}, true);
    setText(c, {200, 46, 880, 90}, text("pages.easyend_title", language), language, style(language == 1 ? 54.0f : 70.0f, 24.0f, INK));
    setText(c, {300, 132, 680, 40}, text("pages.easyend_subtitle", language), language,
            style(28.0f, 18.0f, SEPIA, FACE_BOOK_ITALIC));
    inkRule(c, 640.0f, 184.0f, 340.0f, SEPIA, 3204);
    // The plate: dawn behind the tower, the girl at its door.
    const AtlasRect plate = {420, 206, 440, 330};
    cairo_save(c.cr);
    cairo_rectangle(c.cr, plate.x, plate.y, plate.w, plate.h);
    cairo_clip(c.cr);
    std::vector<Point> sky = rectPoints(plate);
    inkFill(c, sky, PAPER_LIGHT);
    const Point sun = {float(plate.x + plate.w / 2 + 80), float(plate.y + 292)};
    for (int i = 0; i < 16; i++) {
        float a = float(M_PI) * (1.0f + float(i) / 15.0f);
        inkLine(c, {sun.x + std::cos(a) * 46, sun.y + std::sin(a) * 46}, {sun.x + std::cos(a) * 300, sun.y + std::sin(a) * 300},
                Pen{colourAlpha(SEPIA, 100), 1.0f, 0.3f, 0.3f, true, 3210 + uint32_t(i)});
    }
    inkFill(c, circlePoints(sun, 40.0f), PAPER_LIGHT);
    inkStroke(c, circlePoints(sun, 40.0f), Pen{INK_RED, 2.0f, 0.3f, 0.3f, false, 3230}, true);
    // The tower's foot, huge and close, with its arched door.
    const float tx = float(plate.x + 150);
    std::vector<Point> wall = {{tx - 80, float(plate.y + plate.h)}, {tx - 66, float(plate.y - 10)},
                               {tx + 66, float(plate.y - 10)}, {tx + 80, float(plate.y + plate.h)}};
    inkFill(c, wall, PAPER);
    inkHatch(c, wall, 90.0f, 4.0f, Pen{SEPIA, 1.0f, 0.3f, 0.3f, true, 3231});
    inkHatch(c, {{tx + 10, float(plate.y + plate.h)}, {tx + 20, float(plate.y - 10)}, {tx + 66, float(plate.y - 10)},
                 {tx + 80, float(plate.y + plate.h)}},
             20.0f, 3.5f, Pen{INK, 0.9f, 0.3f, 0.3f, true, 3232});
    for (int row = 0; row < 9; row++) // its stones
        inkLine(c, {tx - 70, float(plate.y + 20 + 34 * row)}, {tx + 70, float(plate.y + 20 + 34 * row)},
                Pen{colourAlpha(INK, 120), 1.0f, 0.3f, 0.8f, true, 3240 + uint32_t(row)});
    inkStroke(c, wall, Pen{INK, 2.4f, 0.3f, 0.4f, false, 3233}, true);
    std::vector<Point> door = bezierPoints({tx - 26, float(plate.y + 285)}, {tx - 26, float(plate.y + 190)},
                                           {tx + 26, float(plate.y + 190)}, {tx + 26, float(plate.y + 285)});
    inkFill(c, door, INK);
    hill(c, plate, 0.90f, 0.86f, 0.88f, -10.0f, 3234);
    drawGirlPose(c, {tx + 64, float(plate.y + 292)}, 120.0f, POSE_STAND, false, 3235);
    cairo_restore(c.cr);
    plateFrame(c, plate, 3236);
    setText(c, {420, 544, 440, 36}, text("pages.easyend_caption", language), language, style(24.0f, 16.0f, SEPIA, FACE_BOOK_ITALIC));
    const TextStyle body = bodyStyle(language, 24.0f);
    setText(c, {80, 220, 310, 330}, text("pages.easyend_left", language), language, body);
    setText(c, {890, 220, 310, 330}, text("pages.easyend_right", language), language, body);
    setText(c, {300, 600, 680, 40}, text("pages.easyend_more", language), language, style(26.0f, 17.0f, INK_RED, FACE_BOOK_ITALIC));
    return canvasPicture(c);
}

// ---- the unlock pages of the results ----

// A strip of paper torn along its top and bottom edges, the full width of the screen: the page tears it in over
// the level's end picture from the left.
void tornStrip(Canvas& c, int oy, uint32_t seed)
{
    const int w = PAGE_W, h = 441;
    InkRandom r = inkRandom(seed);
    auto edge = [&](float base, float depth) {
        std::vector<Point> e;
        float y = base;
        for (int x = 0; x <= w; x += 6) {
            y += randomRange(r, -2.6f, 2.6f);
            y = std::clamp(y, base - depth, base + depth);
            e.push_back({float(x), float(oy) + y});
        }
        return e;
    };
    std::vector<Point> top = edge(16.0f, 10.0f), bottom = edge(float(h) - 16.0f, 10.0f);
    std::vector<Point> shape = top;
    shape.insert(shape.end(), bottom.rbegin(), bottom.rend());
    // The torn fibres show as a paler rim a few texels wide.
    Canvas paper = makeCanvas(w, h);
    smoothPaper(paper, {0, 0, w, h}, seed + 1, PAPER_LIGHT);
    cairo_save(c.cr);
    cairo_new_path(c.cr);
    cairo_move_to(c.cr, shape[0].x, shape[0].y);
    for (const Point& p : shape)
        cairo_line_to(c.cr, p.x, p.y);
    cairo_close_path(c.cr);
    cairo_clip(c.cr);
    cairo_set_source_surface(c.cr, paper.surface.get(), 0, oy);
    cairo_paint(c.cr);
    cairo_restore(c.cr);
    inkStroke(c, top, Pen{colourAlpha(0xfffaf0ffu, 200), 3.0f, 0.6f, 0.8f, false, seed + 2});
    inkStroke(c, bottom, Pen{colourAlpha(0xfffaf0ffu, 200), 3.0f, 0.6f, 0.8f, false, seed + 3});
    inkStroke(c, movedPoints(top, 0, 3), Pen{colourAlpha(PAPER_SHADOW, 150), 1.0f, 0.4f, 0.6f, false, seed + 4});
    inkStroke(c, movedPoints(bottom, 0, -3), Pen{colourAlpha(PAPER_SHADOW, 150), 1.0f, 0.4f, 0.6f, false, seed + 5});
}

// A key, its bow ringed and its bit cut, lying at an angle.
void bigKey(Canvas& c, Point centre, float length, float angle, uint32_t seed)
{
    const float ca = std::cos(angle), sa = std::sin(angle);
    auto at = [&](float u, float v) { return Point{centre.x + u * ca - v * sa, centre.y + u * sa + v * ca}; };
    const float bow = length * 0.17f;
    const Point bc = at(-length * 0.5f + bow, 0);
    inkFill(c, circlePoints(bc, bow), PAPER);
    inkHatch(c, circlePoints(bc, bow), 40.0f, 3.0f, Pen{SEPIA, 0.9f, 0.3f, 0.3f, true, seed});
    inkFill(c, circlePoints(bc, bow * 0.45f), PAPER_LIGHT);
    inkStroke(c, circlePoints(bc, bow), Pen{INK, length * 0.03f, 0.2f, 0.3f, false, seed + 1}, true);
    inkStroke(c, circlePoints(bc, bow * 0.45f), Pen{INK, length * 0.02f, 0.2f, 0.3f, false, seed + 2}, true);
    std::vector<Point> shaft = {at(-length * 0.5f + 2 * bow, -length * 0.03f), at(length * 0.5f, -length * 0.03f),
                                at(length * 0.5f, length * 0.03f), at(-length * 0.5f + 2 * bow, length * 0.03f)};
    inkFill(c, shaft, INK);
    inkFill(c, {at(length * 0.28f, 0), at(length * 0.28f, length * 0.15f), at(length * 0.36f, length * 0.15f),
                at(length * 0.36f, length * 0.08f), at(length * 0.42f, length * 0.08f), at(length * 0.42f, length * 0.17f),
                at(length * 0.5f, length * 0.17f), at(length * 0.5f, 0)},
            INK);
    // A red ribbon tied through the bow.
    inkFill(c, limbPoints(at(-length * 0.5f + bow * 0.4f, -bow * 0.3f), at(-length * 0.62f, -bow * 0.9f),
                          at(-length * 0.66f, -bow * 1.6f), at(-length * 0.60f, -bow * 2.3f), length * 0.03f, length * 0.02f),
            INK_RED);
}

// The bonus-level token: a red wax seal pressed with the book's lozenge, on a ribbon.
void waxToken(Canvas& c, Point centre, float radius, uint32_t seed)
{
    inkFill(c, limbPoints({centre.x - radius * 0.3f, centre.y}, {centre.x - radius * 0.6f, centre.y + radius},
                          {centre.x - radius * 0.9f, centre.y + radius * 1.5f}, {centre.x - radius * 0.7f, centre.y + radius * 2.0f},
                          radius * 0.3f, radius * 0.25f),
            DRIED_RED);
    inkFill(c, limbPoints({centre.x + radius * 0.3f, centre.y}, {centre.x + radius * 0.6f, centre.y + radius},
                          {centre.x + radius * 0.8f, centre.y + radius * 1.5f}, {centre.x + radius * 0.95f, centre.y + radius * 1.95f},
                          radius * 0.3f, radius * 0.25f),
            INK_RED);
    inkFill(c, blobPoints(centre, radius, 0.12f, seed), INK_RED);
    inkStroke(c, circlePoints(centre, radius * 0.72f), Pen{DRIED_RED, radius * 0.07f, 0.3f, 0.4f, false, seed + 1}, true);
    const float s = radius * 0.36f;
    inkFill(c, {{centre.x, centre.y - s}, {centre.x + s * 0.7f, centre.y}, {centre.x, centre.y + s}, {centre.x - s * 0.7f, centre.y}},
            DRIED_RED);
    inkFill(c, circlePoints({centre.x - radius * 0.35f, centre.y - radius * 0.4f}, radius * 0.12f), colourAlpha(0xfff0e0ffu, 110));
}

void ripBand(Canvas& c, int band, int language)
{
    const int oy = ripBandRect(band).y;
    tornStrip(c, oy, 3301 + 20 * uint32_t(band));
    static const char* const KEYS[RIP_BANDS][3] = {
        {"pages.rip_lesson_title", "pages.rip_lesson_text", "pages.rip_lesson_hint"},
        {"pages.rip_key_title", "pages.rip_key_text", "pages.rip_key_hint"},
        {"pages.rip_token_title", "pages.rip_token_text", "pages.rip_token_hint"},
    };
    // The picture on the left, in its plate.
    const AtlasRect plate = {110, oy + 56, 380, 330};
    const uint32_t seed = 3310 + 20 * uint32_t(band);
    cairo_save(c.cr);
    cairo_rectangle(c.cr, plate.x, plate.y, plate.w, plate.h);
    cairo_clip(c.cr);
    inkWash(c, rectPoints(plate), WASH_GREY, 0.08f, seed);
    if (band == 0) {
        // A lesson: the girl's kick lifting one of the creatures, in a room drawn with a ruler.
        inkHatch(c, rectPoints(plate), 90.0f, 9.0f, Pen{colourAlpha(SEPIA, 90), 0.8f, 0.2f, 0.2f, true, seed + 1});
        const float floor = float(plate.y + 270);
        inkFill(c, rectPoints({plate.x, int(floor), plate.w, plate.y + plate.h - int(floor)}), PAPER);
        inkHatch(c, rectPoints({plate.x, int(floor), plate.w, plate.y + plate.h - int(floor)}), 45.0f, 5.0f,
                 Pen{INK, 0.9f, 0.3f, 0.3f, true, seed + 2});
        inkLine(c, {float(plate.x), floor}, {float(plate.x + plate.w), floor}, Pen{INK, 2.4f, 0.3f, 0.4f, false, seed + 3});
        drawGirlPose(c, {float(plate.x + 130), floor}, 190.0f, POSE_UP_KICK, true, seed + 4);
        drawCreature(c, {float(plate.x + 250), floor - 95}, 90.0f, false, seed + 5);
        impactBurst(c, {float(plate.x + 225), floor - 120}, 26.0f, seed + 6);
        speedLines(c, {float(plate.x + 250), floor - 190}, 0.0f, -1.0f, 40.0f, 4, 50.0f, SEPIA, seed + 7);
    } else if (band == 1) {
        // A gallery key laid across a small framed picture.
        const AtlasRect frame = {plate.x + 60, plate.y + 40, 220, 170};
        inkFill(c, rectPoints(frame), PAPER_LIGHT);
        inkHatch(c, rectPoints(frame), 30.0f, 4.0f, Pen{SEPIA, 0.8f, 0.3f, 0.3f, true, seed + 1});
        hill(c, {frame.x + 12, frame.y + 12, frame.w - 24, frame.h - 24}, 0.8f, 0.55f, 0.7f, -20.0f, seed + 2);
        inkStroke(c, rectPoints(frame), Pen{INK, 6.0f, 0.2f, 0.3f, false, seed + 3}, true);
        inkStroke(c, rectPoints({frame.x + 10, frame.y + 10, frame.w - 20, frame.h - 20}), Pen{INK, 1.4f, 0.2f, 0.3f, false, seed + 4}, true);
        bigKey(c, {float(plate.x + 200), float(plate.y + 240)}, 260.0f, -0.35f, seed + 5);
    } else {
        // The token on the page it opens: a folded corner, the seal.
        const std::vector<Point> sheet = {{float(plate.x + 70), float(plate.y + 30)}, {float(plate.x + 270), float(plate.y + 30)},
                                          {float(plate.x + 320), float(plate.y + 80)}, {float(plate.x + 320), float(plate.y + 310)},
                                          {float(plate.x + 70), float(plate.y + 310)}};
        inkFill(c, sheet, PAPER_LIGHT);
        for (int i = 0; i < 8; i++)
            inkLine(c, {float(plate.x + 95), float(plate.y + 100 + 22 * i)}, {float(plate.x + 295 - 30 * (i % 3)), float(plate.y + 100 + 22 * i)},
                    Pen{colourAlpha(SEPIA, 150), 1.4f, 0.3f, 0.4f, true, seed + 10 + uint32_t(i)});
        inkStroke(c, sheet, Pen{INK, 2.0f, 0.3f, 0.3f, false, seed + 1}, true);
        inkStroke(c, {{float(plate.x + 270), float(plate.y + 30)}, {float(plate.x + 270), float(plate.y + 80)},
                      {float(plate.x + 320), float(plate.y + 80)}},
                  Pen{INK, 1.6f, 0.3f, 0.3f, false, seed + 2});
        waxToken(c, {float(plate.x + 250), float(plate.y + 220)}, 58.0f, seed + 3);
    }
    cairo_restore(c.cr);
    plateFrame(c, plate, seed + 9);
    // The words: what was won, what it does, where to find it.
    setText(c, {540, oy + 60, 640, 80}, text(KEYS[band][0], language), language, style(language == 1 ? 46.0f : 60.0f, 24.0f, INK));
    inkRule(c, 860.0f, float(oy + 150), 300.0f, SEPIA, seed + 20);
    TextStyle body = bodyStyle(language, 29.0f);
    body.align = ALIGN_CENTRE;
    setText(c, {560, oy + 172, 600, 140}, text(KEYS[band][1], language), language, body);
    setText(c, {560, oy + 330, 600, 50}, text(KEYS[band][2], language), language, style(24.0f, 17.0f, INK_RED, FACE_BOOK_ITALIC));
}

// ---- controller pictures ----

// The pad's body: two grips joined by a bridge, in outline over a pale fill.
void padBody(Canvas& c, int oy, bool squat, uint32_t seed)
{
    const float y = float(oy);
    std::vector<Point> body = bezierPoints({70, y + 18}, {120, y + 8}, {197, y + 8}, {247, y + 18});
    for (const auto& part : {bezierPoints({247, y + 18}, {290, y + 26}, {306, y + 90}, {292, y + 116}),
                             bezierPoints({292, y + 116}, {276, y + 128}, {246, y + 118}, {228, y + 92}),
                             bezierPoints({228, y + 92}, {200, y + (squat ? 80 : 84)}, {117, y + (squat ? 80 : 84)}, {89, y + 92}),
                             bezierPoints({89, y + 92}, {71, y + 118}, {41, y + 128}, {25, y + 116}),
                             bezierPoints({25, y + 116}, {11, y + 90}, {27, y + 26}, {70, y + 18})})
        body.insert(body.end(), part.begin(), part.end());
    inkFill(c, movedPoints(body, 3, 3), colourAlpha(PAPER_SHADOW, 150));
    inkFill(c, body, PAPER_LIGHT);
    inkHatch(c, movedPoints(body, 0, 0), 70.0f, 5.0f, Pen{colourAlpha(SEPIA, 80), 0.8f, 0.3f, 0.3f, true, seed});
    inkStroke(c, body, Pen{INK, 2.4f, 0.3f, 0.4f, false, seed + 1}, true);
    // The shoulder buttons above it.
    inkStroke(c, bezierPoints({62, y + 16}, {72, y + 5}, {100, y + 3}, {112, y + 10}), Pen{INK, 2.0f, 0.3f, 0.3f, true, seed + 2});
    inkStroke(c, bezierPoints({205, y + 10}, {217, y + 3}, {245, y + 5}, {255, y + 16}), Pen{INK, 2.0f, 0.3f, 0.3f, true, seed + 3});
}

void stick(Canvas& c, Point p, uint32_t seed)
{
    inkFill(c, circlePoints(p, 15), mixColour(PAPER, SEPIA, 0.25f));
    inkStroke(c, circlePoints(p, 15), Pen{INK, 1.8f, 0.2f, 0.2f, false, seed}, true);
    inkFill(c, circlePoints(p, 9), INK);
    inkStroke(c, circlePoints(p, 6), Pen{colourAlpha(PAPER_LIGHT, 120), 1.0f, 0.2f, 0.2f, false, seed + 1}, true);
}

void dpad(Canvas& c, Point p, uint32_t seed)
{
    const float a = 5.5f, b = 15.0f;
    std::vector<Point> cross = {{p.x - a, p.y - b}, {p.x + a, p.y - b}, {p.x + a, p.y - a}, {p.x + b, p.y - a},
                                {p.x + b, p.y + a}, {p.x + a, p.y + a}, {p.x + a, p.y + b}, {p.x - a, p.y + b},
                                {p.x - a, p.y + a}, {p.x - b, p.y + a}, {p.x - b, p.y - a}, {p.x - a, p.y - a}};
    inkFill(c, cross, INK);
    inkFill(c, circlePoints(p, 2.5f), mixColour(INK, PAPER, 0.4f));
    (void)seed;
}

// Four face buttons in their diamond; the south one inked, as the jump of the game; PlayStation-style shapes when
// `shapes` is set.
void faceButtons(Canvas& c, Point p, bool shapes, uint32_t seed)
{
    const Point at[4] = {{p.x, p.y + 14}, {p.x + 14, p.y}, {p.x, p.y - 14}, {p.x - 14, p.y}}; // south, east, north, west
    for (int k = 0; k < 4; k++) {
        inkFill(c, circlePoints(at[k], 6.5f), k == 0 ? INK : PAPER_LIGHT);
        inkStroke(c, circlePoints(at[k], 6.5f), Pen{INK, 1.5f, 0.2f, 0.2f, false, seed + uint32_t(k)}, true);
    }
    inkStroke(c, circlePoints(at[1], 7.5f), Pen{INK_RED, 1.4f, 0.2f, 0.2f, false, seed + 8}, true); // the attack
    if (!shapes)
        return;
    const Pen mark{INK, 1.2f, 0.1f, 0.1f, false, seed + 9};
    const Pen pale{PAPER_LIGHT, 1.2f, 0.1f, 0.1f, false, seed + 10};
    inkLine(c, {at[0].x - 3, at[0].y - 3}, {at[0].x + 3, at[0].y + 3}, pale);
    inkLine(c, {at[0].x + 3, at[0].y - 3}, {at[0].x - 3, at[0].y + 3}, pale);
    inkStroke(c, circlePoints(at[1], 3.2f), mark, true);
    inkStroke(c, {{at[2].x, at[2].y - 3.5f}, {at[2].x + 3.5f, at[2].y + 2.5f}, {at[2].x - 3.5f, at[2].y + 2.5f}}, mark, true);
    inkStroke(c, rectPoints({int(at[3].x) - 3, int(at[3].y) - 3, 6, 6}), mark, true);
}

void smallButton(Canvas& c, Point p, float w, uint32_t seed)
{
    inkFill(c, ellipsePoints(p, w, 3.5f), INK);
    (void)seed;
}

} // namespace

Picture creditsPagePicture(int language) { return creditsPicture(language); }
Picture easyEndPagePicture(int language) { return easyEndPicture(language); }

Picture ripPicture(int language)
{
    Canvas c = makeCanvas(PAGE_W, 441 * RIP_BANDS);
    for (int band = 0; band < RIP_BANDS; band++)
        ripBand(c, band, language);
    return canvasPicture(c);
}

// The four pads of the control options: 0 the offset-stick pad, 1 a general pad, 2 the pad whose confirm lies on
// the east button, 3 the pad with the touch panel and the shapes.
Picture controllersPicture()
{
    Canvas c = makeCanvas(317, 129 * CONTROLLER_PICTURES);
    for (int k = 0; k < CONTROLLER_PICTURES; k++) {
        const int oy = controllerPictureRect(k).y;
        const float y = float(oy);
        const uint32_t seed = 3401 + 20 * uint32_t(k);
        padBody(c, oy, k == 3, seed);
        if (k == 3) { // parallel sticks below, the touch panel between the pads
            dpad(c, {70, y + 48}, seed + 5);
            faceButtons(c, {247, y + 48}, true, seed + 6);
            stick(c, {115, y + 84}, seed + 7);
            stick(c, {202, y + 84}, seed + 8);
            inkFill(c, rectPoints({122, oy + 22, 73, 38}), mixColour(PAPER, SEPIA, 0.15f));
            inkStroke(c, rectPoints({122, oy + 22, 73, 38}), Pen{INK, 1.6f, 0.2f, 0.2f, false, seed + 9}, true);
            inkLine(c, {130, y + 14}, {187, y + 14}, Pen{INK_RED, 2.4f, 0.2f, 0.2f, false, seed + 10}); // the light bar
        } else if (k == 1) { // the general pad: both sticks low and level, d-pad and buttons above
            dpad(c, {72, y + 46}, seed + 5);
            faceButtons(c, {245, y + 46}, false, seed + 6);
            stick(c, {118, y + 80}, seed + 7);
            stick(c, {199, y + 80}, seed + 8);
        } else { // offset sticks: left stick high, d-pad low; buttons high, right stick low
            stick(c, {72, y + 44}, seed + 5);
            dpad(c, {118, y + 80}, seed + 6);
            faceButtons(c, {245, y + 44}, false, seed + 7);
            stick(c, {199, y + 80}, seed + 8);
            if (k == 0) { // a round guide button in the middle
                inkFill(c, circlePoints({158.5f, y + 38}, 10), INK);
                inkStroke(c, circlePoints({158.5f, y + 38}, 6), Pen{PAPER_LIGHT, 1.2f, 0.2f, 0.2f, false, seed + 9}, true);
            }
        }
        // Start and back (or their like) between the hands.
        if (k != 3) {
            smallButton(c, {138, y + (k == 0 ? 58.0f : 40.0f)}, 6, seed + 11);
            smallButton(c, {179, y + (k == 0 ? 58.0f : 40.0f)}, 6, seed + 12);
        } else {
            smallButton(c, {112, y + 26}, 4, seed + 11);
            smallButton(c, {205, y + 26}, 4, seed + 12);
        }
        if (k == 2) { // the minus and plus of that pad
            inkLine(c, {134, y + 40}, {142, y + 40}, Pen{PAPER_LIGHT, 1.4f, 0.1f, 0.1f, false, seed + 13});
            inkLine(c, {175, y + 40}, {183, y + 40}, Pen{PAPER_LIGHT, 1.4f, 0.1f, 0.1f, false, seed + 14});
            inkLine(c, {179, y + 36}, {179, y + 44}, Pen{PAPER_LIGHT, 1.4f, 0.1f, 0.1f, false, seed + 15});
        }
    }
    return canvasPicture(c);
}
