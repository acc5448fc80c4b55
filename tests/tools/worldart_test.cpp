// The pictures of the world as the builder draws them: tiles that read for play (solid and ice whole, spikes on
// the side their direction names, stains that show, the invisible wall all but unseen), backdrops of depth drawn
// back to front behind every level in its own theme, and the gallery's plates at their sizes.
#include "content/art.h"
#include "content/backdrop.h"
#include "frontend/extrasatlas.h"
#include "render/tileatlas.h"
#include "render/tilemap.h"
#include "support/contenttree.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int TILE_SETS[] = {0, 12, 13, 14, 16};

struct Texel {
    int r, g, b, a;
};
Texel texel(const Picture& p, int x, int y)
{
    const uint8_t* t = &p.rgba[(size_t(y) * p.width + x) * 4];
    return {t[0], t[1], t[2], t[3]};
}
float luminance(const Texel& t) { return 0.2126f * t.r + 0.7152f * t.g + 0.0722f * t.b; }

// The 8 x 8 texels of picture number `picture` (1..500).
std::vector<Texel> tile(const Picture& p, int picture)
{
    AtlasRect r = tilePictureRect(picture - 1);
    std::vector<Texel> t;
    for (int y = 0; y < r.h; y++)
        for (int x = 0; x < r.w; x++)
            t.push_back(texel(p, r.x + x, r.y + y));
    return t;
}

void expectCleanTransparency(const Picture& p, const std::string& what)
{
    int wrong = 0;
    for (size_t i = 0; i < p.rgba.size(); i += 4)
        wrong += p.rgba[i + 3] == 0 && (p.rgba[i] | p.rgba[i + 1] | p.rgba[i + 2]) != 0;
    EXPECT_EQ(wrong, 0) << what << ": transparent texels keep a colour";
}

} // namespace

