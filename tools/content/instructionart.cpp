// The three instruction pages of the pause screen, each a page of six small plates: moving, fighting, and the
// checkpoint with the ways of the menus. Every plate shows the move, names it, says how it is done and shows
// the default keys and the pad's controls for it.
#include "content/art.h"

#include "content/figures.h"
#include "content/style.h"
#include "content/texts.h"
#include "content/typeset.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Paints one of three instruction pages in a given language and returns it as a Picture.
// instructionPagePicture lays the paper, borders and headings, then takes the page's six entries
// from a static table and places them three across and two down. For each entry, cell draws the
// picture, sets two texts looked up from one key, and hands the controls to tokenRow, which
// measures them all before drawing the first. Everything goes onto one canvas in painter's order,
// so later shapes cover earlier ones. Stroke seeds are fixed offsets from PAGE_SEED, so a page
// gets the same seeds at each call.
constexpr int PAGE_W = 1280, PAGE_H = 720;
constexpr uint32_t PAGE_SEED = 4101;

// The grid of plates: three across, two down, clear of the page arrows (x 15 to 59 and 1221 to 1265) and of the
// back glyph at the top right.
constexpr int GRID_X = 80, GRID_Y = 178, CELL_W = 360, CELL_H = 246, GAP_X = 20, GAP_Y = 6;
// The picture's share of a cell's 246 texels; the heading and body in cell() are placed down from
// it, so a taller plate pushes them into the controls row.
constexpr int PLATE_H = 108;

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

// ---- the controls row of a plate ----

enum TokenKind { KEY, ARROW, PAD_FACE, PAD_STICK, PAD_DPAD, PAD_START, WORD };
// For a PAD_STICK, value 0 means the left stick and anything else the right. The label is a
// borrowed pointer and must outlive the token; the tokens in pageCells point at string literals.
struct Token {
    TokenKind kind;
    int value = 0;              // the arrow (0 left, 1 right, 2 up, 3 down), the face button (0 south, 1 east, 2 north)
    const char* label = nullptr; // a key's name, or a word's text key
};
constexpr int TOKEN_H = 34;

// Both tokenRow and drawToken rely on this width, so its text styles must stay equal to those
// drawToken sets with, or labels will no longer match their frames.
float tokenWidth(const Token& t, int language)
{
    switch (t.kind) {
    case KEY: {
        TextSet s = measureText({0, 0, 200, TOKEN_H}, t.label, 0, style(19.0f, 16.0f, INK));
        // Short names get a cap as wide as it is tall: ink of 8 gives 26, raised to 34, while ink
        // of 40 gives 58.
        return std::max(34.0f, float(s.ink.w) + 18.0f);
    }
    case WORD: {
        TextSet s = measureText({0, 0, 300, TOKEN_H}, text(t.label, language), language, style(18.0f, 16.0f, SEPIA, FACE_BOOK_ITALIC));
        return float(s.ink.w) + 6.0f;
    }
    case PAD_START:
        return 40.0f;
    default:
        return 34.0f;
    }
}

void keyFrame(Canvas& c, AtlasRect r, uint32_t seed)
{
    // The shadow goes down first, 2 right and 3 below, so that the light face covers all but its
    // edge.
    inkFill(c, rectPoints({r.x + 2, r.y + 3, r.w, r.h}), colourAlpha(PAPER_SHADOW, 200));
    inkFill(c, rectPoints(r), PAPER_LIGHT);
    inkStroke(c, rectPoints(r), Pen{INK, 1.8f, 0.2f, 0.3f, false, seed}, true);
    // Marks off the cap's front edge 5 texels above its foot; drawToken makes the label's box 6
    // shorter than the cap to stay above it.
    inkLine(c, {float(r.x + 3), float(r.y + r.h - 5)}, {float(r.x + r.w - 3), float(r.y + r.h - 5)},
            Pen{colourAlpha(SEPIA, 150), 1.0f, 0.2f, 0.2f, true, seed + 1});
}

