// The blood badge atlas: one medallion per badge. A level's seven badges carry the level's emblem (a daisy for
// the Meadow, a cog for the Clockworks ...) inside the rim of their kind (a laurel for finishing, teeth for every
// kill, a page's corners for every page, scallops for no death, studs for rank A, rays for rank S, a clock's
// ticks for the time) with the kind's token; the badges of a kind on every story level show the token large,
// the either-mode badges are red seals, and the feats, combos and lessons show what earned them.
#include "content/art.h"

#include "content/inktype.h"
#include "content/style.h"
#include "content/typeset.h"
#include "effects/badgeatlas.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr float TAU = 6.2831853f;

// The order is the order of the ids inside each block of seven, since drawBadge casts an id's
// remainder straight to a Slot. Moving an entry would give every block the wrong rims and tokens.
// Id 33 is 5 past 28, so it is RANK_S.
enum Slot { FINISHED, ALL_KILLS, ALL_PAGES, NO_DEATHS, RANK_A, RANK_S, TIME };

// Canvas y grows downward, so a growing angle turns clockwise on the picture: 0 is right, TAU / 4
// is the bottom and -TAU / 4 the top. The rims, stars and dots below count on this.
Point polar(Point c, float r, float a) { return {c.x + std::cos(a) * r, c.y + std::sin(a) * r}; }

// ---- emblems: each drawn round a centre at a size (the radius it fills) ----

void daisy(Canvas& c, Point p, float s, uint32_t seed)
{
    inkStroke(c, bezierPoints({p.x, p.y + s}, {p.x - s * 0.1f, p.y + s * 0.6f}, {p.x + s * 0.1f, p.y + s * 0.3f}, p),
              Pen{INK, s * 0.08f, 0.2f, 0.2f, true, seed});
    inkFill(c, limbPoints({p.x, p.y + s * 0.7f}, {p.x + s * 0.2f, p.y + s * 0.5f}, {p.x + s * 0.45f, p.y + s * 0.5f}, {p.x + s * 0.6f, p.y + s * 0.6f}, s * 0.12f, 0.5f), SEPIA);
    // The flower's head is centred 0.25s above p, where the stem ends, so the head overlaps the
    // stem and hides its end. A petal's centre lies 0.32s out and its half length is 0.2s, so the
    // head reaches 0.77s above p and stays inside the radius.
    for (int k = 0; k < 10; k++) {
        float a = TAU * k / 10.0f;
        std::vector<Point> petal = ellipsePoints(polar({p.x, p.y - s * 0.25f}, s * 0.32f, a), s * 0.2f, s * 0.08f, a);
        inkFill(c, petal, PAPER_LIGHT);
        // The stem took the plain seed, so the petals start from seed + 1 and each gets a wobble
        // of its own.
        inkStroke(c, petal, Pen{INK, s * 0.04f, 0.2f, 0.1f, false, seed + 1 + uint32_t(k)}, true);
    }
    inkFill(c, circlePoints({p.x, p.y - s * 0.25f}, s * 0.13f), INK_RED);
}

void icicles(Canvas& c, Point p, float s, uint32_t seed)
{
    inkFill(c, {{p.x - s, p.y - s * 0.55f}, {p.x + s, p.y - s * 0.55f}, {p.x + s, p.y - s * 0.35f}, {p.x - s, p.y - s * 0.35f}}, INK);
    InkRandom r = inkRandom(seed);
    for (int k = 0; k < 6; k++) {
        // Six icicles at steps of 0.34s run from -0.85s to +0.85s. The length is counted from
        // 0.36s above p, so the points end between 0.24s and 0.94s below it.
        float x = p.x - s * 0.85f + s * 0.34f * k, len = s * randomRange(r, 0.6f, 1.3f);
        // The top edge sits at 0.36s, just inside the bar whose lower edge is at 0.35s, so no gap
        // shows between bar and ice.
        std::vector<Point> ice = {{x - s * 0.13f, p.y - s * 0.36f}, {x + s * 0.13f, p.y - s * 0.36f}, {x, p.y - s * 0.36f + len}};
        inkFill(c, ice, PAPER_LIGHT);
        inkHatch(c, ice, 80.0f, s * 0.09f, Pen{SEPIA, s * 0.03f, 0.2f, 0.1f, true, seed + uint32_t(k)});
        inkStroke(c, ice, Pen{INK, s * 0.05f, 0.2f, 0.1f, false, seed + 10 + uint32_t(k)}, true);
    }
}

void thorns(Canvas& c, Point p, float s, uint32_t seed)
{
    std::vector<Point> stem = bezierPoints({p.x - s, p.y + s * 0.6f}, {p.x - s * 0.3f, p.y - s * 0.2f}, {p.x + s * 0.3f, p.y + s * 0.4f}, {p.x + s, p.y - s * 0.6f});
    inkStroke(c, stem, Pen{INK, s * 0.12f, 0.3f, 0.2f, true, seed});
    // The walk skips the ends of the stem. The test adds 2 to i and does not subtract it from
    // size(), which is unsigned and would wrap on a very short stem; it also keeps stem[i + 1] in
    // range. Steps of 3 make i alternate between even and odd (2, 5, 8 ...), and that is what puts
    // thorns on alternating sides.
    for (size_t i = 2; i + 2 < stem.size(); i += 3) {
        Point a = stem[i], b = stem[i + 1];
        // The floor of 0.01 keeps the divisions below finite when two neighbouring points
        // coincide.
        float dx = b.x - a.x, dy = b.y - a.y, l = std::max(0.01f, std::hypot(dx, dy)), side = i % 2 ? 1.0f : -1.0f;
        // The unit direction of the stem is (dx, dy) / l and its normal (-dy, dx) / l. The tip
        // goes 0.28s along the normal and 0.1s forward, so each thorn leans the way the stem runs.
        Point tip = {a.x - dy / l * s * 0.28f * side + dx / l * s * 0.1f, a.y + dx / l * s * 0.28f * side + dy / l * s * 0.1f};
        inkFill(c, {{a.x - dx / l * s * 0.08f, a.y - dy / l * s * 0.08f}, {a.x + dx / l * s * 0.08f, a.y + dy / l * s * 0.08f}, tip}, INK);
    }
    inkFill(c, circlePoints({p.x + s * 0.1f, p.y + s * 0.05f}, s * 0.1f), INK_RED); // a drop where it pricked
}

void sawBlade(Canvas& c, Point p, float s, uint32_t seed)
{
    std::vector<Point> blade;
    for (int k = 0; k < 32; k++) {
        float a = TAU * k / 32.0f;
        // Even points are the tips at s, odd points the notches at 0.78s. The steps are 0.196 rad,
        // and the 0.06 added to the tips makes one flank span 0.136 rad and the other 0.256, so
        // the sixteen teeth slant. Without it they would be symmetrical.
        blade.push_back(polar(p, k % 2 ? s * 0.78f : s, a + (k % 2 ? 0.0f : 0.06f)));
    }
    inkFill(c, blade, PAPER_LIGHT);
    inkHatch(c, blade, 30.0f, s * 0.12f, Pen{SEPIA, s * 0.03f, 0.3f, 0.1f, true, seed});
    inkStroke(c, blade, Pen{INK, s * 0.05f, 0.2f, 0.1f, false, seed + 1}, true);
    inkFill(c, circlePoints(p, s * 0.2f), INK);
    inkFill(c, circlePoints(p, s * 0.07f), PAPER_LIGHT);
}

void cog(Canvas& c, Point p, float s, uint32_t seed)
{
    std::vector<Point> gear;
    for (int k = 0; k < 10; k++)
        for (float f : {-0.28f, -0.12f, 0.12f, 0.28f}) {
            // f is a share of one tooth's pitch. The four values rise within a tooth, and the
            // last, 0.28, comes before the next tooth's first at 0.72, so the angles grow all the
            // way round and the outline never crosses itself.
            float a = TAU * (k + f) / 10.0f;
            // The two inner values of f are the tooth's top at s, the two outer ones its foot at
            // 0.75s, which gives sloping flanks and a flat root between teeth.
            gear.push_back(polar(p, std::fabs(f) < 0.2f ? s : s * 0.75f, a));
        }
    inkFill(c, gear, INK);
    inkFill(c, circlePoints(p, s * 0.45f), PAPER_LIGHT);
    inkHatch(c, circlePoints(p, s * 0.45f), 45.0f, s * 0.1f, Pen{SEPIA, s * 0.03f, 0.3f, 0.1f, true, seed});
    inkFill(c, circlePoints(p, s * 0.16f), INK_RED);
}

