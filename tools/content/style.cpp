// The builder's drawing style: paper, ink lines, hatching, washes and panels over Cairo.
#include "content/style.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns seeds, points and colours into ink-on-paper pictures on Cairo image surfaces. The shape
// functions only compute outlines as lists of points; the ink functions then fill, stroke, hatch
// or wash those outlines on a canvas, and the panel, bird and rule drawings are built from them.
// Every irregularity comes from a seed passed in, so the same arguments give the same drawing.
// Paper and picture conversions touch the pixel rows directly, so they flush the surface first and
// mark it dirty after writing. A canvas also carries text records beside its pixels, and
// canvasPicture moves them out with the finished image.
constexpr float PI = 3.14159265358979f;

// Colours are packed as 0xRRGGBBAA, so shift 24 is red, 16 green, 8 blue and 0 alpha. The result
// runs from 0 to 1.
float channel(uint32_t rgba, int shift) { return float((rgba >> shift) & 255u) / 255.0f; }

// Clamps each channel before rounding to nearest, so a mix that overshoots cannot spill into the
// neighbouring byte: 0.5 becomes 127.5 and is stored as 128.
uint32_t packColour(float r, float g, float b, float a)
{
    auto c = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return c(r) << 24 | c(g) << 16 | c(b) << 8 | c(a);
}

