// Reading whole content and save files, and the little-endian numbers in them.
#pragma once
#include <cstdint>
#include <vector>

// Reads the whole file; false when it cannot be opened or read.
bool readWholeFile(const char* path, std::vector<uint8_t>& data);
// The little-endian i32 at p (the caller has checked that four bytes are there).
int32_t readI32(const uint8_t* p);
// Writes v little-endian at p (the caller has room for four bytes).
void writeI32(uint8_t* p, int32_t v);
