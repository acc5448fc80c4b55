// The gallery's nineteen plates: the girl setting out, the country of each level she crosses, the heart, the
// creatures of the pages in their portraits and the girl at rest; one tall plate of the high tower and one
// long frieze of the whole road.
#include "content/art.h"

#include "content/backdrop.h"
#include "content/backdropkit.h"
#include "content/style.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <mutex>

namespace {

// One full turn in radians, for the ring of spikes and the heart's curve.
constexpr float TAU = 6.2831853f;

// ---- figures ----

// The girl in her coat and red scarf, `h` tall from her feet; striding, standing or sitting.
enum class Pose { WALK, STAND, SIT };
// Every measure is a fraction of `h`, taken from the point between her feet, so one set of numbers
// serves all sizes and both directions. Shapes are laid in order and later ones cover earlier
// ones: scarf tails first, then legs, coat, arms, head and hair, and the scarf's wrap last so that
// it shows red over the black.
void girl(Canvas& c, Point feet, float h, bool right, Pose pose, uint32_t seed)
{
    const float f = right ? 1.0f : -1.0f;
    // Heights count upwards while the canvas counts down, and `f` mirrors the sideways part. With
    // h = 100, feet at (50, 200) and facing left, at(0.1, 0.5) gives (40, 150).
    auto at = [&](float dx, float dy) { return Point{feet.x + f * dx * h, feet.y - dy * h}; };
    // Takes its four points and two widths as fractions of `h`, so callers below never scale or
    // mirror by hand.
    auto limb = [&](Point a, Point b, Point m, Point d, float w0, float w1, uint32_t colour) {
        inkFill(c, limbPoints(at(a.x, a.y), at(b.x, b.y), at(m.x, m.y), at(d.x, d.y), w0 * h, w1 * h), colour);
    };
    // Taken off the heights of the scarf, coat and head, so the head's centre drops from 0.87 to
    // 0.57 when she sits. The legs and arms don't use it: each pose has its own numbers for them.
    const float sit = pose == Pose::SIT ? 0.3f : 0.0f; // how far she has sunk
    // The scarf's tails behind her in the wind.
    limb({-0.02f, 0.8f - sit}, {-0.16f, 0.86f - sit}, {-0.28f, 0.74f - sit}, {-0.5f, 0.8f - sit}, 0.05f, 0.016f,
         INK_RED);
    limb({-0.02f, 0.79f - sit}, {-0.13f, 0.77f - sit}, {-0.25f, 0.66f - sit}, {-0.42f, 0.68f - sit}, 0.04f, 0.012f,
         DRIED_RED);
    if (pose == Pose::SIT) { // knees drawn up, arms round them
        limb({0.0f, 0.16f}, {0.1f, 0.32f}, {0.2f, 0.3f}, {0.24f, 0.02f}, 0.07f, 0.04f, INK);
        limb({-0.04f, 0.15f}, {0.06f, 0.28f}, {0.16f, 0.26f}, {0.2f, 0.02f}, 0.06f, 0.04f, INK);
        inkFill(c, ellipsePoints(at(0.0f, 0.12f), 0.13f * h, 0.08f * h), INK);
    } else {
        // Scales how far the lower legs and shoes spread, while the hips stay put. Walking puts
        // the ankles at -0.07 and 0.1; standing brings them in to -0.0175 and 0.025.
        const float stride = pose == Pose::WALK ? 1.0f : 0.25f;
        limb({-0.03f, 0.42f}, {-0.04f, 0.28f}, {-0.06f * stride, 0.14f}, {-0.07f * stride, 0.03f}, 0.055f, 0.038f, INK);
        limb({0.03f, 0.42f}, {0.05f, 0.28f}, {0.08f * stride, 0.14f}, {0.1f * stride, 0.03f}, 0.055f, 0.038f, INK);
        inkFill(c, ellipsePoints(at(-0.07f * stride + 0.02f, 0.018f), 0.045f * h, 0.02f * h), INK);
        inkFill(c, ellipsePoints(at(0.1f * stride + 0.025f, 0.02f), 0.045f * h, 0.02f * h), INK);
    }
    // The coat, close at the waist, flared to the knee.
    std::vector<Point> coat =
        bezierPoints(at(-0.06f, 0.78f - sit), at(-0.08f, 0.68f - sit), at(-0.07f, 0.58f - sit), at(-0.1f, 0.5f - sit));
    // Each curve starts exactly where the one before ended, from the back's first curve round the
    // hem and up the front, so the five make a single outline. Move an end point and the next
    // curve's start must move with it, or the coat gets a notch.
    for (const std::vector<Point>& part :
         {bezierPoints(at(-0.1f, 0.5f - sit), at(-0.14f, 0.44f - sit), at(-0.2f, 0.38f - sit), at(-0.22f, 0.35f - sit)),
          bezierPoints(at(-0.22f, 0.35f - sit), at(-0.1f, 0.39f - sit), at(0.02f, 0.34f - sit), at(0.12f, 0.38f - sit)),
          bezierPoints(at(0.12f, 0.38f - sit), at(0.1f, 0.46f - sit), at(0.07f, 0.54f - sit), at(0.06f, 0.6f - sit)),
          bezierPoints(at(0.06f, 0.6f - sit), at(0.07f, 0.68f - sit), at(0.07f, 0.74f - sit), at(0.05f, 0.78f - sit))})
        coat.insert(coat.end(), part.begin(), part.end());
    inkFill(c, coat, INK);
    if (pose == Pose::SIT) {
        // These heights are already the sunken ones: the shoulder at 0.46 is the standing 0.76
        // less 0.3.
        limb({0.03f, 0.46f}, {0.12f, 0.36f}, {0.2f, 0.3f}, {0.22f, 0.24f}, 0.045f, 0.032f, INK);
    } else {
        limb({-0.04f, 0.76f}, {-0.08f, 0.68f}, {-0.1f, 0.6f}, {-0.1f, 0.53f}, 0.045f, 0.032f, INK);
        limb({0.03f, 0.76f}, {0.07f, 0.68f}, {0.1f, 0.61f}, {0.12f, 0.55f}, 0.045f, 0.032f, INK);
        inkFill(c, circlePoints(at(-0.1f, 0.52f), 0.022f * h), INK);
        inkFill(c, circlePoints(at(0.125f, 0.54f), 0.022f * h), INK);
    }
    // Head in profile with its bob of hair, the scarf wound round her neck.
    limb({0.0f, 0.78f - sit}, {0.0f, 0.8f - sit}, {0.005f, 0.82f - sit}, {0.01f, 0.84f - sit}, 0.035f, 0.035f, INK);
    inkFill(c, circlePoints(at(0.01f, 0.87f - sit), 0.058f * h), INK);
    inkFill(c,
            {at(0.055f, 0.89f - sit), at(0.088f, 0.868f - sit), at(0.06f, 0.855f - sit), at(0.064f, 0.835f - sit),
             at(0.03f, 0.815f - sit)},
            INK);
    // The seed shapes just this blob of hair; all else about her is the same from plate to plate.
    inkFill(c, blobPoints(at(-0.015f, 0.885f - sit), 0.066f * h, 0.18f, seed), INK);
    limb({0.0f, 0.91f - sit}, {-0.06f, 0.9f - sit}, {-0.09f, 0.85f - sit}, {-0.1f, 0.81f - sit}, 0.07f, 0.02f, INK);
    // The tilt is multiplied by `f` because `at` mirrors points, not angles; without it the wrap
    // would lean the wrong way when she faces left.
    inkFill(c, ellipsePoints(at(0.0f, 0.79f - sit), 0.05f * h, 0.022f * h, -0.12f * f), INK_RED);
}

// The creatures of the pages, each `h` tall from the ground at `feet`.
void stretchFigure(Canvas& c, Point feet, float h, uint32_t seed)
{
    // Long and thin, all limbs, its arms hanging past its knees, a lantern jaw.
    auto at = [&](float dx, float dy) { return Point{feet.x + dx * h, feet.y - dy * h}; };
    // Unlike the girl's, the creatures' helpers have no mirror: each figure faces the one way it
    // is written.
    auto limb = [&](Point a, Point b, Point m, Point d, float w0, float w1) {
        inkFill(c, limbPoints(at(a.x, a.y), at(b.x, b.y), at(m.x, m.y), at(d.x, d.y), w0 * h, w1 * h), INK);
    };
    limb({-0.04f, 0.5f}, {-0.06f, 0.3f}, {-0.1f, 0.15f}, {-0.12f, 0.0f}, 0.035f, 0.025f);
    limb({0.04f, 0.5f}, {0.06f, 0.3f}, {0.08f, 0.15f}, {0.12f, 0.0f}, 0.035f, 0.025f);
    inkFill(c, limbPoints(at(0.0f, 0.48f), at(0.01f, 0.62f), at(-0.02f, 0.74f), at(0.0f, 0.84f), 0.08f * h, 0.11f * h),
            INK);
    limb({-0.05f, 0.82f}, {-0.16f, 0.7f}, {-0.2f, 0.45f}, {-0.22f, 0.22f}, 0.03f, 0.02f);
    limb({0.05f, 0.82f}, {0.16f, 0.68f}, {0.2f, 0.45f}, {0.24f, 0.25f}, 0.03f, 0.02f);
    // Three fingers a hand, their tips 0.02 apart, starting near the ends of the arms at 0.22 and
    // 0.24. Both hands use the same three seeds.
    for (float s : {-1.0f, 1.0f}) // long fingers
        for (int k = 0; k < 3; k++)
            inkLine(c, at(0.23f * s, 0.24f), at(0.23f * s + 0.02f * float(k - 1), 0.16f),
                    Pen{INK, 0.008f * h, 0.2f, 0.0f, true, seed + uint32_t(k)});
    inkFill(c, ellipsePoints(at(0.0f, 0.92f), 0.06f * h, 0.09f * h), INK);
    // Eyes and mouth are paper colour laid on the black head, so they must follow it.
    inkFill(c, circlePoints(at(0.025f, 0.94f), 0.012f * h), PAPER_LIGHT);
    inkFill(c, circlePoints(at(-0.02f, 0.94f), 0.009f * h), PAPER_LIGHT);
    inkLine(c, at(-0.03f, 0.88f), at(0.04f, 0.875f), Pen{PAPER_LIGHT, 0.006f * h, 0.3f, 0.0f, true, seed + 9});
}

// The bomb and its spark rise past `h`: the spark sits at 1.15 of it. Whoever places the figure
// needs that much room above the feet, not just `h`.
void bomberFigure(Canvas& c, Point feet, float h, uint32_t seed)
{
    // Round as its barrel, short legs, a bomb held up with its fuse alight.
    auto at = [&](float dx, float dy) { return Point{feet.x + dx * h, feet.y - dy * h}; };
    inkFill(c,
            limbPoints(at(-0.12f, 0.3f), at(-0.14f, 0.15f), at(-0.14f, 0.08f), at(-0.16f, 0.0f), 0.08f * h, 0.06f * h),
            INK);
    inkFill(c, limbPoints(at(0.12f, 0.3f), at(0.14f, 0.15f), at(0.14f, 0.08f), at(0.16f, 0.0f), 0.08f * h, 0.06f * h),
            INK);
    std::vector<Point> body = ellipsePoints(at(0.0f, 0.45f), 0.28f * h, 0.26f * h);
    inkFill(c, body, INK);
    // The middle of each hoop sags, which makes the flat ellipse read as a round barrel. At 0.09
    // above or below its centre the body is about 0.263 wide to a side, so hoops ending at 0.26
    // stay just inside it.
    for (float y : {0.36f, 0.54f})
        inkStroke(c, bezierPoints(at(-0.26f, y), at(-0.1f, y - 0.04f), at(0.1f, y - 0.04f), at(0.26f, y)),
                  Pen{PAPER_SHADOW, 0.012f * h, 0.3f, 0.2f, false, seed});
    inkFill(c, circlePoints(at(0.06f, 0.5f), 0.035f * h), PAPER_LIGHT);
    inkFill(c, circlePoints(at(0.07f, 0.5f), 0.016f * h), INK);
    inkFill(c, limbPoints(at(0.2f, 0.55f), at(0.3f, 0.66f), at(0.32f, 0.74f), at(0.3f, 0.8f), 0.06f * h, 0.05f * h),
            INK);
    // The bomb's lower edge is at 0.79 and the arm ends at 0.8, so the two overlap and the bomb
    // looks held.
    inkFill(c, circlePoints(at(0.3f, 0.9f), 0.11f * h), INK);
    inkFill(c, circlePoints(at(0.27f, 0.93f), 0.03f * h), colourAlpha(PAPER_LIGHT, 150));
    inkStroke(c, bezierPoints(at(0.35f, 0.99f), at(0.4f, 1.05f), at(0.36f, 1.1f), at(0.42f, 1.14f)),
              Pen{INK, 0.012f * h, 0.2f, 0.1f, true, seed + 1});
    inkSplatter(c, at(0.42f, 1.15f), 0.025f * h, 0xe8a030ffu, seed + 2);
    inkFill(c, circlePoints(at(0.42f, 1.15f), 0.015f * h), INK_RED);
}

void stabbyFigure(Canvas& c, Point feet, float h, uint32_t seed)
{
    // A small quick thing, hunched, its long knife held before it.
    auto at = [&](float dx, float dy) { return Point{feet.x + dx * h, feet.y - dy * h}; };
    inkFill(c, limbPoints(at(-0.1f, 0.35f), at(-0.16f, 0.2f), at(-0.2f, 0.1f), at(-0.26f, 0.0f), 0.07f * h, 0.04f * h),
            INK);
    inkFill(c, limbPoints(at(0.06f, 0.35f), at(0.12f, 0.22f), at(0.1f, 0.1f), at(0.16f, 0.0f), 0.07f * h, 0.04f * h),
            INK);
    inkFill(c, blobPoints(at(-0.02f, 0.5f), 0.2f * h, 0.25f, seed), INK);
    inkFill(c, blobPoints(at(0.12f, 0.68f), 0.12f * h, 0.2f, seed + 1), INK);
    // The ears' tips lean apart: the back one rises to 0.0 from a base of 0.03 to 0.11, the front
    // one to 0.2 from a base of 0.13 to 0.15.
    for (float s : {-1.0f, 1.0f})
        inkFill(c, {at(0.08f + 0.05f * s, 0.76f), at(0.1f + 0.1f * s, 0.92f), at(0.13f + 0.02f * s, 0.76f)}, INK);
    inkFill(c, circlePoints(at(0.17f, 0.7f), 0.022f * h), INK_RED);
    inkFill(c, limbPoints(at(0.1f, 0.55f), at(0.2f, 0.5f), at(0.26f, 0.48f), at(0.32f, 0.46f), 0.05f * h, 0.04f * h),
            INK);
    // The blade's root spans heights 0.43 to 0.5, round the hand's end at 0.46. The red tip drawn
    // afterwards shares its point at (0.62, 0.52), so the two must move together.
    std::vector<Point> blade = {at(0.32f, 0.5f), at(0.62f, 0.52f), at(0.32f, 0.43f)};
    inkFill(c, blade, PAPER_LIGHT);
    inkStroke(c, blade, Pen{INK, 0.01f * h, 0.2f, 0.1f, false, seed + 2}, true);
    inkFill(c, {at(0.5f, 0.5f), at(0.62f, 0.52f), at(0.52f, 0.47f)}, INK_RED);
}

// Placed by its centre and not by feet, since it floats. Offsets here are added to y directly, so
// a positive one goes down.
void ghostFigure(Canvas& c, Point centre, float h, uint32_t seed)
{
    // A drift of pale sheet with hollow eyes and a ragged hem, its tail trailing off.
    std::vector<Point> body =
        bezierPoints({centre.x - 0.28f * h, centre.y + 0.3f * h}, {centre.x - 0.34f * h, centre.y - 0.5f * h},
                     {centre.x + 0.34f * h, centre.y - 0.5f * h}, {centre.x + 0.28f * h, centre.y + 0.3f * h});
    // The hem, walked from the right edge back to the left in six steps, its points switching
    // between 0.32 and 0.42 below the centre. The last lands at x = -0.28, straight under the
    // outline's first point, so the shape closes cleanly.
    for (int k = 0; k < 6; k++) {
        float x = centre.x + 0.28f * h - 0.56f * h * float(k + 1) / 6.0f;
        body.push_back({x + 0.05f * h, centre.y + 0.3f * h + (k % 2 ? 0.02f : 0.12f) * h});
        body.push_back({x, centre.y + 0.3f * h + (k % 2 ? 0.12f : 0.02f) * h});
    }
    inkFill(c, body, PAPER_LIGHT);
    inkWash(c, body, WASH_GREY, 0.18f, seed);
    // The hatched shape is the body moved right and down, which leaves a pale strip along the
    // upper left as if lit from there.
    inkHatch(c, movedPoints(body, 0.12f * h, 0.06f * h), 70.0f, 0.02f * h,
             Pen{colourAlpha(SEPIA, 150), 0.004f * h, 0.3f, 0.2f, true, seed + 1});
    inkStroke(c, body, Pen{INK, 0.01f * h, 0.35f, 0.3f, false, seed + 2}, true);
    for (float s : {-1.0f, 1.0f})
        inkFill(c, ellipsePoints({centre.x + s * 0.1f * h, centre.y - 0.1f * h}, 0.045f * h, 0.075f * h), INK);
    inkFill(c, ellipsePoints({centre.x, centre.y + 0.06f * h}, 0.05f * h, 0.035f * h), INK);
}

// Also placed by its centre. The arms come first so that the head, reaching 0.02 below that
// centre, covers their roots.
void squidyFigure(Canvas& c, Point centre, float h, uint32_t seed)
{
    // A hanging bell of a head and its curling arms.
    InkRandom rnd = inkRandom(seed);
    for (int k = 0; k < 6; k++) {
        // One sway is drawn per arm, so a seed gives the same arms each time. It is used forwards,
        // back and then half as far again: 0.1 bends the arm to 0.1, -0.1 and 0.15, which makes
        // the curl. The roots spread 0.175 to a side, inside the head's 0.22.
        float x = centre.x + (float(k) - 2.5f) * 0.07f * h, sway = randomRange(rnd, -0.18f, 0.18f) * h;
        inkFill(c,
                limbPoints({x, centre.y}, {x + sway, centre.y + 0.2f * h}, {x - sway, centre.y + 0.35f * h},
                           {x + sway * 1.5f, centre.y + 0.5f * h}, 0.05f * h, 0.008f * h),
                INK);
    }
    std::vector<Point> head =
        bezierPoints({centre.x - 0.22f * h, centre.y + 0.02f * h}, {centre.x - 0.28f * h, centre.y - 0.4f * h},
                     {centre.x + 0.28f * h, centre.y - 0.4f * h}, {centre.x + 0.22f * h, centre.y + 0.02f * h});
    inkFill(c, head, INK);
    for (float s : {-1.0f, 1.0f}) {
        inkFill(c, circlePoints({centre.x + s * 0.08f * h, centre.y - 0.1f * h}, 0.04f * h), PAPER_LIGHT);
        inkFill(c, circlePoints({centre.x + s * 0.08f * h, centre.y - 0.09f * h}, 0.018f * h), INK_RED);
    }
}

void spikeblobFigure(Canvas& c, Point feet, float h, uint32_t seed)
{
    // A round heap bristling with spikes, one eye open in it.
    const Point o = {feet.x, feet.y - 0.4f * h};
    std::vector<Point> spikes;
    // Long and short radii take turns, so 36 points make 18 spikes. The centre is 0.4 above the
    // ground and a long spike is 0.5, so the lower ones would pass through the floor; the limit at
    // feet.y flattens them against it.
    for (int k = 0; k < 36; k++) {
        float a = TAU * float(k) / 36.0f, rr = (k % 2 ? 0.34f : 0.5f) * h;
        spikes.push_back({o.x + std::cos(a) * rr, std::min(feet.y, o.y + std::sin(a) * rr)});
    }
    inkFill(c, spikes, INK);
    inkFill(c, blobPoints(o, 0.3f * h, 0.15f, seed), 0x2e2622ffu);
    inkFill(c, ellipsePoints({o.x + 0.05f * h, o.y - 0.04f * h}, 0.1f * h, 0.07f * h), PAPER_LIGHT);
    inkFill(c, circlePoints({o.x + 0.07f * h, o.y - 0.04f * h}, 0.04f * h), INK_RED);
    // Even steps are the long spikes. The same radius and the same floor limit keep each red dot
    // on its tip.
    for (int k = 0; k < 36; k += 2) {
        float a = TAU * float(k) / 36.0f;
        inkFill(
            c, circlePoints({o.x + std::cos(a) * 0.5f * h, std::min(feet.y, o.y + std::sin(a) * 0.5f * h)}, 0.012f * h),
            INK_RED);
    }
}

// ---- plates ----

// The page: paper, a ruled double border with red corner lozenges; returns the picture's own area inside.
AtlasRect plate(Canvas& c, uint32_t seed)
{
    drawPaper(c, {0, 0, c.width, c.height}, seed, PaperLook{PAPER, 0.35f, 0.6f});
    // A twenty-fourth of the shorter side, at least 18: a 1280 by 720 page gets 30 and a picture
    // of 1220 by 660, and the 600 wide tower page gets 25. The least margin still leaves 10 of
    // paper outside the border, which runs 8 beyond the picture.
    const int m = std::max(18, std::min(c.width, c.height) / 24);
    AtlasRect inner = {m, m, c.width - 2 * m, c.height - 2 * m};
    inkStroke(c, rectPoints({m - 8, m - 8, inner.w + 16, inner.h + 16}), Pen{SEPIA, 1.2f, 0.3f, 0.4f, false, seed + 1},
              true);
    // The low bit of k picks left or right and the high bit top or bottom, which gives the
    // border's four corners.
    for (int k = 0; k < 4; k++) {
        const float x = k % 2 ? float(m + inner.w + 8) : float(m - 8),
                    y = k / 2 ? float(m + inner.h + 8) : float(m - 8);
        inkFill(c, {{x, y - 6}, {x + 6, y}, {x, y + 6}, {x - 6, y}}, INK_RED);
    }
    return inner;
}

// Call this after the picture's clip is lifted: the line runs along the picture's very edge, and
// the clip would cut away its outer half. It also tidies the cut edge of whatever was drawn
// inside.
void frameInner(Canvas& c, AtlasRect r, uint32_t seed)
{
    inkStroke(c, rectPoints(r), Pen{INK, 2.6f, 0.25f, 0.4f, false, seed}, true);
}

// The picture's ground in front: the rock she walks on, drawn in ink and cross-hatched, its top at `y` with a
// rise and fall across the picture.
std::vector<Point> foreground(Canvas& c, AtlasRect r, float y, float rise, uint32_t seed)
{
    // A point every 4 units. The wave's product stays between -1 and 1, so the ground lies between
    // y - rise and y: on a country plate, 532 to 558. The seed shifts the wave, giving different
    // plates different hills.
    std::vector<Point> top;
    for (int x = 0; x <= r.w; x += 4)
        top.push_back(
            {float(r.x + x),
             y - rise * (0.5f + 0.5f * std::sin(float(x) * 0.006f + float(seed % 7)) * std::cos(float(x) * 0.0023f))});
    std::vector<Point> body = top;
    // The body runs 4 below the picture, so no gap can show at the bottom; callers clip to the
    // picture, which trims it.
    body.push_back({float(r.x + r.w), float(r.y + r.h) + 4});
    body.push_back({float(r.x), float(r.y + r.h) + 4});
    inkFill(c, body, 0x3a3027ffu);
    inkHatch(c, body, 45.0f, 7.0f, Pen{0x6a5744ffu, 1.4f, 0.4f, 0.6f, true, seed + 1});
    inkHatch(c, movedPoints(body, 0, 30), -40.0f, 9.0f, Pen{0x221c17ffu, 1.6f, 0.4f, 0.6f, true, seed + 2});
    // Just the top line is inked and it is left open, so no outline runs down the sides.
    inkStroke(c, top, Pen{INK, 4.0f, 0.35f, 0.8f, false, seed + 3});
    return top;
}

// The ground's height at `x`, on the straight line between the two points about it, so that
// figures and props can stand on the drawn line. Between (30, 540) and (34, 544), x = 31 gives
// 541. Past the last point it keeps that point's height. The list must not be empty.
float topAt(const std::vector<Point>& top, float x)
{
    for (size_t i = 1; i < top.size(); i++)
        if (top[i].x >= x)
            return top[i - 1].y +
                (top[i].y - top[i - 1].y) * (x - top[i - 1].x) / std::max(1e-3f, top[i].x - top[i - 1].x);
    return top.back().y;
}

// A level's country as a plate: its backdrop drawn finer, the ground in front, the girl on it, and whatever
// the plate adds of its own.
Picture countryPlate(int theme, float shift, float girlAt, Pose pose, bool right, uint32_t seed,
                     const std::function<void(Canvas&, AtlasRect, std::vector<Point>&)>& extra = nullptr)
{
    Canvas c = makeCanvas(1280, 720);
    AtlasRect r = plate(c, seed);
    cairo_save(c.cr);
    cairo_rectangle(c.cr, r.x, r.y, r.w, r.h);
    cairo_clip(c.cr);
    // The inner save holds just the shift for the backdrop. Undoing it brings back page
    // coordinates while the clip to the picture stays on for the ground, the props and the girl.
    cairo_save(c.cr);
    cairo_translate(c.cr, r.x, r.y - 40);
    // The factor follows the picture's width: 3 for a full 1280, about 2.86 for the 1220 left
    // inside the margins.
    drawBackdropScene(c, theme, 3.0f * float(r.w) / 1280.0f, shift);
    cairo_restore(c.cr);
    std::vector<Point> top = foreground(c, r, r.y + r.h * 0.8f, 26, seed + 5);
    // Props go in after the ground, so they can stand on it, and before the girl, so she passes in
    // front. They get the ground line itself, and any change they made to it would move her too.
    if (extra)
        extra(c, r, top);
    // A fraction of the picture's width; zero or less leaves her out. Her feet go 3 below the
    // ground line, so the soles sink into its ink instead of hovering.
    if (girlAt > 0) {
        const float gx = r.x + r.w * girlAt;
        girl(c, {gx, topAt(top, gx) + 3}, r.h * 0.3f, right, pose, seed + 9);
    }
    cairo_restore(c.cr);
    frameInner(c, r, seed + 11);
    return canvasPicture(c);
}

// A creature's portrait: an oval frame on the page, the creature in it over a wash of its country.
Picture portrait(int theme, uint32_t seed, const std::function<void(Canvas&, AtlasRect)>& sitter)
{
    Canvas c = makeCanvas(1280, 720);
    AtlasRect r = plate(c, seed);
    const Point o = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    // On this page the frame is 330 to a side and about 290 up and down, wider than it is tall.
    // The scene's own oval is nine tenths of that, and the ring between them is the wood.
    const float rx = r.h * 0.5f, ry = r.h * 0.44f;
    std::vector<Point> oval = ellipsePoints(o, rx, ry), inner = ellipsePoints(o, rx * 0.9f, ry * 0.9f);
    // The frame's wood, hatched, and the scene inside it.
    inkFill(c, oval, 0xd9c7a2ffu);
    inkHatch(c, oval, 45.0f, 4.0f, Pen{SEPIA, 1.0f, 0.3f, 0.3f, true, seed + 1});
    cairo_save(c.cr);
    // Saving the context doesn't set aside a path in progress, so anything left of one is cleared
    // before the clip's outline is built.
    cairo_new_path(c.cr);
    cairo_move_to(c.cr, inner[0].x, inner[0].y);
    for (const Point& p : inner)
        cairo_line_to(c.cr, p.x, p.y);
    cairo_close_path(c.cr);
    cairo_clip(c.cr);
    cairo_save(c.cr);
    // The page's middle is (640, 360), so this comes to a plain lift of 60.
    cairo_translate(c.cr, o.x - 640.0f, o.y - 360.0f - 60.0f);
    drawBackdropScene(c, theme, 3.0f, 300.0f);
    cairo_restore(c.cr);
    // Deeper than the oval on purpose: its foot falls 1.55 of the half height below the centre,
    // and the clip rounds it off.
    AtlasRect ground = {int(o.x - rx), int(o.y + ry * 0.55f), int(2 * rx), int(ry)};
    inkFill(c, rectPoints(ground), 0x3a3027ffu);
    inkHatch(c, rectPoints(ground), 45.0f, 7.0f, Pen{0x6a5744ffu, 1.4f, 0.4f, 0.6f, true, seed + 2});
    inkLine(c, {float(ground.x), float(ground.y)}, {float(ground.x + ground.w), float(ground.y)},
            Pen{INK, 4.0f, 0.3f, 0.6f, false, seed + 3});
    // The sitter's area starts at the frame's top and is 1.55 half heights tall, so its bottom
    // edge is the ground line: 69 + 450 = 519, where the ground also starts. Creatures with feet
    // stand at r.y + r.h for that reason, and the two factors of 0.55 and 1.55 must change
    // together.
    sitter(c, {int(o.x - rx), int(o.y - ry), int(2 * rx), int(ry * 1.55f)});
    cairo_restore(c.cr);
    // Both rims are inked once the clip is off, so the inner line covers the scene's cut edge at
    // its full width.
    inkStroke(c, oval, Pen{INK, 3.0f, 0.3f, 0.3f, false, seed + 4}, true);
    inkStroke(c, inner, Pen{INK, 2.0f, 0.3f, 0.3f, false, seed + 5}, true);
    // The side panels: a flourish of leaves above and below, and blood on the page.
    for (float s : {-1.0f, 1.0f}) {
        // The middle of the side panel, halfway from the oval to the picture's edge: 140 beyond
        // 330, so x is 170 or 1110. The rule takes six tenths of the panel's 280.
        const float x = o.x + s * (rx + (r.w * 0.5f - rx) * 0.5f);
        inkRule(c, x, o.y, (r.w * 0.5f - rx) * 0.6f, SEPIA, seed + 6 + (s > 0 ? 1u : 0u));
        inkFill(c, {{x, o.y - 40}, {x + 8, o.y - 32}, {x, o.y - 24}, {x - 8, o.y - 32}}, INK_RED);
    }
    inkSplatter(c, {r.x + r.w * 0.86f, r.y + r.h * 0.82f}, 14.0f, INK_RED, seed + 8);
    frameInner(c, r, seed + 11);
    return canvasPicture(c);
}

// The last house on the hill: a cottage with its smoking chimney and a lit door.
void cottage(Canvas& c, Point foot, float h, uint32_t seed)
{
    // `foot` is the middle of the house's base line, and the rest is measured from it in parts of
    // `h`.
    std::vector<Point> walls = {{foot.x - h * 0.6f, foot.y},
                                {foot.x - h * 0.6f, foot.y - h * 0.55f},
                                {foot.x + h * 0.6f, foot.y - h * 0.55f},
                                {foot.x + h * 0.6f, foot.y}};
    inkFill(c, walls, PAPER_LIGHT);
    inkHatch(c, walls, 80.0f, 5.0f, Pen{SEPIA, 1.0f, 0.3f, 0.3f, true, seed});
    inkStroke(c, walls, Pen{INK, 2.4f, 0.3f, 0.4f, false, seed + 1}, true);
    // The eaves hang lower than the walls' top, 0.5 against 0.55, and 0.12 wider on each side, so
    // the roof hides the join.
    std::vector<Point> roof = {
        {foot.x - h * 0.72f, foot.y - h * 0.5f}, {foot.x, foot.y - h * 1.05f}, {foot.x + h * 0.72f, foot.y - h * 0.5f}};
    inkFill(c, roof, INK);
    inkHatch(c, roof, 20.0f, 4.0f, Pen{SEPIA, 1.0f, 0.3f, 0.3f, true, seed + 2});
    // The chimney's foot at 0.7 is below the roof's slope there, which falls from about 0.84 to
    // 0.74 across its width, so it stands in the roof without a gap.
    inkFill(c, rectPoints({int(foot.x + h * 0.28f), int(foot.y - h * 1.0f), int(h * 0.12f), int(h * 0.3f)}), INK);
    // Four puffs, each higher, further right and larger: from a radius of 0.05 at 1.1 up to 0.125
    // at 1.58.
    for (int k = 0; k < 4; k++)
        inkStroke(c,
                  circlePoints({foot.x + h * (0.36f + 0.08f * float(k)), foot.y - h * (1.1f + 0.16f * float(k))},
                               h * (0.05f + 0.025f * float(k))),
                  Pen{colourAlpha(SEPIA, 160), 1.2f, 0.3f, 0.3f, false, seed + 3 + uint32_t(k)}, true);
    inkFill(c, rectPoints({int(foot.x - h * 0.1f), int(foot.y - h * 0.34f), int(h * 0.2f), int(h * 0.34f)}),
            0xe8b860ffu);
    inkStroke(c, rectPoints({int(foot.x - h * 0.1f), int(foot.y - h * 0.34f), int(h * 0.2f), int(h * 0.34f)}),
              Pen{INK, 1.6f, 0.2f, 0.2f, false, seed + 8}, true);
    inkFill(c, rectPoints({int(foot.x - h * 0.45f), int(foot.y - h * 0.4f), int(h * 0.18f), int(h * 0.14f)}),
            0xe8b860ffu);
    inkStroke(c, rectPoints({int(foot.x - h * 0.45f), int(foot.y - h * 0.4f), int(h * 0.18f), int(h * 0.14f)}),
              Pen{INK, 1.6f, 0.2f, 0.2f, false, seed + 9}, true);
}

// Works from back to front: sky, tower, roof and window, clouds, then the ground, the door and the
// girl. The clouds must follow the tower to cross it, and the ground must come before the door,
// which stands on its line.
Picture tallTowerPlate()
{
    // The high tower seen from its foot: its courses of stone climbing the page, the one lit window near the
    // top, clouds across it, and the girl small at the door.
    Canvas c = makeCanvas(600, 1500);
    AtlasRect r = plate(c, 9170);
    cairo_save(c.cr);
    cairo_rectangle(c.cr, r.x, r.y, r.w, r.h);
    cairo_clip(c.cr);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, r.y, 0, r.y + r.h);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.83, 0.85, 0.86);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.95, 0.9, 0.8);
    cairo_set_source(c.cr, sky);
    cairo_paint(c.cr);
    // The context keeps its own reference to the pattern, so this gives up just the one made here.
    cairo_pattern_destroy(sky);
    const float cx = r.x + r.w * 0.5f;
    std::vector<Point> body = {
        {cx - 150, float(r.y + r.h)}, {cx - 110, r.y + 220.0f}, {cx + 110, r.y + 220.0f}, {cx + 150, float(r.y + r.h)}};
    inkFill(c, body, PAPER);
    inkWash(c, body, WASH_GREY, 0.2f, 9171);
    std::vector<Point> shade = {
        {cx + 30, float(r.y + r.h)}, {cx + 20, r.y + 220.0f}, {cx + 110, r.y + 220.0f}, {cx + 150, float(r.y + r.h)}};
    inkHatch(c, shade, 80.0f, 4.0f, Pen{SEPIA, 1.0f, 0.3f, 0.3f, true, 9172});
    for (float y = r.y + 236.0f; y < r.y + r.h; y += 22.0f) {
        // How far down the wall this course is, 0 at the top and 1 at the foot, widens it from 110
        // to 150 a side, matching the sloping outline above. Change that outline and these numbers
        // must follow.
        const float t = (y - r.y - 220.0f) / float(r.h - 220), half = 110 + 40 * t;
        inkLine(c, {cx - half, y}, {cx + half, y}, Pen{colourAlpha(SEPIA, 150), 1.0f, 0.3f, 0.5f, false, uint32_t(y)});
        // Courses are 22 apart, so the remainder by 44 takes two values in turn. Here they are 41
        // and 19, starting the joints 20.5 or 9.5 in, so that neighbouring rows don't line up.
        for (float x = cx - half + std::fmod(y, 44.0f) * 0.5f; x < cx + half; x += 44)
            inkLine(c, {x, y}, {x, y + 22}, Pen{colourAlpha(SEPIA, 110), 0.8f, 0.2f, 0.3f, false, uint32_t(x + y)});
    }
    inkStroke(c, body, Pen{INK, 3.0f, 0.3f, 0.4f, false, 9173}, true);
    // The roof and the window.
    std::vector<Point> roof = {{cx - 140, r.y + 224.0f}, {cx, float(r.y + 40)}, {cx + 140, r.y + 224.0f}};
    inkFill(c, roof, INK);
    inkHatch(c, roof, 30.0f, 5.0f, Pen{SEPIA, 1.2f, 0.3f, 0.3f, true, 9174});
    std::vector<Point> window = {{cx - 18, r.y + 330.0f},
                                 {cx - 18, r.y + 290.0f},
                                 {cx, r.y + 272.0f},
                                 {cx + 18, r.y + 290.0f},
                                 {cx + 18, r.y + 330.0f}};
    // The red shape is the surround; the smaller, brighter one over it is the light, leaving a red
    // rim.
    inkFill(c, window, INK_RED);
    inkFill(c,
            movedPoints({{cx - 8, r.y + 322.0f},
                         {cx - 8, r.y + 296.0f},
                         {cx, r.y + 288.0f},
                         {cx + 8, r.y + 296.0f},
                         {cx + 8, r.y + 322.0f}},
                        0, 0),
            0xf0a050ffu);
    inkStroke(c, window, Pen{INK, 2.4f, 0.2f, 0.2f, false, 9175}, true);
    for (int k = 0; k < 3; k++) { // clouds across it
        AtlasRect cr = {r.x - 40 + 120 * k, r.y + 460 + 260 * k, 380, 90};
        std::vector<Point> cl = blobPoints({cr.x + cr.w * 0.5f, cr.y + cr.h * 0.5f}, 60, 0.3f, 9180 + uint32_t(k));
        // Stretches the round blob to three times its width about its own middle: a point 60 to
        // the right moves to 180, and heights stay as they were.
        for (Point& p : cl)
            p.x = cr.x + cr.w * 0.5f + (p.x - cr.x - cr.w * 0.5f) * 3.0f;
        inkFill(c, cl, colourAlpha(PAPER_LIGHT, 230));
        inkStroke(c, cl, Pen{colourAlpha(SEPIA, 160), 1.4f, 0.3f, 0.4f, false, 9190 + uint32_t(k)}, true);
    }
    std::vector<Point> top = foreground(c, r, float(r.y + r.h - 140), 20, 9195);
    inkFill(c, archPoints({cx, topAt(top, cx) + 4}, 60, 110), INK);
    // The tower's foot reaches 150 from the middle, so at 205 she stands clear of the wall, to its
    // left.
    girl(c, {cx - 205, topAt(top, cx - 205) + 3}, 120, true, Pose::STAND, 9196);
    cairo_restore(c.cr);
    frameInner(c, r, 9197);
    return canvasPicture(c);
}

