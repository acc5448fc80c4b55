// The particle sheets and the drawing passes through the recording GLDevice: each cell's list and texture
// coordinates, the multiplier burst's mirrored rows, the lists never built, the textures the bonus levels
// overwrite, and one frame's effects, batched bits and checkpoint flashes with and without vertex arrays.
#include "effects/particle.h"
#include "render/guest.h"
#include "shell/folders.h"
#include "shell/gamestate.h"
#include "shell/log.h"
#include "shell/random.h"
#include "support/glrecorder.h"
#include "support/particlefixture.h"
#include "support/pictures.h"
#include "support/tilefixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Corners run top left, top right, bottom right, bottom left, each texture coordinate set just
// before its vertex. Swapping uL with uR, or vT with vB, therefore describes a mirrored picture on
// an unmoved square, which the burst checks rely on.
std::vector<std::string> quad(float x0, float y0, float x1, float y1, float uL, float vT, float uR, float vB)
{
    return {"glBegin(7)",
            glCallText("glTexCoord2f", uL, vT),
            glCallText("glVertex2f", x0, y0),
            glCallText("glTexCoord2f", uR, vT),
            glCallText("glVertex2f", x1, y0),
            glCallText("glTexCoord2f", uR, vB),
            glCallText("glVertex2f", x1, y1),
            glCallText("glTexCoord2f", uL, vB),
            glCallText("glVertex2f", x0, y1),
            "glEnd()"};
}

// Matches whole call strings over everything traced since the last clear, so a test that wants one
// step's calls must clear glTrace first.
size_t countOf(const std::string& call)
{
    return static_cast<size_t>(std::count(glTrace.begin(), glTrace.end(), call));
}

struct ParticleDrawTest : ParticleFixture {
    std::string root;
    void SetUp() override
    {
        ParticleFixture::SetUp();
        root = useHomeAsContent();
        makeFolders(root + "Content/LevelSpecific");
        glRecorderInstall();
    }
    void TearDown() override
    {
        // The clean-up comes before the return to frame 0. With the sheets gone, that return has
        // no textures to upload normal texels into.
        cleanupParticle();
        guestSetFrames(0);
        ParticleFixture::TearDown();
        // AMissingSheetLeavesTheRestUnbuiltAndNothingDrawn leaves this set, and as a global it
        // would carry over into the next test.
        errorRaised = 0;
        GAME_STATE = GAME_STATE_MENU;
    }
    // Pass false to leave the effect sheet off the disk and make initParticle fail halfway. A
    // failed ASSERT here returns only from this helper, so the calling test still runs on.
    void writeSheets(bool effectSheet = true)
    {
        // 39 texels are 13 cells of 3, the grid that the cell coordinates and the 13 * r + c list
        // index assume.
        ASSERT_TRUE(
            writePng(root + "Content/LevelSpecific/particle_sheet0.png", 39, 39, solidPicture(39, 39, 9, 9, 9)));
        if (effectSheet) {
            ASSERT_TRUE(
                writePng(root + "Content/LevelSpecific/effect_sheet0.png", 522, 463, solidPicture(522, 463, 9, 9, 9)));
        }
    }
};

} // namespace