// A 32-bit mix with good avalanche (the finaliser of MurmurHash3).
uint32_t mix32(uint32_t h)
{
    // Each step can be undone, so different inputs keep different outputs; an input of 0 stays 0.
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

// Expects t in 0..1. The slope is zero at both ends, so neighbouring noise cells meet without a
// crease; 0.25 gives about 0.156.
float smoothstep(float t) { return t * t * (3.0f - 2.0f * t); }

float length(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Adds a closed ring to the current path without clearing it, so the caller starts a new path and
// may trace several rings before filling. An empty shape adds nothing.
void tracePolygon(cairo_t* cr, const std::vector<Point>& shape)
{
    if (shape.empty())
        return;
    cairo_move_to(cr, shape[0].x, shape[0].y);
    for (size_t i = 1; i < shape.size(); i++)
        cairo_line_to(cr, shape[i].x, shape[i].y);
    cairo_close_path(cr);
}

struct Bounds {
    float x0, y0, x1, y1;
};
// An empty shape would come back inside out, with x0 at 1e9 and x1 at -1e9, so callers turn away
// shapes without an area first.
Bounds boundsOf(const std::vector<Point>& shape)
{
    Bounds b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Point& p : shape) {
        b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

// Points every `step` texels along a polyline (closed: back to its start), with the arc length of each.
struct Sample {
    Point p;
    float s;
};
// Spreads samples evenly by arc length, with a gap of at most about step. An open path 10 long at
// step 1.5 gets 8 samples 10/7 apart, both ends included; a closed one gets 7, and the gap from
// the last back to the first is also 10/7.
std::vector<Sample> resample(const std::vector<Point>& path, bool closed, float step)
{
    std::vector<Sample> out;
    if (path.empty())
        return out;
    std::vector<Point> pts = path;
    if (closed)
        pts.push_back(path[0]);
    float total = 0;
    for (size_t i = 1; i < pts.size(); i++)
        total += length(pts[i - 1], pts[i]);
    // Covers a single point and points that all coincide. Past this test there are at least two
    // points, which the read of pts[1] below needs, and a total that is above zero.
    if (total <= 0.0f) {
        out.push_back({path[0], 0});
        return out;
    }
    int n = std::max(2, int(std::ceil(total / step)) + 1);
    if (closed)
        n--; // the last sample would repeat the first
    float seg = total / float(closed ? n : n - 1);
    // The segment index and the length before it only move forward, because s grows with k; the
    // whole path is walked once.
    size_t i = 1;
    float before = 0, segLength = length(pts[0], pts[1]);
    for (int k = 0; k < n; k++) {
        float s = k * seg;
        // A loop rather than a single step, since several short segments may lie between two
        // samples. It stops at the last segment, where the clamp on t absorbs rounding past the
        // end.
        while (i + 1 < pts.size() && s > before + segLength) {
            before += segLength;
            i++;
            segLength = length(pts[i - 1], pts[i]);
        }
        // Repeated points make a segment of no length; t stays 0 there instead of dividing by
        // zero.
        float t = segLength > 0 ? std::clamp((s - before) / segLength, 0.0f, 1.0f) : 0.0f;
        out.push_back({{pts[i - 1].x + (pts[i].x - pts[i - 1].x) * t, pts[i - 1].y + (pts[i].y - pts[i - 1].y) * t}, s});
    }
    return out;
}

} // namespace

// ---- colours ----

uint32_t mixColour(uint32_t a, uint32_t b, float t)
{
    // Alpha is mixed like the colour channels, without weighting them by it. A t outside 0..1
    // extrapolates and is then clamped by packColour.
    auto m = [&](int shift) { return channel(a, shift) + (channel(b, shift) - channel(a, shift)) * t; };
    return packColour(m(24), m(16), m(8), m(0));
}

// The WCAG contrast ratio: 1 for equal colours up to 21 for black on white, (1 + 0.05) / (0 +
// 0.05). The order of the two colours does not matter, and their alpha is ignored.
float contrastRatio(uint32_t a, uint32_t b)
{
    auto luminance = [](uint32_t c) {
        // Undoes the sRGB curve, because the luminance weights apply to linear light.
        auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * lin(channel(c, 24)) + 0.7152f * lin(channel(c, 16)) + 0.0722f * lin(channel(c, 8));
    };
    float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// ---- the generator ----

InkRandom inkRandom(uint32_t seed) { return InkRandom{0x9e3779b97f4a7c15ull * (uint64_t(seed) + 1)}; }

// One SplitMix64 step. Each call advances the state, so adding, removing or reordering a draw
// changes everything drawn after it from the same generator.
float randomUnit(InkRandom& r)
{
    uint64_t z = (r.state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // Keeps the top 24 bits, which a float holds exactly, so the result can be 0 but never reaches
    // 1.
    return float(z >> 40) / float(1 << 24);
}

float randomRange(InkRandom& r, float lo, float hi) { return lo + (hi - lo) * randomUnit(r); }

// A value from 0 up to but not including 1 that depends on nothing but its arguments, so texels
// may be visited in any order. The coordinates are mixed in one inside the other, which keeps x
// and y from being interchangeable; negative ones wrap to unsigned.
float hashNoise(int x, int y, uint32_t seed)
{
    uint32_t h = mix32(uint32_t(x) * 0x8da6b343u ^ mix32(uint32_t(y) * 0xd8163841u ^ mix32(seed + 0x2545f491u)));
    return float(h >> 8) / float(1 << 24);
}

// Blends the hash values at the four corners of a grid cell that is scale units wide. At scale
// 170, x = 85 lies halfway between corners 0 and 1. The scale must not be zero. Callers that need
// noise along a line pass a fixed y.
float smoothNoise(float x, float y, float scale, uint32_t seed)
{
    float fx = x / scale, fy = y / scale;
    // Floor rather than a plain cast, which would round towards zero: x = -5 at scale 10 belongs
    // to cell -1, halfway across, and the fraction must stay in 0..1.
    float ix = std::floor(fx), iy = std::floor(fy);
    float tx = smoothstep(fx - ix), ty = smoothstep(fy - iy);
    int cx = int(ix), cy = int(iy);
    float a = hashNoise(cx, cy, seed), b = hashNoise(cx + 1, cy, seed);
    float c = hashNoise(cx, cy + 1, seed), d = hashNoise(cx + 1, cy + 1, seed);
    // Mixes along the upper edge of the cell, then along the lower one, then between the two by
    // ty.
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// ---- the canvas ----

Canvas makeCanvas(int width, int height)
{
    Canvas c;
    // At least one texel each way, so even an empty request gets a surface with a pixel row to
    // point at.
    c.width = std::max(width, 1);
    c.height = std::max(height, 1);
    c.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.width, c.height));
    c.context.reset(cairo_create(c.surface.get()));
    // A borrowed pointer for convenience: the context member owns the object, so cr must not be
    // destroyed separately.
    c.cr = c.context.get();
    return c;
}

// Copies the pixels out and moves the text records with them, so a second call on the same canvas
// returns the image without its texts.
Picture canvasPicture(Canvas& canvas)
{
    // Cairo may still hold drawing back; the flush makes the pixel memory current before it is
    // read.
    cairo_surface_flush(canvas.surface.get());
    Picture p = makePicture(canvas.width, canvas.height, 0);
    const unsigned char* data = cairo_image_surface_get_data(canvas.surface.get());
    const int stride = cairo_image_surface_get_stride(canvas.surface.get());
    for (int y = 0; y < canvas.height; y++) {
        // Rows are found by the stride in bytes, which may be more than width times 4. Each texel
        // is one native 32-bit word with alpha on top, so the shifts below work on either byte
        // order.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        uint8_t* out = &p.rgba[size_t(y) * canvas.width * 4];
        for (int x = 0; x < canvas.width; x++, out += 4) {
            uint32_t v = row[x];
            uint32_t a = v >> 24;
            if (a == 0)
                continue; // stays 0, 0, 0, 0
            uint32_t r = (v >> 16) & 255u, g = (v >> 8) & 255u, b = v & 255u;
            if (a < 255) { // Cairo keeps colours multiplied by alpha: divide, rounding to nearest
                // For example a stored 64 at alpha 128 becomes (64 * 255 + 64) / 128 = 128. The
                // minimum guards the byte against a stored colour greater than its alpha.
                r = std::min(255u, (r * 255u + a / 2) / a);
                g = std::min(255u, (g * 255u + a / 2) / a);
                b = std::min(255u, (b * 255u + a / 2) / a);
            }
            out[0] = uint8_t(r), out[1] = uint8_t(g), out[2] = uint8_t(b), out[3] = uint8_t(a);
        }
    }
    p.texts = std::move(canvas.texts);
    // A moved-from list is valid but its content is unspecified; clearing makes it surely empty.
    canvas.texts.clear();
    return p;
}

// The way back from canvasPicture: multiplies colours by alpha as Cairo's format requires and
// copies the text records, leaving the picture untouched.
Canvas pictureCanvas(const Picture& picture)
{
    Canvas c = makeCanvas(picture.width, picture.height);
    // A pixel buffer that does not match the size yields a blank canvas without texts rather than
    // a read past its end. A picture of size zero ends here too, as its canvas was raised to 1 by
    // 1.
    if (picture.rgba.size() != size_t(c.width) * c.height * 4)
        return c;
    cairo_surface_flush(c.surface.get());
    unsigned char* data = cairo_image_surface_get_data(c.surface.get());
    const int stride = cairo_image_surface_get_stride(c.surface.get());
    for (int y = 0; y < c.height; y++) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        const uint8_t* in = &picture.rgba[size_t(y) * c.width * 4];
        for (int x = 0; x < c.width; x++, in += 4) {
            uint32_t a = in[3];
            // Rounds to nearest and never exceeds the alpha: 128 at alpha 128 gives 16511 / 255 =
            // 64, and 255 gives the alpha itself.
            auto pre = [a](uint32_t v) { return (v * a + 127u) / 255u; };
            row[x] = a << 24 | pre(in[0]) << 16 | pre(in[1]) << 8 | pre(in[2]);
        }
    }
    cairo_surface_mark_dirty(c.surface.get());
    c.texts = picture.texts;
    return c;
}

// Blends the picture over the canvas with its top-left at x, y and takes its text records along.
void drawPicture(Canvas& canvas, const Picture& picture, int x, int y)
{
    Canvas source = pictureCanvas(picture);
    cairo_save(canvas.cr);
    cairo_set_source_surface(canvas.cr, source.surface.get(), x, y);
    cairo_paint(canvas.cr);
    cairo_restore(canvas.cr);
    // Works on a copy of each record, so the picture keeps its own coordinates. Both boxes move by
    // the same offset as the pixels; records are added even where the picture hangs over the
    // canvas edge.
    for (TextPiece t : picture.texts) {
        t.box.x += x, t.box.y += y, t.ink.x += x, t.ink.y += y;
        canvas.texts.push_back(t);
    }
}

void setColour(cairo_t* cr, uint32_t rgba)
{
    cairo_set_source_rgba(cr, channel(rgba, 24), channel(rgba, 16), channel(rgba, 8), channel(rgba, 0));
}

void clearRect(Canvas& canvas, AtlasRect r)
{
    cairo_save(canvas.cr);
    // The clear operator writes transparency. Filling with a transparent colour in the default
    // mode would leave the pixels as they were. Text records in the area are not removed.
    cairo_set_operator(canvas.cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(canvas.cr, r.x, r.y, r.w, r.h);
    cairo_fill(canvas.cr);
    cairo_restore(canvas.cr);
}

// ---- paper ----

void drawPaper(Canvas& canvas, AtlasRect r, uint32_t seed, const PaperLook& look)
{
    // Only the part on the canvas is painted, but the edge shading below still measures from the
    // full rectangle, so a sheet hanging off the canvas is not darkened along the cut.
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.w, canvas.width), y1 = std::min(r.y + r.h, canvas.height);
    if (x0 >= x1 || y0 >= y1)
        return;
    // The loop writes opaque texels straight into memory: it replaces what was there and ignores
    // any clip set on the context. Pending drawing has to land first, or it could come out on top
    // of the paper.
    cairo_surface_flush(canvas.surface.get());
    unsigned char* data = cairo_image_surface_get_data(canvas.surface.get());
    const int stride = cairo_image_surface_get_stride(canvas.surface.get());
    const float base[3] = {channel(look.colour, 24), channel(look.colour, 16), channel(look.colour, 8)};
    const float shadow[3] = {channel(PAPER_SHADOW, 24), channel(PAPER_SHADOW, 16), channel(PAPER_SHADOW, 8)};
    // The edge darkens over a band a tenth of the shorter side wide, more in the corners, unevenly.
    const float band = std::max(8.0f, 0.11f * float(std::min(r.w, r.h)));
    for (int y = y0; y < y1; y++) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        // Distance to the nearer horizontal edge, 0 on the outermost row.
        const float dy = float(std::min(y - r.y, r.y + r.h - 1 - y));
        for (int x = x0; x < x1; x++) {
            // Cloudy mottling at two scales, and a fine grain texel by texel.
            float mottle = smoothNoise(float(x), float(y), 170.0f, seed) * 0.6f +
                smoothNoise(float(x), float(y), 37.0f, seed + 1) * 0.4f;
            // The grain: flecks, one texel in eight a little darker. Sparse flecks rather than noise in every texel,
            // because every texel's noise costs bytes in every PNG and JPEG of a page; all of one shade and none
            // lighter, for every shade a fleck may take costs bytes too and the eye finds no more in several.
            float fleck = hashNoise(x, y, seed + 2);
            float grain = fleck < 0.125f ? -0.0425f : 0.0f;
            // The lightness in steps of half a per cent (about one level of a channel on the lightest paper), so
            // that where the mottling shades the three channels mostly step at the same texel: fewer changes for a
            // PNG to store, and none the eye can find.
            float light = std::round((1.0f + look.grain * (0.05f * (mottle - 0.5f) * 2.0f + grain)) * 200.0f) / 200.0f;
            float edge = 0.0f;
            if (look.edge > 0.0f) {
                const float dx = float(std::min(x - r.x, r.x + r.w - 1 - x));
                // Each falls from 1 on the edge texel to 0 at the band's inner side. With a band
                // of 11 texels, a distance of 5 gives 1 - 5/11, about 0.55.
                float ex = std::max(0.0f, 1.0f - dx / band), ey = std::max(0.0f, 1.0f - dy / band);
                // Squaring makes the shade drop quickly away from the edge, and the sum darkens
                // corners, where both terms count. The factor on the next line then varies it
                // between 0.55 and 1.45 times.
                float e = std::min(1.0f, ex * ex + ey * ey);
                e *= 0.55f + 0.9f * smoothNoise(float(x), float(y), 23.0f, seed + 3);
                edge = std::min(1.0f, look.edge * 0.85f * e);
            }
            uint32_t out = 0xff000000u;
            for (int k = 0; k < 3; k++) {
                float v = (base[k] + (shadow[k] - base[k]) * edge) * light;
                // Channel 0 is red and goes to bit 16, green to bit 8 and blue to bit 0, the word
                // order of the surface rather than that of the packed colours.
                out |= uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)) << (16 - 8 * k);
            }
            row[x] = out;
        }
    }
    // Tells Cairo its memory was changed behind its back; without this, later drawing might work
    // from stale pixels.
    cairo_surface_mark_dirty_rectangle(canvas.surface.get(), x0, y0, x1 - x0, y1 - y0);
    // A look without grain ends here and gets neither fibres nor spots.
    if (look.grain <= 0.0f)
        return;
    // Fibres: short faint curls, some darker and some lighter than the paper, one per 9000 texels or so.
    cairo_save(canvas.cr);
    // The clip holds curls and spots inside the sheet when they start near its border.
    cairo_rectangle(canvas.cr, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(canvas.cr);
    InkRandom rnd = inkRandom(seed * 31u + 7u);
    // A 1000 by 900 sheet at grain 1 gets 100 fibres and, further down, 3 spots; a sheet under
    // 9000 texels gets no fibres at that grain.
    const int fibres = int(float(x1 - x0) * float(y1 - y0) / 9000.0f * look.grain);
    cairo_set_line_width(canvas.cr, 0.7);
    cairo_set_line_cap(canvas.cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < fibres; i++) {
        // The draws are made in separate declarations, which fixes their order. As arguments of
        // one call their order would be left to the compiler, and the picture could differ.
        float fx = randomRange(rnd, float(x0), float(x1)), fy = randomRange(rnd, float(y0), float(y1));
        float a = randomRange(rnd, 0.0f, 2 * PI), len = randomRange(rnd, 4.0f, 14.0f);
        float bend = randomRange(rnd, -4.0f, 4.0f);
        bool dark = randomUnit(rnd) < 0.6f;
        setColour(canvas.cr, colourAlpha(dark ? SEPIA : 0xfffaf0ffu, uint8_t(dark ? 30 : 60)));
        cairo_move_to(canvas.cr, fx, fy);
        // The control points lie at 0.3 and 0.7 of the length along the direction a. Only the
        // first is pushed sideways by bend, so the curl is stronger near its start.
        cairo_curve_to(canvas.cr, fx + std::cos(a) * len * 0.3f - std::sin(a) * bend,
                       fy + std::sin(a) * len * 0.3f + std::cos(a) * bend, fx + std::cos(a) * len * 0.7f,
                       fy + std::sin(a) * len * 0.7f, fx + std::cos(a) * len, fy + std::sin(a) * len);
        cairo_stroke(canvas.cr);
    }
    // Foxing: a few faint brown spots, one per 250000 texels.
    const int spots = int(float(x1 - x0) * float(y1 - y0) / 250000.0f * look.grain);
    // The spots draw on the same generator after the fibres, so a change in the number of fibres
    // also moves the spots.
    for (int i = 0; i < spots; i++) {
        float fx = randomRange(rnd, float(x0), float(x1)), fy = randomRange(rnd, float(y0), float(y1));
        float radius = randomRange(rnd, 1.5f, 5.0f);
        inkFill(canvas, blobPoints({fx, fy}, radius, 0.3f, seed + 100u + uint32_t(i)),
                colourAlpha(SEPIA, uint8_t(randomRange(rnd, 14.0f, 34.0f))));
    }
    cairo_restore(canvas.cr);
}

