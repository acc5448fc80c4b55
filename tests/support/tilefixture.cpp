// Tile maps drawn as text and sprite frame tables held in memory.
#include "support/tilefixture.h"

#include "content/writers.h"
#include "render/tilemap.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/log.h"

#include <cstdlib>
#include <cstring>
#include <map>

namespace {

// Turns rows of characters into the two tile layers of a map, which the content builder's writer
// puts on disk and the game's loader reads back, and fills the global frame tables from records
// held in memory. Art that cannot be read comes back as layers of width 0, which writeTileArtFile
// refuses. The frame tables only point into heldFrames, which owns the records from setFrames
// until clearFrames.
struct ArtTile {
    char symbol;
    uint8_t kind, picture;
};

constexpr ArtTile ART_TILES[] = {
    {'.', TILE_NONE, 0},    {'#', TILE_SOLID, 1},   {'~', TILE_ICE, 1},     {':', TILE_INVISIBLE, 1},
    {'D', TILE_SPIKE, 101}, {'L', TILE_SPIKE, 108}, {'U', TILE_SPIKE, 115}, {'R', TILE_SPIKE, 122},
    {'a', TILE_SPIKE, 129}, {'b', TILE_SPIKE, 130}, {'c', TILE_SPIKE, 131}, {'d', TILE_SPIKE, 132},
    {'e', TILE_SPIKE, 134}, {'f', TILE_SPIKE, 137}, {'g', TILE_SPIKE, 140}, {'h', TILE_SPIKE, 143},
};

// The records handed to setFrames live here until clearFrames.
std::map<int, std::vector<FrameRecord>> heldFrames;

} // namespace

TileArtLayers tileArtLayers(const std::vector<std::string>& rows)
{
    TileArtLayers t;
    t.height = (int32_t)rows.size();
    t.width = rows.empty() ? 0 : (int32_t)rows[0].size();
    for (const std::string& row : rows) {
        // The first row sets the width. Returning a new object instead of t drops the tiles
        // gathered so far, so a bad row does not leave half a map.
        if ((int32_t)row.size() != t.width)
            return TileArtLayers();
        for (char ch : row) {
            const ArtTile* found = nullptr;
            for (const ArtTile& a : ART_TILES)
                if (a.symbol == ch)
                    found = &a;
            if (!found)
                return TileArtLayers();
            t.logical.push_back(found->kind);
            t.graphical.push_back(found->picture);
        }
    }
    return t;
}

bool writeTileArtFile(const std::string& path, const std::vector<std::string>& rows)
{
    TileArtLayers t = tileArtLayers(rows);
    if (t.width == 0)
        return false;
    return writeMapFile(path.c_str(), t.width, t.height, t.logical.data(), t.graphical.data());
}

bool loadTileArt(const std::vector<std::string>& rows)
{
    std::string path = std::string(getenv("HOME")) + "/art-map.bin";
    if (!writeTileArtFile(path, rows))
        return false;
    // Zeroed so that only an error of this load counts, then merged back: with 1 before and a
    // clean load, the result is true and the flag is 1 again.
    int before = errorRaised;
    errorRaised = 0;
    loadMapFile(1, path.c_str());
    bool ok = errorRaised == 0;
    errorRaised = before | errorRaised;
    return ok;
}

std::string useHomeAsContent()
{
    std::string root = getenv("HOME");
    // writeLevelMap joins the base directory and Content/Maps/ with nothing between, so the folder
    // has to end in a slash.
    if (root.empty() || root.back() != '/')
        root += "/";
    folderSetBaseDirectory(root.c_str());
    return root;
}

bool writeLevelMap(const char* family, int level, const std::vector<std::string>& rows)
{
    std::string folder = std::string(baseDirectory()) + "Content/Maps/";
    if (!makeDirectories(folder))
        return false;
    return writeTileArtFile(folder + family + std::to_string(level) + ".bin", rows);
}

FrameBox frameBox(int32_t x0, int32_t x1, int32_t y0, int32_t y1)
{
    FrameBox b = {};
    b.present = 1;
    b.leftX0 = b.rightX0 = x0;
    b.leftX1 = b.rightX1 = x1;
    b.y0 = y0;
    b.y1 = y1;
    return b;
}

FrameBox mirroredBox(int32_t x0, int32_t x1, int32_t y0, int32_t y1)
{
    FrameBox b = frameBox(x0, x1, y0, y1);
    // The ends swap as they change sign, which keeps the smaller one first: left 2..10 gives right
    // -10..-2.
    b.rightX0 = -x1;
    b.rightX1 = -x0;
    return b;
}

FrameBox absentBox()
{
    FrameBox b = {};
    b.leftX1 = b.rightX1 = b.y1 = -1; // the left edge right of the right edge, as the file writes an absent box
    return b;
}

FrameRecord bodyFrame(const FrameBox& body, int32_t duration)
{
    FrameRecord r = {};
    r.body = body;
    r.attack = absentBox();
    r.hurt = absentBox();
    r.duration = duration;
    return r;
}

void setFrames(int32_t type, int32_t action, const std::vector<FrameRecord>& records)
{
    // clearFrames splits this key again by division and remainder, so action must lie in 0 to
    // AN_ACTION_MAX - 1. Map entries do not move when others are added, so pointers set earlier
    // for other pairs stay good.
    std::vector<FrameRecord>& held = heldFrames[type * AN_ACTION_MAX + action];
    held = records;
    // Set after the copy, which may have moved the buffer.
    frames[type][action] = held.empty() ? nullptr : held.data();
    framesLen[type][action] = (int32_t)held.size();
}

void clearFrames()
{
    // Touches only pairs set through setFrames, and empties their table entries before the records
    // are freed.
    for (auto& entry : heldFrames) {
        int type = entry.first / AN_ACTION_MAX, action = entry.first % AN_ACTION_MAX;
        frames[type][action] = nullptr;
        framesLen[type][action] = 0;
    }
    heldFrames.clear();
}
