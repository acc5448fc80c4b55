// The program's one image loader and the making of a texture from its texels.
#pragma once
#include "render/atlasrect.h"

#include <cstddef>
#include <cstdint>

// renderLoadImage's own failure codes; any smaller non-zero code is the PNG decoder's.
enum : uint32_t {
    IMAGE_ERROR_UNREADABLE = 1000, // the JPEG decoder could not decode the file
    IMAGE_ERROR_PATH = 1001,       // the path does not fit its buffer
    IMAGE_ERROR_MEMORY = 1002,     // the picture could not be allocated
    IMAGE_ERROR_TOO_LARGE = 1003,  // the file's header claims more than 16384 texels on a side
    IMAGE_ERROR_MISSING = 1004,    // the JPEG file cannot be opened
    IMAGE_ERROR_TOO_COSTLY = 1005, // the texels to decode would take more than IMAGE_MAX_BYTES
};

// The most the texels a picture decodes to may take, 4 bytes each: 128 MiB, 33,554,432 texels (8192 x 4096).
// The content's largest picture (3331 x 2640) takes a quarter of it, an atlas of 4096 x 4096 half. A larger
// picture is refused from its header, before anything is decoded: a 16384 x 16384 one would cost a second or
// two and a gigabyte or two, only to be shrunk to MAX_TEXTURE_SIZE. A JPEG larger than MAX_TEXTURE_SIZE both
// ways counts the texels of the reduced scale it decodes at, a progressive one its own (it keeps them all).
constexpr size_t IMAGE_MAX_BYTES = size_t(128) << 20;

// Loads baseDirectory() + folder + name as RGBA8 texels, rows from the top, into memory the caller frees.
// The file's first bytes choose the decoder (the PNG signature, the JPEG start marker), whatever its name; a
// file of neither kind is reported by the decoder its name suggests (".png" PNG, anything else JPEG). A
// picture wider or taller than MAX_TEXTURE_SIZE is resampled to that size square. The image size is the
// file's, the texture size that of the returned texels. Returns 0, or after reporting the failure through
// error() a non-zero code with the texels null and every size 0.
uint32_t renderLoadImage(uint8_t** texels, int32_t* imageW, int32_t* imageH, const char* folder, const char* name,
                         int32_t* textureW, int32_t* textureH);
// Asks for a picture that will be loaded soon to be decoded ahead, on worker threads: renderLoadImage of the
// same folder and name then takes the decoded texels (waiting for them if need be) and reports a failure as it
// would have. The loads keep their order, their uploads and their reports; only the decoding moves.
void renderPrefetchImage(const char* folder, const char* name);
// Stops the workers and frees every picture decoded ahead and not loaded.
void renderPrefetchEnd();
// The text of a renderLoadImage code.
const char* renderImageErrorText(uint32_t code);
// Whether every texel of the rectangle is opaque in RGBA texels of w x h; false for a rectangle not wholly in
// them.
bool renderRectOpaque(const uint8_t* texels, int32_t w, int32_t h, const AtlasRect& r);
// An RGBA8 texture with repeat wrapping and nearest filtering; with a report name, recordGlError follows
// each of its seven steps ("INIT glGenTextures <name>" ...).
unsigned int renderMakeTexture(const uint8_t* texels, int32_t w, int32_t h, const char* reportName);
