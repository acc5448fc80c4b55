// Small picture files for tests, written with the content builder's writers, and temporary folders.
#include "support/pictures.h"

#include "content/writers.h"
#include "support/testhome.h"

#include <lodepng.h>

#include <cstdlib>

// Wraps raw RGBA texels in a Picture for the content builder's writers, and makes the files and
// folders that tests feed to loaders. Only the stored PNG goes straight to LodePNG, with
// compression and filtering off.
static Picture asPicture(int w, int h, const std::vector<uint8_t>& rgba)
{
    Picture p;
    p.width = w;
    p.height = h;
    p.rgba = rgba;
    return p;
}

bool writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba, bool stored)
{
    if (!stored)
        return writePng(path.c_str(), asPicture(w, h, rgba));
    // Uncompressed, so the very large test pictures are written at once.
    if (rgba.size() != (size_t)w * (size_t)h * 4)
        return false;
    lodepng::State state;
    // With auto_convert off the file stays RGBA; otherwise LodePNG would look through the texels
    // for a smaller colour type.
    state.info_png.color.colortype = LCT_RGBA;
    state.encoder.auto_convert = 0;
    state.encoder.zlibsettings.btype = 0;
    state.encoder.filter_strategy = LFS_ZERO;
    std::vector<unsigned char> png;
    if (lodepng::encode(png, rgba, (unsigned)w, (unsigned)h, state) != 0)
        return false;
    return lodepng::save_file(png, path) == 0;
}

bool writeJpeg(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba, int quality)
{
    return writeJpeg(path.c_str(), asPicture(w, h, rgba), quality);
}

std::vector<uint8_t> solidPicture(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    // Red goes in the top byte and alpha in the lowest, so opaque red is 0xFF0000FF.
    return makePicture(w, h, (uint32_t)r << 24 | (uint32_t)g << 16 | (uint32_t)b << 8 | a).rgba;
}

bool writeBytes(const std::string& path, const std::string& bytes)
{
    return writeWholeFile(path.c_str(), bytes.data(), bytes.size());
}

void makeFolders(const std::string& path) { makeDirectories(path); }

std::string makeTempFolder(const char* tag)
{
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quorvane-" + tag + "-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    // mkdtemp writes the folder's real name over the X's, so it needs a writable, terminated
    // buffer.
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        return "";
    // Registered for removal without the trailing slash that the caller gets.
    removeWhenDone(buf.data());
    return std::string(buf.data()) + "/";
}
