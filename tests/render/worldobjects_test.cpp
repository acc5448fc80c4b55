// World-object drawing through the recording GLDevice: the visible list, the order of kinds and their tints,
// the dash trail, the corpse ring, the impaled front layers and the gibs.
#include "render/camera.h"
#include "render/frames.h"
#include "render/worldobjects.h"
#include "support/glrecorder.h"
#include "world/agent.h"
#include "world/gib.h"
#include "world/girl.h"
#include "world/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// The display list of frame f of type t and action a facing one way, in the table below.
uint32_t listId(int t, int a, int facing, int f)
{
    return 1u + (uint32_t)(((t * AN_ACTION_MAX + a) * 2 + facing) * 16 + f);
}
std::string call(uint32_t list) { return "glCallList(" + std::to_string(list) + ")"; }

// Frames with display lists for the drawing tests; every slot it fills is emptied again at the end.
struct SpriteTable {
    std::map<int, std::vector<FrameRecord>> records;
    std::map<int, std::array<std::vector<uint32_t>, 2>> lists;
    // n frames of 10 x 10 texels whose top-left corner lies 5 texels left of and 10 above the agent.
    void set(int t, int a, int n)
    {
        int slot = t * AN_ACTION_MAX + a;
        FrameRecord r = {};
        r.duration = 4;
        r.offsetX = -5;
        r.offsetY = -10;
        r.width = 10;
        r.height = 10;
        records[slot] = std::vector<FrameRecord>((size_t)n, r);
        for (int facing = 0; facing < 2; facing++) {
            lists[slot][facing].clear();
            for (int f = 0; f < n; f++)
                lists[slot][facing].push_back(listId(t, a, facing, f));
        }
        frames[t][a] = records[slot].data();
        framesLen[t][a] = n;
        frameDL[t][a][0] = lists[slot][0].data();
        frameDL[t][a][1] = lists[slot][1].data();
    }
    ~SpriteTable()
    {
        for (auto& e : records) {
            int t = e.first / AN_ACTION_MAX, a = e.first % AN_ACTION_MAX;
            frames[t][a] = nullptr;
            framesLen[t][a] = 0;
            frameDL[t][a][0] = frameDL[t][a][1] = nullptr;
        }
    }
};

// A level of agents without a level: the agents live here, are filed in the grid and taken out at the end.
struct DrawingFixture : ::testing::Test {
    std::vector<AiAgent> agents = std::vector<AiAgent>(64);
    int used = 0;
    AiAgent girl{};
    SpriteTable table;

    void SetUp() override
    {
        glRecorderInstall();
        cellClear();
        clearImagesObject();
        for (AiAgent& g : gibs)
            g = AiAgent{};
        checkpointAI = AiAgent{};
        dashLength = 0;
        RED_WHITE = 0;
        girl = AiAgent{};
        girl.id = 0;
        girl.type = AI_GIRL;
        girl.health = 100;
        girl.action = AN_IDLE;
        girl.x = 600.0f;
        girl.y = 500.0f;
        girlAI = &girl;
        cellInsert(&girl);
        used = 1; // id 0 is the girl's
    }
    void TearDown() override
    {
        cellClear();
        girlAI = nullptr;
        checkpointAI = AiAgent{};
        for (AiAgent& g : gibs)
            g = AiAgent{};
        clearImagesObject();
    }
    AiAgent* add(int type, int action, float x, float y, int frame = 0)
    {
        AiAgent* a = &agents[(size_t)used];
        *a = AiAgent{};
        a->id = used++;
        a->type = type;
        a->action = action;
        a->frame = frame;
        a->health = 100;
        a->x = x;
        a->y = y;
        cellInsert(a);
        return a;
    }
    std::vector<int> listed(int type) const
    {
        std::vector<int> ids;
        for (const AiAgent* a = renderList[type]; a && ids.size() < 100; a = a->scratchNext)
            ids.push_back(a->id);
        return ids;
    }
};

// The calls that show what was drawn and how: lists, colours, blends and turns.
std::vector<std::string> drawing()
{
    std::vector<std::string> out;
    for (const std::string& c : glTrace)
        if (c.rfind("glCallList", 0) == 0 || c.rfind("glColor", 0) == 0 || c.rfind("glBlendFunc", 0) == 0 ||
            c.rfind("glRotatef", 0) == 0)
            out.push_back(c);
    return out;
}

