// The leaderboard screen: the value texts and the replay caption, the selector's moves and the drawing's fallback
// over boards of every fill, the player's own rows, the launch of a stored run with every kind of damaged replay
// file refused, the mode kept over a replay, and the page back.
#include "effects/score.h"
#include "frontend/leaderboardscreen.h"
#include "frontend/textures.h"
#include "screenfixture.h"
#include "shell/checkpoint.h"
#include "shell/config.h"
#include "shell/input.h"
#include "shell/leaderboard.h"
#include "shell/log.h"
#include "shell/replay.h"
#include "support/testhome.h"
#include "world/girl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int LEVEL = 3;

std::string le32(int32_t v)
{
    std::string s;
    for (int b = 0; b < 4; b++)
        s += char((uint32_t)v >> (8 * b));
    return s;
}

// A board file of level 3 from (row, kind, value, replay name, player name).
struct Cell {
    int row, kind;
    int32_t value;
    std::string replay, name;
};
void writeBoard(const std::vector<Cell>& cells)
{
    std::string b(LB_FILE_SIZE, '\0');
    for (const Cell& c : cells) {
        size_t at = 1032 * c.row + 516 * c.kind;
        b.replace(at, 4, le32(c.value));
        b.replace(at + 4, c.replay.size(), c.replay);
        b.replace(at + 260, c.name.size(), c.name);
    }
    writeFile(userDir() + "savedata/LEADERBOARD03.LBD", b);
}
// Score rows 0..scores-1 and time rows 0..times-1, none with a replay.
void writeFilledBoard(int scores, int times)
{
    std::vector<Cell> cells;
    for (int r = 0; r < scores; r++)
        cells.push_back({r, LB_KIND_SCORE, 1000 - r, "", "P" + std::to_string(r)});
    for (int r = 0; r < times; r++)
        cells.push_back({r, LB_KIND_TIME, 600 + r, "", "T" + std::to_string(r)});
    writeBoard(cells);
}

std::string replayFile(int32_t level, const std::string& pairs)
{
    return le32(level) + le32((int32_t)pairs.size() - 1) + pairs;
}

// A piece drawn with the atlas texel (u, v) at the screen point (x, y): the atlas has the size 1 x 1 here, so
// texture coordinates are texels.
bool pieceDrawn(float u, float v, float x, float y)
{
    const std::string tex = glCallText("glTexCoord2f", u, v), at = glCallText("glVertex2f", x, y);
    for (size_t i = 0; i + 1 < glTrace.size(); i++)
        if (glTrace[i] == tex && glTrace[i + 1] == at)
            return true;
    return false;
}
bool selectorAt(int lr, int ud) { return pieceDrawn(1195, 3503, 57.0f + 640 * lr, 181.0f + 24 * ud); }
bool anySelector()
{
    for (int lr = 0; lr < 2; lr++)
        for (int ud = 0; ud < 24; ud++)
            if (selectorAt(lr, ud))
                return true;
    return false;
}

struct Board : ::testing::Test {
    GameHooks kept = gameHooks;
    void SetUp() override
    {
        freshHome();
        initCheckpointFile();
        inputInit();
        installScreenRecorders();
        memset(LeaderBoards, 0, sizeof LeaderBoards);
        selectWidth = selectHeight = globalWidth = globalHeight = 1;
        snprintf(STM_NAME, sizeof STM_NAME, "%s", "Player1");
        CURRENT_SCREEN = SCREEN_LEADERBOARD;
        EASY_FLAG = TUTORIAL_FLAG = 0;
        LB_REPLAY_EASY = -1;
    }
    void TearDown() override
    {
        removeScreenRecorders();
        gameHooks = kept;
        inputCleanup();
        EASY_FLAG = 0;
        GAME_STATE = GAME_STATE_MENU;
        CURRENT_SCREEN = SCREEN_MAIN;
    }
    // Opens the board from the selection and runs its first update, which reads the file.
    void open()
    {
        openLeaderboard(LEVEL, SCREEN_SELECTION);
        SHOW_VIDEO_FLAG = 0; // the page flip is over
        CURRENT_SCREEN = SCREEN_LEADERBOARD;
        frame(KEY_NONE);
        seen = ScreenCallsSeen();
    }
    // One menu frame: the update under one key, then the drawing, recorded.
    void frame(MenuKey k)
    {
        menuKeys(k);
        updateSCLeaderboard();
        menuKeys(KEY_NONE);
        glRecorderInstall();
        renderSCLeaderboard();
    }
};

} // namespace

