// Type for the builder's pictures: Pango over a private fontconfig configuration that knows only the font files
// named here (no font of the machine can slip in), with fixed hinting and antialiasing, so that a text sets the
// same way wherever the builder runs. Every text set is recorded on its canvas.
#pragma once

#include "content/style.h"

#include <pango/pango.h>

#include <mutex>
#include <string>
#include <vector>

enum Face {
    FACE_BOOK,        // EB Garamond: titles and text
    FACE_BOOK_ITALIC, // EB Garamond italic: captions, asides
    FACE_BOOK_BOLD,   // EB Garamond bold: words that must stand out (it holds ASCII only, old-style figures)
    FACE_FIGURES,     // DejaVu Sans: small figures and digits
};
// Language 1 (Japanese) sets every book face in IPAex Mincho; figures stay DejaVu Sans.

enum TextAlign { ALIGN_LEFT, ALIGN_CENTRE, ALIGN_RIGHT };
enum TextVAlign { VALIGN_TOP, VALIGN_MIDDLE, VALIGN_BOTTOM };

struct TextStyle {
    Face face = FACE_BOOK;
    float size = 32.0f;    // the largest type size, texels (the em)
    float minSize = 16.0f; // the smallest it may shrink to so that it fits
    uint32_t colour = INK;
    TextAlign align = ALIGN_CENTRE;
    TextVAlign valign = VALIGN_MIDDLE; // the lines' own height is centred, so one-line labels share a baseline
    bool wrap = false;                 // may break into lines (between words; Japanese between characters)
    float lineSpacing = 1.0f;          // times the face's line height
    bool proportional = false;         // Japanese kana at their own widths (palt), for a word in a narrow box
};

// What a text was set as.
struct TextSet {
    float size = 0;              // the type size used
    AtlasRect ink{0, 0, 0, 0};   // where its ink lies, texels of the canvas
    int lines = 0;
    bool fits = false;           // false: it did not fit even at minSize and was clipped to the box
};

// Sets UTF-8 text (either language) into the box: the largest size up to style.size at which it fits, aligned
// as asked, clipped to the box; records it on the canvas.
TextSet setText(Canvas& canvas, AtlasRect box, const std::string& text, int language, const TextStyle& style);
// What setText would set, drawing nothing.
TextSet measureText(AtlasRect box, const std::string& text, int language, const TextStyle& style);

// A Pango layout of one face at a size, from this thread's private context (unref it when done): for setting
// type glyph by glyph, under holdType.
PangoLayout* faceLayout(Face face, int language, float size);

// Type is set one thread at a time. Every thread's font map shares the font caches beneath it, and two threads
// setting type at once can take their locks in opposite orders and wait on each other for good. Hold this over
// every use of a layout from faceLayout; setText and measureText hold it themselves.
std::unique_lock<std::recursive_mutex> holdType();

// The font files type is set in, each with its licence file.
struct FontFile {
    const char* name; // what it is for
    const char* path;
    const char* licence;
};
const std::vector<FontFile>& fontFiles();
// True when every font file loaded into the private configuration; else false with the first that did not.
bool typeReady(std::string& error);
