// The screens of playing a level: the title card's steps, the level selection's moves, question and level
// start, the results page's count-up, pages and ways on, and the name entry.
#include "support/frontfixture.h"

#include "frontend/nameentry.h"
#include "frontend/results.h"
#include "frontend/selection.h"
#include "frontend/selectionlists.h"
#include "frontend/titlecard.h"
#include "shell/leaderboard.h"

#include <cmath>

namespace {

using TitleCard = FrontTest;
using Selection = FrontTest;
using Results = FrontTest;
using NameEntry = FrontTest;

// Steps the card until play begins; the step number of that, or -1. acceptAt: the step (1-based) with accept.
int stepsToPlay(int acceptAt)
{
    // The card lives in globals, so each call puts them back to the start; without this the second
    // run in a test would begin where the first one stopped.
    GAME_STATE = GAME_STATE_MENU;
    TITLE_TIMER = 0;
    titleScreenPos = 0.0f;
    // The bound lies well above the 691 steps of an untouched card, so a card that never ends
    // gives -1 instead of a hang.
    for (int step = 1; step <= 2000; step++) {
        // The flag is rewritten on every step and is therefore on for one step at most. Steps
        // count from 1, so an acceptAt of 0 matches none and means no input.
        menuAcceptFlag = step == acceptAt;
        updateSCStartTitle();
        if (GAME_STATE == GAME_STATE_PLAY)
            return step;
    }
    return -1;
}

void writeCheckpoint(const std::string& path, int32_t level)
{
    std::string b(4, '\0');
    memcpy(&b[0], &level, 4);
    writeFile(path, b + "snapshot");
}

} // namespace

TEST_F(TitleCard, PlayBeginsOnTheStepTheCountsGive)
{
    EXPECT_EQ(stepsToPlay(0), 691) << "no input";
    // Accept on step 61 leaves 152 - 61 = 91 more steps, as many as an untouched card has left
    // after step 600 (691 - 600). It skips the wait but still plays the whole slide.
    EXPECT_EQ(stepsToPlay(61), 152) << "accept on the earliest step it is taken";
    EXPECT_EQ(stepsToPlay(60), 691) << "accept one step too early";
    EXPECT_EQ(stepsToPlay(650), 691) << "accept during the slide";
    EXPECT_EQ(titleCardSlidePos(598), 0.0f);
    EXPECT_EQ(titleCardSlidePos(599), 0.0f);
    // Halfway through the slide: 644 is 45 counts after 599, out of the 90 that lead to 689, so
    // the picture has gone half of 720.
    EXPECT_NEAR(titleCardSlidePos(644), 360.0f, 0.01f);
    EXPECT_EQ(titleCardSlidePos(689), 720.0f);
    EXPECT_EQ(titleCardSlidePos(700), 720.0f) << "clamped after the slide";
}

TEST_F(Selection, MovesStopAtTheEndsAndSoundEveryPress)
{
    // Makes row 3 the last one, so down from row 3 stays there while down from row 1 moves to 2.
    AVAILABLE_LEVEL = 3;
    struct Row {
        // The first two fields are the state before the press, the want fields the state after it.
        // A sound of -1 means that neither move sound may ring.
        int32_t index, tutIndex;
        int32_t* key;
        int32_t wantIndex, wantTut, sound;
    } rows[] = {
        {0, 0, &menuUp, 0, 0, SND_MENU_UPLEFT},
        {3, 0, &menuDown, 3, 0, SND_MENU_DOWNRIGHT},
        {1, 0, &menuDown, 2, 0, SND_MENU_DOWNRIGHT},
        {0, 0, &menuLeftFlag, 0, 0, SND_MENU_UPLEFT},
        {0, 10, &menuRightFlag, 0, 10, SND_MENU_DOWNRIGHT},
        {0, 4, &menuRightFlag, 0, 5, SND_MENU_DOWNRIGHT},
        {2, 4, &menuLeftFlag, 2, 4, -1}, // left and right act only on the lesson row
    };
    for (const Row& r : rows) {
        SELECT_INDEX = r.index;
        SELECT_TUT_INDEX = r.tutIndex;
        // The counts are zeroed for each row, so that a sound found afterwards can only come from
        // this row's press.
        memset(playSound, 0, sizeof playSound);
        clearPresses();
        *r.key = 1;
        updateSCSelectionNrm();
        EXPECT_EQ(SELECT_INDEX, r.wantIndex);
        EXPECT_EQ(SELECT_TUT_INDEX, r.wantTut);
        // A press that moves nothing because it is at an end still rings once. With -1 there is no
        // slot to index, so both move sounds are added up and must give 0.
        if (r.sound >= 0)
            EXPECT_EQ(playSound[r.sound], 1);
        else
            EXPECT_EQ(playSound[SND_MENU_UPLEFT] + playSound[SND_MENU_DOWNRIGHT], 0);
    }
}