TEST(BoardTexts, ScoresAndTimesAsTheBoardShowsThem)
{
    struct Case {
        int32_t kind, value;
        const char* text;
    };
    const Case cases[] = {
        {LB_KIND_SCORE, 45, "45"},          {LB_KIND_SCORE, 999, "999"},          {LB_KIND_SCORE, 1000, "1,000"},
        {LB_KIND_SCORE, 120034, "120,034"}, {LB_KIND_SCORE, 999999, "999,999"},   {LB_KIND_SCORE, 5000000, "999,999"},
        {LB_KIND_TIME, 59, "0:00.98"},      {LB_KIND_TIME, 61, "0:01.01"},        {LB_KIND_TIME, 3600, "1:00.00"},
        {LB_KIND_TIME, 215999, "59:59.98"}, {LB_KIND_TIME, 216000, "1:00:00.00"},
    };
    for (const Case& c : cases) {
        char out[64];
        leaderboardValueText(c.kind, c.value, out, sizeof out);
        EXPECT_STREQ(out, c.text) << "kind " << c.kind << " value " << c.value;
    }
}

TEST(BoardTexts, TheCaptionFitsAndNeverCutsACharacter)
{
    char out[256];
    leaderboardReplayCaption("Player1", 3, LB_KIND_SCORE, "1,000", out, sizeof out);
    EXPECT_STREQ(out, "Player1 - Rank 3 - Score 1,000");
    leaderboardReplayCaption("Player1", 4, LB_KIND_TIME, "0:01.01", out, sizeof out);
    EXPECT_STREQ(out, "Player1 - Rank 4 - Time 0:01.01");
    // 255 bytes of a name of two-byte characters, with a one-byte start so the cut falls inside one.
    std::string name = "x";
    while (name.size() + 2 <= 255)
        name += "\xc3\xa9";
    for (const std::string& n : {name, name.substr(1)}) {
        leaderboardReplayCaption(n.c_str(), 20, LB_KIND_TIME, "59:59.98", out, sizeof out);
        std::string got = out;
        const std::string tail = " - Rank 20 - Time 59:59.98";
        ASSERT_LE(got.size(), 255u);
        ASSERT_GT(got.size(), tail.size());
        EXPECT_EQ(got.substr(got.size() - tail.size()), tail) << "the rank and value are kept whole";
        std::string kept = got.substr(0, got.size() - tail.size());
        EXPECT_EQ(n.compare(0, kept.size(), kept), 0) << "the name's start";
        EXPECT_GE(kept.size(), 255u - tail.size() - 1);
        EXPECT_NE((unsigned char)kept.back(), 0xc3) << "no character left half";
    }
}

