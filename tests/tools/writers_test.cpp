// Each content writer against a small reader of its format written here from the format alone.
#include "content/writers.h"
#include "support/filebytes.h"

#include <gtest/gtest.h>
#include <lodepng.h>
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// A fresh folder under the build tree, removed with its files when the test ends.
struct TempFolder {
    // Stays empty when no folder could be made, so each test asserts that it is not empty before
    // it builds a file path from it.
    std::string path;
    TempFolder()
    {
        const char* build = std::getenv("QUORVANE_BUILD_DIR");
        std::string base = std::string(build ? build : "/tmp") + "/test-tmp";
        makeDirectories(base);
        // mkdtemp overwrites the six X characters in place with a unique suffix, so the template
        // goes into a writable, zero-terminated buffer rather than being passed from the string.
        std::string templ = base + "/writers-XXXXXX";
        std::vector<char> name(templ.begin(), templ.end());
        name.push_back(0);
        if (mkdtemp(name.data()))
            path = name.data();
    }
    ~TempFolder()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        // Without the check for an empty path, a failed constructor would lead to a removal that
        // names no folder.
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
};

// Builds the text that a check returns on a difference, such as "width 299, expected 300". Callers
// that already name the place pass an empty name. long long holds both the int32 fields and the
// sizes handed in.
std::string mismatch(const char* what, long long got, long long expected)
{
    return std::string(what) + " " + std::to_string(got) + ", expected " + std::to_string(expected);
}

// ---- the formats' fixtures and readers ----

constexpr int MAP_W = 300, MAP_H = 3;

// Gives the same 900 cells for the same seed, so the writer's input and the reader's expectation
// can be built separately. With seed 2, cells 0 to 599 hold 2, which needs runs of 255, 255 and
// 90. Cell 600 holds (4200 + 2) % 256 = 106, and each later cell moves on by 7, so no two
// neighbours there share a run.
std::vector<uint8_t> mapLayer(int seed)
{
    std::vector<uint8_t> cells(MAP_W * MAP_H);
    for (int i = 0; i < MAP_W * MAP_H; i++)
        // A long uniform stretch (longer than one run can hold), then varied cells.
        cells[i] = i < 600 ? uint8_t(seed) : uint8_t((i * 7 + seed) % 256);
    return cells;
}

bool writeMapFixture(const std::string& path)
{
    // The two layers use different seeds, so a file with the layers exchanged or one written twice
    // does not pass.
    std::vector<uint8_t> logical = mapLayer(2), graphical = mapLayer(101);
    return writeMapFile(path.c_str(), MAP_W, MAP_H, logical.data(), graphical.data());
}

// Reads (count, value) pairs until every expected cell is covered and leaves the reader just
// behind the layer. A layer of no cells therefore consumes no bytes. Returns an empty string on a
// match, otherwise the first difference.
std::string readMapLayer(ByteReader& r, const std::vector<uint8_t>& expected, const char* layer)
{
    size_t p = 0;
    while (p < expected.size()) {
        // Initialisers in one declaration run from left to right, so the count byte is read before
        // the value byte. The multi-field reads in the other checks rely on the same order.
        uint8_t count = r.u8(), value = r.u8();
        if (r.shortRead)
            return std::string(layer) + ": file ends at cell " + std::to_string(p);
        // A run of zero cells would leave p where it was, so it is reported instead of being
        // skipped over.
        if (count == 0)
            return std::string(layer) + ": empty run at cell " + std::to_string(p);
        for (int k = 0; k < count; k++, p++) {
            // Has to come before the comparison, because expected[p] does not exist for a run that
            // is too long. It also means that a run may not carry on from one layer into the next.
            if (p >= expected.size())
                return std::string(layer) + ": run passes the last cell";
            if (value != expected[p])
                return std::string(layer) + " cell " + std::to_string(p) + ": " + mismatch("value", value, expected[p]);
        }
    }
    return "";
}