void reeds(Canvas& c, Point p, float s, uint32_t seed)
{
    for (int k = 0; k < 3; k++) {
        // The water lines lie 0.45s, 0.62s and 0.79s below p and shorten from 0.9s to 0.7s each
        // side, to follow the round of the medallion.
        float y = p.y + s * (0.45f + 0.17f * k);
        inkStroke(c, bezierPoints({p.x - s * (0.9f - 0.1f * k), y}, {p.x - s * 0.3f, y - s * 0.08f}, {p.x + s * 0.3f, y + s * 0.08f}, {p.x + s * (0.9f - 0.1f * k), y}),
                  Pen{SEPIA, s * 0.05f, 0.3f, 0.1f, true, seed + uint32_t(k)});
    }
    for (int k = 0; k < 3; k++) {
        // The reeds stand at -0.4s, 0 and 0.4s. k % 2 is 1 just for the middle one, which rises to
        // 0.7s where the others stop at 0.5s, and it also has the red head.
        float x = p.x + s * (-0.4f + 0.4f * k), top = p.y - s * (0.5f + 0.2f * (k % 2));
        inkStroke(c, {{x, p.y + s * 0.45f}, {x + s * 0.05f, top}}, Pen{INK, s * 0.06f, 0.2f, 0.1f, true, seed + 10 + uint32_t(k)});
        inkFill(c, ellipsePoints({x + s * 0.04f, top + s * 0.18f}, s * 0.08f, s * 0.2f), k == 1 ? DRIED_RED : INK);
    }
}

void fortTower(Canvas& c, Point p, float s, uint32_t seed)
{
    // The outline runs from the left foot up, across the battlements and down to the right foot;
    // closing it draws the base. The three merlons are at 0.85s and the two notches between them
    // at 0.7s, so a change to one side needs its mirror on the other.
    std::vector<Point> body = {{p.x - s * 0.5f, p.y + s}, {p.x - s * 0.45f, p.y - s * 0.5f}, {p.x - s * 0.6f, p.y - s * 0.5f},
                               {p.x - s * 0.6f, p.y - s * 0.85f}, {p.x - s * 0.35f, p.y - s * 0.85f}, {p.x - s * 0.35f, p.y - s * 0.7f},
                               {p.x - s * 0.12f, p.y - s * 0.7f}, {p.x - s * 0.12f, p.y - s * 0.85f}, {p.x + s * 0.12f, p.y - s * 0.85f},
                               {p.x + s * 0.12f, p.y - s * 0.7f}, {p.x + s * 0.35f, p.y - s * 0.7f}, {p.x + s * 0.35f, p.y - s * 0.85f},
                               {p.x + s * 0.6f, p.y - s * 0.85f}, {p.x + s * 0.6f, p.y - s * 0.5f}, {p.x + s * 0.45f, p.y - s * 0.5f},
                               {p.x + s * 0.5f, p.y + s}};
    inkFill(c, body, PAPER_LIGHT);
    inkHatch(c, body, 0.0f, s * 0.16f, Pen{SEPIA, s * 0.03f, 0.3f, 0.2f, true, seed});
    inkStroke(c, body, Pen{INK, s * 0.06f, 0.2f, 0.2f, false, seed + 1}, true);
    inkFill(c, {{p.x - s * 0.15f, p.y + s}, {p.x - s * 0.15f, p.y + s * 0.55f}, {p.x, p.y + s * 0.4f}, {p.x + s * 0.15f, p.y + s * 0.55f}, {p.x + s * 0.15f, p.y + s}}, INK);
    // The flag tops out at 1.25s, beyond the radius the emblem is given. Callers need to leave
    // that room above: at size 20 it stands 25 units over the centre.
    inkFill(c, {{p.x + s * 0.1f, p.y - s * 0.85f}, {p.x + s * 0.1f, p.y - s * 1.25f}, {p.x + s * 0.45f, p.y - s * 1.12f}, {p.x + s * 0.1f, p.y - s * 1.0f}}, INK_RED);
}

void powderKeg(Canvas& c, Point p, float s, uint32_t seed)
{
    std::vector<Point> keg = ellipsePoints({p.x, p.y + s * 0.15f}, s * 0.62f, s * 0.75f);
    inkFill(c, keg, PAPER_LIGHT);
    inkHatch(c, keg, 90.0f, s * 0.13f, Pen{SEPIA, s * 0.03f, 0.3f, 0.1f, true, seed});
    inkStroke(c, keg, Pen{INK, s * 0.06f, 0.2f, 0.1f, false, seed + 1}, true);
    // Both hoops lie 0.45s from the keg's middle, which is itself 0.15s below p. The ellipse is
    // 0.62s * 0.8 = 0.496s wide to each side there, so hoops of 0.58s stick out a little past the
    // staves.
    for (float y : {-0.3f, 0.6f})
        inkLine(c, {p.x - s * 0.58f, p.y + s * y}, {p.x + s * 0.58f, p.y + s * y}, Pen{INK, s * 0.08f, 0.2f, 0.1f, false, seed + 2});
    inkStroke(c, bezierPoints({p.x, p.y - s * 0.6f}, {p.x + s * 0.1f, p.y - s * 0.9f}, {p.x + s * 0.4f, p.y - s * 0.8f}, {p.x + s * 0.5f, p.y - s * 1.0f}),
              Pen{INK, s * 0.05f, 0.2f, 0.1f, true, seed + 3});
    // The sparks start from the fuse's last point, (0.5s, -1.0s), written out again here; move the
    // end of the fuse and these must move with it.
    for (int k = 0; k < 6; k++)
        inkLine(c, {p.x + s * 0.5f, p.y - s * 1.0f}, polar({p.x + s * 0.5f, p.y - s * 1.0f}, s * 0.2f, TAU * k / 6.0f), Pen{INK_RED, s * 0.04f, 0.2f, 0.1f, true, seed + 4 + uint32_t(k)});
}

void bell(Canvas& c, Point p, float s, uint32_t seed)
{
    std::vector<Point> b = bezierPoints({p.x - s * 0.75f, p.y + s * 0.6f}, {p.x - s * 0.5f, p.y + s * 0.4f}, {p.x - s * 0.5f, p.y - s * 0.8f}, {p.x, p.y - s * 0.8f});
    std::vector<Point> r = bezierPoints({p.x, p.y - s * 0.8f}, {p.x + s * 0.5f, p.y - s * 0.8f}, {p.x + s * 0.5f, p.y + s * 0.4f}, {p.x + s * 0.75f, p.y + s * 0.6f});
    // The left half ends at the crown where the right half begins, so joining them in this order
    // gives one outline from lip to lip. The closing edge between the two lips is the mouth.
    b.insert(b.end(), r.begin(), r.end());
    inkFill(c, b, PAPER_LIGHT);
    inkHatch(c, b, 75.0f, s * 0.11f, Pen{SEPIA, s * 0.03f, 0.3f, 0.1f, true, seed});
    inkStroke(c, b, Pen{INK, s * 0.06f, 0.2f, 0.1f, false, seed + 1}, true);
    inkFill(c, circlePoints({p.x, p.y + s * 0.72f}, s * 0.14f), INK);
    inkStroke(c, circlePoints({p.x, p.y - s * 0.92f}, s * 0.12f), Pen{INK, s * 0.05f, 0.2f, 0.1f, false, seed + 2}, true);
    // Silence: a red stroke across its mouth.
    inkLine(c, {p.x - s * 0.9f, p.y + s * 0.95f}, {p.x + s * 0.9f, p.y + s * 0.35f}, Pen{INK_RED, s * 0.08f, 0.3f, 0.2f, true, seed + 3});
}