TEST_F(Selection, AFreshStartPlaysTheLevelsVideoAndTitleCard)
{
    // The levels run in one test without a reset between them. Level 2 is left out, which the
    // novice check after the loop relies on.
    for (int32_t level : {1, 3, 5}) {
        frontCalls.clear();
        SELECT_INDEX = level;
        clearPresses();
        press(&menuAcceptFlag);
        updateSCSelectionNrm();
        // The number before the arrow is the video and the one after it the screen that follows; 8
        // is the title card.
        std::string video = "video " + std::to_string(videoForLevel[level]) + " -> 8";
        // Comparing the whole list also fixes the order: the music call, then the level's start,
        // then the video. An extra call fails as well.
        EXPECT_EQ(frontCalls,
                  (std::vector<std::string>{"music -3", "startLevel " + std::to_string(level) + " 0", video}));
        EXPECT_EQ(CURRENT_LEVEL, level);
        EXPECT_EQ(BNK_MUSIC, level) << "the level's music starts when the video ends";
        EXPECT_EQ(LEVEL_FLAG[level], PROGRESS_SEEN);
        // The card's counter and position must be back at zero, or a second level would begin
        // partway through its title card.
        EXPECT_EQ(TITLE_TIMER, 0);
        EXPECT_EQ(titleScreenPos, 0.0f);
    }
    // A novice start marks only the novice array. Level 2 was not started in the loop, so its
    // standard flag must still be locked afterwards.
    EASY_FLAG = 1;
    SELECT_INDEX = 2;
    startLevelUnderUpdateSCSelectionNrm(1);
    EXPECT_EQ(LEVEL_EASY_FLAG[2], PROGRESS_SEEN);
    EXPECT_EQ(LEVEL_FLAG[2], PROGRESS_LOCKED);
}

TEST_F(Selection, TheQuestionOfALevelWithACheckpoint)
{
    // The calls are those made by the answer alone, after the question is open. One flag,
    // fileKept, gives the expected state of both the file on disk and its entry in
    // CHECKPOINT_FILES.
    struct Row {
        const char* what;
        int32_t easy;
        int32_t* key;
        std::vector<std::string> calls;
        bool fileKept;
        int32_t state;
    } rows[] = {
        {"accept continues at once", 0, &menuAcceptFlag, {"music 3", "startLevel 3 0"}, true, GAME_STATE_PLAY},
        {"other restarts with the video",
         0,
         &menuOtherFlag,
         {"music -3", "startLevel 3 0", "video 9 -> 8"},
         false,
         GAME_STATE_MENU},
        {"other in novice mode removes the novice file",
         1,
         &menuOtherFlag,
         {"music -3", "startLevel 3 0", "video 9 -> 8"},
         false,
         GAME_STATE_MENU},
        {"cancel closes it", 0, &menuCancelFlag, {}, true, GAME_STATE_MENU},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EASY_FLAG = r.easy;
        std::string path = checkpointFilePath(3, r.easy);
        writeCheckpoint(path, 3);
        // The array holds twelve entries for each mode, standard first: level 3 is entry 3 in
        // standard mode and 1 * 12 + 3 = 15 in novice mode.
        CHECKPOINT_FILES[r.easy * 12 + 3] = 1;
        GAME_STATE = GAME_STATE_MENU;
        SELECT_INDEX = 3;
        clearPresses();
        press(&menuAcceptFlag);
        updateSCSelectionNrm();
        // An assertion that stops the test, because the next press is an answer only while the
        // question is open; on a plain level row the other button leads to the leaderboard
        // instead.
        ASSERT_EQ(SELECTION_MESSAGE_FLAG, 1);
        // Drops whatever was recorded while the question opened, so that the list compared below
        // holds the answer's calls only.
        frontCalls.clear();
        clearPresses();
        press(r.key);
        updateSCSelectionNrm();
        EXPECT_EQ(SELECTION_MESSAGE_FLAG, 0);
        EXPECT_EQ(frontCalls, r.calls);
        EXPECT_EQ(fileExists(path), r.fileKept);
        EXPECT_EQ(CHECKPOINT_FILES[r.easy * 12 + 3], r.fileKept ? 1 : 0);
        EXPECT_EQ(GAME_STATE, r.state);
        // The accept and cancel rows leave their file behind, so it is removed here. Where the
        // restart has already deleted it, the failed removal is ignored.
        remove(path.c_str());
    }
}