TEST_F(ParticleDrawTest, SheetListsShowEachCellAndTheBurstsRowsMirrored)
{
    writeSheets();
    initParticle();
    // Zero means no texture, and the later checks on lists and coordinates mean nothing without
    // both sheets, hence ASSERT rather than EXPECT.
    ASSERT_NE(particleGL, 0u);
    ASSERT_NE(effectsGL, 0u);
    EXPECT_EQ(particleWidth, 39);
    EXPECT_EQ(effectsHeight, 463);
    EXPECT_EQ(countOf("glTexImage2D(3553,0,6408,39,39,0,6408,5121,ptr)"), 1u);
    EXPECT_EQ(countOf("glTexImage2D(3553,0,6408,522,463,0,6408,5121,ptr)"), 1u);
    // One call for each of the two textures; the trace still holds everything since the recorder
    // was installed.
    EXPECT_EQ(countOf(glCallText("glTexParameteri", (GLenum)GL_TEXTURE_2D, (GLenum)GL_TEXTURE_WRAP_S, GL_CLAMP)), 2u);
    EXPECT_EQ(countOf(glCallText("glTexParameteri", (GLenum)GL_TEXTURE_2D, (GLenum)GL_TEXTURE_MIN_FILTER, GL_NEAREST)),
              2u);

    // A particle cell shows its centre texel over the unit square; the batch keeps the same eight coordinates.
    for (int r : {0, 5, 12})
        for (int c : {0, 7, 12}) {
            // Cells are 3 texels wide and the middle one is shown: column 7 covers texels 21 to
            // 23, so u runs from 22/39 to 23/39. The outer texels stay out of the picture.
            float uL = (3.0f * c + 1) / 39.0f, uR = (3.0f * c + 2) / 39.0f;
            float vT = (3.0f * r + 1) / 39.0f, vB = (3.0f * r + 2) / 39.0f;
            // The lists lie in one flat array, row by row, while particleTextCoord is indexed by
            // row and column; both must name the same cell.
            EXPECT_EQ(glRecorderList(particleDL[13 * r + c]), quad(0, 0, 1, 1, uL, vT, uR, vB)) << r << "," << c;
            const float want[8] = {uL, vT, uR, vT, uR, vB, uL, vB};
            EXPECT_TRUE(std::equal(want, want + 8, particleTextCoord[r][c])) << r << "," << c;
        }
    // A large splat of row 2, frame 4: 13 x 10 texels from (57, 191), placed -6..7 by 0..10 texels of 3 units.
    EXPECT_EQ(glRecorderList(effectsDL[EFFECT_SPLAT_LARGE][2][4]),
              quad(-18, 0, 21, 30, 57 / 522.0f, 191 / 463.0f, 70 / 522.0f, 201 / 463.0f));
    // The multiplier burst: rows 0-1 as drawn, 2-3 mirrored, 4-5 upside down, 6-7 both.
    const float uL = 88 / 522.0f, uR = 174 / 522.0f, vT = 301 / 463.0f, vB = 387 / 463.0f;
    // The four burst checks share one square and one texel rectangle, 86 texels a side: 86 x 3 =
    // 258 units, or -129 to 129. Only the order of the texture coordinates tells the rows apart.
    EXPECT_EQ(glRecorderList(effectsDL[EFFECT_MULTIPLIERBURST][1][1]), quad(-129, -129, 129, 129, uL, vT, uR, vB));
    EXPECT_EQ(glRecorderList(effectsDL[EFFECT_MULTIPLIERBURST][2][1]), quad(-129, -129, 129, 129, uR, vT, uL, vB));
    EXPECT_EQ(glRecorderList(effectsDL[EFFECT_MULTIPLIERBURST][5][1]), quad(-129, -129, 129, 129, uL, vB, uR, vT));
    EXPECT_EQ(glRecorderList(effectsDL[EFFECT_MULTIPLIERBURST][7][1]), quad(-129, -129, 129, 129, uR, vB, uL, vT));
    // Dust sits from -13 to 14 and -8 to 3 texels about its point.
    EXPECT_EQ(glRecorderList(effectsDL[EFFECT_JUMPUPDUST][0][11]),
              quad(-39, -24, 42, 9, 309 / 522.0f, 452 / 463.0f, 336 / 522.0f, 463 / 463.0f));
    // Cells beyond a kind's pictures are never built.
    EXPECT_EQ(effectsDL[EFFECT_JUMPUPDUST][1][0], 0u);
    EXPECT_EQ(effectsDL[EFFECT_SPLAT_SMALL][0][7], 0u) << "frame 7 of a small splat has no picture";
    EXPECT_EQ(effectsDL[EFFECT_BLOCKFLASH][0][6], 0u);
    EXPECT_NE(effectsDL[EFFECT_SPLAT_MEDIUM][11][8], 0u);

    // The clean-up deletes each list built (169 cells and 372 effect pictures) and both textures.
    glTrace.clear();
    // TearDown calls this again, so the clean-up has to cope with a second run when the handles
    // are already zero.
    cleanupParticle();
    size_t lists = 0;
    // Each comparison adds 0 or 1. Only deletions of a single list count, so freeing a whole range
    // in one call would fail the total.
    for (const std::string& c : glTrace)
        lists += c.rfind("glDeleteLists(", 0) == 0 && c.find(",1)") != std::string::npos;
    EXPECT_EQ(lists, 169u + 372u);
    EXPECT_EQ(std::count_if(glTrace.begin(), glTrace.end(),
                            [](const std::string& c) { return c.rfind("glDeleteTextures(", 0) == 0; }),
              2);
    EXPECT_EQ(particleGL, 0u);
    EXPECT_EQ(particleDL[0], 0u);
}

