// The covered units the layer pass leaves blocks out under: rectangles across the words of a row, clipped to
// the screen, and asked about unit for unit.
#include "render/covermask.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Rect {
    int64_t x0, y0, x1, y1;
};

// The same screen a bool a unit: what the mask must answer.
struct UnitScreen {
    std::vector<bool> covered = std::vector<bool>(1280 * 720, false);
    void add(const Rect& r)
    {
        for (int64_t y = r.y0; y < r.y1; y++)
            for (int64_t x = r.x0; x < r.x1; x++)
                if (x >= 0 && y >= 0 && x < 1280 && y < 720)
                    covered[(size_t)(y * 1280 + x)] = true;
    }
    bool hides(const Rect& r) const
    {
        for (int64_t y = r.y0; y < r.y1; y++)
            for (int64_t x = r.x0; x < r.x1; x++)
                if (x >= 0 && y >= 0 && x < 1280 && y < 720 && !covered[(size_t)(y * 1280 + x)])
                    return false;
        return true;
    }
};

} // namespace

TEST(CoverMask, RectanglesAcrossWordEdgesHideWhatTheyCoverAndNoMore)
{
    struct Case {
        const char* what;
        std::vector<Rect> covered;
        Rect asked;
        bool hidden;
    };
    const Case cases[] = {
        {"nothing covered", {}, {10, 10, 20, 20}, false},
        {"inside one word", {{3, 5, 40, 9}}, {3, 5, 40, 9}, true},
        {"one unit past it", {{3, 5, 40, 9}}, {3, 5, 41, 9}, false},
        {"one row past it", {{3, 5, 40, 9}}, {3, 5, 40, 10}, false},
        {"a whole word", {{64, 0, 128, 1}}, {64, 0, 128, 1}, true},
        {"the unit before a whole word", {{64, 0, 128, 1}}, {63, 0, 128, 1}, false},
        {"the unit after a whole word", {{64, 0, 128, 1}}, {64, 0, 129, 1}, false},
        {"across many words", {{60, 100, 1000, 200}}, {60, 100, 1000, 200}, true},
        {"across many words, its last unit left", {{60, 100, 999, 200}}, {60, 100, 1000, 200}, false},
        {"across many words, a middle row left", {{60, 100, 1000, 150}, {60, 151, 1000, 200}}, {60, 100, 1000, 200},
         false},
        {"two halves that meet at a word edge", {{0, 0, 128, 4}, {128, 0, 300, 4}}, {10, 0, 290, 4}, true},
        {"two halves that leave a unit between", {{0, 0, 127, 4}, {128, 0, 300, 4}}, {10, 0, 290, 4}, false},
        {"a gap inside a middle word", {{0, 0, 200, 2}, {201, 0, 400, 2}}, {0, 0, 400, 2}, false},
        {"the last word of a row", {{1216, 719, 1280, 720}}, {1216, 719, 1280, 720}, true},
        {"the whole screen", {{0, 0, 1280, 720}}, {0, 0, 1280, 720}, true},
        {"off the screen: nothing to show", {}, {-50, -50, 0, 0}, true},
        {"right of the screen: nothing to show", {}, {1280, 10, 1400, 20}, true},
        {"reaching off the screen, its part on it covered", {{0, 0, 30, 30}}, {-40, -40, 30, 30}, true},
        {"covered from off the screen", {{-100, -100, 70, 70}}, {0, 0, 70, 70}, true},
        {"covered beyond the right edge", {{1200, 700, 5000, 5000}}, {1200, 700, 1400, 800}, true},
        {"an empty rectangle covers nothing", {{100, 100, 100, 200}}, {99, 100, 101, 200}, false},
    };
    for (const Case& c : cases) {
        coverMaskClear();
        for (const Rect& r : c.covered)
            coverMaskAdd(r.x0, r.y0, r.x1, r.y1);
        EXPECT_EQ(coverMaskHides(c.asked.x0, c.asked.y0, c.asked.x1, c.asked.y1), c.hidden) << c.what;
    }
}

TEST(CoverMask, AnswersAsTheUnitsDoForManyRectangles)
{
    // Rectangles of every width from one unit to most of the screen, starting at every place in a word, some
    // reaching off the screen; each asked before and after it is added.
    uint32_t seed = 12345;
    auto next = [&](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (int64_t)((seed >> 8) % range);
    };
    coverMaskClear();
    UnitScreen units;
    for (int i = 0; i < 400; i++) {
        const int64_t x0 = next(1400) - 60, y0 = next(800) - 40;
        const int64_t w = i % 3 == 0 ? next(700) : next(90) + 1, h = next(40) + 1;
        const Rect added{x0, y0, x0 + w, y0 + h};
        const Rect asked[] = {added,
                              {x0 + 1, y0, x0 + w - 1, y0 + h},
                              {x0 - 1, y0, x0 + w, y0 + h},
                              {x0, y0, x0 + w + 1, y0 + h},
                              {next(1280), next(720), next(1280) + 1, next(720) + 1}};
        for (const Rect& a : asked)
            ASSERT_EQ(coverMaskHides(a.x0, a.y0, a.x1, a.y1), units.hides(a))
                << "before rectangle " << i << ", asked " << a.x0 << "," << a.y0 << " to " << a.x1 << "," << a.y1;
        coverMaskAdd(added.x0, added.y0, added.x1, added.y1);
        units.add(added);
        for (const Rect& a : asked)
            ASSERT_EQ(coverMaskHides(a.x0, a.y0, a.x1, a.y1), units.hides(a))
                << "after rectangle " << i << ", asked " << a.x0 << "," << a.y0 << " to " << a.x1 << "," << a.y1;
    }
    // A clear starts over.
    coverMaskClear();
    EXPECT_FALSE(coverMaskHides(0, 0, 1280, 720));
}
