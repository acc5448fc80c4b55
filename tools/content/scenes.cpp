// The levels' themes in ink: one drawing per level, laid out across and down its plate so that it fits any
// plate from a wide title card to a narrow strip of the contents page, with sizes measured in the plate's
// height.
#include "content/scenes.h"

#include "content/figures.h"
#include "content/texts.h"

#include <pango/pango.h>

#include <algorithm>
#include <cmath>

namespace {

// Draws ink pictures into a rectangle of a cairo canvas, and gives the looks, text keys and
// text-setting helpers that pages share. A level number picks a look and a scene function;
// drawPlate builds a Plate from the look, clips to the rectangle, runs the scene, then draws the
// frame with the clip lifted. Scenes place things by fractions of the plate, size most of them by
// its height, and paint from back to front, since later fills hide earlier ones. Random shapes
// take their seeds from the plate's, so a seed repeats its picture.
constexpr float PI = 3.14159265358979f;

// The values are paper, ink, secondary, accent and `dark`, the colours packed as 0xRRGGBBAA.
// `dark` does more than describe: it drops the grey wash from skies, puts a glow behind the girl
// and gives the page its shaded edges in drawLevelPaper.
constexpr LevelLook NORMAL_LOOK = {PAPER, INK, SEPIA, INK_RED, false};
// The inkwell: a page soaked black, drawn in pale ink.
constexpr LevelLook INKWELL_LOOK = {0x1b1714ffu, 0xefe6d2ffu, 0xa8997effu, 0xd8453affu, true};
// The fair at night: deep blue, lantern light.
constexpr LevelLook FAIR_LOOK = {0x161c2dffu, 0xf1e7cdffu, 0x8e9dbaffu, 0xf0a23cffu, true};
// The margins: a clean white leaf written on in pen, a red pen for corrections.
constexpr LevelLook MARGIN_LOOK = {0xfaf8f1ffu, 0x15171cffu, 0x5d6470ffu, 0xc8201effu, false};

// A plate's frame of reference: u across and v down its rectangle, lengths in its height.
struct Plate {
    // Held by reference, so a Plate must not outlive the canvas it was made for; the plates here
    // are locals of the function that draws.
    Canvas& c;
    AtlasRect r;
    LevelLook look;
    // The pen makers add this to the number they are given. Calls that take a bare seed, such as
    // blobPoints, inkWash or inkRandom, get no such help and must add p.seed themselves, or their
    // shapes would be the same on all plates.
    uint32_t seed;