TEST(WorldArt, TilesReadForPlayInEverySet)
{
    for (int set : TILE_SETS) {
        SCOPED_TRACE("set " + std::to_string(set));
        const Picture pictures = tilesetPicture(set), outlines = tilesetOutlinePicture(set);
        expectCleanTransparency(pictures, "tile pictures");
        expectCleanTransparency(outlines, "outlines");
        // Rock at the face and inside, and ice, cover their whole tile (the outline pass counts on it), stained
        // or not; ice is the palest of them.
        float rock = 0, ice = 0;
        for (int clean : {157, 158, 159})
            for (int stains = 0; stains < 4; stains++)
                for (const Texel& t : tile(pictures, clean + 100 * stains)) {
                    EXPECT_EQ(t.a, 255) << "picture " << clean + 100 * stains << " has a hole";
                    if (stains == 0)
                        (clean == 158 ? ice : rock) += luminance(t) / (clean == 158 ? 64.0f : 128.0f);
                }
        if (set != 14) { // the Margins' rock is graphite on white, its ice a pale wash: both light
            EXPECT_GT(ice, rock + 80.0f) << "ice reads as ice, not as rock";
        }
        // Spikes stand only on the half of the tile their direction names, and reach into it.
        for (int picture = 101; picture <= 156; picture++) {
            const int dir = TILE_SP_TYPE[picture];
            const bool up = dir == TILE_SP_UU || dir == TILE_SP_UL || dir == TILE_SP_UR || dir == TILE_SP_UULL ||
                dir == TILE_SP_UURR;
            const bool down = dir == TILE_SP_DD || dir == TILE_SP_DL || dir == TILE_SP_DR || dir == TILE_SP_DDLL ||
                dir == TILE_SP_DDRR;
            const bool left = dir == TILE_SP_LL || dir == TILE_SP_UL || dir == TILE_SP_DL || dir == TILE_SP_UULL ||
                dir == TILE_SP_DDLL;
            const bool right = dir == TILE_SP_RR || dir == TILE_SP_UR || dir == TILE_SP_DR || dir == TILE_SP_UURR ||
                dir == TILE_SP_DDRR;
            std::vector<Texel> t = tile(pictures, picture);
            int shown = 0, astray = 0;
            for (int i = 0; i < 64; i++) {
                if (t[i].a == 0)
                    continue;
                shown++;
                const int x = i % 8, y = i / 8;
                // A texel is where it belongs when it lies on a named half (the teeth may reach a texel past
                // the middle, as a point does).
                const bool placed = (up && y <= 4) || (down && y >= 3) || (left && x <= 4) || (right && x >= 3);
                astray += !placed;
            }
            EXPECT_GE(shown, 8) << "spike picture " << picture << " shows its teeth";
            EXPECT_EQ(astray, 0) << "spike picture " << picture << " (direction " << dir
                                 << ") has teeth on the wrong side";
            for (const Texel& x : t)
                EXPECT_TRUE(x.a == 0 || x.a == 255) << "spike picture " << picture << ": a tooth is solid or nothing";
        }
        // Each stain shows: a stained picture differs from its clean one, the more so the more stains lie on it.
        for (int clean : {101, 108, 115, 122, 157, 159}) {
            std::vector<Texel> base = tile(pictures, clean);
            int last = 0;
            for (int stains = 1; stains < 4; stains++) {
                std::vector<Texel> s = tile(pictures, clean + 100 * stains);
                int changed = 0;
                for (int i = 0; i < 64; i++)
                    changed += s[i].r != base[i].r || s[i].g != base[i].g || s[i].b != base[i].b || s[i].a != base[i].a;
                EXPECT_GE(changed, 4 * stains) << "picture " << clean << " with " << stains << " stains";
                EXPECT_GE(changed, last) << "picture " << clean << ": a further stain takes none away";
                last = changed;
            }
        }
        // The invisible wall's picture is a faint hint at most.
        for (const Texel& t : tile(pictures, 160))
            EXPECT_LE(t.a, 40) << "the invisible wall is all but unseen";
        // Rock is outlined all round; spikes are traced round their teeth, and the outline never reaches into
        // the empty half of a spike tile beyond a texel.
        AtlasRect o = tileOutlineRect(157 - 1);
        EXPECT_EQ(texel(outlines, o.x + 5, o.y).a, 255) << "the rock's outline";
        EXPECT_EQ(texel(outlines, o.x + 5, o.y + 9).a, 255) << "the rock's outline";
        o = tileOutlineRect(101 - 1);
        for (int x = 0; x < 10; x++)
            EXPECT_EQ(texel(outlines, o.x + x, o.y + 1).a, 0) << "floor spikes' outline above their points";
    }
}