// ---- shapes ----

std::vector<Point> rectPoints(AtlasRect r)
{
    // Clockwise on screen from the top left. The far corners are at x + w and y + h, the outer
    // boundary of the last texels.
    return {{float(r.x), float(r.y)},
            {float(r.x + r.w), float(r.y)},
            {float(r.x + r.w), float(r.y + r.h)},
            {float(r.x), float(r.y + r.h)}};
}

// Rotation is in radians. Points are about 2.5 texels apart on the larger radius, with at least
// 16: a radius of 10 gives 62.8 / 2.5, so 25. The first point is not repeated, since filling
// closes the shape.
std::vector<Point> ellipsePoints(Point centre, float rx, float ry, float rotation)
{
    int n = std::max(16, int(2 * PI * std::max(rx, ry) / 2.5f));
    float c = std::cos(rotation), s = std::sin(rotation);
    std::vector<Point> out;
    for (int i = 0; i < n; i++) {
        float a = 2 * PI * float(i) / float(n);
        float x = std::cos(a) * rx, y = std::sin(a) * ry;
        out.push_back({centre.x + x * c - y * s, centre.y + x * s + y * c});
    }
    return out;
}

std::vector<Point> circlePoints(Point centre, float radius) { return ellipsePoints(centre, radius, radius); }