std::string colour4(float r, float g, float b, float a) { return glCallText("glColor4f", r, g, b, a); }

// With no agent but the girl, the calls of step 10 (her trail, tint and sprite): those after the corpses' white
// and the two white resets of steps 5 and 7, up to the white reset that ends step 10.
std::vector<std::string> girlCalls(const std::vector<std::string>& d)
{
    auto at = std::find(d.begin(), d.end(), colour4(1, 1, 1, 1));
    int resets = 0;
    std::vector<std::string> out;
    for (++at; at < d.end(); ++at) {
        if (*at == "glColor3f(1,1,1)") {
            if (++resets == 3)
                break;
            continue;
        }
        if (resets == 2)
            out.push_back(*at);
    }
    return out;
}

} // namespace

TEST_F(DrawingFixture, VisibleListGathersTwentyCellsAroundTheViewInIdOrder)
{
    // Camera at world (2048, 1536): K = (2048 + 854) >> 9 = 5, Q = (1536 + 559) >> 9 = 4, so rows 2..5 and
    // columns 3..7. One stretch in every cell of rows 1..6 and columns 2..8, ids falling as the cells go on.
    std::map<int, bool> expectedIn;
    for (int row = 6; row >= 1; row--)
        for (int col = 8; col >= 2; col--) {
            AiAgent* a = add(AI_STRETCH, AN_IDLE, col * 512.0f + 100.0f, row * 512.0f + 100.0f);
            expectedIn[a->id] = row >= 2 && row <= 5 && col >= 3 && col <= 7;
        }
    add(AI_PAGE, AN_IDLE, 5 * 512.0f, 4 * 512.0f);
    AiAgent* far = add(AI_PAGE, AN_IDLE, 9 * 512.0f, 4 * 512.0f); // column 9: outside
    renderMakeList(2048, 1536);
    std::vector<int> ids = listed(AI_STRETCH);
    ASSERT_EQ(ids.size(), 20u);
    for (size_t i = 1; i < ids.size(); i++)
        EXPECT_LT(ids[i - 1], ids[i]) << "position " << i;
    for (int id : ids)
        EXPECT_TRUE(expectedIn[id]) << "stretch " << id << " lies outside the 5 x 4 cells";
    EXPECT_EQ(listed(AI_PAGE).size(), 1u);
    EXPECT_NE(listed(AI_PAGE)[0], far->id);
    EXPECT_EQ(listed(AI_GIRL), std::vector<int>{}) << "the girl at (600, 500) lies in row 0";
}

TEST_F(DrawingFixture, VisibleListSkipsCellsOutsideTheGridAndNeverListsTwice)
{
    // Camera (0, 0): K = Q = 1; rows 0..2 and columns 0..3 are searched, row and column -1 skipped.
    AiAgent* corner = add(AI_STABBY, AN_IDLE, 10.0f, 10.0f);
    AiAgent* edge = add(AI_STABBY, AN_IDLE, 3 * 512.0f + 10.0f, 2 * 512.0f + 10.0f);
    add(AI_STABBY, AN_IDLE, 4 * 512.0f + 10.0f, 10.0f); // column 4: outside
    renderMakeList(0, 0);
    EXPECT_EQ(listed(AI_STABBY), (std::vector<int>{corner->id, edge->id}));
    EXPECT_EQ(listed(AI_GIRL), (std::vector<int>{0}));

    // At the grid's far corner the columns and rows beyond 255 are skipped.
    AiAgent* last = add(AI_GHOST, AN_IDLE, 131000.0f, 131000.0f);
    renderMakeList(131072 - 854, 131072 - 559); // K = Q = 256
    EXPECT_EQ(listed(AI_GHOST), (std::vector<int>{last->id}));

    // An agent linked into a second cell is still listed once, so its list ends.
    AiAgent* twice = add(AI_BOMBER, AN_IDLE, 700.0f, 700.0f);
    cells[0][0] = twice; // the girl's cell now starts with it as well
    twice->cellNext = &girl;
    renderMakeList(0, 0);
    EXPECT_EQ(listed(AI_BOMBER), (std::vector<int>{twice->id}));
    // A kind outside the table is not listed at all.
    AiAgent* odd = add(AI_PAGE, AN_IDLE, 800.0f, 800.0f);
    odd->type = 40;
    renderMakeList(0, 0);
    for (int t = 0; t < AI_TYPE_COUNT; t++)
        for (int id : listed(t))
            EXPECT_NE(id, odd->id) << "kind " << t;
}

