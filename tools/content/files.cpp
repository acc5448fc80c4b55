// Folders and whole-file writes shared by every writer.
#include "content/bytes.h"
#include "content/writers.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

bool makeDirectories(const std::string& path)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

bool writeWholeFile(const char* path, const void* data, size_t size)
{
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    // A failed close can lose buffered data, so it counts as a failed write.
    if (std::fclose(f) != 0)
        ok = false;
    if (!ok)
        std::remove(path);
    return ok;
}

bool writeBuffer(const char* path, const ByteBuffer& buffer)
{
    return writeWholeFile(path, buffer.bytes.data(), buffer.bytes.size());
}
