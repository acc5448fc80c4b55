// The covered units the layer pass leaves blocks out under: rectangles across the words of a row, clipped to
// the screen, and asked about unit for unit; and the rectangles that hold the units left uncovered.
#include "render/covermask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Half-open: x1 and y1 are the first units past the rectangle, so {3, 5, 40, 9} is 37 units wide
// and 4 rows high, and equal edges hold nothing. The edges are signed and may lie off the screen.
struct Rect {
    int64_t x0, y0, x1, y1;
};

// The same screen a bool a unit: what the mask must answer.
struct UnitScreen {
    // One flag a unit, row after row: unit x,y is at y * 1280 + x.
    std::vector<bool> covered = std::vector<bool>(1280 * 720, false);
    void add(const Rect& r)
    {
        // Units off the screen are skipped one by one, because their index would fall outside the
        // vector or, for an x past the edge, into a neighbouring row.
        for (int64_t y = r.y0; y < r.y1; y++)
            for (int64_t x = r.x0; x < r.x1; x++)
                if (x >= 0 && y >= 0 && x < 1280 && y < 720)
                    covered[(size_t)(y * 1280 + x)] = true;
    }
    bool hides(const Rect& r) const
    {
        // The first uncovered unit on the screen settles the answer. A rectangle that is empty,
        // reversed or wholly off the screen has no such unit and so counts as hidden, and the mask
        // is held to the same answer.
        for (int64_t y = r.y0; y < r.y1; y++)
            for (int64_t x = r.x0; x < r.x1; x++)
                if (x >= 0 && y >= 0 && x < 1280 && y < 720 && !covered[(size_t)(y * 1280 + x)])
                    return false;
        return true;
    }
};

// A fixed run of numbers below a range, from a linear congruential generator, so every run asks the same.
struct RandomUnits {
    uint32_t seed;
    // The range must not be 0, since it is the divisor. The result is signed and 64 bits wide so
    // that callers can subtract from it: next(1400) - 60 runs from -60 to 1339.
    int64_t operator()(uint32_t range)
    {
        // Unsigned arithmetic wraps at 2^32, which serves as the generator's modulus. The low bits
        // of such a generator repeat after short periods, so the lowest eight are shifted out
        // before the remainder is taken.
        seed = seed * 1664525u + 1013904223u;
        return (int64_t)((seed >> 8) % range);
    }
};

// The rectangles got against those wanted, in order; each that differs is reported.
void expectRectangles(const std::vector<ScreenRect>& got, const std::vector<ScreenRect>& want, const char* what)
{
    // A wrong count does not end the comparison: the loop still checks the rectangles both lists
    // have, so a failure also shows where they part.
    EXPECT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size() && i < want.size(); i++) {
        const ScreenRect &g = got[i], &w = want[i];
        EXPECT_TRUE(g.x0 == w.x0 && g.y0 == w.y0 && g.x1 == w.x1 && g.y1 == w.y1)
            << what << ": rectangle " << i << " is " << g.x0 << "," << g.y0 << " to " << g.x1 << "," << g.y1
            << ", expected " << w.x0 << "," << w.y0 << " to " << w.x1 << "," << w.y1;
    }
}

} // namespace

TEST(CoverMask, RectanglesAcrossWordEdgesHideWhatTheyCoverAndNoMore)
{
    // Each case covers its rectangles on a cleared mask and asks once. The pairs that differ by a
    // single unit or row pin down both edges of the half-open ranges.
    struct Case {
        const char* what;
        std::vector<Rect> covered;
        Rect asked;
        bool hidden;
    };
    // A word holds 64 units of a row, so 64 to 128 fills exactly one, while 60 to 1000 starts four
    // units before a word edge and ends 40 units into the word that begins at 960. With rows 100
    // to 149 and 151 to 199 covered, row 150 alone makes the answer false.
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
        // The mask is shared by the whole program, so what an earlier case or test covered would
        // still hide units here.
        coverMaskClear();
        for (const Rect& r : c.covered)
            coverMaskAdd(r.x0, r.y0, r.x1, r.y1);
        EXPECT_EQ(coverMaskHides(c.asked.x0, c.asked.y0, c.asked.x1, c.asked.y1), c.hidden) << c.what;
    }
}

