// The builder's drawing style and type: the canvas's exact conversion to pictures, the same bytes from the same
// calls, type that shrinks and wraps to fit its box and says so, fonts from the builder's own files only, and the
// text catalogue of both languages.
#include "content/style.h"
#include "content/texts.h"
#include "content/typeset.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>

namespace {

// Writes one premultiplied ARGB32 texel straight into the canvas's surface.
void putRaw(Canvas& c, int x, int y, uint32_t argb)
{
    cairo_surface_flush(c.surface.get());
    unsigned char* data = cairo_image_surface_get_data(c.surface.get());
    int stride = cairo_image_surface_get_stride(c.surface.get());
    std::memcpy(data + size_t(y) * stride + size_t(x) * 4, &argb, 4);
    cairo_surface_mark_dirty(c.surface.get());
}

std::string texel(const Picture& p, int x, int y)
{
    const uint8_t* t = &p.rgba[(size_t(y) * p.width + x) * 4];
    return std::to_string(t[0]) + "," + std::to_string(t[1]) + "," + std::to_string(t[2]) + "," + std::to_string(t[3]);
}

bool inkOutside(const Picture& p, AtlasRect box)
{
    for (int y = 0; y < p.height; y++)
        for (int x = 0; x < p.width; x++)
            if ((x < box.x || y < box.y || x >= box.x + box.w || y >= box.y + box.h) && p.rgba[(size_t(y) * p.width + x) * 4 + 3])
                return true;
    return false;
}

} // namespace

TEST(StyleCanvas, ConvertsToStraightAlphaRowsTopToBottom)
{
    Canvas c = makeCanvas(3, 2);
    putRaw(c, 0, 0, 0xff102030u); // opaque: as it is
    putRaw(c, 1, 0, 0x80402010u); // half covered: each colour divided by alpha, rounded to nearest
    putRaw(c, 2, 0, 0x01010101u); // nearly clear: a colour of 1 at alpha 1 is full
    putRaw(c, 0, 1, 0x00000000u); // clear
    putRaw(c, 1, 1, 0x40404040u); // white at a quarter
    Picture p = canvasPicture(c);
    ASSERT_EQ(p.width, 3);
    ASSERT_EQ(p.height, 2);
    EXPECT_EQ(texel(p, 0, 0), "16,32,48,255");
    EXPECT_EQ(texel(p, 1, 0), "128,64,32,128");
    EXPECT_EQ(texel(p, 2, 0), "255,255,255,1");
    EXPECT_EQ(texel(p, 0, 1), "0,0,0,0");
    EXPECT_EQ(texel(p, 1, 1), "255,255,255,64");
    EXPECT_EQ(texel(p, 2, 1), "0,0,0,0") << "a new canvas is clear";

    // Back onto a canvas and out again: opaque and clear texels are exact, a half-covered one within rounding.
    Canvas back = pictureCanvas(p);
    Picture q = canvasPicture(back);
    EXPECT_EQ(texel(q, 0, 0), "16,32,48,255");
    EXPECT_EQ(texel(q, 0, 1), "0,0,0,0");
    EXPECT_EQ(texel(q, 1, 0), "128,64,32,128");
}

TEST(StyleCanvas, TextPiecesTravelWithThePictures)
{
    Canvas small = makeCanvas(200, 60);
    TextSet set = setText(small, {10, 5, 180, 50}, "Play", 0, TextStyle{});
    Picture p = canvasPicture(small);
    ASSERT_EQ(p.texts.size(), 1u);
    EXPECT_EQ(p.texts[0].text, "Play");
    EXPECT_EQ(p.texts[0].size, set.size);
    EXPECT_EQ(p.texts[0].colour, INK);
    Canvas big = makeCanvas(400, 200);
    drawPicture(big, p, 100, 50);
    ASSERT_EQ(big.texts.size(), 1u);
    EXPECT_EQ(big.texts[0].box, (AtlasRect{110, 55, 180, 50}));
    EXPECT_EQ(big.texts[0].ink, (AtlasRect{set.ink.x + 100, set.ink.y + 50, set.ink.w, set.ink.h}));
}

