// The levels as the pictures show them: each level's look (its paper and inks: the inkwell and the fair are
// dark pages), a drawing of its theme at any size, the picture after the last chapter of a part, the small
// pictures of the parts, and the words that name a level and place it in the tale.
#pragma once

#include "content/style.h"
#include "content/typeset.h"

#include <string>

constexpr int FIRST_LEVEL = 1, LAST_STORY_LEVEL = 11, LAST_LEVEL = 16;

struct LevelLook {
    uint32_t paper;     // the page
    uint32_t ink;       // lines and text
    uint32_t secondary; // hatching, captions, rules
    uint32_t accent;    // the one strong colour
    bool dark;          // pale ink on a dark page
};
// The look of a level's pages; any level but 12, 13 and 14 has the normal look.
LevelLook levelLook(int level);

// A page of the level's paper over r: the normal paper, or a dark page darkened toward its edges.
void drawLevelPaper(Canvas& c, AtlasRect r, int level, uint32_t seed, float grain = 1.0f);
// The level's theme as a framed plate filling r (the girl in it where she belongs).
void drawLevelScene(Canvas& c, int level, AtlasRect r, uint32_t seed);
// The picture after the last chapter of a part (levels 1, 4, 7, 10 and 11): where she goes next.
void drawStoryScene(Canvas& c, int level, AtlasRect r, uint32_t seed);
// The small picture of a part of the tale (1 to 4), tall and narrow, for the contents page.
void drawPartVignette(Canvas& c, int part, AtlasRect r, uint32_t seed);
// A lesson: the girl and a straw dummy on the practice ground.
void drawLessonScene(Canvas& c, AtlasRect r, uint32_t seed);

// The ruled border of a whole page with its corner ornaments; promptCorner leaves the bottom-right corner, where
// the accept prompt pulses, plain.
void drawPageBorder(Canvas& c, int level, bool promptCorner);

// The part of the tale a story level belongs to (1 to 5), 0 for a bonus level.
int levelPart(int level);
// "levels.<stem><level>", the key of a level's own text.
std::string levelKey(const char* stem, int level);
// Where the level stands in the tale: "Part Two · Chapter II", "Appendix A".
std::string levelHeading(int level, int language);
// The key of a level's chapter within its part ("levels.chapter2", "levels.finale", "levels.appendix12").
std::string chapterKey(int level);

// How far below the top of its line the baseline of a face lies at a size.
float baselineOffset(Face face, int language, float size);
// Sets one line of text with its baseline at `baseline`, in a box from x, `width` wide.
TextSet setOnBaseline(Canvas& c, int x, float baseline, int width, const std::string& text, int language,
                      const TextStyle& style);
// Sets wrapping text as setText does, its lines evened out: the box narrowed about its middle as far as the text
// keeps its size and its number of lines, so no line ends with a word or two alone.
TextSet setBalanced(Canvas& c, AtlasRect box, const std::string& text, int language, const TextStyle& style);
