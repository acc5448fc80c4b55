// The menu pictures not yet drawn in the book style: the selection atlas and the rank letters. Each lists every
// rectangle the menus cut from it.
#include "content/art.h"

#include "content/draw.h"
#include "frontend/leaderboardatlas.h"
#include "frontend/menuatlas.h"
#include "frontend/selectionatlas.h"

namespace {

// Builds two menu sheets out of flat coloured cells at the positions the menus' own rectangle
// helpers and constants give. The selection atlas gathers its rectangles through the add
// overloads, for one or an array, and hands the list to drawAtlas in one call. The rank sheet
// starts from an empty list and paints its own cells, because each needs a letter.
void add(std::vector<AtlasRect>& v, const AtlasRect& r) { v.push_back(r); }
template <size_t N>
void add(std::vector<AtlasRect>& v, const AtlasRect (&rs)[N])
{
    for (const AtlasRect& r : rs)
        v.push_back(r);
}

// Languages differ in colour so a screenshot shows which folder a picture came from.
constexpr int LANGUAGE_SEED = 17;

} // namespace

Picture ranksPicture(int set, int language)
{
    static const char* const LETTERS[RANKS] = {"S", "A", "B", "C", "D"};
    Picture p = drawAtlas({}, 437, 645, set, COLOUR_CLEAR);
    for (int r = 0; r < RANKS; r++) {
        AtlasRect rect = rankLetterRect(r);
        // Rank 1 of set 2 in language 1 gives 1 + 2 + 17 = 20. Neighbouring sets reuse each
        // other's numbers shifted by one rank.
        uint32_t colour = distinctColour(r + set + language * LANGUAGE_SEED);
        drawCell(p, rect.x, rect.y, rect.w, rect.h, colour, -1);
        // Centres a slot 3 * 24 = 72 wide: in a cell 100 wide the text starts 14 from the left.
        drawText(p, rect.x + (rect.w - 3 * 24) / 2, rect.y + 4, LETTERS[r], 24, contrastColour(colour));
    }
    return p;
}

Picture selectionAtlasPicture(int language)
{
    std::vector<AtlasRect> r;
    for (int i = 0; i < SELECTION_ROWS; i++) {
        add(r, selectionRowPicture(i));
        add(r, selectionRowLabel(i));
        add(r, selectionRowPulse(i));
    }
    // A braced list in a range-for needs elements of one type, so arrays of rectangles go through
    // add separately.
    for (const AtlasRect& g :
         {LEADERBOARD_REPLAY_BUTTON, LEADERBOARD_STRIPE_EVEN, LEADERBOARD_STRIPE_ODD, LEADERBOARD_STRIPE_OWN,
          LEADERBOARD_SELECTOR, LEADERBOARD_SCORE_HEADING, LEADERBOARD_TIME_HEADING, LEADERBOARD_LOADING_DOT})
        add(r, g);
    for (const LeaderboardTitle& t : LEADERBOARD_TITLES)
        add(r, t.rect);
    add(r, SELECTION_PAGE_PIECES);
    add(r, SELECTION_RULE_TEXEL);
    add(r, SELECTION_BACK_BUTTON);
    for (int i = 0; i < SELECT_LESSONS; i++)
        add(r, selectionLessonName(i));
    for (const AtlasRect& g :
         {SELECTION_TUTORIAL_NEW, SELECTION_TAB, SELECTION_EASY_TAB, SELECTION_REPLAY_ICON,
          SELECTION_LEADERBOARD_PROMPT, SELECTION_WAIT_PANEL, SELECTION_CHECKPOINT_LARGE, SELECTION_CHECKPOINT_SMALL,
          SELECTION_TITLE_STANDARD, SELECTION_TITLE_NOVICE, SELECTION_LESSON_FRAME, SELECTION_LESSON_COVER,
          SELECTION_LEFT_ARROW, SELECTION_RIGHT_ARROW})
        add(r, g);
    add(r, SELECTION_CHAPTER_HEADING);
    add(r, SELECTION_CHAPTER_PICTURE);
    // Language 1 passes 17 + 2 = 19.
    return drawAtlas(r, 1799, 3884, language * LANGUAGE_SEED + 2);
}

