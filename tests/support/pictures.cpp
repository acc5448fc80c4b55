// Picture writers and temporary folders for tests.
#include "support/pictures.h"

#include <lodepng.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

// A private copy, so it never meets another one linked into the same test; the writers this file does
// not use are left unused (that warning comes at the end of the file, so it stays off here).
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

bool writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba, bool stored)
{
    if (rgba.size() != (size_t)w * (size_t)h * 4)
        return false;
    lodepng::State state;
    state.info_raw.colortype = LCT_RGBA;
    state.info_raw.bitdepth = 8;
    state.info_png.color.colortype = LCT_RGBA;
    state.info_png.color.bitdepth = 8;
    state.encoder.auto_convert = 0;
    if (stored) {
        state.encoder.zlibsettings.btype = 0;
        state.encoder.filter_strategy = LFS_ZERO;
    }
    std::vector<unsigned char> png;
    if (lodepng::encode(png, rgba, (unsigned)w, (unsigned)h, state) != 0)
        return false;
    return lodepng::save_file(png, path) == 0;
}

bool writeJpeg(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba, int quality)
{
    if (rgba.size() != (size_t)w * (size_t)h * 4)
        return false;
    return stbi_write_jpg(path.c_str(), w, h, 4, rgba.data(), quality) != 0;
}

std::vector<uint8_t> solidPicture(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    std::vector<uint8_t> p((size_t)w * (size_t)h * 4);
    for (size_t i = 0; i < p.size(); i += 4) {
        p[i] = r;
        p[i + 1] = g;
        p[i + 2] = b;
        p[i + 3] = a;
    }
    return p;
}

bool writeBytes(const std::string& path, const std::string& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

void makeFolders(const std::string& path)
{
    for (size_t i = 1; i <= path.size(); i++)
        if (i == path.size() || path[i] == '/')
            mkdir(path.substr(0, i).c_str(), 0777);
}

std::string makeTempFolder(const char* tag)
{
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quorvane-" + tag + "-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        return "";
    return std::string(buf.data()) + "/";
}