std::string checkMapFixture(const std::vector<uint8_t>& bytes)
{
    // One reader serves the header and both layers. The layers follow each other without a length
    // or separator, so the second is found only by reading the first to its end.
    ByteReader r{bytes};
    int32_t w = r.i32(), h = r.i32();
    if (w != MAP_W || h != MAP_H)
        return mismatch("width", w, MAP_W) + "; " + mismatch("height", h, MAP_H);
    std::string e = readMapLayer(r, mapLayer(2), "logical");
    if (e.empty())
        e = readMapLayer(r, mapLayer(101), "graphical");
    // Skipped after an earlier difference, since the position then says nothing about the file's
    // length.
    if (e.empty() && !r.atEnd())
        e = "bytes after the graphical layer at " + std::to_string(r.pos);
    return e;
}

std::vector<ObjectRecord> objectFixture()
{
    // Covers a record without lists, one with two full lists and one with a negative position. The
    // param 0x8000 + 100 is 32868, more than a signed 16-bit field could hold.
    std::vector<ObjectRecord> records(3);
    records[0] = {0, 1, 1600, 1343, {}, {}, 0};
    records[1] = {4, 0, 2000, 1200, {2000, 2400, 2400}, {1200, 1200, 900}, 0x8000 + 100};
    records[2] = {13, 1, -5, 7, {9, 10}, {}, 1}; // a switch: listB left empty is written as zeros
    return records;
}

// A record is five integers, n values of listA, n of listB and the param, so 24 + 8n bytes. The
// fixture's lists of 0, 3 and 2 make 24, 48 and 40 bytes, 116 with the leading count.
std::string checkObjects(const std::vector<uint8_t>& bytes)
{
    std::vector<ObjectRecord> want = objectFixture();
    ByteReader r{bytes};
    int32_t count = r.i32();
    if (count != int32_t(want.size()))
        return mismatch("count", count, int32_t(want.size()));
    for (int i = 0; i < count; i++) {
        const ObjectRecord& o = want[i];
        std::string at = "record " + std::to_string(i) + ": ";
        int32_t type = r.i32(), flip = r.i32(), x = r.i32(), y = r.i32(), n = r.i32();
        if (type != o.type || flip != o.flip || x != o.x || y != o.y)
            return at + "type/flip/x/y " + std::to_string(type) + "/" + std::to_string(flip) + "/" + std::to_string(x) +
                "/" + std::to_string(y);
        // Compared before the loops, because n from the file is then used to index listA.
        if (n != int32_t(o.listA.size()))
            return at + mismatch("n", n, int32_t(o.listA.size()));
        for (int k = 0; k < n; k++)
            if (int32_t a = r.i32(); a != o.listA[k])
                return at + "listA[" + std::to_string(k) + "] " + mismatch("", a, o.listA[k]);
        for (int k = 0; k < n; k++) {
            // The file stores one length for both lists, so a listB shorter than listA is expected
            // to be filled up with zeros. Record 2 has n = 2 and no listB, which makes both
            // entries 0.
            int32_t b = r.i32(), e = k < int(o.listB.size()) ? o.listB[k] : 0;
            if (b != e)
                return at + "listB[" + std::to_string(k) + "] " + mismatch("", b, e);
        }
        if (int32_t param = r.i32(); param != o.param)
            return at + mismatch("param", param, o.param);
    }
    if (!r.atEnd())
        return "size " + std::to_string(bytes.size()) + " does not end after the last record";
    return "";
}

// The kinds are out of order, so a writer that sorted them would show. 131071 needs more than 16
// bits.
std::vector<LabelRecord> labelFixture() { return {{5, 1700, 1200}, {58, 0, 131071}, {0, 512, 511}}; }

