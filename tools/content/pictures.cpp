// Pictures: PNG through LodePNG, JPEG through stb_image_write.
#include "content/writers.h"

#include <lodepng.h>

// Kept file-private so no other library's copy of the writer can clash with this one.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

Picture makePicture(int width, int height, uint32_t rgba) {
    Picture p;
    if (width <= 0 || height <= 0)
        return p;
    p.width = width;
    p.height = height;
    p.rgba.resize(size_t(width) * height * 4);
    for (size_t i = 0; i < p.rgba.size(); i += 4) {
        p.rgba[i + 0] = uint8_t(rgba >> 24);
        p.rgba[i + 1] = uint8_t(rgba >> 16);
        p.rgba[i + 2] = uint8_t(rgba >> 8);
        p.rgba[i + 3] = uint8_t(rgba);
    }
    return p;
}

static bool wellFormed(const Picture& p) {
    return p.width > 0 && p.height > 0 && p.rgba.size() == size_t(p.width) * p.height * 4;
}

bool writePng(const char* path, const Picture& picture) {
    if (!wellFormed(picture))
        return false;
    std::vector<unsigned char> png;
    if (lodepng::encode(png, picture.rgba, unsigned(picture.width), unsigned(picture.height)) != 0)
        return false;
    return writeWholeFile(path, png.data(), png.size());
}

static void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const uint8_t* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

bool writeJpeg(const char* path, const Picture& picture, int quality) {
    if (!wellFormed(picture) || quality < 1 || quality > 100)
        return false;
    std::vector<uint8_t> jpeg;
    if (!stbi_write_jpg_to_func(appendBytes, &jpeg, picture.width, picture.height, 4, picture.rgba.data(),
                                quality))
        return false;
    return writeWholeFile(path, jpeg.data(), jpeg.size());
}
