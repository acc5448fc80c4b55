// The level selection.
#include "frontend/selection.h"

#include "audio/sound.h"
#include "audio/video.h"
#include "frontend/buttons.h"
#include "frontend/drawing.h"
#include "frontend/leaderboardscreen.h"
#include "frontend/levelendrules.h"
#include "frontend/menulists.h"
#include "frontend/progress.h"
#include "frontend/resources.h"
#include "frontend/screens.h"
#include "frontend/selectionatlas.h"
#include "frontend/selectionlists.h"
#include "frontend/textures.h"
#include "frontend/titlecard.h"
#include "render/gldevice.h"
#include "render/text.h"
#include "shell/checkpoint.h"
#include "shell/config.h"
#include "shell/gamestate.h"
#include "shell/hooks.h"
#include "shell/inputstate.h"
#include "shell/log.h"
#include "shell/scores.h"
#include "tutorial/tutorial.h"

#include <cmath>
#include <cstdio>
#include <string>

// Runs the level selection page: updateSCSelectionNrm handles one step of input, and
// renderSCSelectionNrm draws the page and then advances its motion. Both work on the shared
// SELECT_INDEX, SELECT_TUT_INDEX and SELECTION_MESSAGE_FLAG. An accepted level row starts its
// level with a video, or opens the question when a checkpoint is flagged; while that is open,
// input goes to updateQuestion and the selected row stays put. Both callers of startLoadedLevel
// load the title picture first, so a failed load returns before the level's start state changes.
int32_t SELECTION_MESSAGE_FLAG = 0;
float selectYOffset = 0.0f;
float selectionLeftOffset = 0.0f, selectionRightOffset = 0.0f;
const int32_t videoForLevel[12] = {9, 2, 3, 9, 9, 4, 9, 9, 5, 9, 9, 6};
const char* const rankLetter[5] = {"S", "A", "B", "C", "D"};