// A circle whose radius is disturbed by four sine waves of 2 to 5 whole cycles per turn, so the
// outline meets itself without a jump. The faster waves get smaller amplitudes.
std::vector<Point> blobPoints(Point centre, float radius, float irregularity, uint32_t seed)
{
    InkRandom rnd = inkRandom(seed);
    float amp[4], phase[4];
    for (int k = 0; k < 4; k++) {
        amp[k] = randomRange(rnd, 0.3f, 1.0f) / float(k + 1);
        phase[k] = randomRange(rnd, 0.0f, 2 * PI);
    }
    int n = std::max(16, int(2 * PI * radius / 2.5f));
    std::vector<Point> out;
    for (int i = 0; i < n; i++) {
        float a = 2 * PI * float(i) / float(n);
        float wave = 0;
        for (int k = 0; k < 4; k++)
            wave += amp[k] * std::sin(float(k + 2) * a + phase[k]);
        // The amplitudes add up to at most 1 + 1/2 + 1/3 + 1/4, about 2.08, so the radius stays
        // positive while the irregularity is below about 0.96. At 0.45 it never drops under
        // roughly half.
        float r = radius * (1.0f + irregularity * 0.5f * wave);
        out.push_back({centre.x + std::cos(a) * r, centre.y + std::sin(a) * r});
    }
    return out;
}

