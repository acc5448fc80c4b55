// Text drawing: ASCII from the bitmap font's atlas, every other character rendered one at a time with the
// TrueType font into a small texture; whole names squeezed to a width for the leaderboards.
#include "render/text.h"

#include "frontend/drawing.h"
#include "render/gldevice.h"
#include "render/image.h"
#include "shell/filedata.h"
#include "shell/folders.h"
#include "shell/log.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

BitmapFont font;
TTF_Font* fontJ = nullptr;
void* fontJFile = nullptr;
uint32_t outTextureJ = 0;
float textSizeX = 0.0f, textSizeY = 0.0f;

namespace {

MappedFile fontJMapping; // what fontJFile points into
constexpr const char* FONT_NAME = "Pescadero24B";
constexpr const char* TTF_PATH = "Content/Fonts/GL-AntiquePlus.ttf";
constexpr int TTF_POINTS = 26;
constexpr float EXTRA_SPACING = 3.0f;
// Where the two fonts' baselines cannot be compared, TrueType characters sit this far below the pen's line.
constexpr float TTF_DROP = 6.0f;
// Enough for any font the game ships (256 glyphs, a few rows) with room to spare; larger claims are refused
// before anything is allocated.
constexpr int32_t MAX_GLYPHS = 65536;
constexpr int64_t MAX_TABLE = 1 << 24;

bool ttfStarted = false;
// How far the bitmap font's baseline lies below its cells' top, less the TrueType font's ascent (atlas texels,
// at scale 1); NaN until both fonts are read. A TrueType run drawn this much lower, times the scale, stands on
// the bitmap font's line.
float ttfBaselineGap = NAN;

// The baseline of the bitmap font: the foot of the ink of its 'H' within the cell, read from the atlas texels
// (tw texels a row) before they go; NaN without an 'H' picture on them.
float bitmapBaseline(const uint8_t* texels, int32_t tw, int32_t th)
{
    if (!font.ready || font.count <= 'H' || font.rects['H'][0] < 0.0f)
        return NAN;
    const float* r = font.rects['H'];
    const int32_t x0 = (int32_t)r[0], y0 = (int32_t)r[1], x1 = x0 + (int32_t)r[2], y1 = y0 + (int32_t)r[3];
    if (x0 < 0 || y0 < 0 || x1 > tw || y1 > th || font.imageWidth != tw || font.imageHeight != th)
        return NAN; // a shrunk atlas is not measured
    for (int32_t y = y1 - 1; y >= y0; y--)
        for (int32_t x = x0; x < x1; x++)
            if (texels[((size_t)y * (size_t)tw + (size_t)x) * 4 + 3] >= 128)
                return (float)(y + 1 - y0);
    return NAN;
}

float ttfDrop(float scale) { return std::isnan(ttfBaselineGap) ? TTF_DROP : ttfBaselineGap * scale; }
const SDL_Color WHITE = {255, 255, 255, 255};

void freeGlyphs()
{
    free(font.rects);
    free(font.advanceRows);
    free(font.advances);
    font.rects = nullptr;
    font.advanceRows = nullptr;
    font.advances = nullptr;
    font.count = font.rowCount = 0;
    font.ready = 0;
}

float readF32(const uint8_t* p)
{
    int32_t bits = readI32(p);
    float v;
    memcpy(&v, &bits, sizeof v);
    return v;
}

// ---- walking the text ----

// What one character of the text is.
enum CharKind { CHAR_ASCII, CHAR_TTF, CHAR_STRAY };
struct TextChar {
    CharKind kind;
    int32_t code;   // the byte of an ASCII character, the UCS-2 code of a TrueType one
    int32_t length; // its bytes
};

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// A character the fonts cannot draw (a stray continuation byte, a character cut short, a four-byte character
// beyond UCS-2) is one stray character, drawn as glyph 0; its continuation bytes go with it.
TextChar nextChar(const unsigned char* p)
{
    unsigned char c = p[0];
    if (c < 0x80)
        return {CHAR_ASCII, c, 1};
    int32_t length = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
    int32_t have = 1;
    while (have < length && continuation(p[have])) // stops at the terminator, which is no continuation
        have++;
    if (length >= 2 && length <= 3 && have == length)
        return {CHAR_TTF, convertUTF8ToC(reinterpret_cast<const char*>(p)), length};
    return {CHAR_STRAY, 0, have};
}

// The glyph that stands for a code: the code itself, or glyph 0 for codes the font does not hold.
int32_t glyphIndex(int32_t code) { return code >= 0 && code < font.count ? code : 0; }
bool hasPicture(int32_t code) { return font.rects[glyphIndex(code)][0] >= 0.0f; }
// The glyph drawn for a code: glyph 0 stands in for one without a picture.
int32_t drawnGlyph(int32_t code) { return hasPicture(code) ? glyphIndex(code) : 0; }
float glyphWidth(int32_t code) { return font.rects[glyphIndex(code)][2]; }
int32_t rowOf(int32_t code) { return font.advanceRows[glyphIndex(code)]; }
float advance(int32_t row, int32_t column) { return font.advances[(size_t)row * (size_t)font.count + (size_t)column]; }

int ttfWidth(uint16_t code)
{
    if (!fontJ)
        return 0;
    Uint16 text[2] = {code, 0};
    int w = 0, h = 0;
    return TTF_SizeUNICODE(fontJ, text, &w, &h) == 0 ? w : 0;
}

void drawGlyph(int32_t code, float x, float y, float s)
{
    const float* r = font.rects[drawnGlyph(code)];
    GLDevice.glBindTexture(GL_TEXTURE_2D, font.texture);
    addImagePart((uint32_t)font.imageWidth, (uint32_t)font.imageHeight, r[0], r[1], r[2], r[3], x, y, r[2] * s,
                 r[3] * s);
}

// Walks the text as the pen moves from x, drawing each character when asked; the result is where the pen ends,
// with the last glyph's width added when measuring.
float walkText(const char* text, float x, float y, float s, bool draw)
{
    const float sp = font.spacing;
    float pen = x;
    bool prevAscii = false;
    int32_t p = 0; // the previous character's code, when it was ASCII (a stray character counts as code 0)
    const unsigned char* at = reinterpret_cast<const unsigned char*>(text);
    while (*at) {
        TextChar ch = nextChar(at);
        at += ch.length;
        if (ch.kind == CHAR_TTF) {
            if (prevAscii && p != 127)
                pen += (advance(rowOf(p), rowOf(p)) + sp) * s; // the column is the row number, as the table holds
            if (draw)
                renderSDLText((uint16_t)ch.code, pen, y, s);
            pen += (float)ttfWidth((uint16_t)ch.code) * s;
            prevAscii = false;
        } else {
            int32_t c = ch.code;
            if (!prevAscii) {
                // the first character, or the end of a TrueType one: the pen stays
            } else if (!hasPicture(p)) {
                pen += (glyphWidth(0) + sp) * s;
            } else if (c == ' ') {
                pen += glyphWidth(p) * s;
            } else {
                pen += (advance(rowOf(p), glyphIndex(c)) + sp) * s;
            }
            if (draw)
                drawGlyph(c, pen, y, s);
            prevAscii = true;
            p = c;
        }
    }
    if (!draw && prevAscii && p != 127)
        pen += glyphWidth(drawnGlyph(p)) * s;
    return pen;
}

void setFilters(GLint mag, GLint min)
{
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
}

// Uploads a TrueType surface's texels into the bound texture, w x h of them. SDL_ttf pads its rows, so the rows
// are read with the surface's own pitch; taken as packed they would shear every glyph sideways.
void uploadSurface(const SDL_Surface* s, int w, int h, bool whole)
{
    GLDevice.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLDevice.glPixelStorei(GL_UNPACK_ROW_LENGTH, s->pitch / 4);
    if (whole)
        GLDevice.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, s->pixels);
    else
        GLDevice.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, s->pixels);
    GLDevice.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// A surface the upload can read: 32-bit texels in whole rows.
