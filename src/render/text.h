// Text drawing: ASCII from the bitmap font, every other character through the TrueType font.
#pragma once
#include <SDL2/SDL_ttf.h>

#include <cstdint>

// The bitmap font: an atlas picture, each glyph's rectangle in it and a table of pair advances. A byte value is
// the glyph's index; an ASCII code not below the glyph count reads as glyph 0.
struct BitmapFont {
    char name[256];
    uint32_t texture;                // the atlas
    int32_t imageWidth, imageHeight; // the atlas picture's size in texels; the texture coordinates divide by it
    int32_t count;                   // N glyphs
    int32_t lineHeight;              // atlas texels
    float (*rects)[4];               // N x (x, y, width, height) in atlas texels; x below 0: no picture
    int32_t* advanceRows;            // N: each glyph's row of the advance table
    int32_t rowCount;                // M
    float* advances;                 // M x N: from a glyph of row r to the start of the next character c, at r x N + c
    float spacing;                   // added to every table advance
    int32_t ready;                   // the data file was read and checked; without it the text functions do nothing
};
extern BitmapFont font;

extern TTF_Font* fontJ;      // "GL-AntiquePlus.ttf" at 26 points, from memory
extern void* fontJFile;      // the font file's bytes, kept as long as the font is open
extern uint32_t outTextureJ; // 50 x 44 RGBA: each non-ASCII character is rendered into it before it is drawn
enum : int { OUT_TEXTURE_J_W = 50, OUT_TEXTURE_J_H = 44 };
extern float textSizeX, textSizeY; // the last sizeText

// The fonts and their textures; a font that cannot be read is a fatal error.
void initText();
// Asks for its start-up pictures to be decoded ahead (renderPrefetchImage).
void prefetchText();
void cleanupText();
// The width renderText would cover into textSizeX, the line height x scale into textSizeY.
void sizeText(int32_t fontIndex, const char* text, float scale);
// Draws UTF-8 text with its top-left corner at (x, y) in virtual-screen units; afterwards the texture is bound,
// the colour is opaque white, and that texture's filters are those the bound texture had on entry.
void renderText(int32_t fontIndex, const char* text, uint32_t texture, float x, float y, float r, float g, float b,
                float a, float scale);
// Draws the whole text from one TrueType rendering, squeezed to at most maxWidth units wide.
void renderTextLmt(int32_t fontIndex, const char* text, uint32_t texture, float x, float y, float r, float g, float b,
                   float a, float scale, float maxWidth);
// Draws one UCS-2 character with the TrueType font at (x, y + 6).
void renderSDLText(uint16_t character, float x, float y, float scale);
// The UCS-2 code of the character starting at the byte: two- and three-byte characters decoded, an ASCII byte
// itself, any other byte 65535.
uint16_t convertUTF8ToC(const char* bytes);
// Reads the font data file's bytes into font, checked against the atlas size: the counts, the advance rows and
// the rectangles. Null when good, else the reason, and the font is left not ready.
const char* fontReadData(const uint8_t* data, size_t size);