void farTower(Canvas& c, Point p, float s, uint32_t seed)
{
    std::vector<Point> t = {{p.x - s * 0.28f, p.y + s}, {p.x - s * 0.2f, p.y - s * 0.55f}, {p.x, p.y - s}, {p.x + s * 0.2f, p.y - s * 0.55f}, {p.x + s * 0.28f, p.y + s}};
    inkFill(c, t, INK);
    inkFill(c, {{p.x - s * 0.38f, p.y - s * 0.5f}, {p.x + s * 0.38f, p.y - s * 0.5f}, {p.x + s * 0.32f, p.y - s * 0.38f}, {p.x - s * 0.32f, p.y - s * 0.38f}}, INK);
    inkFill(c, circlePoints({p.x, p.y - s * 0.15f}, s * 0.09f), INK_RED);
    // The ground line is drawn after the tower, so it passes in front of its foot.
    inkStroke(c, bezierPoints({p.x - s, p.y + s * 0.8f}, {p.x - s * 0.5f, p.y + s * 0.55f}, {p.x + s * 0.5f, p.y + s * 0.65f}, {p.x + s, p.y + s * 0.5f}),
              Pen{SEPIA, s * 0.05f, 0.3f, 0.2f, true, seed});
}

void heart(Canvas& c, Point p, float s, uint32_t seed)
{
    std::vector<Point> h;
    for (int i = 0; i < 48; i++) {
        float t = TAU * i / 48.0f;
        // This is the well known heart curve, x = 16 sin³t and y = 13 cos t - 5 cos 2t - 2 cos 3t
        // - cos 4t, with y subtracted because the canvas grows downward. Its lowest value, at t =
        // TAU / 2, is -13 - 5 + 2 - 1 = -17, so dividing by 17 puts the point of the heart exactly
        // s below p.
        h.push_back({p.x + 16 * std::pow(std::sin(t), 3.0f) * s / 17.0f,
                     p.y - (13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t)) * s / 17.0f});
    }
    inkFill(c, h, INK_RED);
    inkHatch(c, h, 45.0f, s * 0.1f, Pen{DRIED_RED, s * 0.035f, 0.3f, 0.1f, true, seed});
    inkStroke(c, h, Pen{INK, s * 0.06f, 0.2f, 0.1f, false, seed + 1}, true);
    inkStroke(c, bezierPoints({p.x - s * 0.1f, p.y - s * 0.55f}, {p.x - s * 0.15f, p.y - s * 0.9f}, {p.x + s * 0.1f, p.y - s * 0.95f}, {p.x + s * 0.05f, p.y - s * 1.1f}),
              Pen{INK, s * 0.09f, 0.2f, 0.1f, true, seed + 2});
}

void inkwell(Canvas& c, Point p, float s, uint32_t seed)
{
    std::vector<Point> w = {{p.x - s * 0.6f, p.y + s * 0.8f}, {p.x - s * 0.55f, p.y + s * 0.05f}, {p.x - s * 0.25f, p.y - s * 0.1f},
                            {p.x + s * 0.25f, p.y - s * 0.1f}, {p.x + s * 0.55f, p.y + s * 0.05f}, {p.x + s * 0.6f, p.y + s * 0.8f}};
    inkFill(c, w, INK);
    // The ink in the mouth is painted over the body, and the quill after it, so that the quill
    // seems to stand in the well.
    inkFill(c, ellipsePoints({p.x, p.y - s * 0.12f}, s * 0.25f, s * 0.08f), SEPIA);
    inkStroke(c, bezierPoints({p.x, p.y - s * 0.1f}, {p.x + s * 0.2f, p.y - s * 0.5f}, {p.x + s * 0.5f, p.y - s * 0.8f}, {p.x + s * 0.8f, p.y - s}),
              Pen{INK, s * 0.05f, 0.2f, 0.1f, true, seed});
    inkFill(c, limbPoints({p.x + s * 0.35f, p.y - s * 0.55f}, {p.x + s * 0.5f, p.y - s * 0.85f}, {p.x + s * 0.7f, p.y - s * 0.95f}, {p.x + s * 0.85f, p.y - s * 1.02f}, s * 0.28f, s * 0.02f), colourAlpha(SEPIA, 200));
    inkFill(c, blobPoints({p.x - s * 0.8f, p.y + s * 0.75f}, s * 0.12f, 0.3f, seed + 1), INK_RED);
}

void lantern(Canvas& c, Point p, float s, uint32_t seed)
{
    // The glow is translucent and goes down first; painted later it would tint the lantern itself.
    inkFill(c, circlePoints(p, s * 0.95f), colourAlpha(0xf2b94bffu, 70));
    std::vector<Point> l = ellipsePoints(p, s * 0.55f, s * 0.7f);
    inkFill(c, l, 0xd9439bffu);
    // The ribs bow outward by the same f that places their ends, so f = 0 is a straight middle
    // rib. The 5 added in the seed keeps the value positive for f = -0.3, since converting a
    // negative float to an unsigned integer is undefined. The outline follows the ribs and covers
    // their ends.
    for (float f : {-0.3f, 0.0f, 0.3f})
        inkStroke(c, bezierPoints({p.x + s * f * 0.5f, p.y - s * 0.68f}, {p.x + s * f * 1.6f, p.y - s * 0.3f}, {p.x + s * f * 1.6f, p.y + s * 0.3f}, {p.x + s * f * 0.5f, p.y + s * 0.68f}),
                  Pen{0x8a1f5fffu, s * 0.04f, 0.2f, 0.1f, false, seed + uint32_t(f * 10 + 5)});
    inkStroke(c, l, Pen{INK, s * 0.06f, 0.2f, 0.1f, false, seed}, true);
    // Sizes are cut to whole pixels here: at s = 19 the cap is 9 wide and 3 high. Below s = 6.25
    // the height would become 0 and the caps would vanish.
    inkFill(c, rectPoints({int(p.x - s * 0.25f), int(p.y - s * 0.85f), int(s * 0.5f), int(s * 0.16f)}), INK);
    inkFill(c, rectPoints({int(p.x - s * 0.25f), int(p.y + s * 0.7f), int(s * 0.5f), int(s * 0.16f)}), INK);
    inkLine(c, {p.x, p.y - s * 0.85f}, {p.x, p.y - s * 1.1f}, Pen{INK, s * 0.04f, 0.2f, 0.1f, false, seed + 9});
}

void manicule(Canvas& c, Point p, float s, uint32_t seed)
{
    // A pencil across, and the pointing hand of the margins.
    inkFill(c, limbPoints({p.x - s, p.y + s * 0.55f}, {p.x - s * 0.3f, p.y + s * 0.3f}, {p.x + s * 0.3f, p.y + s * 0.05f}, {p.x + s * 0.75f, p.y - s * 0.1f}, s * 0.2f, s * 0.2f), 0x8d8d92ffu);
    inkFill(c, {{p.x + s * 0.7f, p.y - s * 0.2f}, {p.x + s, p.y - s * 0.2f}, {p.x + s * 0.78f, p.y + s * 0.02f}}, INK);
    std::vector<Point> cuff = rectPoints({int(p.x - s * 0.85f), int(p.y - s * 0.7f), int(s * 0.35f), int(s * 0.45f)});
    inkFill(c, cuff, INK);
    inkFill(c, limbPoints({p.x - s * 0.5f, p.y - s * 0.48f}, {p.x - s * 0.1f, p.y - s * 0.55f}, {p.x + s * 0.3f, p.y - s * 0.5f}, {p.x + s * 0.7f, p.y - s * 0.5f}, s * 0.22f, s * 0.1f), PAPER_LIGHT);
    // The same eleven-point recipe as the fill above, repeated for the outline; change both
    // together or the line leaves the hand.
    inkStroke(c, limbPoints({p.x - s * 0.5f, p.y - s * 0.48f}, {p.x - s * 0.1f, p.y - s * 0.55f}, {p.x + s * 0.3f, p.y - s * 0.5f}, {p.x + s * 0.7f, p.y - s * 0.5f}, s * 0.22f, s * 0.1f),
              Pen{INK, s * 0.04f, 0.2f, 0.1f, false, seed}, true);
}

