// Each level's backdrop in its theme, in ink and wash: a sky or a far wall, then bands of distance, each nearer
// one darker and moving more with the camera, all paler than the rock and the figures in front of them; and a
// lighter set of the same scene for the low-effect setting.
#include "content/backdropkit.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace backdrop {

namespace {

// Builds the hill country back to front: the order of the vector is the order of drawing, so
// clouds cross in front of the sun and the hills stand in front of the clouds. The simple set
// keeps two layers, the sky and one SIMPLE_BAND of trees that also takes over the far tower. The
// painters capture by value because they are stored in the returned layers and run after this
// function's locals are gone.
std::vector<Layer> meadow(bool simple, uint32_t seed)
{
    // Dusk over the hills: the sun low and red, clouds, the far tower with its window lit, hedged hills, grass.
    const Palette p = {0xf3e6c6ff,
                       0xf1d6b0ff,
                       colourAlpha(SEPIA, 90),
                       0x8a7a6aff,
                       colourAlpha(SEPIA, 130),
                       0x6d6048ff,
                       colourAlpha(INK, 120),
                       0x5a5040ff,
                       0xc0392bff};
    std::vector<Layer> L;
    L.push_back({SKY,
                 [=](Canvas& c, AtlasRect r) {
                     skyWash(c, r, p.skyTop, p.skyFoot, seed);
                     inkFill(c, circlePoints({r.x + r.w * 0.72f, r.y + r.h * 0.52f}, 16), 0xf4c9a0ff);
                     inkStroke(c, circlePoints({r.x + r.w * 0.72f, r.y + r.h * 0.52f}, 16),
                               Pen{colourAlpha(SEPIA, 90), 0.8f, 0.3f, 0.2f, false, seed + 1}, true);
                     // The square's corners reach to 10000 so that it holds the whole slot
                     // wherever it lies in the atlas; what limits the strokes is the rectangle
                     // passed beside it, here the upper third of the sky.
                     bandHatch(c, {r.x, r.y, r.w, r.h / 3}, {{0, 0}, {1e4f, 0}, {1e4f, 1e4f}, {0, 1e4f}}, 8.0f, 6.0f,
                               Pen{colourAlpha(SEPIA, 40), 0.6f, 0.3f, 0.3f, true, seed + 2});
                 },
                 fixed(0, -360)});
    if (!simple) {
        // The glow is fixed like the sky, so it keeps its place beside the sun painted there. Its
        // position is in screen units while the sun's is a fraction of the slot, so moving one
        // means working out the other afresh. The strength given to light equals the high value
        // given to pulsing, as in the other pulsing lights here; change the two together.
        L.push_back({GLOW, [=](Canvas& c, AtlasRect r) { glow(c, r, 0xffc890ffu); },
                     light(pulsing(fixed(796, -48), 0.35f, 0.6f, 240, 120, 240, 120, 0), 0.6f), true});
        // The two clouds differ in speed and sideways depth, 0.12 and 0.02 against 0.08 and 0.03,
        // so they drift apart and do not travel as one shape.
        L.push_back({CLOUD_A,
                     [=](Canvas& c, AtlasRect r) { cloud(c, r, colourAlpha(SEPIA, 100), WASH_GREY, seed + 3); },
                     drifting(100, -300, 0.12f, 0.02f, 0.02f)});
        L.push_back({CLOUD_B, [=](Canvas& c, AtlasRect r) { cloud(c, r, colourAlpha(SEPIA, 80), WASH_GREY, seed + 4); },
                     drifting(900, -250, 0.08f, 0.03f, 0.02f)});
        L.push_back(
            {FAR,
             [=](Canvas& c, AtlasRect r) {
                 // LandLook is filled by position and takes the wash before the ink, the reverse
                 // of the Palette's order. Both are plain uint32_t, so swapping them would compile
                 // and merely draw wrong. The far land is given 0 for hatch spacing and angle; the
                 // nearer bands have real values there.
                 std::vector<Point> ridge = land(c, r, 44, 26, seed + 5, {p.farWash, p.farInk, 0.18f, 0, 0, 0.8f}, 2);
                 const float tx = r.x + r.w * 0.31f;
                 // The foot is set 2 below the ridge so that the tower stands in the ground and
                 // shows no gap where the land slopes under it.
                 farTower(c, {tx, ridgeY(ridge, tx, r) + 2}, 46, colourAlpha(SEPIA, 150), p.accent);
                 // The fade works on pixels already in the band, so it comes last; a thing drawn
                 // after it would keep a hard cut edge at the band's foot.
                 fade(c, r, 0.45f, 1.0f);
             },
             band(-200, 0.04f, 0.03f)});
    }
    // One painter serves both sets. With simple it goes to its own slot, repeats over 427, half of
    // BAND_W, and moves a little less with the camera; the counts inside drop with it, from nine
    // trees to five.
    L.push_back({simple ? SIMPLE_BAND : MID,
                 [=](Canvas& c, AtlasRect r) {
                     std::vector<Point> ridge =
                         land(c, r, 52, 30, seed + 6, {p.midWash, p.midInk, 0.26f, 5.0f, 65.0f, 1.0f}, 2);
                     // The generator is read in a fixed order, a place and then a height for each
                     // tree, so an extra draw in the loop would move the trees after it.
                     InkRandom rnd = inkRandom(seed + 7);
                     for (int k = 0; k < (simple ? 5 : 9); k++) {
                         // Each tree has its own cell of the band and stays in the middle 0.2 to
                         // 0.8 of it. For k = 2 of 9 that is between 2.2/9 and 2.8/9 of the width,
                         // so two neighbours are at least 0.4 of a cell apart.
                         float x = r.x + r.w * (float(k) + randomRange(rnd, 0.2f, 0.8f)) / (simple ? 5.0f : 9.0f);
                         float h = randomRange(rnd, 16, 28);
                         uint32_t s = seed + 20 + uint32_t(k);
                         // The height and the seed are settled before this call. The lambda runs
                         // for several offsets, and a tree cut by the band's edge joins up with
                         // its other half only if the copies are the same.
                         wrapped(c, r, [&](float off) {
                             tree(c, {x + off, ridgeY(ridge, x, r) + 3}, h, p.midInk, p.midWash, s);
                         });
                     }
                     // The far tower usually stands in the FAR band, which the simple set does not
                     // have, so it is put on this ridge before the fade.
                     if (simple) {
                         const float tx = r.x + r.w * 0.4f;
                         farTower(c, {tx, ridgeY(ridge, tx, r) + 2}, 44, colourAlpha(SEPIA, 150), p.accent);
                     }
                     fade(c, r, 0.55f, 1.0f);
                 },
                 band(simple ? -150 : -130, simple ? 0.12f : 0.14f, 0.08f, simple ? 427 : BAND_W)});
    if (!simple)
        L.push_back(
            {NEAR,
             [=](Canvas& c, AtlasRect r) {
                 // The nearest land asks for three waves at the lowest instead of two and rises by
                 // 14 at most, so it reads as low uneven ground with closer hatching and a heavier
                 // line than the hills behind.
                 std::vector<Point> ridge =
                     land(c, r, 40, 14, seed + 8, {p.nearWash, p.nearInk, 0.3f, 3.5f, 75.0f, 1.2f}, 3);
                 InkRandom rnd = inkRandom(seed + 9);
                 for (int k = 0; k < 34; k++) {
                     float x = r.x + r.w * (float(k) + randomRange(rnd, 0, 1)) / 34.0f;
                     uint32_t s = seed + 40 + uint32_t(k);
                     float h = randomRange(rnd, 6, 12);
                     // This marks k = 2, 7, 12, 17, 22, 27 and 32, seven of the 34 tufts. The
                     // choice hangs on k and takes nothing from the generator, so changing it
                     // leaves the grass where it is.
                     bool flower = k % 5 == 2;
                     wrapped(c, r, [&](float off) {
                         // The ground is looked up at x, not at x + off: the copies are one tuft,
                         // and must stand at one height on either side of the seam.
                         float g = ridgeY(ridge, x, r) + 2;
                         grass(c, x + off, g, h, p.nearInk, s);
                         if (flower)
                             inkFill(c, circlePoints({x + off + 1, g - h - 1}, 1.4f), colourAlpha(INK_RED, 170));
                     });
                 }
                 fade(c, r, 0.5f, 1.0f);
             },
             band(60, 0.3f, 0.18f)});
    return L;
}

// Stacks the ice scene from the wall outwards: columns, a glint, the hanging roof, crystals on a
// ridge, and low ground nearest. The simple set is the wall and the crystals alone. The roof comes
// before the crystal band and moves at half its pace, 0.1 against 0.2, so it hangs behind the
// crystals.
std::vector<Layer> caves(bool simple, uint32_t seed)
{
    // Caves of ice: a cold far wall, icicles hanging, columns and crystals of ice, glints of light in them.
    const Palette p = {0xdde5e6ff,
                       0xe8ecebff,
                       colourAlpha(0x3c5a6aff, 90),
                       0x7d98a6ff,
                       colourAlpha(0x2c4a5aff, 130),
                       0x6a8898ff,
                       colourAlpha(0x1d2c38ff, 140),
                       0x58788aff,
                       0xeaf6ffff};
    std::vector<Layer> L;
    L.push_back({SKY,
                 [=](Canvas& c, AtlasRect r) {
                     skyWash(c, r, p.skyTop, p.skyFoot, seed);
                     // The hatching is steep, 100 degrees from the horizontal, so the wall seems
                     // to run downwards; the outsize square leaves its limits to r.
                     bandHatch(c, r, {{0, 0}, {1e4f, 0}, {1e4f, 1e4f}, {0, 1e4f}}, 100.0f, 9.0f,
                               Pen{colourAlpha(0x3c5a6aff, 28), 0.6f, 0.3f, 0.4f, true, seed + 1});
                 },
                 fixed(0, -360)});
    // A helper for rows of ice columns. The FAR painter copies it along with the palette, so it
    // lives as long as the layer does. One generator seeded from s places the columns, and each
    // column's own strokes take seeds counted from s + k.
    auto columns = [=](Canvas& c, AtlasRect r, int count, uint32_t ink, uint32_t wash, float opacity, uint32_t s) {
        InkRandom rnd = inkRandom(s);
        for (int k = 0; k < count; k++) {
            float x = r.x + r.w * (float(k) + randomRange(rnd, 0.2f, 0.8f)) / float(count);
            // The tip lies somewhere in the upper 0.4 of the band. The half width and the tip are
            // two draws in this order, made before the wrapping so that the copies match.
            float w = randomRange(rnd, 5, 12), top = r.y + randomRange(rnd, 0.0f, 0.4f) * r.h;
            uint32_t ks = s + uint32_t(k);
            wrapped(c, r, [&](float off) {
                // Five points run from the left foot over the tip to the right foot. The shoulders
                // lie 6 and 8 below the tip and at -0.4 and +0.5 of the half width, which keeps
                // the column from looking like a plain spike.
                std::vector<Point> col = {{x + off - w, float(r.y + r.h)},
                                          {x + off - w * 0.4f, top + 6},
                                          {x + off, top},
                                          {x + off + w * 0.5f, top + 8},
                                          {x + off + w, float(r.y + r.h)}};
                // The paper goes down first, since the wash is thin (0.2 for the far row) and
                // would let the wall and earlier columns show through. The bright line lies over
                // the wash, and the outline comes last so that it covers the edges of both.
                inkFill(c, col, PAPER_LIGHT);
                flatWash(c, col, wash, opacity, ks);
                inkLine(c, {x + off - w * 0.2f, top + 10}, {x + off - w * 0.5f, float(r.y + r.h)},
                        Pen{colourAlpha(0xffffffff, 160), 1.0f, 0.3f, 0.3f, true, ks + 3});
                inkStroke(c, col, Pen{ink, 0.8f, 0.3f, 0.3f, false, ks + 1}, true);
            });
        }
    };
    if (!simple) {
        L.push_back({FAR,
                     [=](Canvas& c, AtlasRect r) {
                         columns(c, r, 12, p.farInk, p.farWash, 0.2f, seed + 6);
                         fade(c, r, 0.55f, 1.0f);
                     },
                     band(-220, 0.06f, 0.05f)});
        // The glint has the same depth as the column band, 0.06 and 0.05, so it stays with the ice
        // as the camera moves. It repeats every 420 where the columns repeat every 854, and its
        // low value of 0 lets it go out completely between pulses.
        L.push_back({GLOW, [=](Canvas& c, AtlasRect r) { glow(c, r, 0xd8f0ffffu); },
                     light(pulsing(band(-150, 0.06f, 0.05f, 420), 0.0f, 0.25f, 50, 10, 70, 120, 30), 0.25f), true});
        L.push_back({TOP,
                     [=](Canvas& c, AtlasRect r) {
                         // The roof is land turned over: passing true to landUnder takes the body
                         // from the ridge up to the band's top instead of down to its foot. The
                         // line itself is stroked alone, so no ink runs along the top edge of the
                         // band.
                         std::vector<Point> roof = ridgeLine(r, 22, 14, seed + 2, 3);
                         std::vector<Point> body = landUnder(r, roof, true);
                         inkFill(c, body, PAPER_LIGHT);
                         flatWash(c, body, p.farWash, 0.25f, seed + 3);
                         inkStroke(c, roof, Pen{p.farInk, 0.8f, 0.3f, 0.3f, false, seed + 4});
                         hangingPoints(c, {r.x, r.y, r.w, r.h}, 40, 18, 60, 3.0f, p.midInk, 0xeef5f7ff, seed + 5);
                         // Here the fade runs upwards, from opaque at 0.6 of the height to gone at
                         // -0.05. That end lies just above the band, so the topmost row keeps a
                         // trace of the roof and does not vanish.
                         fade(c, r, 0.6f, -0.05f);
                     },
                     band(-360, 0.1f, 0.1f)});
    }
    L.push_back({simple ? SIMPLE_BAND : MID,
                 [=](Canvas& c, AtlasRect r) {
                     std::vector<Point> ridge =
                         land(c, r, 70, 22, seed + 7, {p.midWash, p.midInk, 0.22f, 5.0f, 110.0f, 1.0f}, 2);
                     InkRandom rnd = inkRandom(seed + 8);
                     for (int k = 0; k < (simple ? 6 : 11); k++) {
                         // Unlike the columns, a crystal may stand anywhere in its cell, so
                         // neighbours can touch and form clusters; each is 14 to 36 high and 3 to
                         // 6 to either side.
                         float x = r.x + r.w * (float(k) + randomRange(rnd, 0, 1)) / (simple ? 6.0f : 11.0f);
                         float h = randomRange(rnd, 14, 36), w = randomRange(rnd, 3, 6);
                         uint32_t s = seed + 30 + uint32_t(k);
                         wrapped(c, r, [&](float off) {
                             // The crystal is rooted 4 below the ridge, so its flat base is sunk
                             // in the ground and does not float over a slope.
                             float g = ridgeY(ridge, x, r) + 4;
                             // The shard has two tops, the left one at the full height and the
                             // right one at 0.8 of it. With h = 30 they are 30 and 24 above the
                             // foot, which gives the slanted face of a broken crystal.
                             std::vector<Point> shard = {{x + off - w, g},
                                                         {x + off - w * 0.2f, g - h},
                                                         {x + off + w * 0.3f, g - h * 0.8f},
                                                         {x + off + w, g}};
                             inkFill(c, shard, 0xf2f8f9ff);
                             flatWash(c, shard, p.midWash, 0.28f, s);
                             inkLine(c, {x + off - w * 0.1f, g - h * 0.9f}, {x + off, g},
                                     Pen{p.midInk, 0.6f, 0.3f, 0.1f, true, s + 1});
                             inkStroke(c, shard, Pen{p.midInk, 0.9f, 0.3f, 0.2f, false, s + 2}, true);
                         });
                     }
                     fade(c, r, 0.6f, 1.0f);
                 },
                 band(simple ? -150 : -110, simple ? 0.15f : 0.2f, 0.12f, simple ? 427 : BAND_W)});
    if (!simple)
        L.push_back({NEAR,
                     [=](Canvas& c, AtlasRect r) {
                         // The ridge that land returns is not kept, as nothing stands on this
                         // band.
                         land(c, r, 30, 12, seed + 9, {p.nearWash, p.nearInk, 0.28f, 4.0f, 70.0f, 1.2f}, 4);
                         fade(c, r, 0.4f, 1.0f);
                     },
                     band(90, 0.35f, 0.2f)});
    return L;
}

// Puts the wood together in depth: rows of trunks, drifting mist, thorn trees, brambles, and vines
// hung in front of them all. The vines are pushed last and have the greatest depth, 0.4, so they
// pass quickest before the eye. The simple set is the sky and the thorn trees.
std::vector<Layer> forest(bool simple, uint32_t seed)
{
    // The thorn wood: pale trunks in rows into the mist, nearer twisted trees armed with thorns, brambles.
    const Palette p = {0xe9e6cfff,
                       0xe3e2c6ff,
                       colourAlpha(0x4a5040ff, 70),
                       0x7a8068ff,
                       colourAlpha(0x3a3c2cff, 120),
                       0x5c6048ff,
                       colourAlpha(INK, 130),
                       0x4a4a38ff,
                       0xc0392bff};
    std::vector<Layer> L;
    L.push_back({SKY, [=](Canvas& c, AtlasRect r) { skyWash(c, r, p.skyTop, p.skyFoot, seed); }, fixed(0, -360)});
    // A helper for trunks that run the full height of the band. wmin and wmax bound the half
    // width, and op is the strength of the wash laid over the paper fill.
    auto trunks = [=](Canvas& c, AtlasRect r, int count, uint32_t ink, uint32_t wash, float op, float wmin, float wmax,
                      uint32_t s) {
        InkRandom rnd = inkRandom(s);
        for (int k = 0; k < count; k++) {
            float x = r.x + r.w * (float(k) + randomRange(rnd, 0.1f, 0.9f)) / float(count),
                  w = randomRange(rnd, wmin, wmax);
            float lean = randomRange(rnd, -3, 3);
            uint32_t ks = s + uint32_t(k);
            wrapped(c, r, [&](float off) {
                // The trunk is a leaning strip: the foot stays at x while the top is shifted by up
                // to 3 either way and narrowed to 0.8 of the width. Its ends lie on the band's top
                // and foot, so both are left for the fades to hide.
                std::vector<Point> t = {{x + off - w, float(r.y + r.h)},
                                        {x + off - w * 0.8f + lean, float(r.y)},
                                        {x + off + w * 0.8f + lean, float(r.y)},
                                        {x + off + w, float(r.y + r.h)}};
                inkFill(c, t, PAPER);
                flatWash(c, t, wash, op, ks);
                // The hatched shape is the trunk moved to the right by 0.6 of its half width,
                // which leaves the left side bare and puts the shade on one side.
                inkHatch(c, movedPoints(t, w * 0.6f, 0), 80.0f, 2.2f, Pen{ink, 0.5f, 0.3f, 0.2f, true, ks + 1});
                inkStroke(c, t, Pen{ink, 0.8f, 0.3f, 0.4f, false, ks + 2}, true);
                for (int b = 0; b < 2; b++) {
                    float by = r.y + r.h * randomRange(rnd, 0.15f, 0.6f), side = b == 0 ? -1.0f : 1.0f;
                    inkLine(c, {x + off + side * w * 0.7f, by}, {x + off + side * (w + 10), by - 8},
                            Pen{ink, 1.0f, 0.3f, 0.3f, true, ks + 5});
                }
            });
        }
    };
    if (!simple) {
        L.push_back({FAR,
                     [=](Canvas& c, AtlasRect r) {
                         trunks(c, r, 16, p.farInk, p.farWash, 0.14f, 2.5f, 5.0f, seed + 1);
                         // Two fades are needed because the trunks are cut at both ends. This one
                         // clears the foot from the middle down and the next clears the top from a
                         // quarter up; between 0.25 and 0.5 the trunks keep their full tone.
                         fade(c, r, 0.5f, 1.0f);
                         fade(c, r, 0.25f, -0.1f);
                     },
                     band(-250, 0.05f, 0.04f)});
        // The pulse is put round the drifting record, so the mist does both at once. One round of
        // opacity takes 200 + 100 + 200 + 100 = 600 steps, and it sinks to half but not to
        // nothing.
        L.push_back({MIST, [=](Canvas& c, AtlasRect r) { mist(c, r, 0xf4f1e0ffu, seed + 2); },
                     pulsing(drifting(0, -40, 0.2f, 0.05f, 0.04f), 0.5f, 1.0f, 200, 100, 200, 100, 0)});
    }
    L.push_back(
        {simple ? SIMPLE_BAND : MID,
         [=](Canvas& c, AtlasRect r) {
             // The land is nearly level, 100 down and rising by 10 at most, which leaves the
             // band's height above it for trees of 80 to 110.
             std::vector<Point> ridge = land(c, r, 100, 10, seed + 3, {p.midWash, p.midInk, 0.2f, 0, 0, 1.0f}, 2);
             InkRandom rnd = inkRandom(seed + 4);
             for (int k = 0; k < (simple ? 4 : 7); k++) {
                 float x = r.x + r.w * (float(k) + randomRange(rnd, 0.2f, 0.8f)) / (simple ? 4.0f : 7.0f);
                 float h = randomRange(rnd, 80, 110);
                 uint32_t s = seed + 40 + uint32_t(k);
                 wrapped(c, r, [&](float off) {
                     // The ink's own alpha of 120 is replaced by 80, so the big trees are paler
                     // than the ridge they stand on and do not compete with the figures in front.
                     bareTree(c, {x + off, ridgeY(ridge, x, r) + 4}, h, colourAlpha(p.midInk, 80), true, s);
                 });
             }
             fade(c, r, 0.8f, 1.0f);
         },
         band(simple ? -200 : -180, simple ? 0.15f : 0.18f, 0.1f, simple ? 427 : BAND_W)});
    if (!simple) {
        L.push_back(
            {NEAR,
             [=](Canvas& c, AtlasRect r) {
                 std::vector<Point> ridge =
                     land(c, r, 50, 20, seed + 5, {p.nearWash, p.nearInk, 0.26f, 4.0f, 60.0f, 1.2f}, 3);
                 InkRandom rnd = inkRandom(seed + 6);
                 for (int k = 0; k < 14; k++) {
                     float x = r.x + r.w * (float(k) + randomRange(rnd, 0, 1)) / 14.0f;
                     uint32_t s = seed + 60 + uint32_t(k);
                     wrapped(c, r, [&](float off) {
                         bareTree(c, {x + off, ridgeY(ridge, x, r) + 4}, randomRange(rnd, 14, 24), p.nearInk, true, s);
                     });
                 }
                 fade(c, r, 0.6f, 1.0f);
             },
             band(80, 0.32f, 0.18f)});
        L.push_back({TOP,
                     [=](Canvas& c, AtlasRect r) {
                         InkRandom rnd = inkRandom(seed + 7);
                         for (int k = 0; k < 10; k++) {
                             float x = r.x + r.w * (float(k) + randomRange(rnd, 0, 1)) / 10.0f,
                                   len = randomRange(rnd, 30, 75);
                             uint32_t s = seed + 80 + uint32_t(k);
                             wrapped(c, r, [&](float off) {
                                 // The two middle points pull the vine 8 to the right and then 8
                                 // to the left, so it hangs in a shallow S and ends 2 to the right
                                 // of where it began.
                                 std::vector<Point> vine =
                                     bezierPoints({x + off, float(r.y)}, {x + off + 8, r.y + len * 0.3f},
                                                  {x + off - 8, r.y + len * 0.7f}, {x + off + 2, r.y + len});
                                 inkStroke(c, vine, Pen{p.nearInk, 1.1f, 0.3f, 0.2f, true, s});
                                 // Thorns sit on every fourth point from the third and change
                                 // sides: i = 3 gives 3 and points right, i = 7 gives 7 and points
                                 // left, i = 11 gives 3 again. The test on i + 1 keeps a thorn off
                                 // the last point, the vine's tip.
                                 for (size_t i = 3; i + 1 < vine.size(); i += 4)
                                     inkLine(c, vine[i], {vine[i].x + (i % 8 < 4 ? 3.0f : -3.0f), vine[i].y - 1.5f},
                                             Pen{p.nearInk, 0.6f, 0.2f, 0.0f, true, s + uint32_t(i)});
                             });
                         }
                         fade(c, r, 0.5f, 1.0f);
                     },
                     band(-360, 0.4f, 0.2f)});
    }
    return L;
}

// The common frame of the open-air themes: sky, two clouds if asked for, far land, middle land,
// near land. The callers put their own things on the ridges through farThings and midThings. They
// also insert layers by position, so the order here is something they rely on: with clouds FAR is
// at index 3, without them at index 1. The painters' captures copy the palette and both callbacks,
// although these come in by reference.
std::vector<Layer> genericLand(bool simple, uint32_t seed, const Palette& p,
                               const std::function<void(Canvas&, AtlasRect, std::vector<Point>&)>& farThings,
                               const std::function<void(Canvas&, AtlasRect, std::vector<Point>&)>& midThings,
                               bool clouds)
{
    std::vector<Layer> L;
    L.push_back({SKY, [=](Canvas& c, AtlasRect r) { skyWash(c, r, p.skyTop, p.skyFoot, seed); }, fixed(0, -360)});
    // The clouds need both conditions; a simple set has none even when the caller asks for them.
    if (!simple && clouds) {
        L.push_back({CLOUD_A, [=](Canvas& c, AtlasRect r) { cloud(c, r, colourAlpha(SEPIA, 90), WASH_GREY, seed + 3); },
                     drifting(300, -310, 0.1f, 0.02f, 0.02f)});
        L.push_back({CLOUD_B, [=](Canvas& c, AtlasRect r) { cloud(c, r, colourAlpha(SEPIA, 70), WASH_GREY, seed + 4); },
                     drifting(1100, -270, 0.06f, 0.03f, 0.02f)});
    }
    if (!simple)
        L.push_back(
            {FAR,
             [=](Canvas& c, AtlasRect r) {
                 std::vector<Point> ridge = land(c, r, 50, 24, seed + 5, {p.farWash, p.farInk, 0.16f, 0, 0, 0.8f}, 2);
                 // The callback runs between the land and the fade, so what it draws stands on the
                 // finished ground and is faded with it at the foot.
                 farThings(c, r, ridge);
                 fade(c, r, 0.5f, 1.0f);
             },
             band(-210, 0.05f, 0.03f)});
    L.push_back({simple ? SIMPLE_BAND : MID,
                 [=](Canvas& c, AtlasRect r) {
                     std::vector<Point> ridge =
                         land(c, r, 80, 18, seed + 6, {p.midWash, p.midInk, 0.22f, 5.0f, 65.0f, 1.0f}, 2);
                     // In the simple set this is the one callback that is run, so whatever a theme
                     // must show in both sets belongs in midThings.
                     midThings(c, r, ridge);
                     fade(c, r, 0.75f, 1.0f);
                 },
                 band(simple ? -190 : -170, simple ? 0.14f : 0.18f, 0.1f, simple ? 427 : BAND_W)});
    if (!simple)
        L.push_back({NEAR,
                     [=](Canvas& c, AtlasRect r) {
                         land(c, r, 36, 12, seed + 8, {p.nearWash, p.nearInk, 0.28f, 3.5f, 70.0f, 1.2f}, 3);
                         fade(c, r, 0.45f, 1.0f);
                     },
                     band(70, 0.32f, 0.18f)});
    return L;
}

// Things placed along a band's ridge, each drawn wrapped.
void along(Canvas& c, AtlasRect r, const std::vector<Point>& ridge, int count, uint32_t seed,
           const std::function<void(Canvas&, Point, float, uint32_t)>& draw)
{
    // Shares the band out into count cells and hands draw the foot, a size factor and a seed for
    // each thing. The place and the size come from one generator and the thing's own seed from its
    // number, so a draw that uses more random values does not move its neighbours.
    InkRandom rnd = inkRandom(seed);
    for (int k = 0; k < count; k++) {
        // The place stays within 0.15 to 0.85 of its cell: with ten things, number 3 falls between
        // 0.315 and 0.385 of the width. The size factor of 0.7 to 1.3 multiplies the height that
        // the caller has in mind.
        float x = r.x + r.w * (float(k) + randomRange(rnd, 0.15f, 0.85f)) / float(count),
              size = randomRange(rnd, 0.7f, 1.3f);
        uint32_t s = seed + 100 + uint32_t(k);
        // The foot's x is shifted by the offset but its height is read at the unshifted x, so the
        // copies agree. The 3 added sinks the foot into the ground. What draw is given differs
        // between copies in x alone.
        wrapped(c, r, [&](float off) { draw(c, {x + off, ridgeY(ridge, x, r) + 3}, size, s); });
    }
}

// Hangs its scenery on genericLand: small pines on the far ridge, the mill and taller pines on the
// middle one, with steam slipped in between the two. The lambdas capture by value, as the layers
// keep copies of them.
std::vector<Layer> sawmill(bool simple, uint32_t seed)
{
    const Palette p = {0xf1e4c4ff,
                       0xeadcbcff,
                       colourAlpha(SEPIA, 90),
                       0x86765eff,
                       colourAlpha(SEPIA, 140),
                       0x6d5a40ff,
                       colourAlpha(INK, 120),
                       0x5a4a36ff,
                       0xc0392bff};
    // The factor from along makes these pines 12.6 to 23.4 high, against 18.2 to 33.8 for those of
    // the middle band, so the far ones look farther off.
    auto farThings = [=](Canvas& c, AtlasRect r, std::vector<Point>& ridge) {
        along(c, r, ridge, 10, seed + 10,
              [=](Canvas& c2, Point f, float s, uint32_t ks) { pine(c2, f, 18 * s, p.farInk, p.farWash, ks); });
    };
    auto midThings = [=](Canvas& c, AtlasRect r, std::vector<Point>& ridge) {
        // The mill: a barn of boards, its wheel turning in the race, a saw blade hung by the door; log piles.
        const float mx = r.x + r.w * 0.3f, g = ridgeY(ridge, mx, r) + 4;
        wrapped(c, r, [&](float off) {
            const float x = mx + off;
            std::vector<Point> barn = {{x - 40, g}, {x - 40, g - 40}, {x - 5, g - 64}, {x + 32, g - 40}, {x + 32, g}};
            // The paper hides the ridge behind the barn; without it the land's ink would show
            // through the thin wash. Hatching at 90 degrees stands for upright boards, and the
            // door is filled over it.
            inkFill(c, barn, PAPER);
            flatWash(c, barn, p.midWash, 0.2f, seed + 20);
            inkHatch(c, barn, 90.0f, 3.0f, Pen{colourAlpha(p.midInk, 90), 0.6f, 0.3f, 0.3f, true, seed + 21});
            inkStroke(c, barn, Pen{p.midInk, 1.0f, 0.3f, 0.3f, false, seed + 22}, true);
            inkFill(c, rectPoints({int(x - 12), int(g - 22), 12, 22}), colourAlpha(p.midInk, 160));
            // Both wheels are drawn by gear: the mill wheel with radius 20 and 12 broad teeth,
            // half of it past the wall at x + 32, and the saw blade with radius 7 and 16 fine
            // teeth in a grey of its own.
            gear(c, {x + 44, g - 18}, 20, 12, p.midInk, p.midWash, 0.15f, 0.1f, seed + 23);
            gear(c, {x - 22, g - 34}, 7, 16, p.midInk, 0x9a9aa0ff, 0.3f, 0.0f, seed + 24);
            // The three logs lie at x + 90, 99 and 108. The middle one has k % 2 = 1 and is raised
            // by 8, so it rests on the other two.
            for (int k = 0; k < 3; k++)
                inkFill(c, ellipsePoints({x + 90 + 9 * float(k), g - 4 - 8 * float(k % 2)}, 4.5f, 4.5f),
                        colourAlpha(p.midInk, 150));
        });
        along(c, r, ridge, 7, seed + 30, [=](Canvas& c2, Point f, float s, uint32_t ks) {
            // Keeps pines out of the mill's part of the band. A wrapped copy may lie a whole width
            // to the left, and fmod keeps the sign of its argument, so r.w is added first; the
            // copies then give one answer. At 854 wide the logs end near 256 + 112 = 368 and pines
            // begin past 384.
            if (std::fmod(f.x - r.x + r.w, float(r.w)) > r.w * 0.45f)
                pine(c2, f, 26 * s, p.midInk, p.midWash, ks);
        });
    };
    // The last argument asks for clouds, and the insertion below counts on it.
    std::vector<Layer> L = genericLand(simple, seed, p, farThings, midThings, true);
    // The full set comes back as SKY, CLOUD_A, CLOUD_B, FAR, MID, NEAR, so index 4 puts the steam
    // behind the mill and before the far land. The simple set has two layers, and begin() + 4
    // would lie beyond its end.
    if (!simple)
        L.insert(L.begin() + 4,
                 {MIST, [=](Canvas& c, AtlasRect r) { mist(c, r, 0xf7f0e0ffu, seed + 40); },
                  drifting(0, -150, 0.3f, 0.05f, 0.04f)});
    return L;
}

// Layers the works from the back: wall, dial, great wheels, pendulum, smaller wheels, chains. The
// pendulum is pushed between the two rows of wheels and has a depth between theirs, 0.1 against
// 0.05 and 0.2. The simple set keeps the wall and one row of small wheels.
std::vector<Layer> clockworks(bool simple, uint32_t seed)
{
    // Inside a clock: brass-dim walls, great wheels behind smaller ones, a pendulum swinging.
    const Palette p = {0xeadfc2ff,
                       0xe2d2b0ff,
                       colourAlpha(0x6a5030ff, 80),
                       0x9a8058ff,
                       colourAlpha(0x5a4020ff, 130),
                       0x8a6a40ff,
                       colourAlpha(INK, 130),
                       0x6a5030ff,
                       0xd8a040ff};
    std::vector<Layer> L;
    L.push_back({SKY,
                 [=](Canvas& c, AtlasRect r) {
                     skyWash(c, r, p.skyTop, p.skyFoot, seed);
                     // One huge wheel is part of the wall itself, at alpha 40 and a wash of 0.05,
                     // so even the simple set has something large behind its wheels.
                     gear(c, {r.x + r.w * 0.3f, r.y + r.h * 0.45f}, 95, 44, colourAlpha(p.farInk, 40), p.farWash, 0.05f,
                          0.0f, seed + 1);
                 },
                 fixed(0, -360)});
    // A row of wheels on shafts, used for the far and the middle band with different sizes. Place,
    // height, radius and turn are drawn before the wrapping, so a wheel cut by the seam has its
    // teeth in the same position on both sides.
    auto gears = [=](Canvas& c, AtlasRect r, int count, float rmin, float rmax, uint32_t ink, uint32_t wash, float op,
                     uint32_t s) {
        InkRandom rnd = inkRandom(s);
        for (int k = 0; k < count; k++) {
            float x = r.x + r.w * (float(k) + randomRange(rnd, 0.2f, 0.8f)) / float(count),
                  y = r.y + r.h * randomRange(rnd, 0.3f, 0.7f);
            float rad = randomRange(rnd, rmin, rmax), turn = randomRange(rnd, 0, 1);
            // The teeth grow with the radius so that their size stays alike: radius 12 has 8 + 4 =
            // 12 teeth, 26 has 16 and 40 has 21.
            int teeth = 8 + int(rad / 3);
            uint32_t ks = s + uint32_t(k);
            wrapped(c, r, [&](float off) {
                // The shaft runs from the wheel's centre to the band's foot and is drawn first, so
                // the wheel lies over its upper end.
                inkLine(c, {x + off, y}, {x + off, float(r.y + r.h)}, Pen{ink, 2.0f, 0.2f, 0.2f, false, ks + 7});
                gear(c, {x + off, y}, rad, teeth, ink, wash, op, turn, ks);
            });
        }
    };
    if (!simple) // the clock's face, seen from behind through its works: the dial, its hours and its hands
        L.push_back(
            {MOTIF_B,
             [=](Canvas& c, AtlasRect r) {
                 // The dial is measured from the slot's height, with a radius of 0.46 of it, so
                 // the outer ring stays 0.04 of the height clear of the top and the foot.
                 const Point o = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
                 const float R = r.h * 0.46f;
                 inkFill(c, circlePoints(o, R), 0xf2e8ceffu);
                 flatWash(c, circlePoints(o, R), p.farWash, 0.12f, seed + 50);
                 inkStroke(c, circlePoints(o, R), Pen{p.farInk, 1.6f, 0.2f, 0.2f, false, seed + 51}, true);
                 inkStroke(c, circlePoints(o, R * 0.86f), Pen{p.farInk, 0.7f, 0.2f, 0.2f, false, seed + 52}, true);
                 for (int k = 0; k < 60; k++) {
                     // Sixty marks, with each fifth one longer and heavier. They end on the inner
                     // ring at 0.86 of the radius and begin at 0.74 for the hours or 0.82 for the
                     // minutes, so the two must be changed with that ring.
                     const float a = TAU * float(k) / 60.0f, inner = k % 5 == 0 ? 0.74f : 0.82f;
                     inkLine(c, {o.x + std::cos(a) * R * inner, o.y + std::sin(a) * R * inner},
                             {o.x + std::cos(a) * R * 0.86f, o.y + std::sin(a) * R * 0.86f},
                             Pen{p.farInk, k % 5 == 0 ? 1.4f : 0.6f, 0.1f, 0.0f, false, seed + 53});
                 }
                 // The first two points are both the centre, so the hand leaves it without a bend
                 // of its own there and curves slightly further on. It thins from 3 to 1 and
                 // reaches about 0.54 of the radius; the other hand, thinner, reaches about 0.65.
                 inkFill(
                     c,
                     limbPoints(o, o, {o.x - R * 0.2f, o.y - R * 0.3f}, {o.x - R * 0.3f, o.y - R * 0.45f}, 3.0f, 1.0f),
                     p.farInk);
                 inkFill(
                     c,
                     limbPoints(o, o, {o.x + R * 0.3f, o.y + R * 0.1f}, {o.x + R * 0.62f, o.y + R * 0.2f}, 2.2f, 0.8f),
                     p.farInk);
                 inkFill(c, circlePoints(o, 3.0f), p.farInk);
             },
             [] {
                 // band has no parameter for x, so the record is built in a lambda called on the
                 // spot and given its x afterwards. The repeat of 1100 is wider than BAND_W, and
                 // the small depth of 0.03 holds the dial almost still.
                 ParallaxElementRecord e = band(-350, 0.03f, 0.02f, 1100);
                 e.x = 620;
                 return e;
             }()});
    if (!simple) {
        L.push_back({FAR,
                     [=](Canvas& c, AtlasRect r) {
                         // The far wheels are the great ones, 22 to 40 in radius against 12 to 26
                         // nearer, so here size tells of the machine and paleness of the distance.
                         gears(c, r, 6, 22, 40, p.farInk, p.farWash, 0.12f, seed + 2);
                         fade(c, r, 0.75f, 1.0f);
                     },
                     band(-220, 0.05f, 0.04f)});
        L.push_back({MOTIF_A,
                     [=](Canvas& c, AtlasRect r) {
                         // The picture is of a pendulum at rest, hanging straight down; its motion
                         // comes from tx and scrollX in the record below. The bob has radius 16
                         // and is centred at 0.82 of the height, so the slot must be about 90 high
                         // or more to hold it.
                         const Point pivot = {r.x + r.w * 0.5f, float(r.y + 2)}, bob = {pivot.x, r.y + r.h * 0.82f};
                         inkLine(c, pivot, bob, Pen{p.midInk, 1.6f, 0.1f, 0.1f, false, seed + 3});
                         std::vector<Point> disc = circlePoints(bob, 16);
                         inkFill(c, disc, 0xd9c08aff);
                         inkHatch(c, movedPoints(circlePoints(bob, 12), 4, 2), 45.0f, 2.0f,
                                  Pen{p.midInk, 0.5f, 0.2f, 0.1f, true, seed + 4});
                         inkStroke(c, disc, Pen{p.midInk, 1.1f, 0.2f, 0.2f, false, seed + 5}, true);
                     },
                     [] {
                         ParallaxElementRecord e = band(-360, 0.1f, 0.06f, 500);
                         e.x = 500;
                         // A rate of 1/150 a step makes one swing 150 steps, which is the two and
                         // a half seconds at sixty steps a second.
                         e.tx = 1.0f / 150.0f; // a swing in two and a half seconds, to and fro
                         e.scrollX = 36.0f;
                         return e;
                     }()});
    }
    L.push_back({simple ? SIMPLE_BAND : MID,
                 [=](Canvas& c, AtlasRect r) {
                     gears(c, r, simple ? 4 : 7, 12, 26, p.midInk, p.midWash, 0.2f, seed + 6);
                     fade(c, r, 0.8f, 1.0f);
                 },
                 band(simple ? -160 : -120, simple ? 0.14f : 0.2f, 0.1f, simple ? 427 : BAND_W)});
    if (!simple)
        L.push_back(
            {TOP,
             [=](Canvas& c, AtlasRect r) {
                 InkRandom rnd = inkRandom(seed + 7);
                 for (int k = 0; k < 7; k++) {
                     float x = r.x + r.w * (float(k) + randomRange(rnd, 0, 1)) / 7.0f, len = randomRange(rnd, 40, 78);
                     wrapped(c, r, [&](float off) {
                         // Links 4.5 apart are seen by turns from the front and from the edge. At
                         // y = 0 the test gives 0 and the half width is 1.4, at 4.5 it gives 1 and
                         // 0.6, and at 9 it is 2 - 2 = 0 and wide again.
                         for (float y = 0; y < len; y += 4.5f)
                             inkStroke(c,
                                       ellipsePoints({x + off, r.y + y},
                                                     y / 4.5f - std::floor(y / 9.0f) * 2 < 1 ? 1.4f : 0.6f, 2.6f),
                                       Pen{p.nearInk, 0.7f, 0.2f, 0.1f, false, uint32_t(k) + seed}, true);
                     });
                 }
             },
             band(-360, 0.3f, 0.2f)});
    return L;
}

// Builds on genericLand without clouds, then works a low light and a bank of mist into the full
// set and lays a second bank in front of everything. Water, dead trees and reeds are drawn through
// midThings, so the simple set has them too.
std::vector<Layer> marsh(bool simple, uint32_t seed)
{
    const Palette p = {0xe7e6d2ff,
                       0xe9e4c8ff,
                       colourAlpha(0x4a5040ff, 80),
                       0x7a8068ff,
                       colourAlpha(0x3a3c2cff, 130),
                       0x5c6048ff,
                       colourAlpha(INK, 130),
                       0x4a4a38ff,
                       0xc0392bff};
    auto farThings = [=](Canvas& c, AtlasRect r, std::vector<Point>& ridge) {
        along(c, r, ridge, 14, seed + 10,
              [=](Canvas& c2, Point f, float s, uint32_t ks) { tree(c2, f, 12 * s, p.farInk, p.farWash, ks); });
    };
    auto midThings = [=](Canvas& c, AtlasRect r, std::vector<Point>& ridge) {
        // Still water in lines, dead trees standing in it, reeds.
        for (int k = 0; k < 6; k++) {
            // The lines lie from 84 to 109 below the band's top. The middle land of genericLand is
            // 80 down at its lowest, so the water stays under the ridge; raising the one means
            // looking at the other.
            float y = r.y + 84 + 5.0f * float(k);
            // Each line is a strip 2 high, hatched at a slant of 2 degrees with strokes 30 apart,
            // which breaks it into dashes like light on still water. Its seed changes with k so
            // that the lines do not break at the same places.
            bandHatch(c, {r.x, int(y), r.w, 2}, {{0, 0}, {1e5f, 0}, {1e5f, 1e5f}, {0, 1e5f}}, 2.0f, 30.0f,
                      Pen{colourAlpha(p.midInk, 80), 0.6f, 0.3f, 0.2f, true, seed + 20 + uint32_t(k)});
        }
        // Three passes use the same ridge with different seeds, so trees and reeds fall
        // independently. The reeds come second and may stand in front of a trunk. The trees' alpha
        // is set to 160, above the 130 of the middle ink.
        along(c, r, ridge, 4, seed + 30, [=](Canvas& c2, Point f, float s, uint32_t ks) {
            bareTree(c2, f, 60 * s, colourAlpha(p.midInk, 160), false, ks);
        });
        along(c, r, ridge, 16, seed + 40,
              [=](Canvas& c2, Point f, float s, uint32_t ks) { reeds(c2, f.x, f.y, 16 * s, p.midInk, ks); });
    };
    std::vector<Layer> L = genericLand(simple, seed, p, farThings, midThings, false);
    // These steps hang on the order SKY, FAR, MID, NEAR, which is what genericLand returns when
    // clouds are off. The simple set is too short for them.
    if (!simple) {
        L.insert(
            L.begin() + 1,
            {GLOW, [=](Canvas& c, AtlasRect r) { glow(c, r, 0xfff0c0ffu); }, light(fixed(300, -160), 0.35f), true});
        // The glow has just been put in at index 1, so the list is SKY, GLOW, FAR, MID, NEAR and
        // index 3 falls between the far and the middle land. begin() is asked for again because
        // insert makes earlier iterators invalid.
        L.insert(L.begin() + 3,
                 {MIST, [=](Canvas& c, AtlasRect r) { mist(c, r, 0xf2f2e4ffu, seed + 50); },
                  pulsing(drifting(0, -120, 0.25f, 0.06f, 0.04f), 0.4f, 1.0f, 180, 60, 180, 60, 0)});
        // This shares the picture of the MIST slot painted for the layer above, so its painter
        // draws nothing. It differs in its record: it drifts the other way, has the depth of the
        // NEAR band, and its phase of 90 keeps the two banks from thickening together.
        L.push_back({MIST, [](Canvas&, AtlasRect) {},
                     pulsing(drifting(400, 10, -0.35f, 0.32f, 0.18f), 0.3f, 0.9f, 150, 60, 150, 60, 90)});
    }
    return L;
}

// Sets two curtain walls one behind the other, the farther on a hill, with a row of stakes
// nearest. The same walls helper draws both, and the simple set keeps the nearer one alone.
std::vector<Layer> fort(bool simple, uint32_t seed)
{
    const Palette p = {0xf0e4c8ff,
                       0xe8dcc0ff,
                       colourAlpha(SEPIA, 90),
                       0x84786aff,
                       colourAlpha(SEPIA, 140),
                       0x6a5e50ff,
                       colourAlpha(INK, 120),
                       0x5a5044ff,
                       0xc0392bff};
    // Here top is a height in the atlas, counted with r.y, while height only sets how far the
    // towers rise above it, by 0.6 of its value.
    auto walls = [=](Canvas& c, AtlasRect r, float top, float height, uint32_t ink, uint32_t wash, float op,
                     uint32_t s) {
        // A curtain wall with merlons and towers along it, stones in courses.
        std::vector<Point> wall;
        // The outline goes along the band in steps of this width, two points to a step, which
        // makes flat tops with upright sides between them.
        const float step = float(r.w) / 61.0f;
        wall.push_back({float(r.x), float(r.y + r.h) + 2});
        for (int k = 0; k <= 61; k++) {
            float x = r.x + step * float(k);
            // Towers are three steps wide, at k = 12 to 14, 27 to 29, 42 to 44 and 57 to 59. The
            // loop that hangs the flags starts at 12 and steps by 15 to meet them, so the two must
            // change together.
            bool tower = k % 15 >= 12;
            // Even steps are 3 higher and form the merlons. For the far wall, with top at 52 and
            // height 30, k = 12 gives 52 - 18 - 3 = 31, k = 13 gives 34, and an odd step between
            // the towers gives 52.
            float y = top - (tower ? height * 0.6f : 0) - (k % 2 == 0 ? 3.0f : 0.0f);
            wall.push_back({x, y});
            wall.push_back({x + step, y});
        }
        wall.push_back({float(r.x + r.w), float(r.y + r.h) + 2});
        inkFill(c, wall, PAPER);
        flatWash(c, wall, wash, op, s);
        // The courses are drawn through bandHatch so that the wall's outline can cut them off
        // beside the towers and merlons. A strip is 1 high and the spacing 400, which leaves room
        // for a single line in it; the seed taken from y makes the courses differ.
        for (float y = top + 6; y < r.y + r.h; y += 6)
            bandHatch(c, {r.x, int(y), r.w, 1}, wall, 0.0f, 400.0f,
                      Pen{colourAlpha(ink, 70), 0.5f, 0.3f, 0.3f, true, s + uint32_t(y)});
        bandHatch(c, r, wall, 90.0f, 9.0f, Pen{colourAlpha(ink, 60), 0.5f, 0.2f, 0.2f, true, s + 3});
        // The first and last points are the corners below the band's foot. Leaving them out inks
        // the skyline alone; with them, a line would run down the band's edges and show at the
        // seam.
        inkStroke(c, std::vector<Point>(wall.begin() + 1, wall.end() - 1), Pen{ink, 0.9f, 0.3f, 0.3f, false, s + 1});
        for (int k = 12; k < 61; k += 15) {
            // The middle of a tower is a step and a half from where it begins. The pole starts 3
            // above the tower's plain top, level with a merlon, and the pennant hangs from its
            // upper end.
            float x = r.x + step * (float(k) + 1.5f);
            inkLine(c, {x, top - height * 0.6f - 3}, {x, top - height * 0.6f - 20},
                    Pen{ink, 0.8f, 0.1f, 0.1f, false, s + 5});
            inkFill(c,
                    {{x, top - height * 0.6f - 20}, {x + 10, top - height * 0.6f - 17}, {x, top - height * 0.6f - 14}},
                    colourAlpha(INK_RED, 140));
            // The opening stands with its foot on the level of the wall's walk, which is inside
            // the raised part of the tower.
            inkFill(c, archPoints({x, top}, 5, 9), colourAlpha(ink, 170));
        }
    };
    std::vector<Layer> L;
    L.push_back({SKY, [=](Canvas& c, AtlasRect r) { skyWash(c, r, p.skyTop, p.skyFoot, seed); }, fixed(0, -360)});
    if (!simple) {
        L.push_back({CLOUD_A, [=](Canvas& c, AtlasRect r) { cloud(c, r, colourAlpha(SEPIA, 90), WASH_GREY, seed + 3); },
                     drifting(200, -320, 0.1f, 0.02f, 0.02f)});
        L.push_back({FAR,
                     [=](Canvas& c, AtlasRect r) {
                         land(c, r, 70, 30, seed + 4, {p.farWash, p.farInk, 0.16f, 0, 0, 0.8f}, 2);
                         // The wall is drawn over the hill and is filled with paper first, so the
                         // hill shows above the battlements and not through them.
                         walls(c, r, r.y + 52.0f, 30, p.farInk, p.farWash, 0.12f, seed + 5);
                         fade(c, r, 0.6f, 1.0f);
                     },
                     band(-220, 0.05f, 0.03f)});
    }
    L.push_back({simple ? SIMPLE_BAND : MID,
                 [=](Canvas& c, AtlasRect r) {
                     walls(c, r, r.y + 60.0f, 40, p.midInk, p.midWash, 0.2f, seed + 6);
                     fade(c, r, 0.75f, 1.0f);
                 },
                 band(simple ? -180 : -150, simple ? 0.14f : 0.2f, 0.1f, simple ? 427 : BAND_W)});
    if (!simple)
        L.push_back({NEAR,
                     [=](Canvas& c, AtlasRect r) {
                         std::vector<Point> ridge =
                             land(c, r, 40, 10, seed + 8, {p.nearWash, p.nearInk, 0.28f, 3.5f, 70.0f, 1.2f}, 3);
                         along(c, r, ridge, 12, seed + 9, [=](Canvas& c2, Point f, float s, uint32_t ks) {
                             // Four stakes stand 3 apart, and the odd ones are 3 shorter, so the
                             // fence has a ragged top. The strokes lean by 1, and the size factor
                             // changes the height but not the spacing.
                             for (int k = 0; k < 4; k++)
                                 inkLine(c2, {f.x + 3.0f * float(k), f.y},
                                         {f.x + 3.0f * float(k) + 1, f.y - 14 * s + float(k % 2) * 3},
                                         Pen{p.nearInk, 1.6f, 0.2f, 0.2f, false, ks + uint32_t(k)});
                         });
                         fade(c, r, 0.5f, 1.0f);
                     },
                     band(60, 0.32f, 0.18f)});
    return L;
}

// An underground or indoor scene: a wall for a sky, a row of things far, nearer ones, things hanging, lights.
std::vector<Layer> indoor(bool simple, uint32_t seed, const Palette& p,
                          const std::function<void(Canvas&, AtlasRect)>& wall,
                          const std::function<void(Canvas&, AtlasRect, uint32_t, uint32_t, float, bool)>& row,
                          const std::function<void(Canvas&, AtlasRect)>& top, uint32_t lightColour,
                          ParallaxElementRecord lights)
{
    // The result is SKY, FAR, GLOW, MID, TOP, less whatever is not asked for; themes that insert a
    // layer at index 1 put it straight on the wall. The light comes before the middle row, so that
    // row stands dark against it. The simple set is the wall and one row.
    std::vector<Layer> L;
    L.push_back({SKY,
                 [=](Canvas& c, AtlasRect r) {
                     skyWash(c, r, p.skyTop, p.skyFoot, seed);
                     // wall may be passed as nullptr, which makes an empty std::function; calling
                     // that would throw, so it is tested here, as top is further down.
                     if (wall)
                         wall(c, r);
                 },
                 fixed(0, -360)});
    if (!simple)
        L.push_back({FAR,
                     [=](Canvas& c, AtlasRect r) {
                         // The last argument tells row that it is drawing the far band. The same
                         // callback is asked for both bands and must choose its own counts and
                         // sizes by it, as colours and opacity are all it is handed besides.
                         row(c, r, p.farInk, p.farWash, 0.14f, true);
                         fade(c, r, 0.7f, 1.0f);
                     },
                     band(-230, 0.06f, 0.04f)});
    // A light colour of 0 means no light, and lights is then not looked at.
    if (!simple && lightColour)
        L.push_back({GLOW, [=](Canvas& c, AtlasRect r) { glow(c, r, lightColour); }, lights, true});
    L.push_back({simple ? SIMPLE_BAND : MID,
                 [=](Canvas& c, AtlasRect r) {
                     // The simple set comes through here with far false, so it gets the nearer
                     // form of the row with its details.
                     row(c, r, p.midInk, p.midWash, 0.22f, false);
                     fade(c, r, 0.8f, 1.0f);
                 },
                 band(simple ? -180 : -150, simple ? 0.14f : 0.2f, 0.1f, simple ? 427 : BAND_W)});
    if (!simple && top)
        L.push_back({TOP, [=](Canvas& c, AtlasRect r) { top(c, r); }, band(-360, 0.3f, 0.2f)});
    return L;
}

// Gives indoor a timbered row, a hatched rock wall and a lamplight that flickers with the nearer
// band. Nothing is hung from above, so top is nullptr.
std::vector<Layer> mine(bool simple, uint32_t seed)
{
    const Palette p = {0xe4dac4ff,
                       0xd8ccb2ff,
                       colourAlpha(0x5a4630ff, 90),
                       0x7a6a56ff,
                       colourAlpha(0x4a3620ff, 140),
                       0x6a5640ff,
                       colourAlpha(INK, 130),
                       0x5a4a36ff,
                       0xf0c060ff};
    // The frames are spaced evenly and nothing is drawn at random but the wobble of the pen, so
    // the two bands differ by count and size alone. Heights are measured up from foot, the level
    // of the rail.
    auto row = [=](Canvas& c, AtlasRect r, uint32_t ink, uint32_t wash, float op, bool far) {
        // Timber frames holding the rock up, a rail along the floor, kegs of powder stacked by the posts.
        const int count = far ? 9 : 6;
        const float h = far ? 70 : 95, w = far ? 50 : 80;
        const float foot = r.y + (far ? 95.0f : 118.0f);
        for (int k = 0; k < count; k++) {
            float x = r.x + r.w * (float(k) + 0.5f) / float(count);
            wrapped(c, r, [&](float off) {
                // The fills of the posts and the beam come before their outlines, so the beam's
                // fill cannot wipe out the ink of the posts. The tone is mixed into the paper's
                // colour in place of a thin wash; the far row takes 0.14 * 2 = 0.28 of the wash
                // and the near one 0.44.
                for (float side : {-0.5f, 0.5f})
                    inkFill(c, rectPoints({int(x + off + side * w - 2.5f), int(foot - h), 5, int(h)}),
                            mixColour(PAPER, wash, op * 2.0f));
                inkFill(c, rectPoints({int(x + off - w * 0.5f - 5), int(foot - h - 4), int(w + 10), 6}),
                        mixColour(PAPER, wash, op * 2.2f));
                for (float side : {-0.5f, 0.5f})
                    inkStroke(c, rectPoints({int(x + off + side * w - 2.5f), int(foot - h), 5, int(h)}),
                              Pen{ink, 0.7f, 0.3f, 0.3f, false, seed + uint32_t(k)}, true);
                inkStroke(c, rectPoints({int(x + off - w * 0.5f - 5), int(foot - h - 4), int(w + 10), 6}),
                          Pen{ink, 0.8f, 0.3f, 0.3f, false, seed + 9 + uint32_t(k)}, true);
                // A short brace slopes from the left post up to the beam.
                inkLine(c, {x + off - w * 0.5f, foot - h + 14}, {x + off - w * 0.5f + 12, foot - h + 2},
                        Pen{ink, 1.2f, 0.2f, 0.2f, false, seed + 3});
                if (!far && k % 2 == 0)
                    for (int b = 0; b < 3; b++) {
                        // Integer arithmetic stacks the kegs: b = 0 and 1 stand on the floor at 12
                        // and 21 from the frame's middle, and b = 2 has b / 2 = 1, so it sits 11
                        // higher above the first.
                        std::vector<Point> keg = ellipsePoints(
                            {x + off + 12 + 9.0f * float(b % 2), foot - 6 - 11.0f * float(b / 2)}, 4.5f, 5.5f);
                        inkFill(c, keg, mixColour(PAPER, wash, 0.4f));
                        inkStroke(c, keg, Pen{ink, 0.7f, 0.2f, 0.2f, false, seed + 20 + uint32_t(b)}, true);
                        // The hoop is measured from the outline's first point and runs 9 to the
                        // left, the keg's full width at a radius of 4.5. It fits as long as that
                        // point is the right-hand end of the ellipse.
                        inkLine(c, {keg[0].x - 9, keg[0].y - 2}, {keg[0].x, keg[0].y - 2},
                                Pen{ink, 0.5f, 0.1f, 0.1f, false, 3});
                    }
                if (!far)
                    lantern(c, {x + off, foot - h + 4}, 10, ink, 0xf6dc9cff);
            });
        }
        inkLine(c, {float(r.x), foot}, {float(r.x + r.w), foot}, Pen{ink, 1.0f, 0.2f, 0.3f, false, seed + 40});
        inkLine(c, {float(r.x), foot + 4}, {float(r.x + r.w), foot + 4}, Pen{ink, 1.0f, 0.2f, 0.3f, false, seed + 41});
        // The sleepers are 12 apart and counted by whole division, so a band 854 wide has 71 of
        // them, the last at 840. They slant a little and cross both rails, which lie at foot and 4
        // below it.
        for (int k = 0; k < r.w / 12; k++)
            inkLine(c, {r.x + 12.0f * float(k), foot - 1}, {r.x + 12.0f * float(k) - 2, foot + 6},
                    Pen{colourAlpha(ink, 90), 0.8f, 0.1f, 0.1f, false, 2});
    };
    auto wall = [=](Canvas& c, AtlasRect r) {
        bandHatch(c, r, {{0, 0}, {1e4f, 0}, {1e4f, 1e4f}, {0, 1e4f}}, 35.0f, 10.0f,
                  Pen{colourAlpha(p.farInk, 40), 0.6f, 0.4f, 0.5f, true, seed + 50});
    };
    // The light has the depth of indoor's middle band, 0.2 and 0.1, so it stays with the lanterns
    // drawn there. Its repeat of 284 is about two spaces of the six frames in a band of 854, so it
    // meets one lantern in two. A flicker lasts 20 + 6 + 24 + 12 = 62 steps.
    ParallaxElementRecord lights = light(pulsing(band(-95, 0.2f, 0.1f, 284), 0.25f, 0.45f, 20, 6, 24, 12, 0), 0.45f);
    lights.x = 100;
    return indoor(simple, seed, p, wall, row, nullptr, 0xffd080ffu, lights);
}

// Runs the arcade through indoor and then sets the rose window behind it. The wall is left plain,
// so the window has nothing to compete with.
std::vector<Layer> chapel(bool simple, uint32_t seed)
{
    const Palette p = {0xece4d0ff,
                       0xe2d8c2ff,
                       colourAlpha(0x504838ff, 80),
                       0x8a8070ff,
                       colourAlpha(0x403828ff, 130),
                       0x746a58ff,
                       colourAlpha(INK, 130),
                       0x5a5044ff,
                       0xc0392bff};
    // The arches stand evenly, with their pillars half of w to either side of the middle, and
    // everything is measured up from foot, where the floor line is drawn at the end.
    auto row = [=](Canvas& c, AtlasRect r, uint32_t ink, uint32_t wash, float op, bool far) {
        // An arcade of pointed arches on pillars; candles on their stands between them nearer.
        const int count = far ? 7 : 5;
        const float foot = r.y + (far ? 110.0f : 125.0f), h = far ? 95 : 115, w = far ? 70 : 110;
        for (int k = 0; k < count; k++) {
            float x = r.x + r.w * (float(k) + 0.5f) / float(count);
            wrapped(c, r, [&](float off) {
                std::vector<Point> arch = archPoints({x + off, foot}, w * 0.62f, h);
                std::vector<Point> pier =
                    rectPoints({int(x + off - w * 0.5f - 4), int(foot - h * 0.7f), 8, int(h * 0.7f)});
                inkFill(c, movedPoints(pier, w, 0), mixColour(PAPER, wash, op));
                inkStroke(c, arch, Pen{ink, far ? 0.8f : 1.1f, 0.3f, 0.3f, false, seed + uint32_t(k)}, true);
                // A second, paler outline inside the first, narrower and a tenth lower, gives the
                // arch its thickness.
                inkStroke(c, archPoints({x + off, foot}, w * 0.5f, h * 0.9f),
                          Pen{colourAlpha(ink, 100), 0.6f, 0.3f, 0.3f, false, seed + 20 + uint32_t(k)}, true);
                inkStroke(c, pier, Pen{ink, 0.8f, 0.3f, 0.3f, false, seed + 30 + uint32_t(k)}, true);
                inkHatch(c, pier, 80.0f, 2.5f,
                         Pen{colourAlpha(ink, 90), 0.5f, 0.2f, 0.2f, true, seed + 40 + uint32_t(k)});
                if (!far) {
                    // The candle is built up from the floor at the edge of the arch: the stand
                    // reaches 30, the candle goes from 30 to 38, and the flame is centred at 41.
                    // Moving one of these means moving those above it.
                    const float cx = x + off + w * 0.5f;
                    inkLine(c, {cx, foot}, {cx, foot - 30}, Pen{ink, 1.0f, 0.1f, 0.1f, false, 3});
                    inkFill(c, rectPoints({int(cx - 1.5f), int(foot - 38), 3, 8}), PAPER_LIGHT);
                    inkStroke(c, rectPoints({int(cx - 1.5f), int(foot - 38), 3, 8}),
                              Pen{ink, 0.5f, 0.1f, 0.1f, false, 4}, true);
                    inkFill(c, ellipsePoints({cx, foot - 41}, 1.2f, 2.4f), 0xf0b040ffu);
                }
            });
        }
        inkLine(c, {float(r.x), foot}, {float(r.x + r.w), foot}, Pen{ink, 1.0f, 0.2f, 0.3f, false, seed + 50});
    };
    // The candlelight shares the middle band's depth of 0.2 and 0.1, so it does not slide off the
    // arcade as the camera moves.
    std::vector<Layer> L = indoor(simple, seed, p, nullptr, row, nullptr, 0xffd890ffu,
                                  light(pulsing(band(-88, 0.2f, 0.1f, 366), 0.2f, 0.4f, 30, 10, 30, 20, 0), 0.4f));
    // Index 1 is directly after the wall, so the arcades and the light pass in front of the
    // window. The simple set has no window.
    if (!simple)
        L.insert(L.begin() + 1,
                 {MOTIF_B,
                  [=](Canvas& c, AtlasRect r) {
                      // A rose window, the light through it laid on the wall.
                      const Point o = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
                      // The outermost ring is drawn at R + 4 and the radius is 0.45 of the slot's
                      // height, so the ring stays inside a slot that is at least 80 high.
                      const float R = r.h * 0.45f;
                      inkFill(c, circlePoints(o, R), 0xf4ecd6ffu);
                      flatWash(c, circlePoints(o, R), 0xc8a060ffu, 0.2f, seed + 60);
                      for (int k = 0; k < 12; k++) {
                          float a = TAU * float(k) / 12.0f;
                          inkLine(c, {o.x + std::cos(a) * R * 0.2f, o.y + std::sin(a) * R * 0.2f},
                                  {o.x + std::cos(a) * R, o.y + std::sin(a) * R},
                                  Pen{p.farInk, 0.9f, 0.2f, 0.2f, false, seed + 61 + uint32_t(k)});
                          // The small rings sit between the spokes: spokes are TAU / 12 apart,
                          // about 0.52, and 0.26 is half of that. At 0.7 of the radius the nearest
                          // spoke is about 0.18 R away, so rings of 0.16 R touch neither the
                          // spokes nor one another.
                          inkStroke(
                              c,
                              circlePoints({o.x + std::cos(a + 0.26f) * R * 0.7f, o.y + std::sin(a + 0.26f) * R * 0.7f},
                                           R * 0.16f),
                              Pen{p.farInk, 0.6f, 0.2f, 0.2f, false, seed + 80 + uint32_t(k)}, true);
                      }
                      inkStroke(c, circlePoints(o, R * 0.2f), Pen{p.farInk, 0.8f, 0.2f, 0.2f, false, seed + 62}, true);
                      inkFill(c, circlePoints(o, R * 0.12f), colourAlpha(INK_RED, 45));
                      inkStroke(c, circlePoints(o, R), Pen{p.farInk, 1.4f, 0.2f, 0.2f, false, seed + 63}, true);
                      inkStroke(c, circlePoints(o, R + 4), Pen{p.farInk, 0.7f, 0.2f, 0.2f, false, seed + 64}, true);
                  },
                  [] {
                      ParallaxElementRecord e = band(-340, 0.03f, 0.02f, 900);
                      e.x = 250;
                      return e;
                  }()});
    return L;
}

// Stacks a view from a height: land painted into the sky, a cloud, a sea of cloud, another cloud
// before it, then turrets. There is no NEAR band, so the turrets are the closest thing. The simple
// set is the sky and two turrets.
std::vector<Layer> tower(bool simple, uint32_t seed)
{
    // High above the land: clouds below and about, the country far down, spires and buttresses near.
    const Palette p = {0xe9ecebff,
                       0xf2ead6ff,
                       colourAlpha(0x4a5a6aff, 70),
                       0x8896a0ff,
                       colourAlpha(SEPIA, 130),
                       0x6a6458ff,
                       colourAlpha(INK, 130),
                       0x5a5044ff,
                       0xc0392bff};
    std::vector<Layer> L;
    L.push_back({SKY,
                 [=](Canvas& c, AtlasRect r) {
                     skyWash(c, r, p.skyTop, p.skyFoot, seed);
                     // The country far below: fields in lines, a river, all but lost in the haze.
                     for (int k = 0; k < 8; k++) {
                         // The gaps between the lines grow with k squared, 0.7, 2.1, 3.5 and so on
                         // up to 9.1, so the fields crowd together towards the horizon as flat
                         // land does when seen from above.
                         float y = r.y + r.h * 0.72f + float(k * k) * 0.7f;
                         inkLine(c, {float(r.x), y}, {float(r.x + r.w), y + 2},
                                 Pen{colourAlpha(p.farInk, 40), 0.6f, 0.3f, 0.6f, false, seed + uint32_t(k)});
                     }
                     inkStroke(c,
                               bezierPoints({r.x + r.w * 0.1f, float(r.y + r.h)}, {r.x + r.w * 0.3f, r.y + r.h * 0.8f},
                                            {r.x + r.w * 0.6f, r.y + r.h * 0.85f},
                                            {r.x + r.w * 0.9f, r.y + r.h * 0.74f}),
                               Pen{colourAlpha(0x6f98adff, 90), 1.6f, 0.3f, 0.3f, true, seed + 20});
                 },
                 fixed(0, -360)});
    if (!simple) {
        L.push_back({CLOUD_B,
                     [=](Canvas& c, AtlasRect r) { cloud(c, r, colourAlpha(p.farInk, 90), p.farWash, seed + 2); },
                     drifting(700, -280, 0.12f, 0.02f, 0.02f)});
        L.push_back({FAR,
                     [=](Canvas& c, AtlasRect r) {
                         // A sea of cloud far below, with the tops of hills standing out of it.
                         std::vector<Point> ridge = ridgeLine(r, 70, 14, seed + 3, 5);
                         std::vector<Point> body = landUnder(r, ridge);
                         inkFill(c, body, 0xf7f4ecffu);
                         flatWash(c, body, p.farWash, 0.1f, seed + 4);
                         inkStroke(c, ridge, Pen{p.farInk, 0.8f, 0.3f, 0.3f, false, seed + 5});
                         fade(c, r, 0.7f, 1.0f);
                     },
                     band(-100, 0.03f, 0.03f)});
        // Pushed after the sea of cloud and placed low, at 40 below the middle, this cloud floats
        // in front of it, while the other one stays high and behind.
        L.push_back({CLOUD_A,
                     [=](Canvas& c, AtlasRect r) { cloud(c, r, colourAlpha(p.farInk, 110), p.farWash, seed + 1); },
                     drifting(0, 40, 0.2f, 0.05f, 0.04f)});
    }
    L.push_back(
        {simple ? SIMPLE_BAND : MID,
         [=](Canvas& c, AtlasRect r) {
             // Spires of the tower's other turrets, far apart, with their slit windows.
             InkRandom rnd = inkRandom(seed + 6);
             // Two turrets for the simple band and four for the full one; each keeps to the middle
             // 0.3 to 0.7 of its share of the width, so they stand well apart.
             const int count = simple ? 2 : 4;
             for (int k = 0; k < count; k++) {
                 float x = r.x + r.w * (float(k) + randomRange(rnd, 0.3f, 0.7f)) / float(count),
                       w = randomRange(rnd, 8, 11);
                 float top = r.y + randomRange(rnd, 2, 14);
                 wrapped(c, r, [&](float off) {
                     // The outline goes up the left wall, out 3 under the eaves, to the tip 40
                     // above them, and down the other side. The feet lie 2 below the band, so the
                     // closing stroke along the bottom falls outside it.
                     std::vector<Point> spire = {{x + off - w, float(r.y + r.h) + 2}, {x + off - w, top + 40},
                                                 {x + off - w - 3, top + 40},         {x + off, top},
                                                 {x + off + w + 3, top + 40},         {x + off + w, top + 40},
                                                 {x + off + w, float(r.y + r.h) + 2}};
                     inkFill(c, spire, PAPER);
                     flatWash(c, spire, p.midWash, 0.2f, seed + 7 + uint32_t(k));
                     // The hatched shape is the spire moved right by 0.8 of its half width, so the
                     // shade falls on the right-hand side.
                     bandHatch(c, r, movedPoints(spire, w * 0.8f, 0), 80.0f, 3.0f,
                               Pen{colourAlpha(p.midInk, 110), 0.6f, 0.3f, 0.2f, true, seed + 8 + uint32_t(k)});
                     // The courses start 8 under the eaves and keep off the roof. They are drawn
                     // before the outline and the window, so that both lie cleanly over their
                     // ends.
                     for (float y = top + 48; y < r.y + r.h; y += 7)
                         inkLine(c, {x + off - w, y}, {x + off + w, y},
                                 Pen{colourAlpha(p.midInk, 60), 0.5f, 0.2f, 0.3f, false, seed + uint32_t(y)});
                     inkStroke(c, spire, Pen{p.midInk, 1.0f, 0.3f, 0.3f, false, seed + 9 + uint32_t(k)}, true);
                     inkFill(c, rectPoints({int(x + off - 1.5f), int(top + 56), 3, 10}), colourAlpha(p.midInk, 180));
                 });
             }
         },
         band(simple ? -200 : -180, simple ? 0.14f : 0.22f, 0.16f, simple ? 427 : BAND_W)});
    return L;
}

// Gives indoor a row that is two different things, branching vessels when far and ribs when near,
// and then lays the beat of light behind both. The simple set therefore shows the ribs but not the
// vessels or the beat.
std::vector<Layer> heart(bool simple, uint32_t seed)
{
    // The heart's chamber: dark red walls, vessels branching across them, ribs of the vault; a slow beat of light.
    const Palette p = {0xc9a09aff,
                       0xb88a84ff,
                       colourAlpha(0x5a1a1aff, 90),
                       0x8a4040ff,
                       colourAlpha(0x4a1010ff, 140),
                       0x7a3030ff,
                       colourAlpha(0x2a0808ff, 140),
                       0x6a2424ff,
                       0xe04040ff};
    // Grows five vessels from the band's foot, evenly spaced. They have no outline: each limb is a
    // tapered fill in one translucent ink.
    auto vessels = [=](Canvas& c, AtlasRect r, uint32_t ink, float width, uint32_t s) {
        InkRandom rnd = inkRandom(s);
        // The type is written out because the lambda calls itself, which it does through the
        // reference it captures. It may hold references because it is used within this call and
        // not kept.
        std::function<void(Point, float, float, float, int)> grow = [&](Point a, float angle, float len, float w,
                                                                        int depth) {
            Point b = {a.x + std::cos(angle) * len, a.y + std::sin(angle) * len};
            // The middle of the limb is pushed aside by up to a fifth of its length each way, and
            // it serves as both inner points of the curve, so the limb bends once.
            Point m = {(a.x + b.x) * 0.5f + randomRange(rnd, -0.2f, 0.2f) * len,
                       (a.y + b.y) * 0.5f + randomRange(rnd, -0.2f, 0.2f) * len};
            inkFill(c, limbPoints(a, m, m, b, w, w * 0.7f), ink);
            if (depth > 0) {
                // One branch turns to either side and the thickness falls to 0.7, just what the
                // limb before it ended with, so the joints match. From depth 3 a vessel has 1 + 2
                // + 4 + 8 = 15 limbs, and depth 0 ends the growth.
                grow(b, angle + randomRange(rnd, -0.8f, -0.2f), len * 0.75f, w * 0.7f, depth - 1);
                grow(b, angle + randomRange(rnd, 0.2f, 0.8f), len * 0.7f, w * 0.7f, depth - 1);
            }
        };
        for (int k = 0; k < 5; k++) {
            float x = r.x + r.w * (float(k) + 0.5f) / 5.0f;
            wrapped(c, r, [&](float off) {
                // Branching draws random values inside the wrapped call, so the generator is set
                // back to this vessel's own seed for each copy. Without it the copies would grow
                // differently and not meet at the seam.
                rnd = inkRandom(s + uint32_t(k));
                // y grows downwards, so -TAU / 4 points straight up. A branch going on at 0.75
                // each time reaches 0.35 * (1 + 0.75 + 0.5625 + 0.42), about 0.96 of the band's
                // height, if it kept straight, so the growth just fits.
                grow({x + off, float(r.y + r.h)}, -TAU / 4 + randomRange(rnd, -0.4f, 0.4f), r.h * 0.35f, width, 3);
            });
        }
    };
    auto row = [=](Canvas& c, AtlasRect r, uint32_t ink, uint32_t wash, float op, bool far) {
        if (far) {
            vessels(c, r, colourAlpha(ink, 110), 4.0f, seed + 1);
            return;
        }
        // Ribs of the vault curving up from the floor.
        for (int k = 0; k < 6; k++) {
            float x = r.x + r.w * (float(k) + 0.5f) / 6.0f;
            wrapped(c, r, [&](float off) {
                // The rib rises from the floor at x - 40, bends over near the band's top and ends
                // at x + 50, thinning from 9 to 3; it is one half of a vault and leans to the
                // right.
                std::vector<Point> rib = limbPoints({x + off - 40, float(r.y + r.h)}, {x + off - 34, r.y + 20.0f},
                                                    {x + off + 20, r.y + 10.0f}, {x + off + 50, r.y + 30.0f}, 9, 3);
                // The rib's base tone is a flesh colour instead of PAPER, so that it belongs to
                // the red walls.
                inkFill(c, rib, mixColour(0xd8b0a8ff, wash, op));
                inkHatch(c, rib, 30.0f, 2.5f,
                         Pen{colourAlpha(ink, 100), 0.5f, 0.3f, 0.2f, true, seed + 10 + uint32_t(k)});
                inkStroke(c, rib, Pen{ink, 0.9f, 0.3f, 0.3f, false, seed + 20 + uint32_t(k)}, true);
            });
        }
    };
    auto wall = [=](Canvas& c, AtlasRect r) {
        bandHatch(c, r, {{0, 0}, {1e4f, 0}, {1e4f, 1e4f}, {0, 1e4f}}, 70.0f, 7.0f,
                  Pen{colourAlpha(0x5a1a1aff, 45), 0.6f, 0.4f, 0.5f, true, seed + 30});
    };
    ParallaxElementRecord beat = light(pulsing(fixed(-80, -560), 0.0f, 0.35f, 6, 4, 20, 30, 0), 0.35f);
    // The light colour of 0 keeps indoor from adding a GLOW layer, so the list for the full set is
    // SKY, FAR, MID.
    std::vector<Layer> L = indoor(simple, seed, p, wall, row, nullptr, 0, beat);
    // At index 1 the light lies on the wall and behind the vessels and ribs, which stay dark while
    // it swells.
    if (!simple) // the beat: a red light swelling over the whole chamber once a second
        L.insert(L.begin() + 1,
                 {MOTIF_B, [=](Canvas& c, AtlasRect r) { glow(c, r, 0xff5050ffu); },
                  [] {
                      // The four parts of the pulse, 6 + 4 + 22 + 28, make 60 steps, the second of
                      // the beat. The light rises in 6 and takes 22 to fall, so it strikes and
                      // then ebbs. Keep the sum if the shape is changed.
                      ParallaxElementRecord e = light(pulsing(fixed(240, -400), 0.0f, 0.3f, 6, 4, 22, 28, 0), 0.3f);
                      return e;
                  }(),
                  true});
    return L;
}

// Takes no simple flag and asks indoor for the full set, so the lessons look the same at either
// setting. The window goes in behind the shelves afterwards.
std::vector<Layer> study(uint32_t seed)
{
    // The lessons: a study at night, shelves of books, a window with the far tower in it, a candle's light.
    const Palette p = {0xede2c6ff,
                       0xe4d6b6ff,
                       colourAlpha(SEPIA, 90),
                       0x8a7658ff,
                       colourAlpha(SEPIA, 140),
                       0x7a6448ff,
                       colourAlpha(INK, 130),
                       0x5a4a36ff,
                       0xc0392bff};
    // The generator has one seed for the far shelves and another for the near ones. Shelves are
    // filled from left to right and nothing is wrapped, so the row must end flush with the band's
    // edge by itself.
    auto row = [=](Canvas& c, AtlasRect r, uint32_t ink, uint32_t wash, float op, bool far) {
        // Shelves of books, spines of every height, some leaning.
        InkRandom rnd = inkRandom(seed + (far ? 1u : 2u));
        const int shelves = far ? 3 : 2;
        // The far shelves come to stand at 64, 90 and 116 below the band's top, the near ones at
        // 64 and 98. A book is at most 0.92 of the shelf's height, which leaves a gap under the
        // board above.
        const float shelfH = far ? 26.0f : 34.0f, top = r.y + (far ? 38.0f : 30.0f); // the far shelves under the window
        for (int s = 0; s < shelves; s++) {
            float y = top + shelfH * float(s + 1);
            float x = float(r.x);
            while (x < r.x + r.w - 4) {
                float bw = randomRange(rnd, 3, 7), bh = shelfH * randomRange(rnd, 0.6f, 0.92f);
                // The last book is cut to what is left: at 849 of 854 a book of 6.4 would end at
                // 855.4, so it becomes 5 wide. Otherwise it would run out of the slot and into its
                // neighbour in the atlas.
                if (x + bw > r.x + r.w)
                    bw = r.x + r.w - x;
                std::vector<Point> book = rectPoints({int(x), int(y - bh), std::max(1, int(bw)), int(bh)});
                inkFill(
                    c, book,
                    mixColour(PAPER, randomUnit(rnd) < 0.1f ? 0x8a3a30ffu : wash, op * randomRange(rnd, 0.4f, 1.3f)));
                inkStroke(c, book, Pen{colourAlpha(ink, 80), 0.6f, 0.2f, 0.1f, false, uint32_t(x)}, true);
                // About one book in twelve is followed by a gap of 6. The step uses the exact
                // width while the drawn book is cut to whole pixels, so thin gaps also appear
                // between spines.
                x += bw + (randomUnit(rnd) < 0.08f ? 6.0f : 0.0f);
            }
            // The board goes in after the books and covers their feet.
            inkFill(c, rectPoints({r.x, int(y), r.w, 3}), mixColour(PAPER, wash, op * 2.5f));
            inkLine(c, {float(r.x), y}, {float(r.x + r.w), y}, Pen{ink, 0.9f, 0.2f, 0.2f, false, seed + uint32_t(s)});
        }
        // Softens the top edge here; indoor then fades the foot of the same band, so the two ends
        // are handled in different places.
        fade(c, r, 0.1f, -0.05f);
    };
    // The candle's light shares the middle band's depth, so it stays by the near shelves. Its
    // round is a quick 14 + 4 + 10 + 6 = 34 steps, and the low value of 0.3 keeps it from going
    // out.
    std::vector<Layer> L = indoor(false, seed, p, nullptr, row, nullptr, 0xffd890ffu, [] {
        ParallaxElementRecord e = light(pulsing(band(-20, 0.2f, 0.1f, 900), 0.3f, 0.45f, 14, 4, 10, 6, 0), 0.45f);
        e.x = 600;
        return e;
    }());
    // Index 1 is right after the wall, so both rows of shelves and the candlelight pass in front
    // of the window.
    L.insert(L.begin() + 1,
             {MOTIF_B,
              [=](Canvas& c, AtlasRect r) {
                  // The window: night outside, the far tower with its window lit.
                  AtlasRect w = {r.x + 80, r.y + 4, 100, 70};
                  std::vector<Point> frame = archPoints({w.x + w.w * 0.5f, float(w.y + w.h)}, float(w.w), float(w.h));
                  inkFill(c, frame, 0xc8ccd0ffu);
                  inkHatch(c, frame, 10.0f, 3.0f, Pen{colourAlpha(0x3a4656ff, 90), 0.6f, 0.3f, 0.3f, true, seed + 70});
                  // The tower goes in before the bars and the frame, so they cross over it and it
                  // is seen through the window. Its foot is 4 above the sill and its 48 of height
                  // fits within the opening's 70.
                  farTower(c, {w.x + w.w * 0.7f, float(w.y + w.h - 4)}, 48, colourAlpha(INK, 160), INK_RED);
                  inkLine(c, {w.x + w.w * 0.5f, float(w.y + 10)}, {w.x + w.w * 0.5f, float(w.y + w.h)},
                          Pen{p.midInk, 2.0f, 0.2f, 0.1f, false, seed + 71});
                  inkLine(c, {float(w.x), w.y + w.h * 0.55f}, {float(w.x + w.w), w.y + w.h * 0.55f},
                          Pen{p.midInk, 2.0f, 0.2f, 0.1f, false, seed + 72});
                  inkStroke(c, frame, Pen{p.midInk, 2.4f, 0.2f, 0.2f, false, seed + 73}, true);
              },
              [] {
                  ParallaxElementRecord e = band(-350, 0.04f, 0.03f, 1000);
                  e.x = 400;
                  return e;
              }()});
    return L;
}

// The bonus levels' pages.

std::vector<Layer> inkwell(bool simple, uint32_t seed)
{
    // Inside the inkwell: glass curving away, ink running down it, pools and a quill's shadow.
    const Palette p = {0xaab4c8ff,
                       0x98a4bcff,
                       colourAlpha(0x1a2040ff, 90),
                       0x4a5680ff,
                       colourAlpha(0x10142aff, 140),
                       0x3a4670ff,
                       colourAlpha(0x0a0c1aff, 150),
                       0x2a3458ff,
                       0xe3c35cff};
    // Draws a pool of ink for either band, with the quill over the nearer one. The ridge is made
    // here and not by land, because the pool needs a bluish fill and level streaks of light in
    // place of a wash.
    auto row = [=](Canvas& c, AtlasRect r, uint32_t ink, uint32_t wash, float op, bool far) {
        std::vector<Point> ridge = ridgeLine(r, far ? 90 : 100, far ? 30 : 24, seed + (far ? 1u : 2u), far ? 2 : 3);
        std::vector<Point> pool = landUnder(r, ridge);
        inkFill(c, pool, mixColour(0xb8c2d6ff, wash, op * 2.0f));
        bandHatch(c, r, pool, 0.0f, 50.0f, Pen{colourAlpha(0xe8eef8ff, 120), 0.7f, 0.3f, 0.4f, true, seed + 3});
        inkStroke(c, ridge, Pen{ink, 1.0f, 0.3f, 0.3f, false, seed + 4});
        // A quill's shadow lying across the nearer pool.
        if (!far)
            wrapped(c, r, [&](float off) {
                // The height is read from the ridge at the unshifted place, so the copies of the
                // shadow lie at one level; the 6 lifts it just off the pool's edge.
                const float x = r.x + r.w * 0.55f + off, y = ridgeY(ridge, r.x + r.w * 0.55f, r) - 6;
                // The shape widens from 2 at the nib to 9 at the feather. The same four points are
                // stroked again below as the quill's shaft, so a change to one set must be made to
                // the other.
                std::vector<Point> quill =
                    limbPoints({x - 90, y + 8}, {x - 30, y - 6}, {x + 40, y - 30}, {x + 110, y - 60}, 2.0f, 9.0f);
                flatWash(c, quill, ink, 0.35f, seed + 7);
                inkStroke(c, bezierPoints({x - 90, y + 8}, {x - 30, y - 6}, {x + 40, y - 30}, {x + 110, y - 60}),
                          Pen{ink, 0.8f, 0.3f, 0.2f, true, seed + 8});
            });
    };
    // The mouth of the well far above, its rim dark, ink running down the glass from it.
    auto top = [=](Canvas& c, AtlasRect r) {
        std::vector<Point> rim = ridgeLine(r, 14, 8, seed + 9, 2);
        std::vector<Point> lip = landUnder(r, rim, true);
        inkFill(c, lip, mixColour(0xb8c2d6ff, p.farWash, 0.55f));
        inkStroke(c, rim, Pen{p.midInk, 1.2f, 0.3f, 0.3f, false, seed + 10});
        InkRandom rnd = inkRandom(seed + 11);
        for (int k = 0; k < 12; k++) {
            float x = r.x + r.w * (float(k) + randomRange(rnd, 0, 1)) / 12.0f, len = randomRange(rnd, 24, 70);
            wrapped(c, r, [&](float off) {
                // The drip starts 2 above the rim, inside the lip. Its fill has the lip's own
                // colour and comes after the rim's line, so it covers the line there and the ink
                // seems to run out of the lip.
                const float y0 = ridgeY(rim, x, r) - 2;
                // The width goes from 3 to 4.5, so the drip is heavier at its lower end, where the
                // ink gathers.
                std::vector<Point> drip = limbPoints({x + off, y0}, {x + off, y0 + len * 0.5f},
                                                     {x + off + 1, y0 + len * 0.8f}, {x + off, y0 + len}, 3.0f, 4.5f);
                inkFill(c, drip, mixColour(0xb8c2d6ff, p.farWash, 0.55f));
                inkStroke(c, drip, Pen{p.midInk, 0.6f, 0.3f, 0.1f, false, seed + 12 + uint32_t(k)}, true);
            });
        }
        // The fade goes upwards and would end at -0.1, above the band, so the lip grows fainter
        // towards the top but is still there at the edge.
        fade(c, r, 0.4f, -0.1f);
    };
    auto wall = [=](Canvas& c, AtlasRect r) {
        // Five streaks of light run down the glass at 0.1, 0.3, 0.5, 0.7 and 0.9 of the width,
        // bowed to the left halfway. They belong to the fixed sky, so they need not join at its
        // sides.
        for (int k = 0; k < 5; k++)
            inkStroke(c,
                      bezierPoints({r.x + r.w * (0.1f + 0.2f * float(k)), float(r.y)},
                                   {r.x + r.w * (0.05f + 0.2f * float(k)), r.y + r.h * 0.5f},
                                   {r.x + r.w * (0.12f + 0.2f * float(k)), r.y + r.h * 0.8f},
                                   {r.x + r.w * (0.1f + 0.2f * float(k)), float(r.y + r.h)}),
                      Pen{colourAlpha(0xf4f6fcff, 110), 2.0f, 0.4f, 0.5f, true, seed + 40 + uint32_t(k)});
    };
    // The gleam moves like something far off, with depths of 0.05 and 0.04, although indoor draws
    // it in front of the far pool. Its round of 270 steps is slow, like light shifting on glass.
    ParallaxElementRecord gleam = light(pulsing(band(-250, 0.05f, 0.04f, 700), 0.1f, 0.35f, 90, 30, 90, 60, 0), 0.35f);
    gleam.x = 300;
    return indoor(simple, seed, p, wall, row, top, 0xe8eeffffu, gleam);
}

// Builds its own list because its lights hang in front of the middle band, where indoor would put
// them behind. The full set is the sky, far tents, near tents with their lanterns, and two glows
// over them.
std::vector<Layer> lanternFair(bool simple, uint32_t seed)
{
    // A fair at night: stars, tents striped and pennanted, strings of paper lanterns glowing.
    const Palette p = {0x5a6494ff,
                       0x7880aaff,
                       colourAlpha(0x1a2040ff, 110),
                       0x8088b0ff,
                       colourAlpha(0x141a38ff, 150),
                       0x9aa0c4ff,
                       colourAlpha(0x0a0c1cff, 150),
                       0x6a72a0ff,
                       0xf2b94bff};
    std::vector<Layer> L;
    L.push_back({SKY,
                 [=](Canvas& c, AtlasRect r) {
                     skyWash(c, r, p.skyTop, p.skyFoot, seed);
                     InkRandom rnd = inkRandom(seed + 1);
                     for (int k = 0; k < 60; k++)
                         inkFill(c,
                                 circlePoints({randomRange(rnd, float(r.x), float(r.x + r.w)),
                                               randomRange(rnd, float(r.y), r.y + r.h * 0.6f)},
                                              randomRange(rnd, 0.4f, 1.0f)),
                                 0xf6eed4c0u);
                     inkFill(c, circlePoints({r.x + r.w * 0.2f, r.y + r.h * 0.18f}, 12), 0xf2ead0ffu);
                 },
                 fixed(0, -360)});
    // Draws a row of tents and then the ground they stand on. The washes passed in are full
    // colours used as plain fills, so the tents hide one another and the sky without paper
    // beneath.
    auto tents = [=](Canvas& c, AtlasRect r, int count, float h, uint32_t ink, uint32_t wash, uint32_t s) {
        // The ground is almost flat, at 0.85 of the band's height with a rise of 4 at most, and
        // the tents' feet are read from it.
        std::vector<Point> ridge = ridgeLine(r, r.h * 0.85f, 4, s, 2);
        InkRandom rnd = inkRandom(s + 1);
        for (int k = 0; k < count; k++) {
            float x = r.x + r.w * (float(k) + randomRange(rnd, 0.3f, 0.7f)) / float(count),
                  w = h * randomRange(rnd, 0.5f, 0.8f);
            uint32_t ks = s + 10 + uint32_t(k);
            wrapped(c, r, [&](float off) {
                float g = ridgeY(ridge, x, r);
                std::vector<Point> tent = {{x + off - w, g},
                                           {x + off - w * 0.8f, g - h * 0.55f},
                                           {x + off, g - h},
                                           {x + off + w * 0.8f, g - h * 0.55f},
                                           {x + off + w, g}};
                inkFill(c, tent, wash);
                // The stripes are three triangles from the peak to the hem. st = -2, 0 and 2 give
                // hems from -0.4 to -0.2, from 0 to 0.2 and from 0.4 to 0.6 of the half width, so
                // stripe and cloth take turns.
                for (int st = -2; st <= 2; st += 2)
                    inkFill(c,
                            {{x + off + w * 0.2f * float(st), g},
                             {x + off, g - h},
                             {x + off + w * 0.2f * float(st + 1), g}},
                            colourAlpha(0xd8439bff, 80));
                inkStroke(c, tent, Pen{ink, 0.9f, 0.3f, 0.2f, false, ks}, true);
                inkLine(c, {x + off, g - h}, {x + off, g - h - 10}, Pen{ink, 0.7f, 0.1f, 0.1f, false, ks + 1});
                inkFill(c, {{x + off, g - h - 10}, {x + off + 7, g - h - 8}, {x + off, g - h - 6}},
                        colourAlpha(0xf2b94bff, 200));
            });
        }
        // The ground is filled last and in the tents' colour, so it covers the inked lower edges
        // and the tents rise out of it.
        std::vector<Point> ground = landUnder(r, ridge);
        inkFill(c, ground, wash);
    };
    if (!simple)
        L.push_back({FAR,
                     [=](Canvas& c, AtlasRect r) {
                         tents(c, r, 8, 40, p.farInk, 0x7078a4ffu, seed + 2);
                         fade(c, r, 0.9f, 1.0f);
                     },
                     band(-210, 0.05f, 0.03f)});
    L.push_back({simple ? SIMPLE_BAND : MID,
                 [=](Canvas& c, AtlasRect r) {
                     tents(c, r, simple ? 3 : 5, 70, p.midInk, 0x8a92baffu, seed + 3);
                     // Lanterns on a string sagging from pole to pole.
                     const int spans = simple ? 2 : 4;
                     for (int k = 0; k < spans; k++) {
                         // The spans share the poles' places and height, and the last one ends at
                         // the band's right edge at the same height as the first begins, so the
                         // string runs on over the seam without wrapping. The middle points are 22
                         // lower, which gives a sag of about 16.5.
                         const float x0 = r.x + r.w * float(k) / float(spans),
                                     x1 = r.x + r.w * float(k + 1) / float(spans), y = r.y + 18.0f;
                         std::vector<Point> string = bezierPoints({x0, y}, {x0 + (x1 - x0) * 0.3f, y + 22},
                                                                  {x0 + (x1 - x0) * 0.7f, y + 22}, {x1, y});
                         inkStroke(c, string, Pen{p.midInk, 0.6f, 0.2f, 0.2f, false, seed + 30 + uint32_t(k)});
                         // Starts 4 points in and stops 4 short, so no lantern hangs on a pole.
                         // The loop needs at least 9 points to run, so the step is then 1 or more.
                         // With 31 points the step is 5 and lanterns hang at 4, 9, 14, 19 and 24,
                         // changing colour each time as i goes from even to odd.
                         for (size_t i = 4; i + 4 < string.size(); i += string.size() / 6)
                             lantern(c, string[i], 9, p.midInk, i % 2 ? 0xf6c46aff : 0xe86aa8ff);
                     }
                     fade(c, r, 0.9f, 1.0f);
                 },
                 band(simple ? -190 : -170, simple ? 0.14f : 0.18f, 0.1f, simple ? 427 : BAND_W)});
    if (!simple) {
        // The glow moves at the depth of the lantern band, 0.18 and 0.1, so it stays with the
        // lights it belongs to.
        L.push_back({GLOW, [=](Canvas& c, AtlasRect r) { glow(c, r, 0xffd080ffu); },
                     [] {
                         ParallaxElementRecord e =
                             light(pulsing(band(-160, 0.18f, 0.1f, 640), 0.2f, 0.5f, 24, 12, 30, 20, 0), 0.5f);
                         e.x = 180;
                         return e;
                     }(),
                     true});
        // The empty painter lets this layer reuse the picture already painted into the GLOW slot;
        // it is a second element at another place. Its round of 90 steps against the first one's
        // 86, and its phase of 40, keep the two lights from flickering together.
        L.push_back({GLOW, [](Canvas&, AtlasRect) {},
                     [] {
                         ParallaxElementRecord e =
                             light(pulsing(band(-150, 0.18f, 0.1f, 640), 0.2f, 0.5f, 30, 10, 24, 26, 40), 0.5f);
                         e.x = 500;
                         return e;
                     }(),
                     true});
    }
    return L;
}

// Rules a sheet of paper for the sky and scatters doodles over it in one or two bands. The bands
// need no fade, since there is no land in them to be cut off at the foot.
std::vector<Layer> margins(bool simple, uint32_t seed)
{
    // The margins of a page: white paper, blue rules and the red margin line, pencil scribbles and doodles.
    const Palette p = {0xfbfaf5ff,
                       0xf6f4ecff,
                       colourAlpha(0x6a6a70ff, 70),
                       0xb4b4b8ff,
                       colourAlpha(0x46464aff, 120),
                       0x8d8d92ff,
                       colourAlpha(0x333338ff, 130),
                       0x8d8d92ff,
                       0xc23a2eff};
    // Place, size and seed are drawn before the wrapping, so a doodle cut by the seam is completed
    // by its copy. size is the usual half width, varied by 0.7 to 1.3.
    auto doodles = [=](Canvas& c, AtlasRect r, uint32_t ink, int count, float size, uint32_t s) {
        InkRandom rnd = inkRandom(s);
        for (int k = 0; k < count; k++) {
            float x = r.x + r.w * (float(k) + randomRange(rnd, 0.2f, 0.8f)) / float(count),
                  y = r.y + r.h * randomRange(rnd, 0.25f, 0.7f);
            // The kinds follow one another by number, so five doodles are one of each; the simple
            // band has just that many and still shows them all.
            int kind = k % 5;
            float sz = size * randomRange(rnd, 0.7f, 1.3f);
            uint32_t ks = s + uint32_t(k);
            wrapped(c, r, [&](float off) {
                Pen pen{ink, 0.8f, 0.3f, 0.4f, true, ks};
                Point o = {x + off, y};
                if (kind == 0) { // a star
                    // Ten points take turns between the full radius and 0.4 of it. The quarter
                    // turn taken off puts the first one at the top, so the star stands upright.
                    std::vector<Point> star;
                    for (int i = 0; i < 10; i++)
                        star.push_back({o.x + std::cos(TAU * i / 10.0f - TAU / 4) * sz * (i % 2 ? 0.4f : 1.0f),
                                        o.y + std::sin(TAU * i / 10.0f - TAU / 4) * sz * (i % 2 ? 0.4f : 1.0f)});
                    inkStroke(c, star, pen, true);
                } else if (kind == 1) { // a little house
                    inkStroke(
                        c,
                        {{o.x - sz, o.y + sz}, {o.x - sz, o.y}, {o.x, o.y - sz}, {o.x + sz, o.y}, {o.x + sz, o.y + sz}},
                        pen, true);
                    inkStroke(c, rectPoints({int(o.x - 2), int(o.y + sz * 0.3f), 4, int(sz * 0.7f)}), pen, true);
                } else if (kind == 2) { // an arrow
                    inkStroke(c,
                              bezierPoints({o.x - sz * 1.5f, o.y + sz * 0.5f}, {o.x - sz * 0.5f, o.y - sz},
                                           {o.x + sz * 0.5f, o.y - sz}, {o.x + sz * 1.5f, o.y}),
                              pen);
                    inkStroke(c,
                              {{o.x + sz, o.y - sz * 0.6f}, {o.x + sz * 1.5f, o.y}, {o.x + sz * 0.8f, o.y + sz * 0.3f}},
                              pen);
                } else if (kind == 3) { // a spiral
                    // Three full turns, with the radius growing in step with t from 0 at the
                    // middle to sz at the end.
                    std::vector<Point> sp;
                    for (float t = 0; t < 3 * TAU; t += 0.3f)
                        sp.push_back({o.x + std::cos(t) * sz * t / (3 * TAU), o.y + std::sin(t) * sz * t / (3 * TAU)});
                    inkStroke(c, sp, pen);
                } else { // a scribbled line of writing
                    // The line is 4 * sz long and centred on the doodle. A quick wave and a
                    // slower, lower one are added, so the loops rise and sink unevenly and do not
                    // look like a plain sine.
                    std::vector<Point> w;
                    for (float t = 0; t < sz * 4; t += 1.0f)
                        w.push_back(
                            {o.x - sz * 2 + t, o.y + std::sin(t * 1.3f) * sz * 0.18f + std::sin(t * 0.4f) * sz * 0.1f});
                    inkStroke(c, w, pen);
                }
            });
        }
    };
    std::vector<Layer> L;
    L.push_back({SKY,
                 [=](Canvas& c, AtlasRect r) {
                     skyWash(c, r, p.skyTop, p.skyFoot, seed);
                     // The first rule is 14 down and the rest follow 12 apart. Each takes its seed
                     // from its height, so no two wobble alike.
                     for (float y = r.y + 14.0f; y < r.y + r.h; y += 12.0f)
                         inkLine(c, {float(r.x), y}, {float(r.x + r.w), y},
                                 Pen{colourAlpha(0x7aa6c2ff, 80), 0.6f, 0.1f, 0.2f, false, uint32_t(y)});
                     inkLine(c, {r.x + 30.0f, float(r.y)}, {r.x + 30.0f, float(r.y + r.h)},
                             Pen{colourAlpha(0xc23a2eff, 110), 0.8f, 0.1f, 0.2f, false, seed + 1});
                 },
                 fixed(0, -360)});
    if (!simple)
        L.push_back(
            {FAR, [=](Canvas& c, AtlasRect r) { doodles(c, r, p.farInk, 14, 7, seed + 2); }, band(-230, 0.05f, 0.04f)});
    L.push_back({simple ? SIMPLE_BAND : MID,
                 [=](Canvas& c, AtlasRect r) { doodles(c, r, p.midInk, simple ? 5 : 9, 11, seed + 3); },
                 band(simple ? -170 : -150, simple ? 0.14f : 0.18f, 0.1f, simple ? 427 : BAND_W)});
    return L;
}

// Gives indoor a row of stacked books with the press in the nearer band, and a beam with threads
// to hang in front. It asks for no wall and no light.
std::vector<Layer> bindery(bool simple, uint32_t seed)
{
    // The bindery: stacks of books and folded sheets, a press, threads hanging from the beams.
    const Palette p = {0xecdcbcff,
                       0xe2cfaeff,
                       colourAlpha(0x5a3a22ff, 90),
                       0x8a6a48ff,
                       colourAlpha(0x3a2415ff, 140),
                       0x7a5534ff,
                       colourAlpha(INK, 140),
                       0x5a3a22ff,
                       0x8c2a1cff};
    // The far row has 20 small stacks and the near one 10 larger ones, standing on a floor line at
    // foot that is drawn last, over their bases.
    auto row = [=](Canvas& c, AtlasRect r, uint32_t ink, uint32_t wash, float op, bool far) {
        InkRandom rnd = inkRandom(seed + (far ? 1u : 2u));
        const int count = far ? 20 : 10;
        const float foot = r.y + (far ? 100.0f : 120.0f);
        for (int k = 0; k < count; k++) {
            float x = r.x + r.w * (float(k) + randomRange(rnd, 0.3f, 0.7f)) / float(count);
            int books = 4 + int(randomRange(rnd, 0, far ? 9 : 10));
            uint32_t ks = seed + 10 + uint32_t(k);
            wrapped(c, r, [&](float off) {
                // The books take their random values inside the wrapped call, so each copy starts
                // a new generator from the stack's own seed. That makes the copies alike, and it
                // leaves the outer generator to place the stacks.
                InkRandom br = inkRandom(ks);
                float y = foot;
                for (int b = 0; b < books; b++) {
                    float bw = randomRange(br, 18, 30) * (far ? 0.8f : 1.0f), bh = randomRange(br, 3, 6);
                    float sx = randomRange(br, -3, 3);
                    std::vector<Point> book =
                        rectPoints({int(x + off - bw * 0.5f + sx), int(y - bh), int(bw), int(bh)});
                    inkFill(c, book,
                            mixColour(PAPER, b % 3 == 1 ? 0x8c2a1cffu : wash, op * (b % 3 == 1 ? 1.4f : 1.6f)));
                    inkStroke(c, book, Pen{ink, 0.6f, 0.2f, 0.1f, false, ks + uint32_t(b)}, true);
                    // y climbs by the exact height of the book just drawn, so the next lies on it.
                    // Books are 3 to 6 thick, so a stack of ten is 30 to 60 high.
                    y -= bh;
                }
            });
        }
        if (!far) { // the press: a screw between two posts
            wrapped(c, r, [&](float off) {
                // The press has a set place at 0.62 of the band and is drawn after the stacks, so
                // it stands in front of those it meets. Its parts are measured up from foot: plate
                // at 30, posts to 70, cross-beam from 68 to 76, handle at 82.
                const float x = r.x + r.w * 0.62f + off;
                for (float s : {-22.0f, 22.0f})
                    inkFill(c, rectPoints({int(x + s - 3), int(foot - 70), 6, 70}), mixColour(PAPER, wash, op * 2.0f));
                inkFill(c, rectPoints({int(x - 28), int(foot - 76), 56, 8}), mixColour(PAPER, wash, op * 2.2f));
                inkFill(c, rectPoints({int(x - 20), int(foot - 30), 40, 6}), mixColour(PAPER, wash, op * 2.2f));
                inkLine(c, {x, foot - 76}, {x, foot - 30}, Pen{ink, 2.0f, 0.1f, 0.1f, false, seed + 50});
                // Short slanting strokes 4 apart along the screw make its thread, between the
                // cross-beam and the plate.
                for (float y = foot - 72; y < foot - 32; y += 4)
                    inkLine(c, {x - 2.5f, y}, {x + 2.5f, y + 2}, Pen{ink, 0.5f, 0.1f, 0.1f, false, 4});
                inkLine(c, {x - 14, foot - 82}, {x + 14, foot - 82}, Pen{ink, 1.4f, 0.1f, 0.1f, false, seed + 51});
                for (float s : {-22.0f, 22.0f})
                    inkStroke(c, rectPoints({int(x + s - 3), int(foot - 70), 6, 70}),
                              Pen{ink, 0.8f, 0.2f, 0.2f, false, seed + 52}, true);
            });
        }
        inkLine(c, {float(r.x), foot}, {float(r.x + r.w), foot}, Pen{ink, 1.0f, 0.2f, 0.3f, false, seed + 60});
    };
    auto top = [=](Canvas& c, AtlasRect r) {
        // The beam is 9 deep, and the threads begin at that same 9, so they hang from its lower
        // edge.
        inkFill(c, rectPoints({r.x, r.y, r.w, 9}), mixColour(PAPER, p.nearWash, 0.5f));
        inkLine(c, {float(r.x), r.y + 9.0f}, {float(r.x + r.w), r.y + 9.0f},
                Pen{p.nearInk, 1.0f, 0.2f, 0.2f, false, seed + 70});
        InkRandom rnd = inkRandom(seed + 71);
        for (int k = 0; k < 16; k++) {
            float x = r.x + r.w * (float(k) + randomRange(rnd, 0, 1)) / 16.0f, len = randomRange(rnd, 20, 70);
            uint32_t colour = k % 3 == 0 ? colourAlpha(0x8c2a1cff, 180) : p.nearInk;
            wrapped(c, r, [&](float off) {
                inkStroke(c,
                          bezierPoints({x + off, r.y + 9.0f}, {x + off + 3, r.y + len * 0.4f},
                                       {x + off - 3, r.y + len * 0.7f}, {x + off + 1, r.y + len}),
                          Pen{colour, 0.6f, 0.2f, 0.2f, false, seed + 80 + uint32_t(k)});
                // Threads 1, 5, 9 and 13 carry a small weight, a triangle pointing down whose
                // middle is under the thread's end. Every third thread is red by a separate count,
                // so some weights hang on red threads.
                if (k % 4 == 1)
                    inkFill(c,
                            {{x + off - 1.5f, r.y + len}, {x + off + 2.5f, r.y + len}, {x + off + 0.5f, r.y + len + 8}},
                            p.nearInk);
            });
        }
    };
    ParallaxElementRecord none;
    // The colour of 0 tells indoor to add no light, so the record passed after it can be an empty
    // one.
    return indoor(simple, seed, p, nullptr, row, top, 0, none);
}

// Prints the old page into the sky, lays one or two burnt edges over its foot and lets embers rise
// in front of everything. The simple set keeps the page and the nearer edge.
std::vector<Layer> lastPage(bool simple, uint32_t seed)
{
    // The last page: an old page printed in faint lines of type, its edge burnt and curling, embers drifting.
    const Palette p = {0xe9d6adff,
                       0xe0c89cff,
                       colourAlpha(0x5a3a22ff, 70),
                       0x8a6a48ff,
                       colourAlpha(0x2a1a10ff, 140),
                       0x6a4a30ff,
                       colourAlpha(INK, 140),
                       0x4a3020ff,
                       0xc8642aff};
    std::vector<Layer> L;
    L.push_back(
        {SKY,
         [=](Canvas& c, AtlasRect r) {
             skyWash(c, r, p.skyTop, p.skyFoot, seed);
             // Lines of type, too faint to read, in two columns.
             InkRandom rnd = inkRandom(seed + 1);
             for (int col = 0; col < 2; col++)
                 for (float y = r.y + 16.0f; y < r.y + r.h * 0.8f; y += 7.0f) {
                     // Each column keeps 24 clear on both sides: the first runs from 24 to half
                     // the width less 24, and the second starts 24 past the middle. About one line
                     // in eight is 20 to 90 shorter, like the end of a paragraph.
                     float x0 = r.x + 24.0f + col * (r.w * 0.5f),
                           x1 = x0 + r.w * 0.5f - 48.0f - (randomUnit(rnd) < 0.12f ? randomRange(rnd, 20, 90) : 0);
                     // x moves twice in a round, by the word's width at the end of the body and by
                     // a gap of 6 to 16 here. The word is cut at x1, so the column keeps a
                     // straight right edge.
                     for (float x = x0; x < x1; x += randomRange(rnd, 6, 16)) {
                         float wd = randomRange(rnd, 3, 12);
                         inkLine(c, {x, y}, {std::min(x1, x + wd), y},
                                 Pen{colourAlpha(0x5a3a22ff, 55), 1.3f, 0.2f, 0.1f, false, uint32_t(x * 7 + y)});
                         x += wd;
                     }
                 }
         },
         fixed(0, -360)});
    // Land used as charred paper: the ridge is the torn edge and the body under it the burnt part,
    // hatched in ink. base and amp have the same sense as for ridgeLine.
    auto burnt = [=](Canvas& c, AtlasRect r, float base, float amp, uint32_t ink, uint32_t wash, float op, uint32_t s) {
        std::vector<Point> edge = ridgeLine(r, base, amp, s, 3);
        std::vector<Point> body = landUnder(r, edge);
        inkFill(c, body, mixColour(0xe0c8a0ff, wash, op));
        bandHatch(c, r, body, 60.0f, 4.0f, Pen{colourAlpha(ink, 80), 0.6f, 0.3f, 0.3f, true, s + 1});
        inkStroke(c, edge, Pen{ink, 2.2f, 0.5f, 0.5f, false, s + 2});
        // The same edge is drawn again 2 higher in a translucent orange and a thinner line, so a
        // glowing rim runs just outside the char and follows each of its bends.
        inkStroke(c, movedPoints(edge, 0, -2), Pen{colourAlpha(0xc8642aff, 150), 0.9f, 0.5f, 0.5f, false, s + 3});
    };
    if (!simple)
        L.push_back({FAR,
                     [=](Canvas& c, AtlasRect r) {
                         burnt(c, r, 70, 30, p.farInk, p.farWash, 0.2f, seed + 2);
                         fade(c, r, 0.6f, 1.0f);
                     },
                     band(-200, 0.05f, 0.03f)});
    L.push_back({simple ? SIMPLE_BAND : MID,
                 [=](Canvas& c, AtlasRect r) {
                     burnt(c, r, 80, 34, p.midInk, p.midWash, 0.3f, seed + 3);
                     fade(c, r, 0.7f, 1.0f);
                 },
                 band(simple ? -150 : -120, simple ? 0.14f : 0.2f, 0.1f, simple ? 427 : BAND_W)});
    if (!simple) {
        L.push_back({MOTIF_A,
                     [=](Canvas& c, AtlasRect r) {
                         InkRandom rnd = inkRandom(seed + 4);
                         for (int k = 0; k < 14; k++)
                             inkFill(c,
                                     circlePoints({randomRange(rnd, r.x + 4.0f, r.x + r.w - 4.0f),
                                                   randomRange(rnd, r.y + 4.0f, r.y + r.h - 4.0f)},
                                                  randomRange(rnd, 0.6f, 1.4f)),
                                     0xf08040ffu);
                     },
                     [] {
                         ParallaxElementRecord e =
                             light(pulsing(band(-300, 0.1f, 0.06f, 489), 0.2f, 0.7f, 20, 10, 30, 10, 0), 0.7f);
                         // A negative scroll carries the picture upwards by 0.4 a step. It is also
                         // repeated above and below, so embers keep coming as the first ones
                         // leave.
                         e.scrollY = -0.4f; // embers rising
                         e.scrH = 720;
                         e.tileDown = e.tileUp = 1;
                         return e;
                     }(),
                     true});
    }
    return L;
}

} // namespace

