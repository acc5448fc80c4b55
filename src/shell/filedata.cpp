// Reading and writing whole files and their little-endian numbers.
#include "shell/filedata.h"

#include "shell/folders.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

// Moves whole files between disk and memory: a chunked read without a size cap, a read-only
// mapping held until unmapFile, and a capped read that tells why it failed. Writing replaces a
// file through a temporary one. The number helpers work byte by byte, so host byte order and
// alignment do not matter.
std::string saveFilePath(const char* name) { return std::string(Dir) + "/" + name; }

bool readWholeFile(const char* path, std::vector<uint8_t>& data)
{
    FILE* f = fopen(path, "rb");
    if (!f)
        return false;
    // Cleared only once the file is open, so a failed open leaves the caller's old bytes in place.
    data.clear();
    uint8_t chunk[65536];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, f)) > 0)
        data.insert(data.end(), chunk, chunk + got);
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

bool mapWholeFile(const char* path, MappedFile& out)
{
    out = MappedFile{};
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    void* at = MAP_FAILED;
    // A directory also opens read-only, and mmap rejects a length of zero, so both are kept out
    // here.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        at = mmap(nullptr, (size_t)st.st_size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd); // the mapping keeps the file
    if (at == MAP_FAILED)
        return false;
    out.data = static_cast<const uint8_t*>(at);
    out.size = (size_t)st.st_size;
    return true;
}

void unmapFile(MappedFile& file)
{
    if (file.data)
        munmap(const_cast<uint8_t*>(file.data), file.size);
    file = MappedFile{};
}

FileRead readSaveFile(const std::string& path, std::vector<uint8_t>& data, size_t limit)
{
    data.clear();
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return errno == ENOENT ? FILE_MISSING : FILE_UNREADABLE;
    // One byte more than the limit tells a file that is too long, without reading all of it.
    data.resize(limit + 1);
    size_t got = fread(data.data(), 1, data.size(), f);
    bool failed = ferror(f) != 0;
    fclose(f);
    data.resize(got);
    if (failed)
        return FILE_UNREADABLE;
    // With a limit of 100, a 100-byte file gives FILE_READ; a longer one gives FILE_TOO_LONG and
    // leaves 101 bytes in data.
    return got > limit ? FILE_TOO_LONG : FILE_READ;
}

bool writeWholeFile(const std::string& path, const void* data, size_t size)
{
    std::string tmp = path + ".tmp";
    FILE* f = fopen(tmp.c_str(), "wb");
    if (!f)
        return false;
    bool ok = size == 0 || fwrite(data, 1, size, f) == size;
    // The bytes reach the disk before the rename makes them the file.
    ok = fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok;
    // The call comes before ok, so the stream is closed even when an earlier step failed.
    ok = fclose(f) == 0 && ok;
    if (!ok || rename(tmp.c_str(), path.c_str()) != 0) {
        remove(tmp.c_str());
        return false;
    }
    return true;
}

int32_t readI32(const uint8_t* p)
{
    // Widened before shifting, since a top byte of 0x80 or more would reach the sign bit of an
    // int.
    uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    int32_t r;
    memcpy(&r, &v, sizeof r);
    return r;
}

void putI32(uint8_t* p, int32_t v)
{
    // Negative values wrap modulo 2^32: -2 is stored as FE FF FF FF.
    uint32_t u = (uint32_t)v;
    p[0] = (uint8_t)u;
    p[1] = (uint8_t)(u >> 8);
    p[2] = (uint8_t)(u >> 16);
    p[3] = (uint8_t)(u >> 24);
}

void appendI32(std::vector<uint8_t>& out, int32_t v)
{
    uint8_t b[4];
    putI32(b, v);
    out.insert(out.end(), b, b + 4);
}