void needle(Canvas& c, Point p, float s, uint32_t seed)
{
    // A book's spine with its bands, and the needle's red thread through it.
    std::vector<Point> spine = rectPoints({int(p.x - s * 0.35f), int(p.y - s * 0.9f), int(s * 0.7f), int(s * 1.8f)});
    inkFill(c, spine, 0x8c2a1cffu);
    // The bands' seeds come from their heights: y of -0.55 gives 4 and 0.75 gives 17. The 10 added
    // keeps them positive, and the needle and thread use 20 and 21 to stay clear of them.
    for (float y : {-0.55f, -0.1f, 0.35f, 0.75f})
        inkLine(c, {p.x - s * 0.35f, p.y + s * y}, {p.x + s * 0.35f, p.y + s * y}, Pen{INK, s * 0.08f, 0.2f, 0.1f, false, seed + uint32_t(y * 10 + 10)});
    inkStroke(c, spine, Pen{INK, s * 0.05f, 0.2f, 0.1f, false, seed}, true);
    inkLine(c, {p.x - s * 0.9f, p.y + s * 0.8f}, {p.x + s * 0.9f, p.y - s * 0.8f}, Pen{0xd0d0d0ffu, s * 0.07f, 0.1f, 0.1f, true, seed + 20});
    // The thread starts at the needle's lower left end, so that point has to match the first one
    // of the line above.
    inkStroke(c, bezierPoints({p.x - s * 0.9f, p.y + s * 0.8f}, {p.x - s * 1.0f, p.y + s * 0.2f}, {p.x - s * 0.6f, p.y - s * 0.2f}, {p.x - s * 0.8f, p.y - s * 0.7f}),
              Pen{INK_RED, s * 0.04f, 0.2f, 0.2f, true, seed + 21});
}

void lastPage(Canvas& c, Point p, float s, uint32_t seed)
{
    // The lower right corner is cut from (0.6s, 0.5s) to (0.25s, 0.85s), which makes the page look
    // turned up there.
    std::vector<Point> page = {{p.x - s * 0.6f, p.y - s * 0.85f}, {p.x + s * 0.6f, p.y - s * 0.85f}, {p.x + s * 0.6f, p.y + s * 0.5f},
                               {p.x + s * 0.25f, p.y + s * 0.85f}, {p.x - s * 0.6f, p.y + s * 0.85f}};
    inkFill(c, page, PAPER_LIGHT);
    inkStroke(c, page, Pen{INK, s * 0.05f, 0.2f, 0.1f, false, seed}, true);
    // The lines step down by 0.22s, from 0.6s above p to 0.06s below it, and the last stops short
    // like the end of a paragraph. The lozenge begins at 0.15s, so a fifth line would run into it.
    for (int l = 0; l < 4; l++)
        inkLine(c, {p.x - s * 0.45f, p.y - s * (0.6f - 0.22f * l)}, {p.x + s * (l == 3 ? 0.05f : 0.45f), p.y - s * (0.6f - 0.22f * l)}, Pen{SEPIA, s * 0.04f, 0.3f, 0.1f, true, seed + 1 + uint32_t(l)});
    // The tailpiece that ends a book: a small red lozenge over a flourish.
    inkFill(c, {{p.x, p.y + s * 0.15f}, {p.x + s * 0.12f, p.y + s * 0.3f}, {p.x, p.y + s * 0.45f}, {p.x - s * 0.12f, p.y + s * 0.3f}}, INK_RED);
    inkStroke(c, bezierPoints({p.x - s * 0.4f, p.y + s * 0.55f}, {p.x - s * 0.1f, p.y + s * 0.7f}, {p.x + s * 0.1f, p.y + s * 0.4f}, {p.x + s * 0.4f, p.y + s * 0.55f}),
              Pen{INK, s * 0.04f, 0.3f, 0.1f, true, seed + 9});
}

void emblem(Canvas& c, int level, Point p, float s, uint32_t seed)
{
    // Levels 1 to 11 are the story and 12 to 16 the bonus levels, as drawBadge counts them. Level
    // 16 has no case of its own and takes the default, as would any number outside the range.
    switch (level) {
    case 1: daisy(c, p, s, seed); break;
    case 2: icicles(c, p, s, seed); break;
    case 3: thorns(c, p, s, seed); break;
    case 4: sawBlade(c, p, s, seed); break;
    case 5: cog(c, p, s, seed); break;
    case 6: reeds(c, p, s, seed); break;
    case 7: fortTower(c, p, s, seed); break;
    case 8: powderKeg(c, p, s, seed); break;
    case 9: bell(c, p, s, seed); break;
    case 10: farTower(c, p, s, seed); break;
    case 11: heart(c, p, s, seed); break;
    case 12: inkwell(c, p, s, seed); break;
    case 13: lantern(c, p, s, seed); break;
    case 14: manicule(c, p, s, seed); break;
    case 15: needle(c, p, s, seed); break;
    default: lastPage(c, p, s, seed); break;
    }
}

// ---- the kinds' tokens and rims ----

void hourglass(Canvas& c, Point p, float s, uint32_t colour, uint32_t seed)
{
    // One closed outline makes both bulbs: it pinches to 0.08s on each side of p, leaving a neck
    // 0.16s wide.
    std::vector<Point> g = {{p.x - s * 0.5f, p.y - s * 0.8f}, {p.x + s * 0.5f, p.y - s * 0.8f}, {p.x + s * 0.08f, p.y}, {p.x + s * 0.5f, p.y + s * 0.8f},
                            {p.x - s * 0.5f, p.y + s * 0.8f}, {p.x - s * 0.08f, p.y}};
    inkStroke(c, g, Pen{colour, s * 0.12f, 0.2f, 0.1f, false, seed}, true);
    inkFill(c, {{p.x - s * 0.3f, p.y + s * 0.75f}, {p.x + s * 0.3f, p.y + s * 0.75f}, {p.x, p.y + s * 0.35f}}, colour);
}

void pageStack(Canvas& c, Point p, float s, uint32_t colour, uint32_t seed)
{
    // Counting down paints the rear sheets first and the solid front one last. Each sheet further
    // back is moved right and up, so its edges show past the one before it.
    for (int k = 2; k >= 0; k--) {
        std::vector<Point> sheet = rectPoints({int(p.x - s * 0.45f + k * s * 0.15f), int(p.y - s * 0.6f - k * s * 0.12f), int(s * 0.8f), int(s * 1.1f)});
        inkFill(c, sheet, k ? colourAlpha(colour, 150) : colour);
    }
    (void)seed;
}

// The sockets are painted, not cut out, so `hole` has to be the colour lying behind the skull: the
// disc's red on a small token, paper on a large one.
void skull(Canvas& c, Point p, float s, uint32_t colour, uint32_t hole)
{
    inkFill(c, circlePoints({p.x, p.y - s * 0.1f}, s * 0.6f), colour);
    inkFill(c, rectPoints({int(p.x - s * 0.32f), int(p.y + s * 0.2f), int(s * 0.64f), int(s * 0.45f)}), colour);
    inkFill(c, circlePoints({p.x - s * 0.24f, p.y - s * 0.1f}, s * 0.15f), hole);
    inkFill(c, circlePoints({p.x + s * 0.24f, p.y - s * 0.1f}, s * 0.15f), hole);
    inkFill(c, {{p.x, p.y + s * 0.05f}, {p.x + s * 0.08f, p.y + s * 0.22f}, {p.x - s * 0.08f, p.y + s * 0.22f}}, hole);
}

void candle(Canvas& c, Point p, float s, uint32_t colour, uint32_t seed)
{
    inkFill(c, rectPoints({int(p.x - s * 0.2f), int(p.y - s * 0.2f), int(s * 0.4f), int(s * 0.95f)}), colour);
    // Its flame, still burning.
    std::vector<Point> flame = bezierPoints({p.x, p.y - s * 1.0f}, {p.x + s * 0.3f, p.y - s * 0.6f}, {p.x + s * 0.15f, p.y - s * 0.3f}, {p.x, p.y - s * 0.3f});
    // This half runs from the foot of the flame back up to the tip, continuing where the first
    // half ended. Reversed, the joined outline would cross itself.
    std::vector<Point> back = bezierPoints({p.x, p.y - s * 0.3f}, {p.x - s * 0.15f, p.y - s * 0.3f}, {p.x - s * 0.3f, p.y - s * 0.6f}, {p.x, p.y - s * 1.0f});
    flame.insert(flame.end(), back.begin(), back.end());
    inkFill(c, flame, colour);
    (void)seed;
}

