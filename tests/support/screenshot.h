// The window as a picture, for a person to look at after a drawing test: a PNG of the whole window.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Reads back the current window's drawable (rows from the top, opaque); its size in *w and *h, 0 x 0 when there
// is no window.
std::vector<uint8_t> readWindow(int* w, int* h);
// A picture of the screen written as a PNG, quickly rather than small; whether it was written.
bool writeScreenPng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba);
// Reads back the window and writes it as a PNG.
void saveScreenshot(const std::string& path);