TEST_F(DrawingFixture, KindsAreDrawnInTheirFixedOrderWithTheirTints)
{
    const int drawnKinds[] = {AI_STRETCH,     AI_SPIKEBLOB,   AI_SAW,     AI_PLATFORM, AI_PAGE,    AI_KIND9,
                              AI_LEVELEND,    AI_SQUIDY,      AI_DOOR,    AI_FSWITCH,  AI_WSWITCH, AI_VBLADEDOOR,
                              AI_HLBLADEDOOR, AI_HRBLADEDOOR, AI_BBUBBLE, AI_BOMBER,   AI_STABBY,  AI_GHOST};
    for (int t : drawnKinds)
        table.set(t, AN_IDLE, 2);
    table.set(AI_SPEAR, AN_IMPALED, 2);
    table.set(AI_SPEAR, AN_SPEAR, 2);
    table.set(AI_STRETCH, AN_IMPALED, 2);
    table.set(AI_STRETCH, AN_SPEAR, 2);
    table.set(AI_CHECKPOINT, AN_IDLE, 1);
    table.set(AI_GIRL, AN_IMPALED, 2);
    table.set(AI_GIRL, AN_SPEAR, 2);
    table.set(AI_GIRL, AN_TRAIL_PUNCH_1, 2);
    table.set(AI_GIB, AN_IDLE, 1);
    table.set(AI_KIND3, AN_IDLE, 1);
    table.set(AI_TIMER, AN_IDLE, 1);

    // One agent of every kind near the girl, each at frame 1 facing left; the kinds that are never drawn from
    // the lists too.
    std::map<int, AiAgent*> of;
    for (int t : drawnKinds)
        of[t] = add(t, AN_IDLE, 700.0f, 600.0f, 1);
    add(AI_SPEAR, AN_DIE, 720.0f, 600.0f, 1); // its own action is never shown
    AiAgent* impaled = add(AI_STRETCH, AN_IMPALED, 740.0f, 600.0f, 1);
    add(AI_KIND3, AN_IDLE, 700.0f, 600.0f);
    add(AI_TIMER, AN_IDLE, 700.0f, 600.0f);
    add(AI_CHECKPOINT, AN_IDLE, 700.0f, 600.0f); // only checkpointAI is drawn
    of[AI_LEVELEND]->health = 50;
    of[AI_SQUIDY]->hurtTimer = 3;
    of[AI_GHOST]->hurtTimer = 3;
    impaled->hurtTimer = 3;
    of[AI_STRETCH]->hurtTimer = 3; // both stretches are hurt: one colour call for the two
    checkpointAI.type = AI_CHECKPOINT;
    checkpointAI.action = AN_IDLE;
    checkpointAI.x = 600.0f;
    checkpointAI.y = 420.0f;
    girl.action = AN_IMPALED;
    girl.frame = 1;
    girl.dashMeter = 30; // a dash is not ready: grey
    // Two corpses, the newer impaled.
    girl.action = AN_IDLE;
    girl.frame = 0;
    table.set(AI_GIRL, AN_IDLE, 1);
    addDeadGirl();
    girl.action = AN_IMPALED;
    girl.frame = 1;
    addDeadGirl();
    gibs[3].health = 1;
    gibs[3].type = AI_GIB;
    gibs[3].action = AN_IDLE;
    gibs[3].angle = 3.1415927f / 2.0f;
    gibs[3].x = 650.0f;
    gibs[3].y = 550.0f;

    renderMakeList(0, 0);
    glTrace.clear();
    renderObjectsPre(0.0f, 0.0f);
    renderObjectsMid(0.0f, 0.0f);
    auto own = [&](int t) { return call(listId(t, AN_IDLE, 0, 1)); };
    const std::vector<std::string> expected = {
        // Behind the outlines: the level end shaded by its health (50: 0.625), then the horizontal blade doors.
        "glBlendFunc(1,771)",
        colour4(0.625f, 0.625f, 0.625f, 1.0f),
        own(AI_LEVELEND),
        "glBlendFunc(770,771)",
        colour4(1.0f, 1.0f, 1.0f, 1.0f),
        own(AI_HRBLADEDOOR),
        own(AI_HLBLADEDOOR),
        // 1-3. The marker, the spear's back half, saws, platforms.
        call(listId(AI_CHECKPOINT, AN_IDLE, 0, 0)),
        call(listId(AI_SPEAR, AN_IMPALED, 0, 1)),
        own(AI_SAW),
        own(AI_PLATFORM),
        // 4. Corpses: entry 1 (older, alpha 15.5/33), entry 2 (newest, 16/33).
        colour4(1.0f, 1.0f, 1.0f, 31.0f * 0.5f / 33.0f),
        call(listId(AI_GIRL, AN_IDLE, 0, 0)),
        colour4(1.0f, 1.0f, 1.0f, 32.0f * 0.5f / 33.0f),
        call(listId(AI_GIRL, AN_IMPALED, 0, 1)),
        colour4(1.0f, 1.0f, 1.0f, 1.0f),
        // 5-7.
        own(AI_SPIKEBLOB),
        "glColor3f(1,1,1)",
        own(AI_PAGE),
        own(AI_KIND9),
        "glColor3f(1,0,0)",
        own(AI_SQUIDY),
        "glColor3f(1,1,1)",
        own(AI_DOOR),
        "glColor3f(1,1,1)",
        // 8-9.
        own(AI_VBLADEDOOR),
        own(AI_FSWITCH),
        own(AI_WSWITCH),
        own(AI_BBUBBLE),
        own(AI_BOMBER),
        own(AI_STABBY),
        "glColor3f(1,0,0)",
        own(AI_GHOST),
        own(AI_STRETCH),
        call(listId(AI_STRETCH, AN_IMPALED, 0, 1)),
        // 10. The girl, grey; then white again.
        "glColor3f(0.75,0.75,0.75)",
        call(listId(AI_GIRL, AN_IMPALED, 0, 1)),
        "glColor3f(1,1,1)",
        // 11-14. Fronts: spear, impaled stretch, the impaled corpse, the impaled girl.
        call(listId(AI_SPEAR, AN_SPEAR, 0, 1)),
        call(listId(AI_STRETCH, AN_SPEAR, 0, 1)),
        colour4(1.0f, 1.0f, 1.0f, 32.0f * 0.5f / 33.0f),
        call(listId(AI_GIRL, AN_SPEAR, 0, 1)),
        colour4(1.0f, 1.0f, 1.0f, 1.0f),
        call(listId(AI_GIRL, AN_SPEAR, 0, 1)),
        // 15. The gib, turned.
        glCallText("glRotatef", 3.1415927f / 2.0f * 180.0f / 3.1415927f, 0.0f, 0.0f, 1.0f),
        call(listId(AI_GIB, AN_IDLE, 0, 0)),
    };
    EXPECT_EQ(glTraceMismatch(drawing(), expected), "");
    EXPECT_EQ(RED_WHITE, 0);
    EXPECT_EQ(glTrace.front(), glCallText("glBindTexture", (GLenum)GL_TEXTURE_2D, frameGL));
}

