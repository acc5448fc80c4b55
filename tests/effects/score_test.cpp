// Score pop-ups, the combo and the power motes: the power of each multiplier and the motes it makes with their
// draws, the guards and anchors of ScoreAdd and the combo badges, the banking timeline and the end's sum, the mote
// pool's limits and a flight to the meter, and the pop-up rectangle.
#include "audio/sound.h"
#include "effects/badges.h"
#include "effects/hud.h"
#include "effects/score.h"
#include "render/camera.h"
#include "shell/gamestate.h"
#include "shell/scores.h"
#include "shell/stats.h"
#include "support/randcount.h"
#include "support/requests.h"
#include "world/agent.h"
#include "world/registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct ScoreTest : ::testing::Test {
    AiAgent girl{}, victim{};
    void SetUp() override
    {
        ScoreClear();
        scoreLevelStart();
        aiTypeClear(); // the HUD's step walks the kind lists
        ST_MAX_COMBO = 0;
        GAME_STATE = GAME_STATE_PLAY;
        CURRENT_LEVEL = 3;
        EASY_FLAG = TUTORIAL_FLAG = 0;
        cameraPosition[0] = 1000.0f;
        cameraPosition[1] = 500.0f;
        girl = AiAgent{};
        girl.health = 100;
        girl.comboCount = 1;
        girlAI = &girl;
        victim = AiAgent{};
        victim.type = AI_STABBY;
        victim.x = 1500.0f;
        victim.y = 900.0f;
        victim.action = AN_DIE;
        for (int32_t& f : BB_flag)
            f = PROGRESS_LOCKED;
        for (int32_t& s : playSound)
            s = 0;
    }
    void TearDown() override
    {
        girlAI = nullptr;
        GAME_STATE = GAME_STATE_MENU;
    }
    int motesInFlight() const
    {
        int n = 0;
        for (const PowerMote& m : gmp)
            n += m.state != 0;
        return n;
    }
};

} // namespace

TEST_F(ScoreTest, PowerAndMotesByMultiplier)
{
    const int32_t power[] = {216, 342, 432, 501, 558, 606, 648, 685, 718, 747, 775, 800, 800};
    for (int32_t m = 1; m <= 13; m++) {
        SCOPED_TRACE("multiplier " + std::to_string(m));
        SetUp();
        EXPECT_EQ(scorePower(m), power[m - 1]);
        victim.scorePoints = 1;
        victim.comboCount = m;
        RandCounter draws;
        ScoreAdd(&victim, 0, 0, 1, 0);
        const int n = power[m - 1] / 120;
        EXPECT_EQ(motesInFlight(), n) << "one to six motes";
        EXPECT_EQ(draws.draws(), 2u * static_cast<uint32_t>(n)) << "an angle and a state for each";
        for (int k = 0; k < n; k++)
            EXPECT_EQ(gmp[k].value, power[m - 1] / n);
        EXPECT_EQ(ST_MAX_COMBO, m);
    }
    // A blood bubble gives two motes of 124 whatever its multiplier.
    SetUp();
    victim.type = AI_BBUBBLE;
    victim.scorePoints = 3;
    victim.comboCount = 1;
    ScoreAdd(&victim, 0, 0, 1, 0);
    EXPECT_EQ(motesInFlight(), 2);
    EXPECT_EQ(gmp[0].value, 124);
    EXPECT_EQ(gmp[1].value, 124);
}

