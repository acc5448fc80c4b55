// Levels authored as text (tools/levels/*.txt): one character per tile or object, turned into the map, object
// and label data the writers take. The legend is in tools/levels/README.md.
#pragma once

#include "content/writers.h"

#include <string>
#include <vector>

struct LevelData {
    std::string name;  // the `name` line: the level's name as the README's table gives it
    std::string theme; // the `theme` line: the backdrop it is drawn in (meadow, caves, ...; content/backdrop.h)
    int32_t width = 0, height = 0;
    std::vector<uint8_t> logical, graphical; // width x height, row-major
    std::vector<ObjectRecord> objects;
    std::vector<LabelRecord> labels;
    int32_t padLeft = 0; // rock columns left of the authored map
};

// Solid rock added around every authored map, so that the camera and its look-around never leave the map:
// the camera shows about 55 x 31 tiles and looks up to 600 units sideways and 320 up or down beyond that.
constexpr int LEVEL_PAD_LEFT = 46, LEVEL_PAD_RIGHT = 47, LEVEL_PAD_TOP = 28, LEVEL_PAD_BOTTOM = 24;
constexpr int LEVEL_MIN_WIDTH = 128, LEVEL_MIN_HEIGHT = 72;
// A `room` (a lesson's) is framed for the camera instead: its map starts as far left of the room as puts the
// room's middle half a view (1706.67 units) from the map's left edge, where the camera stops.
constexpr float LEVEL_VIEW_HALF_WIDTH = 853.3333f;

// Graphical tile pictures the builder uses. Clean pictures lie up to 200 and a stain moves a picture 100 on, so
// stainable rock lies in 157..200: its stains are 257, 357 and 457, and a floor stained once kicks up blood.
constexpr uint8_t TILE_PICTURE_ROCK_EDGE = 157; // solid rock next to open space
constexpr uint8_t TILE_PICTURE_ICE = 158;
constexpr uint8_t TILE_PICTURE_ROCK = 159;         // solid rock inside
constexpr uint8_t TILE_PICTURE_FLOOR_SPIKES = 101; // spikes on the lower half, the tile above a floor
constexpr uint8_t TILE_PICTURE_CEILING_SPIKES = 115;

// Parses the text; on failure returns false with the reason, naming the line.
bool parseLevelText(const std::string& text, LevelData& level, std::string& error);
bool loadLevelFile(const std::string& path, LevelData& level, std::string& error);
