// The pages that close a run: the credits roll's timeline under every key with its one video per update, the
// novice ending's wait, and the replay results page's way back to the board and what it draws.
#include "frontend/endings.h"
#include "frontend/levelendrules.h"
#include "frontend/menulists.h"
#include "frontend/textures.h"
#include "screenfixture.h"
#include "shell/config.h"
#include "shell/controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Tests call SetUp again between cases to rewind the roll and the wait and to empty the recorded
// calls, so it must restore whatever a case can change.
struct Endings : ::testing::Test {
    void SetUp() override
    {
        installScreenRecorders();
        extraCrdOffsetY = 0.0f;
        easyCount = 180;
    }
    void TearDown() override
    {
        removeScreenRecorders();
        CURRENT_SCREEN = SCREEN_MAIN;
    }
    // Credits updates under held up or down (and cancel in the given update) until the roll leaves; the count.
    int rollUntilItEnds(bool up, bool down, int cancelAt = 0)
    {
        // The limit is well above the longest expected roll of 8427 updates, so a roll that never
        // leaves returns -1 instead of hanging the test.
        for (int u = 1; u <= 20000; u++) {
            menuKeys(u == cancelAt ? KEY_CANCEL : KEY_NONE);
            // The held directions are written after menuKeys, so the key given there cannot
            // override them.
            menuUp = up;
            menuDown = down;
            updateSCCredits();
            // The video request is the sign that the page was left, whether by cancel or by
            // reaching the end.
            if (!seen.videos.empty())
                return u;
        }
        return -1;
    }
};

} // namespace

// The roll moves one unit an update by itself, and the count with down held fits twelve: 702
// updates make 8424, still short of the end, and the 703rd passes it. The offset must then stand
// exactly at the end, which shows that the overshoot is cut off. The next screen and its music are
// only set here, to take effect after the video.
TEST_F(Endings, TheCreditsRollEndsOnTime)
{
    struct Case {
        const char* what;
        bool up, down;
        int updates;
    };
    const Case cases[] = {{"no input", false, false, 8427}, {"holding down", false, true, 703}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        EXPECT_EQ(rollUntilItEnds(c.up, c.down), c.updates);
        EXPECT_EQ(extraCrdOffsetY, extraCrdBottomY + 600.0f) << "held at the end";
        EXPECT_EQ(seen.videos, std::vector<int>{VIDEO_AFTER_CREDITS});
        EXPECT_EQ(NEXT_SCREEN, SCREEN_SELECTION);
        EXPECT_EQ(BNK_MUSIC, 0) << "the front-end music after the last cut-scene";
        EXPECT_EQ(seen.music, std::vector<int>{MUSIC_STOP});
    }
}

TEST_F(Endings, HoldingUpRollsBackToTheTopAndStays)
{
    for (int u = 0; u < 100; u++)
        updateSCCredits();
    EXPECT_EQ(extraCrdOffsetY, 100.0f);
    std::vector<float> offsets;
    // Ten updates bring 100 down to 0, as the roll's own step of 1 works against the 11 of the
    // held key; the other four show that it stays there.
    for (int u = 0; u < 14; u++) {
        menuKeys(KEY_UP);
        updateSCCredits();
        offsets.push_back(extraCrdOffsetY);
    }
    EXPECT_EQ(offsets[0], 90.0f) << "ten a step";
    EXPECT_EQ(offsets[9], 0.0f);
    EXPECT_EQ(offsets[10], 0.0f) << "held at the top: up to 1, and back to 0";
    EXPECT_EQ(offsets[13], 0.0f);
    EXPECT_TRUE(seen.videos.empty());
}