TEST_F(Board, TheFirstUpdateReadsTheBoardAndTheLoadingDotsCount)
{
    writeFilledBoard(2, 0);
    openLeaderboard(LEVEL, SCREEN_END_TITLE);
    EXPECT_EQ(seen.videos, std::vector<int>{VIDEO_PAGEFLIP});
    EXPECT_EQ(NEXT_SCREEN, SCREEN_LEADERBOARD);
    SHOW_VIDEO_FLAG = 0;
    // Under the video's fade-out the loading strip shows, with its dots.
    LB_LOADING_FRAME = 0;
    std::vector<int> dots;
    for (int f = 1; f <= 128; f++) {
        glRecorderInstall();
        renderSCLeaderboard();
        int n = 0;
        for (int d = 0; d < 3; d++)
            n += pieceDrawn(1688, 2677, 728.0f + 10 * d, 362);
        dots.push_back(n);
        EXPECT_FALSE(anySelector());
    }
    EXPECT_EQ(dots[30], 0);
    EXPECT_EQ(dots[31], 1) << "frame 32";
    EXPECT_EQ(dots[63], 2) << "frame 64";
    EXPECT_EQ(dots[95], 3) << "frame 96";
    EXPECT_EQ(dots[127], 0) << "frame 128";
    memset(LeaderBoards, 0, sizeof LeaderBoards); // the first update reads the file again
    LB_SELECTOR_UD = 7;
    frame(KEY_NONE);
    EXPECT_EQ(LB_LOADING, 0);
    EXPECT_STREQ(STA_GetPlayerName(LEVEL, LB_KIND_SCORE, 1), "P1");
    EXPECT_EQ(LB_SELECTOR_UD, 0);
    EXPECT_TRUE(selectorAt(0, 0));
    EXPECT_TRUE(soundsRaised().empty()) << "the board is silent";
}

