// The builder's one drawing style, ink on the pages of a book: cream paper with its grain, black and sepia ink in
// a slightly uneven hand with hatching for shade, red for what must catch the eye. Plain functions over a Cairo
// canvas; every irregularity comes from the module's own seeded generator, so the same calls draw the same bytes.
#pragma once

#include "content/writers.h"
#include "render/atlasrect.h"

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// ---- the palette (0xRRGGBBAA) ----

constexpr uint32_t PAPER = 0xefe3c6ffu;        // a page
constexpr uint32_t PAPER_LIGHT = 0xf6eed9ffu;  // the inside of a panel, a box or a button
constexpr uint32_t PAPER_SHADOW = 0xcdb994ffu; // a page's darkened edges, the shadow a panel casts
constexpr uint32_t INK = 0x1e1a16ffu;          // black ink: figures, outlines, text
constexpr uint32_t SEPIA = 0x6a4526ffu;        // brown ink: hatching, secondary lines, captions
constexpr uint32_t FADED_INK = 0x6f6555ffu;    // ink gone grey: what is not chosen, what is locked
constexpr uint32_t INK_RED = 0xa3161cffu;      // the one strong colour: blood, the girl's scarf, the chosen item
constexpr uint32_t DRIED_RED = 0x6e1014ffu;    // old blood, the dark side of red
constexpr uint32_t WASH_GREY = 0x5a5248ffu;    // a thin grey wash laid under hatching

// A colour with its alpha replaced; the mix of two colours (t 0 is a, 1 is b), alpha included.
constexpr uint32_t colourAlpha(uint32_t rgba, uint8_t alpha) { return (rgba & 0xffffff00u) | alpha; }
uint32_t mixColour(uint32_t a, uint32_t b, float t);
// The WCAG contrast ratio of two opaque colours (1 to 21).
float contrastRatio(uint32_t a, uint32_t b);

// ---- the generator ----

// The module's own generator (splitmix64): the same seed gives the same sequence on every machine.
struct InkRandom {
    uint64_t state;
};
InkRandom inkRandom(uint32_t seed);
float randomUnit(InkRandom& r);                    // [0, 1)
float randomRange(InkRandom& r, float lo, float hi); // [lo, hi)
// A hash of a texel and a seed, [0, 1): the same at a position whatever is drawn before it.
float hashNoise(int x, int y, uint32_t seed);
// Smooth value noise in [0, 1], varying over about `scale` texels.
float smoothNoise(float x, float y, float scale, uint32_t seed);

// ---- the canvas ----

struct Point {
    float x, y;
};

// A Cairo ARGB32 image surface and its drawing context, freed with the canvas.
struct Canvas {
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface{nullptr, cairo_surface_destroy};
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> context{nullptr, cairo_destroy};
    int width = 0, height = 0;
    cairo_t* cr = nullptr;        // the context, for drawing with Cairo directly
    std::vector<TextPiece> texts; // every text set on it, in order
};

Canvas makeCanvas(int width, int height); // transparent
// The canvas as a Picture: straight alpha, rows top to bottom; a transparent texel is 0, 0, 0, 0. The text
// pieces go with it.
Picture canvasPicture(Canvas& canvas);
// A canvas holding a picture (for drawing over pictures made otherwise).
Canvas pictureCanvas(const Picture& picture);
// Draws a picture onto the canvas with its top-left corner at (x, y), its text pieces moved with it.
void drawPicture(Canvas& canvas, const Picture& picture, int x, int y);

// Cairo's source colour from 0xRRGGBBAA.
void setColour(cairo_t* cr, uint32_t rgba);
// Clears a rectangle to transparent.
void clearRect(Canvas& canvas, AtlasRect r);

// ---- paper ----

