// JPEG encoding through stb_image_write.
#include "content/jpeg.h"

// Kept file-private so no other library's copy of the writer can clash with this one.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

static void appendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const uint8_t* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

bool encodeJpeg(std::vector<uint8_t>& out, int width, int height, const uint8_t* rgba, int quality)
{
    out.clear();
    return stbi_write_jpg_to_func(appendBytes, &out, width, height, 4, rgba, quality) != 0;
}