// Runs the mask and the plain unit screen side by side: both take the same rectangles in the same
// order, and after each step they must give the same answers.
TEST(CoverMask, AnswersAsTheUnitsDoForManyRectangles)
{
    // Rectangles of every width from one unit to most of the screen, starting at every place in a word, some
    // reaching off the screen; each asked before and after it is added.
    RandomUnits next{12345};
    coverMaskClear();
    UnitScreen units;
    for (int i = 0; i < 400; i++) {
        const int64_t x0 = next(1400) - 60, y0 = next(800) - 40;
        // Every third width may be 0, which must change nothing in either screen. The other widths
        // are 1 to 90, enough to lie inside one word or to cross one or two word edges.
        const int64_t w = i % 3 == 0 ? next(700) : next(90) + 1, h = next(40) + 1;
        const Rect added{x0, y0, x0 + w, y0 + h};
        // The rectangle itself, then one drawn in by a unit at both sides, one reaching a unit
        // further left and one a unit further right, where a wrong edge bit would show. The last
        // is unrelated and may come out reversed, which both sides must call hidden. Braced values
        // are evaluated left to right, so the draws keep their order.
        const Rect asked[] = {added,
                              {x0 + 1, y0, x0 + w - 1, y0 + h},
                              {x0 - 1, y0, x0 + w, y0 + h},
                              {x0, y0, x0 + w + 1, y0 + h},
                              {next(1280), next(720), next(1280) + 1, next(720) + 1}};
        for (const Rect& a : asked)
            ASSERT_EQ(coverMaskHides(a.x0, a.y0, a.x1, a.y1), units.hides(a))
                << "before rectangle " << i << ", asked " << a.x0 << "," << a.y0 << " to " << a.x1 << "," << a.y1;
        // Both screens must take the same rectangle before the second round, or every later answer
        // would be compared against a different state.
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

namespace {

// What the open rectangles must be against the units: none overlapping, every uncovered unit asked for (all, or
// those `within` holds) in one, and each row of each starting and ending on such a unit, with no run of other
// units in it as long as `gap`. The first fault as text, or "".
std::string openRectanglesFault(const UnitScreen& units, int32_t gap, const std::vector<ScreenRect>& open,
                                const UnitScreen* within = nullptr)
{
    // How many rectangles hold each unit, covered units taken in between included. It shows
    // overlaps during the first pass and units left out during the second.
    std::vector<int> holding(1280 * 720, 0);
    for (const ScreenRect& r : open) {
        const std::string at = "rectangle " + std::to_string(r.x0) + "," + std::to_string(r.y0) + " to " +
            std::to_string(r.x1) + "," + std::to_string(r.y1);
        // This has to come before the row checks: they read the first and last unit of each row
        // and index by position, which needs a rectangle that is not empty and lies on the screen.
        if (r.x0 < 0 || r.y0 < 0 || r.x1 > 1280 || r.y1 > 720 || r.x0 >= r.x1 || r.y0 >= r.y1)
            return at + " is empty or off the screen";
        for (int32_t y = r.y0; y < r.y1; y++) {
            // Here a unit counts as covered also when it lies outside `within`, so units not asked
            // for split rectangles just as covered ones do.
            auto covered = [&](int32_t x) {
                const size_t at = (size_t)y * 1280 + (size_t)x;
                return units.covered[at] || (within && !within->covered[at]);
            };
            if (covered(r.x0) || covered(r.x1 - 1))
                return at + " starts or ends on a covered unit in row " + std::to_string(y);
            // The run starts again in each row, so only covered units side by side count; covered
            // units below one another do not add up.
            int32_t run = 0;
            for (int32_t x = r.x0; x < r.x1; x++) {
                run = covered(x) ? run + 1 : 0;
                // With a gap of 32 a row may hold 31 covered units together but not 32, and with a
                // gap of 1 it may hold none.
                if (run >= gap)
                    return at + " holds " + std::to_string(run) + " covered units in row " + std::to_string(y);
                // The count is read before it is raised, so the first rectangle to hold a unit
                // passes and a second one is reported.
                if (holding[(size_t)y * 1280 + (size_t)x]++)
                    return at + " overlaps another at " + std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    // The pass over the rectangles cannot notice a unit that none of them holds, so the whole
    // screen is walked once more for those.
    for (int32_t y = 0; y < 720; y++)
        for (int32_t x = 0; x < 1280; x++)
            if (!units.covered[(size_t)y * 1280 + (size_t)x] && (!within || within->covered[(size_t)y * 1280 + x]) &&
                !holding[(size_t)y * 1280 + (size_t)x])
                return "uncovered unit " + std::to_string(x) + "," + std::to_string(y) + " in no rectangle";
    return "";
}

} // namespace

TEST(CoverMask, TheOpenRectanglesOfAFewShapes)
{
    struct Case {
        const char* what;
        std::vector<Rect> covered;
        int32_t gap;
        std::vector<ScreenRect> open;
    };
    // The wanted rectangles stand in the order they must come out: from the top down, and left to
    // right within the same rows. The holes at 100 to 200 and 900 to 1000 have 700 covered units
    // between them, so a gap of 701 joins them and one of 700 keeps them apart. Covered units at
    // the screen's edge are left out however large the gap, because a rectangle's rows must start
    // and end on uncovered units.
    const Case cases[] = {
        {"nothing covered", {}, 1, {{0, 0, 1280, 720}}},
        {"the whole screen covered", {{0, 0, 1280, 720}}, 32, {}},
        {"a band across", {{0, 100, 1280, 200}}, 32, {{0, 0, 1280, 100}, {0, 200, 1280, 720}}},
        {"a narrow column taken in", {{600, 0, 610, 720}}, 32, {{0, 0, 1280, 720}}},
        {"a column as wide as the gap", {{600, 0, 610, 720}}, 10, {{0, 0, 600, 720}, {610, 0, 1280, 720}}},
        {"a column at the left edge", {{0, 0, 100, 720}}, 200, {{100, 0, 1280, 720}}},
        {"a column at the right edge", {{1200, 0, 1280, 720}}, 200, {{0, 0, 1200, 720}}},
        {"a hole between three covered rectangles",
         {{0, 0, 1280, 360}, {0, 400, 1280, 720}, {100, 360, 1280, 400}},
         32,
         {{0, 360, 100, 400}}},
        {"a step: the rows below start a rectangle of their own",
         {{0, 0, 640, 10}},
         32,
         {{640, 0, 1280, 10}, {0, 10, 1280, 720}}},
        {"two holes in a row, each a rectangle",
         {{0, 0, 1280, 100}, {0, 100, 100, 200}, {200, 100, 900, 200}, {1000, 100, 1280, 200}, {0, 200, 1280, 720}},
         32,
         {{100, 100, 200, 200}, {900, 100, 1000, 200}}},
        {"two holes in a row closer than the gap, one rectangle",
         {{0, 0, 1280, 100}, {0, 100, 100, 200}, {200, 100, 900, 200}, {1000, 100, 1280, 200}, {0, 200, 1280, 720}},
         701,
         {{100, 100, 1000, 200}}},
        {"the gap counts the covered units between",
         {{0, 0, 1280, 100}, {0, 100, 100, 200}, {200, 100, 900, 200}, {1000, 100, 1280, 200}, {0, 200, 1280, 720}},
         700,
         {{100, 100, 200, 200}, {900, 100, 1000, 200}}},
    };
    for (const Case& c : cases) {
        coverMaskClear();
        for (const Rect& r : c.covered)
            coverMaskAdd(r.x0, r.y0, r.x1, r.y1);
        std::vector<ScreenRect> open;
        coverMaskOpen(c.gap, open);
        expectRectangles(open, c.open, c.what);
    }
}

TEST(CoverMask, TheOpenRectanglesHoldEveryUncoveredUnitOnceAndEndOnUncoveredOnes)
{
    // Screens of more and more rectangles, of every width, some reaching off the screen and some a tile's rows,
    // asked with gaps from one unit to most of a row, for every unit and for those a mask of its own holds.
    RandomUnits next{777};
    coverMaskClear();
    UnitScreen units;
    // The units asked for: rectangles set, and some of them cleared again.
    static UnitMask asked;
    unitMaskClear(asked);
    UnitScreen askedUnits;
    for (int i = 0; i < 60; i++) {
        const int64_t x0 = next(1400) - 60, y0 = next(800) - 40, w = next(400) + 1, h = next(200) + 1;
        // Two rectangles are set for each one cleared. The order matters, as a later one may set
        // again what was cleared, so both copies go through the same sequence.
        if (i % 3 == 2) {
            unitMaskRemove(asked, x0, y0, x0 + w, y0 + h);
            // UnitScreen can only add, so the clearing is written out here. The bounds are clamped
            // to the screen first, and a rectangle wholly outside it leaves the loops empty.
            for (int64_t y = std::max<int64_t>(y0, 0); y < std::min<int64_t>(y0 + h, 720); y++)
                for (int64_t x = std::max<int64_t>(x0, 0); x < std::min<int64_t>(x0 + w, 1280); x++)
                    askedUnits.covered[(size_t)(y * 1280 + x)] = false;
        } else {
            unitMaskAdd(asked, x0, y0, x0 + w, y0 + h);
            askedUnits.add({x0, y0, x0 + w, y0 + h});
        }
    }
    for (int i = 0; i < 240; i++) {
        // Every fourth rectangle is 24 rows high and starts at a multiple of 24, from 0 to 720; at
        // 720 it lies just below the screen and covers nothing.
        const int64_t x0 = next(1400) - 60, y0 = i % 4 == 0 ? 24 * next(31) : next(800) - 40;
        const int64_t w = i % 5 == 0 ? next(900) : next(120) + 1, h = i % 4 == 0 ? 24 : next(60) + 1;
        coverMaskAdd(x0, y0, x0 + w, y0 + h);
        units.add({x0, y0, x0 + w, y0 + h});
        // Only i = 79, 159 and 239 go on to the checks, so the screen is examined with 80, 160 and
        // 240 rectangles on it.
        if (i % 80 != 79)
            continue;
        // 64 and 65 lie on either side of the case where exactly one whole word is covered between
        // two open runs.
        for (int32_t gap : {1, 32, 64, 65, 500}) {
            std::vector<ScreenRect> open;
            coverMaskOpen(gap, open);
            ASSERT_EQ(openRectanglesFault(units, gap, open), "") << "after rectangle " << i << ", gap " << gap;
            // The same vector is passed again without being emptied, so the check below also
            // relies on the call replacing the rectangles of the first one.
            coverMaskOpen(gap, open, &asked);
            ASSERT_EQ(openRectanglesFault(units, gap, open, &askedUnits), "")
                << "within the units asked for, after rectangle " << i << ", gap " << gap;
        }
    }
}

TEST(CoverMask, TheOpenRectanglesWithinTheUnitsAskedFor)
{
    // The cleared rectangles are taken out of the asked ones after all of those are set; the
    // covered ones go into the shared cover mask instead.
    struct Case {
        const char* what;
        std::vector<Rect> asked, cleared, covered;
        int32_t gap;
        std::vector<ScreenRect> open;
    };
    // Units not asked for count toward the gap like covered ones: between 300 and 500 lie 200 of
    // them, so a gap of 200 gives two rectangles and 201 gives one from 100 to 700. In the last
    // case rows 0 to 4 keep 70 to 1000 and rows 5 to 9 keep 70 to 1280, so the rows split into two
    // rectangles.
    const Case cases[] = {
        {"nothing asked for", {}, {}, {}, 1, {}},
        {"a rectangle asked for, nothing covered", {{100, 100, 300, 200}}, {}, {}, 32, {{100, 100, 300, 200}}},
        {"its upper part covered", {{100, 100, 300, 200}}, {}, {{0, 0, 1280, 150}}, 32, {{100, 150, 300, 200}}},
        {"all of it covered", {{100, 100, 300, 200}}, {}, {{50, 50, 350, 250}}, 32, {}},
        {"two apart",
         {{100, 100, 300, 200}, {500, 100, 700, 200}},
         {},
         {},
         200,
         {{100, 100, 300, 200}, {500, 100, 700, 200}}},
        {"two closer than the gap, one rectangle",
         {{100, 100, 300, 200}, {500, 100, 700, 200}},
         {},
         {},
         201,
         {{100, 100, 700, 200}}},
        {"the screen asked for, its left half cleared again",
         {{0, 0, 1280, 720}},
         {{0, 0, 640, 720}},
         {},
         32,
         {{640, 0, 1280, 720}}},
        {"cleared across word edges and off the screen",
         {{0, 0, 1280, 10}},
         {{-5, -5, 70, 20}, {1000, 0, 2000, 5}},
         {},
         1,
         {{70, 0, 1000, 5}, {70, 5, 1280, 10}}},
    };
    static UnitMask asked;
    for (const Case& c : cases) {
        unitMaskClear(asked);
        EXPECT_FALSE(unitMaskAny(asked)) << c.what;
        for (const Rect& r : c.asked)
            unitMaskAdd(asked, r.x0, r.y0, r.x1, r.y1);
        for (const Rect& r : c.cleared)
            unitMaskRemove(asked, r.x0, r.y0, r.x1, r.y1);
        // Whether units are still asked for is read off the table: an open rectangle proves it,
        // and a case that covers something has asked for something too. A new case must keep to
        // that, or this expectation no longer fits it.
        EXPECT_EQ(unitMaskAny(asked), !c.open.empty() || !c.covered.empty()) << c.what;
        coverMaskClear();
        for (const Rect& r : c.covered)
            coverMaskAdd(r.x0, r.y0, r.x1, r.y1);
        std::vector<ScreenRect> open;
        coverMaskOpen(c.gap, open, &asked);
        expectRectangles(open, c.open, c.what);
    }
}
