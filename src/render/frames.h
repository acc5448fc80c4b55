// The sprite frame table: every frame's boxes, timing and picture by type and action, its lists and placement.
#pragma once
#include <cstdint>

#include "world/agent.h"

// Frame types 0..26 are the agent kinds; 27..81 the bonus-level sets copied onto them at a bonus level.
constexpr int FR_MAX_TYPES = 82;
constexpr int FR_MAX_FRAMES = 4096;        // the most frames one type and action may have
constexpr int32_t FRAME_BOX_LIMIT = 32767; // box coordinates lie within +-this many world units

// A rectangle in world units from the agent's truncated position; edges inclusive. The two x pairs are
// stored apart; neither is computed from the other.
struct FrameBox {
    int32_t present;          // non-zero when the frame has this box
    int32_t leftX0, leftX1;   // facing left (facingRight 0)
    int32_t rightX0, rightX1; // facing right (facingRight non-zero)
    int32_t y0, y1;
};
static_assert(sizeof(FrameBox) == 28, "a frame box is 7 i32");

// One animation frame.
struct FrameRecord {
    FrameBox body;            // what collides and what blows strike
    FrameBox attack;          // what this frame strikes
    FrameBox hurt;            // guard area and hit centre; a platform's standing surface
    int32_t duration;         // animation ticks the frame stays
    int32_t offsetX, offsetY; // picture's top-left corner from the agent, atlas texels
    int32_t atlasX, atlasY;   // picture in the atlas, texels
    int32_t width, height;
};
static_assert(sizeof(FrameRecord) == 112, "a frame record is 28 i32");

// One frame entry of "Content/frameData.bin": type, action, the three boxes, then the atlas rectangle before
// the duration and offset (the record keeps them the other way round).
constexpr int FRAME_ENTRY_BYTES = 120;
constexpr int FRAME_FILE_HEADER_BYTES = 8;

// The live tables, indexed [type][action]: the frames in animation order (null when none), their count and
// each frame's display lists facing left [0] and right [1]. The bonus levels rewrite rows of them from the
// copies taken at load, which share the same arrays.
extern FrameRecord* frames[FR_MAX_TYPES][AN_ACTION_MAX];
extern int32_t framesLen[FR_MAX_TYPES][AN_ACTION_MAX];
extern uint32_t* frameDL[FR_MAX_TYPES][AN_ACTION_MAX][2];
extern FrameRecord* framesOrg[FR_MAX_TYPES][AN_ACTION_MAX];
extern int32_t framesLenOrg[FR_MAX_TYPES][AN_ACTION_MAX];
extern uint32_t* frameOrgDL[FR_MAX_TYPES][AN_ACTION_MAX][2];

// The atlas texture and its texels at the file's own size (sampled on the CPU by the girl's shatter; kept
// unshrunk whatever MAX_TEXTURE_SIZE is, so those samples never depend on the setting).
extern unsigned int frameGL;
extern uint8_t* frameImage;
extern int32_t frameWidth, frameHeight;

// Loads the atlas and "Content/frameData.bin", fills the tables, compiles the lists, takes the copies.
void initObjects();
// Asks for its start-up pictures to be decoded ahead (renderPrefetchImage).
void prefetchObjects();
// Reads a frame table file into the tables (replacing them) and compiles its lists, without the atlas;
// false after a fatal error naming the file (the slots read before it stay loaded).
bool frameTableLoad(const char* path);
// Deletes the atlas and every frame's lists and arrays, and empties the live tables with them. A clean-up
// that runs while a bonus set is in force puts the normal set back first (guestSetFrames(0)), which knows the
// swapped textures and colours; the sprite table sits below it and does not call it.
void cleanupObjects();

// Checked lookups for every reader: null (or 0, no list) for a type, action, facing or frame the table does
// not hold. A non-zero facing is facing right. Inline: every box the world reads goes through them.
inline int32_t frameCount(int32_t type, int32_t action)
{
    if (type < 0 || type >= FR_MAX_TYPES || action < 0 || action >= AN_ACTION_MAX)
        return 0;
    return framesLen[type][action];
}
inline const FrameRecord* frameAt(int32_t type, int32_t action, int32_t frame)
{
    // A count is never negative, so one unsigned test also finds a frame below 0.
    if (static_cast<uint32_t>(frame) >= static_cast<uint32_t>(frameCount(type, action)))
        return nullptr;
    return &frames[type][action][frame];
}
uint32_t frameListAt(int32_t type, int32_t action, int32_t facingRight, int32_t frame);
// The frame an agent shows now.
inline const FrameRecord* agentFrame(const AiAgent* a) { return frameAt(a->type, a->action, a->frame); }
// One texel of frameImage, null outside the image.
const uint8_t* frameImageTexel(int32_t x, int32_t y);

// Where a frame's list is called: the screen position of its picture's top-left corner for an agent at
// world (x, y) with the camera's screen offset (cx, cy). Facing right mirrors the picture about the vertical
// line 2 world units right of x.
void frameScreenPosition(float x, float y, int32_t facingRight, const FrameRecord& r, int32_t cx, int32_t cy,
                         int32_t* sx, int32_t* sy);
// Draws one frame of the table by that rule (bind frameGL first); a frame the table lacks draws nothing.
void renderFrameAt(int32_t type, int32_t action, int32_t frame, int32_t facingRight, float x, float y, int32_t cx,
                   int32_t cy);
