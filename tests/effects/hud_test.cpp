// The HUD through the recording GLDevice over the demo content's pictures: the lists cut from the atlases, the
// health pips, the meter's strips, the counters over frames (also under the pause screen), the clocks, the
// confirm glyph by input, the score tags' preview, and the per-step logic the world reads.
#include "effects/hud.h"
#include "effects/score.h"
#include "frontend/screens.h"
#include "hudfixture.h"
#include "render/camera.h"
#include "render/guest.h"
#include "render/posteffects.h"
#include "render/text.h"
#include "shell/controller.h"
#include "shell/replay.h"
#include "world/girl.h"

#include <cmath>
#include <vector>

namespace {

const void* const PTR = &PTR;

std::string callList(unsigned int list) { return glCallText("glCallList", list); }
std::string translate(float x, float y) { return glCallText("glTranslatef", x, y, 0.0f); }

// The calls after the first `from`, up to the next glPopMatrix that closes it.
std::vector<std::string> blockAfter(const std::string& from)
{
    std::vector<std::string> out;
    auto it = std::find(glTrace.begin(), glTrace.end(), from);
    if (it == glTrace.end())
        return out;
    int depth = 0;
    for (++it; it != glTrace.end(); ++it) {
        if (*it == "glPushMatrix()")
            depth++;
        if (*it == "glPopMatrix()" && depth-- == 0)
            break;
        out.push_back(*it);
    }
    return out;
}

// A block's calls in short: "list k" for hudDetailsDL[k], "strip y w" for a quad from atlas row y of width w
// (and the texture's u range), "move x,y", anything else as traced.
std::string shortly(const std::vector<std::string>& calls)
{
    std::string s;
    for (size_t i = 0; i < calls.size(); i++) {
        const std::string& c = calls[i];
        unsigned int list;
        float x, y, z, u0, v0, u1, v1;
        if (sscanf(c.c_str(), "glCallList(%u)", &list) == 1) {
            std::string name = "list ?";
            for (int k = 0; k < HUD_DETAILS; k++)
                if (hudDetailsDL[k] == list && list)
                    name = "list " + std::to_string(k);
            s += name + "; ";
        } else if (sscanf(c.c_str(), "glTranslatef(%g,%g,%g)", &x, &y, &z) == 3) {
            s += "move " + glArgText(x) + "," + glArgText(y) + "; ";
        } else if (c == glCallText("glBegin", (GLenum)GL_QUADS) && i + 8 < calls.size() &&
                   sscanf(calls[i + 1].c_str(), "glTexCoord2f(%g,%g)", &u0, &v0) == 2 &&
                   sscanf(calls[i + 3].c_str(), "glTexCoord2f(%g,%g)", &u1, &v1) == 2 &&
                   sscanf(calls[i + 4].c_str(), "glVertex2f(%g,%g)", &x, &y) == 2) {
            s += "strip " + glArgText(std::round(v0 * hudDetailsHeight)) + " " + glArgText(x) + " u " +
                glArgText(std::round(u0 * hudDetailsWidth)) + ".." + glArgText(std::round(u1 * hudDetailsWidth)) + "; ";
            i += 9;
        } else {
            s += c + "; ";
        }
    }
    return s;
}

struct HudTest : HudFixture {
    void SetUp() override
    {
        HudFixture::SetUp();
        DISPLAYED_SCORE = 0;
        OLD_COMBO = 1;
        DRAW_COMBO_BREAK = 0;
        tmp_GIRL_POWER_GOT = GIRL_POWER_GOT = 0;
        CURRENT_SCORE = GIRL_POWER = GIRL_POWER_DISPLAY = GIRL_POWER_OUTSTANDING = GIRL_POWER_METER_PULSE = 0;
        CURRENT_FRAME = TOTAL_FRAME = 0;
        HurtPulse = 0;
        GIRL_SHOW_CP_BLOCKED = RENDER_CONTINUE_A = 0;
        EF_ring_timer_message = 0;
        memset(gmp, 0, sizeof gmp);
        CURRENT_SCREEN = 0;
        GAME_STATE_OLD = GAME_STATE_PLAY;
        CURRENT_LEVEL = 1;
        RESTART_WARNING_FLAG = 1;
        INPUT_TYPE = 0;
        glTrace.clear();
    }
    void frame(int camX = 0, int camY = 0)
    {
        glTrace.clear();
        renderHud(camX, camY);
    }
};

} // namespace