// The cubic Bernstein weights sum to 1; t = 0 gives p0 and t = 1 gives p3.
static Point bezierAt(Point p0, Point c1, Point c2, Point p3, float t)
{
    float u = 1 - t;
    float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * c1.x + c * c2.x + d * p3.x, a * p0.y + b * c1.y + c * c2.y + d * p3.y};
}

// Takes the length of the control polygon, which is never shorter than the curve, to choose the
// number of steps: 50 texels give 20 steps and 21 points. The steps are even in t, not in length;
// inkStroke evens them out itself.
std::vector<Point> bezierPoints(Point p0, Point c1, Point c2, Point p3)
{
    float rough = length(p0, c1) + length(c1, c2) + length(c2, p3);
    int n = std::max(8, int(rough / 2.5f));
    std::vector<Point> out;
    for (int i = 0; i <= n; i++)
        out.push_back(bezierAt(p0, c1, c2, p3, float(i) / float(n)));
    return out;
}

// Offsets a Bezier centre line to both sides by a half width that goes linearly from w0 / 2 at p0
// to w1 / 2 at p3, and joins the sides into one outline to be filled.
std::vector<Point> limbPoints(Point p0, Point c1, Point c2, Point p3, float w0, float w1)
{
    std::vector<Point> centre = bezierPoints(p0, c1, c2, p3);
    const size_t n = centre.size();
    std::vector<Point> left, right;
    float a0 = 0, a1 = 0;
    for (size_t i = 0; i < n; i++) {
        // The direction comes from the neighbours on both sides; at either end the point itself
        // stands in for the missing one.
        Point prev = centre[i > 0 ? i - 1 : 0], next = centre[i + 1 < n ? i + 1 : n - 1];
        // The lower limit on the length avoids a division by zero where neighbouring points
        // coincide.
        float tx = next.x - prev.x, ty = next.y - prev.y, l = std::max(1e-4f, std::hypot(tx, ty));
        float nx = -ty / l, ny = tx / l;
        float hw = 0.5f * (w0 + (w1 - w0) * float(i) / float(n - 1));
        left.push_back({centre[i].x + nx * hw, centre[i].y + ny * hw});
        right.push_back({centre[i].x - nx * hw, centre[i].y - ny * hw});
        if (i == 0)
            a0 = std::atan2(ny, nx);
        if (i == n - 1)
            a1 = std::atan2(ny, nx);
    }
    std::vector<Point> out = left;
    // The round end at p3 from the left side to the right, the right side back, the round end at p0.
    for (int k = 1; k < 8; k++) {
        // a1 points to the left side, so turning back by half a circle passes through the forward
        // direction and arrives at the right side. The loop leaves out both extremes because the
        // sides already hold those points.
        float a = a1 - PI * float(k) / 8.0f;
        out.push_back({p3.x + std::cos(a) * w1 * 0.5f, p3.y + std::sin(a) * w1 * 0.5f});
    }
    out.insert(out.end(), right.rbegin(), right.rend());
    for (int k = 1; k < 8; k++) {
        float a = a0 + PI + PI * float(k) / 8.0f;
        out.push_back({p0.x + std::cos(a) * w0 * 0.5f, p0.y + std::sin(a) * w0 * 0.5f});
    }
    return out;
}

std::vector<Point> movedPoints(std::vector<Point> shape, float dx, float dy)
{
    for (Point& p : shape)
        p.x += dx, p.y += dy;
    return shape;
}

// ---- ink ----