// Six backdrops stand side by side in strips of equal width; one ground line, the house, the tower
// and the girl are then drawn across them, which ties the strips into a single country.
Picture roadFrieze()
{
    // The whole road in one long frieze: from the last house through the meadow, the caves, the wood and the
    // marsh, past the fort, to the tower with its lit window; the girl walking it.
    Canvas c = makeCanvas(3000, 500);
    AtlasRect r = plate(c, 9180);
    cairo_save(c.cr);
    cairo_rectangle(c.cr, r.x, r.y, r.w, r.h);
    cairo_clip(c.cr);
    const int stages[] = {THEME_MEADOW, THEME_CAVES, THEME_FOREST, THEME_MARSH, THEME_FORT, THEME_TOWER};
    // Counted from the list, so a stage added there just makes each strip narrower; with six, a
    // strip is about 493 wide.
    const int n = int(sizeof stages / sizeof stages[0]);
    const float part = float(r.w) / float(n);
    for (int k = 0; k < n; k++) {
        cairo_save(c.cr);
        // One unit wider than the strip, so no hairline of paper shows where two strips meet at a
        // fraction of a unit. The next strip covers the extra.
        cairo_rectangle(c.cr, r.x + part * float(k), r.y, part + 1, r.h);
        cairo_clip(c.cr);
        cairo_translate(c.cr, r.x + part * float(k), r.y - 150);
        drawBackdropScene(c, stages[k], 2.2f, 200.0f * float(k));
        cairo_restore(c.cr);
        // Laid when the strips on both sides are finished and outside the strip's own clip, so its
        // 60 units reach 30 into each neighbour.
        if (k > 0) // a soft edge where one country gives way to the next
            inkWash(c, rectPoints({int(r.x + part * float(k) - 30), r.y, 60, r.h}), PAPER, 0.8f, 9181 + uint32_t(k));
    }
    std::vector<Point> top = foreground(c, r, r.y + r.h * 0.82f, 18, 9182);
    cottage(c, {r.x + 150.0f, topAt(top, r.x + 150.0f) + 6}, 120, 9183);
    const float tx = r.x + r.w - 170.0f;
    {
        // Both foot corners take the ground's height at the middle and go 4 below it, which keeps
        // the base level on sloping ground.
        std::vector<Point> body = {{tx - 50, topAt(top, tx) + 4},
                                   {tx - 38, float(r.y + 90)},
                                   {tx + 38, float(r.y + 90)},
                                   {tx + 50, topAt(top, tx) + 4}};
        inkFill(c, body, INK);
        inkHatch(c, body, 80.0f, 5.0f, Pen{SEPIA, 1.0f, 0.3f, 0.3f, true, 9184});
        inkFill(c, {{tx - 56, float(r.y + 94)}, {tx, float(r.y + 10)}, {tx + 56, float(r.y + 94)}}, INK);
        inkFill(c, archPoints({tx, float(r.y + 150)}, 16, 30), INK_RED);
    }
    const float gx = r.x + r.w * 0.47f;
    girl(c, {gx, topAt(top, gx) + 3}, 130, true, Pose::WALK, 9185);
    cairo_restore(c.cr);
    frameInner(c, r, 9186);
    return canvasPicture(c);
}