void drawToken(Canvas& c, const Token& t, float x, int y, int language, uint32_t seed)
{
    const int w = int(tokenWidth(t, language));
    const AtlasRect r = {int(x), y, w, TOKEN_H};
    const Point centre = {x + float(w) * 0.5f, float(y) + TOKEN_H * 0.5f};
    switch (t.kind) {
    case KEY:
        keyFrame(c, r, seed);
        setText(c, {r.x + 2, r.y + 1, r.w - 4, r.h - 6}, t.label, 0, style(19.0f, 16.0f, INK));
        break;
    case ARROW: {
        keyFrame(c, r, seed);
        // Unit steps indexed by value, which must be 0 to 3. Value 1 with mid.x at 100 draws from
        // 91 to 110; y grows downwards, so up is -1.
        const float dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
        // Raised by 2 to sit centred on the cap's face rather than on its whole height, which
        // includes the front edge.
        const Point mid = {centre.x, centre.y - 2};
        inkArrow(c, {mid.x - dx[t.value] * 9, mid.y - dy[t.value] * 9}, {mid.x + dx[t.value] * 10, mid.y + dy[t.value] * 10}, 2.4f,
                 INK, seed + 2);
        break;
    }
    case PAD_FACE: {
        // The four face buttons as the pad holds them, the one meant inked: readable whatever the pad's letters.
        const Point at[4] = {{centre.x, centre.y + 10}, {centre.x + 10, centre.y}, {centre.x, centre.y - 10}, {centre.x - 10, centre.y}};
        for (int k = 0; k < 4; k++) {
            // The points in `at` run south, east, north, west. Only the first three can be meant;
            // the fourth is there to complete the diamond.
            const bool meant = (k == 0 && t.value == 0) || (k == 1 && t.value == 1) || (k == 2 && t.value == 2);
            inkFill(c, circlePoints(at[k], 5.5f), meant ? INK_RED : PAPER_LIGHT);
            inkStroke(c, circlePoints(at[k], 5.5f), Pen{INK, 1.4f, 0.2f, 0.2f, false, seed + uint32_t(k)}, true);
        }
        break;
    }
    case PAD_STICK:
        inkFill(c, circlePoints(centre, 15), PAPER_LIGHT);
        inkStroke(c, circlePoints(centre, 15), Pen{INK, 1.8f, 0.2f, 0.2f, false, seed}, true);
        inkFill(c, circlePoints({centre.x + (t.value ? 3.0f : -3.0f), centre.y}, 8), INK);
        inkFill(c, circlePoints({centre.x + (t.value ? 8.0f : -8.0f), centre.y - 9}, 3), INK_RED); // which stick
        break;
    case PAD_DPAD: {
        // Half the thickness of an arm and its reach from the centre: the cross is 28 across with
        // arms 9 wide, its twelve corners listed in order round the outline.
        const float a = 4.5f, b = 14.0f;
        inkFill(c, {{centre.x - a, centre.y - b}, {centre.x + a, centre.y - b}, {centre.x + a, centre.y - a}, {centre.x + b, centre.y - a},
                    {centre.x + b, centre.y + a}, {centre.x + a, centre.y + a}, {centre.x + a, centre.y + b}, {centre.x - a, centre.y + b},
                    {centre.x - a, centre.y + a}, {centre.x - b, centre.y + a}, {centre.x - b, centre.y - a}, {centre.x - a, centre.y - a}},
                INK);
        break;
    }
    case PAD_START:
        inkFill(c, ellipsePoints(centre, 18, 10), INK);
        for (int k = -1; k <= 1; k++)
            inkLine(c, {centre.x - 8, centre.y + 4.0f * k}, {centre.x + 8, centre.y + 4.0f * k}, Pen{PAPER_LIGHT, 1.3f, 0.1f, 0.1f, false, seed + 3});
        break;
    case WORD:
        setText(c, {r.x, r.y, r.w + 2, r.h}, text(t.label, language), language, style(18.0f, 16.0f, SEPIA, FACE_BOOK_ITALIC));
        break;
    }
}

// Centres the row on the sum of its widths without shrinking it, so a row wider than the area
// sticks out equally on both sides. Three plain tokens take 3 * 34 + 2 * 6 = 114, and in a width
// of 360 the first starts 123 in.
void tokenRow(Canvas& c, const std::vector<Token>& row, AtlasRect area, int language, uint32_t seed)
{
    const float gap = 6.0f;
    float total = 0;
    for (const Token& t : row)
        total += tokenWidth(t, language) + gap;
    // The loop added a gap after the last token too; left in, it would shift the row 3 texels to
    // the left.
    total -= gap;
    float x = float(area.x) + (float(area.w) - total) * 0.5f;
    for (size_t i = 0; i < row.size(); i++) {
        // Drawing a token uses offsets up to seed + 3, so steps of ten keep neighbours from
        // sharing a seed.
        drawToken(c, row[i], x, area.y, language, seed + 10 * uint32_t(i));
        x += tokenWidth(row[i], language) + gap;
    }
}

// ---- the plates' pictures ----

struct Plate {
    AtlasRect r;
    float ground;   // the floor's y
    // Turns a fraction of the plate's width into an x, for props as well as feet: 0.55 on a plate
    // at x 80, 360 wide, gives 278.
    float feetX(float t) const { return float(r.x) + float(r.w) * t; }
};

