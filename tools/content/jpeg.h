// JPEG encoding through libjpeg-turbo.
#pragma once

#include <cstdint>
#include <vector>

// RGBA texels in, a baseline JPEG out (alpha dropped); false when the encoder fails.
bool encodeJpeg(std::vector<uint8_t>& out, int width, int height, const uint8_t* rgba, int quality);