// Maps a plate's number to its drawing. Each number has its own base seed, so a plate comes out
// the same whatever was drawn before it. The last two carry fixed seeds that follow the same rule:
// 9170 for 17 and 9180 for 18. Any number without a case gets the frieze.
Picture drawGalleryPlate(int index)
{
    const uint32_t seed = 9000u + uint32_t(index) * 10u;
    switch (index) {
    case 0: // setting out: the last house on the hill behind her, the road ahead to the far tower
        return countryPlate(THEME_MEADOW, 0, 0.62f, Pose::WALK, true, seed,
                            [seed](Canvas& c, AtlasRect r, std::vector<Point>& top) {
                                cottage(c, {r.x + r.w * 0.2f, topAt(top, r.x + r.w * 0.2f) + 6}, r.h * 0.3f, seed + 1);
                            });
    case 1: return countryPlate(THEME_MEADOW, 5200, 0.72f, Pose::STAND, true, seed); // the meadow at dusk
    case 2: // the frozen caves: icicles hanging over her from the dark roof
        return countryPlate(
            THEME_CAVES, 300, 0.55f, Pose::WALK, false, seed, [seed](Canvas& c, AtlasRect r, std::vector<Point>&) {
                inkFill(c, rectPoints({r.x, r.y, r.w, 26}), 0x2a3440ffu);
                // The icicles start 2 above the lower edge of the dark band, so they seem to grow
                // out of it.
                backdrop::hangingPoints(c, {r.x, r.y + 24, r.w, 200}, 22, 40, 190, 9.0f, INK, 0xd8e8eeffu, seed + 1);
            });
    case 3: // the thorn wood: thorned boughs closing in at the edges of the picture
        return countryPlate(
            THEME_FOREST, 500, 0.4f, Pose::WALK, true, seed, [seed](Canvas& c, AtlasRect r, std::vector<Point>& top) {
                // Planted 10 below the ground line so the roots don't float. The girl, at 0.4 of
                // the width, is drawn later and stays clear of both edges.
                backdrop::bareTree(c, {r.x + 60.0f, topAt(top, r.x + 60.0f) + 10}, 560, INK, true, seed + 1);
                backdrop::bareTree(c, {r.x + r.w - 90.0f, topAt(top, r.x + r.w - 90.0f) + 10}, 480, INK, true,
                                   seed + 2);
            });
    case 4: // the sawmill: a great blade leaning on the logs beside her
        return countryPlate(THEME_MILL, 0, 0.7f, Pose::STAND, false, seed,
                            [seed](Canvas& c, AtlasRect r, std::vector<Point>& top) {
                                const float x = r.x + r.w * 0.86f, g = topAt(top, x);
                                // Logs of radius 28 set 60 apart lie almost touching, their lowest
                                // points 2 into the ground.
                                for (int k = 0; k < 3; k++)
                                    inkFill(c, circlePoints({x - 150 + 60.0f * float(k), g - 26}, 28), INK);
                                backdrop::gear(c, {x, g - 110}, 105, 48, INK, 0x9a9aa0ffu, 0.5f, 0.0f, seed + 1);
                            });
    case 5: // the clockworks: a wheel of the works turning close by
        return countryPlate(
            THEME_CLOCKWORK, 200, 0.5f, Pose::WALK, true, seed, [seed](Canvas& c, AtlasRect r, std::vector<Point>&) {
                backdrop::gear(c, {r.x + r.w * 0.9f, r.y + r.h * 0.2f}, 210, 40, INK, 0xb89a5cffu, 0.45f, 0.1f,
                               seed + 1);
                backdrop::gear(c, {r.x + 30.0f, r.y + r.h * 0.95f}, 150, 30, INK, 0xb89a5cffu, 0.45f, 0.3f, seed + 2);
            });
    case 6: // the sunken marsh: reeds standing close in the water
        return countryPlate(
            THEME_MARSH, 400, 0.35f, Pose::WALK, true, seed, [seed](Canvas& c, AtlasRect r, std::vector<Point>& top) {
                // From 0.55 to 0.97 of the width, all to the right of the girl at 0.35. The
                // heights repeat as 150, 180 and 210 so the tops are uneven.
                for (int k = 0; k < 7; k++) {
                    const float x = r.x + r.w * (0.55f + 0.07f * float(k));
                    backdrop::reeds(c, x, topAt(top, x) + 8, 150.0f + 30.0f * float(k % 3), INK, seed + uint32_t(k));
                }
            });
    case 7: return countryPlate(THEME_FORT, 0, 0.25f, Pose::STAND, true, seed);
    case 8: // the powder mine: a lantern hung on the near post, kegs by it
        return countryPlate(
            THEME_MINE, 600, 0.6f, Pose::WALK, false, seed, [seed](Canvas& c, AtlasRect r, std::vector<Point>& top) {
                const float x = r.x + r.w * 0.18f, g = topAt(top, x);
                inkFill(c, rectPoints({int(x - 14), r.y, 28, int(g - r.y)}), INK);
                inkFill(c, rectPoints({int(x - 14), r.y + 40, 260, 24}), INK);
                // Hung at r.y + 64, the lower edge of the beam, which starts at 40 and is 24 deep.
                // Move the beam and the lantern must follow.
                backdrop::lantern(c, {x + 160, r.y + 64.0f}, 60, INK, 0xf6dc9cffu);
                // Two kegs side by side and a third on top: the offsets are 60 and 110 on the
                // ground, then 85, midway, and 56 higher, which is one keg's full height.
                for (int k = 0; k < 3; k++) {
                    std::vector<Point> keg = ellipsePoints(
                        {x + 60 + 50.0f * float(k % 2) + 25.0f * float(k / 2), g - 28 - 56.0f * float(k / 2)}, 24, 28);
                    inkFill(c, keg, INK);
                    inkStroke(c, keg, Pen{0x6a5744ffu, 2.0f, 0.2f, 0.2f, false, seed + uint32_t(k)}, true);
                }
            });
    case 9: // the silent chapel: candles burning on their stand before her
        return countryPlate(THEME_CHAPEL, 0, 0.45f, Pose::STAND, true, seed,
                            [seed](Canvas& c, AtlasRect r, std::vector<Point>& top) {
                                const float x = r.x + r.w * 0.72f, g = topAt(top, x);
                                inkFill(c, rectPoints({int(x - 6), int(g - 150), 12, 150}), INK);
                                inkFill(c, rectPoints({int(x - 70), int(g - 156), 140, 10}), INK);
                                // Five candles centred on the stand, 28 apart, with heights of 30,
                                // 42, 54, 30 and 42. Each flame's middle is 8 above its candle and
                                // the flame is 9 to either end, so it just touches the wax.
                                for (int k = 0; k < 5; k++) {
                                    const float cx = x - 56 + 28.0f * float(k), h = 30.0f + 12.0f * float(k % 3);
                                    inkFill(c, rectPoints({int(cx - 5), int(g - 156 - h), 10, int(h)}), PAPER_LIGHT);
                                    inkStroke(c, rectPoints({int(cx - 5), int(g - 156 - h), 10, int(h)}),
                                              Pen{INK, 1.6f, 0.2f, 0.1f, false, seed + uint32_t(k)}, true);
                                    inkFill(c, ellipsePoints({cx, g - 164 - h}, 4, 9), 0xf0a040ffu);
                                }
                            });
    case 10: return countryPlate(THEME_TOWER, 300, 0.5f, Pose::STAND, true, seed);
    case 11: // the heart: the chamber, and the girl before it small
        return countryPlate(
            THEME_HEART, 200, 0.2f, Pose::STAND, true, seed, [seed](Canvas& c, AtlasRect r, std::vector<Point>& top) {
                const Point o = {r.x + r.w * 0.62f, r.y + r.h * 0.45f};
                std::vector<Point> heart;
                // The well-known heart curve, nine times its size, with y taken away because the
                // canvas counts downwards. At t = 0 the sum is 5, putting the notch 45 above the
                // centre; half way round it is -17, putting the point 153 below. It is 144 wide to
                // each side.
                for (int k = 0; k < 64; k++) {
                    float t = TAU * float(k) / 64.0f;
                    heart.push_back({o.x + 9.0f * 16.0f * std::pow(std::sin(t), 3.0f),
                                     o.y -
                                         9.0f *
                                             (13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) -
                                              std::cos(4 * t))});
                }
                inkFill(c, heart, INK_RED);
                inkHatch(c, movedPoints(heart, 30, 20), 50.0f, 5.0f, Pen{DRIED_RED, 2.0f, 0.3f, 0.3f, true, seed + 2});
                inkStroke(c, heart, Pen{INK, 4.0f, 0.3f, 0.5f, false, seed + 3}, true);
                // Five vessels run from above the heart to the picture's top, fanning out as they
                // go: 30 apart at the start and 50 at the end, while they thin from 24 to 12.
                for (int k = 0; k < 5; k++)
                    inkFill(c,
                            limbPoints({o.x - 60 + 30.0f * float(k), o.y - 120},
                                       {o.x - 70 + 35.0f * float(k), o.y - 200},
                                       {o.x - 80 + 40.0f * float(k), o.y - 260},
                                       {o.x - 100 + 50.0f * float(k), float(r.y)}, 24, 12),
                            DRIED_RED);
                (void)top;
            });
    // The portraits' sitters use small fixed seeds of their own, so changing the page's seed
    // alters the paper and frame but not the creature.
    case 12:
        return portrait(THEME_FOREST, seed, [](Canvas& c, AtlasRect r) {
            stretchFigure(c, {r.x + r.w * 0.5f, float(r.y + r.h)}, r.h * 0.9f, 12);
        });
    case 13:
        return portrait(THEME_MINE, seed, [](Canvas& c, AtlasRect r) {
            // At 0.62 of the area's height, the spark at 1.15 of the figure reaches about 0.71,
            // well under the frame's top.
            bomberFigure(c, {r.x + r.w * 0.45f, float(r.y + r.h)}, r.h * 0.62f, 13);
        });
    case 14:
        return portrait(THEME_CHAPEL, seed, [](Canvas& c, AtlasRect r) {
            // These two are placed by their centres, up in the air, and not on the ground line as
            // the walkers are.
            ghostFigure(c, {r.x + r.w * 0.38f, r.y + r.h * 0.5f}, r.h * 0.62f, 14);
            squidyFigure(c, {r.x + r.w * 0.68f, r.y + r.h * 0.36f}, r.h * 0.5f, 15);
        });
    case 15:
        return portrait(THEME_MARSH, seed, [](Canvas& c, AtlasRect r) {
            stabbyFigure(c, {r.x + r.w * 0.36f, float(r.y + r.h)}, r.h * 0.5f, 16);
            spikeblobFigure(c, {r.x + r.w * 0.68f, float(r.y + r.h)}, r.h * 0.42f, 17);
        });
    case 16: // at rest: sitting under a tree on the meadow's hill, the tower far off
        return countryPlate(
            THEME_MEADOW, 1600, 0.42f, Pose::SIT, true, seed, [seed](Canvas& c, AtlasRect r, std::vector<Point>& top) {
                const float x = r.x + r.w * 0.34f, g = topAt(top, x) + 4;
                // The trunk ends 260 up, inside the crown centred at 330, which is drawn next and
                // hides its top.
                inkFill(c, limbPoints({x, g}, {x + 6, g - 120}, {x - 10, g - 200}, {x, g - 260}, 34, 18), INK);
                std::vector<Point> crown = blobPoints({x + 10, g - 330}, 150, 0.3f, seed + 3);
                inkFill(c, crown, 0xd8caa6ffu);
                inkHatch(c, crown, 60.0f, 5.0f, Pen{SEPIA, 1.2f, 0.3f, 0.4f, true, seed + 4});
                // The second hatching is moved right and down, so it crosses the first on that
                // side and leaves the upper left lighter.
                inkHatch(c, movedPoints(crown, 60, 40), -30.0f, 6.0f, Pen{INK, 1.2f, 0.3f, 0.4f, true, seed + 5});
                inkStroke(c, crown, Pen{INK, 3.0f, 0.35f, 0.6f, false, seed + 6}, true);
            });
    case 17: return tallTowerPlate();
    default: return roadFrieze();
    }
}