namespace {

constexpr int32_t LAST_LESSON = 10;

void sound(int id) { playSound[id] = 1; }

// Standard flags fill the first twelve entries and novice flags the next twelve: level 3 is entry
// 3 or 15. A standard level of 12 would land in the novice half, so level must stay within 0 to
// 11.
int32_t& checkpointFlag(int32_t level) { return CHECKPOINT_FILES[(EASY_FLAG ? 12 : 0) + level]; }

bool onLevelRow() { return SELECT_INDEX >= 1; }

// The level's title picture into the title card's page; false (the loader has reported it) leaves all as it was.
bool loadTitlePicture(int32_t level)
{
    char name[64];
    snprintf(name, sizeof name, "Screens/scr_start_lv%d.jpg", level);
    return screenLoadPage(startTitleGL, startTitleWidth, startTitleHeight, name);
}

// The level start once its title picture is loaded.
void startLoadedLevel(int32_t withVideo)
{
    const int32_t L = SELECT_INDEX;
    // Cleared before startLevel runs, because it reads this flag when choosing the bonus levels'
    // sprite sets.
    TUTORIAL_FLAG = 0;
    CURRENT_LEVEL = L;
    TITLE_TIMER = 0;
    // A card that slid to its end leaves 720 here, and updateSCStartTitle writes no new offset
    // before step 599, so without this the next card would start off the screen.
    titleScreenPos = 0.0f;
    (EASY_FLAG ? LEVEL_EASY_FLAG : LEVEL_FLAG)[L] = PROGRESS_SEEN;
    if (withVideo) {
        screenCalls.music(MUSIC_STOP);
        gameHooks.startLevel(L, 0);
        // The level's music starts when the video ends; the title card follows it.
        startVideo(L >= 0 && L < 12 ? videoForLevel[L] : VIDEO_PAGEFLIP, SCREEN_START_TITLE, 6, 6, L);
    } else {
        screenCalls.music(L);
        gameHooks.startLevel(L, 0); // restores the checkpoint from the level's file
        if (GAME_STATE != GAME_STATE_QUIT)
            GAME_STATE = GAME_STATE_PLAY;
    }
}

// The restart asked in the question: the title picture is loaded before the checkpoint file goes, so a failed
// load loses nothing.
void restartLevel()
{
    // acceptRow stored the level in CURRENT_LEVEL before opening the question; SELECT_INDEX must
    // match it because startLoadedLevel takes its level from there.
    const int32_t L = CURRENT_LEVEL;
    SELECT_INDEX = L;
    if (!loadTitlePicture(L))
        return;
    int32_t& flag = checkpointFlag(L);
    if (flag) {
        std::string path = checkpointFilePath(L, EASY_FLAG);
        if (remove(path.c_str()) != 0)
            logmsg("*.bin FILE IO remove error:", path.c_str());
    }
    // File and flag are dealt with before the start, since startLevel without reload may resume
    // from the checkpoint file. A failed delete is logged and the restart still goes on.
    flag = 0;
    startLoadedLevel(1);
}

// Each answer closes the question before acting, so a title picture that fails to load leaves the
// player on the list. Accept resumes from the checkpoint, the other button restarts the level, and
// cancel keeps the checkpoint.
void updateQuestion()
{
    if (menuAcceptFlag) {
        sound(SND_MENU_SELECTED);
        SELECTION_MESSAGE_FLAG = 0;
        startLevelUnderUpdateSCSelectionNrm(0);
    } else if (menuOtherFlag) {
        sound(SND_MENU_SELECTED);
        SELECTION_MESSAGE_FLAG = 0;
        restartLevel();
    } else if (menuCancelFlag) {
        sound(SND_MENU_SELECTED);
        SELECTION_MESSAGE_FLAG = 0;
    }
}

void acceptRow()
{
    sound(SND_MENU_SELECTED);
    if (onLevelRow()) {
        CURRENT_LEVEL = SELECT_INDEX;
        if (SELECT_INDEX <= 11 && checkpointFlag(SELECT_INDEX))
            SELECTION_MESSAGE_FLAG = 1;
        else
            startLevelUnderUpdateSCSelectionNrm(1);
        return;
    }
    int32_t lesson = SELECT_TUT_INDEX;
    if (lesson < 0 || lesson > LAST_LESSON || TUT_FLAG[lesson] == PROGRESS_LOCKED)
        return; // a locked lesson only gives the sound
    startLesson(lesson);
}

void updateList()
{
    if (menuAcceptFlag) {
        acceptRow();
    } else if (menuOtherFlag && !onLevelRow() && DEBUG_FLAG && SHOW_FPS) {
        extraVID_MAX = 8;
        AVAILABLE_LEVEL = EASY_FLAG ? 10 : 11;
    } else if (menuOtherFlag && onLevelRow() && !EASY_FLAG) {
        sound(SND_MENU_SELECTED);
        openLeaderboard(SELECT_INDEX, SCREEN_SELECTION);
    } else if (menuCancelFlag) {
        sound(SND_MENU_SELECTED);
        pageBackTo(SCREEN_MAIN);
    } else if (menuUp && !menuUpOld) {
        sound(SND_MENU_UPLEFT);
        if (SELECT_INDEX > 0)
            SELECT_INDEX--;
    } else if (menuDown && !menuDownOld) {
        sound(SND_MENU_DOWNRIGHT);
        if (SELECT_INDEX < AVAILABLE_LEVEL)
            SELECT_INDEX++;
    } else if (!onLevelRow() && menuLeftFlag) {
        sound(SND_MENU_UPLEFT);
        selectionLeftOffset = 9.0f;
        if (SELECT_TUT_INDEX > 0)
            SELECT_TUT_INDEX--;
    } else if (!onLevelRow() && menuRightFlag) {
        sound(SND_MENU_DOWNRIGHT);
        selectionRightOffset = 9.0f;
        if (SELECT_TUT_INDEX < LAST_LESSON)
            SELECT_TUT_INDEX++;
    }
}

// Draws from the bound texture, so selectGL must be bound first. A w or h of 0 means the
// rectangle's own size; other values stretch it, as when one texel becomes a 150 by 3 rule.
void piece(const AtlasRect& r, float x, float y, float w = 0.0f, float h = 0.0f)
{
    addImagePart((uint32_t)selectWidth, (uint32_t)selectHeight, (float)r.x, (float)r.y, (float)r.w, (float)r.h, x, y,
                 w > 0.0f ? w : (float)r.w, h > 0.0f ? h : (float)r.h);
}

// The chapter of a row 2..11: 0 for rows 2-4, 1 for 5-7, 2 for 8-10, 3 for row 11.
int chapterOf(int32_t row) { return row >= 11 ? 3 : (row - 2) / 3; }
constexpr float CHAPTER_HEADING_Y[4] = {481, 721, 962, 1211};
constexpr float CHAPTER_PICTURE_Y[3] = {536, 776, 1017};

void drawRows()
{
    bool chapterDrawn[4] = {false, false, false, false};
    for (int32_t row = 1; row <= AVAILABLE_LEVEL && row < SELECT_ROWS; row++) {
        bool selected = row == SELECT_INDEX;
        GLDevice.glBindTexture(GL_TEXTURE_2D, selectGL);
        if (checkpointFlag(row))
            piece(selected ? SELECTION_CHECKPOINT_LARGE : SELECTION_CHECKPOINT_SMALL, 310.0f, selTextPos[row] + 2.0f);
        // The label list sits at x 352; a shift of 68 puts the selected row at 420, where
        // drawLevelPanel's pulse list draws its highlighted label.
        renderDL(selectTextDL[row], selected ? 68.0f : 0.0f, 0.0f);
        // Row 1 has no chapter. chapterOf would give it 0, as -1 / 3 truncates to 0, and show the
        // first heading with only level 1 open.
        if (row < 2)
            continue;
        int c = chapterOf(row);
        if (chapterDrawn[c])
            continue;
        chapterDrawn[c] = true;
        GLDevice.glBindTexture(GL_TEXTURE_2D, selectGL);
        piece(SELECTION_CHAPTER_HEADING[c], 144.0f, CHAPTER_HEADING_Y[c]);
        if (c < 3)
            piece(SELECTION_CHAPTER_PICTURE[c], 195.0f, CHAPTER_PICTURE_Y[c]);
    }
}

void drawLessonRow()
{
    const int32_t i = SELECT_TUT_INDEX;
    GLDevice.glBindTexture(GL_TEXTURE_2D, selectGL);
    piece(SELECTION_RULE_TEXEL, 567.0f, 212.0f, 150.0f, 3.0f);
    piece(SELECTION_LESSON_FRAME, 808.0f, 246.0f);
    renderTutorialName(i);
    if (i == 0) {
        renderTutorialName(1);
    } else {
        renderTutorialName(i - 1);
        if (i < LAST_LESSON)
            renderTutorialName(i + 1);
    }
    // After a move right from lesson 4 to 5, lesson 3 is no longer a neighbour but is still
    // scrolling out, so it is drawn until the bump ends.
    if (selectionRightOffset > 0.0f && i >= 2)
        renderTutorialName(i - 2);
    if (selectionLeftOffset > 0.0f && i <= 8)
        renderTutorialName(i + 2);
    GLDevice.glBindTexture(GL_TEXTURE_2D, selectGL);
    piece(SELECTION_LESSON_COVER, 717.0f, 159.0f);
    if (i > 0)
        piece(SELECTION_LEFT_ARROW, 794.0f - selectionLeftOffset, 246.0f);
    if (i <= 9)
        piece(SELECTION_RIGHT_ARROW, 1181.0f + selectionRightOffset, 246.0f);
}

// The standard mode's panel of the selected level's best results.
void drawBestResults(int32_t level)
{
    const SelectionBestTexts t = selectionBestTexts(BESTSCORES[level]);
    const float r = 46.0f / 255.0f, g = 43.0f / 255.0f, b = 35.0f / 255.0f;
    renderText(0, t.rank, selectGL, 261.0f, 12.0f, r, g, b, 1.0f, 1.0f);
    renderText(0, t.score, selectGL, 261.0f, 50.0f, r, g, b, 1.0f, 1.0f);
    renderText(0, t.time, selectGL, 261.0f, 88.0f, r, g, b, 1.0f, 1.0f);
    sizeText(0, t.time, 1.0f);
    renderText(0, t.hundredths, selectGL, 261.0f + textSizeX, 93.0f, r, g, b, 1.0f, 0.5f);
    renderText(0, t.pages, selectGL, 261.0f, 126.0f, r, g, b, 1.0f, 1.0f);
    renderButton(BUTTON_OTHER, 439.0f, 77.0f);
}

// The pulse list already holds page coordinates, so it is drawn before the shift. The rest is
// placed relative to the panel's corner, 70 above the row's y: row 1 at 296 puts it at 226.
void drawLevelPanel(int32_t row)
{
    renderMenuItemPulseSlow(selectPulseDL[row], 0.0f, 0.0f);
    GLDevice.glPushMatrix();
    GLDevice.glTranslatef(717.0f, selTextPos[row] - 70.0f, 0.0f);
    if (LANGUAGE == 1) {
        GLDevice.glBindTexture(GL_TEXTURE_2D, selectGL);
        piece(SELECTION_RULE_TEXEL, -100.0f, 85.0f, 100.0f, 3.0f);
    }
    if (EASY_FLAG) {
        GLDevice.glCallList(selectEasyTabDL);
    } else {
        GLDevice.glCallList(selectTabDL);
        drawBestResults(row);
    }
    GLDevice.glPopMatrix();
}

} // namespace