// The kind's token: a small red disc with the kind's sign in paper, at a place on the medallion.
void token(Canvas& c, Slot slot, Point p, float s, uint32_t seed, bool large = false)
{
    const uint32_t disc = INK_RED, sign = PAPER_LIGHT;
    // A small token carries its own shadow, disc and edge. A large one has no disc, as it is drawn
    // straight on the medallion, so the sign itself takes the red below.
    if (!large) {
        inkFill(c, circlePoints({p.x + 1, p.y + 1.5f}, s), colourAlpha(INK, 90));
        inkFill(c, circlePoints(p, s), disc);
        inkStroke(c, circlePoints(p, s), Pen{DRIED_RED, 1.4f, 0.2f, 0.2f, false, seed}, true);
    }
    const uint32_t ink = large ? INK_RED : sign;
    // The signs are drawn at 0.72 of the disc so that they stay inside it. The bow's far corner is
    // at (k, 0.6k), about 1.17k from the centre, which is 0.84s.
    const float k = s * 0.72f;
    switch (slot) {
    case FINISHED: // a ribbon's bow
        inkFill(c, {{p.x, p.y}, {p.x - k, p.y - k * 0.6f}, {p.x - k, p.y + k * 0.6f}}, ink);
        inkFill(c, {{p.x, p.y}, {p.x + k, p.y - k * 0.6f}, {p.x + k, p.y + k * 0.6f}}, ink);
        inkFill(c, {{p.x - k * 0.2f, p.y}, {p.x - k * 0.5f, p.y + k}, {p.x - k * 0.1f, p.y + k * 0.8f}}, ink);
        inkFill(c, {{p.x + k * 0.2f, p.y}, {p.x + k * 0.5f, p.y + k}, {p.x + k * 0.1f, p.y + k * 0.8f}}, ink);
        break;
    case ALL_KILLS: skull(c, p, k, ink, large ? PAPER_LIGHT : disc); break;
    case ALL_PAGES: pageStack(c, p, k, ink, seed); break;
    case NO_DEATHS: candle(c, p, k, ink, seed); break;
    case RANK_A:
    case RANK_S: {
        TextStyle t;
        // A token of radius 12 asks for size 18; the floor of 16 takes over once s falls below
        // about 10.7.
        t.size = large ? 44.0f : std::max(16.0f, s * 1.5f);
        t.minSize = 16.0f;
        t.colour = ink;
        t.face = FACE_BOOK;
        // In the square the disc holds, so that all behind the letter is the disc.
        const int half = int(s * 0.7f);
        setTextByInk(c, {int(p.x) - half, int(p.y) - half, 2 * half, 2 * half}, slot == RANK_A ? "A" : "S", 0, t);
        break;
    }
    case TIME: hourglass(c, p, k, ink, seed); break;
    }
}

// The rim of a kind round a medallion of radius R.
void rim(Canvas& c, Slot slot, Point p, float R, uint32_t seed)
{
    switch (slot) {
    case FINISHED: // a laurel
        // Both branches start near the bottom and climb. The leaves go from 0.35 to 2.33 rad away
        // from it on each side, so the wreath has a small gap below and a wider one of about 1.6
        // rad at the top.
        for (float side : {-1.0f, 1.0f})
            for (int k = 0; k < 7; k++) {
                float a = TAU * 0.25f + side * (0.35f + 0.33f * k);
                Point q = polar(p, R - 6, a);
                inkFill(c, ellipsePoints(q, 4.5f, 2.0f, a + side * 1.1f), SEPIA);
            }
        break;
    case ALL_KILLS: // teeth
        for (int k = 0; k < 24; k++) {
            // The teeth point inward, from a base at R - 2 to a tip at R - 9. Each base spans 0.2
            // rad of the 0.262 between teeth, so they do not touch.
            float a = TAU * k / 24.0f;
            inkFill(c, {polar(p, R - 2, a - 0.1f), polar(p, R - 2, a + 0.1f), polar(p, R - 9, a)}, INK);
        }
        break;
    case ALL_PAGES: // a page's corners
        for (int k = 0; k < 4; k++) {
            // The extra eighth of a turn puts the squares on the diagonals. The lower right one
            // then lies under the small token, which drawBadge paints afterwards, so three stay
            // visible.
            float a = TAU * k / 4.0f + TAU / 8;
            Point q = polar(p, R - 7, a);
            inkFill(c, {{q.x - 5, q.y - 5}, {q.x + 5, q.y - 5}, {q.x + 5, q.y + 5}, {q.x - 5, q.y + 5}}, colourAlpha(SEPIA, 200));
        }
        break;
    case NO_DEATHS: // scallops
        // Circles of radius 3 centred at R - 5 reach from R - 8 to R - 2, which keeps them between
        // the medallion's two rings at R - 1 and R - 12.
        for (int k = 0; k < 16; k++)
            inkStroke(c, circlePoints(polar(p, R - 5, TAU * k / 16.0f), 3.0f), Pen{SEPIA, 1.0f, 0.2f, 0.1f, false, seed + uint32_t(k)}, true);
        break;
    case RANK_A: // studs
        for (int k = 0; k < 8; k++)
            inkFill(c, circlePoints(polar(p, R - 5, TAU * k / 8.0f), 2.6f), INK);
        break;
    case RANK_S: // rays
        for (int k = 0; k < 16; k++)
            inkLine(c, polar(p, R - 10, TAU * k / 16.0f), polar(p, R - 2, TAU * k / 16.0f), Pen{INK_RED, 2.0f, 0.2f, 0.1f, true, seed + uint32_t(k)});
        break;
    case TIME: // a clock's ticks
        // k % 3 is 0 at the quarters, which get ticks 8 long and thicker; the other eight are 4
        // long.
        for (int k = 0; k < 12; k++)
            inkLine(c, polar(p, R - (k % 3 ? 6 : 10), TAU * k / 12.0f), polar(p, R - 2, TAU * k / 12.0f), Pen{INK, k % 3 ? 1.2f : 2.2f, 0.2f, 0.1f, true, seed + uint32_t(k)});
        break;
    }
}

// A medallion: paper disc, double ring; `fill` the disc's colour.
void medallion(Canvas& c, Point p, float R, uint32_t fill, uint32_t ring, uint32_t seed)
{
    // The shadow lies a little right and down and is painted first, so the disc leaves just a
    // crescent of it showing.
    inkFill(c, circlePoints({p.x + 1.5f, p.y + 2}, R), colourAlpha(INK, 90));
    // The sheet is one unit larger than the disc on each side: R = 44 gives 90 by 90, placed at p
    // - 45. The round clip therefore never reaches the sheet's edge.
    Canvas paper = makeCanvas(int(2 * R) + 2, int(2 * R) + 2);
    drawPaper(paper, {0, 0, paper.width, paper.height}, seed, PaperLook{fill, 0.6f, 0.0f});
    // Clips in cairo can only be narrowed, so the round one has to be undone by the restore.
    // Otherwise rings and tokens drawn later would be cut to this disc. The restore brings back
    // whatever clip the caller had set, such as the atlas cell.
    cairo_save(c.cr);
    // Any path left over would be joined to the arc by a straight line and become part of the
    // clip, so the path is emptied first.
    cairo_new_path(c.cr);
    cairo_arc(c.cr, p.x, p.y, R, 0, TAU);
    cairo_clip(c.cr);
    cairo_set_source_surface(c.cr, paper.surface.get(), p.x - R - 1, p.y - R - 1);
    cairo_paint(c.cr);
    cairo_restore(c.cr);
    // The rings come after the paper and cover the edge of the clipped disc.
    inkStroke(c, circlePoints(p, R - 1), Pen{ring, 2.6f, 0.3f, 0.3f, false, seed + 1}, true);
    inkStroke(c, circlePoints(p, R - 12), Pen{colourAlpha(ring, 170), 1.0f, 0.2f, 0.2f, false, seed + 2}, true);
}