TEST_F(Board, TheSelectorMovesOverFilledCellsAndFallsBack)
{
    struct Case {
        const char* what;
        int scores, times;
        std::vector<MenuKey> keys;
        int lr, ud; // the selection after the keys and the drawing
        bool drawn; // a selector shows
    };
    const Case cases[] = {
        {"one entry: down hides the selector", 1, 0, {KEY_DOWN}, 0, 1, false},
        {"one entry: and up shows it on row 0", 1, 0, {KEY_DOWN, KEY_UP}, 0, 0, true},
        {"up at the top stays", 3, 0, {KEY_UP, KEY_UP}, 0, 0, true},
        {"five entries: down from row 4 falls back to row 1",
         5,
         0,
         {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN},
         0,
         1,
         true},
        {"right onto an empty time cell falls back", 5, 2, {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_RIGHT}, 0, 1, true},
        {"right onto a filled time cell", 5, 2, {KEY_DOWN, KEY_RIGHT}, 1, 1, true},
        {"left comes back", 5, 2, {KEY_RIGHT, KEY_LEFT}, 0, 0, true},
        {"a full column: down from row 19 falls back", 20, 20, std::vector<MenuKey>(20, KEY_DOWN), 0, 1, true},
        {"a full column: row 19 is reached", 20, 20, std::vector<MenuKey>(19, KEY_DOWN), 0, 19, true},
        {"empty: no selector, the selection goes on down", 0, 0, {KEY_DOWN, KEY_DOWN}, 0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        memset(LeaderBoards, 0, sizeof LeaderBoards);
        writeFilledBoard(c.scores, c.times);
        open();
        for (MenuKey k : c.keys)
            frame(k);
        EXPECT_EQ(LB_SELECTOR_LR, c.lr);
        EXPECT_EQ(LB_SELECTOR_UD, c.ud);
        EXPECT_EQ(selectorAt(c.lr, c.ud), c.drawn);
        EXPECT_EQ(anySelector(), c.drawn);
        // Accept on a cell without a replay does nothing.
        frame(KEY_ACCEPT);
        EXPECT_TRUE(seen.levels.empty());
        EXPECT_EQ(GAME_STATE, GAME_STATE_MENU);
    }
}

TEST_F(Board, OwnRowsCarryTheStripeByteForByte)
{
    writeBoard({{0, LB_KIND_SCORE, 900, "", "Player1"},
                {1, LB_KIND_SCORE, 800, "", "player1"},
                {2, LB_KIND_SCORE, 700, "", "Other"},
                {0, LB_KIND_TIME, 600, "", "Player1"}});
    open();
    frame(KEY_NONE);
    EXPECT_TRUE(pieceDrawn(1195, 3130, 57, 185)) << "own score row";
    EXPECT_TRUE(pieceDrawn(1195, 3105, 57, 209)) << "a case difference is another player (odd row)";
    EXPECT_TRUE(pieceDrawn(1195, 3080, 57, 233)) << "even row";
    EXPECT_TRUE(pieceDrawn(1195, 3130, 697, 185)) << "own time row";
    EXPECT_FALSE(pieceDrawn(1195, 3080, 57, 257)) << "no stripe for an empty row";
}

TEST_F(Board, CancelTurnsThePageBackWithTheStateReset)
{
    writeFilledBoard(5, 5);
    openLeaderboard(LEVEL, SCREEN_EXTRAS);
    SHOW_VIDEO_FLAG = 0;
    frame(KEY_NONE);
    frame(KEY_DOWN);
    frame(KEY_RIGHT);
    LB_HS_OFFSET = 3;
    seen = ScreenCallsSeen();
    frame(KEY_CANCEL);
    EXPECT_EQ(seen.videos, std::vector<int>{VIDEO_PAGEBACK});
    EXPECT_EQ(NEXT_SCREEN, SCREEN_EXTRAS);
    EXPECT_EQ(LB_SELECTOR_LR, 0);
    EXPECT_EQ(LB_SELECTOR_UD, 0);
    EXPECT_EQ(LB_HS_OFFSET, 0);
    EXPECT_EQ(LB_LOADING_FRAME, 0);
    EXPECT_TRUE(seen.music.empty()) << "the music goes on";
}

// Every replay file that fails its checks is refused: the board stays, a line is logged, the page says so, and
// nothing of another run is left to play.
TEST_F(Board, ALaunchPlaysAGoodReplayAndRefusesEveryDamagedOne)
{
    const std::string dir = userDir() + "savedata/";
    std::string overflow;
    for (int i = 0; i < 65537; i++)
        overflow += std::string("\x05\x00", 2); // 256 steps each: one pair more than RawInput holds
    struct Case {
        const char* what;
        std::string cellReplay; // the name in the board file
        std::string file;       // written under that name; "" for none
        bool plays;
    };
    const Case cases[] = {
        {"a good replay", "030555.sta", replayFile(LEVEL, std::string("\x00\x3c\x02\x10", 4)), true},
        {"the file is missing", "030556.sta", "", false},
        {"a length of 2,000,000", "030557.sta", le32(LEVEL) + le32(2000000) + std::string(16, '\1'), false},
        {"an even length", "030558.sta", le32(LEVEL) + le32(2) + std::string(3, '\1'), false},
        {"cut short", "030559.sta", replayFile(LEVEL, std::string("\x00\x3c\x02\x10", 4)).substr(0, 10), false},
        {"expanding past 16 MiB", "030560.sta", replayFile(LEVEL, overflow), false},
        {"another level's run", "030561.sta", replayFile(5, std::string("\x00\x3c", 2)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.file.empty())
            writeFile(dir + c.cellReplay, c.file);
        writeBoard({{0, LB_KIND_SCORE, 1000, c.cellReplay, "Player1"}, {0, LB_KIND_TIME, 500, "", "Other"}});
        GAME_STATE = GAME_STATE_MENU;
        open();
        // The recording of the level just played is still in the buffer.
        RecCompressed[0] = 7;
        RecCompressed[1] = 200;
        RecCompressedInd = 1;
        memset(REPLAY_DETAILS, 0, sizeof REPLAY_DETAILS);
        const std::string logBefore = readFile(userDir() + "errorLog.txt");
        frame(KEY_ACCEPT);
        if (c.plays) {
            EXPECT_EQ(GAME_STATE, GAME_STATE_REPLAY);
            EXPECT_EQ(seen.levels, (std::vector<std::pair<int, int>>{{LEVEL, 1}}));
            EXPECT_EQ(seen.music, std::vector<int>{LEVEL});
            EXPECT_EQ(CURRENT_LEVEL, LEVEL);
            EXPECT_STREQ(REPLAY_DETAILS, "Player1 - Rank 1 - Score 1,000");
            EXPECT_EQ(RawInputIndex, 60 + 16) << "the file's run decoded";
            EXPECT_EQ(RawInput[0], 0);
            EXPECT_EQ(RawInput[60], 2);
            EXPECT_EQ(CURRENT_SCREEN, SCREEN_LEADERBOARD) << "no page turn";
            EXPECT_TRUE(seen.videos.empty());
        } else {
            EXPECT_EQ(GAME_STATE, GAME_STATE_MENU);
            EXPECT_TRUE(seen.levels.empty());
            EXPECT_TRUE(seen.music.empty());
            EXPECT_EQ(RecCompressedInd, -1) << "the other run is gone from the buffer";
            EXPECT_STREQ(REPLAY_DETAILS, "");
            EXPECT_GT(LB_REFUSED_TIMER, 0) << "the page says the replay could not be loaded";
            EXPECT_NE(readFile(userDir() + "errorLog.txt"), logBefore) << "a line is logged";
            EXPECT_EQ(LB_SELECTOR_UD, 0);
            EXPECT_EQ(CURRENT_SCREEN, SCREEN_LEADERBOARD);
        }
        seen = ScreenCallsSeen();
    }
}

// A board file naming a replay outside the save folder keeps the entry without its replay: nothing to watch.
TEST_F(Board, AReplayPathFromTheBoardFileIsNeverOpened)
{
    writeFile(userDir() + "victim.sta", replayFile(LEVEL, std::string("\x00\x3c", 2)));
    writeBoard({{0, LB_KIND_SCORE, 1000, "../victim.sta", "Player1"}});
    open();
    EXPECT_STREQ(STA_GetPlayerUGC(LEVEL, LB_KIND_SCORE, 0), "");
    EXPECT_STREQ(STA_GetPlayerName(LEVEL, LB_KIND_SCORE, 0), "Player1") << "the entry itself stays";
    frame(KEY_ACCEPT);
    EXPECT_EQ(GAME_STATE, GAME_STATE_MENU);
    EXPECT_TRUE(seen.levels.empty());
    EXPECT_TRUE(selectorAt(0, 0));
    EXPECT_TRUE(fileExists(userDir() + "victim.sta"));
}

TEST_F(Board, AReplayFromANoviceBoardPlaysInStandardModeAndTheModeComesBack)
{
    writeFile(userDir() + "savedata/030555.sta", replayFile(LEVEL, std::string("\x00\x3c", 2)));
    writeBoard({{0, LB_KIND_SCORE, 1000, "", "A"}, {1, LB_KIND_SCORE, 900, "030555.sta", "B"}});
    EASY_FLAG = 1;
    TUTORIAL_FLAG = 1;
    GIRL_POWER = GIRL_POWER_DISPLAY = 2000;
    GLOBAL_SPEED = 0.25f;
    open();
    frame(KEY_DOWN);
    frame(KEY_ACCEPT);
    ASSERT_EQ(GAME_STATE, GAME_STATE_REPLAY);
    EXPECT_EQ(EASY_FLAG, 0) << "the run is a standard one";
    EXPECT_EQ(TUTORIAL_FLAG, 0);
    EXPECT_EQ(GIRL_POWER, 0);
    EXPECT_EQ(GIRL_POWER_DISPLAY, 0);
    EXPECT_EQ(GLOBAL_SPEED, 1.0f);
    EXPECT_STREQ(REPLAY_DETAILS, "B - Rank 2 - Score 900");
    // The recording runs out: the game comes back to the board as it was.
    GAME_STATE = GAME_STATE_MENU;
    frame(KEY_NONE);
    EXPECT_EQ(EASY_FLAG, 1);
    EXPECT_EQ(LB_SELECTOR_UD, 1) << "the selector stays on the entry watched";
    EXPECT_EQ(seen.levels.size(), 1u) << "the board is not read again nor the run started again";
}