// The bonus levels overwrite both sheets in place and put the normal texels back at the sheets' size.
TEST_F(ParticleDrawTest, BonusLevelsSwapBothSheetsInPlace)
{
    writeSheets();
    initParticle();
    // The bonus sheets are written only after initParticle, so their texels have to be read later,
    // when the frame count changes.
    ASSERT_TRUE(writePng(root + "Content/LevelSpecific/particle_sheet13.png", 39, 39, solidPicture(39, 39, 1, 2, 3)));
    ASSERT_TRUE(writePng(root + "Content/LevelSpecific/effect_sheet13.png", 522, 463, solidPicture(522, 463, 1, 2, 3)));
    glTrace.clear();
    guestSetFrames(13);
    // True if the upload follows a bind of this texture with no other bind in between; an upload
    // of the right size into the wrong texture doesn't count. The i + 1 form keeps the unsigned
    // bound from wrapping on an empty trace.
    auto uploadInto = [](unsigned int texture, int w, int h) {
        std::string bind = glCallText("glBindTexture", (GLenum)GL_TEXTURE_2D, texture);
        std::string upload =
            "glTexSubImage2D(3553,0,0,0," + std::to_string(w) + "," + std::to_string(h) + ",6408,5121,ptr)";
        for (size_t i = 0; i + 1 < glTrace.size(); i++)
            if (glTrace[i] == bind)
                for (size_t j = i + 1; j < glTrace.size() && glTrace[j].rfind("glBindTexture", 0) != 0; j++)
                    if (glTrace[j] == upload)
                        return true;
        return false;
    };
    EXPECT_TRUE(uploadInto(particleGL, 39, 39));
    EXPECT_TRUE(uploadInto(effectsGL, 522, 463));
    glTrace.clear();
    guestSetFrames(0);
    EXPECT_TRUE(uploadInto(particleGL, 39, 39)) << "the normal texels back";
    EXPECT_TRUE(uploadInto(effectsGL, 522, 463));
    // Once the sheets are gone, nothing is put back into their textures.
    cleanupParticle();
    guestSetFrames(13);
    // Cleared after entering frame 13, so that only the return to the normal texels is judged.
    glTrace.clear();
    guestSetFrames(0);
    EXPECT_EQ(countOf("glTexSubImage2D(3553,0,0,0,39,39,6408,5121,ptr)"), 0u);
}

// The particle sheet loads before the effect sheet fails, so particleGL is valid while effectsGL
// stays 0. Even with a live bit in the pool, both passes must then return without a single GL
// call, not even a bind.
TEST_F(ParticleDrawTest, AMissingSheetLeavesTheRestUnbuiltAndNothingDrawn)
{
    writeSheets(false);
    initParticle();
    EXPECT_NE(errorRaised, 0);
    EXPECT_NE(particleGL, 0u);
    EXPECT_EQ(effectsGL, 0u);
    EXPECT_EQ(effectsDL[EFFECT_JUMPUPDUST][0][0], 0u);
    placeBit(0, 0, flyingBit(100.0f, 100.0f, 0.0f, 0.0f));
    glTrace.clear();
    renderParticle(0, 0);
    renderCheckpointBlock(0, 0);
    EXPECT_TRUE(glTrace.empty());
}

