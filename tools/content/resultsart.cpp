// The results pages (scr_end_lv%d and, after the last chapter of a part, scr_end_b_lv%d) and the rank letters
// (ranks%d). A results page is a ledger: the labels of the six figures and of the total stand where the game
// writes the figures themselves; the rank, the badges and the leaderboard prompt have the paper to themselves,
// and a plate of the level fills the right-hand side.
#include "content/art.h"

#include "content/scenes.h"
#include "content/texts.h"
#include "content/typeset.h"
#include "frontend/menuatlas.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int PAGE_W = 1280, PAGE_H = 720;

// Where the game writes the six figures (their lines' tops), the total (right-aligned, a fifth larger) and the
// rank; the labels end a little before the figures begin.
struct Figure {
    const char* key;
    int y;
};
constexpr Figure FIGURES[6] = {{"results.time", 217},  {"results.deaths", 255}, {"results.kills", 293},
                               {"results.checkpoints", 331}, {"results.pages", 369}, {"results.combo", 407}};
constexpr int FIGURE_X = 365, LABEL_RIGHT = 345, LABEL_LEFT = 96;
constexpr float FIGURE_BASELINE = 22.0f; // below a figure line's top, where the game's type stands
constexpr int TOTAL_Y = 458, TOTAL_RIGHT = 675;
constexpr float TOTAL_BASELINE = 26.5f;
constexpr AtlasRect PLATE = {792, 204, 440, 350};
constexpr AtlasRect PLATE_CAPTION = {792, 562, 440, 70};

uint32_t pageSeed(int level) { return 3100u + uint32_t(level); }

} // namespace

Picture endPageArt(int level, bool second)
{
    Canvas c = makeCanvas(PAGE_W, PAGE_H);
    const LevelLook look = levelLook(level);
    drawLevelPaper(c, {0, 0, PAGE_W, PAGE_H}, level, pageSeed(level), 0.2f);
    drawPageBorder(c, level, true);
    inkRule(c, 640.0f, 186.0f, 420.0f, look.secondary, 3200u + uint32_t(level));
    // The ledger's lines under each figure, and the double rule of the sum above the total.
    for (const Figure& f : FIGURES)
        inkLine(c, {float(LABEL_LEFT), f.y + FIGURE_BASELINE + 9.0f}, {712.0f, f.y + FIGURE_BASELINE + 9.0f},
                Pen{colourAlpha(look.secondary, 110), 1.0f, 0.2f, 0.3f, false, 3300u + uint32_t(f.y)});
    for (float y : {447.0f, 452.0f})
        inkLine(c, {float(FIGURE_X - 6), y}, {float(TOTAL_RIGHT + 14), y}, Pen{look.ink, 1.6f, 0.2f, 0.3f, false, 3400u + uint32_t(y)});
    if (second)
        drawStoryScene(c, level, PLATE, 3500u + 13u * uint32_t(level));
    else
        drawLevelScene(c, level, PLATE, 3600u + 13u * uint32_t(level));
    return canvasPicture(c);
}