std::string checkLabels(const std::vector<uint8_t>& bytes)
{
    std::vector<LabelRecord> want = labelFixture();
    // Labels have a fixed size, so three of them must give exactly 4 + 12 * 3 = 40 bytes. Checking
    // this first means the reads below can neither run short nor leave bytes over.
    if (bytes.size() != 4 + 12 * want.size())
        return mismatch("size", bytes.size(), 4 + 12 * want.size());
    ByteReader r{bytes};
    if (int32_t n = r.i32(); n != int32_t(want.size()))
        return mismatch("count", n, want.size());
    for (size_t i = 0; i < want.size(); i++) {
        int32_t k = r.i32(), x = r.i32(), y = r.i32();
        if (k != want[i].kind || x != want[i].x || y != want[i].y)
            return "label " + std::to_string(i) + ": " + std::to_string(k) + " at " + std::to_string(x) + "," +
                std::to_string(y);
    }
    return "";
}

// The second rectangle has six different values, so two arrays written in the wrong order are
// noticed.
std::vector<ParallaxRectRecord> rectFixture() { return {{0, 0, 0, 0, 427, 240}, {-3, 12, 10, 20, 30, 40}}; }

std::string checkRects(const std::vector<uint8_t>& bytes)
{
    std::vector<ParallaxRectRecord> want = rectFixture();
    const size_t n = want.size();
    if (bytes.size() != 4 + 24 * n)
        return mismatch("size", bytes.size(), 4 + 24 * n);
    ByteReader r{bytes};
    if (int32_t count = r.i32(); count != int32_t(n))
        return mismatch("N", count, n);
    // Six arrays, one field each, in file order.
    std::vector<std::vector<int32_t>> arrays(6, std::vector<int32_t>(n));
    // The file is laid out by field, not by rectangle. For the fixture the values run 0, -3, then
    // 0, 12, then 0, 10, then 0, 20, then 427, 30 and finally 240, 40, so field f of rectangle i
    // ends up in arrays[f][i].
    for (auto& a : arrays)
        for (auto& v : a)
            v = r.i32();
    for (size_t i = 0; i < n; i++) {
        const ParallaxRectRecord& w = want[i];
        // Must list the fields in the order of the arrays in the file, since f indexes both.
        int32_t expect[6] = {w.offsetX, w.offsetY, w.recX, w.recY, w.recW, w.recH};
        for (int f = 0; f < 6; f++)
            if (arrays[f][i] != expect[f])
                return "rect " + std::to_string(i) + " field " + std::to_string(f) + ": " +
                    mismatch("", arrays[f][i], expect[f]);
    }
    return "";
}

std::vector<ParallaxElementRecord> elementFixture()
{
    // Element 0 sets only its index and y and keeps the record's defaults elsewhere, so those
    // defaults are written and compared too. Element 1 gives a value for each field.
    std::vector<ParallaxElementRecord> e(2);
    e[0].index = 0;
    e[0].y = -360;
    e[1] = {1, 40, 50, 640, 0, 0.5f, 0.25f, 0.01f, 0, 1, 0, 1, 1, 2.0f, -0.5f, 7, 0.2f, -0.8f, 10, 5, 10, 5};
    return e;
}