namespace {

// A scene of two effects, a checkpoint flash and three bits in both pools, one of them of size 0.
void buildScene()
{
    clearParticle();
    // The third value is the frame and the sixth the row: this one is expected to draw list
    // [0][3], and the burst below, with frame 1 and row 2, list [2][1].
    effect[3] = ParticleEffect{10, EFFECT_JUMPUPDUST, 3, 100.0f, 200.0f, 0, fnEFFECT_JUMPUPDUST};
    // renderParticle must pass over this kind; it appears only in renderCheckpointBlock's trace.
    effect[9] = ParticleEffect{4, EFFECT_CHECKPOINTFLASH, 2, 50.0f, 60.0f, 0, fnEFFECT_CHECKPOINTFLASH};
    // The point (-1, -1) tests the rounding: -0.75 truncates to 0, where rounding down would give
    // -1 and shift the picture by one unit.
    effect[20] = ParticleEffect{6, EFFECT_MULTIPLIERBURST, 1, -1.0f, -1.0f, 2, fnEFFECT_MULTIPLIERBURST};
    // Its list is 0, so the pass must skip it completely, without even a push and pop of the
    // matrix.
    effect[21] = ParticleEffect{6, EFFECT_SPLAT_SMALL, 7, 0.0f, 0.0f, 0, fnEF_SPLAT}; // frame 7: no picture
    ParticleBit a = flyingBit(401.0f, 301.0f, 0.0f, 0.0f, false, 2);
    a.row = 1;
    a.column = 2;
    // The row is left as flyingBit sets it; the drawing tests expect row 2.
    ParticleBit b = flyingBit(1000.5f, 10.0f, 0.0f, 0.0f, true, 3);
    b.column = 3;
    ParticleBit c = flyingBit(-1.0f, -1.0f, 0.0f, 0.0f, false, 0);
    c.row = 12;
    c.column = 12;
    // Placed out of order on purpose: the drawing order has to come from the slots, not from the
    // order of insertion.
    placeBit(1, 0, b); // bit2[0] comes after bit1[0]
    placeBit(0, 0, a);
    placeBit(0, 5, c);
}

std::vector<std::string> effectCall(float x, float y, unsigned int list)
{
    return {"glPushMatrix()", glCallText("glTranslatef", x, y, 0.0f), glCallText("glCallList", list), "glPopMatrix()"};
}

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace

// The whole trace is compared, so one extra, missing or reordered call fails. For the dust at
// (100, 200) with camera (10, 20), x is 75 - 10 = 65 and y is 150 + 1 - 20 = 131.
TEST_F(ParticleDrawTest, EffectsThenEveryBitInOneBatchAndTheFlashesLater)
{
    writeSheets();
    initParticle();
    buildScene();
    glTrace.clear();
    renderParticle(10, 20);
    // Screen X = trunc(x x 0.75) - camX, Y = trunc(y x 0.75) + 1 - camY; (-1, -1) truncates toward zero.
    const std::vector<std::string> want = joined({
        {glCallText("glBindTexture", (GLenum)GL_TEXTURE_2D, effectsGL),
         glCallText("glColor4f", 1.0f, 1.0f, 1.0f, 1.0f)},
        effectCall(65.0f, 131.0f, effectsDL[EFFECT_JUMPUPDUST][0][3]),
        effectCall(-10.0f, -19.0f, effectsDL[EFFECT_MULTIPLIERBURST][2][1]),
        {glCallText("glBindTexture", (GLenum)GL_TEXTURE_2D, particleGL), "glEnableClientState(32884)",
         "glEnableClientState(32888)", "glVertexPointer(2,5126,0,ptr)", "glTexCoordPointer(2,5126,0,ptr)",
         "glDrawElements(4,18,5125,ptr)", "glDisableClientState(32884)", "glDisableClientState(32888)"},
    });
    EXPECT_EQ(glTraceMismatch(glTrace, want), "");
    // Three bits of 8 floats each fill 24 places, and 6 indices each make 18. The bit of size 0 is
    // batched like the others.
    EXPECT_EQ(infoPartIndex, 24);
    EXPECT_EQ(numPartToRender, 18);
    // bit1[0], bit2[0], bit1[5]: corners at the screen position, `size` x 3 units on a side.
    const float corners[24] = {290, 206, 296, 206, 296, 212, 290, 212, 740, -12, 749, -12,
                               749, -3,  740, -3,  -10, -19, -10, -19, -10, -19, -10, -19};
    for (int i = 0; i < 24; i++)
        EXPECT_EQ(vertices[i], corners[i]) << "vertex " << i;
    EXPECT_TRUE(std::equal(particleTextCoord[1][2], particleTextCoord[1][2] + 8, textcoords));
    EXPECT_TRUE(std::equal(particleTextCoord[2][3], particleTextCoord[2][3] + 8, textcoords + 8));
    EXPECT_TRUE(std::equal(particleTextCoord[12][12], particleTextCoord[12][12] + 8, textcoords + 16));
    // Quad 2 owns vertices 8 to 11, and the last of its six indices, elements[17], must be 11.
    EXPECT_EQ(elements[6 * 2 + 5], 4u * 2 + 3) << "quad 2's second triangle";

    glTrace.clear();
    renderCheckpointBlock(10, 20);
    EXPECT_EQ(glTraceMismatch(glTrace,
                              joined({{glCallText("glBindTexture", (GLenum)GL_TEXTURE_2D, effectsGL),
                                       glCallText("glColor4f", 1.0f, 1.0f, 1.0f, 1.0f)},
                                      effectCall(27.0f, 26.0f, effectsDL[EFFECT_CHECKPOINTFLASH][0][2])})),
              "");
}

// The same scene must land in the same places and order as the batch. Each cell's list is a unit
// square, so the scale carries the size: 2 x 3 = 6 for the first bit.
TEST_F(ParticleDrawTest, WithoutVertexArraysEachBitIsItsCellsList)
{
    writeSheets();
    initParticle();
    buildScene();
    GLDevice.hasVertexArrays = 0;
    glTrace.clear();
    renderParticle(10, 20);
    auto bitCall = [](float x, float y, float s, int row, int column) {
        return std::vector<std::string>{"glPushMatrix()", glCallText("glTranslatef", x, y, 0.0f),
                                        glCallText("glScalef", s, s, 0.0f),
                                        glCallText("glCallList", particleDL[13 * row + column]), "glPopMatrix()"};
    };
    const std::vector<std::string> bits =
        joined({bitCall(290, 206, 6, 1, 2), bitCall(740, -12, 9, 2, 3), bitCall(-10, -19, 0, 12, 12)});
    // The effects drawn first are covered by the batch test, so the comparison starts just after
    // the particle sheet is bound and runs to the end of the trace.
    const auto at =
        std::find(glTrace.begin(), glTrace.end(), glCallText("glBindTexture", (GLenum)GL_TEXTURE_2D, particleGL));
    ASSERT_NE(at, glTrace.end());
    EXPECT_EQ(glTraceMismatch(std::vector<std::string>(at + 1, glTrace.end()), bits), "");
    // This path must leave no indices counted for a batch.
    EXPECT_EQ(numPartToRender, 0);
}

// Drawing never draws a random number and never changes a pool.
TEST_F(ParticleDrawTest, DrawingLeavesThePoolsAndTheTableAlone)
{
    writeSheets();
    initParticle();
    buildScene();
    // Added before the snapshots, so whatever random numbers and slots the spray uses are already
    // part of the state compared against.
    addParticle(PARTICLE_BLOOD_SPRAY, nullptr, 500.0f, 500.0f, 2.0f, -3.0f);
    std::vector<ParticleBit> before1(bit1, bit1 + BIT_POOL), before2(bit2, bit2 + BIT_POOL);
    std::vector<ParticleEffect> effects(effect, effect + EFFECT_POOL);
    const uint32_t draws = INTERNAL_randDraws;
    const int32_t toggles[4] = {bitSwitch, EMIT, indexBit1, indexEffect};
    // Both ways of drawing run against the same snapshots, so a change made by either one shows up
    // below.
    for (int32_t arrays : {1, 0}) {
        GLDevice.hasVertexArrays = arrays;
        renderParticle(-3, 7);
        renderCheckpointBlock(-3, 7);
    }
    EXPECT_EQ(INTERNAL_randDraws, draws);
    EXPECT_EQ(memcmp(before1.data(), bit1, sizeof bit1), 0);
    EXPECT_EQ(memcmp(before2.data(), bit2, sizeof bit2), 0);
    EXPECT_EQ(memcmp(effects.data(), effect, sizeof effect), 0);
    const int32_t after[4] = {bitSwitch, EMIT, indexBit1, indexEffect};
    EXPECT_TRUE(std::equal(toggles, toggles + 4, after));
}