// ---- the feats ----

void stretchFigure(Canvas& c, Point feet, float h, float tilt, uint32_t colour)
{
    // Maps body coordinates to the canvas: x to the right and y up from the feet, in units of h,
    // turned by tilt about the feet. With tilt 0 and h = 48 the point (0, 1) is 48 above the feet.
    // With tilt 2.6 and h = 24 it lands about 12 left of and 21 below them, so the figure hangs
    // head down.
    auto at = [&](float x, float y) {
        return Point{feet.x + (x * std::cos(tilt) - y * std::sin(tilt)) * h, feet.y - (x * std::sin(tilt) + y * std::cos(tilt)) * h};
    };
    inkFill(c, limbPoints(at(-0.1f, 0), at(-0.08f, 0.3f), at(-0.05f, 0.5f), at(0, 0.62f), 0.06f * h, 0.09f * h), colour);
    inkFill(c, limbPoints(at(0.1f, 0), at(0.08f, 0.3f), at(0.05f, 0.5f), at(0, 0.62f), 0.06f * h, 0.09f * h), colour);
    // at() tilts with y upward while the ellipse is turned on a canvas whose y goes down, so the
    // angle changes sign to keep the trunk in line with the limbs.
    inkFill(c, ellipsePoints(at(0, 0.75f), 0.12f * h, 0.18f * h, -tilt), colour);
    inkFill(c, limbPoints(at(0.05f, 0.82f), at(0.3f, 0.9f), at(0.45f, 0.7f), at(0.55f, 0.55f), 0.05f * h, 0.03f * h), colour);
    inkFill(c, limbPoints(at(-0.05f, 0.82f), at(-0.3f, 0.9f), at(-0.45f, 0.7f), at(-0.55f, 0.55f), 0.05f * h, 0.03f * h), colour);
    // The head is centred at 1.0 with a radius of 0.1, so the whole figure is 1.1h tall; h = 48
    // needs nearly 53 units.
    inkFill(c, circlePoints(at(0, 1.0f), 0.1f * h), colour);
}

void ghostFigure(Canvas& c, Point p, float s, uint32_t seed)
{
    std::vector<Point> g = bezierPoints({p.x - s * 0.6f, p.y + s * 0.7f}, {p.x - s * 0.7f, p.y - s * 0.4f}, {p.x - s * 0.4f, p.y - s * 0.9f}, {p.x, p.y - s * 0.9f});
    std::vector<Point> r = bezierPoints({p.x, p.y - s * 0.9f}, {p.x + s * 0.4f, p.y - s * 0.9f}, {p.x + s * 0.7f, p.y - s * 0.4f}, {p.x + s * 0.6f, p.y + s * 0.7f});
    g.insert(g.end(), r.begin(), r.end());
    // The outline has come down the right side, so the ragged hem goes on from right to left, from
    // 0.45s to -0.75s, dipping to 0.8s and rising to 0.55s by turns. Closing the shape leads back
    // to the left foot.
    for (int k = 0; k < 5; k++)
        g.push_back({p.x + s * (0.6f - 0.3f * (k + 1)) + s * 0.15f, p.y + s * (k % 2 ? 0.55f : 0.8f)});
    inkFill(c, g, PAPER_LIGHT);
    inkHatch(c, g, 60.0f, s * 0.14f, Pen{colourAlpha(SEPIA, 150), 0.8f, 0.3f, 0.1f, true, seed});
    inkStroke(c, g, Pen{INK, 2.0f, 0.3f, 0.2f, false, seed + 1}, true);
    for (float side : {-1.0f, 1.0f}) {
        // The arms of the crosses are a fixed 4 units and do not scale. At s = 18 the eyes are 4.5
        // from the middle and just stay apart; below s = 16 they would run together.
        Point e = {p.x + side * s * 0.25f, p.y - s * 0.3f};
        inkLine(c, {e.x - 4, e.y - 4}, {e.x + 4, e.y + 4}, Pen{INK_RED, 2.2f, 0.2f, 0.1f, false, seed + 2});
        inkLine(c, {e.x + 4, e.y - 4}, {e.x - 4, e.y + 4}, Pen{INK_RED, 2.2f, 0.2f, 0.1f, false, seed + 3});
    }
}

void bomb(Canvas& c, Point p, float s, uint32_t seed)
{
    inkFill(c, circlePoints(p, s), INK);
    inkFill(c, circlePoints({p.x - s * 0.35f, p.y - s * 0.35f}, s * 0.2f), colourAlpha(PAPER_LIGHT, 140));
    inkFill(c, rectPoints({int(p.x + s * 0.45f), int(p.y - s * 1.05f), int(s * 0.4f), int(s * 0.35f)}), INK);
    inkStroke(c, bezierPoints({p.x + s * 0.65f, p.y - s * 1.05f}, {p.x + s * 0.7f, p.y - s * 1.5f}, {p.x + s * 1.1f, p.y - s * 1.3f}, {p.x + s * 1.2f, p.y - s * 1.6f}),
              Pen{SEPIA, 1.6f, 0.2f, 0.2f, true, seed});
    // The sparks sit on the fuse's end, (1.2s, -1.6s), repeated from the curve above. Their length
    // is a fixed 5 units whatever the size of the bomb.
    for (int k = 0; k < 5; k++)
        inkLine(c, {p.x + s * 1.2f, p.y - s * 1.6f}, polar({p.x + s * 1.2f, p.y - s * 1.6f}, 5, TAU * k / 5.0f), Pen{INK_RED, 1.4f, 0.2f, 0.1f, true, seed + 1 + uint32_t(k)});
}

void girlRunning(Canvas& c, Point feet, float h, bool sliding, uint32_t seed)
{
    // The same body coordinates as in stretchFigure, without the tilt: shares of h, y up from the
    // feet. She faces right, so what trails behind her has a negative x.
    auto at = [&](float x, float y) { return Point{feet.x + x * h, feet.y - y * h}; };
    if (sliding) {
        inkFill(c, limbPoints(at(-0.3f, 0.12f), at(0.0f, 0.1f), at(0.2f, 0.06f), at(0.45f, 0.05f), 0.07f * h, 0.05f * h), INK);
        inkFill(c, ellipsePoints(at(-0.3f, 0.22f), 0.16f * h, 0.1f * h, -0.3f), INK);
        inkFill(c, circlePoints(at(-0.45f, 0.36f), 0.08f * h), INK);
        inkFill(c, limbPoints(at(-0.45f, 0.32f), at(-0.6f, 0.4f), at(-0.75f, 0.35f), at(-0.9f, 0.42f), 0.05f * h, 0.015f * h), INK_RED);
        // Three puffs ahead of the feet, rising and shrinking: at h = 40 their radii are 1.6, 1.2
        // and 0.8. A fifth would have a radius of 0.
        for (int k = 0; k < 3; k++)
            inkFill(c, circlePoints(at(0.5f + 0.08f * k, 0.05f + 0.06f * k), (0.04f - 0.01f * k) * h), colourAlpha(SEPIA, 180));
        return;
    }
    inkFill(c, limbPoints(at(0, 0.45f), at(-0.1f, 0.3f), at(-0.25f, 0.15f), at(-0.35f, 0.05f), 0.06f * h, 0.04f * h), INK);
    inkFill(c, limbPoints(at(0, 0.45f), at(0.12f, 0.3f), at(0.2f, 0.15f), at(0.3f, 0.02f), 0.06f * h, 0.04f * h), INK);
    inkFill(c, ellipsePoints(at(0.03f, 0.62f), 0.1f * h, 0.2f * h, 0.3f), INK);
    inkFill(c, circlePoints(at(0.08f, 0.88f), 0.08f * h), INK);
    inkFill(c, limbPoints(at(0.0f, 0.78f), at(-0.2f, 0.85f), at(-0.35f, 0.75f), at(-0.55f, 0.82f), 0.05f * h, 0.015f * h), INK_RED);
    // The speed lines end at the same x behind her but start further back the lower they are, so
    // their lengths go 0.4h, 0.35h, 0.3h.
    for (int k = 0; k < 3; k++)
        inkLine(c, at(-0.5f - 0.05f * k, 0.55f - 0.15f * k), at(-0.9f, 0.55f - 0.15f * k), Pen{SEPIA, 1.4f, 0.2f, 0.2f, true, seed + uint32_t(k)});
}