std::string checkElements(const std::vector<uint8_t>& bytes)
{
    std::vector<ParallaxElementRecord> want = elementFixture();
    const size_t n = want.size();
    // Each element has 18 fields of four bytes and 4 tile flags of one byte, which is 76. Two
    // elements and the count make 156 bytes.
    if (bytes.size() != 4 + 76 * n)
        return mismatch("size", bytes.size(), 4 + 76 * n);
    ByteReader r{bytes};
    if (int32_t count = r.i32(); count != int32_t(n))
        return mismatch("n", count, n);
    // Read the arrays in file order into records, then compare whole records.
    std::vector<ParallaxElementRecord> got(n);
    // Each loop consumes one whole array, so the order of the loops is the file's layout; they
    // can't be merged or reordered.
    for (auto& g : got)
        g.index = r.i32();
    for (auto& g : got)
        g.x = r.i32();
    for (auto& g : got)
        g.y = r.i32();
    for (auto& g : got)
        g.scrW = r.i32();
    for (auto& g : got)
        g.scrH = r.i32();
    for (auto& g : got)
        g.dx = r.f32();
    for (auto& g : got)
        g.dy = r.f32();
    for (auto& g : got)
        g.tx = r.f32();
    for (auto& g : got)
        g.ty = r.f32();
    // The flags are single bytes, unlike the fields around them. With two elements they fill bytes
    // 76 to 83, and scrollX starts at byte 84; reading them as integers would shift everything
    // after them.
    for (auto& g : got)
        g.tileUp = r.u8();
    for (auto& g : got)
        g.tileDown = r.u8();
    for (auto& g : got)
        g.tileLeft = r.u8();
    for (auto& g : got)
        g.tileRight = r.u8();
    for (auto& g : got)
        g.scrollX = r.f32();
    for (auto& g : got)
        g.scrollY = r.f32();
    for (auto& g : got)
        g.alphaOffset = r.i32();
    for (auto& g : got)
        g.alphaMin = r.f32();
    for (auto& g : got)
        g.alphaMax = r.f32();
    for (auto& g : got)
        g.alphaDRise = r.i32();
    for (auto& g : got)
        g.alphaDMax = r.i32();
    for (auto& g : got)
        g.alphaDFall = r.i32();
    for (auto& g : got)
        g.alphaDMin = r.i32();
    for (size_t i = 0; i < n; i++) {
        const auto &g = got[i], &w = want[i];
        std::string at = "element " + std::to_string(i) + ": ";
        if (g.index != w.index || g.x != w.x || g.y != w.y || g.scrW != w.scrW || g.scrH != w.scrH)
            return at + "index/x/y/scrW/scrH differ (x " + std::to_string(g.x) + ")";
        // Floats are compared exactly. They are stored, not computed, so even 0.01f, which has no
        // exact binary form, must come back as the same value.
        if (g.dx != w.dx || g.dy != w.dy || g.tx != w.tx || g.ty != w.ty)
            return at + "dx/dy/tx/ty differ (dx " + std::to_string(g.dx) + ")";
        if (g.tileUp != w.tileUp || g.tileDown != w.tileDown || g.tileLeft != w.tileLeft || g.tileRight != w.tileRight)
            return at + "tile flags differ";
        if (g.scrollX != w.scrollX || g.scrollY != w.scrollY || g.alphaOffset != w.alphaOffset)
            return at + "scroll/alphaOffset differ";
        if (g.alphaMin != w.alphaMin || g.alphaMax != w.alphaMax || g.alphaDRise != w.alphaDRise ||
            g.alphaDMax != w.alphaDMax || g.alphaDFall != w.alphaDFall || g.alphaDMin != w.alphaDMin)
            return at + "alpha fields differ (alphaMax " + std::to_string(g.alphaMax) + ")";
    }
    return "";
}

// A picture whose every texel differs from its neighbours, so a transposed or shifted decode shows.
Picture pictureFixture()
{
    // The sides differ, so exchanged dimensions show, and neither is a multiple of 8, so the JPEG
    // has partly filled blocks at its right and bottom edges.
    Picture p = makePicture(37, 21);
    for (int y = 0; y < p.height; y++)
        for (int x = 0; x < p.width; x++) {
            uint8_t* t = &p.rgba[(size_t(y) * p.width + x) * 4];
            // No channel wraps at this size: red ends at 216, green at 240, blue at 168, and alpha
            // falls from 255 to 219. The smooth ramps matter for the JPEG check, where a sudden
            // jump would cost more than its margin allows.
            t[0] = uint8_t(x * 6);
            t[1] = uint8_t(y * 12);
            t[2] = uint8_t((x + y) * 3);
            t[3] = uint8_t(255 - x);
        }
    return p;
}

