// Fights on small levels.
#include "support/fightfixture.h"

#include "effects/particle.h"
#include "effects/score.h"
#include "frontend/screens.h"
#include "render/posteffects.h"
#include "render/tilemap.h"
#include "shell/gamestate.h"
#include "shell/inputstate.h"
#include "support/testhome.h"
#include "support/worlddriver.h"
#include "world/girl.h"
#include "world/levelend.h"
#include "world/registry.h"

// Sets up small fights on an otherwise empty world. SetUp clears the shared globals and gives
// every action a plain one-frame table, which a test can then overwrite with swingFrames. After
// that build loads the map and creates the agents, and step drives the world with recorded input
// bytes. All of it works on process-wide state, so TearDown clears the frames, grid and map and
// puts back the level-end rules for the next test.
const FrameBox FIGHT_STAND = mirroredBox(-12, 11, -95, 0);
const FrameBox FIGHT_LOW = mirroredBox(-12, 11, -55, 0);

FrameRecord fightFrame(const FrameBox& body, const FrameBox& attack, int32_t duration)
{
    FrameRecord r = bodyFrame(body, duration);
    r.attack = attack;
    r.hurt = body;
    return r;
}

// Both ends of from..to strike: with count 5, from 2 and to 3, frames 0, 1 and 4 get an absent
// box. A range with from above to strikes nowhere.
std::vector<FrameRecord> swingFrames(int32_t count, int32_t duration, int32_t from, int32_t to, const FrameBox& attack,
                                     const FrameBox& body)
{
    std::vector<FrameRecord> v;
    for (int32_t f = 0; f < count; f++)
        v.push_back(fightFrame(body, f >= from && f <= to ? attack : absentBox(), duration));
    return v;
}

void plainFrames(int32_t duration)
{
    for (int32_t t = 0; t < AI_TYPE_COUNT; t++)
        for (int32_t a = 0; a < AN_ACTION_MAX; a++)
            setFrames(t, a, {fightFrame(FIGHT_STAND, absentBox(), duration)});
}

std::vector<std::string> fightRoom()
{
    std::vector<std::string> rows(20, "#......................................#");
    rows[0] = rows[17] = rows[18] = rows[19] = std::string(40, '#');
    return rows;
}

int32_t levelEndRulesRun = 0;

void FightFixture::SetUp()
{
    freshHome();
    cellClear();
    clearFrames();
    GAME_STATE = GAME_STATE_PLAY;
    CURRENT_SCREEN = 0;
    levelEndRulesRun = 0;
    keptLevelEndRules = levelEndRules;
    // The lambda captures nothing, which lets it convert to the plain function pointer; its count
    // therefore lives in a global.
    levelEndRules = [](int32_t) { levelEndRulesRun++; }; // the world's level end, without the menus' pictures
    girlLevelStart();
    scoreLevelStart();
    ScoreClear(); // no pop-up or mote of the test before
    clearParticle();
    postEffectsLevelStart();
    *in_cur = InputState{};
    menuEscapeFlag = menuAcceptFlag = 0;
    for (int32_t& v : vib)
        v = 0;
    // This must follow clearFrames, which would otherwise remove the table again.
    plainFrames(1);
}

void FightFixture::TearDown()
{
    clearFrames();
    cellClear();
    cleanupMap();
    GAME_STATE = GAME_STATE_MENU;
    girlAI = nullptr;
    levelEndRules = keptLevelEndRules;
}

// The girl goes in front of the others, which gives her id 0. Coordinates lose their fraction on
// the way into the object records. A failed assertion leaves only this function, so the calling
// test runs on unless it checks for it.
void FightFixture::build(float girlX, float girlY, std::vector<ObjectRecord> others,
                         const std::vector<std::string>& rows)
{
    ASSERT_TRUE(loadTileArt(rows));
    others.insert(others.begin(), objectAt(AI_GIRL, static_cast<int>(girlX), static_cast<int>(girlY), 0, 1));
    ASSERT_TRUE(buildFixtureLevel(3, others));
    ASSERT_NE(girlAI, nullptr);
    girlAI->action = AN_IDLE;
    for (int32_t i = 0; i < objLenCURRENT_LEVEL; i++)
        place(&ais[i], ais[i].x, ais[i].y);
}

AiAgent* FightFixture::agent(int32_t id) const { return id >= 0 && id < objLenCURRENT_LEVEL ? &ais[id] : nullptr; }

void FightFixture::place(AiAgent* a, float x, float y)
{
    // Current and previous position become equal, so the move does not count as distance
    // travelled.
    a->x = a->prevX = x;
    a->y = a->prevY = y;
    cellInsert(a);
}

// Every one of the n steps gets the same byte, so RIGHT + ATTACK = 11 holds both throughout; a
// release needs another call.
void FightFixture::step(uint8_t byte, int n)
{
    for (int i = 0; i < n; i++)
        worldStep(byte, applyRecordedByte);
}