bool usableSurface(const SDL_Surface* s)
{
    return s->format->BytesPerPixel == 4 && s->pitch % 4 == 0 && s->w > 0 && s->h > 0 && s->pixels;
}

} // namespace

uint16_t convertUTF8ToC(const char* bytes)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    if ((p[0] & 0xF0) == 0xE0)
        return (uint16_t)(((p[0] & 15) << 12) | ((p[1] & 63) << 6) | (p[2] & 63));
    if ((p[0] & 0xE0) == 0xC0)
        return (uint16_t)(((p[0] & 31) << 6) | (p[1] & 63));
    if (p[0] < 0x80)
        return p[0];
    return 65535;
}

const char* fontReadData(const uint8_t* data, size_t size)
{
    freeGlyphs();
    if (size < 12)
        return "shorter than its counts";
    const int32_t n = readI32(data);
    if (n < 1 || n > MAX_GLYPHS)
        return "glyph count outside 1..65536";
    const uint64_t rowsAt = 8 + 20 * (uint64_t)n;
    if (size < rowsAt + 4)
        return "shorter than its glyphs";
    const int32_t m = readI32(data + rowsAt);
    if (m < 1 || m > MAX_GLYPHS || (int64_t)m * n > MAX_TABLE)
        return "advance row count outside 1..65536, or a table too large";
    if ((uint64_t)size != rowsAt + 4 + 4 * (uint64_t)m * (uint64_t)n)
        return "its size is not that of its counts";
    const int32_t lineHeight = readI32(data + 4);
    if (lineHeight < 0)
        return "negative line height";

    font.rects = static_cast<float(*)[4]>(malloc(sizeof(float[4]) * (size_t)n));
    font.advanceRows = static_cast<int32_t*>(malloc(sizeof(int32_t) * (size_t)n));
    font.advances = static_cast<float*>(malloc(sizeof(float) * (size_t)m * (size_t)n));
    if (!font.rects || !font.advanceRows || !font.advances) {
        freeGlyphs();
        return "no memory for its glyphs";
    }
    for (int32_t i = 0; i < n; i++) {
        const uint8_t* g = data + 8 + 20 * (size_t)i;
        int32_t x = readI32(g), y = readI32(g + 4), w = readI32(g + 8), h = readI32(g + 12), row = readI32(g + 16);
        // The row is also read as a column of the table (the advance before a TrueType character).
        if (row < 0 || row >= m || row >= n) {
            freeGlyphs();
            return "an advance row outside the table";
        }
        if (x >= 0 &&
            (y < 0 || w < 0 || h < 0 || (int64_t)x + w > font.imageWidth || (int64_t)y + h > font.imageHeight)) {
            freeGlyphs();
            return "a glyph rectangle outside the picture";
        }
        if (i == 0 && x < 0) {
            freeGlyphs();
            return "glyph 0, which stands in for glyphs without a picture, has none";
        }
        font.rects[i][0] = (float)x;
        font.rects[i][1] = (float)y;
        font.rects[i][2] = (float)w;
        font.rects[i][3] = (float)h;
        font.advanceRows[i] = row;
    }
    const uint8_t* table = data + rowsAt + 4;
    for (size_t k = 0; k < (size_t)m * (size_t)n; k++)
        font.advances[k] = readF32(table + 4 * k);
    font.count = n;
    font.rowCount = m;
    font.lineHeight = lineHeight;
    font.ready = 1;
    return nullptr;
}