std::string checkPng(const std::vector<uint8_t>& bytes)
{
    std::vector<unsigned char> rgba;
    unsigned w = 0, h = 0;
    // lodepng decodes to 8-bit RGBA unless told otherwise, which matches the layout of
    // Picture::rgba whatever colour type the file uses. Zero means success.
    if (unsigned e = lodepng::decode(rgba, w, h, bytes); e != 0)
        return std::string("decode: ") + lodepng_error_text(e);
    Picture want = pictureFixture();
    if (int(w) != want.width || int(h) != want.height)
        return mismatch("width", w, want.width) + "; " + mismatch("height", h, want.height);
    // The dimensions are equal by now, so the decoded bytes and the fixture's have the same
    // length.
    for (size_t i = 0; i < rgba.size(); i++)
        if (rgba[i] != want.rgba[i])
            return "texel " + std::to_string(i / 4) + " channel " + std::to_string(i % 4) + ": " +
                mismatch("", rgba[i], want.rgba[i]);
    return "";
}

std::string checkJpeg(const std::vector<uint8_t>& bytes)
{
    // stb_image recognises a format by its content and would also decode a PNG, so the start
    // marker is what proves that a JPEG was written.
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return "no JPEG start marker";
    int w = 0, h = 0, comp = 0;
    // The last argument asks for three channels per texel, whatever the file holds; comp receives
    // the file's own number and is not compared.
    unsigned char* rgb = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &comp, 3);
    if (!rgb)
        return std::string("decode: ") + stbi_failure_reason();
    Picture want = pictureFixture();
    std::string e;
    if (w != want.width || h != want.height)
        e = mismatch("width", w, want.width) + "; " + mismatch("height", h, want.height);
    // Lossy: each channel within a margin of the original, alpha dropped.
    for (int i = 0; e.empty() && i < w * h * 3; i++) {
        // The decoded data has three bytes per texel and the fixture four. For i = 100 that is
        // texel 33, channel 1, found at 33 * 4 + 1 = 133.
        int orig = want.rgba[size_t(i / 3) * 4 + i % 3];
        if (std::abs(int(rgb[i]) - orig) > 24)
            e = "texel " + std::to_string(i / 3) + " channel " + std::to_string(i % 3) + ": " +
                mismatch("", rgb[i], orig);
    }
    // Differences are collected in e rather than returned at once, so that the decoded pixels are
    // freed on each path that got them.
    stbi_image_free(rgb);
    return e;
}

FrameTableData frameFixture()
{
    FrameTableData t;
    FrameEntry e;
    e.body = {1, -12, 12, -8, 16, -95, 0};
    e.attack = {1, -44, -12, 16, 48, -80, -20};
    e.hurt = {1, -1, 2, -3, 4, -5, 6};
    e.atlasX = 11, e.atlasY = 12, e.width = 13, e.height = 14, e.duration = 15, e.offsetX = -16, e.offsetY = -17;
    // The slot receives a copy, so it keeps duration 15 when e is changed below. The filled slots
    // are the first, one in the middle with 23 entries and the last; the others stay empty and
    // must be written as a count of 0.
    t.at(0, 0) = {e};
    e.duration = 3;
    t.at(1, 38) = std::vector<FrameEntry>(23, e);
    t.at(81, 72) = {e, e};
    return t;
}

// Walks all 82 * 73 = 5986 slots, each a count followed by its entries. An entry is 30 integers:
// type, action, three boxes of seven and seven picture and timing fields. With 26 entries the
// fixture's file is 8 + 23944 + 3120 = 27072 bytes.
std::string checkFrames(const std::vector<uint8_t>& bytes)
{
    FrameTableData want = frameFixture();
    ByteReader r{bytes};
    int32_t types = r.i32(), actions = r.i32();
    if (types != 82 || actions != 73)
        return mismatch("types", types, 82) + "; " + mismatch("actions", actions, 73);
    for (int t = 0; t < 82; t++)
        for (int a = 0; a < 73; a++) {
            const std::vector<FrameEntry>& frames = want.at(t, a);
            std::string at = "type " + std::to_string(t) + " action " + std::to_string(a) + ": ";
            int32_t n = r.i32();
            if (n != int32_t(frames.size()))
                return at + mismatch("count", n, frames.size());
            for (const FrameEntry& f : frames) {
                // Each entry repeats the type and action of its slot, so an entry stored under the
                // wrong slot is caught here even when its other fields match.
                int32_t ft = r.i32(), fa = r.i32();
                if (ft != t || fa != a)
                    return at + "entry holds type " + std::to_string(ft) + " action " + std::to_string(fa);
                const FrameBoxData* boxes[3] = {&f.body, &f.attack, &f.hurt};
                for (const FrameBoxData* b : boxes)
                    for (int32_t v : {b->present, b->leftX0, b->leftX1, b->rightX0, b->rightX1, b->y0, b->y1})
                        if (int32_t got = r.i32(); got != v)
                            return at + "box field " + mismatch("", got, v);
                for (int32_t v : {f.atlasX, f.atlasY, f.width, f.height, f.duration, f.offsetX, f.offsetY})
                    if (int32_t got = r.i32(); got != v)
                        return at + "picture or timing field " + mismatch("", got, v);
            }
        }
    if (!r.atEnd())
        return "the file does not end after the last entry";
    return "";
}