void boot(Canvas& c, Point p, float s, uint32_t seed)
{
    std::vector<Point> b = {{p.x - s * 0.3f, p.y - s * 0.8f}, {p.x + s * 0.15f, p.y - s * 0.8f}, {p.x + s * 0.15f, p.y + s * 0.2f},
                            {p.x + s * 0.8f, p.y + s * 0.35f}, {p.x + s * 0.8f, p.y + s * 0.6f}, {p.x - s * 0.35f, p.y + s * 0.6f}};
    inkFill(c, b, INK);
    for (int k = 0; k < 3; k++)
        inkLine(c, {p.x + s * 0.95f, p.y + s * (0.1f + 0.25f * k)}, {p.x + s * 1.35f, p.y + s * (0.05f + 0.25f * k)}, Pen{INK_RED, 2.0f, 0.2f, 0.2f, true, seed + uint32_t(k)});
}

void spear(Canvas& c, Point a, Point b, uint32_t seed)
{
    inkLine(c, a, b, Pen{SEPIA, 3.0f, 0.2f, 0.2f, false, seed});
    // The shaft's direction is scaled to length 1 for the head below, so a and b must be different
    // points; equal ones would divide by zero.
    float dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
    dx /= l, dy /= l;
    // b is where the head begins, not the tip: the point is 14 units further on and the base 10
    // wide. The spear ending at (14, -14) thus has its tip near (24, -24), which callers must
    // allow for.
    inkFill(c, {{b.x + dx * 14, b.y + dy * 14}, {b.x - dy * 5, b.y + dx * 5}, {b.x + dy * 5, b.y - dx * 5}}, INK);
    inkFill(c, circlePoints({b.x + dx * 16, b.y + dy * 16}, 2.2f), INK_RED);
}

void chain(Canvas& c, Point p, float s, int links, uint32_t seed)
{
    for (int k = 0; k < links; k++) {
        // Subtracting half of links - 1 centres the row on p for odd and even counts alike. Three
        // links at s = 22 sit at -15.4, 0 and 15.4. A link is 0.9s long and the step 0.7s, so
        // neighbours overlap and look joined.
        Point q = {p.x + (k - (links - 1) * 0.5f) * s * 0.7f, p.y};
        inkStroke(c, ellipsePoints(q, s * 0.45f, s * 0.26f, k % 2 ? 0.0f : 0.0f), Pen{k % 2 ? INK_RED : INK, 3.0f, 0.2f, 0.2f, false, seed + uint32_t(k)}, true);
    }
}

void book(Canvas& c, Point p, float s, bool all, uint32_t seed)
{
    for (float side : {-1.0f, 1.0f}) {
        // side mirrors the leaf about the spine. The inner edge at p.x is the same for both, so
        // the two leaves meet without a gap.
        std::vector<Point> leaf = {{p.x, p.y - s * 0.5f}, {p.x + side * s, p.y - s * 0.65f}, {p.x + side * s, p.y + s * 0.45f}, {p.x, p.y + s * 0.6f}};
        inkFill(c, leaf, PAPER_LIGHT);
        inkStroke(c, leaf, Pen{INK, 2.0f, 0.2f, 0.2f, false, seed + (side > 0 ? 1u : 0u)}, true);
        for (int l = 0; l < 4; l++)
            inkLine(c, {p.x + side * s * 0.15f, p.y - s * (0.3f - 0.2f * l)}, {p.x + side * s * 0.85f, p.y - s * (0.4f - 0.2f * l)}, Pen{SEPIA, 1.0f, 0.3f, 0.2f, true, seed + 2 + uint32_t(l)});
    }
    inkFill(c, limbPoints({p.x + s * 0.1f, p.y - s * 0.5f}, {p.x + s * 0.15f, p.y}, {p.x + s * 0.1f, p.y + s * 0.5f}, {p.x + s * 0.2f, p.y + s * 1.0f}, 4.0f, 3.0f), INK_RED);
    if (all)
        for (int k = 0; k < 5; k++) {
            // Each line joins a point to the one two fifths of a turn on, which draws a five
            // pointed star with crossing strokes. The first goes from the top, at -90 degrees, to
            // 54 degrees at the lower right.
            float a = TAU * k / 5.0f - TAU / 4, b = a + TAU * 2 / 5.0f;
            inkLine(c, polar({p.x, p.y - s * 0.95f}, 7, a), polar({p.x, p.y - s * 0.95f}, 7, b), Pen{INK_RED, 1.6f, 0.2f, 0.1f, false, seed + 10 + uint32_t(k)});
        }
}

void feat(Canvas& c, int id, Point p, uint32_t seed)
{
    // Id 24 is missing because drawBadge handles it before it gets here. An id without a case
    // leaves the medallion bare.
    switch (id) {
    case 13: ghostFigure(c, {p.x + 8, p.y}, 18, seed); stretchFigure(c, {p.x - 14, p.y + 18}, 30, 0.0f, INK); break;
    case 14:
    case 15:
        stretchFigure(c, {p.x, p.y + 2}, 24, 2.6f, INK);
        // One jump arc for id 14, three for 15. Each further arc is narrower at its feet and has
        // higher controls, so they nest without lying on each other.
        for (int k = 0; k < (id == 14 ? 1 : 3); k++)
            inkStroke(c, bezierPoints({p.x - 24 + 6.0f * k, p.y + 22}, {p.x - 20, p.y - 10 - 5.0f * k}, {p.x + 20, p.y - 10 - 5.0f * k}, {p.x + 24 - 6.0f * k, p.y + 22}),
                      Pen{k ? INK_RED : SEPIA, 1.6f, 0.2f, 0.2f, true, seed + uint32_t(k)});
        break;
    case 16: boot(c, {p.x - 8, p.y}, 20, seed); break;
    case 17: spear(c, {p.x - 22, p.y + 22}, {p.x + 14, p.y - 14}, seed); break;
    case 18: spear(c, {p.x - 22, p.y + 22}, {p.x + 14, p.y - 14}, seed); spear(c, {p.x + 22, p.y + 22}, {p.x - 14, p.y - 14}, seed + 5); break;
    case 19: bomb(c, {p.x - 4, p.y + 6}, 14, seed); break;
    case 20: bomb(c, {p.x - 14, p.y + 8}, 11, seed); bomb(c, {p.x + 10, p.y + 10}, 11, seed + 9); break;
    case 21:
        bomb(c, {p.x - 18, p.y + 12}, 9, seed);
        bomb(c, {p.x + 2, p.y + 14}, 9, seed + 9);
        inkSplatter(c, {p.x + 16, p.y - 8}, 8, INK_RED, seed + 20);
        break;
    case 22: stretchFigure(c, {p.x, p.y + 24}, 48, 0.0f, INK); break;
    case 23: girlRunning(c, {p.x + 4, p.y + 18}, 40, true, seed); break;
    case 25: girlRunning(c, {p.x + 6, p.y + 24}, 46, false, seed); break;
    default: break;
    }
}

// The padlock of a badge not yet earned.
void padlock(Canvas& c, Point p)
{
    inkStroke(c, bezierPoints({p.x - 12, p.y}, {p.x - 12, p.y - 22}, {p.x + 12, p.y - 22}, {p.x + 12, p.y}), Pen{FADED_INK, 4.0f, 0.2f, 0.2f, false, 9001});
    // The body starts 2 units above the shackle's ends and is painted after it, so it hides them.
    // All sizes here are fixed, made for a medallion of radius 44.
    std::vector<Point> body = rectPoints({int(p.x) - 17, int(p.y) - 2, 34, 28});
    inkFill(c, body, FADED_INK);
    inkFill(c, circlePoints({p.x, p.y + 9}, 4), PAPER);
    inkFill(c, {{p.x - 2, p.y + 10}, {p.x + 2, p.y + 10}, {p.x + 3, p.y + 19}, {p.x - 3, p.y + 19}}, PAPER);
}

