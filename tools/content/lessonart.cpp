// The tutorial sheet (tutorial.png): the intro and summary pages, the message panels a lesson shows (with the
// places left clear where the overlay sets the player's own keys or buttons), the lessons' title cards, and the
// control glyphs: the key caps of the options atlas, pad buttons and the stick.
#include "content/art.h"

#include "content/inkscenes.h"
#include "content/keyart.h"
#include "content/style.h"
#include "content/texts.h"
#include "content/typeset.h"
#include "tutorial/tutorialatlas.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t LESSON_SEED = 4401;

std::string panelKey(int panel, const char* part) { return "lessons.panel" + std::to_string(panel) + part; }

// Splits a text at a separator.
std::vector<std::string> split(const std::string& s, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = s.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(s.substr(start, at - start));
    parts.push_back(s.substr(start));
    return parts;
}

std::string trimmed(const std::string& s)
{
    const size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

TextStyle lineStyle(float size, TextAlign align = ALIGN_CENTRE, Face face = FACE_BOOK, uint32_t colour = INK)
{
    TextStyle t;
    t.face = face;
    t.size = size;
    t.minSize = 16.0f;
    t.align = align;
    t.colour = colour;
    return t;
}

// A panel's card; the panels that name controls have a single frame, to leave their lines more room.
void card(Canvas& c, AtlasRect r, uint32_t seed, bool plain = false)
{
    PanelLook look;
    look.border = 2.4f;
    look.corners = !plain;
    look.inner = !plain;
    quietPanel(c, r, seed, look);
}

// The intro page and the summary pages: a heading and what the lesson taught; the bottom right corner is left
// for the pulsing confirm glyph.
void pagePanel(Canvas& c, AtlasRect r, int page, int language)
{
    card(c, r, LESSON_SEED + uint32_t(page));
    const std::string head = "lessons.page" + std::to_string(page) + "_head";
    TextStyle h = lineStyle(language == 1 ? 32.0f : 38.0f, ALIGN_LEFT, FACE_BOOK, page == 0 ? INK : INK_RED);
    setText(c, {r.x + 34, r.y + 16, r.w - 120, 48}, text(head.c_str(), language), language, h);
    TextStyle body = lineStyle(language == 1 ? 24.0f : 27.0f, ALIGN_LEFT);
    body.valign = VALIGN_TOP;
    body.wrap = true;
    body.lineSpacing = 1.05f;
    setText(c, {r.x + 34, r.y + 68, r.w - 110, r.h - 96}, text(("lessons.page" + std::to_string(page)).c_str(), language),
            language, body);
}

// A message panel without glyphs: its line, and a smaller second line under it when it has one.
void messagePanel(Canvas& c, AtlasRect r, int panel, int language)
{
    card(c, r, LESSON_SEED + 100 + uint32_t(panel));
    const bool cheer = panel == 24 || panel == 25;
    const std::vector<std::string> lines = split(text(panelKey(panel, "").c_str(), language), '|');
    TextStyle big = lineStyle(cheer ? 46.0f : 32.0f, ALIGN_CENTRE, FACE_BOOK, cheer ? INK_RED : INK);
    const AtlasRect inner = {r.x + 20, r.y + 12, r.w - 40, r.h - 24};
    if (lines.size() < 2) {
        setText(c, inner, lines[0], language, big);
        return;
    }
    setText(c, {inner.x, inner.y + 8, inner.w, 56}, lines[0], language, big);
    setText(c, {inner.x, inner.y + 66, inner.w, 40}, lines[1], language,
            lineStyle(25.0f, ALIGN_CENTRE, FACE_BOOK_ITALIC, SEPIA));
}

// A panel that names controls: each line of its words that holds glyphs ('@') is set round the glyphs of one
// row of the panel's glyph places, the text before a glyph ending at it and the text after starting after it; the
// lines before the glyphs' rows go above them, the lines after below.
void glyphPanel(Canvas& c, AtlasRect r, const TutorialPanelGlyphs& g, int language)
{
    card(c, r, LESSON_SEED + 200 + uint32_t(g.panel), true);
    const int G = TUTORIAL_GLYPH_SIZE, margin = 16, gap = 6;
    // The glyphs' rows, top to bottom, each from left to right.
    std::vector<std::vector<TutorialGlyphPlace>> rows;
    for (int k = 0; k < g.count; k++) {
        const TutorialGlyphPlace& p = g.glyphs[language][k];
        auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return std::abs(r[0].y - p.y) <= 20; });
        if (row == rows.end())
            rows.push_back({p});
        else
            row->push_back(p);
    }
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a[0].y < b[0].y; });
    for (auto& row : rows)
        std::sort(row.begin(), row.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    const int top = rows.empty() ? 0 : int(rows.front()[0].y), bottom = rows.empty() ? 0 : int(rows.back()[0].y) + G;

    const float size = language == 1 ? 25.0f : 26.0f;
    std::vector<std::string> above, below;
    size_t next = 0;
    for (const std::string& line : split(text(panelKey(g.panel, "").c_str(), language), '|')) {
        const std::vector<std::string> pieces = split(line, '@');
        if (pieces.size() == 1) {
            (next == 0 ? above : below).push_back(line);
            continue;
        }
        if (next >= rows.size() || pieces.size() != rows[next].size() + 1)
            continue; // words that do not match the glyphs' places are not set
        const std::vector<TutorialGlyphPlace>& row = rows[next++];
        const int y = int(row[0].y);
        for (size_t k = 0; k < pieces.size(); k++) {
            const std::string piece = trimmed(pieces[k]);
            const int left = k == 0 ? margin : int(row[k - 1].x) + G + gap;
            const int right = k == row.size() ? r.w - margin : int(row[k].x) - gap;
            if (piece.empty() || right - left < 20)
                continue;
            const TextAlign align = k == 0 ? ALIGN_RIGHT : k == row.size() ? ALIGN_LEFT : ALIGN_CENTRE;
            setText(c, {r.x + left, r.y + y, right - left, G}, piece, language, lineStyle(size, align));
        }
    }
    if (!above.empty() && top - 8 >= 26)
        setText(c, {r.x + margin, r.y + 6, r.w - 2 * margin, top - 8}, above[0], language,
                lineStyle(24.0f, ALIGN_CENTRE, FACE_BOOK_ITALIC, SEPIA));
    if (!below.empty() && r.h - bottom - 12 >= 24)
        setText(c, {r.x + margin, r.y + bottom, r.w - 2 * margin, r.h - bottom - 12}, below[0], language,
                lineStyle(23.0f, ALIGN_CENTRE, FACE_BOOK_ITALIC, SEPIA));
}