FontData fontFixture()
{
    FontData f;
    f.lineHeight = 28;
    f.glyphs.resize(128);
    f.glyphs[0] = {1, 2, 9, 28, 0};
    f.glyphs['A'] = {20, 0, 14, 28, 1};
    // Two rows of 128 give 256 advances, from -3.0 to 124.5 in steps of 0.5. These are exact in a
    // float and all different, so a shifted table can't match. Glyph 'A' points at the second row,
    // the others at the first or at their default.
    f.advanceRows = 2;
    f.advances.resize(2 * 128);
    for (size_t i = 0; i < f.advances.size(); i++)
        f.advances[i] = float(i) * 0.5f - 3.0f;
    return f;
}

std::string checkFont(const std::vector<uint8_t>& bytes)
{
    FontData want = fontFixture();
    ByteReader r{bytes};
    int32_t n = r.i32(), lineHeight = r.i32();
    if (n != 128 || lineHeight != 28)
        return mismatch("N", n, 128) + "; " + mismatch("line height", lineHeight, 28);
    // n is known to be 128 here, which keeps the index inside want.glyphs.
    for (int c = 0; c < n; c++) {
        const FontGlyph& g = want.glyphs[c];
        for (int32_t v : {g.x, g.y, g.w, g.h, g.advanceRow})
            if (int32_t got = r.i32(); got != v)
                return "glyph " + std::to_string(c) + ": " + mismatch("field", got, v);
    }
    if (int32_t m = r.i32(); m != 2)
        return mismatch("M", m, 2);
    for (size_t i = 0; i < want.advances.size(); i++)
        if (float a = r.f32(); a != want.advances[i])
            return "advance " + std::to_string(i) + " is " + std::to_string(a);
    return r.atEnd() ? "" : "bytes after the advance table";
}

// Covers a comma inside a text, a line without strings, an empty string and two-byte UTF-8. The
// UTF-8 literal is split because a hex escape takes in every hex digit that follows, so the b and
// e of "ber" would become part of it.
const std::vector<std::vector<std::string>> TEXT_FIXTURE = {
    {"Blood badge 1", "with, commas"},
    {},
    {"",
     "\xc3\xbc"
     "ber"},
    {"one"},
};

// The reader's rule: at a double quote, the text runs to the next one, which a comma must follow; the
// character after the comma is skipped.
std::string checkText(const std::vector<uint8_t>& bytes)
{
    std::string text(bytes.begin(), bytes.end());
    size_t lineStart = 0;
    for (size_t l = 0; l < TEXT_FIXTURE.size(); l++) {
        // Each line needs its own newline, the last one included. An empty line gives no strings,
        // which is how the fixture's empty entry reads back.
        size_t end = text.find('\n', lineStart);
        if (end == std::string::npos)
            return "line " + std::to_string(l) + " is missing";
        std::string line = text.substr(lineStart, end - lineStart);
        std::vector<std::string> strings;
        for (size_t p = 0; p < line.size();) {
            if (line[p] != '"') {
                p++;
                continue;
            }
            size_t close = line.find('"', p + 1);
            if (close == std::string::npos || close + 1 >= line.size() || line[close + 1] != ',')
                return "line " + std::to_string(l) + ": a string is not closed by a quote and a comma";
            strings.push_back(line.substr(p + 1, close - p - 1));
            // Steps over the quote, the comma and one more character. In "a", "b", the first text
            // closes at 2, so the scan goes on at 5, the next opening quote. After the last string
            // p may lie beyond the line, which ends the loop.
            p = close + 3;
        }
        if (strings != TEXT_FIXTURE[l])
            return "line " + std::to_string(l) + " reads back otherwise: '" + line + "'";
        lineStart = end + 1;
    }
    return lineStart == text.size() ? "" : "text after the last line";
}

