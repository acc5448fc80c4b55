// Rectangles of the tutorial sheet (tutorial.png): message panels, lesson title panels and control glyphs.
#pragma once

#include "render/atlasrect.h"

constexpr int TUTORIAL_PANELS = 42;
constexpr int TUTORIAL_TITLES = 11;
constexpr int TUTORIAL_GLYPHS = 70;

constexpr AtlasRect tutorialPanelRect(int i)
{
    return i < 14 ? AtlasRect{0, 180 * i, 989, 180}
        : i < 32  ? AtlasRect{989, 140 * (i - 14), 464, 140}
                  : AtlasRect{1453, 140 * (i - 32), 464, 140};
}
constexpr AtlasRect tutorialTitleRect(int i)
{
    return i < 7 ? AtlasRect{273 * i, 2520, 273, 131} : AtlasRect{1453, 2389 - 131 * (i - 7), 273, 131};
}
constexpr AtlasRect tutorialGlyphRect(int i)
{
    return i < 38 ? AtlasRect{48 * i, 2651, 48, 48} : AtlasRect{48 * (i - 38), 2699, 48, 48};
}
