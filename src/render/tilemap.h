// The tile map: the level's two tile layers, their loader, the tileset atlas and the two tile passes.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// Collision kinds, the values of mapLogical. A tile blocks when its kind is TILE_SOLID or more.
enum TileKind : int32_t {
    TILE_NONE = 0,
    TILE_SPIKE = 1, // never blocks; its picture gives the spiky side
    TILE_SOLID = 2,
    TILE_ICE = 3,       // solid, and agents slide on it
    TILE_INVISIBLE = 4, // blocks agents like a solid tile; blood passes it
};

// Spike directions, the values of TILE_SP_TYPE.
enum TileSpikeType : int32_t {
    TILE_SP_NONE = 0,
    TILE_SP_UL = 1,
    TILE_SP_UU = 2,
    TILE_SP_UR = 3,
    TILE_SP_RR = 4,
    TILE_SP_DR = 5,
    TILE_SP_DD = 6,
    TILE_SP_DL = 7,
    TILE_SP_LL = 8,
    TILE_SP_UULL = 9,
    TILE_SP_DDLL = 10,
    TILE_SP_UURR = 11,
    TILE_SP_DDRR = 12,
};

constexpr int TILE_SIZE = 32;               // world units on a side
constexpr int TILE_SHIFT = 5;               // world coordinate >> 5 is its tile
constexpr int TILE_PICTURES = 500;          // pictures 1..500 draw atlas cells 0..499
constexpr int64_t MAP_MAX_TILES = 16777216; // the most tiles a map file may hold

// The spike direction of each picture 0..500; pictures without spikes give TILE_SP_NONE.
extern const std::array<int32_t, TILE_PICTURES + 1> TILE_SP_TYPE;

// The level's tiles, row-major, TILEMAP_X by TILEMAP_Y; null (and 0 x 0) before a map is loaded or after a
// map file was refused.
extern int32_t TILEMAP_X, TILEMAP_Y;
extern int32_t* mapLogical;   // collision kind of each tile
extern int32_t* mapGraphical; // picture number of each tile, raised by blood stains

// The tileset atlas: texels kept in memory (the bonus levels put them back into the textures), the
// image's own size, the textures and the first ids of the two blocks of 500 display lists.
extern uint8_t* mapImage;
extern int32_t mapImageWidth, mapImageHeight;
extern unsigned int mapImageGL;
extern uint8_t* mapOutline;
extern int32_t mapOutlineWidth, mapOutlineHeight;
extern unsigned int mapOutlineGL;
extern unsigned int tileImageDL, tileOutlineDL;
// Non-zero: the passes call each cell's display list instead of drawing the visible cells as one batched array
// from the same texture windows; both give the same pixels.
extern int32_t TILE_PASS_LISTS;
// 1 draws the tile pass's opaque pictures blended, like the rest (the reference for drawing them without the
// blend); 0 by default.
extern int32_t TILE_OPAQUE_BLENDED;
// 1 draws each opaque tile picture as its own quad from the atlas (the reference for a row's run of cells of one
// opaque picture drawn as one quad from a texture that repeats the picture); 0 by default.
extern int32_t TILE_RUNS_SPLIT;
// 1 draws the opaque tile pictures every frame (the reference for copying them into the scene target from the
// pictures kept between frames in a target of their own); 0 by default.
extern int32_t TILE_PICTURES_DRAWN;
// Forgets the opaque pictures' own textures and the target that keeps them without deleting them, for a context
// that never had them.
void mapDropPictureTextureNames();

// The one checked way into the layers. Every tile outside the map is solid, so no box can leave the map and
// no lookup leaves the layers; pictures outside the map are 0 and give no spike.
inline int32_t mapTileKind(int32_t column, int32_t row)
{
    bool onMap = mapLogical && column >= 0 && row >= 0 && column < TILEMAP_X && row < TILEMAP_Y;
    return onMap ? mapLogical[static_cast<size_t>(row) * static_cast<size_t>(TILEMAP_X) + static_cast<size_t>(column)]
                 : TILE_SOLID;
}
int32_t mapTilePicture(int32_t column, int32_t row);
// The picture cell of a tile for changing it (stains), null outside the map.
int32_t* mapTilePictureCell(int32_t column, int32_t row);
// TILE_SP_TYPE of a picture; 0 for any number outside 0..500.
int32_t tileSpikeType(int32_t picture);
inline bool tileBlocks(int32_t kind) { return kind >= TILE_SOLID; }

// Loads the two tileset images and builds their textures and display lists; returns the image loader's
// code of the first image that failed (nothing after it is made), else 0.
uint32_t initMap();
// Asks for its start-up pictures to be decoded ahead (renderPrefetchImage).
void prefetchMap();
// Replaces the map by the level's map file (tutorial, novice or standard family).
void loadMap(int level);
// Reads one map file into the layers. A file that breaks the format is a fatal error naming it; a bad size
// or header leaves the map empty, runs that miss the last cell leave the cells they reached.
void loadMapFile(int level, const char* path);
// The two passes over the cells the view shows, camera at whole world units: tile pictures, and the outlines
// (drawn bottom row first). Both draw every cell whose quad reaches into the view and lies on the map.
void renderTileMap(float camX, float camY);
void renderOutlineMap(float camX, float camY);
// Calls visit with the top-left corner, width and height in screen units of every run along a row of the tile
// pictures the tile pass draws at this camera whose texels are all opaque.
void tileVisitOpaque(float camX, float camY, void (*visit)(int32_t x, int32_t y, int32_t w, int32_t h));
void cleanupMap();

// Notes which tile pictures of the texels now in mapImageGL are opaque, so the batched outline pass can leave
// out the outlines the tile pass covers. initMap calls it, and the bonus levels' sets with every picture they
// put into the texture; texels of another size than the atlas's make no tile opaque.
void mapSetTileOpacity(const uint8_t* texels, int32_t w, int32_t h);
// An RGBA8 texture for an atlas: unpack alignment 1, clamped on both axes, nearest filtering.
unsigned int renderMakeAtlasTexture(const uint8_t* texels, int32_t w, int32_t h);