SelectionBestTexts selectionBestTexts(const BestScore& best)
{
    static const char NO_RECORD[] = "\u2014"; // an em dash
    SelectionBestTexts t{};
    // Every finish takes the best time below a day, so a day's worth is the mark of a level never finished.
    if (best.bestTime >= BEST_TIME_NONE) {
        snprintf(t.rank, sizeof t.rank, "%s", NO_RECORD);
        snprintf(t.score, sizeof t.score, "%s", NO_RECORD);
        snprintf(t.time, sizeof t.time, "%s", NO_RECORD);
        snprintf(t.pages, sizeof t.pages, "%s/%d", NO_RECORD, best.maxPages);
        return t;
    }
    // rankLetter has five entries, so a stored rank outside 0 to 4 becomes RANK_NONE before it is
    // used as an index.
    const int32_t rank = best.bestRank >= 0 && best.bestRank <= 4 ? best.bestRank : RANK_NONE;
    snprintf(t.rank, sizeof t.rank, "%s", rankLetter[rank]);
    snprintf(t.score, sizeof t.score, "%d", best.bestScore);
    screenTimeTextHead(best.bestTime, t.time, sizeof t.time);
    snprintf(t.hundredths, sizeof t.hundredths, "%02d", screenTimeHundredths(best.bestTime));
    snprintf(t.pages, sizeof t.pages, "%d/%d", best.bestPages, best.maxPages);
    return t;
}

