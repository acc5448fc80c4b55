// The levels' backdrops: each level's layers of distance in its theme, as the parallax files and pictures hold
// them, and the same scene drawn whole and finer for the gallery's plates.
#pragma once

#include "content/style.h"
#include "content/writers.h"

#include <string>
#include <vector>

// The rectangles every level's picture shares: the sky, three bands of distance, hanging things, mist, small
// motifs and glows.
std::vector<ParallaxRectRecord> backdropRects();

struct Backdrop {
    std::vector<ParallaxElementRecord> elements; // back to front
    Picture picture;
};
// The themes a backdrop is drawn in. Each level's own theme has its number (the meadow is level 1's, the last
// page level 16's) and the lessons' study is 0; a level file's `theme` line names one by its word.
enum BackdropTheme {
    THEME_STUDY,
    THEME_MEADOW,
    THEME_CAVES,
    THEME_FOREST,
    THEME_MILL,
    THEME_CLOCKWORK,
    THEME_MARSH,
    THEME_FORT,
    THEME_MINE,
    THEME_CHAPEL,
    THEME_TOWER,
    THEME_HEART,
    THEME_INKWELL,
    THEME_LANTERN_FAIR,
    THEME_MARGINS,
    THEME_BINDERY,
    THEME_LAST_PAGE,
    BACKDROP_THEMES
};
// The word a level file names the theme by ("meadow", "caves", ... "last-page").
const char* backdropThemeWord(int theme);
// The theme level 0 to 16 is drawn in: the one its level file's `theme` word names, its own when the file names
// none; -1 when the word names no theme.
int levelBackdropTheme(int level, const std::string& word);

// Level 0 (the lessons) to 16 drawn in `theme`; `simple` the lighter set for the low-effect setting (levels 1 to
// 16). The level's number varies the drawing, so two levels of one theme are not the same picture.
Backdrop levelBackdrop(int level, int theme, bool simple);

// A theme's backdrop as it stands behind the girl when its own level starts, drawn over the canvas `scale` times
// as fine as the game's picture (3 draws one texel a screen pixel) and shifted `shift` screen units to the left,
// as though the camera had moved on.
void drawBackdropScene(Canvas& c, int theme, float scale, float shift);

// A pointed arch from the middle of its sill, `w` wide and `h` high: a window, a door, a vault.
std::vector<Point> archPoints(Point sill, float w, float h);
