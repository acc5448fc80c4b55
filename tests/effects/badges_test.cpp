// The blood badge queue: the award gates, the corner's timeline frame by frame with two badges queued at once,
// the page counter and its text, and the ring's stated overflow.
#include "audio/sound.h"
#include "hudfixture.h"
#include "render/guest.h"
#include "support/requests.h"

#include <vector>

namespace {

struct BadgeTest : HudFixture {
    void SetUp() override
    {
        HudFixture::SetUp();
        for (int32_t& f : BB_flag)
            f = PROGRESS_LOCKED;
        CURRENT_LEVEL = 3;
    }
    int waitingCount(int32_t id) const { return (int)std::count(bbList, bbList + BB_RING, id); }
};

// One drawn corner frame as the test sees it.
struct CornerFrame {
    bool frame;   // the corner's frame was drawn
    float alpha;  // its alpha
    int32_t icon; // the badge whose icon was drawn, 0 none
    bool plate;   // the page counter's plate was drawn
    bool sound;
};

CornerFrame drawCorner()
{
    glTrace.clear();
    playSound[SND_ACHIEVEMENT] = 0;
    RenderFrameCorner();
    CornerFrame f{false, 0.0f, 0, false, playSound[SND_ACHIEVEMENT] == 1};
    float r, g, b, a = 1.0f;
    unsigned int list;
    for (const std::string& c : glTrace) {
        if (sscanf(c.c_str(), "glColor4f(%g,%g,%g,%g)", &r, &g, &b, &a) == 4)
            continue;
        if (sscanf(c.c_str(), "glCallList(%u)", &list) != 1)
            continue;
        if (list == frameCorner) {
            f.frame = true;
            f.alpha = a;
        }
        if (list == pageNotice)
            f.plate = true;
        for (int32_t id = 7; id < HUD_BADGE_LISTS; id++)
            if (list == bldbadgeDL[id])
                f.icon = id;
    }
    return f;
}

} // namespace