// A lesson's title card: its number and its name.
void titleCard(Canvas& c, AtlasRect r, int lesson, int language)
{
    card(c, r, LESSON_SEED + 300 + uint32_t(lesson));
    const std::string number = std::string(text("lessons.lesson", language)) + " " + std::to_string(lesson + 1);
    setText(c, {r.x + 18, r.y + 14, r.w - 36, 34}, number, language, lineStyle(24.0f, ALIGN_CENTRE, FACE_BOOK_ITALIC, SEPIA));
    inkRule(c, float(r.x + r.w / 2), float(r.y + 54), float(r.w - 90), SEPIA, LESSON_SEED + 320 + uint32_t(lesson));
    setText(c, {r.x + 14, r.y + 60, r.w - 28, r.h - 74}, text(("lessons.name" + std::to_string(lesson)).c_str(), language),
            language, lineStyle(language == 1 ? 34.0f : 40.0f));
}

// Glyph cell i: cells 0 to 60 are the key caps (the same tiles as the options atlas), 61 to 66 the pad's face
// buttons and shoulders, 67 to 69 the stick pushed down, up and to the side.
void glyphCell(Canvas& c, AtlasRect r, int i)
{
    if (i < KEY_TILES) {
        drawKeyTile(c, i, r);
        return;
    }
    static const int PAD[6] = {0, 1, 2, 3, 4, 5}; // south, east, west, north, the shoulders
    if (i < 67) {
        drawPadButton(c, 0, PAD[i - KEY_TILES], r);
        return;
    }
    static const int STICK[3] = {1, 0, 2};
    drawStick(c, STICK[i - 67], r);
}

const TutorialPanelGlyphs* glyphsOf(int panel)
{
    for (const TutorialPanelGlyphs& g : TUTORIAL_PANEL_GLYPHS)
        if (g.panel == panel)
            return &g;
    return nullptr;
}

} // namespace

Picture tutorialSheetPicture(int language)
{
    Canvas c = makeCanvas(1917, 2747);
    for (int i = 0; i < TUTORIAL_PANELS; i++) {
        const AtlasRect r = tutorialPanelRect(i);
        if (i < 14)
            pagePanel(c, r, i, language);
        else if (const TutorialPanelGlyphs* g = glyphsOf(i))
            glyphPanel(c, r, *g, language);
        else
            messagePanel(c, r, i, language);
    }
    for (int i = 0; i < TUTORIAL_TITLES; i++)
        titleCard(c, tutorialTitleRect(i), i, language);
    for (int i = 0; i < TUTORIAL_GLYPHS; i++)
        glyphCell(c, tutorialGlyphRect(i), i);
    return canvasPicture(c);
}