static void fontPictureName(char* name, size_t size) { snprintf(name, size, "Content/Fonts/%s.png", FONT_NAME); }

void prefetchText()
{
    char picture[512];
    fontPictureName(picture, sizeof picture);
    renderPrefetchImage("", picture);
}

void initText()
{
    cleanupText();
    // 1. The TrueType font, from memory.
    if (TTF_Init() != 0) {
        error("Can't init ttf subsystem", "");
        return;
    }
    ttfStarted = true;
    std::string ttfPath = std::string(baseDirectory()) + TTF_PATH;
    // Mapped, not read: of its megabytes of outlines only the tables and the glyphs drawn are ever touched.
    if (mapWholeFile(ttfPath.c_str(), fontJMapping) && fontJMapping.size <= (size_t)INT_MAX)
        fontJFile = const_cast<uint8_t*>(fontJMapping.data);
    SDL_RWops* rw = fontJFile ? SDL_RWFromConstMem(fontJFile, (int)fontJMapping.size) : nullptr;
    fontJ = rw ? TTF_OpenFontRW(rw, 1, TTF_POINTS) : nullptr; // the stream goes with the font
    if (!fontJ) {
        error("Can't init 'fontJ':", "GL-AntiquePlus.ttf");
        unmapFile(fontJMapping);
        fontJFile = nullptr;
        return;
    }
    // 2. The bitmap font's atlas.
    snprintf(font.name, sizeof font.name, "%s", FONT_NAME);
    font.spacing = EXTRA_SPACING;
    char picture[512];
    fontPictureName(picture, sizeof picture);
    uint8_t* texels;
    int32_t tw, th;
    if (renderLoadImage(&texels, &font.imageWidth, &font.imageHeight, "", picture, &tw, &th))
        return; // the loader has reported it
    GLDevice.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLDevice.glGenTextures(1, &font.texture);
    GLDevice.glBindTexture(GL_TEXTURE_2D, font.texture);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    setFilters(GL_LINEAR, GL_LINEAR);
    GLDevice.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // 3. The texture each TrueType character is rendered into.
    std::vector<uint8_t> clear((size_t)OUT_TEXTURE_J_W * OUT_TEXTURE_J_H * 4, 0);
    GLDevice.glGenTextures(1, &outTextureJ);
    GLDevice.glBindTexture(GL_TEXTURE_2D, outTextureJ);
    GLDevice.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, OUT_TEXTURE_J_W, OUT_TEXTURE_J_H, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                          clear.data());
    // 4. The glyphs and advances.
    std::string dataPath = std::string(baseDirectory()) + "Content/Fonts/" + font.name + ".data";
    std::vector<uint8_t> data;
    if (!readWholeFile(dataPath.c_str(), data)) {
        free(texels);
        error("FILE Error: Can't open font:", picture); // the detail names the picture
        return;
    }
    if (const char* reason = fontReadData(data.data(), data.size())) {
        std::string detail = dataPath + ": " + reason;
        error("FILE Error: Bad font data:", detail.c_str());
    }
    // 5. Where a TrueType run stands so that its baseline meets the bitmap font's.
    ttfBaselineGap = bitmapBaseline(texels, tw, th) - (float)TTF_FontAscent(fontJ);
    free(texels);
}