TEST_F(HudTest, ListsAreCutFromTheAtlasesAtTheirPlaces)
{
    cleanupHUD();
    glTrace.clear();
    ASSERT_EQ(initHud(), 0u);
    // Every list but [8] is built; badges 0..6 have no icon.
    for (int k = 0; k < HUD_DETAILS; k++)
        EXPECT_EQ(hudDetailsDL[k] != 0, k != 8) << "hudDetailsDL " << k;
    for (int id = 0; id < HUD_BADGE_LISTS; id++)
        EXPECT_EQ(bldbadgeDL[id] != 0, id >= 7) << "badge " << id;
    EXPECT_EQ(hudDetailsWidth, 639);
    EXPECT_EQ(hudDetailsHeight, 564);
    const float W = (float)hudDetailsWidth, H = (float)hudDetailsHeight;
    // The full pip sits one unit left; the glyphs are centred and smoothed around their quad.
    EXPECT_EQ(glTraceMismatch(glRecorderList(hudDetailsDL[7]),
                              {glCallText("glBegin", (GLenum)GL_QUADS), glCallText("glTexCoord2f", 328 / W, 170 / H),
                               glCallText("glVertex2f", -1.0f, 0.0f), glCallText("glTexCoord2f", 359 / W, 170 / H),
                               glCallText("glVertex2f", 30.0f, 0.0f), glCallText("glTexCoord2f", 359 / W, 199 / H),
                               glCallText("glVertex2f", 30.0f, 29.0f), glCallText("glTexCoord2f", 328 / W, 199 / H),
                               glCallText("glVertex2f", -1.0f, 29.0f), "glEnd()"}),
              "");
    std::vector<std::string> glyph = glRecorderList(hudDetailsDL[17]);
    ASSERT_EQ(glyph.size(), 14u);
    EXPECT_EQ(glyph[0], glCallText("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
    EXPECT_EQ(glyph[4], glCallText("glVertex2f", -33.0f, -33.0f));
    EXPECT_EQ(glyph[8], glCallText("glVertex2f", 33.0f, 34.0f));
    EXPECT_EQ(glyph[13], glCallText("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
    // The small figures and the times sign fill their small boxes from pictures of the type six times as fine,
    // smoothed: drawn three to six times their size they read as type, not as blocks of texels.
    for (int d = 0; d <= 10; d++) {
        std::vector<std::string> fig = glRecorderList(d < 10 ? fontSMDL[d] : fontSMXDL);
        ASSERT_EQ(fig.size(), 14u) << d;
        EXPECT_EQ(fig[0], glCallText("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR)) << d;
        float u0, v0, u1, v1, x0, y0, x1, y1;
        ASSERT_EQ(sscanf(fig[3].c_str(), "glTexCoord2f(%g,%g)", &u0, &v0), 2);
        ASSERT_EQ(sscanf(fig[4].c_str(), "glVertex2f(%g,%g)", &x0, &y0), 2);
        ASSERT_EQ(sscanf(fig[7].c_str(), "glTexCoord2f(%g,%g)", &u1, &v1), 2);
        ASSERT_EQ(sscanf(fig[8].c_str(), "glVertex2f(%g,%g)", &x1, &y1), 2);
        EXPECT_EQ(y0, -2.5f) << d;
        EXPECT_EQ(y1, 2.5f) << d;
        const float texelsHigh = (v1 - v0) * H, texelsWide = (u1 - u0) * W;
        EXPECT_GE(texelsHigh, 6.0f * (y1 - y0) - 0.01f) << d;
        EXPECT_NEAR(texelsWide / texelsHigh, (x1 - x0) / (y1 - y0), 0.01f) << d << " keeps its shape";
        int inked = 0;
        for (int y = (int)std::lround(v0 * H); y < (int)std::lround(v1 * H); y++)
            for (int x = (int)std::lround(u0 * W); x < (int)std::lround(u1 * W); x++)
                inked += hudDetails[((size_t)y * hudDetailsWidth + x) * 4 + 3] > 128;
        EXPECT_GT(inked, 40) << d << " has its figure";
    }
    // The corner's lists move to their corner themselves; a badge icon is its 96 x 96 cell.
    EXPECT_EQ(glRecorderList(frameCorner)[0], translate(1102, 561));
    EXPECT_EQ(glRecorderList(pageNotice)[0], translate(1164, 606));
    std::vector<std::string> badge = glRecorderList(bldbadgeDL[28]); // cell 31: column 10, row 1
    ASSERT_GE(badge.size(), 7u);
    EXPECT_EQ(badge[1], glCallText("glTexCoord2f", 971.0f / bldbadgeWidth, 98.0f / bldbadgeHeight));
    EXPECT_EQ(badge[6], glCallText("glVertex2f", 96.0f, 96.0f));
    // The frame fills the virtual screen.
    EXPECT_EQ(glRecorderList(hudFrameDL)[6], glCallText("glVertex2f", 1280.0f, 720.0f));
    EXPECT_EQ(glRecorderList(viewingReplaySignDL[2])[2], glCallText("glVertex2f", 768.0f, 654.0f));
    // The badge atlas's texels went after upload; the other two are kept for the bonus levels.
    EXPECT_EQ(bldbadgeImage, nullptr);
    EXPECT_NE(hudFrameImage, nullptr);
    EXPECT_NE(hudDetails, nullptr);
}

TEST_F(HudTest, HealthPipsByHealthAndPulse)
{
    const int F = 7, E = 6;
    const struct {
        int32_t health, hurtPulse, frame;
        int pips[3];
    } cases[] = {
        {100, 4, 4, {F, F, F}}, {91, 0, 0, {F, F, F}}, {90, 0, 0, {F, F, E}},  {90, 4, 0, {F, E, E}},
        {51, 4, 4, {F, E, E}},  {50, 4, 0, {F, E, E}}, {50, 0, 4, {E, E, E}},  {2, 0, 0, {F, E, E}},
        {2, 0, 4, {E, E, E}},   {1, 0, 0, {E, E, E}},  {-10, 0, 0, {E, E, E}},
    };
    for (const auto& c : cases) {
        girl.health = c.health;
        HurtPulse = c.hurtPulse;
        CURRENT_FRAME = c.frame;
        frame();
        std::string want;
        for (int i = 0; i < 3; i++)
            want += (i ? "move 36,0; list " : "list ") + std::to_string(c.pips[i]) + "; ";
        EXPECT_EQ(shortly(blockAfter(translate(1146, 19))), want)
            << "health " << c.health << ", hurt pulse " << c.hurtPulse << ", frame " << c.frame;
    }
}

TEST_F(HudTest, MeterStripsAndTheFullMeter)
{
    const struct {
        int32_t power, display, outstanding, got, pulse, frame;
        const char* block;
    } cases[] = {
        {0, 0, 0, 0, 0, 0, "list 0; "},
        // The preview holds at least the shown level; 8 power is one unit of 1.24.
        {8, 8, 0, 0, 0, 0, "list 0; strip 43 1 u 1..2; strip 85 1 u 1..2; "},
        {1200, 1200, 0, 0, 0, 0, "list 0; strip 43 186 u 1..187; strip 85 186 u 1..187; "},
        // Motes in flight and a kept preview lengthen the preview strip; the level strip shows the shown level.
        {1200, 800, 240, 0, 0, 0, "list 0; strip 43 161 u 1..162; strip 85 124 u 1..125; "},
        {1200, 800, 0, 1000, 0, 0, "list 0; strip 43 155 u 1..156; strip 85 124 u 1..125; "},
        {2399, 2399, 0, 0, 0, 0, "list 0; strip 43 370 u 1..371; strip 85 370 u 1..371; "},
        {100, 0, 5000, 0, 0, 0, "list 0; strip 43 372 u 1..373; "},
        {2399, 2399, 0, 0, 2, 0, "list 0; strip 43 370 u 1..371; strip 85 370 u 1..371; list 3; "},
        // Full: the meter blinks on bit 2 of the frame counter, with its sign, and no strips.
        {2400, 2400, 0, 0, 0, 0, "list 0; move 65,-19; list 13; "},
        {2400, 2400, 0, 0, 0, 4, "list 2; move 65,-19; list 13; "},
        {2880, 1000, 300, 600, 3, 5, "list 2; list 3; move 65,-19; list 13; "},
    };
    for (const auto& c : cases) {
        GIRL_POWER = c.power;
        GIRL_POWER_DISPLAY = c.display;
        GIRL_POWER_OUTSTANDING = c.outstanding;
        GIRL_POWER_GOT = c.got;
        GIRL_POWER_METER_PULSE = c.pulse;
        CURRENT_FRAME = c.frame;
        frame();
        EXPECT_EQ(shortly(blockAfter(translate(155, 14))), c.block)
            << "power " << c.power << ", shown " << c.display << ", outstanding " << c.outstanding;
        EXPECT_TRUE(traced(callList(hudDetailsDL[c.power >= 2400 ? 5 : 4]))) << "the power icon";
    }
    // The preview is kept while the shown level catches up, and dropped once it has.
    GIRL_POWER = 1000;
    GIRL_POWER_DISPLAY = 0;
    GIRL_POWER_GOT = 900;
    frame();
    EXPECT_EQ(GIRL_POWER_GOT, 900);
    GIRL_POWER_DISPLAY = 1000;
    frame();
    EXPECT_EQ(GIRL_POWER_GOT, 1000) << "zeroed, then the shown level";
}

TEST_F(HudTest, CountersAdvancePerDrawnFrameAlsoUnderThePause)
{
    for (int32_t state : {GAME_STATE_PLAY, GAME_STATE_MENU}) {
        SCOPED_TRACE(state == GAME_STATE_PLAY ? "in play" : "under the pause screen");
        GAME_STATE = state;
        CURRENT_SCREEN = state == GAME_STATE_MENU ? SCREEN_PAUSE : 0;
        DISPLAYED_SCORE = 0;
        CURRENT_SCORE = 250;
        for (int f = 1; f <= 249; f++)
            frame();
        EXPECT_EQ(DISPLAYED_SCORE, 249);
        frame();
        frame();
        EXPECT_EQ(DISPLAYED_SCORE, 250);
        EXPECT_EQ(blockAfter(translate(777 - 3 * 16, 22))[0], callList(fontLGDL[2])) << "right-aligned to 777";
        CURRENT_SCORE = 100;
        frame();
        EXPECT_EQ(DISPLAYED_SCORE, 100) << "a restore drops it at once";

        // A combo falling from 5 to 1 shows the break sign for 60 frames, on bit 2 of its counter.
        girl.comboCount = 5;
        girl.scoreTimer = 45;
        frame();
        EXPECT_TRUE(traced(translate(31, 17)));
        girl.comboCount = 1;
        int shown = 0;
        for (int f = 0; f < 70; f++) {
            frame();
            bool sign = shortly(blockAfter(translate(31, 17))) == "list 10; ";
            EXPECT_EQ(sign, f < 60 && ((60 - f) & 4)) << "frame " << f << " of the break";
            shown += sign;
        }
        EXPECT_EQ(shown, 29);
        EXPECT_EQ(DRAW_COMBO_BREAK, 0);

        // The checkpoint sign stands 50 frames and blinks 50 more.
        EF_ring_timer_message = 100;
        int signs = 0;
        for (int f = 0; f < 110; f++) {
            frame();
            signs += traced(callList(hudDetailsDL[12]));
        }
        EXPECT_EQ(signs, 49 + 25) << "49 frames above 50, then 25 of the 50 below";
        EXPECT_EQ(EF_ring_timer_message, 0);
    }
}

TEST_F(HudTest, TheStepAdvancesWhatTheWorldReads)
{
    // The meter's shown level rises 8 a step toward the power and drops to it at once; drawing leaves it.
    GIRL_POWER = 100;
    for (int s = 1; s <= 12; s++)
        doHud();
    EXPECT_EQ(GIRL_POWER_DISPLAY, 96);
    frame();
    frame();
    EXPECT_EQ(GIRL_POWER_DISPLAY, 96) << "drawing does not move it";
    doHud();
    EXPECT_EQ(GIRL_POWER_DISPLAY, 100);
    GIRL_POWER = 0;
    doHud();
    EXPECT_EQ(GIRL_POWER_DISPLAY, 0);

    // The score tags' pulse fades 0.05 a step on agents with points pending; drawing leaves it.
    AiAgent tagged{}, idle{};
    tagged.scorePoints = 3;
    tagged.comboPulse = idle.comboPulse = 1.0f;
    tagged.typeNext = &idle;
    aiTypeHead[AI_STRETCH] = &tagged;
    frame();
    EXPECT_EQ(tagged.comboPulse, 1.0f);
    for (int s = 0; s < 30; s++)
        doHud();
    EXPECT_EQ(tagged.comboPulse, 0.0f);
    EXPECT_EQ(idle.comboPulse, 1.0f);
}

TEST_F(HudTest, ScoreTagsAndTheirWouldBePower)
{
    AiAgent stretch{}, bomber{}, dead{};
    stretch.x = 400;
    stretch.y = 500;
    stretch.scorePoints = 5;
    stretch.comboCount = 13;
    stretch.health = 10;
    stretch.comboPulse = 1.0f;
    dead.scorePoints = 7;
    dead.comboCount = 11;
    dead.health = -10;
    stretch.typeNext = &dead;
    bomber.scorePoints = 2;
    bomber.comboCount = -3; // counts as no combo
    bomber.health = 5;
    aiTypeHead[AI_STRETCH] = &stretch;
    aiTypeHead[AI_BOMBER] = &bomber;
    GIRL_POWER = 100;
    frame(100, 200);
    // The combo of 13 would bring 823, not ScoreAdd's 800; the dead agent nothing; the negative combo nothing.
    EXPECT_EQ(GIRL_POWER_GOT, 823);
    // The tag's anchor: trunc((x + 26) x 0.75) - camX, trunc((y - 111) x 0.75) - camY - 1.
    const float sx = std::trunc(426 * 0.75f) - 100, sy = std::trunc(389 * 0.75f) - 200 - 1;
    EXPECT_TRUE(traced(translate(sx, sy)));
    // The combo, pulsed: 4 x (width 8 + 5) to the left, scaled by the pulse + 3.
    EXPECT_TRUE(traced(translate(sx - 4 * (8 + 5), sy)));
    EXPECT_TRUE(traced(glCallText("glScalef", 4.0f, 4.0f, 1.0f)));
    dead.action = AN_HURT_AIR; // launched: counts although not alive
    GIRL_POWER_GOT = 0;
    frame(100, 200);
    EXPECT_EQ(GIRL_POWER_GOT, 823 + 775);
}

TEST_F(HudTest, ComboBarClockAndDigits)
{
    const float W = (float)hudDetailsWidth;
    const struct {
        int32_t timer;
        float w;
    } cases[] = {{90, 71}, {45, 35.5f}, {0, 0}, {120, 71}, {-30, 0}};
    for (const auto& c : cases) {
        girl.comboCount = 12;
        girl.scoreTimer = c.timer;
        frame();
        std::vector<std::string> bar = blockAfter(translate(31, 17));
        ASSERT_GE(bar.size(), 20u) << "timer " << c.timer;
        // The empty bar from w on, then the full bar up to w; never a quad of negative width.
        EXPECT_EQ(bar[1], glCallText("glTexCoord2f", (73 + c.w) / W, 169.0f / hudDetailsHeight)) << c.timer;
        EXPECT_EQ(bar[2], glCallText("glVertex2f", c.w, 0.0f)) << c.timer;
        EXPECT_EQ(bar[4], glCallText("glVertex2f", 71.0f, 0.0f)) << c.timer;
        EXPECT_EQ(bar[12], glCallText("glVertex2f", 0.0f, 0.0f)) << c.timer;
        EXPECT_EQ(bar[14], glCallText("glVertex2f", c.w, 0.0f)) << c.timer;
    }
    std::vector<std::string> bar = blockAfter(translate(31, 17));
    std::vector<std::string> digits(bar.begin() + 20, bar.end());
    EXPECT_EQ(shortly(digits),
              glCallText("glColor4f", 57 / 255.0f, 54 / 255.0f, 45 / 255.0f, 1.0f) +
                  "; glScalef(3,3,1); move 7,8.66667; list ?; move 3,0; list ?; move 5,0; ");
    EXPECT_EQ(digits[3], callList(fontSMDL[1]));
    CURRENT_LEVEL = 12;
    frame();
    EXPECT_EQ(blockAfter(translate(31, 17))[20], glCallText("glColor4f", 1.0f, 1.0f, 1.0f, 1.0f)) << "white on 12";
}

TEST_F(HudTest, ReplayCaptionRingSignsAndMotes)
{
    GAME_STATE = GAME_STATE_REPLAY;
    for (auto sc : {std::pair<int32_t, int>{1, 1}, {2, 2}, {16, 2}, {0, 0}}) {
        REPLAY_SPEED = sc.first;
        frame();
        EXPECT_TRUE(traced(callList(viewingReplayDL)));
        EXPECT_TRUE(traced(callList(viewingReplaySignDL[sc.second]))) << "speed " << sc.first;
    }
    // The caption's letters, from the 24-unit type of the bitmap font, read at least 16 units tall.
    initText();
    ASSERT_EQ(font.ready, 1);
    snprintf(REPLAY_DETAILS, sizeof REPLAY_DETAILS, "W");
    frame();
    float height = 0.0f;
    for (size_t i = 0; i + 4 < glTrace.size(); i++) {
        float x, y, x2, y2;
        if (sscanf(glTrace[i].c_str(), "glVertex2f(%g,%g)", &x, &y) == 2 && y == 696.0f &&
            sscanf(glTrace[i + 4].c_str(), "glVertex2f(%g,%g)", &x2, &y2) == 2)
            height = y2 - y;
    }
    EXPECT_GE(height / font.rects['W'][3] * 24.0f, 16.0f) << "the caption's type on screen";
    cleanupText();
    REPLAY_DETAILS[0] = '\0';
    REPLAY_SPEED = 1;
    GAME_STATE = GAME_STATE_PLAY;
    frame();
    EXPECT_FALSE(traced(callList(viewingReplayDL)));

    // The signs stand at the ring's screen point, unrounded.
    EF_ring_actual_pos[0] = 1001;
    EF_ring_actual_pos[1] = 2002;
    cameraPosition[0] = 1;
    cameraPosition[1] = 2;
    GIRL_SHOW_CP_BLOCKED = 1;
    frame();
    EXPECT_EQ(shortly(blockAfter(translate(750 - 60, 1500 - 100))), "list 11; ");
    GIRL_SHOW_CP_BLOCKED = 0;
    EF_ring_timer_message = 80;
    frame();
    EXPECT_EQ(shortly(blockAfter(translate(750 - 75, 1500 - 100))), "list 12; ");
    GIRL_POWER = 5;
    frame();
    EXPECT_FALSE(traced(callList(hudDetailsDL[12]))) << "not once the meter fills again";
    cameraPosition[0] = cameraPosition[1] = 0;
    EF_ring_actual_pos[0] = EF_ring_actual_pos[1] = 0;

    // A mote in flight is drawn at its screen point, one lower.
    gmp[3].state = -12;
    gmp[3].x = 401;
    gmp[3].y = 802;
    frame(10, 20);
    EXPECT_EQ(blockAfter(translate(300 - 10, 601 + 1 - 20)), std::vector<std::string>{callList(gmpDL)});
    // The pulsing glyph while the dead girl waits.
    RENDER_CONTINUE_A = 1;
    frame();
    EXPECT_TRUE(traced(translate(1230, 680)));
}

TEST_F(HudTest, ConfirmGlyphByInputAndItsPulse)
{
    const struct {
        int32_t type, glyphs, region;
        int list; // hudDetailsDL index, -1 none
    } cases[] = {
        {0, 2, 1, 19}, {1, 0, 0, 15}, {1, 0, 1, 15}, {1, 1, 0, 16},
        {1, 1, 1, 16}, {1, 2, 0, 17}, {1, 2, 1, 18}, {2, 0, 0, -1},
    };
    for (const auto& c : cases) {
        INPUT_TYPE = c.type;
        INPUT_GLYPHS = c.glyphs;
        INPUT_GLYPHREGION = c.region;
        EXPECT_EQ(hudConfirmGlyph(), c.list < 0 ? 0u : hudDetailsDL[c.list])
            << "input " << c.type << ", glyphs " << c.glyphs << ", region " << c.region;
    }
    INPUT_TYPE = 1;
    INPUT_GLYPHS = 1;
    renderAPulse = 0.0f;
    glTrace.clear();
    renderPulsingA();
    float zoom = 1.0f + 0.125f * std::sin(0.1f);
    EXPECT_EQ(glTraceMismatch(glTrace,
                              {"glPushMatrix()", translate(1230, 680), glCallText("glScalef", zoom, zoom, 1.0f),
                               glCallText("glBindTexture", GL_TEXTURE_2D, hudDetailsGL), callList(hudDetailsDL[16]),
                               "glPopMatrix()"}),
              "");
    renderAPulse = 6.25f;
    renderPulsingA();
    EXPECT_NEAR(renderAPulse, 6.35f - 6.2831855f, 1e-5) << "the phase wraps below 2 pi";
    EXPECT_NEAR(renderAZoom, 1.0f + 0.125f * std::sin(renderAPulse), 1e-6);
    INPUT_TYPE = 2;
    glTrace.clear();
    renderPulsingA();
    EXPECT_EQ(glTrace.size(), 5u) << "another input type draws no glyph";
}

TEST_F(HudTest, RunClocks)
{
    const struct {
        int32_t f;
        const char* text;
    } cases[] = {{0, "0:00:00.00"},      {59, "0:00:00.98"},     {60, "0:00:01.00"},
                 {3599, "0:00:59.98"},   {3600, "0:01:00.00"},   {215999, "0:59:59.98"},
                 {216000, "1:00:00.00"}, {216059, "1:00:00.98"}, {5183999, "23:59:59.98"}};
    for (const auto& c : cases) {
        char text[64];
        hudClockText(c.f, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.f;
    }
    // Drawn in the bitmap font at (1000, 5) and (1000, 25), only while the restart warning is off.
    initText();
    ASSERT_EQ(font.ready, 1);
    CURRENT_FRAME = 61;
    TOTAL_FRAME = 216000;
    RESTART_WARNING_FLAG = 1;
    frame();
    EXPECT_FALSE(traced(glCallText("glBindTexture", GL_TEXTURE_2D, font.texture)));
    RESTART_WARNING_FLAG = 0;
    frame();
    EXPECT_TRUE(traced(glCallText("glVertex2f", 1000.0f, 5.0f)));
    EXPECT_TRUE(traced(glCallText("glVertex2f", 1000.0f, 25.0f)));
    EXPECT_TRUE(traced(glCallText("glColor4f", 0.25f, 0.25f, 0.25f, 1.0f)));
    cleanupText();
}

TEST_F(HudTest, PausePageCounterOnlyInStandardPlay)
{
    placePages(5, 2);
    const struct {
        int32_t state, screen, old, tutorial, easy;
        bool shown;
    } cases[] = {
        {GAME_STATE_MENU, SCREEN_PAUSE, GAME_STATE_PLAY, 0, 0, true},
        {GAME_STATE_MENU, SCREEN_PAUSE, GAME_STATE_REPLAY, 0, 0, false},
        {GAME_STATE_MENU, SCREEN_PAUSE, GAME_STATE_PLAY, 0, 1, false},
        {GAME_STATE_MENU, SCREEN_PAUSE, GAME_STATE_PLAY, 3, 0, false},
        {GAME_STATE_MENU, SCREEN_END_TITLE, GAME_STATE_PLAY, 0, 0, false},
        {GAME_STATE_PLAY, SCREEN_PAUSE, GAME_STATE_PLAY, 0, 0, false},
    };
    for (const auto& c : cases) {
        GAME_STATE = c.state;
        CURRENT_SCREEN = c.screen;
        GAME_STATE_OLD = c.old;
        TUTORIAL_FLAG = c.tutorial;
        EASY_FLAG = c.easy;
        frame();
        EXPECT_EQ(traced(callList(pageNotice)), c.shown)
            << "state " << c.state << ", screen " << c.screen << ", old " << c.old << ", easy " << c.easy;
        if (c.shown) {
            EXPECT_STREQ(BB_PAGE_STRING, "3/5");
            EXPECT_EQ(shortly(blockAfter(translate(1189, 663))),
                      "list ?; move 16,0; list ?; move 14,0; list ?; move 16,0; ");
        }
    }
}

// The bonus levels overwrite the HUD's two kept textures and put them back from the kept texels.
TEST_F(HudTest, BonusLevelsSwapTheHudTextures)
{
    guestSetFrames(13);
    glTrace.clear();
    guestSetFrames(0);
    for (unsigned int texture : {hudFrameGL, hudDetailsGL}) {
        auto bind = std::find(glTrace.begin(), glTrace.end(), glCallText("glBindTexture", GL_TEXTURE_2D, texture));
        ASSERT_NE(bind, glTrace.end()) << "texture " << texture;
        int32_t w = texture == hudFrameGL ? hudFrameWidth : hudDetailsWidth;
        int32_t h = texture == hudFrameGL ? hudFrameHeight : hudDetailsHeight;
        EXPECT_EQ(*(bind + 1),
                  glCallText("glTexSubImage2D", GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, PTR));
    }
    const unsigned int atlas = hudDetailsGL;
    cleanupHUD();
    glTrace.clear();
    guestSetFrames(13);
    guestSetFrames(0);
    EXPECT_FALSE(traced(glCallText("glBindTexture", GL_TEXTURE_2D, atlas))) << "forgotten when freed";
}