TEST_F(DrawingFixture, LevelEndRedWhileHurtAndGirlTintTransitions)
{
    table.set(AI_LEVELEND, AN_IDLE, 1);
    table.set(AI_GIRL, AN_IDLE, 1);
    AiAgent* end = add(AI_LEVELEND, AN_IDLE, 700.0f, 600.0f);
    end->health = 20;
    end->hurtTimer = 1;
    renderMakeList(0, 0);
    renderObjectsPre(0.0f, 0.0f);
    EXPECT_EQ(drawing()[1], colour4(1.0f, 0.4f, 0.4f, 1.0f));

    // Red while hurt, grey while a dash is not ready, else white with no colour call at all.
    struct Case {
        int32_t hurt, dashMeter;
        std::vector<std::string> calls;
    };
    const std::string sprite = call(listId(AI_GIRL, AN_IDLE, 0, 0));
    const Case cases[] = {
        {0, 0, {sprite}},
        {0, 60, {sprite}},
        {0, 1, {"glColor3f(0.75,0.75,0.75)", sprite}},
        {0, 59, {"glColor3f(0.75,0.75,0.75)", sprite}},
        {5, 30, {"glColor3f(1,0,0)", sprite}},
        {5, 0, {"glColor3f(1,0,0)", sprite}},
    };
    for (const Case& c : cases) {
        girl.hurtTimer = c.hurt;
        girl.dashMeter = c.dashMeter;
        glTrace.clear();
        renderObjectsMid(0.0f, 0.0f);
        EXPECT_EQ(glTraceMismatch(girlCalls(drawing()), c.calls), "")
            << "hurt " << c.hurt << ", dash meter " << c.dashMeter;
        EXPECT_EQ(RED_WHITE, 0);
    }
}

