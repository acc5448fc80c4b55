// Rectangles of the level selection atlas (scr_03_selection).
#pragma once

#include "render/atlasrect.h"

constexpr int SELECTION_ROWS = 12;

// Row pictures in columns of five, 597 across and 721 down.
constexpr AtlasRect selectionRowPicture(int i) { return {1 + 597 * (i / 5), 1 + 721 * (i % 5), 596, 720}; }

// Row labels, plain and highlighted.
constexpr AtlasRect selectionRowLabel(int i)
{
    return i <= 1    ? AtlasRect{1195, 1659, 259, 41}
        : i == 11    ? AtlasRect{1664, 1575, 119, 41}
        : i % 3 == 2 ? AtlasRect{1386, 1575, 277, 41}
        : i % 3 == 0 ? AtlasRect{1195, 1617, 288, 41}
                     : AtlasRect{1484, 1617, 288, 41};
}
constexpr AtlasRect selectionRowPulse(int i)
{
    return i <= 1    ? AtlasRect{1455, 1659, 259, 41}
        : i == 11    ? AtlasRect{1664, 1701, 119, 41}
        : i % 3 == 2 ? AtlasRect{1386, 1701, 277, 41}
        : i % 3 == 0 ? AtlasRect{1195, 1743, 288, 41}
                     : AtlasRect{1484, 1743, 288, 41};
}

// The page's own pieces (after the shared atlas's selection page).
constexpr AtlasRect SELECTION_PAGE_PIECES[5] = {
    {1195, 1443, 281, 109}, {1367, 1553, 23, 23}, {1195, 1553, 171, 33}, {1195, 1785, 319, 33}, {1477, 1443, 48, 131},
};
constexpr AtlasRect SELECTION_RULE_TEXEL = {1226, 1446, 1, 1};

// Small back buttons by glyph set (keyboard, Xbox, Nintendo, PlayStation, PlayStation region swap).
constexpr AtlasRect SELECTION_BACK_BUTTON[5] = {
    {1549, 1786, 89, 41}, {1549, 1828, 89, 41}, {1695, 3843, 89, 41}, {1503, 3843, 89, 41}, {1599, 3843, 89, 41},
};
// The lesson names of the scrolling lesson row, 27 high, by lesson.
constexpr int SELECT_LESSONS = 11;
constexpr float selectTutTextX[SELECT_LESSONS] = {1195, 1365, 1525, 1195, 1377, 1551, 1195, 1315, 1482, 1195, 1360};
constexpr float selectTutTextY[SELECT_LESSONS] = {2386, 2386, 2386, 2414, 2414, 2414, 2442, 2442, 2442, 2470, 2470};
constexpr float selectTutTextW[SELECT_LESSONS] = {169, 159, 145, 181, 173, 98, 119, 166, 190, 164, 169};
constexpr AtlasRect selectionLessonName(int i)
{
    return {(int32_t)selectTutTextX[i], (int32_t)selectTutTextY[i], (int32_t)selectTutTextW[i], 27};
}

constexpr AtlasRect SELECTION_TUTORIAL_NEW = {1657, 1844, 46, 24};
constexpr AtlasRect SELECTION_TAB = {1195, 2029, 563, 178};
constexpr AtlasRect SELECTION_EASY_TAB = {1195, 2498, 563, 178};
constexpr AtlasRect SELECTION_REPLAY_ICON = {1556, 3207, 17, 16};
constexpr AtlasRect SELECTION_LEADERBOARD_PROMPT = {1673, 2386, 126, 108};
constexpr AtlasRect SELECTION_WAIT_PANEL = {1195, 2677, 492, 151};

// The pieces the page draws in place: the checkpoint markers (the selected row's and the others'), the chapter
// headings of rows 2-4, 5-7, 8-10 and 11 with the pictures of the first three, the mode titles, and the lesson
// row's frame, cover and arrows.
constexpr AtlasRect SELECTION_CHECKPOINT_LARGE = {1657, 1884, 101, 39};
constexpr AtlasRect SELECTION_CHECKPOINT_SMALL = {1720, 1844, 38, 39};
constexpr AtlasRect SELECTION_CHAPTER_HEADING[4] = {
    {1195, 1819, 339, 37}, {1195, 1857, 320, 33}, {1195, 1891, 351, 33}, {1195, 1925, 312, 37}};
constexpr AtlasRect SELECTION_CHAPTER_PICTURE[3] = {
    {1526, 1443, 83, 131}, {1610, 1443, 83, 131}, {1694, 1443, 83, 131}};
constexpr AtlasRect SELECTION_TITLE_STANDARD = {1195, 2901, 317, 33};
constexpr AtlasRect SELECTION_TITLE_NOVICE = {1195, 2867, 261, 33};
constexpr AtlasRect SELECTION_LESSON_FRAME = {1209, 1963, 373, 65};
constexpr AtlasRect SELECTION_LESSON_COVER = {1195, 2208, 563, 177};
constexpr AtlasRect SELECTION_LEFT_ARROW = {1195, 1963, 13, 65};
constexpr AtlasRect SELECTION_RIGHT_ARROW = {1583, 1963, 13, 65};
