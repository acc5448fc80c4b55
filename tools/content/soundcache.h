// The content builder's cache of rendered sound: bytes kept under the build folder by the hash of everything
// that made them, so a rebuild with nothing changed reads them instead of rendering again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The cache folder (QUORVANE_SOUND_CACHE, set by the build: a folder inside the build folder).
const std::string& soundCacheFolder();
// The bytes stored for a key (a text naming every input of the rendering), or false when none are stored or the
// stored file is damaged. The key itself is kept in the file, so two keys of one hash never answer for each other.
bool soundCacheGet(const std::string& key, std::vector<uint8_t>& bytes);
// Stores bytes for a key, whole (a temporary file, then a rename), so processes that build side by side never read
// half a file. A failure to store is no error: the next build renders again.
void soundCachePut(const std::string& key, const std::vector<uint8_t>& bytes);
// FNV-1a, 64 bits.
uint64_t soundHash(const void* data, size_t size, uint64_t seed = 1469598103934665603ull);