void startLevelUnderUpdateSCSelectionNrm(int32_t withVideo)
{
    // The level comes from SELECT_INDEX, so a caller outside the list sets it first. Row 0, the
    // lesson row, is refused.
    if (SELECT_INDEX < 1 || SELECT_INDEX > 16)
        return;
    // The picture first, so a level that cannot show its card changes nothing.
    if (!loadTitlePicture(SELECT_INDEX))
        return;
    startLoadedLevel(withVideo);
}

void updateSCSelectionNrm()
{
    if (SELECTION_MESSAGE_FLAG)
        updateQuestion();
    else
        updateList();
}

void selectionMotion()
{
    int32_t row = SELECT_INDEX >= 0 && SELECT_INDEX < SELECT_ROWS ? SELECT_INDEX : 0;
    // Moves a quarter of the way to selTextPos - 340 each frame, which brings the row near the
    // middle of a 720-high screen. Row 6 at 819 aims for 479, so from 0 the first frame gives
    // 119.75; row 11 would aim for 906 and is held at 720.
    selectYOffset += ((selTextPos[row] + 20.0f) - (selectYOffset + 360.0f)) * 0.25f;
    selectYOffset = selectYOffset < 0.0f ? 0.0f : selectYOffset > 720.0f ? 720.0f : selectYOffset;
    if (selectionLeftOffset > 0.0f)
        selectionLeftOffset -= 1.0f;
    if (selectionRightOffset > 0.0f)
        selectionRightOffset -= 1.0f;
    int32_t lesson = SELECT_TUT_INDEX >= 0 && SELECT_TUT_INDEX <= LAST_LESSON ? SELECT_TUT_INDEX : 0;
    float target = selectTutStartX[lesson] - 115.0f;
    // Truncating the remaining distance makes the row land exactly on its target: 100 left becomes
    // 85, then 72, and 1 left becomes 0.
    selecttutXPos = target - std::trunc((target - selecttutXPos) * 0.85f);
}