struct FormatCase {
    const char* name;
    // Gets the path to write to and returns the writer's own result. check gets the bytes of that
    // file and returns an empty string if they are right, otherwise what differs.
    std::function<bool(const std::string&)> write;
    std::function<std::string(const std::vector<uint8_t>&)> check;
};

// The names also serve as file names in the test's folder, so they must be distinct and hold no
// slash. The JPEG's quality of 95 belongs with the margin of 24 in its check.
const FormatCase FORMATS[] = {
    {"map", writeMapFixture, checkMapFixture},
    {"objects", [](const std::string& p) { return writeObjectFile(p.c_str(), objectFixture()); }, checkObjects},
    {"labels", [](const std::string& p) { return writeLabelFile(p.c_str(), labelFixture()); }, checkLabels},
    {"parallax rectangles", [](const std::string& p) { return writeParallaxRectFile(p.c_str(), rectFixture()); },
     checkRects},
    {"parallax elements", [](const std::string& p) { return writeParallaxElementFile(p.c_str(), elementFixture()); },
     checkElements},
    {"frame table", [](const std::string& p) { return writeFrameTableFile(p.c_str(), frameFixture()); }, checkFrames},
    {"font data", [](const std::string& p) { return writeFontDataFile(p.c_str(), fontFixture()); }, checkFont},
    {"text table", [](const std::string& p) { return writeTextTableFile(p.c_str(), TEXT_FIXTURE); }, checkText},
    {"png", [](const std::string& p) { return writePng(p.c_str(), pictureFixture()); }, checkPng},
    {"jpeg", [](const std::string& p) { return writeJpeg(p.c_str(), pictureFixture(), 95); }, checkJpeg},
};

} // namespace

TEST(ContentWriters, EachFormatReadsBackAsWritten)
{
    TempFolder tmp;
    const std::string& dir = tmp.path;
    ASSERT_FALSE(dir.empty());
    for (const FormatCase& f : FORMATS) {
        std::string path = dir + "/" + f.name;
        // A failed writer ends the test, because there is no file to judge. A difference in the
        // content is only an EXPECT, so the remaining formats are still checked.
        ASSERT_TRUE(f.write(path)) << f.name << ": writer failed";
        std::vector<uint8_t> bytes = readAll(path);
        EXPECT_EQ(f.check(bytes), "") << f.name;
    }
}

TEST(ContentWriters, RunsEndExactlyOnTheLastCellForAnySize)
{
    TempFolder tmp;
    const std::string& dir = tmp.path;
    ASSERT_FALSE(dir.empty());
    // Sizes around the run limit of 255 cells and an empty map.
    const int sizes[][2] = {{0, 0}, {1, 1}, {255, 1}, {256, 1}, {17, 30}, {128, 72}};
    // 255 cells fill one run, 256 need a second run of one cell, 17 * 30 = 510 fill two exactly,
    // and 128 * 72 = 9216 take 36 full runs and one of 36. The empty map is its two dimensions and
    // nothing else.
    for (auto& s : sizes) {
        std::vector<uint8_t> logical(size_t(s[0]) * s[1], MAP_SOLID), graphical(logical.size());
        for (size_t i = 0; i < graphical.size(); i++)
            graphical[i] = uint8_t(i / 100);
        std::string path = dir + "/map";
        ASSERT_TRUE(writeMapFile(path.c_str(), s[0], s[1], logical.data(), graphical.data()));
        std::vector<uint8_t> bytes = readAll(path);
        ByteReader r{bytes};
        ASSERT_EQ(r.i32(), s[0]);
        ASSERT_EQ(r.i32(), s[1]);
        EXPECT_EQ(readMapLayer(r, logical, "logical"), "") << s[0] << "x" << s[1];
        EXPECT_EQ(readMapLayer(r, graphical, "graphical"), "") << s[0] << "x" << s[1];
        EXPECT_TRUE(r.atEnd()) << s[0] << "x" << s[1] << ": bytes after the graphical layer";
    }
}

