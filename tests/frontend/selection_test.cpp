// The level selection's panel of a level's best results.
#include "frontend/selection.h"
#include "shell/scores.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SelectionPanel, ShowsTheBestResultsAndDashesForALevelNeverFinished)
{
    struct Case {
        BestScore best;
        const char *rank, *score, *time, *hundredths, *pages;
    };
    const Case cases[] = {
        {{RANK_NONE, 0, BEST_TIME_NONE, 0, 5}, "\u2014", "\u2014", "\u2014", "", "\u2014/5"}, // never finished
        {{RANK_NONE, 0, 3723, 0, 5}, "D", "0", "1:02.", "05", "0/5"},      // finished with nothing to show for it
        {{0, 12500, 215999, 5, 5}, "S", "12500", "59:59.", "98", "5/5"},
        {{9, 300, 216000, 2, 3}, "D", "300", "1:00:00.", "00", "2/3"}, // a rank outside the letters reads as none
    };
    for (const Case& c : cases) {
        const SelectionBestTexts t = selectionBestTexts(c.best);
        SCOPED_TRACE(c.best.bestTime);
        EXPECT_EQ(std::string(t.rank), c.rank);
        EXPECT_EQ(std::string(t.score), c.score);
        EXPECT_EQ(std::string(t.time), c.time);
        EXPECT_EQ(std::string(t.hundredths), c.hundredths);
        EXPECT_EQ(std::string(t.pages), c.pages);
    }
}

} // namespace