void inkStroke(Canvas& canvas, const std::vector<Point>& path, const Pen& pen, bool closed)
{
    std::vector<Sample> samples = resample(path, closed, 1.5f);
    const size_t n = samples.size();
    if (n < 2)
        return;
    // The samples of a closed path stop short of the start, so the gap back to it is added.
    const float total = closed ? samples.back().s + length(samples.back().p, samples[0].p) : samples.back().s;
    // The direction at a sample comes from points a pen's width away on either side, which rounds sharp corners
    // into the curve a hand makes.
    const int reach = std::max(1, int(std::max(2.0f, pen.width) / 1.5f));
    const float taperLength = std::min(total * 0.3f, std::max(4.0f, pen.width * 4.0f));
    std::vector<Point> left(n), right(n);
    for (size_t i = 0; i < n; i++) {
        auto at = [&](long k) {
            // The remainder of a negative number is negative in C++, hence the second one: with 10
            // samples, -3 wraps to 7.
            if (closed)
                return samples[size_t((k % long(n) + long(n)) % long(n))].p;
            return samples[size_t(std::clamp(k, 0L, long(n) - 1))].p;
        };
        Point a = at(long(i) - reach), b = at(long(i) + reach);
        float tx = b.x - a.x, ty = b.y - a.y, l = std::max(1e-4f, std::hypot(tx, ty));
        float nx = -ty / l, ny = tx / l;
        const float s = samples[i].s;
        // A slow and a fast wave, each mapped to -1..1, move the line by at most 1.35 times the
        // wobble. The noise follows the arc length, not the position, so a path moved elsewhere
        // keeps the same wobble.
        float wob = pen.wobble *
            ((smoothNoise(s, 0.5f, 38.0f, pen.seed) * 2 - 1) + 0.35f * (smoothNoise(s, 7.5f, 9.0f, pen.seed) * 2 - 1));
        float hw = 0.5f * pen.width * (1.0f + pen.vary * (smoothNoise(s, 3.5f, 23.0f, pen.seed + 1) * 2 - 1));
        if (pen.taper && !closed) {
            float t = std::min({1.0f, s / taperLength, (total - s) / taperLength});
            // The tip keeps a fifth of the width, and the root makes it swell early: a quarter of
            // the way into the taper it is already at 0.2 + 0.8 * 0.5 = 0.6.
            hw *= 0.2f + 0.8f * std::sqrt(std::max(0.0f, t));
        }
        Point c = {samples[i].p.x + nx * wob, samples[i].p.y + ny * wob};
        left[i] = {c.x + nx * hw, c.y + ny * hw};
        right[i] = {c.x - nx * hw, c.y - ny * hw};
    }
    cairo_t* cr = canvas.cr;
    cairo_save(cr);
    // Saving the context does not set its path aside, so anything left over would be filled along
    // with the stroke.
    cairo_new_path(cr);
    if (closed) {
        // Two rings, the outer one way and the inner the other: the winding leaves the middle empty.
        tracePolygon(cr, left);
        std::vector<Point> back(right.rbegin(), right.rend());
        tracePolygon(cr, back);
    } else {
        std::vector<Point> outline = left;
        outline.insert(outline.end(), right.rbegin(), right.rend());
        tracePolygon(cr, outline);
    }
    // This rule also keeps an open stroke solid where its outline runs over itself in a tight
    // bend.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    setColour(cr, pen.colour);
    cairo_fill(cr);
    cairo_restore(cr);
}

void inkLine(Canvas& canvas, Point a, Point b, const Pen& pen) { inkStroke(canvas, {a, b}, pen, false); }

void inkFill(Canvas& canvas, const std::vector<Point>& shape, uint32_t colour)
{
    cairo_save(canvas.cr);
    cairo_new_path(canvas.cr);
    tracePolygon(canvas.cr, shape);
    setColour(canvas.cr, colour);
    cairo_fill(canvas.cr);
    cairo_restore(canvas.cr);
}

// Covers the shape with roughly parallel tapered strokes, clipped to its outline. The pen's seed
// sets both the layout and the look of the strokes.
void inkHatch(Canvas& canvas, const std::vector<Point>& shape, float angle, float spacing, const Pen& pen)
{
    // Besides shapes without an area, this turns away a spacing of zero or less, with which the
    // loop below would never advance.
    if (shape.size() < 3 || spacing < 1.0f)
        return;
    cairo_t* cr = canvas.cr;
    cairo_save(cr);
    cairo_new_path(cr);
    tracePolygon(cr, shape);
    cairo_clip(cr);
    const Bounds b = boundsOf(shape);
    // The angle is given in degrees here, unlike the radians of ellipsePoints.
    const float a = angle * PI / 180.0f;
    const float dx = std::cos(a), dy = std::sin(a), nx = -dy, ny = dx;
    const Point mid = {(b.x0 + b.x1) * 0.5f, (b.y0 + b.y1) * 0.5f};
    // Half the diagonal of the bounding box plus two pen widths, so the strokes span the shape at
    // any angle: a box of 30 by 40 gives 25 and the margin.
    const float half = 0.5f * std::hypot(b.x1 - b.x0, b.y1 - b.y0) + pen.width * 2;
    InkRandom rnd = inkRandom(pen.seed * 7919u + 13u);
    Pen stroke = pen;
    stroke.taper = true;
    for (float off = -half + spacing * 0.5f; off < half; off += spacing * randomRange(rnd, 0.85f, 1.15f)) {
        // Each stroke a little off parallel, starting and stopping a little short or long.
        // The drift over the stroke's length stays under a third of the spacing, so strokes never cross.
        float tilt = randomRange(rnd, -1.0f, 1.0f) * std::min(0.03f, 0.3f * spacing / half);
        // Adds a little of the perpendicular to the direction, which turns the stroke slightly.
        float ex = dx - dy * tilt, ey = dy + dx * tilt;
        float start = half * randomRange(rnd, 0.9f, 1.05f), end = half * randomRange(rnd, 0.9f, 1.05f);
        Point c = {mid.x + nx * off, mid.y + ny * off};
        // A seed of its own for each stroke, or all would wobble alike.
        stroke.seed = uint32_t(randomUnit(rnd) * 1e6f);
        inkLine(canvas, {c.x - ex * start, c.y - ey * start}, {c.x + ex * end, c.y + ey * end}, stroke);
    }
    cairo_restore(cr);
}