void cleanupText()
{
    ttfBaselineGap = NAN;
    if (GLDevice.hasBasicGL) {
        if (font.texture)
            GLDevice.glDeleteTextures(1, &font.texture);
        if (outTextureJ)
            GLDevice.glDeleteTextures(1, &outTextureJ);
    }
    font.texture = 0;
    outTextureJ = 0;
    freeGlyphs();
    if (fontJ)
        TTF_CloseFont(fontJ);
    fontJ = nullptr;
    unmapFile(fontJMapping);
    fontJFile = nullptr;
    if (ttfStarted)
        TTF_Quit();
    ttfStarted = false;
}

void sizeText(int32_t, const char* text, float scale)
{
    if (!font.ready) {
        textSizeX = textSizeY = 0.0f;
        return;
    }
    textSizeY = (float)font.lineHeight * scale;
    textSizeX = text && *text ? walkText(text, 0.0f, 0.0f, scale, false) : 0.0f;
}

void renderText(int32_t, const char* text, uint32_t texture, float x, float y, float r, float g, float b, float a,
                float scale)
{
    if (!text || !*text || !font.ready)
        return;
    GLint mag = 0, min = 0;
    GLDevice.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
    GLDevice.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
    GLDevice.glPushMatrix();
    setFilters(GL_LINEAR, GL_LINEAR);
    GLDevice.glColor4f(r, g, b, a);
    walkText(text, x, y, scale, true);
    // The filters read from the texture bound on entry go onto the caller's texture: callers pass the texture
    // they had bound.
    GLDevice.glBindTexture(GL_TEXTURE_2D, texture);
    GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    setFilters(mag, min);
    GLDevice.glPopMatrix();
}

