// The in-level labels (labels.png), drawn at the size the game triples: small ink signs that read in either
// language (arrows, the pointing hand, a skull, figures), pictures of the moves the lessons teach, and signboards
// whose words are set in each language at the kind's place in that language's half of the atlas.
//
// The kinds, for the levels that place them:
//   0 double chevron (hurry on)   1-4 arrow up, right, down, left   5, 6 long arrow right, left
//   7 a trail of blood drops      8 the hand pointing right        9 skull (danger)
//   10 jump twice (two chevrons)  11 a fleuron rule (a chapter opens)   12 the hand pointing left
//   13 card: jump twice           14 exclamation mark              15-30 figures 1-9, 0, + - x ? ! *
//   31 a trail of pages           32 a small heart                 33-35 cards: kick, slide, wall jump
//   36 the girl jumping           37 sign: danger                  38 the girl kicking up
//   39 a long arrow down          40 the girl sliding              41 the girl jumping off a wall
//   42 board: on to the next page 43 sign: checkpoint              44 sign: pages
//   45 board: fill the meter, then make a checkpoint            46 a red bookmark ribbon
//   47 sign: keep out             48 the far tower, framed         49 sign: up
//   50 the checkpoint ring        51 a page                        52 sign: mind the saw
//   53 sign: duck                 54 sign: kick the lever          55 spikes ahead (a strip of teeth)
//   56 an ornamental rule         57 sign: secret                  58 board: onward, with the girl and the tower
#include "content/art.h"

#include "content/inktype.h"
#include "content/style.h"
#include "content/texts.h"
#include "content/typeset.h"
#include "effects/labelatlas.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float TAU = 6.2831853f;

void px(Canvas& c, int x, int y, int w, int h, uint32_t colour)
{
    setColour(c.cr, colour);
    cairo_rectangle(c.cr, x, y, w, h);
    cairo_fill(c.cr);
}

// A 7 x 7 arrow pointing up, turned by `quarter` quarter turns clockwise, texel by texel.
void smallArrow(Canvas& c, AtlasRect r, int quarter, uint32_t colour)
{
    static const char* const UP[7] = {"...#...", "..###..", ".#####.", "...#...", "...#...", "...#...", "..#.#.."};
    for (int y = 0; y < 7; y++)
        for (int x = 0; x < 7; x++) {
            int sx = x, sy = y;
            for (int q = 0; q < quarter; q++) { // the texel that lands at (x, y) after the turn
                int t = sx;
                sx = sy, sy = 6 - t;
            }
            if (UP[sy][sx] == '#')
                px(c, r.x + x, r.y + y, 1, 1, colour);
        }
}

// A long arrow along a strip, pointing right or left, its shaft fletched.
void longArrow(Canvas& c, AtlasRect r, bool right, uint32_t colour, uint32_t head)
{
    const int mid = r.y + r.h / 2;
    px(c, r.x + 2, mid, r.w - 4, 1, colour);
    for (int k = 0; k < 3; k++) { // the head
        const int x = right ? r.x + r.w - 2 - k : r.x + 1 + k;
        px(c, x, mid - k, 1, 2 * k + 1, head);
        px(c, right ? x - 1 : x + 1, mid - k, 1, 2 * k + 1, head);
    }
    for (int k = 0; k < 2; k++) { // the fletching
        const int x = right ? r.x + 1 + 2 * k : r.x + r.w - 2 - 2 * k;
        px(c, x, mid - 2, 1, 2, colour);
        px(c, x, mid + 1, 1, 2, colour);
    }
}

// The printer's pointing hand.
void manicule(Canvas& c, AtlasRect r, bool right)
{
    static const char* const HAND[7] = {"...................", "#####..............", "#.##.#############.",
                                        "#.##.#.............", "#.##.######........", "#####.#####........",
                                        "......#####........"};
    for (int y = 0; y < 7; y++)
        for (int x = 0; x < 19; x++)
            if (HAND[y][x] == '#') {
                const int dx = right ? x : 18 - x;
                if (dx * r.w / 19 < r.w)
                    px(c, r.x + (dx * r.w) / 19 + (r.w > 19 && dx > 5 ? 0 : 0), r.y + y, r.w > 19 ? 2 : 1, 1, x < 5 ? INK_RED : INK);
            }
}

