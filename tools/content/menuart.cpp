// The menu pictures not yet drawn in the book style: the shared and selection atlases, the rank letters, the
// controllers and the rip bands. Each lists every rectangle the menus cut from it.
#include "content/art.h"

#include "content/draw.h"
#include "frontend/leaderboardatlas.h"
#include "frontend/menuatlas.h"
#include "frontend/selectionatlas.h"

namespace {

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

Picture controllersPicture()
{
    std::vector<AtlasRect> rects;
    for (int c = 0; c < CONTROLLER_PICTURES; c++)
        rects.push_back(controllerPictureRect(c));
    return drawAtlas(rects, 317, 516, 5);
}

Picture ranksPicture(int set, int language)
{
    static const char* const LETTERS[RANKS] = {"S", "A", "B", "C", "D"};
    Picture p = drawAtlas({}, 437, 645, set, COLOUR_CLEAR);
    for (int r = 0; r < RANKS; r++) {
        AtlasRect rect = rankLetterRect(r);
        uint32_t colour = distinctColour(r + set + language * LANGUAGE_SEED);
        drawCell(p, rect.x, rect.y, rect.w, rect.h, colour, -1);
        drawText(p, rect.x + (rect.w - 3 * 24) / 2, rect.y + 4, LETTERS[r], 24, contrastColour(colour));
    }
    return p;
}

Picture globalAtlasPicture(int language)
{
    std::vector<AtlasRect> r;
    add(r, GLOBAL_SELECTION_PAGE); // covers the plain page
    add(r, GLOBAL_A_GLYPH);
    add(r, GLOBAL_B_GLYPH);
    add(r, GLOBAL_Y_GLYPH);
    for (const AtlasRect& g : {GLOBAL_SPACE_GLYPH,         GLOBAL_ESCAPE_GLYPH,        GLOBAL_LSHIFT_GLYPH,
                               GLOBAL_ENTER_GLYPH,         GLOBAL_BONUS_STAMP,         GLOBAL_NEW_MARKER,
                               GLOBAL_PAUSE_PANEL,         GLOBAL_PAUSE_EXIT_SHORT,    GLOBAL_PAUSE_EXIT_SHORT_WHITE,
                               GLOBAL_DIALOG_BOX,          GLOBAL_DIALOG_LEFT_ANSWER,  GLOBAL_DIALOG_RIGHT_ANSWER,
                               GLOBAL_DELETE_QUESTION,     GLOBAL_RESOLUTION_QUESTION, GLOBAL_RESTART_QUESTION,
                               GLOBAL_PAUSE_EXIT_QUESTION, GLOBAL_EXIT_SAVE_QUESTION,  GLOBAL_NAME_TITLE,
                               GLOBAL_NAME_FIELD_TEXEL,    GLOBAL_START_LOAD_BOX,      GLOBAL_QUIT_PANEL,
                               GLOBAL_INST_LEFT_ARROW,     GLOBAL_INST_RIGHT_ARROW,    GLOBAL_CREDITS_PICTURE_1,
                               GLOBAL_CREDITS_PICTURE_2})
        add(r, g);
    for (int k = 0; k < PAUSE_ITEMS; k++) {
        add(r, globalPauseLabel(k));
        add(r, globalPauseLabelWhite(k));
    }
    Picture p = drawAtlas(r, 2134, 1752, language * LANGUAGE_SEED);
    // The plain page is the top half of the selection page: mark where it ends.
    fillRect(p, GLOBAL_PLAIN_PAGE.x, GLOBAL_PLAIN_PAGE.y + GLOBAL_PLAIN_PAGE.h - 2, GLOBAL_PLAIN_PAGE.w, 2,
             COLOUR_BLACK);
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
    return drawAtlas(r, 1799, 3884, language * LANGUAGE_SEED + 2);
}

Picture ripPicture(int language)
{
    static const char* const BANDS[RIP_BANDS] = {"LESSON", "GALLERY KEY", "BONUS TOKEN"};
    Picture p = drawAtlas({ripBandRect(0), ripBandRect(1), ripBandRect(2)}, 1280, 1323, language * LANGUAGE_SEED + 3);
    for (int b = 0; b < RIP_BANDS; b++)
        drawText(p, 300, ripBandRect(b).y + 180, BANDS[b], 12, COLOUR_WHITE);
    return p;
}