// Lays a flat colour with a pooled edge over the shape and lets a noise mask thin it unevenly. The
// noise uses canvas coordinates, so washes with the same seed share one pattern where they meet.
void inkWash(Canvas& canvas, const std::vector<Point>& shape, uint32_t colour, float opacity, uint32_t seed)
{
    if (shape.size() < 3 || opacity <= 0.0f)
        return;
    const Bounds b = boundsOf(shape);
    // The mask has a margin of 2 texels around the shape: 10.4 to 20.6 gives a left of 8 and a
    // width of 15. Its bounds must contain the shape, since nothing is painted outside the mask.
    const int bx = int(std::floor(b.x0)) - 2, by = int(std::floor(b.y0)) - 2;
    const int bw = int(std::ceil(b.x1)) + 2 - bx, bh = int(std::ceil(b.y1)) + 2 - by;
    // The mask: thicker and thinner as the water dried, with the paper's grain in it.
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, bw, bh);
    unsigned char* m = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    for (int y = 0; y < bh; y++)
        for (int x = 0; x < bw; x++) {
            // Runs from 0.67 to 1.05 before the opacity is applied; the clamp on the next line
            // catches the excess.
            float v = 0.72f + 0.28f * smoothNoise(float(bx + x), float(by + y), 29.0f, seed) +
                0.1f * (hashNoise(bx + x, by + y, seed + 1) - 0.5f);
            m[y * stride + x] = uint8_t(std::lround(std::clamp(v * opacity, 0.0f, 1.0f) * 255.0f));
        }
    cairo_surface_mark_dirty(mask);
    cairo_t* cr = canvas.cr;
    cairo_save(cr);
    // Fill and edge are collected in a group so that the mask is applied once to the result, not
    // to each layer in turn.
    cairo_push_group(cr);
    cairo_new_path(cr);
    tracePolygon(cr, shape);
    setColour(cr, colour);
    // Keeps the path for the clip, which uses it up; that is why the shape is traced again for the
    // stroke.
    cairo_fill_preserve(cr);
    // Pigment pools at the edge as the wash dries.
    cairo_clip(cr);
    tracePolygon(cr, shape);
    // The clip cuts off the outer half, so 2.5 texels of the line remain, all inside the shape.
    cairo_set_line_width(cr, 5.0);
    setColour(cr, colourAlpha(colour, uint8_t(channel(colour, 0) * 255.0f * 0.45f)));
    cairo_stroke(cr);
    // Ending the group also undoes the clip and settings made inside it. The mask is then placed
    // at bx, by, the origin its noise was computed for.
    cairo_pop_group_to_source(cr);
    cairo_mask_surface(cr, mask, bx, by);
    cairo_restore(cr);
    // The mask is a plain pointer owned by this function, so a return added above would have to
    // destroy it as well.
    cairo_surface_destroy(mask);
}

// One irregular blot with drops flung around it. The radius must be above zero, because the
// stretch of the drops divides by it.
void inkSplatter(Canvas& canvas, Point centre, float radius, uint32_t colour, uint32_t seed)
{
    InkRandom rnd = inkRandom(seed);
    inkFill(canvas, blobPoints(centre, radius, 0.45f, seed), colour);
    // The random part is 0 to 7, so there are 6 to 13 drops.
    const int drops = 6 + int(randomUnit(rnd) * 8);
    for (int i = 0; i < drops; i++) {
        // Drops land 1.1 to 2.6 radii from the centre. The stretch grows with that distance: at 2
        // radii a drop is twice as long as wide, with its long axis along the angle a.
        float a = randomRange(rnd, 0.0f, 2 * PI), d = radius * randomRange(rnd, 1.1f, 2.6f);
        float r = radius * randomRange(rnd, 0.05f, 0.2f);
        Point p = {centre.x + std::cos(a) * d, centre.y + std::sin(a) * d};
        // Drops thrown far are drawn out along their flight.
        inkFill(canvas, ellipsePoints(p, r * (1.0f + d / radius * 0.5f), r, a), colour);
    }
}