// A sign: paper with a hand-drawn ink border one texel wide.
void signboard(Canvas& c, AtlasRect r, uint32_t seed, uint32_t border = INK)
{
    drawPaper(c, {r.x + 1, r.y + 1, r.w - 2, r.h - 2}, seed, PaperLook{PAPER_LIGHT, 0.3f, 0.4f});
    setColour(c.cr, border);
    cairo_set_line_width(c.cr, 1.0);
    cairo_rectangle(c.cr, r.x + 0.5, r.y + 0.5, r.w - 1, r.h - 1);
    cairo_stroke(c.cr);
    // Red corners, a texel each.
    for (int k = 0; k < 4; k++)
        px(c, k % 2 ? r.x + r.w - 3 : r.x + 2, k / 2 ? r.y + r.h - 3 : r.y + 2, 1, 1, INK_RED);
}

// Words on a sign, at the largest size that fits, never smaller than the 6 texels that become 18 units. The
// Japanese face's hairlines vanish at this size, so its words are printed twice, half a texel apart.
void signWords(Canvas& c, AtlasRect box, const char* key, int language, uint32_t colour = INK, bool wrap = false)
{
    TextStyle t;
    t.face = language == 0 ? FACE_BOOK_BOLD : FACE_BOOK;
    t.size = 14.0f;
    t.minSize = 6.0f;
    t.colour = colour;
    t.wrap = wrap;
    t.lineSpacing = 0.9f;
    Canvas words = makeCanvas(c.width, c.height);
    if (wrap)
        setText(words, box, text(key, language), language, t);
    else
        setTextByInk(words, box, text(key, language), language, t);
    for (double dx : language == 1 ? std::vector<double>{0.0, 0.5} : std::vector<double>{0.0}) {
        cairo_save(c.cr);
        cairo_rectangle(c.cr, box.x, box.y, box.w, box.h);
        cairo_clip(c.cr);
        cairo_set_source_surface(c.cr, words.surface.get(), dx, 0);
        cairo_paint(c.cr);
        cairo_restore(c.cr);
    }
    c.texts.insert(c.texts.end(), words.texts.begin(), words.texts.end());
}

// ---- the figures ----

// The girl in a pose: a small silhouette with her red scarf, `h` tall from her feet.
enum Pose { JUMPING, KICKING_UP, SLIDING, WALL_JUMP, STANDING };

void girl(Canvas& c, Point feet, float h, Pose pose)
{
    auto at = [&](float x, float y) { return Point{feet.x + x * h, feet.y - y * h}; };
    auto limb = [&](Point a, Point b, float w0, float w1) {
        inkFill(c, limbPoints(at(a.x, a.y), at((a.x * 2 + b.x) / 3, (a.y * 2 + b.y) / 3), at((a.x + b.x * 2) / 3, (a.y + b.y * 2) / 3), at(b.x, b.y), w0 * h, w1 * h), INK);
    };
    if (pose == SLIDING) {
        limb({-0.1f, 0.15f}, {0.45f, 0.05f}, 0.1f, 0.08f);
        inkFill(c, ellipsePoints(at(-0.2f, 0.22f), 0.2f * h, 0.12f * h, -0.3f), INK);
        inkFill(c, circlePoints(at(-0.42f, 0.36f), 0.11f * h), INK);
        inkFill(c, limbPoints(at(-0.35f, 0.3f), at(-0.5f, 0.38f), at(-0.6f, 0.32f), at(-0.75f, 0.4f), 0.07f * h, 0.02f * h), INK_RED);
        return;
    }
    const float lean = pose == WALL_JUMP ? -0.15f : 0.0f;
    if (pose == KICKING_UP) {
        limb({0, 0.45f}, {0.05f, 0.0f}, 0.08f, 0.06f);
        limb({0, 0.45f}, {0.25f, 1.0f}, 0.08f, 0.06f);
    } else if (pose == JUMPING || pose == WALL_JUMP) {
        limb({0, 0.45f}, {-0.2f, 0.15f}, 0.08f, 0.06f);
        limb({0, 0.45f}, {0.2f, 0.25f}, 0.08f, 0.06f);
    } else {
        limb({-0.03f, 0.45f}, {-0.05f, 0.0f}, 0.08f, 0.06f);
        limb({0.03f, 0.45f}, {0.07f, 0.0f}, 0.08f, 0.06f);
    }
    inkFill(c, ellipsePoints(at(lean, 0.62f), 0.13f * h, 0.22f * h, lean), INK);
    inkFill(c, circlePoints(at(lean * 1.5f + 0.03f, 0.92f), 0.11f * h), INK);
    limb({lean, 0.75f}, {lean + 0.28f, pose == JUMPING || pose == WALL_JUMP ? 0.98f : 0.55f}, 0.06f, 0.04f);
    inkFill(c, limbPoints(at(lean, 0.8f), at(lean - 0.15f, 0.86f), at(lean - 0.3f, 0.78f), at(lean - 0.45f, 0.84f), 0.07f * h, 0.02f * h), INK_RED);
}

