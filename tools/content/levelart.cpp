// The placeholder pictures' drawing: atlases of numbered cells and whole pages that say what they are.
#include "content/art.h"

#include "content/draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

// Grows the sheet past the minimum size until it holds the far edge of each rectangle: one at x
// 500, 40 wide, needs a width of 540.
Picture drawAtlas(const std::vector<AtlasRect>& rects, int minWidth, int minHeight, int seed, uint32_t background)
{
    int w = minWidth, h = minHeight;
    for (const AtlasRect& r : rects) {
        w = std::max(w, r.x + r.w);
        h = std::max(h, r.y + r.h);
    }
    Picture p = makePicture(w, h, background);
    std::vector<int> order(rects.size());
    for (size_t i = 0; i < order.size(); i++)
        order[i] = int(i);
    // Larger areas are drawn first, so a small cell lying inside a big one stays visible on top.
    // The 64-bit product keeps big areas from overflowing.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return int64_t(rects[a].w) * rects[a].h > int64_t(rects[b].w) * rects[b].h; });
    for (int i : order) {
        const AtlasRect& r = rects[i];
        if (r.w <= 0 || r.h <= 0)
            continue;
        // Colour and number come from the index in rects, not the drawing order, so a cell's
        // number still names its rectangle.
        uint32_t colour = distinctColour(i + seed * 7);
        if (r.w <= 2 && r.h <= 2)
            fillRect(p, r.x, r.y, r.w, r.h, colour); // a flat-colour texel
        else
            drawCell(p, r.x, r.y, r.w, r.h, colour, i);
    }
    return p;
}

Picture drawPage(int width, int height, const char* title, int number, int seed)
{
    uint32_t colour = distinctColour(seed, 0.35f, 0.85f);
    Picture p = makePicture(width, height, colour);
    uint32_t ink = contrastColour(colour);
    strokeRect(p, 0, 0, width, height, ink, std::max(2, width / 160));
    // The tighter of width and height decides: a title 72 wide at scale 1 on a 640 by 480 page
    // gives min(640 / 80, 480 / 24) = 8.
    int scale = std::max(1, std::min(width / (textWidth(title, 1) + 8), height / 24));
    scale = std::min(scale, 16);
    int tw = textWidth(title, scale);
    drawText(p, (width - tw) / 2, height / 3 - DIGIT_HEIGHT * scale / 2, title, scale, ink);
    // A negative number leaves the page with its title alone.
    if (number >= 0) {
        int ns = std::max(1, scale * 2 / 3);
        drawNumber(p, (width - numberWidth(number, ns)) / 2, height * 2 / 3 - DIGIT_HEIGHT * ns / 2, number, ns, ink);
    }
    return p;
}
