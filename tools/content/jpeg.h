// JPEG encoding through stb_image_write, kept in a file of its own (see tools/CMakeLists.txt).
#pragma once

#include <cstdint>
#include <vector>

// RGBA texels in, a baseline JPEG out (alpha dropped); false when the encoder fails.
bool encodeJpeg(std::vector<uint8_t>& out, int width, int height, const uint8_t* rgba, int quality);