// A dotted arc, the path of a jump.
void arc(Canvas& c, Point a, Point b, float height, uint32_t colour)
{
    for (int k = 0; k <= 6; k++) {
        const float t = float(k) / 6.0f;
        const Point p = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t - height * 4 * t * (1 - t)};
        px(c, int(p.x), int(p.y), 1, 1, colour);
    }
}

void pageIcon(Canvas& c, AtlasRect r)
{
    inkFill(c, {{float(r.x + 4), float(r.y + 2)}, {float(r.x + r.w - 8), float(r.y + 2)}, {float(r.x + r.w - 4), float(r.y + 6)},
                {float(r.x + r.w - 4), float(r.y + r.h - 2)}, {float(r.x + 4), float(r.y + r.h - 2)}},
            PAPER_LIGHT);
    inkStroke(c, {{float(r.x + 4), float(r.y + 2)}, {float(r.x + r.w - 8), float(r.y + 2)}, {float(r.x + r.w - 4), float(r.y + 6)},
                  {float(r.x + r.w - 4), float(r.y + r.h - 2)}, {float(r.x + 4), float(r.y + r.h - 2)}},
              Pen{INK, 1.0f, 0.1f, 0.1f, false, 1}, true);
    for (int l = 0; l < (r.h - 10) / 3; l++)
        px(c, r.x + 7, r.y + 8 + 3 * l, r.w - 14, 1, SEPIA);
    px(c, r.x + 6, r.y + 5, 3, 3, INK_RED);
}

void ringIcon(Canvas& c, AtlasRect r)
{
    const Point p = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    inkStroke(c, circlePoints(p, r.w * 0.4f), Pen{INK_RED, 2.0f, 0.2f, 0.2f, false, 3}, true);
    inkStroke(c, circlePoints(p, r.w * 0.26f), Pen{INK, 1.0f, 0.1f, 0.1f, false, 4}, true);
    for (int k = 0; k < 8; k++) {
        const float a = TAU * k / 8.0f;
        px(c, int(p.x + std::cos(a) * r.w * 0.46f), int(p.y + std::sin(a) * r.w * 0.46f), 1, 1, INK);
    }
}

void skull(Canvas& c, int x, int y)
{
    static const char* const SKULL[7] = {"..#####..", ".#######.", "##..#..##", "##..#..##", ".#######.", "..#.#.#..", "..#####.."};
    for (int j = 0; j < 7; j++)
        for (int i = 0; i < 9; i++)
            if (SKULL[j][i] == '#')
                px(c, x + i, y + j, 1, 1, INK);
}