TEST_F(DrawingFixture, DashTrailWindowsAlphasAndRingEntries)
{
    table.set(AI_GIRL, AN_PUNCH_1, 2);
    table.set(AI_GIRL, AN_FALL, 2);
    table.set(AI_GIRL, AN_IDLE, 2);
    table.set(AI_GIRL, AN_TRAIL_PUNCH_1, 2);
    table.set(AI_GIRL, AN_TRAIL_FALL, 2);
    struct Case {
        int32_t length, index, action;
        std::vector<int> window; // ring entries drawn, oldest first
    };
    std::vector<int> fifteen;
    for (int i = 1; i <= 30; i++)
        fifteen.push_back(i);
    const Case cases[] = {
        {0, 4, AN_PUNCH_1, {}},
        {1, 4, AN_PUNCH_1, {1, 2}},
        {2, 2, AN_PUNCH_1, {29, 30, 31, 0}}, // the window wraps below entry 0
        {15, 0, AN_FALL, fifteen},
        {16, 6, AN_PUNCH_1, {}}, // the full length shows no trail
        {5, 6, AN_IDLE, {}},     // an action without trail cuts it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length) + ", index " + std::to_string(c.index));
        clearImagesObject();
        for (int i = 0; i < DASH_IMAGE_RING; i++)
            dashImage[i] = {9000u + (uint32_t)i, 10.0f * i + 0.5f, 3.0f * i + 0.25f};
        dashLength = c.length;
        dashIndex = c.index;
        girl.action = c.action;
        girl.frame = 1;
        girl.facingRight = 1;
        glTrace.clear();
        renderObjectsMid(100.0f, 50.0f);
        std::vector<std::string> expected;
        int L = c.length;
        for (size_t k = 1; k <= c.window.size(); k++) {
            int e = c.window[k - 1];
            expected.push_back(colour4(1.0f, 1.0f, 1.0f, 0.75f * (float)k / (float)L));
            expected.push_back(call(9000u + (uint32_t)e));
        }
        if (!c.window.empty())
            expected.push_back(colour4(1.0f, 1.0f, 1.0f, 1.0f));
        expected.push_back(call(listId(AI_GIRL, c.action, 1, 1)));
        EXPECT_EQ(glTraceMismatch(girlCalls(drawing()), expected), "");
        if (!c.window.empty()) {
            // Each picture at its ring position less the camera, truncated.
            EXPECT_NE(std::find(glTrace.begin(), glTrace.end(),
                                glCallText("glTranslatef", std::trunc(10.0f * c.window[0] + 0.5f - 100.0f),
                                           std::trunc(3.0f * c.window[0] + 0.25f - 50.0f), 0.0f)),
                      glTrace.end());
        }
        // This frame's picture: facing right, her left edge x - (4 x (-5 + 10) - 4) = x - 16, top y - 39.
        int trail = c.action == AN_FALL ? AN_TRAIL_FALL : AN_TRAIL_PUNCH_1;
        const DeadGirlEntry& now = dashImage[c.index];
        EXPECT_EQ(now.list, listId(AI_GIRL, trail, 1, 1));
        EXPECT_FLOAT_EQ(now.x, (600.0f - 16.0f) * 0.75f);
        EXPECT_FLOAT_EQ(now.y, (500.0f - 39.0f) * 0.75f - 1.0f);
        int before = ((c.index - 2) % 32 + 32) % 32, mid = ((c.index - 1) % 32 + 32) % 32;
        EXPECT_EQ(dashImage[mid].list, now.list);
        EXPECT_FLOAT_EQ(dashImage[mid].x, (now.x + 10.0f * before + 0.5f) * 0.5f);
        EXPECT_FLOAT_EQ(dashImage[mid].y, (now.y + 3.0f * before + 0.25f) * 0.5f);
        // Her sprite at the entry's position less the camera.
        EXPECT_NE(std::find(glTrace.begin(), glTrace.end(),
                            glCallText("glTranslatef", std::trunc(now.x) - 100.0f, std::trunc(now.y) - 50.0f, 0.0f)),
                  glTrace.end());
    }
}