// Picks the builder for the theme; the level has no part in the choice and serves to vary the
// drawing, so two levels with one theme have the same scene with different hills, trees and
// strokes.
std::vector<Layer> themeLayers(int theme, int level, bool simple)
{
    // Levels are 100 apart: level 3 starts at 5300 and level 4 at 5400. The builders add small
    // offsets to it for their separate parts, so a new part needs an offset of its own, or it will
    // repeat the wobble of another.
    const uint32_t seed = 5000u + uint32_t(level) * 100u;
    switch (theme) {
    case 1: return meadow(simple, seed);
    case 2: return caves(simple, seed);
    case 3: return forest(simple, seed);
    case 4: return sawmill(simple, seed);
    case 5: return clockworks(simple, seed);
    case 6: return marsh(simple, seed);
    case 7: return fort(simple, seed);
    case 8: return mine(simple, seed);
    case 9: return chapel(simple, seed);
    case 10: return tower(simple, seed);
    case 11: return heart(simple, seed);
    case 12: return inkwell(simple, seed);
    case 13: return lanternFair(simple, seed);
    case 14: return margins(simple, seed);
    case 15: return bindery(simple, seed);
    case 16: return lastPage(simple, seed);
    // Theme 0, and a number outside 1 to 16, falls back on the study, so the result is never an
    // empty list. The study has one set for both settings, which is why simple is not passed on.
    default: return study(seed);
    }
}

} // namespace backdrop