TEST_F(Selection, ARestartWhoseTitlePictureCannotLoadKeepsTheCheckpoint)
{
    std::string path = checkpointFilePath(2, 0);
    writeCheckpoint(path, 2);
    CHECKPOINT_FILES[2] = 1;
    SELECT_INDEX = 2;
    press(&menuAcceptFlag);
    updateSCSelectionNrm();
    clearPresses();
    // The folder changes only after the question is open, so the load that fails is the one made
    // by the restart.
    strcpy(LANG_DIR, "Content/9/"); // no pictures there
    GAME_STATE = GAME_STATE_MENU;
    frontCalls.clear();
    press(&menuOtherFlag);
    updateSCSelectionNrm();
    EXPECT_TRUE(frontCalls.empty()) << "nothing starts";
    EXPECT_TRUE(fileExists(path));
    EXPECT_EQ(CHECKPOINT_FILES[2], 1);
    // The level is not marked as seen either: the restart has to load the picture before it
    // changes the progress, the checkpoint or the calls.
    EXPECT_EQ(LEVEL_FLAG[2], PROGRESS_LOCKED);
    // The folder is a global that later tests read too, so it is put back.
    strcpy(LANG_DIR, "Content/0/");
}

TEST_F(Selection, TheLessonRowAndTheOtherButton)
{
    // Row 0 is the lesson row, where SELECT_TUT_INDEX chooses the lesson. A locked lesson still
    // rings the select sound but starts nothing.
    SELECT_INDEX = 0;
    SELECT_TUT_INDEX = 8; // locked
    press(&menuAcceptFlag);
    updateSCSelectionNrm();
    EXPECT_TRUE(frontCalls.empty());
    EXPECT_EQ(playSound[SND_MENU_SELECTED], 1);
    // The accept flag is still set from the first pass, so moving to an open lesson is enough for
    // the next update to start it.
    SELECT_TUT_INDEX = 3;
    GAME_STATE = GAME_STATE_MENU;
    updateSCSelectionNrm();
    // A lesson goes straight into play, with no video and no title card. The recorded call reads
    // like that of level 3, so TUTORIAL_FLAG is what tells the two apart.
    EXPECT_EQ(frontCalls, (std::vector<std::string>{"music 0", "startLevel 3 0"}));
    EXPECT_EQ(TUTORIAL_FLAG, 1);
    EXPECT_EQ(TUT_FLAG[3], PROGRESS_SEEN);
    EXPECT_EQ(GAME_STATE, GAME_STATE_PLAY);

    // Other on a level row: its leaderboard in standard mode, nothing in novice mode.
    TUTORIAL_FLAG = 0;
    clearPresses();
    frontCalls.clear();
    SELECT_INDEX = 1;
    EASY_FLAG = 1;
    press(&menuOtherFlag);
    updateSCSelectionNrm();
    EXPECT_TRUE(frontCalls.empty());
    // The other button is still held from the novice check, so the mode is the only thing that
    // differs between the two updates.
    EASY_FLAG = 0;
    updateSCSelectionNrm();
    EXPECT_EQ(frontCalls, (std::vector<std::string>{"video 9 -> 12"}));
    EXPECT_EQ(LEADERBOARD_SCREEN, SCREEN_SELECTION);
}

TEST_F(Selection, TheScrollEasesTowardTheSelectedRowWithinItsLimits)
{
    struct Row {
        int32_t index;
        float settles;
    } rows[] = {{0, 0.0f}, {1, 0.0f}, {8, 658.0f}, {9, 720.0f}, {11, 720.0f}};
    for (const Row& r : rows) {
        SELECT_INDEX = r.index;
        // A start between the limits makes the rows ease from both sides: down to 0 for rows 0 and
        // 1, up to 658 or 720 for the rest. Rows 9 and 11 share 720 because the scroll ends there.
        selectYOffset = 300.0f;
        for (int frame = 0; frame < 200; frame++)
            selectionMotion();
        EXPECT_NEAR(selectYOffset, r.settles, 0.01f) << "row " << r.index;
    }
}