TEST_F(ScoreTest, AddGuardsAnchorsAndComboBadges)
{
    // Nothing pending changes nothing, not even the combo.
    victim.scorePoints = 0;
    victim.comboCount = 5;
    ScoreAdd(&victim, 1, 1, 1, 1);
    EXPECT_EQ(victim.comboCount, 5);
    EXPECT_EQ(sc[0].points, 0);
    EXPECT_EQ(girl.comboCount, 1);

    // A full pool leaves the agent as it was.
    for (ScorePopup& s : sc)
        s.points = 1;
    victim.scorePoints = 4;
    ScoreAdd(&victim, 0, 0, 0, 0);
    EXPECT_EQ(victim.scorePoints, 4);
    EXPECT_EQ(victim.comboCount, 5);
    ScoreClear();

    struct Anchor {
        int32_t type;
        float dx, dy;
    };
    const Anchor anchors[] = {{AI_STRETCH, 0, 0}, {AI_SPIKEBLOB, 0, 36}, {AI_SQUIDY, 0, 36}, {AI_BOMBER, 0, 36},
                              {AI_STABBY, 0, 36}, {AI_GHOST, 0, -4},     {AI_PAGE, -11, 36}, {AI_DOOR, 0, 36}};
    for (const Anchor& a : anchors) {
        SCOPED_TRACE("kind " + std::to_string(a.type));
        ScoreClear();
        victim.type = a.type;
        victim.scorePoints = 2;
        victim.comboCount = 0; // counts as 1
        ScoreAdd(&victim, 0, 0, 0, 0);
        EXPECT_EQ(sc[0].x, victim.x + a.dx);
        EXPECT_EQ(sc[0].y, victim.y + a.dy);
        EXPECT_EQ(sc[0].multiplier, 1);
        EXPECT_EQ(victim.scorePoints, 0);
        EXPECT_EQ(victim.comboCount, 0);
    }

    // An environmental kill at combo 6: multiplier 12, the most power, six motes of 133; the burst raises the
    // girl's combo and starts her combo clock.
    ScoreClear();
    victim.type = AI_STABBY;
    victim.scorePoints = 1;
    victim.comboCount = 6;
    {
        RequestRecorder requests;
        ScoreAdd(&victim, 1, 1, 1, 1);
        EXPECT_EQ(requests.summary(), "score 1111, particle 28, badge 7");
    }
    EXPECT_EQ(sc[0].multiplier, 12);
    EXPECT_EQ(sc[0].timer, 60);
    EXPECT_EQ(motesInFlight(), 6);
    EXPECT_EQ(gmp[0].value, 133);
    EXPECT_EQ(girl.comboCount, 2);
    EXPECT_EQ(girl.scoreTimer, 90);

    // The badges of every threshold reached, only as the best combo rises.
    struct BadgeCase {
        int32_t best, multiplier;
        const char* badges;
    };
    const BadgeCase badgeCases[] = {{0, 25, "badge 7, badge 8"},
                                    {30, 25, ""},
                                    {0, 9, ""},
                                    {0, 60, "badge 7, badge 8, badge 9, badge 10, badge 11, badge 12"}};
    for (const BadgeCase& c : badgeCases) {
        SCOPED_TRACE("multiplier " + std::to_string(c.multiplier) + " over " + std::to_string(c.best));
        ScoreClear();
        ST_MAX_COMBO = c.best;
        victim.scorePoints = 1;
        victim.comboCount = c.multiplier;
        RequestRecorder requests;
        ScoreAdd(&victim, 0, 0, 0, 0);
        std::string badges;
        for (const Request& r : requests.of(REQUEST_BADGE))
            badges += (badges.empty() ? "" : ", ") + std::string("badge ") + std::to_string(r.id);
        EXPECT_EQ(badges, c.badges);
        EXPECT_EQ(ST_MAX_COMBO, c.best > c.multiplier ? c.best : c.multiplier);
    }
}

TEST_F(ScoreTest, BankingTimelineAndTheEndsSum)
{
    // Undelayed: banked by the first step after it; delayed: by the 61st. Each stays 60 steps.
    victim.scorePoints = 10;
    victim.comboCount = 3;
    ScoreAdd(&victim, 0, 0, 0, 0);
    victim.scorePoints = 5;
    victim.comboCount = 2;
    ScoreAdd(&victim, 1, 0, 0, 0);
    ScoreAddAtEnd();
    EXPECT_EQ(CURRENT_SCORE, 40) << "the end adds both while pending, and changes neither";
    CURRENT_SCORE = 0;
    std::vector<int> banked, freed;
    for (int step = 1; step <= 130; step++) {
        int before = CURRENT_SCORE;
        DetachedScores();
        if (CURRENT_SCORE != before)
            banked.push_back(step);
        for (int k = 0; k < 2; k++)
            if (sc[k].points == 0 && sc[k].shown == 0.0f && (freed.size() <= size_t(k)))
                freed.push_back(step);
        if (step == 1) {
            ScoreAddAtEnd();
            EXPECT_EQ(CURRENT_SCORE, 30 + 10) << "only the pending one is added at the end";
            CURRENT_SCORE -= 10;
        }
    }
    EXPECT_EQ(banked, (std::vector<int>{1, 61}));
    EXPECT_EQ(CURRENT_SCORE, 40);
    EXPECT_EQ(freed, (std::vector<int>{61, 121}));

    // A burst keeps its number 10 steps after banking, then shrinks to nearly nothing by its last step.
    ScoreClear();
    victim.scorePoints = 7;
    victim.comboCount = 1;
    ScoreAdd(&victim, 0, 0, 0, 1);
    DetachedScores();
    ASSERT_EQ(sc[0].shown, 7.0f);
    for (int i = 0; i < 10; i++)
        DetachedScores();
    EXPECT_EQ(sc[0].shown, 7.0f);
    EXPECT_EQ(sc[0].timer, 50);
    DetachedScores();
    EXPECT_FLOAT_EQ(sc[0].shown, 7.0f);
    DetachedScores();
    EXPECT_FLOAT_EQ(sc[0].shown, 7.0f * 0.98f);
    while (sc[0].timer > 1)
        DetachedScores();
    EXPECT_LT(sc[0].shown, 0.001f);
    DetachedScores();
    EXPECT_EQ(sc[0].shown, 0.0f) << "and goes";
}

