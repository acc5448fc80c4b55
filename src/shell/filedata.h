// Reading and writing whole content and save files, and the little-endian numbers in them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A save file's path: "%s/<name>" of the save folder Dir.
std::string saveFilePath(const char* name);
// Reads the whole file; false when it cannot be opened or read.
bool readWholeFile(const char* path, std::vector<uint8_t>& data);
// A content file's bytes, mapped read-only: its pages are read from the file as they are first touched and are
// shared with the system's file cache, so a large file held for the whole run costs only the parts read of it.
struct MappedFile {
    const uint8_t* data = nullptr;
    size_t size = 0;
};
// Maps the whole file; false when it cannot be opened or mapped, or is empty (out is then left empty).
bool mapWholeFile(const char* path, MappedFile& out);
// Unmaps the file (an empty one is left as it is).
void unmapFile(MappedFile& file);
// Reads a save file of at most `limit` bytes; a longer file is not read beyond that (FILE_TOO_LONG).
enum FileRead { FILE_READ, FILE_MISSING, FILE_UNREADABLE, FILE_TOO_LONG };
FileRead readSaveFile(const std::string& path, std::vector<uint8_t>& data, size_t limit);
// Writes the file whole: a temporary file beside it, flushed to the disk, then renamed over it, so a crash
// or a full disk leaves the previous file as it was. False on any failure (the temporary file is removed).
bool writeWholeFile(const std::string& path, const void* data, size_t size);
// The little-endian i32 at p (the caller has checked that four bytes are there).
int32_t readI32(const uint8_t* p);
void putI32(uint8_t* p, int32_t v);
void appendI32(std::vector<uint8_t>& out, int32_t v);