// Fills the strip under the floor opaquely, so it has to come before any figure or prop that
// reaches below the ground line.
void floorLine(Canvas& c, const Plate& p, uint32_t seed)
{
    const AtlasRect below = {p.r.x, int(p.ground), p.r.w, p.r.y + p.r.h - int(p.ground)};
    inkFill(c, rectPoints(below), PAPER);
    inkHatch(c, rectPoints(below), 40.0f, 4.0f, Pen{SEPIA, 0.9f, 0.3f, 0.3f, true, seed});
    inkLine(c, {float(p.r.x), p.ground}, {float(p.r.x + p.r.w), p.ground}, Pen{INK, 2.0f, 0.3f, 0.4f, false, seed + 1});
}

// Only top.y is used; callers pass 0 for its x. It is the height of both control points, which the
// curve doesn't reach: in PIC_JUMP, with ends 92 below the plate's top and top.y 34 below it, the
// crest lies at 48.5.
void arc(Canvas& c, Point a, Point top, Point b, uint32_t seed)
{
    std::vector<Point> path = bezierPoints(a, {a.x, top.y}, {b.x, top.y}, b);
    // Drawing every second segment makes the path dashed; testing i + 1 keeps an empty path from
    // wrapping round below zero.
    for (size_t i = 0; i + 1 < path.size(); i += 2)
        inkLine(c, path[i], path[i + 1], Pen{SEPIA, 1.4f, 0.2f, 0.2f, true, seed + uint32_t(i)});
}

// Grouped by page for reading only: pageCells names the picture for each cell, so the order
// carries no meaning.
enum PlatePicture {
    PIC_RUN, PIC_SLIDE, PIC_JUMP, PIC_DOUBLE, PIC_WALL, PIC_LOOK,
    PIC_PUNCH, PIC_LOW_HIGH, PIC_SIDE_KICK, PIC_UP_KICK, PIC_AIR, PIC_DROP,
    PIC_POWER, PIC_RING, PIC_BROKEN_RING, PIC_FALLEN, PIC_PAUSE, PIC_MENUS,
};

// The checkpoint ring: a wavering circle of red ink round a point.
void ring(Canvas& c, Point centre, float radius, bool broken, uint32_t seed)
{
    std::vector<Point> circle = circlePoints(centre, radius);
    if (!broken) {
        inkStroke(c, circle, Pen{colourAlpha(INK_RED, 200), 2.2f, 0.4f, 0.8f, false, seed}, true);
        inkStroke(c, circlePoints(centre, radius - 6), Pen{colourAlpha(INK_RED, 90), 1.2f, 0.3f, 0.6f, false, seed + 1}, true);
        return;
    }
    // Each dash joins two points three steps apart and the next starts seven on, leaving gaps of
    // four steps. The bound keeps i + 3 inside the list and draws nothing for an empty one.
    for (size_t i = 0; i + 4 < circle.size(); i += 7)
        inkLine(c, circle[i], circle[i + 3], Pen{colourAlpha(INK_RED, 200), 2.0f, 0.4f, 0.6f, true, seed + uint32_t(i)});
}

