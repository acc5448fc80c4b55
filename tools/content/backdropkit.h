// The drawing kit of the backdrops, shared by the themes: the picture's slots, bands that repeat over their own
// width, land, trees, towers, gears, clouds, mist and lights in ink and wash, and the layers a theme is made of.
#pragma once

#include "content/backdrop.h"

#include <functional>
#include <vector>

namespace backdrop {

constexpr float TAU = 6.2831853f;

// ---- the picture's layout, shared by every level ----

enum Slot {
    SKY,     // the whole screen, fixed
    FAR,     // the farthest band of distance
    MID,     // the middle band
    NEAR,    // the nearest band
    TOP,     // things hanging from above: icicles, vines, beams, chains
    MIST,    // a strip of mist or smoke
    GLOW,    // a soft light, drawn additively
    CLOUD_A, // two drifting shapes
    CLOUD_B,
    MOTIF_A, // two things of their own: a window, a pendulum, a rose window, lanterns
    MOTIF_B,
    SIMPLE_BAND, // the simple set's one band
    SLOTS
};
constexpr int BAND_W = 854; // three screens wide: a band repeats once every two and a bit screens
AtlasRect slotRect(Slot s);

// ---- bands: every shape here repeats over the band's width ----

// A wave in [-1, 1] over x that repeats every w: sines of whole frequencies from `lowest` up.
float wave(float x, float w, uint32_t seed, int lowest, int octaves);
// The land's outline across the band: y at each x, `base` down from the band's top, rising up to `amp`.
std::vector<Point> ridgeLine(AtlasRect r, float base, float amp, uint32_t seed, int lowest = 2);
// The land under a ridge down to the band's foot (or, hanging, above it up to the band's top).
std::vector<Point> landUnder(AtlasRect r, std::vector<Point> line, bool hanging = false);
// The ridge's height at x, wrapped round the band.
float ridgeY(const std::vector<Point>& ridge, float x, const AtlasRect& r);
void clipTo(Canvas& c, AtlasRect r);
// Hatching whose strokes repeat with the band; `angle` in degrees from the horizontal, as inkHatch takes it.
void bandHatch(Canvas& c, AtlasRect r, const std::vector<Point>& shape, float angle, float spacing, Pen pen);
// A wash laid flat, a little darker where it pooled at its edge.
void flatWash(Canvas& c, const std::vector<Point>& shape, uint32_t colour, float opacity, uint32_t seed);
// The band's pixels faded out between two heights (fractions of its height): opaque at `from`, gone at `to`.
void fade(Canvas& c, AtlasRect r, float from, float to);
// A sky or a far wall: a wash from one tone at the top to another at the foot.
void skyWash(Canvas& c, AtlasRect r, uint32_t top, uint32_t bottom, uint32_t seed);
// The same motif drawn at x and a band's width either side of it, inside the band: it wraps round the seam.
void wrapped(Canvas& c, AtlasRect r, const std::function<void(float)>& draw);
// A land band: its ridge, washed and hatched, the ridge drawn in ink; returns the ridge.
struct LandLook {
    uint32_t wash, ink;
    float washOpacity, hatchSpacing, hatchAngle, line;
};
std::vector<Point> land(Canvas& c, AtlasRect r, float base, float amp, uint32_t seed, const LandLook& look,
                        int lowest = 2);

// ---- figures of the land ----

void tree(Canvas& c, Point foot, float h, uint32_t ink, uint32_t wash, uint32_t seed);
void pine(Canvas& c, Point foot, float h, uint32_t ink, uint32_t wash, uint32_t seed);
// A dead or thorny tree: a crooked trunk and branches forking, thorns along them when `thorns`.
void bareTree(Canvas& c, Point foot, float h, uint32_t ink, bool thorns, uint32_t seed);
void reeds(Canvas& c, float x, float ground, float h, uint32_t ink, uint32_t seed);
void grass(Canvas& c, float x, float ground, float h, uint32_t ink, uint32_t seed);
// The far tower with its one lit window, the end of the girl's road.
void farTower(Canvas& c, Point foot, float h, uint32_t ink, uint32_t light);
void gear(Canvas& c, Point centre, float radius, int teeth, uint32_t ink, uint32_t wash, float washOpacity, float turn,
          uint32_t seed);
void lantern(Canvas& c, Point top, float h, uint32_t ink, uint32_t paper);
// Hanging points along the band's top: icicles, drips, roots; each tapered to its tip.
void hangingPoints(Canvas& c, AtlasRect r, int count, float minLen, float maxLen, float width, uint32_t ink,
                   uint32_t fill, uint32_t seed);
// A soft light for additive drawing: bright in the middle, gone at its edge.
void glow(Canvas& c, AtlasRect r, uint32_t colour);
void cloud(Canvas& c, AtlasRect r, uint32_t ink, uint32_t wash, uint32_t seed);
void mist(Canvas& c, AtlasRect r, uint32_t colour, uint32_t seed);

// ---- the layers of a level ----

using Painter = std::function<void(Canvas&, AtlasRect)>;
struct Layer {
    Slot slot;
    Painter paint;
    ParallaxElementRecord element; // its index is set from the slot
    bool additive = false;         // drawn as light: left out of the gallery's plates
};

// A fixed element at (x, y) of the screen, y from its middle.
ParallaxElementRecord fixed(int x, int y);
// A band that repeats sideways, `y` its top from the screen's middle, at depth dx (and dy upwards).
ParallaxElementRecord band(int y, float dx, float dy, int width = BAND_W);
// A band drifting `speed` a step, coming round again after leaving the screen.
ParallaxElementRecord drifting(int x, int y, float speed, float dx, float dy);
// Opacity that rises, holds, falls and rests: a flicker, a pulse, a heartbeat.
ParallaxElementRecord pulsing(ParallaxElementRecord e, float low, float high, int rise, int hold, int fall, int rest,
                              int phase);
// Drawn as light, added to what lies behind it.
ParallaxElementRecord light(ParallaxElementRecord e, float strength);

struct Palette {
    uint32_t skyTop, skyFoot; // the sky or the far wall
    uint32_t farInk, farWash;
    uint32_t midInk, midWash;
    uint32_t nearInk, nearWash;
    uint32_t accent; // a lit window, a lantern, a glow
};

// The layers of a theme (`BackdropTheme`) for level 0 (the lessons) to 16, back to front; `simple` the lighter
// set.
std::vector<Layer> themeLayers(int theme, int level, bool simple);

} // namespace backdrop