    // The unit of length. Both axes of a shape must use it: a circle measured in u and v would
    // turn into an ellipse on any plate that is not square.
    float S() const { return float(r.h); }
    float X(float u) const { return float(r.x) + u * float(r.w); }
    float Y(float v) const { return float(r.y) + v * float(r.h); }
    // On a plate at 792, 204 of 440 by 350 texels, at(0.5, 0.5) is 792 + 220, 204 + 175, that is
    // (1012, 379). Values a little outside 0..1 are allowed and used: they run a shape past the
    // edge, where the clip cuts it.
    Point at(float u, float v) const { return {X(u), Y(v)}; }
    // A pen k plate-heights wide, at least one texel.
    Pen pen(uint32_t colour, float k, uint32_t s, bool taper = true) const
    {
        // On a plate 350 texels high k = 0.004 gives a pen of 1.4 texels; at 100 high it would be
        // 0.4, so the floor of one texel takes over. The value capped at 0.8 grows with the plate
        // too and reaches its cap at a height of 320.
        return Pen{colour, std::max(1.0f, k * S()), 0.3f, std::min(0.8f, 0.0025f * S()), taper, seed + s};
    }
    Pen line(float k, uint32_t s) const { return pen(look.ink, k, s); }
    // At 0.0028 plate-heights this pen stays at the one-texel floor until the plate is about 357
    // texels high, so on smaller plates hatching differs in tone by its alpha and spacing, not by
    // its width.
    Pen hatch(uint32_t s, uint8_t alpha = 190) const { return pen(colourAlpha(look.secondary, alpha), 0.0028f, s); }
    // The floor of 3.5 texels keeps hatch lines apart on small plates, where they would otherwise
    // run together into a solid tone. A spacing of 0.01 meets the floor at a height of 350, so
    // below that 0.008 and 0.01 look the same.
    float spacing(float k) const { return std::max(3.5f, k * S()); }
};

// The first list comes by value and is the one that grows, so the caller's own stays as it was.
// Nothing is merged at the joint: where the second curve starts on the first one's end, that point
// appears twice.
std::vector<Point> concat(std::vector<Point> a, const std::vector<Point>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A soft round light: a colour fading out from the centre to the radius.
void glow(Canvas& c, Point centre, float radius, uint32_t colour, float opacity)
{
    // The low byte of the colour, its alpha, is not read; `opacity` takes its place. 0xf0c060ff
    // becomes 240/255, 192/255 and 96/255, or about 0.94, 0.75 and 0.38.
    const float r = float((colour >> 24) & 255u) / 255.0f, g = float((colour >> 16) & 255u) / 255.0f,
                b = float((colour >> 8) & 255u) / 255.0f;
    cairo_save(c.cr);
    cairo_pattern_t* light = cairo_pattern_create_radial(centre.x, centre.y, 0, centre.x, centre.y, radius);
    cairo_pattern_add_color_stop_rgba(light, 0.0, r, g, b, opacity);
    // The outer stop keeps the colour and drops only the alpha. Fading to transparent black
    // instead would draw a dirty ring toward the rim.
    cairo_pattern_add_color_stop_rgba(light, 1.0, r, g, b, 0.0);
    // cairo_arc joins on to a current point if there is one, and cairo_save does not put the path
    // aside, so this counts on the path being empty here. The fill empties it again.
    cairo_arc(c.cr, centre.x, centre.y, radius, 0, 2 * PI);
    cairo_set_source(c.cr, light);
    cairo_fill(c.cr);
    // cairo_set_source took its own reference to the pattern, so ours is given up here and the
    // restore lets go of the other.
    cairo_pattern_destroy(light);
    cairo_restore(c.cr);
}

// The land under a ridge running across the plate from (0, v0) to (1, v1), bulging by `lift` at its middle.
std::vector<Point> landUnder(const Plate& p, float v0, float lift0, float lift1, float v1, float bottom = 1.02f)
{
    // A lift raises a control point, and v grows downward, so it is subtracted. The curve does not
    // reach its controls: with v0 0.58, lifts 0.05 and 0.02 and v1 0.55 its middle lies at (0.58 +
    // 3 * 0.53 + 3 * 0.53 + 0.55) / 8, about 0.539, where a straight ridge would be at 0.565.
    // Negative lifts make a hollow.
    std::vector<Point> land = bezierPoints(p.at(-0.02f, v0), p.at(0.33f, v0 - lift0), p.at(0.66f, v1 - lift1),
                                           p.at(1.02f, v1));
    // These two corners must stay the last two points: drawLand and the cave's floor cut exactly
    // two points off the end to get the ridge alone.
    land.push_back(p.at(1.02f, bottom));
    land.push_back(p.at(-0.02f, bottom));
    return land;
}

// Land laid in paper, hatched at an angle and outlined along its ridge.
void drawLand(const Plate& p, const std::vector<Point>& land, float angle, float spacing, uint32_t s, bool cross = false)
{
    // The paper fill wipes out whatever was drawn below the ridge, which is what puts this land in
    // front. Anything meant to stand on it has to be drawn after it.
    inkFill(p.c, land, p.look.paper);
    inkHatch(p.c, land, angle, p.spacing(spacing), p.hatch(s));
    // The second hatching is coarser, fainter and turned by 70 degrees, and its outline is shifted
    // by 0.06 plate-heights, so a band along the ridge keeps a single layer and reads as lighter.
    if (cross)
        inkHatch(p.c, movedPoints(land, 0, p.S() * 0.06f), angle + 70.0f, p.spacing(spacing * 1.4f), p.hatch(s + 1, 150));
    // Without its two bottom corners the outline is an open line, so no stroke is drawn down the
    // sides or along the bottom. `land` must therefore come from landUnder or end in two such
    // corners. The numbers s to s + 2 are used up.
    std::vector<Point> ridge(land.begin(), land.end() - 2);
    inkStroke(p.c, ridge, p.line(0.008f, s + 2));
}

// A sky: a thin grey wash and close horizontal strokes, lighter toward the horizon.
void drawSky(const Plate& p, float horizon, uint32_t s)
{
    std::vector<Point> sky = {p.at(0, 0), p.at(1, 0), p.at(1, horizon), p.at(0, horizon)};
    // On a dark page the wash gets an opacity of 0, so the sky there is left to the hatching.
    inkWash(p.c, sky, WASH_GREY, p.look.dark ? 0.0f : 0.08f, p.seed + s);
    // The strokes stop at 55 hundredths of the way down: for a horizon of 0.62 that is v 0.341.
    // Below it the wash stands alone, which makes the sky paler toward the land.
    std::vector<Point> upper = {p.at(0, 0), p.at(1, 0), p.at(1, horizon * 0.55f), p.at(0, horizon * 0.55f)};
    inkHatch(p.c, upper, 0.0f, p.spacing(0.016f), p.hatch(s + 1, 130));
}

void drawGrass(const Plate& p, float u0, float u1, float v0, float v1, int count, uint32_t s)
{
    // The generator starts from the plate's seed and the caller's number, so the tufts come out
    // the same on each run, and two calls with different numbers on a plate do not repeat one
    // another.
    InkRandom rnd = inkRandom(p.seed + s);
    for (int i = 0; i < count; i++) {
        float u = randomRange(rnd, u0, u1), v = randomRange(rnd, v0, v1);
        Point base = p.at(u, v);
        // Tufts grow with nearness: the factor runs from 0.6 at v0 to 1.4 at v1. A base height of
        // 0.05 on a plate 350 high is 17.5 texels, so 10.5 at the back and 24.5 at the front. The
        // 0.01 keeps the division defined when v0 and v1 are equal.
        float h = p.S() * randomRange(rnd, 0.03f, 0.07f) * (0.6f + 0.8f * (v - v0) / std::max(0.01f, v1 - v0));
        for (int k = -1; k <= 1; k++) {
            // The three blades lean left, stand up and lean right by 0.35 of the height, each with
            // a random push of its own. In the pen's number, k + 1 runs from 0 to 2, so i * 3 + k
            // + 1 is different for each blade.
            float lean = float(k) * h * 0.35f + randomRange(rnd, -0.15f, 0.15f) * h;
            inkStroke(p.c, bezierPoints(base, {base.x + lean * 0.2f, base.y - h * 0.5f}, {base.x + lean * 0.7f, base.y - h * 0.8f},
                                        {base.x + lean, base.y - h}),
                      p.pen(p.look.ink, 0.004f, s + 10 + uint32_t(i * 3 + k + 1)));
        }
    }
}

// A tree: a trunk and its boughs, a lumpy crown shaded on its right.
void drawTree(const Plate& p, Point foot, float h, uint32_t s)
{
    inkFill(p.c, limbPoints(foot, {foot.x - h * 0.02f, foot.y - h * 0.3f}, {foot.x + h * 0.03f, foot.y - h * 0.45f},
                            {foot.x, foot.y - h * 0.6f}, h * 0.07f, h * 0.04f),
            p.look.ink);
    // The crown is centred at 0.72 of the height with a radius of about 0.3, so it reaches down to
    // some 0.42, well below the trunk's end at 0.6. Filled after the trunk, it hides that end.
    Point crown = {foot.x, foot.y - h * 0.72f};
    std::vector<Point> blob = blobPoints(crown, h * 0.3f, 0.35f, p.seed + s);
    inkFill(p.c, blob, p.look.paper);
    // The shaded side is made without clipping: points left of a line just short of the centre are
    // pulled on to that line, which leaves the right part of the blob with a straight left edge
    // and the same number of points.
    std::vector<Point> shade = blob;
    for (Point& q : shade)
        q.x = std::max(q.x, crown.x - h * 0.05f);
    inkHatch(p.c, shade, 60.0f, p.spacing(0.012f), p.pen(p.look.ink, 0.003f, s + 1));
    inkHatch(p.c, blob, -30.0f, p.spacing(0.02f), p.hatch(s + 2, 150));
    inkStroke(p.c, blob, p.line(0.006f, s + 3), true);
}

// A house with a pitched roof, a chimney and a lit window.
void drawHouse(const Plate& p, Point foot, float h, uint32_t s)
{
    const float w = h * 0.9f;
    // `foot` is the middle of the base and the walls go up to 0.55 of the height. The roof's eaves
    // come down to 0.52, so the two overlap and no gap shows between them.
    std::vector<Point> wall = {{foot.x - w / 2, foot.y}, {foot.x - w / 2, foot.y - h * 0.55f},
                               {foot.x + w / 2, foot.y - h * 0.55f}, {foot.x + w / 2, foot.y}};
    std::vector<Point> roof = {{foot.x - w * 0.62f, foot.y - h * 0.52f}, {foot.x, foot.y - h},
                               {foot.x + w * 0.62f, foot.y - h * 0.52f}};
    inkFill(p.c, wall, p.look.paper);
    inkHatch(p.c, wall, 90.0f, p.spacing(0.01f), p.hatch(s));
    inkStroke(p.c, wall, p.line(0.006f, s + 1), true);
    // The chimney goes in before the roof, which hides its base. At its two sides the roof's slope
    // stands at about 0.83 and 0.74 of the height, and the chimney's bottom corners lie under it
    // at 0.8 and 0.7; its top at 1.02 just clears the gable.
    inkFill(p.c, {{foot.x + w * 0.22f, foot.y - h * 0.8f}, {foot.x + w * 0.22f, foot.y - h * 1.02f},
                  {foot.x + w * 0.34f, foot.y - h * 1.02f}, {foot.x + w * 0.34f, foot.y - h * 0.7f}},
            p.look.ink);
    inkFill(p.c, roof, p.look.ink);
    // Rectangles are whole texels and the casts cut fractions off, so the sizes are held to at
    // least 2: a house a few texels high keeps its lit window.
    AtlasRect window = {int(foot.x - w * 0.28f), int(foot.y - h * 0.42f), std::max(2, int(w * 0.2f)), std::max(2, int(h * 0.16f))};
    inkFill(p.c, rectPoints(window), p.look.accent);
    inkFill(p.c, rectPoints({int(foot.x + w * 0.1f), int(foot.y - h * 0.36f), std::max(2, int(w * 0.18f)), int(h * 0.36f)}),
            p.look.ink);
}

// A tall tower, tapering, its one window lit near the top.
void drawTower(const Plate& p, Point foot, float h, uint32_t s, bool lit = true)
{
    const float w = h * 0.16f;
    // The sides run from half the width at the foot to 0.36 of it at 0.82 of the height. The cap
    // starts at 0.8, below the top of the wall, and a dark band under it covers the meeting of the
    // two.
    std::vector<Point> body = {{foot.x - w / 2, foot.y}, {foot.x - w * 0.36f, foot.y - h * 0.82f},
                               {foot.x + w * 0.36f, foot.y - h * 0.82f}, {foot.x + w / 2, foot.y}};
    inkFill(p.c, body, p.look.paper);
    inkHatch(p.c, body, 90.0f, p.spacing(0.008f), p.pen(p.look.ink, 0.0025f, s));
    inkStroke(p.c, body, p.line(0.006f, s + 1), true);
    std::vector<Point> cap = {{foot.x - w * 0.5f, foot.y - h * 0.8f}, {foot.x, foot.y - h}, {foot.x + w * 0.5f, foot.y - h * 0.8f}};
    inkFill(p.c, cap, p.look.ink);
    inkFill(p.c, {{foot.x - w * 0.5f, foot.y - h * 0.8f}, {foot.x + w * 0.5f, foot.y - h * 0.8f},
                  {foot.x + w * 0.45f, foot.y - h * 0.76f}, {foot.x - w * 0.45f, foot.y - h * 0.76f}},
            p.look.ink);
    // The light is left out when `lit` is false, as for the tower at dawn after the last chapter.
    // Its radius never goes under 1.5 texels, so a far tower still shows a speck.
    if (lit)
        inkFill(p.c, circlePoints({foot.x, foot.y - h * 0.66f}, std::max(1.5f, w * 0.16f)), p.look.accent);
}

// A toothed gear wheel with its hub and spokes.
void drawGear(const Plate& p, Point centre, float radius, int teeth, float turn, uint32_t s, bool shaded = true)
{
    std::vector<Point> rim;
    // Four points make a tooth: the first and last on the root circle at 0.86 of the radius, the
    // middle two on the full radius. Twelve teeth give 48 points, 7.5 degrees apart. `turn` is in
    // radians and rotates rim and spokes together.
    const int steps = teeth * 4;
    for (int i = 0; i < steps; i++) {
        float a = turn + 2 * PI * float(i) / float(steps);
        float rr = (i % 4 == 1 || i % 4 == 2) ? radius : radius * 0.86f;
        rim.push_back({centre.x + std::cos(a) * rr, centre.y + std::sin(a) * rr});
    }
    inkFill(p.c, rim, p.look.paper);
    if (shaded) {
        // The same pulling of points as in the tree's crown, here downward: whatever is higher
        // than a tenth of the radius above the centre drops to that line, so the hatching covers
        // the lower part of the wheel.
        std::vector<Point> half = rim;
        for (Point& q : half)
            q.y = std::max(q.y, centre.y - radius * 0.1f);
        inkHatch(p.c, half, 45.0f, p.spacing(0.01f), p.pen(p.look.ink, 0.0025f, s));
    }
    inkStroke(p.c, rim, p.line(0.006f, s + 1), true);
    std::vector<Point> inner = circlePoints(centre, radius * 0.62f);
    // Filling the inner disc with paper removes the hatching inside 0.62 of the radius, leaving
    // the shade on the rim alone. It has to come before the spokes, which it would cover.
    inkFill(p.c, inner, p.look.paper);
    inkStroke(p.c, inner, p.line(0.004f, s + 2), true);
    for (int k = 0; k < 5; k++) {
        float a = turn + 2 * PI * float(k) / 5.0f;
        // A spoke starts at 0.12 of the radius, inside the hub's 0.16, and stops at 0.6, just
        // short of the inner ring. The hub is filled last and hides the meeting of the five.
        inkFill(p.c, limbPoints({centre.x + std::cos(a) * radius * 0.12f, centre.y + std::sin(a) * radius * 0.12f},
                                {centre.x + std::cos(a) * radius * 0.3f, centre.y + std::sin(a) * radius * 0.3f},
                                {centre.x + std::cos(a) * radius * 0.45f, centre.y + std::sin(a) * radius * 0.45f},
                                {centre.x + std::cos(a) * radius * 0.6f, centre.y + std::sin(a) * radius * 0.6f},
                                radius * 0.09f, radius * 0.07f),
                p.look.ink);
    }
    inkFill(p.c, circlePoints(centre, radius * 0.16f), p.look.ink);
}

// Icicles hanging from a ceiling line, points down.
void drawIcicles(const Plate& p, float u0, float u1, float v, int count, float length, uint32_t s)
{
    InkRandom rnd = inkRandom(p.seed + s);
    for (int i = 0; i < count; i++) {
        // The span is cut into `count` equal slots and each icicle stays between 0.1 and 0.9 of
        // its own, so their tops are uneven but never change order. Fourteen from 0.1 to 0.9 have
        // slots about 0.057 wide.
        float u = u0 + (u1 - u0) * (float(i) + randomRange(rnd, 0.1f, 0.9f)) / float(count);
        // `length` is the longest an icicle may be, in plate-heights; each takes between 0.4 and
        // 1.0 of it.
        float len = p.S() * length * randomRange(rnd, 0.4f, 1.0f), half = p.S() * randomRange(rnd, 0.012f, 0.025f);
        Point top = p.at(u, v);
        // The top edge lies two texels above the ceiling line, so that the ice overlaps what it
        // hangs from.
        std::vector<Point> ice = {{top.x - half, top.y - 2}, {top.x + half, top.y - 2}, {top.x + half * 0.2f, top.y + len}};
        inkFill(p.c, ice, mixColour(p.look.paper, 0xffffffffu, 0.5f));
        // Hatchings count from s and outlines from s + 40, so more than 40 icicles in one call
        // would begin to share numbers. The next free number for the caller is past s + 40 +
        // count.
        inkHatch(p.c, ice, 85.0f, p.spacing(0.008f), p.hatch(s + uint32_t(i), 160));
        inkStroke(p.c, ice, p.pen(p.look.ink, 0.004f, s + 40 + uint32_t(i)), true);
    }
}

// A bramble: a curving stem set with thorns.
void drawBramble(const Plate& p, Point a, Point b, Point cc, Point d, uint32_t s)
{
    std::vector<Point> stem = bezierPoints(a, b, cc, d);
    inkStroke(p.c, stem, p.line(0.008f, s));
    const float t = p.S() * 0.025f;
    // A thorn stands at every fourth point, with the ends left bare. The bound is written as i + 3
    // < size because size() is unsigned, and size() - 3 would wrap round on a very short stem. A
    // stem of six points or fewer gets no thorns.
    for (size_t i = 3; i + 3 < stem.size(); i += 4) {
        Point q = stem[i], n = stem[i + 1];
        // dx / l and dy / l are the stem's direction as a unit vector. The floor on l avoids
        // dividing by zero where two neighbouring points coincide, as they may on a curve with
        // doubled points.
        float dx = n.x - q.x, dy = n.y - q.y, l = std::max(0.01f, std::hypot(dx, dy));
        // i goes 3, 7, 11, so i / 4 goes 0, 1, 2 and the thorns change sides as they go.
        float side = (i / 4) % 2 ? 1.0f : -1.0f;
        // The tip lies one thorn length off to the side, along the direction turned by a right
        // angle, plus 0.6 of a length forward: the thorns lean toward the stem's far end, so
        // swapping the end points turns them round.
        Point out = {q.x - dy / l * t * side + dx / l * t * 0.6f, q.y + dx / l * t * side + dy / l * t * 0.6f};
        inkFill(p.c, {{q.x - dx / l * t * 0.3f, q.y - dy / l * t * 0.3f}, out, {q.x + dx / l * t * 0.3f, q.y + dy / l * t * 0.3f}},
                p.look.ink);
    }
}

// A paper lantern hanging from a string, glowing.
void drawLantern(const Plate& p, Point top, float h, uint32_t colour, uint32_t s)
{
    // `top` is where the string is tied. The body reaches 0.45 of the height either way from its
    // centre at 0.55, so it starts at 0.1, where the string ends, and finishes at the full height.
    Point centre = {top.x, top.y + h * 0.55f};
    inkLine(p.c, top, {top.x, top.y + h * 0.1f}, p.pen(p.look.ink, 0.003f, s, false));
    // The light is laid before the body, which then covers its bright middle and leaves a halo.
    glow(p.c, centre, h * 0.9f, colour, 0.45f);
    std::vector<Point> body = ellipsePoints(centre, h * 0.36f, h * 0.45f);
    inkFill(p.c, body, colour);
    // The middle rib is straight because all its points have the centre's x; the outer two bow out
    // to follow the paper.
    for (float k : {-0.5f, 0.0f, 0.5f})
        inkStroke(p.c, bezierPoints({centre.x + k * h * 0.2f, centre.y - h * 0.43f}, {centre.x + k * h * 0.7f, centre.y - h * 0.2f},
                                    {centre.x + k * h * 0.7f, centre.y + h * 0.2f}, {centre.x + k * h * 0.2f, centre.y + h * 0.43f}),
                  p.pen(mixColour(colour, 0x000000ffu, 0.45f), 0.0025f, s + 1, false));
    // On a dark page `ink` is the pale colour, so the caps take a fixed dark one there. The extra
    // texel of width and the least height of 2 keep them visible on a small lantern.
    inkFill(p.c, rectPoints({int(centre.x - h * 0.16f), int(centre.y - h * 0.5f), int(h * 0.32f) + 1, std::max(2, int(h * 0.1f))}),
            p.look.dark ? 0x2a2320ffu : p.look.ink);
    inkFill(p.c, rectPoints({int(centre.x - h * 0.16f), int(centre.y + h * 0.4f), int(h * 0.32f) + 1, std::max(2, int(h * 0.1f))}),
            p.look.dark ? 0x2a2320ffu : p.look.ink);
}

// A candle and its flame.
void drawCandle(const Plate& p, Point foot, float h, uint32_t s)
{
    const float w = h * 0.18f;
    std::vector<Point> wax = rectPoints({int(foot.x - w / 2), int(foot.y - h * 0.7f), std::max(2, int(w)), int(h * 0.7f)});
    inkFill(p.c, wax, p.look.paper);
    inkStroke(p.c, wax, p.pen(p.look.ink, 0.004f, s), true);
    // The flame reaches from 0.74 to 1.02 of the height and the wax stops at 0.7, so a small gap
    // is left between them. The glow goes under the flame.
    Point flame = {foot.x, foot.y - h * 0.86f};
    glow(p.c, flame, h * 0.45f, 0xf0c060ffu, 0.5f);
    inkFill(p.c, {{flame.x, flame.y - h * 0.16f}, {flame.x + w * 0.35f, flame.y + h * 0.04f}, {flame.x, flame.y + h * 0.12f},
                  {flame.x - w * 0.35f, flame.y + h * 0.04f}},
            p.look.accent);
}

// A barrel of powder, its hoops and the red cross painted on it.
void drawBarrel(const Plate& p, Point foot, float h, uint32_t s)
{
    const float w = h * 0.75f;
    // The left side is traced upward and the right side downward, so the joined points run once
    // round the barrel. With both in the same direction the outline would cross itself.
    std::vector<Point> body = concat(bezierPoints({foot.x - w * 0.42f, foot.y}, {foot.x - w * 0.55f, foot.y - h * 0.35f},
                                                  {foot.x - w * 0.55f, foot.y - h * 0.65f}, {foot.x - w * 0.42f, foot.y - h}),
                                     bezierPoints({foot.x + w * 0.42f, foot.y - h}, {foot.x + w * 0.55f, foot.y - h * 0.65f},
                                                  {foot.x + w * 0.55f, foot.y - h * 0.35f}, {foot.x + w * 0.42f, foot.y}));
    inkFill(p.c, body, p.look.paper);
    inkHatch(p.c, body, 90.0f, p.spacing(0.012f), p.hatch(s));
    inkStroke(p.c, body, p.line(0.006f, s + 1), true);
    for (float v : {0.2f, 0.8f})
        inkLine(p.c, {foot.x - w * 0.5f, foot.y - h * v}, {foot.x + w * 0.5f, foot.y - h * v}, p.line(0.005f, s + 2));
    inkLine(p.c, {foot.x - w * 0.18f, foot.y - h * 0.62f}, {foot.x + w * 0.18f, foot.y - h * 0.38f}, p.pen(p.look.accent, 0.012f, s + 3));
    inkLine(p.c, {foot.x + w * 0.18f, foot.y - h * 0.62f}, {foot.x - w * 0.18f, foot.y - h * 0.38f}, p.pen(p.look.accent, 0.012f, s + 4));
}

// A gothic window: a pointed arch, its mullion and a round light above.
std::vector<Point> archPoints(Point foot, float w, float h)
{
    // Only the outline is returned, from the left foot over the point to the right foot; callers
    // fill it and add whatever crosses it. The sides are straight up to 0.62 of `h`, and `h` is
    // the full height to the point.
    std::vector<Point> arch = {{foot.x - w / 2, foot.y}, {foot.x - w / 2, foot.y - h * 0.62f}};
    arch = concat(arch, bezierPoints({foot.x - w / 2, foot.y - h * 0.62f}, {foot.x - w / 2, foot.y - h * 0.86f},
                                     {foot.x - w * 0.2f, foot.y - h * 0.95f}, {foot.x, foot.y - h}));
    arch = concat(arch, bezierPoints({foot.x, foot.y - h}, {foot.x + w * 0.2f, foot.y - h * 0.95f},
                                     {foot.x + w / 2, foot.y - h * 0.86f}, {foot.x + w / 2, foot.y - h * 0.62f}));
    arch.push_back({foot.x + w / 2, foot.y});
    return arch;
}

// An open book seen from above, its lines of text as faint strokes.
void drawOpenBook(const Plate& p, Point centre, float w, float h, uint32_t s)
{
    // The left page starts at the top of the spine, follows the upper edge outward and comes back
    // along the lower edge to the spine's foot.
    std::vector<Point> left = concat(bezierPoints({centre.x, centre.y - h * 0.42f}, {centre.x - w * 0.2f, centre.y - h * 0.52f},
                                                  {centre.x - w * 0.4f, centre.y - h * 0.5f}, {centre.x - w * 0.5f, centre.y - h * 0.44f}),
                                     bezierPoints({centre.x - w * 0.5f, centre.y + h * 0.5f}, {centre.x - w * 0.4f, centre.y + h * 0.44f},
                                                  {centre.x - w * 0.2f, centre.y + h * 0.46f}, {centre.x, centre.y + h * 0.52f}));
    std::vector<Point> right = left;
    // The right page is the left one mirrored in the spine: x becomes 2 * centre.x - x. A point 50
    // to the left of it lands 50 to the right.
    for (Point& q : right)
        q.x = 2 * centre.x - q.x;
    for (const std::vector<Point>* page : {&left, &right}) {
        inkFill(p.c, *page, mixColour(p.look.paper, 0xffffffffu, 0.35f));
        // The increment moves `s` itself, so after the two pages everything below counts from the
        // caller's number plus 2: the text starts around s + 12 and the spine takes s + 42 of the
        // original number.
        inkStroke(p.c, *page, p.line(0.006f, s++), true);
    }
    InkRandom rnd = inkRandom(p.seed + s);
    for (int side : {-1, 1})
        for (int k = 0; k < 9; k++) {
            // Nine lines at 0.075 of the height fill the page from -0.3 to +0.3 about the centre.
            float y = centre.y - h * 0.3f + h * 0.075f * float(k);
            // Lines start a little way off the spine and end at random between 0.3 and 0.44 of the
            // width, inside the page's edge at 0.5, which gives the ragged look of text.
            float x0 = centre.x + float(side) * w * 0.06f, x1 = centre.x + float(side) * w * randomRange(rnd, 0.3f, 0.44f);
            inkLine(p.c, {x0, y}, {x1, y}, p.pen(colourAlpha(p.look.secondary, 150), 0.004f, s + 10 + uint32_t(k * 2 + side)));
        }
    inkLine(p.c, {centre.x, centre.y - h * 0.42f}, {centre.x, centre.y + h * 0.52f}, p.line(0.005f, s + 40));
}

// Clips drawing to the plate until the matching restore.
void clipTo(Canvas& c, AtlasRect r)
{
    // This save is left open on purpose. The caller owes one cairo_restore for each call, and
    // until then the clip also narrows any further clip, since cairo intersects them.
    cairo_save(c.cr);
    cairo_rectangle(c.cr, r.x, r.y, r.w, r.h);
    cairo_clip(c.cr);
}

void plateFrame(const Plate& p)
{
    // Called after the clip is lifted, because the line runs on the plate's very edge and its
    // outer part would be cut away.
    inkStroke(p.c, rectPoints(p.r), Pen{p.look.ink, std::max(1.4f, p.S() * 0.006f), 0.25f, 0.35f, false, p.seed + 900},
              true);
    // The inner rule lies 5 texels in on each side. Plates of 60 texels or less either way go
    // without it, where it would crowd the picture.
    if (p.r.w > 60 && p.r.h > 60)
        inkStroke(p.c, rectPoints({p.r.x + 5, p.r.y + 5, p.r.w - 10, p.r.h - 10}),
                  Pen{p.look.secondary, 1.0f, 0.2f, 0.3f, false, p.seed + 901}, true);
}

// The girl with her feet at (u, v), h plate-heights tall; on a dark page a pale glow behind her keeps her
// silhouette readable.
void girl(const Plate& p, float u, float v, float h, bool facingRight, GirlPose pose = POSE_STAND)
{
    const Point feet = p.at(u, v);
    // The glow has to be drawn before the figure to lie behind her. Its centre is 0.45 of her
    // height above her feet and its radius 0.75, so it reaches beyond both feet and head.
    if (p.look.dark)
        glow(p.c, {feet.x, feet.y - p.S() * h * 0.45f}, p.S() * h * 0.75f, 0xf2e6ccffu, 0.6f);
    drawGirlPose(p.c, feet, p.S() * h, pose, facingRight, p.seed + 90);
}

// ---- the themes ----

void meadow(const Plate& p)
{
    // The layers go from sky to foreground: far hill and tower, middle hill with house and tree,
    // near hill, path, grass and the girl. Moving a hill later in the list would paint over what
    // stands behind its ridge.
    drawSky(p, 0.62f, 1);
    inkStroke(p.c, circlePoints(p.at(0.78f, 0.2f), p.S() * 0.08f), p.pen(p.look.secondary, 0.004f, 2), true);
    for (int k = 0; k < 3; k++) {
        // The remainder lifts the first and third clouds to 0.14 and drops the second to 0.21, so
        // they do not stand in a row.
        Point cloud = p.at(0.15f + 0.27f * float(k), 0.14f + 0.07f * float(k % 2));
        std::vector<Point> blob = ellipsePoints(cloud, p.S() * 0.12f, p.S() * 0.035f);
        // Clouds are paper laid over the sky's strokes; with no fill the hatching would run
        // through them.
        inkFill(p.c, blob, p.look.paper);
        inkStroke(p.c, blob, p.pen(p.look.secondary, 0.003f, 3 + uint32_t(k)), true);
    }
    drawLand(p, landUnder(p, 0.58f, 0.05f, 0.02f, 0.55f), 30.0f, 0.02f, 10);
    drawTower(p, p.at(0.86f, 0.56f), p.S() * 0.3f, 20);
    // The second lift is negative and puts its control at 0.78 + 0.06 = 0.84, so the ridge falls
    // steeply to the right and passes a little under 0.78 before it reaches the edge.
    drawLand(p, landUnder(p, 0.52f, 0.08f, -0.06f, 0.78f), -25.0f, 0.016f, 30);
    drawHouse(p, p.at(0.12f, 0.52f), p.S() * 0.16f, 40);
    drawTree(p, p.at(0.24f, 0.57f), p.S() * 0.26f, 50);
    std::vector<Point> near = landUnder(p, 0.8f, 0.04f, 0.1f, 0.74f);
    drawLand(p, near, 10.0f, 0.03f, 60);
    // The path winding up over the hill, narrowing as it goes; poppies in the grass.
    std::vector<Point> path = concat(bezierPoints(p.at(0.24f, 1.02f), p.at(0.36f, 0.9f), p.at(0.5f, 0.86f), p.at(0.6f, 0.79f)),
                                     bezierPoints(p.at(0.615f, 0.79f), p.at(0.56f, 0.87f), p.at(0.48f, 0.93f), p.at(0.42f, 1.02f)));
    // The outline goes up one edge of the path and down the other. It is 0.18 of the plate wide at
    // the bottom, from 0.24 to 0.42, and 0.015 at the top, which makes it run away into the
    // distance.
    inkFill(p.c, path, mixColour(p.look.paper, 0xffffffffu, 0.35f));
    // The two edges are stroked apart so that no line closes the path at its far end. Cutting the
    // list in the middle works as long as bezierPoints gives both curves the same number of
    // points.
    inkStroke(p.c, std::vector<Point>(path.begin(), path.begin() + long(path.size() / 2)), p.pen(p.look.secondary, 0.004f, 61));
    inkStroke(p.c, std::vector<Point>(path.begin() + long(path.size() / 2), path.end()), p.pen(p.look.secondary, 0.004f, 62));
    drawGrass(p, 0.0f, 1.0f, 0.84f, 1.0f, 34, 70);
    // A generator of its own, so a change in the grass leaves the poppies where they were. They
    // are kept to the right, from 0.62 on, clear of the path and the girl.
    InkRandom rnd = inkRandom(p.seed + 80);
    for (int i = 0; i < 7; i++)
        inkFill(p.c, circlePoints(p.at(randomRange(rnd, 0.62f, 0.98f), randomRange(rnd, 0.86f, 0.97f)), p.S() * 0.008f),
                p.look.accent);
    girl(p, 0.52f, 0.83f, 0.34f, true, POSE_WALK);
}

void caves(const Plate& p)
{
    // The cave's mouth lets in the day; the rock around it is cross-hatched dark.
    std::vector<Point> mouth = ellipsePoints(p.at(0.5f, 0.62f), p.r.w * 0.42f, p.S() * 0.5f);
    // The rock covers the whole plate and a little more, and the mouth is then painted on top of
    // it. The overhang keeps the rock's own edges out of sight.
    std::vector<Point> rock = {p.at(-0.02f, -0.02f), p.at(1.02f, -0.02f), p.at(1.02f, 1.02f), p.at(-0.02f, 1.02f)};
    inkFill(p.c, rock, mixColour(p.look.paper, WASH_GREY, 0.25f));
    inkHatch(p.c, rock, 40.0f, p.spacing(0.01f), p.pen(p.look.ink, 0.0025f, 1));
    inkHatch(p.c, rock, -40.0f, p.spacing(0.013f), p.hatch(2));
    // This fill is what opens the cave: it removes both layers of cross-hatching inside the
    // ellipse, so it must follow them and precede everything seen through the mouth.
    inkFill(p.c, mouth, mixColour(p.look.paper, 0xffffffffu, 0.3f));
    inkWash(p.c, mouth, WASH_GREY, 0.12f, p.seed + 3);
    inkHatch(p.c, mouth, 0.0f, p.spacing(0.022f), p.hatch(4, 110));
    inkStroke(p.c, mouth, p.line(0.008f, 5), true);
    // Far ice pillars in the light.
    for (int k = 0; k < 4; k++) {
        // The four pillars stand at u 0.2, 0.38, 0.56 and 0.74, their tops in turn at 0.35 and
        // 0.4. They run down to 1.0, and the floor painted later hides their feet.
        float u = 0.2f + 0.18f * float(k), top = 0.35f + 0.05f * float(k % 2);
        std::vector<Point> pillar = {p.at(u - 0.03f, 1.0f), p.at(u - 0.012f, top), p.at(u + 0.012f, top - 0.04f), p.at(u + 0.03f, 1.0f)};
        inkFill(p.c, pillar, mixColour(p.look.paper, 0xffffffffu, 0.5f));
        inkHatch(p.c, pillar, 80.0f, p.spacing(0.012f), p.hatch(10 + uint32_t(k), 140));
        inkStroke(p.c, pillar, p.pen(p.look.ink, 0.004f, 20 + uint32_t(k)), true);
    }
    // The mouth is centred at 0.62 and half a plate-height tall above that, so its top is at 0.12;
    // icicles from 0.13 hang just inside it.
    drawIcicles(p, 0.1f, 0.9f, 0.13f, 14, 0.3f, 30);
    // The icy floor, its cracks, and shards standing up from it.
    std::vector<Point> floor = landUnder(p, 0.84f, 0.02f, 0.03f, 0.86f);
    inkFill(p.c, floor, mixColour(p.look.paper, 0xffffffffu, 0.4f));
    inkHatch(p.c, floor, 0.0f, p.spacing(0.018f), p.hatch(40, 120));
    // As in drawLand, the last two points are the bottom corners and are left out, so the stroke
    // follows the floor's edge alone. This floor is drawn by hand because it needs a paler fill
    // than paper.
    inkStroke(p.c, std::vector<Point>(floor.begin(), floor.end() - 2), p.line(0.007f, 41));
    InkRandom rnd = inkRandom(p.seed + 50);
    for (int i = 0; i < 6; i++) {
        float u = randomRange(rnd, 0.03f, 0.97f), h = randomRange(rnd, 0.06f, 0.14f);
        // All the shards are rooted on one line at 0.9, a little in front of the floor's edge, and
        // rise 0.06 to 0.14 plate-heights from it.
        Point b = p.at(u, 0.9f);
        std::vector<Point> shard = {{b.x - p.S() * 0.03f, b.y}, {b.x - p.S() * 0.01f, b.y - h * p.S()}, {b.x + p.S() * 0.025f, b.y}};
        inkFill(p.c, shard, mixColour(p.look.paper, 0xffffffffu, 0.6f));
        inkStroke(p.c, shard, p.pen(p.look.ink, 0.004f, 60 + uint32_t(i)), true);
    }
    girl(p, 0.58f, 0.86f, 0.32f, false);
}

void thornWood(const Plate& p)
{
    std::vector<Point> dark = {p.at(0, 0), p.at(1, 0), p.at(1, 1), p.at(0, 1)};
    inkWash(p.c, dark, WASH_GREY, 0.14f, p.seed + 1);
    inkHatch(p.c, dark, 80.0f, p.spacing(0.014f), p.hatch(2, 140));
    InkRandom rnd = inkRandom(p.seed + 3);
    // Far trunks, faint; near ones, black and twisted, leaning over the path.
    for (int i = 0; i < 9; i++) {
        // Trunks are 0.11 apart and move at most 0.02 either way, so two neighbours are never
        // closer than 0.07 at the foot.
        float u = 0.05f + 0.11f * float(i) + randomRange(rnd, -0.02f, 0.02f);
        inkFill(p.c, limbPoints(p.at(u, 1.02f), p.at(u + 0.01f, 0.6f), p.at(u - 0.02f, 0.3f), p.at(u + 0.01f, -0.02f),
                                p.S() * 0.05f, p.S() * 0.03f),
                colourAlpha(p.look.secondary, 150));
    }
    for (int i = 0; i < 4; i++) {
        // The first two trunks stand at 0.04 and 0.18 and lean right, the other two at 0.78 and
        // 0.92 and lean left: all four bend over the path in the middle.
        float u = i < 2 ? 0.04f + 0.14f * float(i) : 0.78f + 0.14f * float(i - 2), lean = i < 2 ? 0.12f : -0.12f;
        // The bend is added at one control point and taken off at the next, which gives the trunk
        // an S shape; neighbours bend opposite ways.
        const float bend = (i % 2 ? 0.04f : -0.03f);
        inkFill(p.c, limbPoints(p.at(u, 1.02f), p.at(u + lean * 0.2f + bend, 0.65f), p.at(u + lean * 0.6f - bend, 0.3f),
                                p.at(u + lean, -0.02f), p.S() * 0.1f, p.S() * 0.05f),
                p.look.ink);
        // A bough leaves the trunk low and reaches out 2.4 times the lean. From the inner two
        // trunks that is 0.18 + 0.288 = 0.468 and 0.78 - 0.288 = 0.492, so their tips almost meet
        // above the girl.
        inkFill(p.c, limbPoints(p.at(u + lean * 0.4f, 0.45f), p.at(u + lean * 1.2f, 0.38f), p.at(u + lean * 1.8f, 0.3f),
                                p.at(u + lean * 2.4f, 0.34f), p.S() * 0.035f, p.S() * 0.008f),
                p.look.ink);
    }
    std::vector<Point> ground = landUnder(p, 0.82f, 0.03f, 0.0f, 0.85f);
    // The ground comes after the trunks and covers their feet, which run on past the bottom edge.
    drawLand(p, ground, -15.0f, 0.02f, 10);
    // Two brambles come in from the sides, one crosses overhead and one lies in front. The
    // creature and the girl are drawn after them and so stay whole.
    drawBramble(p, p.at(0.0f, 0.75f), p.at(0.2f, 0.55f), p.at(0.35f, 0.95f), p.at(0.48f, 0.7f), 20);
    drawBramble(p, p.at(1.0f, 0.7f), p.at(0.82f, 0.5f), p.at(0.68f, 0.9f), p.at(0.56f, 0.66f), 30);
    drawBramble(p, p.at(0.1f, 0.2f), p.at(0.3f, 0.32f), p.at(0.6f, 0.1f), p.at(0.9f, 0.25f), 40);
    drawBramble(p, p.at(0.15f, 0.98f), p.at(0.4f, 0.8f), p.at(0.6f, 1.02f), p.at(0.85f, 0.88f), 50);
    drawCreature(p.c, p.at(0.72f, 0.86f), p.S() * 0.2f, false, p.seed + 95);
    girl(p, 0.5f, 0.85f, 0.3f, true, POSE_WALK);
}

void sawmill(const Plate& p)
{
    drawSky(p, 0.7f, 1);
    // The mill: a plank wall, its roof, and the wheel turning in the race.
    std::vector<Point> wall = {p.at(0.45f, 0.82f), p.at(0.45f, 0.32f), p.at(0.92f, 0.32f), p.at(0.92f, 0.82f)};
    inkFill(p.c, wall, p.look.paper);
    inkHatch(p.c, wall, 90.0f, p.spacing(0.022f), p.pen(p.look.ink, 0.003f, 2));
    inkStroke(p.c, wall, p.line(0.007f, 3), true);
    // The roof reaches 0.03 beyond the wall on both sides and comes down to 0.34, below the wall's
    // top at 0.32, so it covers that edge.
    inkFill(p.c, {p.at(0.42f, 0.34f), p.at(0.6f, 0.12f), p.at(0.8f, 0.12f), p.at(0.95f, 0.34f)}, p.look.ink);
    inkFill(p.c, rectPoints({int(p.X(0.6f)), int(p.Y(0.46f)), int(p.r.w * 0.05f), int(p.S() * 0.12f)}), p.look.ink);
    inkFill(p.c, rectPoints({int(p.X(0.76f)), int(p.Y(0.58f)), int(p.r.w * 0.07f), int(p.S() * 0.24f)}), p.look.ink);
    // The wheel's centre is a twentieth of the width from the right edge and its radius a fifth of
    // the height. On a 440 by 350 plate that is 22 texels of room for 70 of wheel, and the clip
    // cuts off the rest.
    Point wheel = p.at(0.95f, 0.68f);
    inkStroke(p.c, circlePoints(wheel, p.S() * 0.2f), p.line(0.008f, 4), true);
    for (int k = 0; k < 8; k++) {
        // k * PI / 4 steps through 45 degrees at a time, so eight lines from the centre are eight
        // spokes.
        float a = PI * float(k) / 4.0f;
        inkLine(p.c, wheel, {wheel.x + std::cos(a) * p.S() * 0.2f, wheel.y + std::sin(a) * p.S() * 0.2f}, p.line(0.005f, 5 + uint32_t(k)));
    }
    // The race of water under the wheel.
    std::vector<Point> water = {p.at(0.0f, 0.86f), p.at(1.0f, 0.84f), p.at(1.0f, 1.0f), p.at(0.0f, 1.0f)};
    // The rim goes down to 0.68 + 0.2 = 0.88 and the water begins near 0.84, so this fill dips the
    // wheel into the race. Drawn the other way round, the wheel would stand on top of it.
    inkFill(p.c, water, p.look.paper);
    for (int k = 0; k < 6; k++) {
        float v = 0.88f + 0.02f * float(k);
        // The left ends repeat every three lines and the right ends every two, so among the six
        // ripples no pair has both ends alike.
        inkLine(p.c, p.at(0.02f + 0.05f * float(k % 3), v), p.at(0.98f - 0.04f * float(k % 2), v), p.hatch(20 + uint32_t(k)));
    }
    // The yard, logs piled on it with their cut ends ringed, and the great saw in front.
    std::vector<Point> yard = {p.at(0.0f, 0.82f), p.at(0.5f, 0.82f), p.at(0.5f, 0.87f), p.at(0.0f, 0.87f)};
    inkFill(p.c, yard, p.look.paper);
    inkHatch(p.c, yard, 0.0f, p.spacing(0.015f), p.hatch(29));
    inkLine(p.c, p.at(0.0f, 0.82f), p.at(0.92f, 0.82f), p.line(0.007f, 28));
    for (int k = 0; k < 3; k++) {
        // The first two logs lie at 0.07 and 0.145 and the third at 0.11 and higher up, resting
        // between them. With a radius of 0.06 the lower two reach exactly 0.76 + 0.06 = 0.82, the
        // line of the ground.
        Point end = p.at(0.07f + 0.075f * float(k % 2) + (k == 2 ? 0.04f : 0.0f), k == 2 ? 0.66f : 0.76f);
        inkFill(p.c, circlePoints(end, p.S() * 0.06f), p.look.paper);
        inkStroke(p.c, circlePoints(end, p.S() * 0.06f), p.line(0.005f, 30 + uint32_t(k)), true);
        inkStroke(p.c, circlePoints(end, p.S() * 0.03f), p.hatch(33 + uint32_t(k)), true);
    }
    Point saw = p.at(0.3f, 0.62f);
    const float radius = p.S() * 0.24f;
    std::vector<Point> blade;
    for (int i = 0; i < 48; i++) {
        // Points alternate between the full radius and 0.9 of it, so 48 points make 24 teeth.
        float a = 2 * PI * float(i) / 48.0f;
        float rr = i % 2 ? radius : radius * 0.9f;
        blade.push_back({saw.x + std::cos(a) * rr, saw.y + std::sin(a) * rr});
    }
    inkFill(p.c, blade, mixColour(p.look.paper, 0xffffffffu, 0.4f));
    // The hatched circle is moved down and to the right by a fifth of the radius, which puts the
    // shade on that side and leaves the upper left of the blade bright.
    inkHatch(p.c, circlePoints({saw.x + radius * 0.2f, saw.y + radius * 0.2f}, radius * 0.7f), 35.0f, p.spacing(0.01f),
             p.hatch(40, 150));
    inkStroke(p.c, blade, p.line(0.006f, 41), true);
    inkFill(p.c, circlePoints(saw, radius * 0.14f), p.look.ink);
    // The splash sits at 0.75 and 0.55 of the radius from the hub, about 0.93 along the slant, so
    // on the teeth at the upper right.
    inkSplatter(p.c, {saw.x + radius * 0.75f, saw.y - radius * 0.55f}, radius * 0.09f, p.look.accent, p.seed + 42);
    girl(p, 0.69f, 0.86f, 0.3f, false);
}

void clockworks(const Plate& p)
{
    std::vector<Point> wall = {p.at(0, 0), p.at(1, 0), p.at(1, 1), p.at(0, 1)};
    inkWash(p.c, wall, SEPIA, 0.1f, p.seed + 1);
    inkHatch(p.c, wall, 90.0f, p.spacing(0.03f), p.hatch(2, 90));
    // The clock face behind, its ring of marks and its two hands.
    Point face = p.at(0.62f, 0.4f);
    const float fr = p.S() * 0.34f;
    // The face is paler than the wall and covers its hatching. Everything on the dial is measured
    // in `fr`, so changing that one radius resizes marks, hands and pendulum rod together.
    inkFill(p.c, circlePoints(face, fr), mixColour(p.look.paper, 0xffffffffu, 0.3f));
    inkStroke(p.c, circlePoints(face, fr), p.line(0.01f, 3), true);
    inkStroke(p.c, circlePoints(face, fr * 0.86f), p.line(0.004f, 4), true);
    // Twelve marks, 30 degrees apart; those where k divides by 3 get a pen twice as wide, which
    // picks out the four quarters.
    for (int k = 0; k < 12; k++) {
        float a = 2 * PI * float(k) / 12.0f;
        inkLine(p.c, {face.x + std::cos(a) * fr * 0.7f, face.y + std::sin(a) * fr * 0.7f},
                {face.x + std::cos(a) * fr * 0.84f, face.y + std::sin(a) * fr * 0.84f}, p.line(k % 3 ? 0.006f : 0.012f, 5 + uint32_t(k)));
    }
    inkLine(p.c, face, {face.x + fr * 0.1f, face.y - fr * 0.6f}, p.line(0.014f, 20));
    inkLine(p.c, face, {face.x + fr * 0.45f, face.y + fr * 0.2f}, p.pen(p.look.accent, 0.01f, 21));
    inkFill(p.c, circlePoints(face, fr * 0.05f), p.look.ink);
    // The pendulum beneath it.
    inkLine(p.c, {face.x, face.y + fr}, {face.x - p.S() * 0.06f, face.y + fr * 1.6f}, p.line(0.006f, 22));
    inkFill(p.c, circlePoints({face.x - p.S() * 0.06f, face.y + fr * 1.6f}, p.S() * 0.05f), p.look.ink);
    // Gears in front, meshed.
    drawGear(p, p.at(0.16f, 0.72f), p.S() * 0.3f, 12, 0.1f, 30);
    // Gears are placed in fractions of the plate but sized by its height, so how deep they engage
    // depends on its shape. On 440 by 350 the first two centres are about 124 texels apart and the
    // radii add up to 161; the later wheel covers part of the earlier.
    drawGear(p, p.at(0.38f, 0.5f), p.S() * 0.16f, 8, 0.3f, 40);
    drawGear(p, p.at(0.9f, 0.85f), p.S() * 0.22f, 10, 0.0f, 50);
    drawGear(p, p.at(0.33f, 0.16f), p.S() * 0.12f, 7, 0.2f, 60);
    // A beam she stands on.
    std::vector<Point> beam = {p.at(0.3f, 0.86f), p.at(0.78f, 0.86f), p.at(0.78f, 0.9f), p.at(0.3f, 0.9f)};
    // The beam's upper edge at 0.86 is the height of the girl's feet, and it must move with her.
    inkFill(p.c, beam, p.look.ink);
    girl(p, 0.52f, 0.86f, 0.3f, true);
}

void marsh(const Plate& p)
{
    drawSky(p, 0.6f, 1);
    // Mist in bands over the water.
    for (int k = 0; k < 3; k++) {
        // Each band is wider than the step between them, so the three overlap into one bank of
        // mist. They are washed in before the water, whose fill cuts them off at 0.6.
        std::vector<Point> band = ellipsePoints(p.at(0.3f + 0.25f * float(k), 0.5f + 0.04f * float(k)), p.r.w * 0.3f, p.S() * 0.04f);
        inkWash(p.c, band, WASH_GREY, 0.08f, p.seed + 2 + uint32_t(k));
    }
    // The drowned road: posts and a sign standing out of the water.
    std::vector<Point> water = {p.at(0.0f, 0.6f), p.at(1.0f, 0.6f), p.at(1.0f, 1.0f), p.at(0.0f, 1.0f)};
    inkFill(p.c, water, p.look.paper);
    InkRandom rnd = inkRandom(p.seed + 5);
    for (int k = 0; k < 16; k++) {
        // Left ends fall between 0 and 0.3 and right ends between 0.6 and 1, so the ripples are
        // ragged at the sides but all of them cross the middle.
        float v = 0.62f + 0.025f * float(k), u0 = randomRange(rnd, 0.0f, 0.3f), u1 = randomRange(rnd, 0.6f, 1.0f);
        inkLine(p.c, p.at(u0, v), p.at(u1, v), p.hatch(10 + uint32_t(k), 170));
    }
    for (int k = 0; k < 4; k++) {
        // Each post stands 0.1 further right and 0.02 lower than the one before, which leads the
        // eye along the road under the water.
        Point post = p.at(0.55f + 0.1f * float(k), 0.7f + 0.02f * float(k));
        inkFill(p.c, rectPoints({int(post.x), int(post.y - p.S() * 0.1f), std::max(2, int(p.S() * 0.018f)), int(p.S() * 0.1f)}), p.look.ink);
    }
    Point sign = p.at(0.86f, 0.66f);
    inkLine(p.c, sign, {sign.x + p.S() * 0.02f, sign.y - p.S() * 0.3f}, p.line(0.01f, 20));
    // The board's right end is 0.03 plate-heights lower than its left, so it hangs askew on a pole
    // that leans the other way from upright by 0.02.
    std::vector<Point> board = {{sign.x - p.S() * 0.08f, sign.y - p.S() * 0.28f}, {sign.x + p.S() * 0.14f, sign.y - p.S() * 0.25f},
                                {sign.x + p.S() * 0.14f, sign.y - p.S() * 0.19f}, {sign.x - p.S() * 0.08f, sign.y - p.S() * 0.22f}};
    inkFill(p.c, board, p.look.paper);
    inkStroke(p.c, board, p.line(0.006f, 21), true);
    // A dead tree sunk to its knees, leaning.
    inkFill(p.c, limbPoints(p.at(0.2f, 0.66f), p.at(0.22f, 0.45f), p.at(0.28f, 0.3f), p.at(0.34f, 0.12f), p.S() * 0.06f, p.S() * 0.015f),
            p.look.ink);
    inkFill(p.c, limbPoints(p.at(0.26f, 0.36f), p.at(0.2f, 0.3f), p.at(0.16f, 0.22f), p.at(0.12f, 0.2f), p.S() * 0.025f, p.S() * 0.006f),
            p.look.ink);
    // Reeds and bulrushes, and the log she crosses on.
    for (int k = 0; k < 14; k++) {
        // The first seven reeds grow at the left and the rest at the right, leaving the middle
        // open for the girl. They draw on the generator the ripples used, so changing the number
        // of ripples moves all the reeds.
        float u = k < 7 ? randomRange(rnd, 0.0f, 0.25f) : randomRange(rnd, 0.7f, 1.0f), h = randomRange(rnd, 0.2f, 0.38f);
        Point foot = p.at(u, 0.98f);
        Point tip = {foot.x + randomRange(rnd, -0.03f, 0.03f) * p.S(), foot.y - h * p.S()};
        inkLine(p.c, foot, tip, p.line(0.005f, 30 + uint32_t(k)));
        // Reeds 0, 3, 6, 9 and 12 carry a head, centred 0.04 plate-heights below the tip, so a bit
        // of stalk shows above it.
        if (k % 3 == 0)
            inkFill(p.c, ellipsePoints({tip.x, tip.y + p.S() * 0.04f}, p.S() * 0.012f, p.S() * 0.035f), p.look.ink);
    }
    std::vector<Point> log = limbPoints(p.at(0.3f, 0.86f), p.at(0.42f, 0.84f), p.at(0.56f, 0.85f), p.at(0.7f, 0.84f), p.S() * 0.07f, p.S() * 0.06f);
    // The log is filled over water and reeds alike. Its middle line lies near 0.846 halfway along
    // and the girl's feet are at 0.83, so she stands on its upper side.
    inkFill(p.c, log, p.look.paper);
    inkHatch(p.c, log, 0.0f, p.spacing(0.012f), p.pen(p.look.ink, 0.0025f, 50));
    inkStroke(p.c, log, p.line(0.006f, 51), true);
    drawCreature(p.c, p.at(0.8f, 0.86f), p.S() * 0.16f, false, p.seed + 95);
    girl(p, 0.48f, 0.83f, 0.3f, true, POSE_WALK);
}

void fort(const Plate& p)
{
    drawSky(p, 0.5f, 1);
    drawLand(p, landUnder(p, 0.6f, 0.1f, 0.06f, 0.5f), 30.0f, 0.02f, 8);
    // The curtain wall with its crenels, a round tower at its end, and the gate.
    std::vector<Point> wall = {p.at(0.0f, 1.0f), p.at(0.0f, 0.38f), p.at(0.72f, 0.38f), p.at(0.72f, 1.0f)};
    // The wall hides the hill behind it up to u 0.72; beyond that the land stays in view on both
    // sides of the tower.
    inkFill(p.c, wall, p.look.paper);
    for (int row = 0; row < 9; row++) {
        float v = 0.42f + 0.065f * float(row);
        inkLine(p.c, p.at(0.0f, v), p.at(0.72f, v), p.hatch(10 + uint32_t(row), 200));
        for (int k = 0; k < 8; k++) {
            // Odd rows are moved by 0.045, half a stone's 0.09, so that upright joints never
            // continue from one course to the next. The last joint is at 0.675 at most, inside the
            // wall's end at 0.72.
            float u = 0.045f * float(row % 2) + 0.09f * float(k);
            inkLine(p.c, p.at(u, v), p.at(u, v + 0.065f), p.hatch(30 + uint32_t(row * 8 + k), 160));
        }
    }
    inkHatch(p.c, wall, 60.0f, p.spacing(0.02f), p.hatch(2, 110));
    for (int k = 0; k < 8; k++) {
        // Merlons are 0.05 wide every 0.09, leaving crenels of 0.04. They start at 0.39, just
        // below the wall's top, so their fill covers the joint.
        float u = 0.01f + 0.09f * float(k);
        std::vector<Point> merlon = {p.at(u, 0.39f), p.at(u, 0.3f), p.at(u + 0.05f, 0.3f), p.at(u + 0.05f, 0.39f)};
        inkFill(p.c, merlon, p.look.paper);
        inkStroke(p.c, merlon, p.line(0.005f, 100 + uint32_t(k)), true);
    }
    // Only the top and the right side are stroked: the other two lie on the plate's own edges,
    // where the frame goes.
    inkStroke(p.c, {p.at(0.0f, 0.38f), p.at(0.72f, 0.38f), p.at(0.72f, 1.0f)}, p.line(0.007f, 3));
    std::vector<Point> gate = archPoints(p.at(0.38f, 1.0f), p.r.w * 0.14f, p.S() * 0.42f);
    inkFill(p.c, gate, p.look.ink);
    // The gate spans 0.31 to 0.45, and bars at steps of 0.028 cut it into five equal parts. They
    // are drawn in paper colour because the opening is solid ink.
    for (int k = 1; k < 5; k++)
        inkLine(p.c, p.at(0.38f - 0.07f + 0.028f * float(k), 0.62f), p.at(0.38f - 0.07f + 0.028f * float(k), 1.0f),
                p.pen(p.look.paper, 0.004f, 110 + uint32_t(k)));
    std::vector<Point> tower = {p.at(0.7f, 1.0f), p.at(0.7f, 0.16f), p.at(0.9f, 0.16f), p.at(0.9f, 1.0f)};
    // The tower starts at 0.7 and the wall ends at 0.72, so this fill covers the wall's end and
    // its outline there.
    inkFill(p.c, tower, p.look.paper);
    inkHatch(p.c, {p.at(0.82f, 1.0f), p.at(0.82f, 0.16f), p.at(0.9f, 0.16f), p.at(0.9f, 1.0f)}, 90.0f, p.spacing(0.008f),
             p.pen(p.look.ink, 0.0025f, 4));
    inkStroke(p.c, tower, p.line(0.007f, 5), true);
    inkFill(p.c, rectPoints({int(p.X(0.78f)), int(p.Y(0.34f)), std::max(2, int(p.r.w * 0.02f)), int(p.S() * 0.08f)}), p.look.ink);
    // The banner on the tower, in red.
    Point pole = p.at(0.8f, 0.16f);
    inkLine(p.c, pole, {pole.x, pole.y - p.S() * 0.14f}, p.line(0.006f, 6));
    // The upper edge runs from the pole to the tip and the lower edge back again, so the two
    // curves make one closed flag.
    inkFill(p.c, concat(bezierPoints({pole.x, pole.y - p.S() * 0.14f}, {pole.x + p.S() * 0.06f, pole.y - p.S() * 0.16f},
                                     {pole.x + p.S() * 0.1f, pole.y - p.S() * 0.1f}, {pole.x + p.S() * 0.16f, pole.y - p.S() * 0.12f}),
                        bezierPoints({pole.x + p.S() * 0.14f, pole.y - p.S() * 0.06f}, {pole.x + p.S() * 0.08f, pole.y - p.S() * 0.05f},
                                     {pole.x + p.S() * 0.04f, pole.y - p.S() * 0.09f}, {pole.x, pole.y - p.S() * 0.07f})),
            p.look.accent);
    drawGrass(p, 0.72f, 1.0f, 0.94f, 1.0f, 8, 60);
    // The height of 0.3 is the top of the merlons, and u 0.2 falls on the third of them, which
    // spans 0.19 to 0.24.
    drawCreature(p.c, p.at(0.2f, 0.3f), p.S() * 0.14f, true, p.seed + 95);
    girl(p, 0.56f, 0.99f, 0.3f, false);
}

void mine(const Plate& p)
{
    // A gallery running into the dark: frames of timber, each smaller and nearer its vanishing point, the rails
    // running in under them, and the lamp's light on the nearest frame.
    std::vector<Point> all = {p.at(0, 0), p.at(1, 0), p.at(1, 1), p.at(0, 1)};
    inkFill(p.c, all, mixColour(p.look.paper, WASH_GREY, 0.15f));
    inkHatch(p.c, all, 30.0f, p.spacing(0.012f), p.pen(p.look.ink, 0.0022f, 1));
    inkHatch(p.c, all, -35.0f, p.spacing(0.016f), p.pen(p.look.ink, 0.002f, 2));
    const Point vanish = p.at(0.56f, 0.5f);
    // Half the width and half the height of the dark opening at the far end. Sleepers and frames
    // all start from these and grow toward the viewer as t goes to 1.
    const float farW = p.S() * 0.07f, farH = p.S() * 0.1f;
    // The floor widens from the foot of the opening to the plate's lower corners. It is filled
    // over the cross-hatching, so the gallery's walls stay dark and the ground light.
    std::vector<Point> floor = {{vanish.x - farW, vanish.y + farH}, {vanish.x + farW, vanish.y + farH}, p.at(1.02f, 1.02f), p.at(-0.02f, 1.02f)};
    inkFill(p.c, floor, p.look.paper);
    inkHatch(p.c, floor, 0.0f, p.spacing(0.014f), p.hatch(3));
    inkFill(p.c, rectPoints({int(vanish.x - farW), int(vanish.y - farH), int(2 * farW), int(2 * farH)}), p.look.ink);
    // Rails and their sleepers.
    for (float side : {-1.0f, 1.0f})
        inkLine(p.c, {vanish.x + side * farW * 0.3f, vanish.y + farH}, {vanish.x + side * p.r.w * 0.16f, p.Y(1.02f)}, p.line(0.006f, 4 + uint32_t(side + 1)));
    for (int k = 0; k < 7; k++) {
        // The power bunches the far sleepers together as perspective does: t is about 0.03 for the
        // first, 0.37 for the fourth and 1 for the last.
        float t = std::pow(float(k + 1) / 7.0f, 1.8f);
        // Both values are far + (near - far) * t. The half width grows from half of farW to a
        // fifth of the plate's width, always beyond the rails, which run from 0.3 of farW to 0.16.
        float y = vanish.y + farH + (p.Y(1.0f) - vanish.y - farH) * t, half = farW * 0.5f + (p.r.w * 0.2f - farW * 0.5f) * t;
        inkLine(p.c, {vanish.x - half, y}, {vanish.x + half, y}, p.line(0.003f + 0.006f * t, 10 + uint32_t(k)));
    }
    // The frames, far to near.
    for (int k = 0; k < 4; k++) {
        // The four frames get t of 0.125, 0.35, 0.65 and 1. They have to be drawn in this order,
        // as each is filled and covers parts of the one behind.
        float t = std::pow(float(k + 1) / 4.0f, 1.5f);
        // At t = 1 the half width is 0.44 of the plate, so with the vanishing point at 0.56 the
        // nearest right-hand post is centred on the plate's right edge, and the left one stands at
        // 0.12.
        float half = farW + (p.r.w * 0.44f - farW) * t, top = vanish.y - farH - (vanish.y - farH - p.Y(0.06f)) * t;
        float bottom = vanish.y + farH + (p.Y(1.0f) - vanish.y - farH) * t, post = p.S() * (0.012f + 0.045f * t);
        for (float side : {-1.0f, 1.0f}) {
            float x = vanish.x + side * half;
            std::vector<Point> timber = {{x - post / 2, bottom}, {x - post / 2, top}, {x + post / 2, top}, {x + post / 2, bottom}};
            inkFill(p.c, timber, p.look.paper);
            inkHatch(p.c, timber, 90.0f, p.spacing(0.01f), p.pen(p.look.ink, 0.0022f, 20 + uint32_t(k * 2) + uint32_t(side + 1)));
            inkStroke(p.c, timber, p.line(0.004f + 0.004f * t, 30 + uint32_t(k * 2) + uint32_t(side + 1)), true);
        }
        // The beam is laid after its posts, over their upper ends, and sticks out beyond them by
        // half a post's thickness on each side.
        std::vector<Point> beam = {{vanish.x - half - post, top}, {vanish.x + half + post, top}, {vanish.x + half + post, top + post},
                                   {vanish.x - half - post, top + post}};
        inkFill(p.c, beam, p.look.paper);
        inkHatch(p.c, beam, 0.0f, p.spacing(0.01f), p.pen(p.look.ink, 0.0022f, 40 + uint32_t(k)));
        inkStroke(p.c, beam, p.line(0.004f + 0.004f * t, 50 + uint32_t(k)), true);
    }
    // The lamp hanging from the nearest beam, its warm light round it.
    Point lamp = p.at(0.3f, 0.3f);
    glow(p.c, lamp, p.S() * 0.3f, 0xf3d9a0ffu, 0.6f);
    // The nearest beam runs from 0.06 down to about 0.117, so a cord that starts at 0.1 begins
    // inside it and looks tied on.
    inkLine(p.c, {lamp.x, p.Y(0.1f)}, {lamp.x, lamp.y - p.S() * 0.04f}, p.line(0.004f, 60));
    std::vector<Point> glass = rectPoints({int(lamp.x - p.S() * 0.03f), int(lamp.y - p.S() * 0.04f), int(p.S() * 0.06f), int(p.S() * 0.08f)});
    inkFill(p.c, glass, 0xe9b25aff);
    inkStroke(p.c, glass, p.line(0.005f, 61), true);
    inkFill(p.c, circlePoints(lamp, p.S() * 0.014f), p.look.accent);
    // A cart of ore left on the rails, and the powder stacked against the wall.
    std::vector<Point> cart = {p.at(0.14f, 0.86f), p.at(0.1f, 0.68f), p.at(0.34f, 0.68f), p.at(0.3f, 0.86f)};
    inkFill(p.c, cart, p.look.paper);
    inkHatch(p.c, cart, 70.0f, p.spacing(0.01f), p.pen(p.look.ink, 0.0025f, 70));
    inkStroke(p.c, cart, p.line(0.007f, 71), true);
    for (float u : {0.17f, 0.27f})
        inkFill(p.c, circlePoints(p.at(u, 0.88f), p.S() * 0.035f), p.look.ink);
    drawBarrel(p, p.at(0.82f, 0.94f), p.S() * 0.22f, 80);
    drawBarrel(p, p.at(0.93f, 0.96f), p.S() * 0.2f, 81);
    // The third barrel stands on the other two: its foot at 0.74 lies between their tops at 0.72
    // and 0.76, and 0.875 is midway between them.
    drawBarrel(p, p.at(0.875f, 0.74f), p.S() * 0.18f, 82);
    drawCreature(p.c, p.at(0.69f, 0.95f), p.S() * 0.18f, false, p.seed + 95);
    girl(p, 0.52f, 0.92f, 0.32f, true, POSE_WALK);
}

void chapel(const Plate& p)
{
    std::vector<Point> wall = {p.at(0, 0), p.at(1, 0), p.at(1, 1), p.at(0, 1)};
    inkWash(p.c, wall, WASH_GREY, 0.1f, p.seed + 1);
    inkHatch(p.c, wall, 90.0f, p.spacing(0.012f), p.hatch(2, 120));
    // Three tall windows letting in a pale light, the light falling across the floor.
    for (int k = 0; k < 3; k++) {
        // Windows stand at 0.25, 0.5 and 0.75 with their sills on the line where the floor begins,
        // and their points reach 0.62 - 0.5 = 0.12.
        Point foot = p.at(0.25f + 0.25f * float(k), 0.62f);
        float w = p.S() * 0.16f, h = p.S() * 0.5f;
        std::vector<Point> window = archPoints(foot, w, h);
        inkFill(p.c, window, mixColour(p.look.paper, 0xffffffffu, 0.5f));
        inkStroke(p.c, window, p.line(0.008f, 10 + uint32_t(k)), true);
        inkLine(p.c, {foot.x, foot.y}, {foot.x, foot.y - h}, p.line(0.004f, 20 + uint32_t(k)));
        inkLine(p.c, {foot.x - w / 2, foot.y - h * 0.4f}, {foot.x + w / 2, foot.y - h * 0.4f}, p.line(0.004f, 30 + uint32_t(k)));
        // The light starts as wide as the window and shifts right as it falls, spreading from 1 to
        // 1.4 window widths at the bottom of the plate.
        std::vector<Point> ray = {{foot.x - w / 2, foot.y}, {foot.x + w / 2, foot.y}, {foot.x + w * 1.6f, p.Y(1.0f)},
                                  {foot.x + w * 0.2f, p.Y(1.0f)}};
        inkFill(p.c, ray, colourAlpha(0xffffffffu, 70));
    }
    // The floor and the rows of pews, each a dark bench.
    std::vector<Point> floor = {p.at(0.0f, 0.62f), p.at(1.0f, 0.62f), p.at(1.0f, 1.0f), p.at(0.0f, 1.0f)};
    // The floor is hatched but not filled: a fill here would wipe out the light that has just been
    // laid across it.
    inkHatch(p.c, floor, 0.0f, p.spacing(0.02f), p.hatch(40, 140));
    inkLine(p.c, p.at(0.0f, 0.62f), p.at(1.0f, 0.62f), p.line(0.006f, 41));
    for (int row = 0; row < 3; row++)
        for (int side : {0, 1}) {
            // Pews end at 0.42 and begin again at 0.58, so the aisle stays open for the girl at
            // 0.5. The outer ends move in by 0.03 with each nearer row.
            float v = 0.72f + 0.1f * float(row), u0 = side ? 0.58f : 0.04f + 0.03f * float(row), u1 = side ? 0.96f - 0.03f * float(row) : 0.42f;
            std::vector<Point> pew = {p.at(u0, v), p.at(u1, v), p.at(u1, v + 0.05f), p.at(u0, v + 0.05f)};
            inkFill(p.c, pew, p.look.ink);
            inkLine(p.c, p.at(u0, v - 0.05f), p.at(u0, v + 0.08f), p.line(0.008f, 50 + uint32_t(row * 2 + side)));
        }
    // Candles on the altar at the far end, lit.
    for (int k = 0; k < 3; k++)
        drawCandle(p, p.at(0.44f + 0.06f * float(k), 0.62f), p.S() * 0.12f, 60 + uint32_t(k));
    girl(p, 0.5f, 0.98f, 0.32f, false, POSE_WALK);
}

void highTower(const Plate& p)
{
    // Night: close hatching, a few stars, and the tower climbing out of the plate.
    std::vector<Point> sky = {p.at(0, 0), p.at(1, 0), p.at(1, 1), p.at(0, 1)};
    inkHatch(p.c, sky, 0.0f, p.spacing(0.01f), p.hatch(1, 170));
    inkHatch(p.c, sky, 90.0f, p.spacing(0.016f), p.hatch(2, 110));
    InkRandom rnd = inkRandom(p.seed + 3);
    for (int k = 0; k < 12; k++) {
        Point star = p.at(randomRange(rnd, 0.02f, 0.98f), randomRange(rnd, 0.04f, 0.5f));
        float s = p.S() * randomRange(rnd, 0.008f, 0.016f);
        // A star is two thin diamonds, one upright and one lying, crossed at the centre. Paper
        // colour on the hatched sky is what makes them shine.
        inkFill(p.c, {{star.x, star.y - s}, {star.x + s * 0.3f, star.y}, {star.x, star.y + s}, {star.x - s * 0.3f, star.y}},
                p.look.paper);
        inkFill(p.c, {{star.x - s, star.y}, {star.x, star.y - s * 0.3f}, {star.x + s, star.y}, {star.x, star.y + s * 0.3f}},
                p.look.paper);
    }
    std::vector<Point> body = {p.at(0.4f, 1.02f), p.at(0.44f, -0.02f), p.at(0.62f, -0.02f), p.at(0.66f, 1.02f)};
    // The tower hides sky and stars alike. It runs past the plate at top and bottom, narrowing
    // from 0.26 to 0.18 of the width, so neither its foot nor its top is seen.
    inkFill(p.c, body, p.look.paper);
    for (int k = 0; k < 14; k++) {
        float v = 0.07f * float(k);
        inkLine(p.c, p.at(0.4f, v), p.at(0.66f, v), p.hatch(10 + uint32_t(k), 150));
    }
    inkHatch(p.c, {p.at(0.56f, 1.02f), p.at(0.57f, -0.02f), p.at(0.62f, -0.02f), p.at(0.66f, 1.02f)}, 90.0f, p.spacing(0.007f),
             p.pen(p.look.ink, 0.0025f, 4));
    inkStroke(p.c, body, p.line(0.009f, 5), true);
    // The stair winding round it, step by step.
    for (int k = 0; k < 9; k++) {
        // Steps rise by 0.1 from 0.95 to 0.15 and change sides: odd ones start outside the left
        // wall at 0.38 and even ones at the right, both running inward by 0.06.
        float v = 0.95f - 0.1f * float(k), u = (k % 2) ? 0.38f : 0.64f;
        std::vector<Point> step = {p.at(u, v), p.at(u + (k % 2 ? 0.06f : -0.06f), v - 0.02f), p.at(u + (k % 2 ? 0.06f : -0.06f), v),
                                   p.at(u, v + 0.02f)};
        inkFill(p.c, step, p.look.ink);
    }
    std::vector<Point> window = archPoints(p.at(0.53f, 0.28f), p.S() * 0.06f, p.S() * 0.12f);
    // The glow lies under the window, so the pane keeps its full colour and light spills on the
    // stones round it.
    glow(p.c, p.at(0.53f, 0.22f), p.S() * 0.2f, p.look.accent, 0.35f);
    inkFill(p.c, window, p.look.accent);
    inkStroke(p.c, window, p.line(0.005f, 6), true);
    // The girl on the first steps, looking up.
    girl(p, 0.3f, 0.99f, 0.26f, true, POSE_LOOK);
    std::vector<Point> hill = landUnder(p, 0.96f, 0.0f, 0.02f, 0.98f);
    // Here the girl is not the last thing drawn: the hill's edge is near 0.96 where she stands and
    // her feet are at 0.99, so it hides them and she stands behind its brow.
    inkFill(p.c, hill, p.look.ink);
}

void heart(const Plate& p)
{
    // A dark red chamber: washes of dried blood, the heart hung from its vessels, beating.
    std::vector<Point> all = {p.at(0, 0), p.at(1, 0), p.at(1, 1), p.at(0, 1)};
    // This scene takes its reds and its ink from the fixed colours, not from the look, apart from
    // the paper mixed into this ground.
    inkFill(p.c, all, mixColour(p.look.paper, DRIED_RED, 0.72f));
    inkHatch(p.c, all, 35.0f, p.spacing(0.01f), p.pen(colourAlpha(INK, 200), 0.0028f, 1));
    inkHatch(p.c, all, -35.0f, p.spacing(0.014f), p.pen(colourAlpha(INK, 150), 0.0025f, 2));
    Point centre = p.at(0.5f, 0.5f);
    const float s = p.S() * 0.34f;
    glow(p.c, centre, s * 1.8f, INK_RED, 0.5f);
    for (int k = 0; k < 5; k++) {
        // k - 2 runs from -2 to 2, so the five vessels are laid out evenly about the middle one
        // and gather on the top of the heart, where the outermost end 0.4 of `s` from its centre.
        float u = 0.36f + 0.07f * float(k);
        inkFill(p.c, limbPoints(p.at(u, -0.05f), p.at(u + 0.02f * float(k - 2), 0.12f), p.at(0.5f + 0.03f * float(k - 2), 0.2f),
                                {centre.x + s * 0.2f * float(k - 2), centre.y - s * 0.5f}, p.S() * 0.05f, p.S() * 0.07f),
                k % 2 ? DRIED_RED : INK);
    }
    // The outline starts and ends at the lower point. At the top the left lobe stops at -0.1 and
    // the right one starts at +0.1 of `s`, and the short line between them makes the notch.
    std::vector<Point> lobes = concat(bezierPoints({centre.x, centre.y + s}, {centre.x - s * 1.3f, centre.y + s * 0.1f},
                                                   {centre.x - s * 0.9f, centre.y - s * 0.9f}, {centre.x - s * 0.1f, centre.y - s * 0.55f}),
                                      bezierPoints({centre.x + s * 0.1f, centre.y - s * 0.6f}, {centre.x + s * 0.9f, centre.y - s * 0.95f},
                                                   {centre.x + s * 1.25f, centre.y + s * 0.1f}, {centre.x, centre.y + s}));
    inkFill(p.c, lobes, INK_RED);
    // Again a copy with its left points pulled to a line, so the hatching shades the right side of
    // the heart alone. `lobes` itself is kept for the outline.
    std::vector<Point> shade = lobes;
    for (Point& q : shade)
        q.x = std::max(q.x, centre.x + s * 0.1f);
    inkHatch(p.c, shade, 60.0f, p.spacing(0.01f), p.pen(DRIED_RED, 0.003f, 3));
    inkStroke(p.c, lobes, p.pen(INK, 0.008f, 4), true);
    inkStroke(p.c, bezierPoints({centre.x - s * 0.4f, centre.y - s * 0.3f}, {centre.x - s * 0.2f, centre.y},
                                {centre.x + s * 0.1f, centre.y + s * 0.2f}, {centre.x + s * 0.05f, centre.y + s * 0.7f}),
               p.pen(DRIED_RED, 0.006f, 5));
    // Beats drawn as rings round it, and blood dripping to the floor.
    for (int k = 1; k <= 2; k++)
        inkStroke(p.c, ellipsePoints(centre, s * (1.25f + 0.2f * float(k)), s * (1.2f + 0.2f * float(k))),
                  p.pen(colourAlpha(INK_RED, 120), 0.003f, 6 + uint32_t(k)), true);
    for (int k = 0; k < 3; k++)
        inkFill(p.c, ellipsePoints({centre.x - s * 0.3f + s * 0.35f * float(k), centre.y + s * (1.2f + 0.25f * float(k))}, s * 0.035f,
                                   s * 0.06f),
                INK_RED);
    // Both lifts are negative, so the floor sags: its edge is at 0.9 at the sides and 0.915 in the
    // middle. It is filled after the drops and covers those that have fallen past it.
    std::vector<Point> floor = landUnder(p, 0.9f, -0.02f, -0.02f, 0.9f);
    inkFill(p.c, floor, INK);
    inkSplatter(p.c, p.at(0.52f, 0.93f), p.S() * 0.03f, INK_RED, p.seed + 9);
    girl(p, 0.2f, 0.92f, 0.28f, true, POSE_LOOK);
}

void inkwell(const Plate& p)
{
    // Pale lines on the black page: a vast inkwell, its quill, ink falling in drops into a pool.
    const uint32_t pale = p.look.ink;
    std::vector<Point> pool = ellipsePoints(p.at(0.5f, 0.9f), p.r.w * 0.46f, p.S() * 0.08f);
    // The ink is darker still than the black page (0x0a0807 against 0x1b1714). The difference is
    // slight, so pool, bottle and drops all depend on their pale outlines to be seen.
    inkFill(p.c, pool, 0x0a0807ffu);
    inkStroke(p.c, pool, p.pen(p.look.secondary, 0.004f, 1), true);
    for (int k = 1; k < 4; k++)
        inkStroke(p.c, ellipsePoints(p.at(0.42f, 0.9f), p.r.w * 0.05f * float(k), p.S() * 0.012f * float(k)),
                  p.pen(colourAlpha(p.look.secondary, 170), 0.003f, 2 + uint32_t(k)), true);
    Point base = p.at(0.62f, 0.86f);
    const float h = p.S() * 0.62f;
    std::vector<Point> bottle = concat(bezierPoints({base.x - h * 0.5f, base.y}, {base.x - h * 0.6f, base.y - h * 0.4f},
                                                    {base.x - h * 0.35f, base.y - h * 0.62f}, {base.x - h * 0.18f, base.y - h * 0.66f}),
                                       bezierPoints({base.x + h * 0.18f, base.y - h * 0.66f}, {base.x + h * 0.35f, base.y - h * 0.62f},
                                                    {base.x + h * 0.6f, base.y - h * 0.4f}, {base.x + h * 0.5f, base.y}));
    inkFill(p.c, bottle, 0x0a0807ffu);
    inkHatch(p.c, bottle, 70.0f, p.spacing(0.012f), p.pen(colourAlpha(pale, 120), 0.0025f, 6));
    inkStroke(p.c, bottle, p.pen(pale, 0.008f, 7), true);
    std::vector<Point> neck = rectPoints({int(base.x - h * 0.2f), int(base.y - h * 0.8f), int(h * 0.4f), int(h * 0.15f)});
    inkFill(p.c, neck, 0x0a0807ffu);
    inkStroke(p.c, neck, p.pen(pale, 0.006f, 8), true);
    inkStroke(p.c, ellipsePoints({base.x, base.y - h * 0.8f}, h * 0.22f, h * 0.05f), p.pen(pale, 0.006f, 9), true);
    // Ink spilling over the lip and dripping.
    inkFill(p.c, limbPoints({base.x - h * 0.18f, base.y - h * 0.78f}, {base.x - h * 0.3f, base.y - h * 0.7f},
                            {base.x - h * 0.5f, base.y - h * 0.4f}, {base.x - h * 0.52f, base.y - h * 0.1f}, h * 0.05f, h * 0.08f),
            0x0a0807ffu);
    // Drops falling from the quill's tip into the pool, each a tear of ink ringed in pale.
    for (int k = 0; k < 3; k++) {
        // Drops hang at 0.3, 0.47 and 0.64 and grow from 0.016 to 0.024 plate-heights as they
        // fall. They keep to u 0.43, above the rings in the pool, which are centred at 0.42.
        const Point d = p.at(0.43f, 0.3f + 0.17f * float(k));
        const float r = p.S() * (0.016f + 0.004f * float(k));
        // The tear is three curves end to end: down the right side from the tip, round the bottom,
        // and in the next call up the left side to the tip again.
        std::vector<Point> drop = concat(bezierPoints({d.x, d.y - r * 2.6f}, {d.x + r * 0.3f, d.y - r * 1.6f}, {d.x + r * 1.1f, d.y - r * 0.6f},
                                                      {d.x + r, d.y}),
                                         bezierPoints({d.x + r, d.y}, {d.x + r, d.y + r * 1.3f}, {d.x - r, d.y + r * 1.3f}, {d.x - r, d.y}));
        drop = concat(drop, bezierPoints({d.x - r, d.y}, {d.x - r * 1.1f, d.y - r * 0.6f}, {d.x - r * 0.3f, d.y - r * 1.6f},
                                         {d.x, d.y - r * 2.6f}));
        inkFill(p.c, drop, 0x0a0807ffu);
        inkStroke(p.c, drop, p.pen(pale, 0.0035f, 10 + uint32_t(k)), true);
    }
    // The quill, pale, leaning out of the well.
    Point nib = {base.x + h * 0.05f, base.y - h * 0.8f};
    // The quill starts at the height of the bottle's rim and is drawn after bottle and lip, so its
    // foot lies over them.
    inkStroke(p.c, bezierPoints(nib, {nib.x + h * 0.1f, nib.y - h * 0.3f}, {nib.x + h * 0.3f, nib.y - h * 0.5f},
                                {nib.x + h * 0.5f, nib.y - h * 0.62f}),
              p.pen(pale, 0.008f, 20));
    std::vector<Point> vane = concat(bezierPoints({nib.x + h * 0.12f, nib.y - h * 0.28f}, {nib.x + h * 0.05f, nib.y - h * 0.5f},
                                                  {nib.x + h * 0.3f, nib.y - h * 0.62f}, {nib.x + h * 0.5f, nib.y - h * 0.62f}),
                                     bezierPoints({nib.x + h * 0.5f, nib.y - h * 0.62f}, {nib.x + h * 0.45f, nib.y - h * 0.42f},
                                                  {nib.x + h * 0.3f, nib.y - h * 0.3f}, {nib.x + h * 0.12f, nib.y - h * 0.28f}));
    // The vane has no fill: its hatching stands for the barbs, and the shaft drawn before shows
    // between them.
    inkHatch(p.c, vane, -35.0f, p.spacing(0.008f), p.pen(colourAlpha(pale, 170), 0.0025f, 21));
    inkStroke(p.c, vane, p.pen(pale, 0.004f, 22), true);
    // The girl, pale on the dark, at the pool's edge; her scarf keeps its red.
    girl(p, 0.2f, 0.9f, 0.3f, true);
}

void lanternFair(const Plate& p)
{
    InkRandom rnd = inkRandom(p.seed + 1);
    for (int k = 0; k < 16; k++) {
        Point star = p.at(randomRange(rnd, 0.02f, 0.98f), randomRange(rnd, 0.03f, 0.4f));
        inkFill(p.c, circlePoints(star, p.S() * randomRange(rnd, 0.003f, 0.007f)), p.look.ink);
    }
    // Tents with striped roofs, their flaps open on lit insides.
    for (int k = 0; k < 3; k++) {
        // Tents are 0.26 wide every 0.32, so gaps of 0.06 are left between them and 0.05 at the
        // plate's two sides.
        float u = 0.18f + 0.32f * float(k), w = 0.13f;
        std::vector<Point> tent = {p.at(u - w, 0.92f), p.at(u - w, 0.66f), p.at(u, 0.44f), p.at(u + w, 0.66f), p.at(u + w, 0.92f)};
        inkFill(p.c, tent, 0x242b3fffu);
        // Only the triangle of the roof is hatched, with a pen wide enough for the strokes to read
        // as stripes.
        inkHatch(p.c, {p.at(u - w, 0.66f), p.at(u, 0.44f), p.at(u + w, 0.66f)}, 70.0f, p.spacing(0.03f),
                 p.pen(colourAlpha(p.look.secondary, 200), 0.006f, 2 + uint32_t(k)));
        inkFill(p.c, {p.at(u - 0.03f, 0.92f), p.at(u, 0.72f), p.at(u + 0.03f, 0.92f)}, colourAlpha(p.look.accent, 220));
        inkStroke(p.c, tent, p.pen(p.look.ink, 0.005f, 10 + uint32_t(k)), true);
        inkLine(p.c, p.at(u, 0.44f), p.at(u, 0.36f), p.pen(p.look.ink, 0.004f, 20 + uint32_t(k)));
        inkFill(p.c, {p.at(u, 0.36f), p.at(u + 0.04f, 0.38f), p.at(u, 0.4f)}, p.look.accent);
    }
    // Strings of lanterns sagging between poles, warm and blue by turns.
    const uint32_t lights[3] = {p.look.accent, 0xe2574fffu, 0x6db8e8ffu};
    for (int row = 0; row < 2; row++) {
        float v0 = 0.16f + 0.1f * float(row), sag = 0.12f;
        // The two middle controls hang 0.12 below the ends, and a curve like this comes three
        // quarters of the way to them: the strings are lowest at 0.25 and 0.35.
        std::vector<Point> string = bezierPoints(p.at(-0.02f, v0), p.at(0.33f, v0 + sag), p.at(0.66f, v0 + sag), p.at(1.02f, v0));
        inkStroke(p.c, string, p.pen(colourAlpha(p.look.ink, 200), 0.003f, 30 + uint32_t(row)));
        for (int k = 1; k < 8; k++) {
            // k from 1 to 7 takes the points at the eighths of the string and leaves out its ends,
            // which lie beyond the plate. As k stays below 8, the index stays inside the list.
            const Point& top = string[string.size() * size_t(k) / 8];
            // Adding the row shifts the order of the colours, so a lantern never has the colour of
            // the one straight above it.
            drawLantern(p, top, p.S() * 0.07f, lights[(k + row) % 3], 40 + uint32_t(row * 10 + k));
        }
    }
    std::vector<Point> ground = {p.at(0.0f, 0.92f), p.at(1.0f, 0.92f), p.at(1.0f, 1.0f), p.at(0.0f, 1.0f)};
    inkFill(p.c, ground, 0x0d111cffu);
    girl(p, 0.34f, 0.97f, 0.26f, true, POSE_LOOK);
}

void margins(const Plate& p)
{
    // A leaf of the book with its red margin rule and, in the margin, everything the text left out.
    inkLine(p.c, p.at(0.3f, 0.0f), p.at(0.3f, 1.0f), p.pen(colourAlpha(p.look.accent, 200), 0.004f, 1, false));
    // Nine rules from 0.08 to 0.88. The words further down are set at 0.07 and on at the same
    // step, so they sit just above the rules; the two steps have to be kept equal.
    for (int k = 0; k < 9; k++) {
        float v = 0.08f + 0.1f * float(k);
        inkLine(p.c, p.at(0.0f, v), p.at(1.0f, v), p.pen(colourAlpha(0x7ea6c8ffu, 140), 0.002f, 2 + uint32_t(k), false));
    }
    InkRandom rnd = inkRandom(p.seed + 20);
    // The book's own text, set tight on the right; scribbles in the margin on the left.
    for (int k = 0; k < 9; k++) {
        // The fourth line comes to 0.07 + 0.3 = 0.37, which is where the red crossing-out is
        // drawn, and the arrow ends on the fifth at 0.47. Moving the text means moving both.
        float v = 0.07f + 0.1f * float(k);
        float u = 0.34f;
        // Each turn adds at least 0.03 plus a gap, so the loop ends. A last word that would pass
        // 0.96 is cut there, which gives the text an even right edge.
        while (u < 0.96f) {
            float w = randomRange(rnd, 0.03f, 0.09f);
            inkLine(p.c, p.at(u, v), p.at(std::min(0.96f, u + w), v), p.pen(colourAlpha(p.look.ink, 160), 0.006f, 30 + uint32_t(k * 20 + u * 100)));
            u += w + 0.015f;
        }
    }
    // Notes in a running hand: words of looped strokes, each word a little different.
    for (int k = 0; k < 6; k++) {
        float v = 0.1f + 0.14f * float(k), u = 0.03f;
        while (u < 0.24f) {
            const float wordW = randomRange(rnd, 0.04f, 0.09f), loop = p.S() * randomRange(rnd, 0.011f, 0.016f);
            // The count is the word's width in texels over the width of a loop, at least 2. On a
            // 440 by 350 plate a word of 0.09 is 39.6 texels, and loops of 0.013 take about 11.8
            // each, so it gets 3.
            const int loops = std::max(2, int(wordW * float(p.r.w) / (loop * 2.6f)));
            std::vector<Point> word;
            for (int i = 0; i <= loops * 10; i++) {
                // `t` runs along the word from 0 to 1 and `a` makes one full turn for each loop,
                // drawn with ten points per turn.
                float t = float(i) / float(loops * 10), a = t * float(loops) * 2 * PI;
                // The point moves steadily right while it circles, which draws the loops of a
                // running hand. The width is cut so that the word's line ends by 0.25, short of
                // the red rule at 0.3.
                word.push_back({p.X(u + std::min(wordW, 0.25f - u) * t) + std::cos(a - PI / 2) * loop * 0.6f,
                                p.Y(v) - std::sin(a + PI / 2) * loop - loop * 0.2f * std::sin(t * 7.0f + float(k))});
            }
            inkStroke(p.c, word, p.pen(p.look.ink, 0.003f, 60 + uint32_t(k * 10) + uint32_t(u * 100)));
            u += wordW + 0.02f;
        }
    }
    // A crossed-out line, an arrow into the text, a coffee ring and a doodled star.
    inkLine(p.c, p.at(0.36f, 0.37f), p.at(0.8f, 0.37f), p.pen(p.look.accent, 0.008f, 70));
    inkStroke(p.c, bezierPoints(p.at(0.2f, 0.6f), p.at(0.26f, 0.52f), p.at(0.32f, 0.5f), p.at(0.4f, 0.47f)), p.pen(p.look.accent, 0.005f, 71));
    // The arrow's head is a small triangle with its point on the end of the curve, so both have to
    // move together.
    inkFill(p.c, {p.at(0.4f, 0.47f), p.at(0.37f, 0.45f), p.at(0.375f, 0.5f)}, p.look.accent);
    inkStroke(p.c, circlePoints(p.at(0.8f, 0.72f), p.S() * 0.14f), p.pen(colourAlpha(0x8a6a40ffu, 120), 0.01f, 72), true);
    std::vector<Point> star;
    for (int i = 0; i < 10; i++) {
        // Ten points, 36 degrees apart, alternate between 0.07 and 0.03 plate-heights. Starting at
        // -PI / 2 puts the first point straight up, as y grows downward.
        float a = -PI / 2 + PI * float(i) / 5.0f, rr = p.S() * (i % 2 ? 0.03f : 0.07f);
        star.push_back({p.X(0.13f) + std::cos(a) * rr, p.Y(0.88f) + std::sin(a) * rr});
    }
    inkStroke(p.c, star, p.pen(p.look.ink, 0.004f, 73), true);
    // The girl doodled in the margin, walking off the edge of the text.
    girl(p, 0.16f, 0.74f, 0.24f, true, POSE_RUN);
}

void bindery(const Plate& p)
{
    std::vector<Point> wall = {p.at(0, 0), p.at(1, 0), p.at(1, 1), p.at(0, 1)};
    inkWash(p.c, wall, SEPIA, 0.12f, p.seed + 1);
    inkHatch(p.c, wall, 90.0f, p.spacing(0.025f), p.hatch(2, 100));
    // The bench, a tall stack of books, the press with its screw, and needle and thread.
    std::vector<Point> bench = {p.at(0.0f, 0.82f), p.at(1.0f, 0.82f), p.at(1.0f, 0.88f), p.at(0.0f, 0.88f)};
    inkFill(p.c, bench, p.look.ink);
    InkRandom rnd = inkRandom(p.seed + 3);
    // `v` is the top of the pile so far. It starts on the bench at 0.82 and goes up by each book's
    // thickness; seven books of 0.06 to 0.1 end somewhere between 0.4 and 0.12.
    float v = 0.82f;
    for (int k = 0; k < 7; k++) {
        float h = randomRange(rnd, 0.06f, 0.1f), u0 = 0.08f + randomRange(rnd, -0.02f, 0.02f), u1 = 0.34f + randomRange(rnd, -0.03f, 0.03f);
        std::vector<Point> book = {p.at(u0, v), p.at(u0, v - h), p.at(u1, v - h), p.at(u1, v)};
        // The second and the fifth book get the accent colour and no hatching; the others are
        // paper with strokes for their leaves.
        inkFill(p.c, book, k % 3 == 1 ? p.look.accent : p.look.paper);
        if (k % 3 != 1)
            inkHatch(p.c, book, 0.0f, p.spacing(0.012f), p.hatch(10 + uint32_t(k)));
        inkStroke(p.c, book, p.line(0.006f, 20 + uint32_t(k)), true);
        v -= h;
    }
    std::vector<Point> frame = {p.at(0.48f, 0.82f), p.at(0.48f, 0.2f), p.at(0.82f, 0.2f), p.at(0.82f, 0.82f)};
    // Stroked open, so it gives two uprights and a top with no line along the bench.
    inkStroke(p.c, frame, p.line(0.014f, 30));
    inkLine(p.c, p.at(0.46f, 0.2f), p.at(0.84f, 0.2f), p.line(0.02f, 31));
    // The screw ends at 0.56, where the pressing plate begins, and the plate ends at 0.62, where
    // the pages do. These heights hang together, down to the bench at 0.82.
    inkLine(p.c, p.at(0.65f, 0.12f), p.at(0.65f, 0.56f), p.line(0.012f, 32));
    for (int k = 0; k < 8; k++)
        inkLine(p.c, p.at(0.63f, 0.24f + 0.035f * float(k)), p.at(0.67f, 0.26f + 0.035f * float(k)), p.line(0.004f, 33 + uint32_t(k)));
    inkLine(p.c, p.at(0.58f, 0.12f), p.at(0.72f, 0.12f), p.line(0.012f, 45));
    std::vector<Point> plate = {p.at(0.52f, 0.56f), p.at(0.78f, 0.56f), p.at(0.78f, 0.62f), p.at(0.52f, 0.62f)};
    inkFill(p.c, plate, p.look.ink);
    std::vector<Point> pages = {p.at(0.53f, 0.62f), p.at(0.77f, 0.62f), p.at(0.77f, 0.82f), p.at(0.53f, 0.82f)};
    inkFill(p.c, pages, mixColour(p.look.paper, 0xffffffffu, 0.4f));
    // Seven lines at steps of 0.025 divide the 0.2 of the pile into eight gatherings.
    for (int k = 1; k < 8; k++)
        inkLine(p.c, p.at(0.53f, 0.62f + 0.025f * float(k)), p.at(0.77f, 0.62f + 0.025f * float(k)), p.hatch(50 + uint32_t(k)));
    inkStroke(p.c, pages, p.line(0.005f, 60), true);
    Point needle = p.at(0.9f, 0.5f);
    inkLine(p.c, {needle.x - p.S() * 0.02f, needle.y + p.S() * 0.2f}, {needle.x + p.S() * 0.02f, needle.y - p.S() * 0.2f}, p.line(0.006f, 61));
    // The thread starts 0.02 plate-heights below the needle's upper end, where its eye would be,
    // and is measured from the needle; its far end is fixed on the plate, just above the bench.
    inkStroke(p.c, bezierPoints({needle.x + p.S() * 0.02f, needle.y - p.S() * 0.18f}, p.at(0.98f, 0.3f), p.at(0.8f, 0.7f), p.at(0.92f, 0.8f)),
              p.pen(p.look.accent, 0.005f, 62));
    girl(p, 0.42f, 0.82f, 0.28f, true);
}

void lastPage(const Plate& p)
{
    std::vector<Point> desk = {p.at(0, 0), p.at(1, 0), p.at(1, 1), p.at(0, 1)};
    inkWash(p.c, desk, SEPIA, 0.18f, p.seed + 1);
    inkHatch(p.c, desk, 5.0f, p.spacing(0.018f), p.hatch(2, 130));
    // The book's width follows the plate's width and its height the plate's height, so it fills a
    // wide card and a narrow strip alike. Its spine ends at about 0.936, close to where the ribbon
    // starts.
    drawOpenBook(p, p.at(0.5f, 0.52f), p.r.w * 0.74f, p.S() * 0.8f, 10);
    // A red ribbon lying out of the book, and the girl sitting on the last page's edge.
    inkFill(p.c, limbPoints(p.at(0.5f, 0.92f), p.at(0.52f, 0.98f), p.at(0.56f, 0.96f), p.at(0.6f, 1.02f), p.S() * 0.03f, p.S() * 0.03f),
            p.look.accent);
    inkStroke(p.c, bezierPoints(p.at(0.58f, 0.7f), p.at(0.64f, 0.66f), p.at(0.74f, 0.68f), p.at(0.8f, 0.64f)), p.line(0.006f, 20));
    girl(p, 0.72f, 0.62f, 0.26f, false);
}

using Scene = void (*)(const Plate&);
// The index is the level's number and the first slot is unused. drawPlate calls what it finds here
// without a test, and a list shorter than the array is filled up with null pointers, so raising
// LAST_LEVEL calls for a scene here as well.
constexpr Scene SCENES[LAST_LEVEL + 1] = {nullptr,  meadow,     caves,  thornWood, sawmill,  clockworks,
                                          marsh,    fort,       mine,   chapel,    highTower, heart,
                                          inkwell,  lanternFair, margins, bindery, lastPage};

// ---- after the parts' ends ----

// The meadow behind her and the caves ahead: she stands at the hill's edge above their mouth.
void afterMeadow(const Plate& p)
{
    drawSky(p, 0.55f, 1);
    drawLand(p, landUnder(p, 0.5f, 0.06f, 0.12f, 0.62f), 25.0f, 0.02f, 10);
    // The negative first lift and the large second one hold the ridge low at the left and swing it
    // up to the right, so the rock rises in front of the hill.
    std::vector<Point> rock = landUnder(p, 0.72f, -0.04f, 0.2f, 0.56f);
    // The one piece of land laid with both hatchings, which sets dark rock apart from the meadow.
    drawLand(p, rock, -40.0f, 0.01f, 20, true);
    std::vector<Point> mouth = archPoints(p.at(0.8f, 1.02f), p.S() * 0.36f, p.S() * 0.36f);
    inkFill(p.c, mouth, p.look.ink);
    // The mouth's point is at 1.02 - 0.36 = 0.66, and the icicles hang from 0.69 inside it, on the
    // black.
    drawIcicles(p, 0.74f, 0.86f, 0.69f, 4, 0.08f, 30);
    drawGrass(p, 0.0f, 0.5f, 0.74f, 0.9f, 14, 40);
    girl(p, 0.36f, 0.73f, 0.34f, true);
}

// The mill silent behind her, she crosses the bridge toward the ticking hill.
void afterSawmill(const Plate& p)
{
    drawSky(p, 0.6f, 1);
    // The wheel is drawn before the hill, whose fill covers its lower part, so it seems to rise
    // from behind the ridge.
    drawGear(p, p.at(0.82f, 0.42f), p.S() * 0.2f, 10, 0.2f, 5);
    drawLand(p, landUnder(p, 0.58f, 0.0f, 0.12f, 0.5f), 30.0f, 0.016f, 10);
    std::vector<Point> river = {p.at(0.0f, 0.8f), p.at(1.0f, 0.8f), p.at(1.0f, 1.0f), p.at(0.0f, 1.0f)};
    inkFill(p.c, river, p.look.paper);
    for (int k = 0; k < 5; k++)
        inkLine(p.c, p.at(0.05f * float(k), 0.84f + 0.03f * float(k)), p.at(0.7f + 0.05f * float(k), 0.84f + 0.03f * float(k)), p.hatch(20 + uint32_t(k)));
    // The first curve is the deck from left to right, the second its underside coming back. At the
    // middle they lie at 0.675 and 0.73, so the bridge is thinner than its control points suggest.
    std::vector<Point> bridge = concat(bezierPoints(p.at(0.1f, 0.78f), p.at(0.3f, 0.64f), p.at(0.6f, 0.64f), p.at(0.9f, 0.78f)),
                                       bezierPoints(p.at(0.9f, 0.82f), p.at(0.6f, 0.7f), p.at(0.3f, 0.7f), p.at(0.1f, 0.82f)));
    inkFill(p.c, bridge, p.look.ink);
    // Railing posts stand at every tenth of the width. The first and last start 0.06 lower,
    // because the deck falls away toward its ends.
    for (int k = 1; k < 8; k++)
        inkLine(p.c, p.at(0.1f + 0.1f * float(k), 0.66f + (k == 1 || k == 7 ? 0.06f : 0.0f)), p.at(0.1f + 0.1f * float(k), 0.6f), p.line(0.004f, 30 + uint32_t(k)));
    drawHouse(p, p.at(0.12f, 0.6f), p.S() * 0.2f, 40);
    girl(p, 0.56f, 0.66f, 0.3f, true, POSE_WALK);
}

// From the fort's walls: the mine's smoke on the plain, and the tower far beyond.
void afterFort(const Plate& p)
{
    drawSky(p, 0.6f, 1);
    // The tower goes in first and the plain after it, so its foot is hidden and it looks far away.
    drawTower(p, p.at(0.84f, 0.55f), p.S() * 0.46f, 5);
    drawLand(p, landUnder(p, 0.56f, 0.04f, 0.02f, 0.55f), 20.0f, 0.02f, 10);
    // Four puffs climb from 0.46 to 0.22, drifting right and swelling from 0.05 to 0.11
    // plate-heights. They are outlines without a fill, so the plain behind shows through.
    for (int k = 0; k < 4; k++)
        inkStroke(p.c, blobPoints(p.at(0.5f + 0.03f * float(k), 0.46f - 0.08f * float(k)), p.S() * (0.05f + 0.02f * float(k)), 0.3f, p.seed + 20 + uint32_t(k)),
                  p.pen(p.look.secondary, 0.004f, 30 + uint32_t(k)), true);
    inkFill(p.c, {p.at(0.46f, 0.56f), p.at(0.5f, 0.5f), p.at(0.54f, 0.56f)}, p.look.ink);
    std::vector<Point> wall = {p.at(0.0f, 1.0f), p.at(0.0f, 0.72f), p.at(1.0f, 0.72f), p.at(1.0f, 1.0f)};
    inkFill(p.c, wall, p.look.paper);
    inkHatch(p.c, wall, 0.0f, p.spacing(0.03f), p.hatch(40));
    for (int k = 0; k < 10; k++) {
        // Merlons are 0.06 wide every 0.1. The girl at u 0.2 stands in the middle of the gap
        // between the second and the third, from 0.18 to 0.22.
        std::vector<Point> merlon = {p.at(0.02f + 0.1f * float(k), 0.73f), p.at(0.02f + 0.1f * float(k), 0.65f),
                                     p.at(0.08f + 0.1f * float(k), 0.65f), p.at(0.08f + 0.1f * float(k), 0.73f)};
        inkFill(p.c, merlon, p.look.paper);
        inkStroke(p.c, merlon, p.line(0.005f, 50 + uint32_t(k)), true);
    }
    // Drawn after the merlons, whose fills reach down to 0.73, so that the wall's edge at 0.72
    // runs on unbroken across them.
    inkLine(p.c, p.at(0.0f, 0.72f), p.at(1.0f, 0.72f), p.line(0.007f, 61));
    girl(p, 0.2f, 0.66f, 0.3f, true);
}

// At the tower's top the window opens onto a stair going down into red.
void afterTower(const Plate& p)
{
    std::vector<Point> room = {p.at(0, 0), p.at(1, 0), p.at(1, 1), p.at(0, 1)};
    inkHatch(p.c, room, 90.0f, p.spacing(0.01f), p.hatch(1, 170));
    std::vector<Point> window = archPoints(p.at(0.6f, 0.9f), p.S() * 0.4f, p.S() * 0.8f);
    inkFill(p.c, window, mixColour(p.look.paper, DRIED_RED, 0.75f));
    inkFill(p.c, circlePoints(p.at(0.6f, 0.62f), p.S() * 0.12f), INK_RED);
    for (int k = 0; k < 6; k++) {
        // Going up the plate the steps shrink from 0.16 to 0.05 plate-heights either side of the
        // centre, which makes the stair recede into the window.
        float v = 0.88f - 0.05f * float(k), half = 0.16f - 0.022f * float(k);
        inkLine(p.c, {p.X(0.6f) - half * p.S(), p.Y(v)}, {p.X(0.6f) + half * p.S(), p.Y(v)}, p.pen(INK, 0.01f, 10 + uint32_t(k)));
    }
    // The outline is stroked after the steps and the red disc, so it stays on top where they come
    // near it.
    inkStroke(p.c, window, p.line(0.01f, 20), true);
    inkLine(p.c, p.at(0.0f, 0.9f), p.at(1.0f, 0.9f), p.line(0.008f, 21));
    girl(p, 0.3f, 0.9f, 0.36f, true, POSE_LOOK);
}

// Dawn over the meadow: the girl walking home, the tower dark behind her.
void afterHeart(const Plate& p)
{
    drawSky(p, 0.6f, 1);
    Point sun = p.at(0.5f, 0.6f);
    // The sun is a full ring centred on the horizon; the hills filled later hide its lower half.
    inkStroke(p.c, circlePoints(sun, p.S() * 0.14f), p.pen(p.look.secondary, 0.004f, 2), true);
    for (int k = 0; k < 12; k++) {
        // The angles run from PI to 2 * PI, which is the upper half since y grows downward.
        // Dividing by 11 gives twelve rays with one lying flat at each end.
        float a = PI + PI * float(k) / 11.0f;
        inkLine(p.c, {sun.x + std::cos(a) * p.S() * 0.18f, sun.y + std::sin(a) * p.S() * 0.18f},
                {sun.x + std::cos(a) * p.S() * 0.3f, sun.y + std::sin(a) * p.S() * 0.3f}, p.pen(p.look.secondary, 0.003f, 3 + uint32_t(k)));
    }
    drawTower(p, p.at(0.88f, 0.6f), p.S() * 0.4f, 20, false);
    drawLand(p, landUnder(p, 0.62f, 0.04f, 0.0f, 0.6f), 20.0f, 0.02f, 30);
    drawLand(p, landUnder(p, 0.8f, 0.08f, 0.02f, 0.84f), -20.0f, 0.03f, 40);
    drawHouse(p, p.at(0.12f, 0.74f), p.S() * 0.2f, 50);
    drawGrass(p, 0.0f, 1.0f, 0.86f, 1.0f, 20, 60);
    girl(p, 0.4f, 0.82f, 0.3f, false, POSE_WALK);
}

Scene storyScene(int level)
{
    // The four cases are the last levels of parts 1 to 4 as levelPart counts them. Any other
    // number, the last story level included, gets the picture after the heart.
    switch (level) {
    case 1:
        return afterMeadow;
    case 4:
        return afterSawmill;
    case 7:
        return afterFort;
    case 10:
        return afterTower;
    default:
        return afterHeart;
    }
}

void drawPlate(Canvas& c, int level, AtlasRect r, uint32_t seed, Scene scene)
{
    // The look is chosen from `level` and the picture from `scene`, independently: nothing checks
    // that they belong together.
    Plate p{c, r, levelLook(level), seed};
    clipTo(c, r);
    scene(p);
    // Undoes the save in clipTo. A scene that saves the cairo state must restore it before it
    // returns, or this would pop the wrong one and leave the clip on for whatever is drawn next.
    cairo_restore(c.cr);
    plateFrame(p);
}

} // namespace

LevelLook levelLook(int level)
{
    // A number without a case, 0 included, has the normal look; drawLessonScene counts on that.
    switch (level) {
    case 12:
        return INKWELL_LOOK;
    case 13:
        return FAIR_LOOK;
    case 14:
        return MARGIN_LOOK;
    default:
        return NORMAL_LOOK;
    }
}

void drawLevelPaper(Canvas& c, AtlasRect r, int level, uint32_t seed, float grain)
{
    const LevelLook look = levelLook(level);
    if (!look.dark) {
        drawPaper(c, r, seed, PaperLook{look.paper, grain, level == 14 ? 0.4f : level == 16 ? 1.5f : 1.0f});
        return;
    }
    // A dark page: mottled like paper, darkest toward its edges.
    drawPaper(c, r, seed, PaperLook{look.paper, grain, 0.0f});
    cairo_save(c.cr);
    // The shade starts at 0.3 of the shorter side and is full at 0.75 of the longer. On a page of
    // 1280 by 720 that is 216 and 960 texels; a corner is 734 from the centre, about 0.7 of the
    // way, and gets an alpha near 0.38.
    cairo_pattern_t* edge = cairo_pattern_create_radial(r.x + r.w * 0.5, r.y + r.h * 0.5, std::min(r.w, r.h) * 0.3,
                                                        r.x + r.w * 0.5, r.y + r.h * 0.5, std::max(r.w, r.h) * 0.75);
    cairo_pattern_add_color_stop_rgba(edge, 0.0, 0, 0, 0, 0.0);
    cairo_pattern_add_color_stop_rgba(edge, 1.0, 0, 0, 0, 0.55);
    cairo_rectangle(c.cr, r.x, r.y, r.w, r.h);
    cairo_set_source(c.cr, edge);
    cairo_fill(c.cr);
    cairo_pattern_destroy(edge);
    cairo_restore(c.cr);
}

void drawLevelScene(Canvas& c, int level, AtlasRect r, uint32_t seed)
{
    // The clamp keeps the index inside the table and off its null first slot. It applies to the
    // picture alone: the look is still taken from the number as given.
    drawPlate(c, level, r, seed, SCENES[std::clamp(level, FIRST_LEVEL, LAST_LEVEL)]);
}

// Takes the same way as a level's scene, so frame and look match it. Levels that do not end one of
// the first four parts all get the one default picture.
void drawStoryScene(Canvas& c, int level, AtlasRect r, uint32_t seed) { drawPlate(c, level, r, seed, storyScene(level)); }

void drawLessonScene(Canvas& c, AtlasRect r, uint32_t seed)
{
    // Level 0 asks for the normal look. The lambda may not capture anything, as it has to turn
    // into a plain function pointer; what it draws must come from the Plate.
    drawPlate(c, 0, r, seed, [](const Plate& p) {
        drawSky(p, 0.7f, 1);
        drawLand(p, landUnder(p, 0.7f, 0.04f, 0.0f, 0.72f), 15.0f, 0.02f, 10);
        // The straw dummy on its post, and the arc of her kick.
        Point post = p.at(0.64f, 0.86f);
        inkLine(p.c, post, {post.x, post.y - p.S() * 0.5f}, p.line(0.012f, 20));
        // The arm crosses the post at about 0.41 plate-heights, inside the sack's reach of 0.14 to
        // 0.46, so the sack filled next covers its middle and leaves the two ends out.
        inkLine(p.c, {post.x - p.S() * 0.14f, post.y - p.S() * 0.4f}, {post.x + p.S() * 0.14f, post.y - p.S() * 0.42f}, p.line(0.01f, 21));
        std::vector<Point> sack = ellipsePoints({post.x, post.y - p.S() * 0.3f}, p.S() * 0.1f, p.S() * 0.16f);
        inkFill(p.c, sack, p.look.paper);
        inkHatch(p.c, sack, 70.0f, p.spacing(0.01f), p.hatch(22));
        inkStroke(p.c, sack, p.line(0.007f, 23), true);
        // The head's lower edge is at 0.56 - 0.06 = 0.5, where the post ends, so it sits right on
        // top of it.
        inkFill(p.c, circlePoints({post.x, post.y - p.S() * 0.56f}, p.S() * 0.06f), p.look.paper);
        inkStroke(p.c, circlePoints({post.x, post.y - p.S() * 0.56f}, p.S() * 0.06f), p.line(0.006f, 24), true);
        // The same curve three times, each 0.05 lower, between the girl at 0.4 and the dummy at
        // 0.64.
        for (int k = 0; k < 3; k++)
            inkStroke(p.c, bezierPoints(p.at(0.42f, 0.6f + 0.05f * float(k)), p.at(0.48f, 0.5f + 0.05f * float(k)),
                                        p.at(0.54f, 0.5f + 0.05f * float(k)), p.at(0.58f, 0.56f + 0.05f * float(k))),
                      p.pen(p.look.secondary, 0.005f, 30 + uint32_t(k)));
        drawGrass(p, 0.0f, 1.0f, 0.8f, 1.0f, 18, 40);
        girl(p, 0.4f, 0.86f, 0.36f, true, POSE_SIDE_KICK);
    });
}

void drawPartVignette(Canvas& c, int part, AtlasRect r, uint32_t seed)
{
    // Set up by hand and not through drawPlate, because the vignette needs an oval clip and an
    // oval frame. The Plate is there for its coordinates and pens.
    Plate p{c, r, NORMAL_LOOK, seed};
    // An oval vignette, as a book sets a small picture among its lines.
    const Point centre = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    // Two texels are kept free on each side so that the outline, which straddles this curve, stays
    // within the rectangle.
    const std::vector<Point> oval = ellipsePoints(centre, r.w * 0.5f - 2.0f, r.h * 0.5f - 2.0f);
    inkFill(c, oval, PAPER_LIGHT);
    cairo_save(c.cr);
    // A path left over from earlier drawing would otherwise become part of the clip.
    cairo_new_path(c.cr);
    // Reads the first point without a test, so the oval must not be empty. The loop visits that
    // point again, which adds a segment of no length.
    cairo_move_to(c.cr, oval[0].x, oval[0].y);
    for (const Point& q : oval)
        cairo_line_to(c.cr, q.x, q.y);
    cairo_close_path(c.cr);
    cairo_clip(c.cr);
    switch (part) {
    case 1: // the girl setting out, her scarf in the wind
        drawLand(p, landUnder(p, 0.86f, 0.02f, 0.0f, 0.88f), 20.0f, 0.03f, 1);
        // Called directly, not through girl(), so no glow is laid behind her and her seed is
        // chosen here.
        drawGirlPose(c, p.at(0.5f, 0.88f), p.S() * 0.7f, POSE_WALK, true, seed + 2);
        break;
    case 2: // a frozen pine caught in thorns
        drawLand(p, landUnder(p, 0.88f, 0.0f, 0.0f, 0.88f), 20.0f, 0.03f, 1);
        for (int k = 0; k < 4; k++) {
            // Each tier is wider than the last. The next one's point is at v + 0.04 and this one's
            // base at v + 0.06, so going downward every tier overlaps the one above and no gap
            // shows.
            float v = 0.2f + 0.16f * float(k), half = 0.18f + 0.08f * float(k);
            std::vector<Point> tier = {p.at(0.5f, v - 0.12f), p.at(0.5f + half, v + 0.06f), p.at(0.5f - half, v + 0.06f)};
            inkFill(c, tier, p.look.paper);
            inkHatch(c, tier, 60.0f, p.spacing(0.02f), p.hatch(2 + uint32_t(k)));
            inkStroke(c, tier, p.line(0.012f, 6 + uint32_t(k)), true);
        }
        inkLine(c, p.at(0.5f, 0.72f), p.at(0.5f, 0.88f), p.line(0.03f, 10));
        drawBramble(p, p.at(0.0f, 0.8f), p.at(0.3f, 0.6f), p.at(0.7f, 0.95f), p.at(1.0f, 0.7f), 11);
        break;
    case 3: // a cog wheel over rippling water
        // The radius is taken from the width, unlike other gears, because the sides of the oval
        // are what the wheel has to fit between.
        drawGear(p, p.at(0.5f, 0.42f), p.r.w * 0.42f, 9, 0.2f, 1);
        for (int k = 0; k < 4; k++)
            inkLine(c, p.at(0.08f + 0.05f * float(k % 2), 0.76f + 0.06f * float(k)), p.at(0.92f - 0.05f * float(k % 2), 0.76f + 0.06f * float(k)),
                    p.line(0.01f, 10 + uint32_t(k)));
        break;
    default: // the tower and its one lit window
        // Any part without a case of its own ends here, 0 and numbers past the last one included.
        drawLand(p, landUnder(p, 0.9f, 0.04f, 0.0f, 0.9f), 20.0f, 0.03f, 1);
        drawTower(p, p.at(0.5f, 0.9f), p.S() * 0.82f, 2);
        break;
    }
    // The clip goes before the outlines are drawn, or it would cut away the outer half of the line
    // that follows its own curve.
    cairo_restore(c.cr);
    inkStroke(c, oval, Pen{INK, 1.6f, 0.25f, 0.3f, false, seed + 50}, true);
    inkStroke(c, ellipsePoints(centre, r.w * 0.5f - 5.5f, r.h * 0.5f - 5.5f), Pen{SEPIA, 0.8f, 0.2f, 0.2f, false, seed + 51}, true);
}

// The ruled border of a page with its red corner lozenges; the corner under the accept prompt stays plain.
void drawPageBorder(Canvas& c, int level, bool promptCorner)
{
    const LevelLook look = levelLook(level);
    // The seeds of the two rules are fixed numbers, so pages of one size have the very same border
    // whatever the level; only the colour follows the look. The inner rule lies 7 texels inside
    // the outer.
    inkStroke(c, rectPoints({26, 24, c.width - 52, c.height - 48}), Pen{look.secondary, 1.8f, 0.3f, 0.5f, false, 11}, true);
    inkStroke(c, rectPoints({33, 31, c.width - 66, c.height - 62}), Pen{look.secondary, 0.9f, 0.2f, 0.4f, false, 12}, true);
    const Point corners[4] = {{33, 31}, {float(c.width) - 33.0f, 31}, {float(c.width) - 33.0f, float(c.height) - 31.0f}, {33, float(c.height) - 31.0f}};
    for (int k = 0; k < 4; k++) {
        // Corners run clockwise from the upper left, so 2 is the lower right.
        if (promptCorner && k == 2)
            continue;
        // Both signs point from the corner into the page: sx is -1 at the two right-hand corners
        // and sy at the two lower ones, so one drawing serves all four.
        const float sx = k == 1 || k == 2 ? -1.0f : 1.0f, sy = k >= 2 ? -1.0f : 1.0f;
        // On a canvas of 1280 by 720 the upper right corner is (1247, 31), and its lozenge is
        // centred 16 texels inward on both axes, at (1231, 47).
        const Point p = {corners[k].x + sx * 16, corners[k].y + sy * 16};
        inkFill(c, {{p.x, p.y - 6}, {p.x + 6, p.y}, {p.x, p.y + 6}, {p.x - 6, p.y}}, look.accent);
        // One flourish runs sideways along the border and the next one up or down it, each from 8
        // to 30 texels beyond the lozenge's centre and thinning to a point.
        inkFill(c, limbPoints({p.x + sx * 8, p.y}, {p.x + sx * 14, p.y - sy * 5}, {p.x + sx * 22, p.y - sy * 3},
                              {p.x + sx * 30, p.y}, 4.0f, 0.5f),
                look.secondary);
        inkFill(c, limbPoints({p.x, p.y + sy * 8}, {p.x - sx * 5, p.y + sy * 14}, {p.x - sx * 3, p.y + sy * 22},
                              {p.x, p.y + sy * 30}, 4.0f, 0.5f),
                look.secondary);
    }
}

int levelPart(int level)
{
    // Levels outside the story belong to no part; 0 is the answer for them and callers have to
    // expect it.
    if (level < 1 || level > LAST_STORY_LEVEL)
        return 0;
    // Parts after the first hold three levels: 2 to 4 give 2, 5 to 7 give 3, 8 to 10 give 4. Level
    // 1 needs its own case, since (1 - 2) / 3 is cut to 0 and would put it in part 2.
    return level == 1 ? 1 : level == 11 ? 5 : 2 + (level - 2) / 3;
}

// levelKey("name", 3) is "levels.name3". The string is returned by value, so a caller who passes
// on its c_str() must use it within the same expression or keep the string.
std::string levelKey(const char* stem, int level) { return std::string("levels.") + stem + std::to_string(level); }

std::string chapterKey(int level)
{
    // Tested first, so the rest deals with story levels alone.
    if (level > LAST_STORY_LEVEL)
        return levelKey("appendix", level);
    if (level == LAST_STORY_LEVEL)
        return "levels.finale";
    // Chapters count from 1 again in each part: levels 2, 3 and 4 give 1, 2 and 3, and 5 gives 1.
    // Level 1 is set apart because (1 - 2) % 3 is -1 in C++, which would make it chapter 0.
    return levelKey("chapter", level <= 1 ? 1 : 1 + (level - 2) % 3);
}

std::string levelHeading(int level, int language)
{
    // An appendix stands outside the parts, so its heading is its own text with no part before it.
    if (level > LAST_STORY_LEVEL)
        return text(chapterKey(level).c_str(), language);
    // Part, separator and chapter. The first piece is made a std::string so that + joins text. A
    // level below 1 would ask for "levels.part0", as levelPart gives 0 for it.
    return std::string(text(levelKey("part", levelPart(level)).c_str(), language)) + text("levels.separator", language) +
        text(chapterKey(level).c_str(), language);
}

float baselineOffset(Face face, int language, float size)
{
    // Kept in a variable so that the hold lasts to the end of the function and covers all the
    // Pango calls, the release of the layout included.
    auto hold = holdType();
    PangoLayout* layout = faceLayout(face, language, size);
    pango_layout_set_text(layout, "Hg", -1);
    // Pango measures in units of 1 / PANGO_SCALE, and this is the distance from the layout's top
    // to the baseline of its first line. It depends on face, language and size, which is why
    // callers cannot use a constant.
    const float baseline = float(pango_layout_get_baseline(layout)) / float(PANGO_SCALE);
    g_object_unref(layout);
    return baseline;
}

TextSet setOnBaseline(Canvas& c, int x, float baseline, int width, const std::string& words, int language,
                      const TextStyle& style)
{
    TextStyle s = style;
    // The box's top is worked out from the baseline below, which holds only if the text starts at
    // the top of the box, so the caller's vertical alignment is overruled in a copy.
    s.valign = VALIGN_TOP;
    // The offset is that of s.size. Text set smaller than this to fit the width would have another
    // offset and miss the line, so the size should be one that fits, as endPagePicture makes sure
    // by measuring its labels first.
    const int top = int(std::lround(baseline - baselineOffset(s.face, language, s.size)));
    // One and a half times the size leaves room for a single line with its descenders.
    return setText(c, {x, top, width, int(std::ceil(s.size * 1.5f))}, words, language, s);
}

TextSet setBalanced(Canvas& c, AtlasRect box, const std::string& words, int language, const TextStyle& style)
{
    const TextSet whole = measureText(box, words, language, style);
    // Text that does not wrap, takes one line or does not fit has nothing to balance, and is set
    // in the box as it is.
    if (!style.wrap || whole.lines < 2 || !whole.fits)
        return setText(c, box, words, language, style);
    // A narrower box counts as good if the words still fit in as many lines and at the same size.
    // Without the test of size, the type could shrink to fit and the caption would come out
    // smaller.
    auto keeps = [&](int w) {
        const TextSet t = measureText({0, 0, w, box.h}, words, language, style);
        return t.fits && t.lines == whole.lines && t.size == whole.size;
    };
    // A search by halves. The full width is known to pass, since `whole` was measured with it;
    // half the width is never tried and only bounds the search. In a box 440 wide this runs from
    // 220 to 440 and settles in about eight rounds.
    int narrow = box.w / 2, wide = box.w; // wide keeps it, narrow may not
    while (wide - narrow > 1) {
        const int mid = (narrow + wide) / 2;
        (keeps(mid) ? wide : narrow) = mid;
    }
    // The narrowed box stays where the alignment wants it: at the left edge, at the right edge or
    // in the middle. A width of 300 centred in a box at 792 of 440 starts at 792 + 70 = 862.
    const int x = style.align == ALIGN_LEFT ? box.x : style.align == ALIGN_RIGHT ? box.x + box.w - wide : box.x + (box.w - wide) / 2;
    return setText(c, {x, box.y, wide, box.h}, words, language, style);
}