void platePicture(Canvas& c, int picture, AtlasRect r, uint32_t seed)
{
    // The floor lies 16 above the plate's foot, so 92 down a plate 108 tall. The fixed offsets in
    // the cases below are fitted to that height.
    Plate p{r, float(r.y + r.h - 16)};
    // Beams, arcs and bursts may run past the plate's edge; the clip keeps them out of the
    // neighbouring plates and the text below.
    cairo_save(c.cr);
    cairo_rectangle(c.cr, r.x, r.y, r.w, r.h);
    cairo_clip(c.cr);
    inkFill(c, rectPoints(r), PAPER_LIGHT);
    inkWash(c, rectPoints(r), WASH_GREY, 0.07f, seed);
    // The girl's full height: standing on the floor she leaves 12 texels above her. Poses in the
    // air are scaled down from it to fit.
    const float h = 80.0f;
    switch (picture) {
    case PIC_RUN:
        floorLine(c, p, seed + 1);
        drawGirlPose(c, {p.feetX(0.55f), p.ground}, h, POSE_RUN, true, seed + 2);
        speedLines(c, {p.feetX(0.42f), p.ground - 40}, 1.0f, 0.0f, 60.0f, 4, 40.0f, SEPIA, seed + 3);
        inkArrow(c, {p.feetX(0.68f), p.ground - 56}, {p.feetX(0.86f), p.ground - 56}, 2.6f, INK_RED, seed + 4);
        break;
    case PIC_SLIDE: {
        floorLine(c, p, seed + 1);
        // Hangs from the plate's top to 46 above the floor, too low for her standing height of 80.
        // She is drawn after it, so she passes in front.
        const AtlasRect beam = {int(p.feetX(0.50f)), r.y, 80, int(p.ground) - r.y - 46};
        inkFill(c, rectPoints(beam), PAPER);
        inkHatch(c, rectPoints(beam), 45.0f, 3.5f, Pen{INK, 1.0f, 0.3f, 0.3f, true, seed + 2});
        inkStroke(c, rectPoints(beam), Pen{INK, 2.0f, 0.3f, 0.3f, false, seed + 3}, true);
        drawGirlPose(c, {p.feetX(0.42f), p.ground}, h, POSE_SLIDE, true, seed + 4);
        speedLines(c, {p.feetX(0.28f), p.ground - 12}, 1.0f, 0.0f, 50.0f, 3, 16.0f, SEPIA, seed + 5);
        break;
    }
    case PIC_JUMP:
        floorLine(c, p, seed + 1);
        arc(c, {p.feetX(0.2f), p.ground}, {0, float(r.y + 34)}, {p.feetX(0.8f), p.ground}, seed + 2);
        drawGirlPose(c, {p.feetX(0.5f), p.ground - 14}, h * 0.72f, POSE_JUMP, true, seed + 3);
        break;
    case PIC_DOUBLE:
        floorLine(c, p, seed + 1);
        arc(c, {p.feetX(0.1f), p.ground}, {0, float(r.y + 40)}, {p.feetX(0.45f), p.ground - 30}, seed + 2);
        arc(c, {p.feetX(0.45f), p.ground - 30}, {0, float(r.y + 2)}, {p.feetX(0.9f), p.ground}, seed + 3);
        drawGirlPose(c, {p.feetX(0.3f), p.ground - 6}, h * 0.7f, POSE_JUMP, true, seed + 4);
        drawGirlPose(c, {p.feetX(0.62f), p.ground - 34}, h * 0.7f, POSE_TUCK, true, seed + 5);
        // Both arcs end at this point, 30 above the floor; the dot marks where the second jump
        // begins and goes on last to cover the join.
        inkFill(c, circlePoints({p.feetX(0.45f), p.ground - 30}, 4), INK_RED);
        break;
    case PIC_WALL: {
        floorLine(c, p, seed + 1);
        const AtlasRect wall = {int(p.feetX(0.15f)), r.y, 36, r.h};
        inkFill(c, rectPoints(wall), PAPER);
        // Six courses 18 apart, the first 8 down, put the last at 98 on a plate 108 tall; a taller
        // plate would need more.
        for (int k = 0; k < 6; k++)
            inkLine(c, {float(wall.x), float(r.y + 18 * k + 8)}, {float(wall.x + wall.w), float(r.y + 18 * k + 8)},
                    Pen{INK, 1.0f, 0.3f, 0.3f, true, seed + 10 + uint32_t(k)});
        inkStroke(c, rectPoints(wall), Pen{INK, 2.2f, 0.3f, 0.3f, false, seed + 2}, true);
        drawGirlPose(c, {float(wall.x + wall.w) + 12, p.ground - 18}, h, POSE_WALL, true, seed + 3);
        arc(c, {float(wall.x + wall.w) + 30, p.ground - 60}, {0, float(r.y + 6)}, {p.feetX(0.85f), p.ground - 10}, seed + 4);
        drawGirlPose(c, {p.feetX(0.70f), p.ground - 16}, h * 0.66f, POSE_JUMP, true, seed + 5);
        break;
    }
    case PIC_LOOK: {
        floorLine(c, p, seed + 1);
        drawGirlPose(c, {p.feetX(0.25f), p.ground}, h, POSE_LOOK, true, seed + 2);
        // The view sliding along the page: a frame drawn further on, with arrows each way.
        const AtlasRect view = {int(p.feetX(0.45f)), r.y + 12, 150, r.h - 40};
        inkStroke(c, rectPoints(view), Pen{INK_RED, 1.6f, 0.3f, 0.6f, false, seed + 3}, true);
        // 75 is half of the frame's width of 150, so the three arrows part from its middle.
        // Widening the frame means changing these numbers too.
        inkArrow(c, {float(view.x + 75), float(view.y + view.h / 2)}, {float(view.x + 135), float(view.y + view.h / 2)}, 2.0f, SEPIA, seed + 4);
        inkArrow(c, {float(view.x + 75), float(view.y + view.h / 2)}, {float(view.x + 15), float(view.y + view.h / 2)}, 2.0f, SEPIA, seed + 5);
        inkArrow(c, {float(view.x + 75), float(view.y + view.h / 2)}, {float(view.x + 75), float(view.y + 6)}, 2.0f, SEPIA, seed + 6);
        drawCreature(c, {float(view.x + 120), p.ground}, 40.0f, false, seed + 7);
        break;
    }
    case PIC_PUNCH:
        floorLine(c, p, seed + 1);
        drawGirlPose(c, {p.feetX(0.38f), p.ground}, h, POSE_PUNCH, true, seed + 2);
        speedLines(c, {p.feetX(0.30f), p.ground - 50}, 1.0f, 0.0f, 46.0f, 3, 30.0f, SEPIA, seed + 3);
        drawCreature(c, {p.feetX(0.70f), p.ground}, 62.0f, false, seed + 4);
        // Offsets from her feet as fractions of h, 26.4 across and 57.6 up at h 80, so the burst
        // follows her size. They are matched to POSE_PUNCH and need setting again if the pose
        // changes.
        impactBurst(c, {p.feetX(0.38f) + 0.33f * h, p.ground - 0.72f * h}, 18.0f, seed + 5);
        break;
    case PIC_LOW_HIGH:
        floorLine(c, p, seed + 1);
        drawGirlPose(c, {p.feetX(0.22f), p.ground}, h, POSE_LOW_PUNCH, true, seed + 2);
        impactBurst(c, {p.feetX(0.22f) + 0.34f * h, p.ground - 0.36f * h}, 14.0f, seed + 3);
        drawGirlPose(c, {p.feetX(0.72f), p.ground}, h, POSE_UP_STRIKE, true, seed + 4);
        // 1.07 h is above her head, only 6.4 below the plate's top; the + 4 lowers the burst to
        // 10.4, further from the clipped edge.
        impactBurst(c, {p.feetX(0.72f) + 0.08f * h, p.ground - 1.07f * h + 4}, 14.0f, seed + 5);
        break;
    case PIC_SIDE_KICK:
        floorLine(c, p, seed + 1);
        drawGirlPose(c, {p.feetX(0.32f), p.ground}, h, POSE_SIDE_KICK, true, seed + 2);
        drawCreature(c, {p.feetX(0.74f), p.ground - 10}, 56.0f, false, seed + 3);
        speedLines(c, {p.feetX(0.70f), p.ground - 30}, 1.0f, 0.0f, 40.0f, 3, 26.0f, SEPIA, seed + 4);
        impactBurst(c, {p.feetX(0.32f) + 0.35f * h, p.ground - 0.47f * h}, 16.0f, seed + 5);
        break;
    case PIC_UP_KICK:
        floorLine(c, p, seed + 1);
        drawGirlPose(c, {p.feetX(0.38f), p.ground}, h, POSE_UP_KICK, true, seed + 2);
        drawCreature(c, {p.feetX(0.58f), float(r.y + 50)}, 44.0f, false, seed + 3);
        // The direction 0, -1 points up the plate, since y grows downwards; PIC_DROP uses 0, 1 for
        // the opposite.
        speedLines(c, {p.feetX(0.58f), float(r.y + 56)}, 0.0f, -1.0f, 36.0f, 3, 30.0f, SEPIA, seed + 4);
        impactBurst(c, {p.feetX(0.38f) + 0.15f * h, p.ground - 0.97f * h}, 14.0f, seed + 5);
        break;
    case PIC_AIR:
        floorLine(c, p, seed + 1);
        drawGirlPose(c, {p.feetX(0.36f), p.ground - 12}, h * 0.78f, POSE_AIR_STRIKE, true, seed + 2);
        drawCreature(c, {p.feetX(0.62f), p.ground - 34}, 42.0f, false, seed + 3);
        // These fractions are of the full h, though she is drawn at 0.78 of it. The burst ends up
        // 12 + 48 = 60 above the floor and doesn't follow a change to that scale.
        impactBurst(c, {p.feetX(0.36f) + 0.27f * h, p.ground - 12 - 0.60f * h}, 16.0f, seed + 4);
        // Slowed time: a clock's face in the corner.
        inkStroke(c, circlePoints({p.feetX(0.88f), float(r.y + 28)}, 16), Pen{INK, 1.6f, 0.2f, 0.3f, false, seed + 5}, true);
        inkLine(c, {p.feetX(0.88f), float(r.y + 28)}, {p.feetX(0.88f), float(r.y + 17)}, Pen{INK, 1.6f, 0.2f, 0.2f, false, seed + 6});
        inkLine(c, {p.feetX(0.88f), float(r.y + 28)}, {p.feetX(0.88f) + 8, float(r.y + 31)}, Pen{INK_RED, 1.6f, 0.2f, 0.2f, false, seed + 7});
        break;
    case PIC_DROP:
        floorLine(c, p, seed + 1);
        drawCreature(c, {p.feetX(0.62f), p.ground}, 48.0f, false, seed + 2);
        drawGirlPose(c, {p.feetX(0.5f), p.ground - 16}, h * 0.76f, POSE_DROP, true, seed + 3);
        // Here the offset does include her scale of 0.76, so the lines stay close to the top of
        // her drawn height, about 76 above the floor.
        speedLines(c, {p.feetX(0.5f) + 2, p.ground - 16 - 0.98f * h * 0.76f}, 0.0f, 1.0f, 26.0f, 4, 34.0f, SEPIA, seed + 4);
        inkSplatter(c, {p.feetX(0.58f), p.ground - 6}, 9.0f, INK_RED, seed + 5);
        break;
    case PIC_POWER:
        floorLine(c, p, seed + 1);
        drawGirlPose(c, {p.feetX(0.3f), p.ground}, h, POSE_PUNCH, true, seed + 2);
        inkSplatter(c, {p.feetX(0.30f) + 0.36f * h, p.ground - 0.72f * h}, 10.0f, INK_RED, seed + 3);
        // The power meter filling, a bar of red in its frame.
        inkStroke(c, rectPoints({int(p.feetX(0.62f)), r.y + 20, 110, 18}), Pen{INK, 1.8f, 0.2f, 0.3f, false, seed + 4}, true);
        // Inset by 3 on each side, 80 of the 104 texels inside are filled, so the meter reads as
        // partly full.
        inkFill(c, rectPoints({int(p.feetX(0.62f)) + 3, r.y + 23, 80, 12}), INK_RED);
        for (int k = 0; k < 4; k++) // motes rising to it
            inkFill(c, circlePoints({p.feetX(0.58f) + 14 * float(k), float(r.y + 60 + 9 * ((k * 3) % 4))}, 3.5f), INK_RED);
        break;
    case PIC_RING:
    case PIC_BROKEN_RING: {
        floorLine(c, p, seed + 1);
        // Centred at half her height, a ring of radius 50 runs from 2 to 102 down the plate and
        // just fits its 108. The broken one sits further left to make room for the creature.
        const Point centre = {p.feetX(picture == PIC_RING ? 0.5f : 0.4f), p.ground - 40};
        ring(c, centre, 50.0f, picture == PIC_BROKEN_RING, seed + 2);
        drawGirlPose(c, {centre.x, p.ground}, h, POSE_RITUAL, true, seed + 3);
        if (picture == PIC_BROKEN_RING) {
            drawCreature(c, {centre.x + 62, p.ground}, 46.0f, false, seed + 4);
            impactBurst(c, {centre.x + 46, centre.y - 10}, 12.0f, seed + 5);
        }
        break;
    }
    case PIC_FALLEN:
        floorLine(c, p, seed + 1);
        // Reads from left to right: the stain where she fell, an arrow, then the girl standing in
        // a whole ring again.
        inkSplatter(c, {p.feetX(0.3f), p.ground - 4}, 16.0f, INK_RED, seed + 2);
        inkArrow(c, {p.feetX(0.42f), p.ground - 30}, {p.feetX(0.62f), p.ground - 30}, 2.4f, SEPIA, seed + 3);
        drawGirlPose(c, {p.feetX(0.74f), p.ground}, h, POSE_STAND, false, seed + 4);
        ring(c, {p.feetX(0.74f), p.ground - 40}, 46.0f, false, seed + 5);
        break;
    case PIC_PAUSE: {
        // A closed book with its red ribbon marking the place.
        const AtlasRect book = {int(p.feetX(0.3f)), r.y + 14, 150, r.h - 28};
        inkFill(c, rectPoints(book), mixColour(PAPER, SEPIA, 0.3f));
        inkHatch(c, rectPoints(book), 60.0f, 4.0f, Pen{SEPIA, 0.9f, 0.3f, 0.3f, true, seed + 1});
        inkStroke(c, rectPoints(book), Pen{INK, 2.2f, 0.3f, 0.3f, false, seed + 2}, true);
        inkLine(c, {float(book.x + 12), float(book.y)}, {float(book.x + 12), float(book.y + book.h)}, Pen{INK, 1.6f, 0.2f, 0.2f, false, seed + 3});
        inkFill(c, {{float(book.x + 100), float(book.y - 4)}, {float(book.x + 112), float(book.y - 4)},
                    {float(book.x + 112), float(book.y + book.h + 22)}, {float(book.x + 106), float(book.y + book.h + 14)},
                    {float(book.x + 100), float(book.y + book.h + 22)}},
                INK_RED);
        break;
    }
    case PIC_MENUS: {
        // An open book and a pointing hand's arrow at its page.
        const float cx = p.feetX(0.5f), top = float(r.y + 16), bottom = float(r.y + r.h - 14);
        // One leaf is drawn for each side of the spine, with `side` mirroring its x offsets. The
        // seeds differ by side so the two leaves don't share them.
        for (float side : {-1.0f, 1.0f}) {
            std::vector<Point> leaf = {{cx, top + 8}, {cx + side * 110, top}, {cx + side * 112, bottom - 6}, {cx, bottom}};
            inkFill(c, leaf, PAPER);
            inkStroke(c, leaf, Pen{INK, 2.0f, 0.3f, 0.3f, false, seed + (side > 0 ? 1u : 2u)}, true);
            for (int k = 0; k < 4; k++)
                inkLine(c, {cx + side * 18, top + 20 + 16 * float(k)}, {cx + side * 92, top + 18 + 16 * float(k)},
                        Pen{colourAlpha(SEPIA, 160), 1.2f, 0.3f, 0.3f, true, seed + 10 + uint32_t(k) + (side > 0 ? 10u : 0u)});
        }
        inkArrow(c, {cx - 160, top + 40}, {cx - 70, top + 30}, 2.6f, INK_RED, seed + 3);
        break;
    }
    }
    // The clip must be lifted before the frame is stroked: the line is centred on the plate's
    // edge, and its outer half would be cut away.
    cairo_restore(c.cr);
    inkStroke(c, rectPoints(r), Pen{INK, 2.0f, 0.25f, 0.3f, false, seed + 40}, true);
}