TEST(WorldArt, EveryLevelHasABackdropOfItsOwnDrawnBackToFront)
{
    const std::vector<ParallaxRectRecord> rects = backdropRects();
    std::set<std::vector<uint8_t>> seen;
    for (int level = 0; level <= 16; level++)
        for (bool simple : {false, true}) {
            if (simple && level == 0)
                continue;
            SCOPED_TRACE("level " + std::to_string(level) + (simple ? " simple" : " full"));
            const Backdrop b = levelBackdrop(level, level, simple);
            ASSERT_FALSE(b.elements.empty());
            expectCleanTransparency(b.picture, "the backdrop");
            EXPECT_TRUE(seen.insert(b.picture.rgba).second) << "every level's backdrop is its own";
            // The first element is fixed and opaque over the whole screen: the frame does not clear behind it.
            const ParallaxElementRecord& sky = b.elements.front();
            const ParallaxRectRecord& sr = rects[size_t(sky.index)];
            EXPECT_TRUE(sky.dx == 0 && sky.dy == 0 && sky.x <= 0 && sky.y <= -360 && sky.x + 3 * sr.recW >= 1280 &&
                        sky.y + 360 + 3 * sr.recH >= 720 && sky.alphaMin >= 1.0f && sky.alphaMax >= 0)
                << "the first element covers the screen";
            // Layers of distance: the wide bands at two to four depths, every opaque element drawn no deeper
            // than the one before it, and each rectangle inside the level's picture.
            std::set<float> depths;
            float last = 0;
            int pulses = 0;
            for (const ParallaxElementRecord& e : b.elements) {
                ASSERT_TRUE(e.index >= 0 && size_t(e.index) < rects.size());
                const ParallaxRectRecord& r = rects[size_t(e.index)];
                EXPECT_LE(r.recX + r.recW, b.picture.width);
                EXPECT_LE(r.recY + r.recH, b.picture.height);
                pulses += e.alphaMin < 1.0f || e.alphaMax < 0;
                if (e.alphaMax < 0)
                    continue; // light, laid over what is behind it
                EXPECT_GE(e.dx, last) << "element " << &e - &b.elements[0]
                                      << " lies deeper than the one drawn before it";
                last = e.dx;
                if (r.recW >= 400 && e.dx > 0)
                    depths.insert(e.dx);
            }
            EXPECT_GE(depths.size(), simple ? 1u : 2u) << "bands of distance";
            EXPECT_LE(depths.size(), simple ? 1u : 4u) << "bands of distance";
            if (simple) {
                EXPECT_EQ(pulses, 0) << "the low-effect set neither pulses nor lights";
            }
            // The picture no larger than its layers need.
            int w = 0, h = 0;
            for (const ParallaxElementRecord& e : b.elements) {
                w = std::max(w, rects[size_t(e.index)].recX + rects[size_t(e.index)].recW);
                h = std::max(h, rects[size_t(e.index)].recY + rects[size_t(e.index)].recH);
            }
            EXPECT_TRUE(b.picture.width == w && b.picture.height == h)
                << "the picture is " << b.picture.width << " x " << b.picture.height;
        }
}