struct PaperLook {
    uint32_t colour = PAPER;
    float grain = 1.0f; // 0 a flat fill
    float edge = 1.0f;  // how dark the edges grow, as an old page's do; 0 none
};
// Fills a rectangle with paper: mottled and grained, with fibres, its edges darkened.
void drawPaper(Canvas& canvas, AtlasRect r, uint32_t seed, const PaperLook& look = {});

// ---- shapes: point lists, closed unless said ----

std::vector<Point> rectPoints(AtlasRect r);
std::vector<Point> circlePoints(Point centre, float radius);
std::vector<Point> ellipsePoints(Point centre, float rx, float ry, float rotation = 0.0f);
// A round shape with an uneven edge (irregularity 0 a circle, 0.3 a lumpy blob).
std::vector<Point> blobPoints(Point centre, float radius, float irregularity, uint32_t seed);
// An open cubic Bezier curve from p0 to p3.
std::vector<Point> bezierPoints(Point p0, Point c1, Point c2, Point p3);
// A limb: the outline round the curve p0..p3, width w0 at p0 narrowing or widening to w1 at p3, round ends.
std::vector<Point> limbPoints(Point p0, Point c1, Point c2, Point p3, float w0, float w1);
// The shape moved by (dx, dy).
std::vector<Point> movedPoints(std::vector<Point> shape, float dx, float dy);

// ---- ink ----

struct Pen {
    uint32_t colour = INK;
    float width = 3.0f;  // texels
    float vary = 0.3f;   // how much the width swells and thins along the line (0 even)
    float wobble = 0.6f; // how far the line strays from its path, texels
    bool taper = true;   // an open line thins to a point at both ends
    uint32_t seed = 1;
};

// Strokes a path (a polyline through the points, closed or open) as a hand-drawn line: its width swells and
// thins, it strays a little, and an open line tapers at its ends.
void inkStroke(Canvas& canvas, const std::vector<Point>& path, const Pen& pen, bool closed = false);
void inkLine(Canvas& canvas, Point a, Point b, const Pen& pen);
// Fills a closed shape flat (a silhouette, a solid mark).
void inkFill(Canvas& canvas, const std::vector<Point>& shape, uint32_t colour);
// Hatches the inside of a closed shape with parallel hand-drawn strokes, angle in degrees (0 across,
// 90 down), `spacing` texels apart; call twice at two angles for cross-hatching.
void inkHatch(Canvas& canvas, const std::vector<Point>& shape, float angle, float spacing, const Pen& pen);
// A wash of thinned ink over a closed shape: uneven with the paper's grain, darker where it pooled at its edge.
void inkWash(Canvas& canvas, const std::vector<Point>& shape, uint32_t colour, float opacity, uint32_t seed);
// A splash of ink or blood: a lumpy blot with droplets thrown round it.
void inkSplatter(Canvas& canvas, Point centre, float radius, uint32_t colour, uint32_t seed);
// A far bird at b: two ink arcs, s wide each side, in a pen `width` wide; seeds for the left and right arc.
void inkBird(Canvas& canvas, Point b, float s, float width, uint32_t seedLeft, uint32_t seedRight);

// ---- panels ----

struct PanelLook {
    bool filled = true;            // paper inside; false leaves the inside as it is
    uint32_t fill = PAPER_LIGHT;   // the paper inside
    uint32_t ink = INK;            // the frame
    float border = 3.0f;           // the outer line's width
    bool inner = true;             // a thin second line inside the first
    bool corners = true;           // small ornaments at the corners
    uint32_t cornerInk = INK_RED;
    bool shadow = true;            // the panel lies on the page and casts a soft shadow down and right
};
// A framed panel in the style, for dialogs, boxes and buttons: shadow, paper, a hand-drawn double frame and its
// corner ornaments, all inside the rectangle.
void inkPanel(Canvas& canvas, AtlasRect r, uint32_t seed, const PanelLook& look = {});
// A flourish: a thin rule with a small ornament in its middle, centred on (x, y), `width` texels long.
void inkRule(Canvas& canvas, float x, float y, float width, uint32_t colour, uint32_t seed);