Picture endPagePicture(const Picture& art, int level, int language, bool second)
{
    Canvas c = pictureCanvas(art);
    const LevelLook look = levelLook(level);
    TextStyle heading;
    heading.face = FACE_BOOK_ITALIC;
    heading.size = 26.0f;
    heading.colour = look.secondary;
    setText(c, {240, 44, 800, 38}, levelHeading(level, language), language, heading);
    TextStyle name;
    name.size = language == 1 ? 48.0f : 56.0f;
    name.colour = look.ink;
    setText(c, {190, 80, 900, 70}, text(levelKey("name", level).c_str(), language), language, name);
    TextStyle done;
    done.face = FACE_BOOK_ITALIC;
    done.size = 22.0f;
    done.colour = look.secondary;
    setText(c, {390, 146, 500, 32}, text("results.heading", language), language, done);

    // The labels share one size, the largest at which the longest fits.
    TextStyle label;
    label.size = language == 1 ? 24.0f : 27.0f;
    label.minSize = 18.0f;
    label.colour = look.ink;
    label.align = ALIGN_RIGHT;
    label.valign = VALIGN_TOP;
    for (const Figure& f : FIGURES)
        label.size = std::min(label.size, measureText({0, 0, LABEL_RIGHT - LABEL_LEFT, 60}, text(f.key, language), language, label).size);
    for (const Figure& f : FIGURES)
        setOnBaseline(c, LABEL_LEFT, f.y + FIGURE_BASELINE, LABEL_RIGHT - LABEL_LEFT, text(f.key, language), language, label);
    TextStyle total = label;
    total.face = FACE_BOOK_BOLD;
    total.size = language == 1 ? 28.0f : 32.0f;
    setOnBaseline(c, LABEL_LEFT, TOTAL_Y + TOTAL_BASELINE, LABEL_RIGHT - LABEL_LEFT, text("results.total", language), language,
                  total);

    TextStyle caption;
    caption.face = FACE_BOOK_ITALIC;
    caption.size = 22.0f;
    caption.minSize = 17.0f;
    caption.colour = look.ink;
    caption.wrap = true;
    caption.valign = VALIGN_TOP;
    const std::string line = second ? "results.after" + std::to_string(level) : levelKey("caption", level);
    setBalanced(c, PLATE_CAPTION, text(line.c_str(), language), language, caption);
    return canvasPicture(c);
}

// ---- the rank letters ----