TEST(StyleGenerator, RepeatsItsSequenceFromASeed)
{
    InkRandom a = inkRandom(7), b = inkRandom(7), other = inkRandom(8);
    int same = 0;
    for (int i = 0; i < 1000; i++) {
        float x = randomUnit(a);
        ASSERT_EQ(x, randomUnit(b)) << "draw " << i;
        ASSERT_TRUE(x >= 0.0f && x < 1.0f) << "draw " << i << " is " << x;
        same += x == randomUnit(other);
    }
    EXPECT_LT(same, 5) << "another seed gives another sequence";
    EXPECT_EQ(hashNoise(12, -5, 3), hashNoise(12, -5, 3));
    EXPECT_NE(hashNoise(12, -5, 3), hashNoise(13, -5, 3));
}

// Every drawing call twice with the same inputs gives the same bytes, and with another seed other bytes.
TEST(StyleDrawing, SameCallsDrawTheSameBytes)
{
    const std::vector<Point> shape = blobPoints({60, 50}, 35, 0.3f, 4);
    const struct {
        const char* name;
        std::function<void(Canvas&, uint32_t)> draw;
    } calls[] = {
        {"paper", [](Canvas& c, uint32_t s) { drawPaper(c, {0, 0, 120, 100}, s); }},
        {"stroke", [&](Canvas& c, uint32_t s) { inkStroke(c, shape, Pen{INK, 3, 0.3f, 0.6f, true, s}, true); }},
        {"hatch", [&](Canvas& c, uint32_t s) { inkHatch(c, shape, 30, 5, Pen{SEPIA, 1, 0.3f, 0.4f, true, s}); }},
        {"wash", [&](Canvas& c, uint32_t s) { inkWash(c, shape, WASH_GREY, 0.5f, s); }},
        {"splatter", [](Canvas& c, uint32_t s) { inkSplatter(c, {60, 50}, 12, INK_RED, s); }},
        {"panel", [](Canvas& c, uint32_t s) { inkPanel(c, {5, 5, 110, 90}, s); }},
    };
    for (const auto& call : calls) {
        Canvas a = makeCanvas(120, 100), b = makeCanvas(120, 100), c = makeCanvas(120, 100);
        call.draw(a, 1);
        call.draw(b, 1);
        call.draw(c, 2);
        Picture pa = canvasPicture(a), pb = canvasPicture(b), pc = canvasPicture(c);
        EXPECT_EQ(pa.rgba, pb.rgba) << call.name << " drew other bytes the second time";
        EXPECT_NE(pa.rgba, pc.rgba) << call.name << " drew the same with another seed";
        size_t inked = 0;
        for (size_t i = 3; i < pa.rgba.size(); i += 4)
            inked += pa.rgba[i] > 0;
        EXPECT_GT(inked, 200u) << call.name << " drew almost nothing";
    }
}

TEST(StyleDrawing, HatchingStaysInsideItsShape)
{
    Canvas c = makeCanvas(100, 100);
    inkHatch(c, rectPoints({20, 30, 50, 40}), 45, 4, Pen{INK, 2, 0.3f, 0.5f, true, 3});
    Picture p = canvasPicture(c);
    EXPECT_FALSE(inkOutside(p, {20, 30, 50, 40}));
    int crossed = 0; // strokes 4 texels apart cross the shape's middle column every 6 texels or so
    for (int y = 34; y < 66; y++)
        crossed += p.rgba[(size_t(y) * 100 + 45) * 4 + 3] > 128 && p.rgba[(size_t(y - 1) * 100 + 45) * 4 + 3] <= 128;
    EXPECT_GE(crossed, 3);
}

