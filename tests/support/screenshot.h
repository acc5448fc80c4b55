// The window as a picture, for a person to look at after a drawing test: a PNG of the whole virtual screen.
#pragma once
#include <string>

// Reads back the 1280 x 720 window (rows from the top, opaque) and writes it as a PNG.
void saveScreenshot(const std::string& path);