// Two wing strokes meet at b, each reaching s to its side and arching upwards, which is towards
// smaller y. Separate seeds keep the wings from being mirror images.
void inkBird(Canvas& canvas, Point b, float s, float width, uint32_t seedLeft, uint32_t seedRight)
{
    inkStroke(canvas, bezierPoints({b.x - s, b.y}, {b.x - s * 0.5f, b.y - s * 0.6f}, {b.x, b.y - s * 0.2f}, b),
              Pen{INK, width, 0.3f, 0.1f, true, seedLeft});
    inkStroke(canvas, bezierPoints(b, {b.x, b.y - s * 0.2f}, {b.x + s * 0.5f, b.y - s * 0.6f}, {b.x + s, b.y}),
              Pen{INK, width, 0.3f, 0.1f, true, seedRight});
}

// ---- panels ----

void inkPanel(Canvas& canvas, AtlasRect r, uint32_t seed, const PanelLook& look)
{
    AtlasRect body = r;
    cairo_t* cr = canvas.cr;
    if (look.shadow) {
        // A fortieth of the shorter side, kept within 3 to 8: 200 texels give 5. The body shrinks
        // by as much, so panel and shadow together stay inside r.
        const int drop = std::clamp(std::min(r.w, r.h) / 40, 3, 8);
        body.w -= drop, body.h -= drop;
        // A soft shadow down and right: rectangles under the body, each a little smaller than the last, so the
        // shade is darkest beside the body and fades outwards.
        for (int k = 0; k < drop; k++) {
            setColour(cr, colourAlpha(PAPER_SHADOW, uint8_t(45)));
            // The first rectangle ends exactly at the right and bottom of r, and each further one
            // stops a texel earlier. Their faint layers add up where they overlap.
            cairo_rectangle(cr, body.x + k + 1, body.y + k + 1, body.w + drop - 2 * k - 1, body.h + drop - 2 * k - 1);
            cairo_fill(cr);
        }
    }
    if (look.filled)
        drawPaper(canvas, body, seed, PaperLook{look.fill, 0.7f, 0.25f});
    // The frame: four strokes each running a little past the corners, as a pen lifted at each corner does.
    const float inset = look.border * 0.5f + 2.0f;
    const float x0 = body.x + inset, y0 = body.y + inset, x1 = body.x + body.w - inset, y1 = body.y + body.h - inset;
    Pen pen{look.ink, look.border, 0.3f, std::min(1.2f, look.border * 0.25f), true, seed};
    // Stays below the inset so the overrun does not leave the body: a border of 1 gives an inset
    // of 2.5 and an overrun of 2.
    const float over = std::min(3.0f, inset - 0.5f);
    inkLine(canvas, {x0 - over, y0}, {x1 + over, y0}, pen);
    // A new seed for each side, so that the four strokes differ.
    pen.seed++;
    inkLine(canvas, {x1, y0 - over}, {x1, y1 + over}, pen);
    pen.seed++;
    inkLine(canvas, {x1 + over, y1}, {x0 - over, y1}, pen);
    pen.seed++;
    inkLine(canvas, {x0, y1 + over}, {x0, y0 - over}, pen);
    const float gap = look.border + 4.0f;
    // The inner line needs room: a border of 2 makes a gap of 6, so both sides of the body must
    // exceed 36 texels.
    if (look.inner && body.w > 6 * gap && body.h > 6 * gap) {
        Pen thin{look.ink, std::max(1.0f, look.border * 0.4f), 0.2f, 0.3f, false, seed + 10};
        inkStroke(canvas, rectPoints({int(x0 + gap), int(y0 + gap), int(x1 - x0 - 2 * gap), int(y1 - y0 - 2 * gap)}),
                  thin, true);
    }
    if (look.corners && body.w > 60 && body.h > 60) {
        // With an inner line the diamonds sit on its corners; without one they move closer to the
        // frame.
        const float d = look.inner ? gap : gap * 0.6f, s = std::max(3.0f, look.border + 1.5f);
        for (Point c : {Point{x0 + d, y0 + d}, Point{x1 - d, y0 + d}, Point{x1 - d, y1 - d}, Point{x0 + d, y1 - d}})
            inkFill(canvas, {{c.x, c.y - s}, {c.x + s, c.y}, {c.x, c.y + s}, {c.x - s, c.y}}, look.cornerInk);
    }
}

// A horizontal ornament centred on x: two lines, a red diamond between them whatever the colour,
// and a dot on each line.
void inkRule(Canvas& canvas, float x, float y, float width, uint32_t colour, uint32_t seed)
{
    // At width 400 the gem is 10: the diamond reaches 14 to either side and the lines begin at 22,
    // leaving a gap of 8. The dots sit 110 from the centre with a radius of 3.5.
    const float half = width * 0.5f, gem = std::max(3.0f, width * 0.025f);
    Pen pen{colour, std::max(1.2f, width * 0.006f), 0.3f, 0.4f, true, seed};
    inkLine(canvas, {x - half, y}, {x - gem * 2.2f, y}, pen);
    pen.seed++;
    inkLine(canvas, {x + gem * 2.2f, y}, {x + half, y}, pen);
    inkFill(canvas, {{x, y - gem}, {x + gem * 1.4f, y}, {x, y + gem}, {x - gem * 1.4f, y}}, INK_RED);
    for (float side : {-1.0f, 1.0f})
        inkFill(canvas, circlePoints({x + side * half * 0.55f, y}, gem * 0.35f), colour);
}