TEST(StyleType, ShrinksAndWrapsToFitItsBox)
{
    TextStyle style;
    style.size = 40;
    style.minSize = 12;
    const struct {
        const char* name;
        const char* text;
        int language;
        AtlasRect box;
        bool wrap;
        bool atFullSize;
        int lines;
    } cases[] = {
        {"a short word at its full size", "Play", 0, {0, 0, 200, 60}, false, true, 1},
        {"a long line shrunk to the width", "The whole tale as it was written", 0, {0, 0, 200, 60}, false, false, 1},
        {"a paragraph wrapped into lines", "A gentler telling for a first reading: ten shorter chapters.", 0,
         {0, 0, 300, 100}, true, false, 2},
        {"Japanese shrunk to the width", "本を閉じて、ゲームを終了しますか？", 1, {0, 0, 300, 60}, false, false, 1},
        {"Japanese wrapped between characters", "はじめて読む人のための、やさしい物語。短く易しい十の章。", 1,
         {0, 0, 260, 120}, true, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextStyle s = style;
        s.wrap = c.wrap;
        Canvas canvas = makeCanvas(c.box.w + 40, c.box.h + 40);
        AtlasRect box = {20, 20, c.box.w, c.box.h};
        TextSet set = setText(canvas, box, c.text, c.language, s);
        EXPECT_TRUE(set.fits);
        EXPECT_EQ(set.size == 40.0f, c.atFullSize) << "size " << set.size;
        EXPECT_GE(set.lines, c.lines);
        if (!c.wrap) {
            EXPECT_EQ(set.lines, 1);
        }
        EXPECT_GT(set.ink.w, box.w / 4) << "its ink is " << set.ink.w << " wide";
        EXPECT_TRUE(set.ink.x >= box.x && set.ink.y >= box.y && set.ink.x + set.ink.w <= box.x + box.w &&
                    set.ink.y + set.ink.h <= box.y + box.h);
        Picture p = canvasPicture(canvas);
        EXPECT_FALSE(inkOutside(p, box)) << "ink left the box";
        // One size up a line would not fit: the size is the largest that does.
        if (!c.atFullSize && !c.wrap) {
            TextStyle bigger = s;
            bigger.minSize = bigger.size = set.size + 0.5f;
            EXPECT_FALSE(measureText(box, c.text, c.language, bigger).fits) << "at " << set.size + 0.5f;
        }
        EXPECT_EQ(measureText(box, c.text, c.language, s).size, set.size) << "measuring sets the same";
    }
    // Too long even at the smallest size: said so, and clipped to the box.
    Canvas canvas = makeCanvas(140, 60);
    TextStyle tiny = style;
    tiny.minSize = 30;
    TextSet set = setText(canvas, {20, 20, 100, 20}, "Much too long for this box", 0, tiny);
    EXPECT_FALSE(set.fits);
    EXPECT_EQ(set.size, 30.0f);
    Picture p = canvasPicture(canvas);
    EXPECT_FALSE(inkOutside(p, {20, 20, 100, 20}));
    ASSERT_EQ(p.texts.size(), 1u);
    EXPECT_FALSE(p.texts[0].fits);
}

// Only the builder's own font files are known, and each language's text is set in its own face.
TEST(StyleType, SetsTypeOnlyInTheBuildersFonts)
{
    std::string error;
    ASSERT_TRUE(typeReady(error)) << error;
    PangoLayout* layout = faceLayout(FACE_BOOK, 0, 20);
    PangoFontFamily** families = nullptr;
    int n = 0;
    pango_font_map_list_families(pango_context_get_font_map(pango_layout_get_context(layout)), &families, &n);
    std::set<std::string> names;
    for (int i = 0; i < n; i++)
        names.insert(pango_font_family_get_name(families[i]));
    g_free(families);
    g_object_unref(layout);
    // Pango names its generic families itself; every real family is one of the builder's files.
    const std::set<std::string> allowed = {"EB Garamond", "EB Garamond 12", "DejaVu Sans", "IPAexMincho", "IPAex明朝",
                                           "Sans",        "Serif",          "Monospace",   "System-ui"};
    EXPECT_FALSE(names.empty());
    for (const std::string& name : names)
        EXPECT_TRUE(allowed.count(name)) << "a font family not of the builder's files: " << name;

    const struct {
        Face face;
        int language;
        const char* text;
        const char* family;
        PangoWeight weight;
        PangoStyle style;
    } cases[] = {
        {FACE_BOOK, 0, "Quorvane", "EB Garamond", PANGO_WEIGHT_NORMAL, PANGO_STYLE_NORMAL},
        {FACE_BOOK_ITALIC, 0, "Quorvane", "EB Garamond", PANGO_WEIGHT_NORMAL, PANGO_STYLE_ITALIC},
        // The bold face covers too few languages for fontconfig's guess, yet is the face a bold text gets.
        {FACE_BOOK_BOLD, 0, "Quorvane", "EB Garamond", PANGO_WEIGHT_BOLD, PANGO_STYLE_NORMAL},
        {FACE_BOOK, 1, "本を閉じて", "IPAex", PANGO_WEIGHT_NORMAL, PANGO_STYLE_NORMAL},
        {FACE_FIGURES, 0, "0123", "DejaVu Sans", PANGO_WEIGHT_NORMAL, PANGO_STYLE_NORMAL},
        // Japanese in an English text falls back to the Japanese face, no other.
        {FACE_BOOK, 0, "本", "IPAex", PANGO_WEIGHT_NORMAL, PANGO_STYLE_NORMAL},
    };
    for (const auto& c : cases) {
        PangoLayout* l = faceLayout(c.face, c.language, 20);
        pango_layout_set_text(l, c.text, -1);
        PangoLayoutIter* it = pango_layout_get_iter(l);
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it);
        std::string family = "nothing";
        PangoWeight weight = PANGO_WEIGHT_THIN;
        PangoStyle style = PANGO_STYLE_OBLIQUE;
        if (run) {
            PangoFontDescription* d = pango_font_describe(run->item->analysis.font);
            family = pango_font_description_get_family(d);
            weight = pango_font_description_get_weight(d);
            style = pango_font_description_get_style(d);
            pango_font_description_free(d);
        }
        EXPECT_EQ(family.rfind(c.family, 0), 0u) << c.text << " is set in " << family;
        EXPECT_EQ(weight, c.weight) << c.text << " in face " << c.face;
        EXPECT_EQ(style, c.style) << c.text << " in face " << c.face;
        pango_layout_iter_free(it);
        g_object_unref(l);
    }
}