namespace {

// Draws and updates the results page until the predicate holds or the steps run out; the END_TIMER at that.
template <typename Until>
int32_t runPage(Until until, int maxSteps = 3000)
{
    for (int i = 0; i < maxSteps && !until(); i++) {
        updateSCEndTitle();
        renderSCEndTitle();
        FrontTest::clearPresses();
    }
    return END_TIMER;
}

// The END_TIMER at which each badge sound rang, and the one at which the unlock pages started.
struct Timeline {
    // Holds END_TIMER values, not loop counts; pagesAt stays -1 when no unlock page ever started.
    std::vector<int32_t> badgeSounds;
    int32_t pagesAt = -1;
};
// Runs the page as the game does, an update and then a draw, and notes the timer after both. It
// ends when EP_RIP_TIMER falls below zero or after 1500 steps, far beyond the latest time
// expected, 690.
Timeline timeline()
{
    Timeline t;
    for (int i = 0; i < 1500 && EP_RIP_TIMER >= 0; i++) {
        // Cleared before each step, so one ring is noted once and not again on all the steps after
        // it.
        playSound[SND_ACHIEVEMENT] = 0;
        updateSCEndTitle();
        renderSCEndTitle();
        if (playSound[SND_ACHIEVEMENT])
            t.badgeSounds.push_back(END_TIMER);
        // Only the first step with a running page timer counts; later ones must not overwrite it.
        if (t.pagesAt < 0 && EP_RIP_TIMER > 0)
            t.pagesAt = END_TIMER;
    }
    return t;
}

} // namespace

TEST_F(Results, TheCountUpBadgesAndPagesFollowTheirSlots)
{
    // No bonus and no badge won: 8 slots, and the page after them.
    CURRENT_LEVEL = 2;
    LEVEL_FLAG[3] = PROGRESS_SEEN; // nothing opens
    // A badge already seen is refused by the award, so marking the level's badges beforehand keeps
    // the badge list empty.
    for (int slot = 0; slot < BADGE_SLOTS; slot++)
        BB_flag[badgeBase(2) + slot] = PROGRESS_SEEN;
    BB_flag[148] = PROGRESS_SEEN;
    // A very slow run with one death and one save is meant to earn no bonus for time or for clean
    // play.
    CURRENT_FRAME = 99999;
    ST_NUM_DEATHS = ST_NUM_SAVES = 1;
    ST_MAX_KILLS = ST_MAX_PAGES = 0;
    ST_UNTOUCHED = 0;
    // The bonuses of kills and pages are earned on a level without enemies or pages: take them out of the count.
    bonusToBeat[2][BONUS_KILLS] = 0;
    screenSetFlagsPostLevel();
    // An empty text takes no slot. This has to follow screenSetFlagsPostLevel, which fills the
    // texts in.
    for (auto& text : EPBonus)
        text[0] = '\0';
    EXPECT_EQ(EPRipTutorial_FLAG, 1) << "level 2 opens lesson 8";
    Timeline t = timeline();
    EXPECT_TRUE(t.badgeSounds.empty());
    // Slots are 30 counts apart and begin at 90: the eighth is at 90 + 7 * 30 = 300, and the page
    // comes at 330.
    EXPECT_EQ(t.pagesAt, 330) << "the unlock page follows the rank's slot at 300";

    // All six bonuses and three badges: 14 slots, badges at 510, 570, 630, each sounding on its fifth step.
    SetUp();
    CURRENT_LEVEL = 3;
    LEVEL_FLAG[4] = PROGRESS_SEEN;
    CURRENT_SCORE = 0;
    CURRENT_FRAME = 100;
    ST_MAX_COMBO = 20;
    ST_UNTOUCHED = 0;
    screenSetFlagsPostLevel();
    // At least three badges must have been won, or cutting the list below would not leave exactly
    // three.
    ASSERT_GE(EPtextIndex, 3);
    // A zero entry is an empty one, so clearing from index 3 on ends the list after three badges.
    for (int i = 3; i < EPBB_LIST_SIZE; i++)
        EPBBList[i] = 0; // three shown
    Timeline all = timeline();
    // Fourteen slots end at 90 + 14 * 30 = 510, where the first badge begins; badges are 60 apart.
    // The fifth step of a badge is its start plus 4, hence 514, and the pages come at 630 + 60 =
    // 690.
    EXPECT_EQ(all.badgeSounds, (std::vector<int32_t>{514, 574, 634}));
    EXPECT_EQ(all.pagesAt, 690) << "the unlock pages follow the last badge";
}