TEST_F(BadgeTest, AwardGates)
{
    placePages(5, 2);
    const struct {
        const char* name;
        int id;
        int32_t state, tutorial, level, easy, flag, health;
        bool noGirl, queued;
    } cases[] = {
        {"in play", 13, GAME_STATE_PLAY, 0, 3, 0, PROGRESS_LOCKED, 100, false, true},
        {"a combo badge", 7, GAME_STATE_PLAY, 0, 3, 0, PROGRESS_LOCKED, 100, false, true},
        {"in a replay", 13, GAME_STATE_REPLAY, 0, 3, 0, PROGRESS_LOCKED, 100, false, false},
        {"in a lesson", 13, GAME_STATE_PLAY, 4, 3, 0, PROGRESS_LOCKED, 100, false, false},
        {"26 in a lesson", 26, GAME_STATE_PLAY, 4, 3, 0, PROGRESS_LOCKED, 100, false, true},
        {"27 in a lesson", 27, GAME_STATE_PLAY, 1, 3, 0, PROGRESS_LOCKED, 100, false, true},
        {"on level 14", 13, GAME_STATE_PLAY, 0, 14, 0, PROGRESS_LOCKED, 100, false, false},
        {"7 on level 12", 7, GAME_STATE_PLAY, 0, 12, 0, PROGRESS_LOCKED, 100, false, false},
        {"30 on level 14", 30, GAME_STATE_PLAY, 0, 14, 0, PROGRESS_LOCKED, 100, false, true},
        {"30 on level 11", 30, GAME_STATE_PLAY, 0, 11, 0, PROGRESS_LOCKED, 100, false, true},
        {"already new", 13, GAME_STATE_PLAY, 0, 3, 0, PROGRESS_NEW, 100, false, false},
        {"already seen", 13, GAME_STATE_PLAY, 0, 3, 0, PROGRESS_SEEN, 100, false, false},
        {"the girl dead", 13, GAME_STATE_PLAY, 0, 3, 0, PROGRESS_LOCKED, 0, false, false},
        {"no girl", 13, GAME_STATE_PLAY, 0, 3, 0, PROGRESS_LOCKED, 100, true, false},
        {"novice mode", 13, GAME_STATE_PLAY, 0, 3, 1, PROGRESS_LOCKED, 100, false, true},
        {"pages", 157, GAME_STATE_PLAY, 0, 3, 0, PROGRESS_LOCKED, 0, true, true},
        {"pages on level 14", 157, GAME_STATE_PLAY, 0, 14, 0, PROGRESS_LOCKED, 100, false, true},
        {"pages in novice mode", 157, GAME_STATE_PLAY, 0, 3, 1, PROGRESS_LOCKED, 100, false, false},
        {"pages in a replay", 157, GAME_STATE_REPLAY, 0, 3, 0, PROGRESS_LOCKED, 100, false, false},
        {"pages in a lesson", 157, GAME_STATE_PLAY, 2, 3, 0, PROGRESS_LOCKED, 100, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        memset(bbList, 0, sizeof bbList);
        bbIndex = 0;
        BB_PAGE_STRING[0] = '\0';
        GAME_STATE = c.state;
        TUTORIAL_FLAG = c.tutorial;
        CURRENT_LEVEL = c.level;
        EASY_FLAG = c.easy;
        girl.health = c.health;
        girlAI = c.noGirl ? nullptr : &girl;
        if (c.id < BB_PAGES)
            BB_flag[c.id] = c.flag;
        RequestRecorder requests;
        BBAdd(c.id);
        EXPECT_EQ(requests.summary(), "badge " + std::to_string(c.id)) << "the hook sees every call";
        EXPECT_EQ(bbList[0], c.queued ? c.id : 0);
        EXPECT_EQ(bbIndex, c.queued ? 1 : 0);
        if (c.id < BB_PAGES) {
            EXPECT_EQ(BB_flag[c.id], c.queued ? PROGRESS_NEW : c.flag);
        } else {
            EXPECT_STREQ(BB_PAGE_STRING, c.queued ? "3/5" : "");
        }
    }
    // Ids outside the table are refused without touching anything; the hook still sees them.
    GAME_STATE = GAME_STATE_PLAY;
    TUTORIAL_FLAG = EASY_FLAG = 0;
    CURRENT_LEVEL = 3;
    girlAI = &girl;
    girl.health = 100;
    memset(bbList, 0, sizeof bbList);
    bbIndex = 0;
    RequestRecorder requests;
    for (int id : {-1, 158, 100000, -2147483647 - 1})
        BBAdd(id);
    EXPECT_EQ(requests.count(REQUEST_BADGE), 4u);
    EXPECT_EQ(bbIndex, 0);
    // Id 0 is the ring's empty marker: it is awarded but its notice can never show.
    BBAdd(0);
    EXPECT_EQ(BB_flag[0], PROGRESS_NEW);
    EXPECT_EQ(bbIndex, 1);
    EXPECT_EQ(bbList[0], 0);
}

TEST_F(BadgeTest, CornerTimelineWithTwoBadgesAtOnce)
{
    BBAdd(13);
    BBAdd(30);
    std::vector<CornerFrame> frames(1); // frames[n] is the n-th frame drawn
    for (int n = 1; n <= 400; n++)
        frames.push_back(drawCorner());
    for (int n = 1; n <= 400; n++) {
        const CornerFrame& f = frames[(size_t)n];
        SCOPED_TRACE("frame " + std::to_string(n));
        // The first badge: the frame fades in over 10 frames, the icon and its sound come on the 11th, it blinks
        // on bit 1 over frames 160..179, the frame stands empty over 180..190, and it goes on the 191st.
        if (n <= 10) {
            EXPECT_TRUE(f.frame);
            EXPECT_FLOAT_EQ(f.alpha, n / 10.0f);
            EXPECT_EQ(f.icon, 0);
        } else if (n <= 190) {
            EXPECT_TRUE(f.frame);
            EXPECT_EQ(f.alpha, 1.0f);
            bool shown = n < 160 || (n < 180 && (n & 2));
            EXPECT_EQ(f.icon, shown ? 13 : 0);
        } else if (n == 191) {
            EXPECT_TRUE(f.frame);
            EXPECT_EQ(f.alpha, 1.0f);
            EXPECT_EQ(f.icon, 0);
        } else if (n <= 371) {
            // The second badge follows without a fade-in, its clock starting at 11.
            int32_t T = n - 181;
            EXPECT_TRUE(f.frame);
            EXPECT_EQ(f.alpha, 1.0f);
            bool shown = T < 160 || (T < 180 && (T & 2));
            EXPECT_EQ(f.icon, shown ? 30 : 0);
        } else if (n <= 381) {
            // Then the empty frame fades out.
            EXPECT_TRUE(f.frame);
            EXPECT_FLOAT_EQ(f.alpha, n == 372 ? 1.0f : (382 - n) / 10.0f);
            EXPECT_EQ(f.icon, 0);
        } else {
            EXPECT_FALSE(f.frame);
        }
        EXPECT_EQ(f.sound, n == 11 || n == 192);
    }
    EXPECT_EQ(waitingCount(13) + waitingCount(30), 0);
    EXPECT_EQ(bbTimer, 0);
}

TEST_F(BadgeTest, PageCounter)
{
    const struct {
        int placed, alive;
        int32_t maxPages;
        const char* text;
        float orgX; // 1212 less half the width: 10 for a 1, 14 for the slash, 16 for another digit
    } cases[] = {
        {5, 2, 5, "3/5", 1189},
        {5, 4, 5, "1/5", 1192},
        {0, 0, 11, "11/11", 1185},
        {0, 0, 0, "0/0", 1189},
        // Both numbers are kept to 0..999, so the text always fits its 16 bytes.
        {5, 2, 5000, "999/999", 1157},
        {5, 5, -7, "0/0", 1189},
    };
    for (const auto& c : cases) {
        placePages(c.placed, c.alive);
        ST_MAX_PAGES = c.maxPages;
        BBAdd(BB_PAGES);
        EXPECT_STREQ(BB_PAGE_STRING, c.text) << c.maxPages << " pages, " << c.alive << " left";
        EXPECT_EQ(BB_PAGE_STRING_orgX, c.orgX) << c.text;
    }

    // Two pickups queue the counter once, with the newer count.
    memset(bbList, 0, sizeof bbList);
    bbIndex = 0;
    placePages(5, 3);
    BBAdd(BB_PAGES);
    pages[2].health = 0;
    BBAdd(BB_PAGES);
    EXPECT_EQ(waitingCount(BB_PAGES), 1);
    EXPECT_STREQ(BB_PAGE_STRING, "3/5");
    // The corner shows the plate and the text, without the badge sound.
    for (int n = 1; n <= 10; n++)
        EXPECT_FALSE(drawCorner().plate);
    CornerFrame f = drawCorner();
    EXPECT_TRUE(f.plate);
    EXPECT_FALSE(f.sound);
    EXPECT_TRUE(traced(glCallText("glColor4f", PintsColour[0], PintsColour[1], PintsColour[2], 1.0f)));
    auto at = std::find(glTrace.begin(), glTrace.end(), glCallText("glTranslatef", 1189.0f, 663.0f, 0.0f));
    ASSERT_NE(at, glTrace.end());
    EXPECT_EQ(*(at + 1), glCallText("glCallList", fontLGDL[3]));
    EXPECT_EQ(*(at + 3), glCallText("glCallList", fontLGslashDL));
    EXPECT_EQ(*(at + 4), glCallText("glTranslatef", 14.0f, 0.0f, 0.0f));
    EXPECT_EQ(*(at + 5), glCallText("glCallList", fontLGDL[5]));
}

TEST_F(BadgeTest, AFullRingHidesAndThenLosesItsOldest)
{
    for (int id = 30; id < 46; id++)
        BBAdd(id);
    EXPECT_EQ(bbIndex, 0) << "16 waiting: the write position is back on the oldest";
    EXPECT_EQ(drawCorner().icon, 0);
    for (int n = 2; n <= 11; n++)
        drawCorner();
    EXPECT_EQ(bbRenderIndex, 31) << "the scan starts after the write position, past the oldest";
    BBAdd(46);
    EXPECT_EQ(bbList[0], 46) << "the next award overwrites the oldest";
    EXPECT_EQ(waitingCount(30), 0);
    EXPECT_EQ(BB_flag[30], PROGRESS_NEW) << "its flag stays new";
}