TEST(ContentWriters, RefusesWhatItCannotWrite)
{
    TempFolder tmp;
    const std::string& dir = tmp.path;
    ASSERT_FALSE(dir.empty());
    // The parent folder doesn't exist, so the file can't be opened. The writers called with this
    // path must report that and not create the folder.
    std::string missing = dir + "/no-such-folder/file.bin";
    uint8_t cell = 0;
    EXPECT_FALSE(writeMapFile(missing.c_str(), 1, 1, &cell, &cell));
    EXPECT_FALSE(writeLabelFile(missing.c_str(), labelFixture()));
    EXPECT_FALSE(writePng(missing.c_str(), pictureFixture()));
    EXPECT_FALSE(writeJpeg(missing.c_str(), pictureFixture()));

    // A record whose second list is longer than its first has no length to write.
    std::string path = dir + "/objects.bin";
    std::vector<ObjectRecord> bad = {{0, 1, 100, 100, {1}, {1, 2}, 0}};
    EXPECT_FALSE(writeObjectFile(path.c_str(), bad));
    EXPECT_TRUE(readAll(path).empty()) << "a refused object set left a file behind";

    FrameTableData shortTable;
    // Leaves one slot fewer than the table of types and actions needs.
    shortTable.slots.pop_back();
    EXPECT_FALSE(writeFrameTableFile((dir + "/frames.bin").c_str(), shortTable));

    FontData font = fontFixture();
    // 255 advances no longer match the two rows of 128 that advanceRows promises.
    font.advances.pop_back();
    EXPECT_FALSE(writeFontDataFile((dir + "/font.data").c_str(), font));
    // The format has no escapes: a quote inside a text would end it early, and a newline would
    // split its line, as checkText's rule shows.
    EXPECT_FALSE(writeTextTableFile((dir + "/text.txt").c_str(), {{"a \"quoted\" word"}}));
    EXPECT_FALSE(writeTextTableFile((dir + "/text.txt").c_str(), {{"two\nlines"}}));
    VideoSpec video;
    video.pixelFormat = 1; // reserved
    EXPECT_FALSE(writeVideoFile((dir + "/v.ogv").c_str(), video));
    // Set back to a format other than the reserved one, so that the second refusal can only come
    // from the frame count of 0.
    video.pixelFormat = 0;
    video.frames = 0;
    EXPECT_FALSE(writeVideoFile((dir + "/v.ogv").c_str(), video));

    Picture torn = pictureFixture();
    // 37 * 21 texels need 3108 bytes; one is now missing.
    torn.rgba.pop_back();
    EXPECT_FALSE(writePng((dir + "/torn.png").c_str(), torn));
    // A negative width would turn into a huge count once converted to an unsigned size, so it has
    // to be refused before any cell is read.
    EXPECT_FALSE(writeMapFile((dir + "/neg.bin").c_str(), -1, 4, &cell, &cell));

    // Several levels are created in one call. The empty label list written there is valid and
    // consists of its count alone, four bytes.
    EXPECT_TRUE(makeDirectories(dir + "/a/b/c"));
    EXPECT_TRUE(writeLabelFile((dir + "/a/b/c/l.bin").c_str(), {}));
    EXPECT_EQ(readAll(dir + "/a/b/c/l.bin").size(), 4u);
}