void drawBadge(Canvas& c, int id, AtlasRect r)
{
    // The disc takes 44 units to each side and its shadow reaches 45.5 right and 46 down of this
    // centre, so a cell has to hold that. badgeAtlasPicture repeats the centre and radius for the
    // locked badge; keep them equal, or a badge would shift when it is earned.
    const Point p = {r.x + 47.5f, r.y + 47.0f};
    const float R = 44.0f;
    // The seed depends on the id alone, so adding or moving other badges leaves a badge's wobble
    // and paper as they were. Id 28 starts from 11364.
    const uint32_t seed = 11000 + uint32_t(id) * 13;
    if (id >= 28 && id <= 104) { // a story level's seven
        // The ids run level by level, seven at a time. Id 61 is 33 past the first: 33 / 7 = 4
        // makes it level 5, and the remainder 5 is RANK_S. The last, 104, gives level 11 and TIME.
        const int level = (id - 28) / 7 + 1;
        const Slot slot = Slot((id - 28) % 7);
        medallion(c, p, R, PAPER_LIGHT, INK, seed);
        rim(c, slot, p, R, seed + 3);
        // The emblem moves a little up and left to leave room for the token. The token comes last,
        // as it overlaps rim and emblem and hangs about 3 units over the edge of the disc.
        emblem(c, level, {p.x - 3, p.y - 2}, 20.0f, seed + 4);
        token(c, slot, {p.x + 25, p.y + 25}, 12.0f, seed + 5);
    } else if (id >= 112 && id <= 146) { // a bonus level's seven, on darker paper with a red outer ring
        // The same division as above, but counted on from level 12: id 120 is 8 past the first, so
        // level 13 and ALL_KILLS, and 146 ends at level 16.
        const int level = (id - 112) / 7 + 12;
        const Slot slot = Slot((id - 112) % 7);
        medallion(c, p, R, 0xe6d2a8ffu, INK, seed);
        inkStroke(c, circlePoints(p, R - 4), Pen{INK_RED, 1.6f, 0.2f, 0.2f, false, seed + 9}, true);
        // The rim is drawn 3 units further in so that it clears the red ring at R - 4: marks that
        // start 2 inside their radius now begin at 39, just within the ring at 40.
        rim(c, slot, p, R - 3, seed + 3);
        emblem(c, level, {p.x - 3, p.y - 2}, 19.0f, seed + 4);
        token(c, slot, {p.x + 25, p.y + 25}, 12.0f, seed + 5);
    } else if (id >= 105 && id <= 111) { // a kind earned on every story level: its sign large, eleven dots round it
        const Slot slot = Slot(id - 105);
        medallion(c, p, R, PAPER_LIGHT, INK, seed);
        inkFill(c, circlePoints(p, 27), colourAlpha(INK_RED, 40));
        // The quarter turn taken off starts the dots at the top; with an odd number this keeps the
        // ring symmetrical left and right.
        for (int k = 0; k < 11; k++)
            inkFill(c, circlePoints(polar(p, R - 6, TAU * k / 11.0f - TAU / 4), 2.6f), INK_RED);
        token(c, slot, p, 26.0f, seed + 5, true);
    } else if (id >= 147 && id <= 156) { // a story level finished in either mode: a red seal
        // These ids cover levels 1 to 10, one badge each, so there is no remainder and no kind to
        // take from them.
        const int level = id - 146;
        InkRandom rnd = inkRandom(seed);
        std::vector<Point> wax = blobPoints(p, R - 2, 0.08f, seed);
        inkFill(c, movedPoints(wax, 1.5f, 2), colourAlpha(INK, 90));
        inkFill(c, wax, INK_RED);
        inkStroke(c, circlePoints(p, R - 11), Pen{DRIED_RED, 3.0f, 0.3f, 0.3f, false, seed + 1}, true);
        inkFill(c, circlePoints(p, R - 14), mixColour(INK_RED, PAPER_LIGHT, 0.12f));
        (void)randomUnit(rnd);
        // The paper disc gives the dark emblem a light ground inside the red wax. Its radius of 25
        // leaves room for parts that rise past the emblem's size, like the fort's flag at 1.25 *
        // 19 = 23.75.
        inkFill(c, circlePoints(p, 25), PAPER_LIGHT);
        emblem(c, level, p, 19.0f, seed + 4);
    } else if (id >= 7 && id <= 12) { // the combos: a chain and its count
        medallion(c, p, R, PAPER_LIGHT, INK, seed);
        // Ids 7 to 12 stand for 10, 20 ... 60, and the figure turns red from 40 up.
        const int count = (id - 6) * 10;
        // Every second badge adds a link: 3, 3, 4, 4, 5, 5. Five links span about 81 units, and
        // the disc is about 82 wide at 16 above its centre, so a sixth would not fit at this size.
        chain(c, {p.x, p.y - 16}, 22, 3 + (id - 7) / 2, seed + 3);
        TextStyle t;
        t.face = FACE_FIGURES;
        t.size = 30.0f;
        t.colour = id >= 10 ? INK_RED : INK;
        setText(c, {int(p.x) - 30, int(p.y) - 2, 60, 34}, "×" + std::to_string(count), 0, t);
    } else if (id == 24) { // untouched: a whole heart in a shield
        medallion(c, p, R, PAPER_LIGHT, INK, seed);
        // The shield is drawn before the heart, so the hatching stays behind it.
        std::vector<Point> shield = {{p.x - 24, p.y - 26}, {p.x + 24, p.y - 26}, {p.x + 22, p.y + 6}, {p.x, p.y + 30}, {p.x - 22, p.y + 6}};
        inkHatch(c, shield, 90.0f, 4.0f, Pen{SEPIA, 1.0f, 0.3f, 0.2f, true, seed + 1});
        inkStroke(c, shield, Pen{INK, 2.4f, 0.3f, 0.2f, false, seed + 2}, true);
        heart(c, {p.x, p.y - 2}, 14, seed + 3);
    } else if (id == 26 || id == 27) { // the lessons
        medallion(c, p, R, PAPER_LIGHT, INK, seed);
        book(c, {p.x, p.y + 6}, 24, id == 27, seed + 3);
    } else { // the feats of play
        medallion(c, p, R, PAPER_LIGHT, INK, seed);
        inkFill(c, circlePoints(p, 30), colourAlpha(SEPIA, 25));
        // Everything not caught by a range above ends here, so an id given a look of its own needs
        // its branch before this one.
        feat(c, id, p, seed + 3);
    }
}

} // namespace

Picture badgeAtlasPicture()
{
    // The canvas reaches just one pixel past the far corner of the locked badge, so that rectangle
    // has to stay the rightmost and lowest in the atlas. A cell placed beyond it would be cut off.
    Canvas c = makeCanvas(BADGE_LOCKED_RECT.x + BADGE_LOCKED_RECT.w + 1, BADGE_LOCKED_RECT.y + BADGE_LOCKED_RECT.h + 1);
    // The upper bound is the last id drawBadge knows; a new badge needs it raised here as well as
    // a branch there.
    for (int id = 0; id <= 156; id++) {
        const int cell = badgeCell(id);
        // A negative cell means the id has no place in the atlas, so it is passed over before a
        // rectangle is asked for.
        if (cell < 0)
            continue;
        const AtlasRect r = badgeCellRect(cell);
        // The clip keeps splatters, shadows and wide strokes from spilling into the neighbouring
        // cells. Since clips only ever shrink, each cell needs its own save and restore; without
        // them the second cell would be cut against the first and come out empty.
        cairo_save(c.cr);
        cairo_rectangle(c.cr, r.x, r.y, r.w, r.h);
        cairo_clip(c.cr);
        drawBadge(c, id, r);
        cairo_restore(c.cr);
    }
    // Not yet earned: a faded medallion and its padlock.
    const AtlasRect r = BADGE_LOCKED_RECT;
    const Point p = {r.x + 47.5f, r.y + 47.0f};
    // One locked picture serves every unearned badge. It is drawn after the loop, outside any
    // cell's clip, with a seed below the 11000 where the badges' own begin.
    medallion(c, p, 44.0f, PAPER, FADED_INK, 10000);
    padlock(c, {p.x, p.y - 2});
    return canvasPicture(c);
}