TEST_F(Endings, CancelLeavesAtOnceAndTheEndWithACancelStartsOneVideo)
{
    // Update 50 is far from the end, so this exit can come from cancel alone. The second roll
    // presses cancel in update 8427, where the end is reached as well, and the two exits together
    // must ask for one video and one music stop.
    EXPECT_EQ(rollUntilItEnds(false, false, 50), 50);
    EXPECT_EQ(seen.videos, std::vector<int>{VIDEO_AFTER_CREDITS});
    EXPECT_EQ(seen.music, std::vector<int>{MUSIC_STOP});
    SetUp();
    EXPECT_EQ(rollUntilItEnds(false, false, 8427), 8427);
    EXPECT_EQ(seen.videos, std::vector<int>{VIDEO_AFTER_CREDITS}) << "one video in the update both fire";
    EXPECT_EQ(seen.music, std::vector<int>{MUSIC_STOP});
}

// Scrolling is a plain subtraction from the page position: at offset 8426 the picture at 7713 has
// its corner at -713, above the screen, and is still expected in the trace. The last call must be
// white again so the next drawing is not tinted.
TEST_F(Endings, TheCreditsTailFollowsTheScrollShiftedLeft)
{
    creditsDL = 300;
    for (float offset : {0.0f, 4000.0f, 8426.0f}) {
        extraCrdOffsetY = offset;
        glRecorderInstall();
        renderSCCredits();
        EXPECT_EQ(glTrace.front(), glCallText("glCallList", 300u));
        EXPECT_NE(std::find(glTrace.begin(), glTrace.end(), glCallText("glTranslatef", -130.0f, 0.0f, 0.0f)),
                  glTrace.end());
        // The tail's two pictures, drawn at every scroll position.
        for (const auto& [x, y] : {std::pair{422.0f, 7713.0f}, {348.0f, 8044.0f}})
            EXPECT_NE(std::find(glTrace.begin(), glTrace.end(), glCallText("glVertex2f", x, y - offset)), glTrace.end())
                << "offset " << offset << " picture at " << x;
        EXPECT_EQ(glTrace.back(), glCallText("glColor4f", 1.0f, 1.0f, 1.0f, 1.0f));
    }
}

// The tail's pictures come from the shared atlas even when the line before them is empty and binds nothing.
TEST_F(Endings, TheCreditsPicturesBindTheSharedAtlasThemselves)
{
    const uint32_t keptGlobal = globalGL;
    // A name that stands out in the trace, so a bind of 41 can only mean the shared atlas.
    globalGL = 41;
    // At this offset the pictures land at y 113 and 444, both on the screen.
    extraCrdOffsetY = 7600.0f;
    glRecorderInstall();
    renderSCCredits();
    for (const auto& [x, y] : {std::pair{422.0f, 7713.0f}, {348.0f, 8044.0f}}) {
        auto quad = std::find(glTrace.begin(), glTrace.end(), glCallText("glVertex2f", x, y - 7600.0f));
        ASSERT_NE(quad, glTrace.end()) << "picture at " << x;
        // Searching backwards from the vertex finds the latest bind before it, which is the
        // texture in effect when the quad is drawn. The check above must come first, since an end
        // iterator would start the search at the trace's tail.
        auto bind = std::find_if(std::make_reverse_iterator(quad), glTrace.rend(),
                                 [](const std::string& call) { return call.rfind("glBindTexture", 0) == 0; });
        ASSERT_NE(bind, glTrace.rend()) << "nothing bound before the picture at " << x;
        EXPECT_EQ(*bind, glCallText("glBindTexture", (unsigned)GL_TEXTURE_2D, 41u)) << "picture at " << x;
    }
    globalGL = keptGlobal;
}