// ---- the pages ----

struct Cell {
    const char* key; // "inst.<name>": its heading; "inst.<name>_text": how it is done
    int picture;
    std::vector<Token> controls;
};

Token key(const char* name) { return {KEY, 0, name}; }
Token arrow(int a) { return {ARROW, a, nullptr}; }
// Holds a text key rather than the words themselves, which are looked up on drawing; that lets one
// static table serve all languages.
Token word(const char* k) { return {WORD, 0, k}; }
Token face(int side) { return {PAD_FACE, side, nullptr}; }
Token stickT(int which) { return {PAD_STICK, which, nullptr}; }

// The table is built on the first call and lives as long as the program, so the reference stays
// valid. page must be 0 to 2; it is not checked.
const std::vector<Cell>& pageCells(int page)
{
    // These have to come before the table, whose entries copy them.
    static const Token OR = word("inst.or"), PLUS = word("inst.plus");
    static const std::vector<Cell> pages[3] = {
        {
            {"inst.run", PIC_RUN, {arrow(0), arrow(1), OR, stickT(0), Token{PAD_DPAD}}},
            {"inst.slide", PIC_SLIDE, {arrow(1), PLUS, arrow(3), OR, stickT(0)}},
            {"inst.jump", PIC_JUMP, {key("Z"), OR, face(0)}},
            {"inst.double", PIC_DOUBLE, {key("Z"), key("Z"), OR, face(0), face(0)}},
            {"inst.wall", PIC_WALL, {key("Z"), PLUS, arrow(3), OR, face(0)}},
            {"inst.look", PIC_LOOK, {key("W"), key("A"), key("S"), key("D"), OR, stickT(1)}},
        },
        {
            {"inst.punch", PIC_PUNCH, {arrow(1), PLUS, key("X"), OR, face(1)}},
            {"inst.lowhigh", PIC_LOW_HIGH, {arrow(3), arrow(2), PLUS, key("X"), OR, face(1)}},
            {"inst.sidekick", PIC_SIDE_KICK, {key("X"), word("inst.tap"), OR, face(1)}},
            {"inst.upkick", PIC_UP_KICK, {key("X"), word("inst.hold"), OR, face(1)}},
            {"inst.air", PIC_AIR, {key("X"), word("inst.in_air"), OR, face(1)}},
            {"inst.drop", PIC_DROP, {arrow(3), PLUS, key("X"), word("inst.in_air")}},
        },
        {
            {"inst.power", PIC_POWER, {key("X"), OR, face(1)}},
            {"inst.ring", PIC_RING, {word("inst.stand_still")}},
            {"inst.broken", PIC_BROKEN_RING, {word("inst.keep_clear")}},
            {"inst.fallen", PIC_FALLEN, {key("Space"), OR, word("inst.confirm")}},
            {"inst.pause", PIC_PAUSE, {key("Esc"), OR, Token{PAD_START}}},
            {"inst.menus", PIC_MENUS, {key("Enter"), key("Esc"), key("Shift"), OR, face(2)}},
        },
    };
    return pages[page];
}