// A level file's theme word chooses its backdrop; a file that names none keeps its number's own.
TEST(WorldArt, ALevelsThemeWordChoosesItsBackdrop)
{
    const struct {
        int level;
        const char* word;
        int theme;
    } cases[] = {
        {0, "", THEME_STUDY},
        {1, "", THEME_MEADOW},
        {11, "", THEME_HEART},
        {16, "", THEME_LAST_PAGE},
        {1, "meadow", THEME_MEADOW},
        {5, "caves", THEME_CAVES},
        {2, "clockwork", THEME_CLOCKWORK},
        {13, "lantern-fair", THEME_LANTERN_FAIR},
        {7, "study", THEME_STUDY},
        {3, "deep", -1},
        {3, "Meadow", -1},
        {4, "mill ", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(levelBackdropTheme(c.level, c.word), c.theme) << "level " << c.level << " '" << c.word << "'";
    for (int t = 0; t < BACKDROP_THEMES; t++)
        EXPECT_EQ(levelBackdropTheme(1, backdropThemeWord(t)), t) << backdropThemeWord(t);

    // Another level in the caves is drawn as the caves are, its own picture varied by its number.
    const Backdrop own = levelBackdrop(THEME_CAVES, THEME_CAVES, false), moved = levelBackdrop(5, THEME_CAVES, false),
                   clockwork = levelBackdrop(5, THEME_CLOCKWORK, false);
    ASSERT_EQ(moved.elements.size(), own.elements.size());
    for (size_t e = 0; e < own.elements.size(); e++)
        EXPECT_TRUE(moved.elements[e].index == own.elements[e].index && moved.elements[e].dx == own.elements[e].dx &&
                    moved.elements[e].y == own.elements[e].y)
            << "element " << e << " as the caves lay it";
    EXPECT_NE(moved.picture.rgba, own.picture.rgba);
    EXPECT_NE(moved.picture.rgba, clockwork.picture.rgba);
}

TEST(WorldArt, GalleryPlatesKeepTheirShapesAndEachIsItsOwn)
{
    // The extras' thumbnails are scaled from the plates themselves.
    int aw = 0, ah = 0, acomp = 0;
    const std::string atlasPath = contentRoot() + "/Content/0/Screens/scr_04_extra.png";
    unsigned char* atlasData = stbi_load(atlasPath.c_str(), &aw, &ah, &acomp, 4);
    ASSERT_NE(atlasData, nullptr) << atlasPath;
    const std::vector<uint8_t> atlas(atlasData, atlasData + size_t(aw) * ah * 4);
    stbi_image_free(atlasData);
    auto mean = [](const std::vector<uint8_t>& rgba, int w, int h, float cx, float cy, float half, int channel) {
        double sum = 0;
        int n = 0;
        for (int y = std::max(0, int(cy - half)); y <= std::min(h - 1, int(cy + half)); y++)
            for (int x = std::max(0, int(cx - half)); x <= std::min(w - 1, int(cx + half)); x++, n++)
                sum += rgba[(size_t(y) * w + x) * 4 + channel];
        return n ? sum / n : 0.0;
    };

    std::set<std::vector<uint8_t>> seen;
    for (int g = 0; g < 19; g++) {
        SCOPED_TRACE("g_" + std::to_string(g));
        const std::string path = contentRoot() + "/Content/Gallery/g_" + std::to_string(g) + ".jpg";
        int w = 0, h = 0, comp = 0;
        unsigned char* data = stbi_load(path.c_str(), &w, &h, &comp, 4);
        ASSERT_NE(data, nullptr) << path;
        std::vector<uint8_t> rgba(data, data + size_t(w) * h * 4);
        stbi_image_free(data);
        if (g == 17)
            EXPECT_TRUE(w == 600 && h == 1500) << "the tall plate is " << w << " x " << h;
        else if (g == 18)
            EXPECT_TRUE(w == 3000 && h == 500) << "the wide plate is " << w << " x " << h;
        else
            EXPECT_TRUE(w == 1280 && h == 720) << "the plate is " << w << " x " << h;
        EXPECT_TRUE(seen.insert(rgba).second) << "every plate is its own";
        // The thumbnail's picture (its mount's inner 361 x 215) and the plate, block by block across it.
        const AtlasRect t = extrasGalleryThumb(g);
        const float inX = t.x + 20.0f, inY = t.y + 18.0f, inW = 361.0f, inH = 215.0f;
        const float scale = std::max(inW / float(w), inH / float(h));
        const float ox = (inW - float(w) * scale) * 0.5f, oy = (inH - float(h) * scale) * 0.5f;
        double difference = 0;
        int samples = 0;
        for (int j = 1; j <= 3; j++)
            for (int i = 1; i <= 5; i++)
                for (int channel = 0; channel < 3; channel++, samples++) {
                    const float ax = inW * float(i) / 6.0f, ay = inH * float(j) / 4.0f;
                    const double thumb = mean(atlas, aw, ah, inX + ax, inY + ay, 6.0f, channel);
                    const double plate = mean(rgba, w, h, (ax - ox) / scale, (ay - oy) / scale, 6.0f / scale, channel);
                    difference += std::abs(thumb - plate);
                }
        EXPECT_LT(difference / samples, 12.0) << "the thumbnail is the plate scaled";
        // A drawing, not an empty page: ink, the paper and the red of the one strong colour all show in it.
        int ink = 0, paper = 0, red = 0;
        for (size_t i = 0; i < rgba.size(); i += 4) {
            const int r = rgba[i], gr = rgba[i + 1], b = rgba[i + 2];
            ink += r + gr + b < 150;
            paper += r > 200 && gr > 180 && b > 140;
            red += r > 120 && gr < 60 && b < 60;
        }
        const size_t n = rgba.size() / 4;
        EXPECT_GT(ink, int(n / 50)) << "ink";
        EXPECT_GT(paper, int(n / 20)) << "paper";
        EXPECT_GT(red, 20) << "red";
    }
}