TEST_F(DrawingFixture, TrailRowShorterThanHerFrameLeavesAnEmptyEntry)
{
    table.set(AI_GIRL, AN_PUNCH_2, 4);
    table.set(AI_GIRL, AN_TRAIL_PUNCH_2, 2);
    girl.action = AN_PUNCH_2;
    girl.frame = 3;
    dashIndex = 10;
    renderObjectsMid(0.0f, 0.0f);
    EXPECT_EQ(dashImage[10].list, 0u);
    EXPECT_EQ(dashImage[9].list, 0u);
    EXPECT_EQ(girlCalls(drawing()), (std::vector<std::string>{call(listId(AI_GIRL, AN_PUNCH_2, 0, 3))}));
}

TEST_F(DrawingFixture, BodyAtRestIsNotDrawnButItsCorpsesAre)
{
    table.set(AI_GIRL, AN_IDLE, 1);
    addDeadGirl();
    girl.health = 0;
    dashIndex = 6;
    dashLength = 3;
    glTrace.clear();
    renderObjectsMid(0.0f, 0.0f);
    EXPECT_EQ(drawing(),
              (std::vector<std::string>{colour4(1.0f, 1.0f, 1.0f, 16.0f / 33.0f), call(listId(AI_GIRL, AN_IDLE, 0, 0)),
                                        colour4(1, 1, 1, 1), "glColor3f(1,1,1)", "glColor3f(1,1,1)", "glColor3f(1,1,1)",
                                        colour4(1, 1, 1, 1)}));
    EXPECT_EQ(dashImage[6].list, 0u) << "no trail entry is written";
}

TEST_F(DrawingFixture, CorpseRingKeepsThirtyTwoAndFadesByAge)
{
    table.set(AI_GIRL, AN_IDLE, 1);
    table.set(AI_GIRL, AN_IMPALED, 1);
    table.set(AI_GIRL, AN_SPEAR, 1);
    addDeadGirl();
    EXPECT_EQ(deadGirlIndex, 1) << "the first corpse after a level start goes to entry 1";
    EXPECT_EQ(deadGirlB[1].list, listId(AI_GIRL, AN_IDLE, 0, 0));
    EXPECT_EQ(deadGirlF[1].list, 0u);
    EXPECT_FLOAT_EQ(deadGirlB[1].x, (600.0f - 20.0f) * 0.75f);
    EXPECT_FLOAT_EQ(deadGirlB[1].y, (500.0f - 39.0f) * 0.75f - 1.0f);
    girl.action = AN_IMPALED;
    girl.facingRight = 1;
    for (int i = 0; i < 32; i++)
        addDeadGirl();
    EXPECT_EQ(deadGirlIndex, 1) << "the 33rd corpse overwrites the oldest";
    EXPECT_EQ(deadGirlB[1].list, listId(AI_GIRL, AN_IMPALED, 1, 0));
    EXPECT_EQ(deadGirlF[1].list, listId(AI_GIRL, AN_SPEAR, 1, 0));
    girl.health = 0;
    glTrace.clear();
    renderObjectsMid(0.0f, 0.0f);
    std::vector<std::string> d = drawing();
    // Entry 1 is the newest (16/33), entry 2 the oldest (0.5/33), entry 0 next to the newest (15.5/33).
    ASSERT_GE(d.size(), 6u);
    EXPECT_EQ(d[0], colour4(1, 1, 1, 31.0f * 0.5f / 33.0f));
    EXPECT_EQ(d[2], colour4(1, 1, 1, 32.0f * 0.5f / 33.0f));
    EXPECT_EQ(d[4], colour4(1, 1, 1, 1.0f * 0.5f / 33.0f));
    EXPECT_EQ(std::count(d.begin(), d.end(), call(listId(AI_GIRL, AN_SPEAR, 1, 0))), 32);
}

