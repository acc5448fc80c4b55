// Small picture files for tests: PNG through LodePNG, JPEG through stb_image_write, and temporary folders.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// RGBA8 texels, rows from the top. stored: no compression, for big pictures that must be written fast.
bool writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba, bool stored = false);
// RGBA8 texels written as a JPEG (the alpha is dropped).
bool writeJpeg(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba, int quality = 95);
// w x h texels of one colour.
std::vector<uint8_t> solidPicture(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
// Writes the bytes as they are (bad files).
bool writeBytes(const std::string& path, const std::string& bytes);
// Creates the folder and its missing parents.
void makeFolders(const std::string& path);
// A new empty folder under the system's temporary folder, with a trailing '/'.
std::string makeTempFolder(const char* tag);