void renderSDLText(uint16_t character, float x, float y, float scale)
{
    if (!fontJ)
        return;
    Uint16 text[2] = {character, 0};
    SDL_Surface* s = TTF_RenderUNICODE_Blended(fontJ, text, WHITE);
    if (!s) {
        printf("ERROR cant create surface in TTF_RenderText\n");
        return;
    }
    if (usableSurface(s)) {
        // A character larger than the texture is drawn cut to it rather than not at all.
        int w = s->w < OUT_TEXTURE_J_W ? s->w : OUT_TEXTURE_J_W;
        int h = s->h < OUT_TEXTURE_J_H ? s->h : OUT_TEXTURE_J_H;
        GLDevice.glBindTexture(GL_TEXTURE_2D, outTextureJ);
        // The surface is white, so only its alpha counts: its bytes go up as they lie.
        uploadSurface(s, w, h, false);
        setFilters(GL_LINEAR, GL_LINEAR);
        addImagePart(OUT_TEXTURE_J_W, OUT_TEXTURE_J_H, 1.0f, 1.0f, (float)(w - 2), (float)(h - 2), x, y + ttfDrop(scale),
                     (float)w * scale, (float)h * scale);
    }
    SDL_FreeSurface(s);
}

void renderTextLmt(int32_t, const char* text, uint32_t texture, float x, float y, float r, float g, float b, float a,
                   float scale, float maxWidth)
{
    if (!text || !*text || !fontJ)
        return;
    SDL_Surface* s = TTF_RenderUTF8_Blended(fontJ, text, WHITE);
    if (!s)
        return;
    if (!usableSurface(s)) {
        SDL_FreeSurface(s);
        return;
    }
    // The surface's own size, not the measured one: the two need not agree.
    int w = s->w, h = s->h;
    GLuint name = 0;
    GLDevice.glGenTextures(1, &name);
    GLDevice.glBindTexture(GL_TEXTURE_2D, name);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    setFilters(GL_LINEAR, GL_LINEAR);
    uploadSurface(s, w, h, true);
    SDL_FreeSurface(s);

    float dh = std::trunc((float)h * scale);
    float dw = std::trunc(std::fmin(std::trunc((float)w * scale), maxWidth));
    float top = y + ttfDrop(scale);
    GLDevice.glPushMatrix();
    GLDevice.glColor4f(r, g, b, a);
    GLDevice.glBegin(GL_QUADS);
    GLDevice.glTexCoord2f(0.0f, 0.0f);
    GLDevice.glVertex2f(x, top);
    GLDevice.glTexCoord2f(0.0f, 1.0f);
    GLDevice.glVertex2f(x, top + dh);
    GLDevice.glTexCoord2f(1.0f, 1.0f);
    GLDevice.glVertex2f(x + dw, top + dh);
    GLDevice.glTexCoord2f(1.0f, 0.0f);
    GLDevice.glVertex2f(x + dw, top);
    GLDevice.glEnd();
    GLDevice.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    GLDevice.glPopMatrix();
    GLDevice.glBindTexture(GL_TEXTURE_2D, texture);
    GLDevice.glDeleteTextures(1, &name);
}