// Stacks the parts of one cell downwards. In its 246 texels the picture takes 0 to 108, the
// heading 112 to 146, the body 148 to 210 and the controls 210 to 244.
void cell(Canvas& c, const Cell& cell, AtlasRect r, int language, uint32_t seed)
{
    platePicture(c, cell.picture, {r.x, r.y, r.w, PLATE_H}, seed);
    const std::string k = cell.key;
    setText(c, {r.x, r.y + PLATE_H + 4, r.w, 34}, text(k.c_str(), language), language,
            style(language == 1 ? 24.0f : 28.0f, 18.0f, INK));
    // Unlike the one-line heading, the body wraps and starts at the top of its box, so a short
    // text stays close under its heading.
    TextStyle body = style(language == 1 ? 18.0f : 20.0f, 16.0f, INK);
    body.wrap = true;
    body.valign = VALIGN_TOP;
    body.lineSpacing = 1.08f;
    setText(c, {r.x + 4, r.y + PLATE_H + 40, r.w - 8, 62}, text((k + "_text").c_str(), language), language, body);
    // Placed up from the cell's foot, so rows line up across the page however long the texts are.
    // The seeds start at + 100, past the picture's highest, + 40.
    tokenRow(c, cell.controls, {r.x, r.y + r.h - TOKEN_H - 2, r.w, TOKEN_H}, language, seed + 100);
}

} // namespace