// The book face's figures stand as tall as its capitals: old-style figures would make 0 look like o.
TEST(StyleType, FiguresAreLining)
{
    for (Face face : {FACE_BOOK, FACE_BOOK_ITALIC}) {
        TextStyle s;
        s.face = face;
        s.minSize = s.size = 40;
        float zero = float(measureText({0, 0, 200, 80}, "0", 0, s).ink.h);
        float capital = float(measureText({0, 0, 200, 80}, "H", 0, s).ink.h);
        EXPECT_GT(zero, capital * 0.9f) << "face " << face << ": 0 is " << zero << " high, H " << capital;
    }
}

// Proportional type sets Japanese kana at their own widths, so a word fits a narrower box at the same size;
// English, and Japanese set solid, are as they were.
TEST(StyleType, ProportionalKanaSetNarrowerThanSolid)
{
    TextStyle solid;
    solid.minSize = solid.size = 16;
    TextStyle proportional = solid;
    proportional.proportional = true;
    const AtlasRect box{0, 0, 400, 40};
    const TextSet kanaSolid = measureText(box, "チェックポイント", 1, solid);
    const TextSet kanaProportional = measureText(box, "チェックポイント", 1, proportional);
    EXPECT_LT(kanaProportional.ink.w, kanaSolid.ink.w * 0.9f);
    EXPECT_EQ(kanaProportional.size, kanaSolid.size);
    EXPECT_EQ(measureText(box, "Checkpoint", 0, proportional).ink.w, measureText(box, "Checkpoint", 0, solid).ink.w);
    // Too wide for 119 texels set solid at 16, it fits proportional.
    EXPECT_FALSE(measureText({0, 0, 119, 27}, "チェックポイント", 1, solid).fits);
    EXPECT_TRUE(measureText({0, 0, 119, 27}, "チェックポイント", 1, proportional).fits);
}

TEST(Texts, EveryKeyHasBothLanguagesOnce)
{
    std::set<std::string> keys;
    size_t count = 0;
    for (const TextTable* table : textTables())
        for (size_t i = 0; i < table->count; i++, count++) {
            const Text& t = table->texts[i];
            std::string key = t.key;
            EXPECT_TRUE(keys.insert(key).second) << "the key " << key << " is in two tables";
            size_t dot = key.find('.');
            EXPECT_TRUE(dot != std::string::npos && dot > 0 && dot + 1 < key.size()) << key << " is not screen.name";
            EXPECT_TRUE(t.english && *t.english) << key << " has no English";
            EXPECT_TRUE(t.japanese && *t.japanese) << key << " has no Japanese";
            EXPECT_TRUE(g_utf8_validate(t.english, -1, nullptr) && g_utf8_validate(t.japanese, -1, nullptr)) << key;
        }
    EXPECT_GE(count, 10u);
    EXPECT_STREQ(text("main.play", 0), "Play");
    EXPECT_STREQ(text("main.play", 1), "はじめる");
    // A key no table holds shows itself, and is remembered.
    EXPECT_STREQ(text("nowhere.at_all", 1), "[nowhere.at_all]");
    std::vector<std::string> missing = missingTextKeys();
    EXPECT_NE(std::find(missing.begin(), missing.end(), "nowhere.at_all"), missing.end());
}