namespace {

constexpr int RANK_W = 437, RANK_H = 645;
const char* const RANK_LETTERS[RANKS] = {"S", "A", "B", "C", "D"};

// "Rank" beside the letter, set on the letter's baseline.
void rankWord(Canvas& c, AtlasRect row, int language, uint32_t colour, Face face)
{
    TextStyle s;
    s.face = face;
    s.size = 30.0f;
    s.colour = colour;
    s.align = ALIGN_RIGHT;
    setOnBaseline(c, row.x, row.y + 96.0f, 118, text("results.rank", language), language, s);
}

TextSet rankLetter(Canvas& c, AtlasRect box, const char* letter, uint32_t colour, Face face, float size)
{
    TextStyle s;
    s.face = face;
    s.size = size;
    s.minSize = 40.0f;
    s.colour = colour;
    return setText(c, box, letter, 0, s);
}

// The normal set: a red letter stamped inside a hand-drawn ring.
void stampedRank(Canvas& c, AtlasRect row, int r, int language)
{
    rankWord(c, row, language, SEPIA, FACE_BOOK_ITALIC);
    const Point centre = {row.x + 194.0f, row.y + 64.0f};
    inkStroke(c, circlePoints(centre, 58.0f), Pen{INK_RED, 4.0f, 0.4f, 1.2f, false, 4100u + uint32_t(r)}, true);
    inkStroke(c, circlePoints(centre, 51.0f), Pen{colourAlpha(INK_RED, 200), 1.5f, 0.3f, 0.8f, false, 4110u + uint32_t(r)}, true);
    rankLetter(c, {row.x + 144, row.y + 14, 100, 100}, RANK_LETTERS[r], INK_RED, FACE_BOOK_BOLD, 96.0f);
    inkSplatter(c, {centre.x + 62.0f, centre.y - 42.0f}, 5.0f, INK_RED, 4120u + uint32_t(r));
}

// The inkwell: a pale letter on the black page, dripping.
void inkwellRank(Canvas& c, AtlasRect row, int r, int language)
{
    const LevelLook look = levelLook(12);
    rankWord(c, row, language, look.secondary, FACE_BOOK_ITALIC);
    TextSet set = rankLetter(c, {row.x + 140, row.y + 8, 110, 104}, RANK_LETTERS[r], look.ink, FACE_BOOK_BOLD, 100.0f);
    InkRandom rnd = inkRandom(4200u + uint32_t(r));
    for (int k = 0; k < 3; k++) {
        float x = set.ink.x + set.ink.w * randomRange(rnd, 0.2f, 0.8f), y = float(set.ink.y + set.ink.h - 2);
        float len = randomRange(rnd, 8.0f, 16.0f);
        inkFill(c, limbPoints({x, y}, {x, y + len * 0.4f}, {x + 0.5f, y + len * 0.7f}, {x, y + len}, 4.0f, 3.0f), look.ink);
        inkFill(c, circlePoints({x, y + len + 2.5f}, 3.0f), look.ink);
    }
}

// The fair: the letter written on a lit paper lantern.
void lanternRank(Canvas& c, AtlasRect row, int r, int language)
{
    const LevelLook look = levelLook(13);
    rankWord(c, row, language, look.ink, FACE_BOOK_ITALIC);
    const Point centre = {row.x + 194.0f, row.y + 66.0f};
    inkFill(c, circlePoints(centre, 62.0f), colourAlpha(look.accent, 50));
    std::vector<Point> body = ellipsePoints(centre, 48.0f, 54.0f);
    inkFill(c, body, 0xf6c36aff);
    inkFill(c, ellipsePoints(centre, 34.0f, 46.0f), 0xfad596ff);
    for (float k : {-0.6f, 0.6f})
        inkStroke(c, bezierPoints({centre.x + k * 20, centre.y - 52}, {centre.x + k * 62, centre.y - 20}, {centre.x + k * 62, centre.y + 20},
                                  {centre.x + k * 20, centre.y + 52}),
                  Pen{0x9a5a1cff, 1.4f, 0.2f, 0.3f, false, 4300u + uint32_t(r)});
    inkFill(c, rectPoints({int(centre.x - 18), row.y + 4, 36, 10}), 0x2a2320ffu);
    inkFill(c, rectPoints({int(centre.x - 18), row.y + 116, 36, 10}), 0x2a2320ffu);
    rankLetter(c, {row.x + 156, row.y + 26, 76, 80}, RANK_LETTERS[r], 0x3a1206ffu, FACE_BOOK_BOLD, 74.0f);
}

// The margins: the letter written large in red pen and ringed twice, as a teacher marks a page.
void marginRank(Canvas& c, AtlasRect row, int r, int language)
{
    const LevelLook look = levelLook(14);
    rankWord(c, row, language, look.ink, FACE_BOOK_ITALIC);
    const Point centre = {row.x + 196.0f, row.y + 64.0f};
    for (int k = 0; k < 2; k++)
        inkStroke(c, ellipsePoints({centre.x + 3.0f * float(k), centre.y - 2.0f * float(k)}, 62.0f - 4.0f * float(k), 54.0f, -0.2f + 0.1f * float(k)),
                  Pen{look.accent, 2.4f, 0.5f, 1.6f, false, 4400u + uint32_t(r * 2 + k)}, true);
    rankLetter(c, {row.x + 146, row.y + 14, 100, 100}, RANK_LETTERS[r], look.accent, FACE_BOOK_ITALIC, 100.0f);
    inkLine(c, {centre.x - 40, centre.y + 58}, {centre.x + 60, centre.y + 50}, Pen{look.accent, 2.0f, 0.4f, 0.6f, true, 4410u + uint32_t(r)});
}

} // namespace

Picture ranksPicture(int set, int language)
{
    Canvas c = makeCanvas(RANK_W, RANK_H);
    for (int r = 0; r < RANKS; r++) {
        const AtlasRect row = rankLetterRect(r);
        switch (set) {
        case 12:
            inkwellRank(c, row, r, language);
            break;
        case 13:
            lanternRank(c, row, r, language);
            break;
        case 14:
            marginRank(c, row, r, language);
            break;
        default:
            stampedRank(c, row, r, language);
            break;
        }
    }
    return canvasPicture(c);
}