// Must agree with the switch above: cases 0 to 17 and the frieze as 18. It sizes the store and
// sets which numbers are kept.
constexpr int GALLERY_PLATES = 19;
// Guards the array below and not the drawing, which goes on outside it.
std::mutex platesLock;
std::shared_future<Picture> plates[GALLERY_PLATES]; // each as its first caller draws it

} // namespace

// Each plate is drawn once however many ask for it: the gallery's own files and the extras' thumbnails are the
// one drawing, and a second caller waits for the first to finish it.
Picture galleryPicture(int index)
{
    // A number outside the store isn't kept: it goes straight to the drawing, which answers with a
    // newly drawn frieze each time.
    if (index < 0 || index >= GALLERY_PLATES)
        return drawGalleryPlate(index);
    std::promise<Picture> drawn;
    std::shared_future<Picture> plate;
    bool first = false;
    {
        // Held just long enough to see whether the plate has been claimed, and to claim it. The
        // first caller then draws with the lock free, so different plates can be drawn at the same
        // time on different threads.
        std::lock_guard<std::mutex> hold(platesLock);
        if (!plates[index].valid()) {
            plates[index] = drawn.get_future().share();
            first = true;
        }
        // A copy of the future, taken under the lock, so this caller can still wait on the plate
        // if the store is emptied meanwhile.
        plate = plates[index];
    }
    if (first)
        drawn.set_value(drawGalleryPlate(index));
    // Returns a copy, so a caller may change its picture without touching the stored one.
    return plate.get();
}

// Empties the store so its pictures can be freed; the next request for a plate draws it again. A
// caller already waiting holds its own future and still gets its picture.
void forgetGalleryPictures()
{
    std::lock_guard<std::mutex> hold(platesLock);
    for (std::shared_future<Picture>& p : plates)
        p = {};
}