// easyCount starts at 180 and drops by one an update. Accept is pressed in each of the first 179
// and must be ignored; the 180th update brings the count to 0 and takes the accept in the same
// call. The glyph follows the same count, so it is missing after 179 updates and drawn after 180.
TEST_F(Endings, TheNoviceEndingTakesAcceptFromIts180thUpdate)
{
    easyEndDL = 310;
    globalSpaceDL = 311;
    INPUT_TYPE = 0;
    for (int u = 1; u <= 179; u++) {
        menuKeys(KEY_ACCEPT);
        updateSCEasyEnd();
        ASSERT_TRUE(seen.videos.empty()) << "update " << u;
    }
    glRecorderInstall();
    renderSCEasyEnd();
    EXPECT_EQ(std::count(glTrace.begin(), glTrace.end(), glCallText("glCallList", 311u)), 0) << "no glyph yet";
    menuKeys(KEY_ACCEPT);
    updateSCEasyEnd();
    EXPECT_EQ(easyCount, 0);
    EXPECT_EQ(seen.videos, std::vector<int>{VIDEO_PAGEFLIP});
    EXPECT_EQ(NEXT_SCREEN, SCREEN_MAIN);
    glRecorderInstall();
    renderSCEasyEnd();
    EXPECT_EQ(std::count(glTrace.begin(), glTrace.end(), glCallText("glCallList", 311u)), 1) << "the glyph";
    EXPECT_TRUE(soundsRaised().empty());
}

// This page changes CURRENT_SCREEN directly, where the other endings set NEXT_SCREEN and let a
// video lead there. Music 0 is the front-end music.
TEST_F(Endings, TheReplayResultsGoBackToTheBoardWithTheFrontEndMusic)
{
    CURRENT_SCREEN = SCREEN_REPLAY_END;
    menuKeys(KEY_CANCEL);
    updateSCReplayEnd();
    EXPECT_EQ(CURRENT_SCREEN, SCREEN_REPLAY_END) << "only accept leaves";
    menuKeys(KEY_ACCEPT);
    updateSCReplayEnd();
    EXPECT_EQ(CURRENT_SCREEN, SCREEN_LEADERBOARD);
    EXPECT_EQ(seen.music, std::vector<int>{0});
    EXPECT_TRUE(seen.videos.empty()) << "no page turn";
    EXPECT_TRUE(soundsRaised().empty());
}

TEST_F(Endings, TheReplayResultsStampEarnedBonusesAndTheRank)
{
    globalBONUSDL = 320;
    for (int r = 0; r < 5; r++)
        rankDL[r] = 330 + r;
    struct Case {
        std::vector<int> earned;
        int32_t rank;
    };
    const Case cases[] = {{{}, 4}, {{BONUS_TIME, BONUS_COMBO}, 1}, {{0, 1, 2, 3, 4, 5}, 0}, {{}, 7}};
    for (const Case& c : cases) {
        // An empty text means the bonus was not earned, so the texts of the case before have to be
        // cleared first.
        for (auto& b : rpEPBonus)
            b[0] = '\0';
        for (int k : c.earned)
            snprintf(rpEPBonus[k], EP_TEXT_SIZE, "BONUS +%d!", 500);
        rpEPRank = c.rank;
        glRecorderInstall();
        renderSCReplayEnd();
        std::vector<std::string> stamps;
        // A stamp is placed by the translate just before its list call, so the entry at i holds
        // its position.
        for (size_t i = 0; i + 1 < glTrace.size(); i++)
            if (glTrace[i + 1] == glCallText("glCallList", 320u))
                stamps.push_back(glTrace[i]); // the translate before the stamp
        ASSERT_EQ(stamps.size(), c.earned.size());
        // The rows are 38 apart and the stamp sits 9 below its row's top, so the first is at 226.
        // Stamps are compared in drawing order, top to bottom, so a case must name its bonuses in
        // rising order.
        const float ys[6] = {217, 255, 293, 331, 369, 407};
        for (size_t s = 0; s < stamps.size(); s++)
            EXPECT_EQ(stamps[s], glCallText("glTranslatef", 481.0f, ys[c.earned[s]] + 9, 0.0f));
        int ranks = 0;
        for (int r = 0; r < 5; r++)
            ranks += (int)std::count(glTrace.begin(), glTrace.end(), glCallText("glCallList", 330u + r));
        EXPECT_EQ(ranks, c.rank >= 0 && c.rank < 5 ? 1 : 0) << "a rank outside S..D draws nothing";
        // The count above shows that one rank was drawn but not which; rank 1 must be list 331.
        if (c.rank == 1) {
            EXPECT_EQ(std::count(glTrace.begin(), glTrace.end(), glCallText("glCallList", 331u)), 1);
        }
    }
}