void renderSCSelectionNrm()
{
    // 1.-3. The page and its open rows, scrolled.
    GLDevice.glPushMatrix();
    GLDevice.glTranslatef(0.0f, -selectYOffset, 0.0f);
    GLDevice.glCallList(EASY_FLAG ? selectEasyDL : selectNrmDL);
    if (NEW_selection_tutorials)
        GLDevice.glCallList(selectTutNewDL);
    if (SELECT_INDEX > AVAILABLE_LEVEL)
        SELECT_INDEX = AVAILABLE_LEVEL;
    drawRows();
    GLDevice.glPopMatrix();
    // 4. The fixed overlay of the selected row.
    int32_t row = SELECT_INDEX >= 0 && SELECT_INDEX < SELECT_ROWS ? SELECT_INDEX : 0;
    // The row pictures' lists bind no texture themselves, so this bind must come before the call.
    GLDevice.glBindTexture(GL_TEXTURE_2D, selectGL);
    GLDevice.glCallList(selectBkgDL[row]);
    renderButton(BUTTON_BACK, 35.0f, 650.0f);
    // 5.-8.
    GLDevice.glPushMatrix();
    GLDevice.glTranslatef(0.0f, -selectYOffset, 0.0f);
    GLDevice.glBindTexture(GL_TEXTURE_2D, selectGL);
    // The row picture covers x 684 to 1280 and these rules span 73 to 1208, so they are drawn
    // after it to stay visible across it.
    piece(SELECTION_RULE_TEXEL, 73.0f, 155.0f, 1135.0f, 4.0f);
    piece(SELECTION_RULE_TEXEL, 73.0f, 1354.0f, 1135.0f, 4.0f);
    if (EASY_FLAG)
        piece(SELECTION_TITLE_NOVICE, 471.0f, 133.0f);
    else
        piece(SELECTION_TITLE_STANDARD, 415.0f, 133.0f);
    if (row == 0)
        drawLessonRow();
    else
        drawLevelPanel(row);
    GLDevice.glPopMatrix();
    // 9.
    selectionMotion();
    // 10.
    if (SELECTION_MESSAGE_FLAG) {
        // Drawn outside the scrolled matrix, so the question keeps its place on the screen while
        // the page moves.
        GLDevice.glCallList(globalStartLoadCancelDL);
        renderButton(BUTTON_ACCEPT, 374.0f, 235.0f);
        renderButton(BUTTON_OTHER, 409.0f, 318.0f);
        renderButton(BUTTON_CANCEL, 409.0f, 406.0f);
    }
}