// page runs from 0 to 2 and indexes the titles, notes, folios and cell table alike, so a further
// page needs an entry in each of them.
Picture instructionPagePicture(int page, int language)
{
    Canvas c = makeCanvas(PAGE_W, PAGE_H);
    drawPaper(c, {0, 0, PAGE_W, PAGE_H}, PAGE_SEED);
    inkStroke(c, rectPoints({26, 24, PAGE_W - 52, PAGE_H - 48}), Pen{SEPIA, 1.8f, 0.3f, 0.5f, false, PAGE_SEED + 1}, true);
    inkStroke(c, rectPoints({33, 31, PAGE_W - 66, PAGE_H - 62}), Pen{SEPIA, 0.9f, 0.2f, 0.4f, false, PAGE_SEED + 2}, true);
    static const char* const TITLES[3] = {"inst.title1", "inst.title2", "inst.title3"};
    static const char* const NOTES[3] = {"inst.note1", "inst.note2", "inst.note3"};
    // The headings share the space above the grid: this box ends at 102, the title's at 134, the
    // rule lies at 140 and the note ends at 174, 4 above the first plate.
    setText(c, {200, 38, 880, 64}, text("inst.heading", language), language, style(language == 1 ? 40.0f : 50.0f, 24.0f, INK));
    setText(c, {260, 98, 760, 36}, text(TITLES[page], language), language, style(language == 1 ? 24.0f : 28.0f, 18.0f, INK_RED, FACE_BOOK_ITALIC));
    inkRule(c, 640.0f, 140.0f, 340.0f, SEPIA, PAGE_SEED + 3);
    setText(c, {90, 146, 1100, 28}, text(NOTES[page], language), language, style(language == 1 ? 18.0f : 20.0f, 16.0f, SEPIA, FACE_BOOK_ITALIC));
    const std::vector<Cell>& cells = pageCells(page);
    for (size_t i = 0; i < cells.size(); i++) {
        const int col = int(i % 3), row = int(i / 3);
        // Cell 4 is column 1, row 1, at x 80 + 380 = 460 and y 178 + 252 = 430. On page 1 its seed
        // is 4101 + 200 + 80 = 4381.
        cell(c, cells[i], {GRID_X + (CELL_W + GAP_X) * col, GRID_Y + (CELL_H + GAP_Y) * row, CELL_W, CELL_H}, language,
             PAGE_SEED + 200 * uint32_t(page) + 20 * uint32_t(i));
    }
    // The folio in the top corner (the back glyph takes the other).
    static const char* const FOLIOS[3] = {"1 / 3", "2 / 3", "3 / 3"};
    // Figures need no translation, so language 0 is passed whatever the page's own. The box ends
    // at x 156, clear of the heading's start at 200.
    setText(c, {56, 44, 100, 26}, FOLIOS[page], 0, style(20.0f, 16.0f, SEPIA, FACE_BOOK_ITALIC, ALIGN_LEFT));
    return canvasPicture(c);
}
