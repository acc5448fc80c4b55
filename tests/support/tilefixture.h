// Tile maps drawn as text and sprite frame tables held in memory, for the tests of the tile map, the
// movement primitives, tile collision and placement.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "render/frames.h"

// One character per tile, rows from the top:
//   '.' empty  '#' solid  '~' ice  ':' invisible
//   spikes (kind TILE_SPIKE, with a picture that gives the direction):
//   'D' DD 101  'L' LL 108  'U' UU 115  'R' RR 122  'a' DDLL 129  'b' UULL 130  'c' UURR 131  'd' DDRR 132
//   'e' DR 134  'f' DL 137  'g' UR 140  'h' UL 143
// Solid, ice and invisible tiles show picture 1; empty tiles picture 0.
struct TileArtLayers {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> logical, graphical;
};
TileArtLayers tileArtLayers(const std::vector<std::string>& rows);
// n rows of the same art.
inline std::vector<std::string> repeated(const char* row, int n) { return std::vector<std::string>((size_t)n, row); }
// Writes the art through the content builder's map writer; false when the rows are ragged or the file fails.
bool writeTileArtFile(const std::string& path, const std::vector<std::string>& rows);
// Writes the art under HOME and loads it as the current map; false when the loader reported an error.
bool loadTileArt(const std::vector<std::string>& rows);

// Points the content folder at HOME, so a test's own Content/ tree is read.
std::string useHomeAsContent();
// Writes the art as baseDirectory()/Content/Maps/<family><level>.bin.
bool writeLevelMap(const char* family, int level, const std::vector<std::string>& rows);

// A box with the same extent for both facings.
FrameBox frameBox(int32_t x0, int32_t x1, int32_t y0, int32_t y1);
// A box whose facing-right extent is the mirror of the facing-left one about x + 0.5 (left pair x0..x1, right
// pair -x1..-x0).
FrameBox mirroredBox(int32_t x0, int32_t x1, int32_t y0, int32_t y1);
// A box the frame does not have.
FrameBox absentBox();
// A frame with a body box only (no attack or hurt box).
FrameRecord bodyFrame(const FrameBox& body, int32_t duration = 4);
// Gives type/action these frames for the rest of the test (no display lists); clearFrames forgets them all.
void setFrames(int32_t type, int32_t action, const std::vector<FrameRecord>& records);
void clearFrames();
