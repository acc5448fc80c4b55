// The level title cards (scr_start_lv%d): for each level a page of the book with where it stands in the tale,
// its name, a plate of its theme and the line that opens it. Novice play and the lessons show the same cards
// (the lessons none), so there is one card per level.
#include "content/art.h"

#include "content/scenes.h"
#include "content/texts.h"
#include "content/typeset.h"

namespace {

constexpr int PAGE_W = 1280, PAGE_H = 720;

} // namespace

Picture titleCardArt(int level)
{
    Canvas c = makeCanvas(PAGE_W, PAGE_H);
    drawLevelPaper(c, {0, 0, PAGE_W, PAGE_H}, level, 2200u + uint32_t(level), 0.2f);
    drawPageBorder(c, level, true);
    inkRule(c, 640.0f, 196.0f, 360.0f, levelLook(level).secondary, 2300u + uint32_t(level));
    drawLevelScene(c, level, {230, 216, 820, 376}, 2400u + 37u * uint32_t(level));
    return canvasPicture(c);
}

Picture titleCardPicture(const Picture& art, int level, int language)
{
    Canvas c = pictureCanvas(art);
    const LevelLook look = levelLook(level);
    TextStyle heading;
    heading.face = FACE_BOOK_ITALIC;
    heading.size = 30.0f;
    heading.colour = look.secondary;
    setText(c, {240, 52, 800, 44}, levelHeading(level, language), language, heading);
    TextStyle name;
    name.size = language == 1 ? 72.0f : 84.0f;
    name.colour = look.ink;
    setText(c, {140, 92, 1000, 96}, text(levelKey("name", level).c_str(), language), language, name);
    TextStyle caption;
    caption.face = FACE_BOOK_ITALIC;
    caption.size = language == 1 ? 24.0f : 27.0f;
    caption.minSize = 18.0f;
    caption.colour = look.ink;
    caption.wrap = true;
    setBalanced(c, {200, 604, 880, 74}, text(levelKey("caption", level).c_str(), language), language, caption);
    return canvasPicture(c);
}