TEST_F(ScoreTest, MotePoolLimitsAndAFlightToTheMeter)
{
    float pos[2] = {1500.0f, 800.0f};
    GIRL_POWER = 2400;
    {
        RandCounter draws;
        spawnGmp(6, pos, 800);
        EXPECT_EQ(draws.draws(), 0u) << "a full meter takes no motes and draws nothing";
        spawnGmp(0, pos, 800);
        EXPECT_EQ(motesInFlight(), 0);
    }
    GIRL_POWER = 0;
    for (int k = 0; k < 60; k++)
        gmp[k].state = -30;
    {
        RandCounter draws;
        spawnGmp(6, pos, 800);
        EXPECT_EQ(motesInFlight(), 64);
        EXPECT_EQ(draws.draws(), 8u) << "four motes found a slot";
    }

    // Two motes from 2300: the first crosses 2400 and catches fire once; the meter then holds at 2400.
    ScoreClear();
    GIRL_POWER = GIRL_POWER_DISPLAY = 2300;
    spawnGmp(2, pos, 248);
    ASSERT_EQ(motesInFlight(), 2);
    const int32_t s0 = gmp[0].state, s1 = gmp[1].state;
    EXPECT_GE(s0, -21);
    EXPECT_LE(s0, -15);
    EXPECT_LE(s1, s0 - 5);
    EXPECT_GE(s1, s0 - 11);
    std::vector<int> arrivals;
    int fires = 0;
    for (int step = 1; step <= 200 && motesInFlight() > 0; step++) {
        int before = motesInFlight();
        playSound[SND_CATCHFIRE] = playSound[SND_AUTO_SIGIL_METER_UP] = 0;
        doHud();
        fires += playSound[SND_CATCHFIRE];
        if (motesInFlight() < before) {
            arrivals.push_back(step);
            EXPECT_EQ(playSound[SND_AUTO_SIGIL_METER_UP], 1);
            EXPECT_EQ(GIRL_POWER_METER_PULSE, 3);
        } else if (motesInFlight() > 0) {
            EXPECT_EQ(GIRL_POWER_OUTSTANDING, 124 * motesInFlight());
        }
    }
    // Free flight (-s0 - 10 steps), nine damped, then 25 homing: the last of them lands it.
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(arrivals[0], -s0 - 10 + 9 + 1 + 25);
    EXPECT_EQ(arrivals[1], -s1 - 10 + 9 + 1 + 25);
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(GIRL_POWER, 2400) << "the tick holds a full meter at full, with sound on or off";
}

TEST_F(ScoreTest, BindScorePullsOntoTheRectangleAlongTheRayFromTheCentre)
{
    struct Case {
        float x, y, ex, ey;
    };
    const Case cases[] = {
        {640, 360, 640, 360},        // inside
        {640, 5, 640, 125},          // above
        {640, 710, 640, 650},        // below
        {0, 360, 100, 360},          // left
        {1280, 360, 1180, 360},      // right
        {170, 125 - 235, 405, 125},  // above, the ray moved toward the centre
        {-1000, -110, 100, 205.24f}, // above and far to the left: the top first, then the side
        {1640, 940, 1140, 650},      // below and to the right: the bottom is enough
        {1100, 650 + 290, 870, 650}, // below
    };
    for (const Case& c : cases) {
        float p[2] = {c.x, c.y};
        BindScore(p);
        // Every result lies on the rectangle or inside it, on the ray from the centre.
        EXPECT_NEAR(p[0], c.ex, 0.01f) << c.x << ", " << c.y;
        EXPECT_NEAR(p[1], c.ey, 0.01f) << c.x << ", " << c.y;
        EXPECT_NEAR((p[0] - 640.0f) * (c.y - 360.0f), (p[1] - 360.0f) * (c.x - 640.0f), 1.0f);
    }
}