TEST_F(Results, AcceptWaitsForThePictureAndCancelCompletesTheCountUp)
{
    CURRENT_LEVEL = 6;
    screenSetFlagsPostLevel();
    press(&menuAcceptFlag);
    updateSCEndTitle();
    EXPECT_EQ(END_TIMER, 1) << "accept during the slide does nothing";
    clearPresses();
    press(&menuCancelFlag);
    updateSCEndTitle();
    // Cancel does not step through the slots but sets the timer far past the last of them.
    EXPECT_EQ(END_TIMER, 10000);
    clearPresses();
    updateSCEndTitle();
    EXPECT_EQ(titleScreenPos, 0.0f) << "the picture is in place at once";
    renderSCEndTitle();
    EXPECT_GE(EP_RIP_TIMER, 0) << "the badges are skipped, the unlock pages come";
    // Each accept now takes an unlock page away, then the name entry or the prompt.
    for (int i = 0; i < 4 && EP_RIP_TIMER >= 0; i++) {
        // The press is cleared before the draw, so each round gives one accept. Four rounds are
        // the limit, and the -1 checked afterwards shows that no page is left.
        press(&menuAcceptFlag);
        updateSCEndTitle();
        clearPresses();
        renderSCEndTitle();
    }
    EXPECT_EQ(EP_RIP_TIMER, -1);
}

TEST_F(Results, TheWaysOnFromThePage)
{
    // nextFlag is the progress of the following level before accept; currentLevel is the level
    // expected afterwards, which changes only where the game goes on by itself.
    struct Row {
        const char* what;
        int32_t level, easy, nextFlag;
        std::vector<std::string> calls;
        int32_t currentLevel;
    } rows[] = {
        {"the next level never started goes on at once",
         2,
         0,
         PROGRESS_NEW,
         {"music -3", "startLevel 3 0", "video 9 -> 8"},
         3},
        {"the next level started once: back to the selection", 2, 0, PROGRESS_SEEN, {"video 10 -> 1"}, 2},
        {"a bonus level: back to the extras", 13, 0, PROGRESS_NEW, {"video 10 -> 3"}, 13},
        {"the last story level: the credits", 11, 0, PROGRESS_NEW, {"music -3", "video 7 -> 13"}, 11},
        {"the last novice level: the novice ending", 10, 1, PROGRESS_NEW, {"music -3", "video 6 -> 14"}, 10},
        {"a novice level: the next novice level",
         5,
         1,
         PROGRESS_NEW,
         {"music -3", "startLevel 6 0", "video 9 -> 8"},
         6},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        CURRENT_LEVEL = r.level;
        EASY_FLAG = r.easy;
        // The flag goes into the array of the row's mode. Level 11 ends the story and 13 is a
        // bonus level, so neither has a next level to set.
        if (r.level < 11)
            (r.easy ? LEVEL_EASY_FLAG : LEVEL_FLAG)[r.level + 1] = r.nextFlag;
        // Puts the page in its finished state: count-up done, no unlock page open, no second
        // picture running. Accept then means leaving.
        EP_RIP_TIMER = -1;
        EP_HM_TIMER = -1;
        END_TIMER = 10000;
        titleScreenPos = 0.0f;
        frontCalls.clear();
        press(&menuAcceptFlag);
        updateSCEndTitle();
        clearPresses();
        if (levelHasSecondEndPicture(r.level)) {
            // The second picture first: 121 drawn frames, then the page goes by itself.
            EXPECT_TRUE(frontCalls.empty());
            EXPECT_EQ(EP_HM_TIMER, 121);
            for (int i = 0; i < 121; i++) {
                // Each draw takes one off the timer, so the draw comes first: after the 121st the
                // count has run out and the update that follows leaves the page.
                renderSCEndTitle();
                updateSCEndTitle();
            }
        }
        EXPECT_EQ(frontCalls, r.calls);
        EXPECT_EQ(CURRENT_LEVEL, r.currentLevel);
        // Pairs with the SetUp at the top of the loop. The framework also calls both around the
        // whole test, so the fixture has to bear being set up twice in a row.
        TearDown();
    }
}