TEST_F(DrawingFixture, SubstitutedRowsWithoutTheFrameAreSkipped)
{
    table.set(AI_SPEAR, AN_SPEAR, 1); // the spear shows frame 2 of its own action: both halves lack it
    table.set(AI_SPEAR, AN_IMPALED, 1);
    add(AI_SPEAR, AN_SPEAR, 700.0f, 600.0f, 2);
    table.set(AI_GIRL, AN_IMPALED, 3);
    girl.action = AN_IMPALED;
    girl.frame = 2; // her front row has a single frame
    table.set(AI_GIRL, AN_SPEAR, 1);
    renderMakeList(0, 0);
    glTrace.clear();
    renderObjectsMid(0.0f, 0.0f);
    std::vector<std::string> d = drawing();
    EXPECT_EQ(girlCalls(d), (std::vector<std::string>{call(listId(AI_GIRL, AN_IMPALED, 0, 2))}));
    EXPECT_EQ(std::count_if(d.begin(), d.end(), [](const std::string& c) { return c.rfind("glCallList", 0) == 0; }), 1)
        << "neither spear half nor her front layer is drawn";
}

TEST_F(DrawingFixture, GibTurnsAboutItsCentre)
{
    table.set(AI_GIB, AN_IDLE, 1);
    gibs[0].health = 1;
    gibs[0].action = AN_IDLE;
    gibs[0].x = 400.0f;
    gibs[0].y = 300.0f;
    gibs[0].angle = 1.0f;
    renderObjectsMid(20.0f, 10.0f);
    // Left edge 400 - 20, top 300 - 39: centre (trunc(380 x 0.75 + 15) - 20, trunc(261 x 0.75 + 15) - 10 - 1).
    const std::vector<std::string> expected = {
        "glPushMatrix()",
        glCallText("glTranslatef", 280.0f, 199.0f, 0.0f),
        glCallText("glRotatef", 180.0f / 3.1415927f, 0.0f, 0.0f, 1.0f),
        glCallText("glTranslatef", -15.0f, -15.0f, 0.0f),
        call(listId(AI_GIB, AN_IDLE, 0, 0)),
        "glPopMatrix()",
    };
    auto at = std::find(glTrace.begin(), glTrace.end(), expected[1]);
    ASSERT_NE(at, glTrace.end());
    std::vector<std::string> got(at - 1, std::min(at + 5, glTrace.end()));
    EXPECT_EQ(glTraceMismatch(got, expected), "");
}

TEST_F(DrawingFixture, LevelStartEmptiesTheRingsAndStartsTheTrailOver)
{
    table.set(AI_GIRL, AN_IDLE, 1);
    addDeadGirl();
    addDeadGirl();
    dashImage[5] = {77u, 1.0f, 2.0f};
    dashIndex = 12;
    dashLength = 9;
    timeInDash = 40;
    GIRL_DRAW_DASH = 1;
    // As the level start clears them: the rings, then the camera's and the girl's own parts.
    clearImagesObject();
    cameraLevelStart();
    girlLevelStart();
    EXPECT_EQ(deadGirlIndex, 0);
    for (int i = 0; i < DEAD_GIRL_RING; i++) {
        EXPECT_EQ(deadGirlB[i].list, 0u) << i;
        EXPECT_EQ(deadGirlF[i].list, 0u) << i;
        EXPECT_EQ(dashImage[i].list, 0u) << i;
    }
    // Nothing of an earlier play reaches the new level's first steps: the enemies read the time in a dash.
    EXPECT_EQ(dashIndex, 0);
    EXPECT_EQ(dashLength, 0);
    EXPECT_EQ(timeInDash, 0);
    EXPECT_EQ(GIRL_DRAW_DASH, 0);
}
