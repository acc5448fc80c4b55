// Pictures: PNG through LodePNG (full colour, or indexed for the drawn pages), JPEG through stb_image_write.
#include "content/writers.h"

#include <lodepng.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "content/jpeg.h"
#include "content/palette.h"

Picture makePicture(int width, int height, uint32_t rgba)
{
    Picture p;
    if (width <= 0 || height <= 0)
        return p;
    p.width = width;
    p.height = height;
    p.rgba.resize(size_t(width) * height * 4);
    const uint8_t texel[4] = {uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba)};
    for (size_t i = 0; i < size_t(width) * 4; i += 4)
        std::memcpy(&p.rgba[i], texel, 4);
    for (int y = 1; y < height; y++)
        std::memcpy(&p.rgba[size_t(y) * width * 4], p.rgba.data(), size_t(width) * 4);
    return p;
}

// zlib at its default level in place of LodePNG's own deflate, which is several times slower on the large atlases
// (the builder runs before every play and every test suite). Level 6 keeps about a tenth more off the content
// folder than the fastest level for a second or two of the build; level 9 saves one or two per cent more for twice
// the time. The level comes in the settings' context (the tests write their screens at the fastest). The buffer is
// LodePNG's to free, so it comes from malloc.
static unsigned zlibDeflate(unsigned char** out, size_t* outSize, const unsigned char* in, size_t inSize,
                            const LodePNGCompressSettings* settings)
{
    z_stream z{};
    if (deflateInit(&z, *static_cast<const int*>(settings->custom_context)) != Z_OK)
        return 1;
    uLong bound = deflateBound(&z, uLong(inSize));
    *out = static_cast<unsigned char*>(std::malloc(bound));
    if (!*out) {
        deflateEnd(&z);
        return 1;
    }
    z.next_in = const_cast<Bytef*>(in);
    z.avail_in = uInt(inSize);
    z.next_out = *out;
    z.avail_out = uInt(bound);
    int result = deflate(&z, Z_FINISH);
    *outSize = z.total_out;
    deflateEnd(&z);
    return result == Z_STREAM_END ? 0 : 1;
}

static bool wellFormed(const Picture& p)
{
    return p.width > 0 && p.height > 0 && p.rgba.size() == size_t(p.width) * p.height * 4;
}

bool writePng(const char* path, const Picture& picture, int deflateLevel)
{
    if (!wellFormed(picture))
        return false;
    // Plain RGBA with the deflate above and every row unfiltered. The drawn pictures are paper whose shades step in
    // whole levels, flat ink and fully transparent gaps: runs of the very same texels that deflate finds again as
    // they stand, where the differences of a filter break them up (filters chosen row by row left the large
    // atlases about a tenth larger).
    lodepng::State state;
    state.info_raw.colortype = state.info_png.color.colortype = LCT_RGBA;
    state.info_raw.bitdepth = state.info_png.color.bitdepth = 8;
    state.encoder.auto_convert = 0;
    state.encoder.filter_strategy = LFS_ZERO;
    state.encoder.zlibsettings.custom_zlib = zlibDeflate;
    state.encoder.zlibsettings.custom_context = &deflateLevel;
    std::vector<unsigned char> png;
    if (lodepng::encode(png, picture.rgba, unsigned(picture.width), unsigned(picture.height), state) != 0)
        return false;
    return writeWholeFile(path, png.data(), png.size());
}

bool writeDrawnPng(const char* path, const Picture& picture)
{
    IndexedPicture indexed;
    if (!indexedPicture(picture, PaletteLimits{}, indexed))
        return writePng(path, picture);
    lodepng::State state;
    for (LodePNGColorMode* mode : {&state.info_raw, &state.info_png.color}) {
        mode->colortype = LCT_PALETTE;
        mode->bitdepth = 8;
        for (size_t i = 0; i < indexed.palette.size(); i += 4)
            if (lodepng_palette_add(mode, indexed.palette[i], indexed.palette[i + 1], indexed.palette[i + 2],
                                    indexed.palette[i + 3]) != 0)
                return false;
    }
    state.encoder.auto_convert = 0;
    state.encoder.filter_strategy = LFS_ZERO; // an index is no quantity: differences of indexes only add noise
    static const int DEFAULT_LEVEL = 6;
    state.encoder.zlibsettings.custom_zlib = zlibDeflate;
    state.encoder.zlibsettings.custom_context = &DEFAULT_LEVEL;
    std::vector<unsigned char> png;
    if (lodepng::encode(png, indexed.indexes, unsigned(picture.width), unsigned(picture.height), state) != 0)
        return false;
    return writeWholeFile(path, png.data(), png.size());
}

Picture drawnPngTexels(const Picture& picture)
{
    IndexedPicture indexed;
    if (!indexedPicture(picture, PaletteLimits{}, indexed))
        return picture;
    Picture stored = picture;
    for (size_t i = 0; i < indexed.indexes.size(); i++)
        std::memcpy(&stored.rgba[4 * i], &indexed.palette[4 * size_t(indexed.indexes[i])], 4);
    return stored;
}

bool writeJpeg(const char* path, const Picture& picture, int quality)
{
    if (!wellFormed(picture) || quality < 1 || quality > 100)
        return false;
    std::vector<uint8_t> jpeg;
    if (!encodeJpeg(jpeg, picture.width, picture.height, picture.rgba.data(), quality))
        return false;
    return writeWholeFile(path, jpeg.data(), jpeg.size());
}