TEST_F(Results, AQualifyingRunIsEnteredUnderTheNameTyped)
{
    CURRENT_LEVEL = 4;
    LEVEL_FLAG[5] = PROGRESS_SEEN;
    CURRENT_SCORE = 700;
    CURRENT_FRAME = 3000;
    inputInit(); // the recording's buffers
    RecCompressed[0] = 0;
    RecCompressed[1] = 200;
    RecCompressedInd = 1;
    RawInputLevel = 4;
    screenSetFlagsPostLevel();
    // With no unlock page and no badge to show, the first draw already reaches the name entry.
    EPRipTutorial_FLAG = EPRipArt_FLAG = EPRipLevel_FLAG = 0;
    END_TIMER = 10000;
    EPBBList[0] = 0;
    renderSCEndTitle();
    ASSERT_EQ(NAMEINPUT_FLAG, 1) << "an empty board takes the run";
    EXPECT_EQ(EP_RIP_TIMER, -1);
    // The stored name is emptied, so the name found on the board can only have come from the typed
    // text.
    strcpy(STM_NAME, "");
    strcpy(NAME_STRING, "Zo\xc3\xab");
    updateSCEndTitle();
    // Taken after the typing pass and compared after accept, so it shows that even the pass that
    // closes the entry does not advance the page.
    int32_t timer = END_TIMER;
    press(&menuAcceptFlag);
    updateSCEndTitle();
    EXPECT_EQ(NAMEINPUT_FLAG, 0);
    EXPECT_EQ(END_TIMER, timer) << "the entry holds the page";
    std::string board = readFile(savePath("LEADERBOARD04.LBD"));
    // The size is asserted first because the offsets below are read straight from this buffer.
    // Each name ends in a zero byte, where the comparison stops.
    ASSERT_EQ(board.size(), (size_t)LB_FILE_SIZE);
    EXPECT_STREQ(board.c_str() + 260, "Zo\xc3\xab") << "the score column's first row";
    EXPECT_STREQ(board.c_str() + 776, "Zo\xc3\xab") << "the time column's first row";
    // The name is saved as the hex of its bytes: 5a for Z, 6f for o, and c3 ab for the two bytes
    // of the last letter.
    EXPECT_TRUE(readFile(userDir() + "config.txt").find("NAME = 5a6fc3ab") != std::string::npos)
        << "the new name is saved";
    inputCleanup();
}

TEST_F(NameEntry, TypedTextBackspaceAndTheEnds)
{
    struct Row {
        const char* what;
        const char* start;
        const char* typed;
        int32_t key;
        const char* name;
        int32_t goesOn;
    } rows[] = {
        {"typing appends", "Ann", "e", 0, "Anne", 1},
        {"backspace takes a whole two-byte character", "Zo\xc3\xab", "", 8, "Zo", 1},
        {"backspace takes a whole four-byte character", "a\xf0\x9f\x98\x80", "", 8, "a", 1},
        {"backspace on an empty name", "", "", 8, "", 1},
        {"invalid bytes are left out", "A", "b\xff\xc3(c\xed\xa0\x80", 0, "Ab(c", 1},
        {"return keeps the name", "Kim", "", 13, "Kim", 0},
        {"return on an empty name is refused", "", "", 13, "", 1},
        {"escape restores the old name", "Kim", "", 27, "Old", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // startNameInput remembers the name it finds, so "Old" has to be there before the call and
        // the row's own start is written after it. That is why escape gives "Old" and not "Kim".
        strcpy(STM_NAME, "Old");
        startNameInput();
        strcpy(STM_NAME, r.start);
        strcpy(NAME_STRING, r.typed);
        // The keys are character codes: 8 is backspace, 13 return and 27 escape. Return and escape
        // end the entry with 0, except that return on an empty name keeps it open.
        NAMEINPUT_KEY = r.key;
        EXPECT_EQ(updateSCNameInput(), r.goesOn);
        EXPECT_STREQ(STM_NAME, r.name);
    }
}

TEST_F(NameEntry, TheNameIsCappedOnACharacterBoundary)
{
    // 253 bytes plus one two-byte character make 255, the cap. The second would need 257, so it is
    // dropped whole rather than cut after its first byte.
    std::string name(253, 'x');
    strcpy(STM_NAME, name.c_str());
    startNameInput();
    strcpy(NAME_STRING, "\xc3\xa9\xc3\xa9"); // two two-byte characters; room for one
    updateSCNameInput();
    EXPECT_EQ(strlen(STM_NAME), 255u);
    EXPECT_STREQ(STM_NAME + 253, "\xc3\xa9");
    strcpy(NAME_STRING, "y");
    updateSCNameInput();
    EXPECT_EQ(strlen(STM_NAME), 255u) << "a full name takes nothing more";
}