void drawKind(Canvas& c, int kind, int language)
{
    const AtlasRect r = labelRect(kind, language);
    const uint32_t seed = 8000 + uint32_t(kind) * 7 + uint32_t(language);
    const float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f;
    static const char* const SIGNS[2][5] = {{"!", "", "", "", ""}, {"", "", "", "", ""}};
    (void)SIGNS;
    switch (kind) {
    case 0: // hurry on
        for (int k = 0; k < 2; k++)
            for (int j = 0; j < 7; j++) {
                const int d = j < 4 ? j : 6 - j;
                px(c, r.x + 1 + 5 * k + d, r.y + j, 2, 1, k ? INK_RED : INK);
            }
        break;
    case 1: smallArrow(c, r, 0, INK); break;
    case 2: smallArrow(c, r, 1, INK); break;
    case 3: smallArrow(c, r, 2, INK); break;
    case 4: smallArrow(c, r, 3, INK); break;
    case 5: longArrow(c, r, true, INK, INK_RED); break;
    case 6: longArrow(c, r, false, INK, INK_RED); break;
    case 7: // a trail of blood
        for (int k = 0; k < 3; k++) {
            const int x = r.x + 1 + 5 * k;
            px(c, x + 1, r.y + 2 + (k % 2), 1, 1, INK_RED);
            px(c, x, r.y + 3 + (k % 2), 3, 2, INK_RED);
            px(c, x + 1, r.y + 5 + (k % 2), 1, 1, DRIED_RED);
        }
        break;
    case 8: manicule(c, r, true); break;
    case 9: skull(c, r.x + 1, r.y); break;
    case 10: // jump twice: two chevrons, one over the other
        for (int k = 0; k < 2; k++)
            for (int i = 0; i < 4; i++) {
                px(c, r.x + 4 + i, r.y + 3 + 3 * k - i + (k ? -3 : 0) + 3, 1, 1, k ? INK : INK_RED);
                px(c, r.x + 10 - i, r.y + 3 + 3 * k - i + (k ? -3 : 0) + 3, 1, 1, k ? INK : INK_RED);
            }
        break;
    case 11: // a fleuron between two rules
        px(c, r.x + 1, r.y + 3, 9, 1, INK);
        px(c, r.x + r.w - 10, r.y + 3, 9, 1, INK);
        px(c, r.x + 12, r.y + 1, 3, 5, INK_RED);
        px(c, r.x + 11, r.y + 2, 5, 3, INK_RED);
        px(c, r.x + 10, r.y + 3, 7, 1, INK_RED);
        break;
    case 12: manicule(c, r, false); break;
    case 13: // card: jump twice
        signboard(c, r, seed);
        girl(c, {float(r.x + 12), float(r.y + 19)}, 14, JUMPING);
        arc(c, {float(r.x + 16), float(r.y + 10)}, {float(r.x + 30), float(r.y + 8)}, 5, INK_RED);
        arc(c, {float(r.x + 30), float(r.y + 8)}, {float(r.x + 44), float(r.y + 14)}, 5, INK_RED);
        signWords(c, {r.x + 3, r.y + 21, r.w - 6, 10}, "labels.jump_twice", language);
        break;
    case 14: // a warning
        px(c, r.x, r.y, 3, 6, INK_RED);
        px(c, r.x, r.y + 7, 3, 2, INK_RED);
        break;
    case 32: // a small heart
        for (int j = 0; j < 7; j++) {
            static const char* const HEART[7] = {"...........", "..##...##..", ".####.####.", ".#########.", "..#######..", "...#####...", ".....#....."};
            for (int i = 0; i < 11; i++)
                if (HEART[j][i] == '#')
                    px(c, r.x + i, r.y + j, 1, 1, INK_RED);
        }
        break;
    case 31: // a trail of pages
        for (int k = 0; k < 3; k++) {
            px(c, r.x + 1 + 5 * k, r.y + 1, 3, 5, PAPER_LIGHT);
            setColour(c.cr, INK);
            cairo_set_line_width(c.cr, 1.0);
            cairo_rectangle(c.cr, r.x + 1 + 5 * k + 0.5, r.y + 1.5, 3, 4);
            cairo_stroke(c.cr);
        }
        break;
    case 33:
    case 34:
    case 35: { // the lessons' cards
        signboard(c, r, seed);
        static const char* const KEYS[3] = {"labels.kick", "labels.slide", "labels.wall_jump"};
        if (kind == 33) {
            girl(c, {cx - 4, float(r.y + 25)}, 20, KICKING_UP);
            for (int k = 0; k < 3; k++)
                px(c, int(cx) + 4 + 2 * k, r.y + 5 + k, 2, 1, INK_RED);
        } else if (kind == 34) {
            girl(c, {cx, float(r.y + 24)}, 20, SLIDING);
            px(c, r.x + 6, r.y + 24, r.w - 12, 1, SEPIA);
        } else {
            px(c, r.x + 8, r.y + 3, 3, 22, SEPIA);
            girl(c, {cx + 2, float(r.y + 23)}, 18, WALL_JUMP);
            arc(c, {float(r.x + 13), float(r.y + 22)}, {float(r.x + 40), float(r.y + 10)}, 6, INK_RED);
        }
        signWords(c, {r.x + 3, r.y + 27, r.w - 6, 11}, KEYS[kind - 33], language);
        break;
    }
    case 36: girl(c, {cx, float(r.y + r.h - 2)}, float(r.h - 3), JUMPING); break;
    case 38: girl(c, {cx - 2, float(r.y + r.h - 1)}, float(r.h - 3), KICKING_UP); break;
    case 40: girl(c, {cx + 2, float(r.y + r.h - 2)}, 16, SLIDING); break;
    case 41:
        px(c, r.x + 1, r.y, 2, r.h, SEPIA);
        girl(c, {cx + 2, float(r.y + r.h - 2)}, float(r.h - 4), WALL_JUMP);
        break;
    case 39: // a long arrow down
        px(c, r.x + 4, r.y + 1, 1, r.h - 5, INK);
        for (int k = 0; k < 4; k++)
            px(c, r.x + 4 - k, r.y + r.h - 2 - k, 2 * k + 1, 1, INK_RED);
        break;
    case 37:
    case 47:
    case 49:
    case 52:
    case 53:
    case 54:
    case 57:
    case 43:
    case 44: { // signs with a word and a mark
        signboard(c, r, seed, kind == 37 || kind == 47 ? INK_RED : INK);
        const char* key = kind == 37 ? "labels.danger" : kind == 47 ? "labels.keep_out" : kind == 49 ? "labels.up"
            : kind == 52 ? "labels.saw" : kind == 53 ? "labels.duck" : kind == 54 ? "labels.lever"
            : kind == 57 ? "labels.secret" : kind == 43 ? "labels.checkpoint" : "labels.pages";
        AtlasRect words = {r.x + 3, r.y + 3, r.w - 6, r.h - 6};
        if (r.h >= 30) { // a mark above the words
            const AtlasRect mark = {int(cx) - 8, r.y + 3, 16, 14};
            if (kind == 47)
                skull(c, mark.x + 3, mark.y + 3);
            else if (kind == 49) {
                px(c, int(cx), r.y + 5, 1, 11, INK);
                for (int k = 0; k < 4; k++)
                    px(c, int(cx) - k, r.y + 4 + k, 2 * k + 1, 1, INK_RED);
            } else if (kind == 52) {
                std::vector<Point> blade;
                for (int k = 0; k < 16; k++)
                    blade.push_back({cx + std::cos(TAU * k / 16) * (k % 2 ? 5.0f : 7.0f), r.y + 10 + std::sin(TAU * k / 16) * (k % 2 ? 5.0f : 7.0f)});
                inkFill(c, blade, INK);
                inkFill(c, circlePoints({cx, float(r.y + 10)}, 1.5f), PAPER_LIGHT);
            } else if (kind == 53) {
                girl(c, {cx, float(r.y + 17)}, 9, STANDING);
                px(c, r.x + 6, r.y + 4, r.w - 12, 1, INK_RED);
            } else if (kind == 54) {
                px(c, int(cx) - 8, r.y + 15, 16, 2, INK);
                inkLine(c, {cx, float(r.y + 15)}, {cx + 6, float(r.y + 5)}, Pen{INK, 1.5f, 0.1f, 0.1f, false, 5});
                inkFill(c, circlePoints({cx + 6, float(r.y + 5)}, 2), INK_RED);
            } else if (kind == 57) {
                TextStyle t;
                t.face = FACE_BOOK_BOLD;
                t.size = 14.0f;
                t.minSize = 6.0f;
                t.colour = INK_RED;
                setTextByInk(c, mark, "?", 0, t);
            }
            words = {r.x + 3, r.y + 18, r.w - 6, r.h - 21};
        } else if (kind == 43) {
            ringIcon(c, {r.x + 2, r.y + 6, 12, 12});
            words = {r.x + 14, r.y + 3, r.w - 16, r.h - 6};
        } else if (kind == 44) {
            pageIcon(c, {r.x + 2, r.y + 2, 18, 20});
            words = {r.x + 21, r.y + 3, r.w - 24, r.h - 6};
        }
        signWords(c, words, key, language, kind == 37 ? INK_RED : INK);
        break;
    }
    case 42: // board: on to the next page
        signboard(c, r, seed);
        signWords(c, {r.x + 4, r.y + 4, r.w - 8, 18}, "labels.next_page", language);
        longArrow(c, {r.x + 20, r.y + 26, r.w - 40, 9}, true, INK, INK_RED);
        break;
    case 45: // board: the meter and the checkpoint
        signboard(c, r, seed);
        ringIcon(c, {r.x + 3, r.y + 4, 16, 16});
        signWords(c, {r.x + 21, r.y + 4, r.w - 25, r.h - 8}, "labels.meter_hint", language, INK, true);
        px(c, r.x + 4, r.y + 26, 14, 4, PAPER_SHADOW);
        px(c, r.x + 4, r.y + 26, 9, 4, INK_RED);
        break;
    case 46: // a bookmark ribbon hanging down
        inkFill(c, {{float(r.x + 4), float(r.y)}, {float(r.x + r.w - 4), float(r.y)}, {float(r.x + r.w - 4), float(r.y + r.h)},
                    {cx, float(r.y + r.h - 8)}, {float(r.x + 4), float(r.y + r.h)}},
                INK_RED);
        inkHatch(c, rectPoints({r.x + 4, r.y, r.w - 8, r.h - 8}), 90.0f, 3.0f, Pen{DRIED_RED, 0.8f, 0.2f, 0.1f, true, seed});
        break;
    case 48: { // the far tower in a frame
        drawPaper(c, {r.x + 1, r.y + 1, r.w - 2, r.h - 2}, seed, PaperLook{PAPER_LIGHT, 0.3f, 0.6f});
        inkHatch(c, rectPoints({r.x + 3, r.y + 3, r.w - 6, r.h - 20}), 0.0f, 3.0f, Pen{colourAlpha(SEPIA, 140), 0.6f, 0.2f, 0.2f, true, seed + 1});
        std::vector<Point> hill = bezierPoints({float(r.x + 2), float(r.y + 38)}, {float(r.x + 16), float(r.y + 30)}, {float(r.x + 30), float(r.y + 36)}, {float(r.x + r.w - 2), float(r.y + 32)});
        hill.push_back({float(r.x + r.w - 2), float(r.y + r.h - 2)});
        hill.push_back({float(r.x + 2), float(r.y + r.h - 2)});
        inkFill(c, hill, PAPER);
        inkHatch(c, hill, 30.0f, 2.5f, Pen{SEPIA, 0.6f, 0.2f, 0.2f, true, seed + 2});
        inkFill(c, {{cx + 4, float(r.y + 34)}, {cx + 6, float(r.y + 12)}, {cx + 8, float(r.y + 8)}, {cx + 10, float(r.y + 12)}, {cx + 12, float(r.y + 34)}}, INK);
        px(c, int(cx) + 7, r.y + 17, 2, 2, INK_RED);
        setColour(c.cr, INK);
        cairo_set_line_width(c.cr, 1.0);
        cairo_rectangle(c.cr, r.x + 0.5, r.y + 0.5, r.w - 1, r.h - 1);
        cairo_stroke(c.cr);
        break;
    }
    case 50: ringIcon(c, r); break;
    case 51: pageIcon(c, r); break;
    case 55: // spikes ahead
        for (int k = 0; k < r.w / 5; k++)
            inkFill(c, {{float(r.x + 5 * k), float(r.y + r.h - 2)}, {float(r.x + 5 * k + 2.5f), float(r.y + 3)}, {float(r.x + 5 * k + 5), float(r.y + r.h - 2)}},
                    k % 2 ? INK : INK_RED);
        px(c, r.x, r.y + r.h - 2, r.w, 2, INK);
        break;
    case 56: // an ornamental rule
        px(c, r.x + 2, int(cy), r.w / 2 - 8, 1, INK);
        px(c, int(cx) + 6, int(cy), r.w / 2 - 8, 1, INK);
        inkFill(c, {{cx, cy - 4}, {cx + 4, cy}, {cx, cy + 4}, {cx - 4, cy}}, INK_RED);
        px(c, r.x + 1, int(cy) - 1, 2, 3, INK);
        px(c, r.x + r.w - 3, int(cy) - 1, 2, 3, INK);
        break;
    case 58: // board: onward, with the girl and the tower
        signboard(c, r, seed);
        girl(c, {float(r.x + 14), float(r.y + 34)}, 24, STANDING);
        inkFill(c, {{float(r.x + 46), float(r.y + 34)}, {float(r.x + 48), float(r.y + 12)}, {float(r.x + 50), float(r.y + 7)}, {float(r.x + 52), float(r.y + 12)}, {float(r.x + 54), float(r.y + 34)}}, INK);
        px(c, r.x + 49, r.y + 17, 2, 2, INK_RED);
        px(c, r.x + 4, r.y + 35, r.w - 8, 1, SEPIA);
        signWords(c, {r.x + 4, r.y + 38, r.w - 8, r.h - 41}, "labels.onward", language);
        break;
    default:
        if (kind >= 15 && kind <= 30) { // figures 1 to 9, 0, and six signs, on a paper square
            static const char* const SIGNS6[6][5] = {{"...", ".#.", "###", ".#.", "..."}, {"...", "...", "###", "...", "..."},
                                                     {"...", "#.#", ".#.", "#.#", "..."}, {".##.", "#..#", "..#.", "....", "..#."},
                                                     {"#", "#", "#", ".", "#"},           {"#.#", ".#.", "###", ".#.", "#.#"}};
            px(c, r.x, r.y + 1, r.w, r.h - 2, PAPER_LIGHT);
            px(c, r.x + 1, r.y, r.w - 2, r.h, PAPER_LIGHT);
            const int i = kind - 15;
            if (i < 10) {
                const int d = i == 9 ? 0 : i + 1;
                pixelGlyph(c, r.x + (d == 1 ? 2 : 1), r.y, PIXEL_DIGITS[d], INK);
            } else {
                const char* const* rows = SIGNS6[i - 10];
                const int w = int(std::string(rows[0]).size());
                pixelGlyph(c, r.x + (6 - w) / 2, r.y, rows, i - 10 >= 4 ? INK_RED : INK);
            }
        }
        break;
    }
}

} // namespace

Picture labelAtlasPicture()
{
    Canvas c = makeCanvas(489, 269);
    for (int language = 0; language < 2; language++)
        for (int kind = 0; kind < LABEL_KINDS; kind++) {
            const AtlasRect r = labelRect(kind, language);
            cairo_save(c.cr);
            cairo_rectangle(c.cr, r.x, r.y, r.w, r.h);
            cairo_clip(c.cr);
            drawKind(c, kind, language);
            cairo_restore(c.cr);
        }
    return canvasPicture(c);
}
