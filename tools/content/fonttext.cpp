// The bitmap font's data file and the in-game text tables file.
#include "content/bytes.h"
#include "content/writers.h"

bool writeFontDataFile(const char* path, const FontData& font)
{
    const size_t n = font.glyphs.size();
    if (font.advanceRows < 0 || font.advances.size() != size_t(font.advanceRows) * n)
        return false;
    ByteBuffer out;
    out.i32(int32_t(n));
    out.i32(font.lineHeight);
    for (const FontGlyph& g : font.glyphs)
        for (int32_t v : {g.x, g.y, g.w, g.h, g.advanceRow})
            out.i32(v);
    out.i32(font.advanceRows);
    for (float a : font.advances)
        out.f32(a);
    return writeBuffer(path, out);
}

bool writeTextTableFile(const char* path, const std::vector<std::vector<std::string>>& lines)
{
    std::string text;
    for (const std::vector<std::string>& line : lines) {
        for (const std::string& s : line) {
            if (s.find_first_of("\"\r\n") != std::string::npos)
                return false;
            // The reader skips the character after each comma, so every string ends in a comma and a blank.
            text += '"';
            text += s;
            text += "\", ";
        }
        text += '\n';
    }
    return writeWholeFile(path, text.data(), text.size());
}
