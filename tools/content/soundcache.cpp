// The content builder's cache of rendered sound, one file per key under the build folder.
#include "content/soundcache.h"

#include "content/writers.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>

#ifndef QUORVANE_SOUND_CACHE
#define QUORVANE_SOUND_CACHE "sound-cache"
#endif

namespace {

constexpr char MAGIC[8] = {'Q', 'S', 'C', 'A', 'C', 'H', 'E', '1'};

std::string fileFor(const std::string& key)
{
    // The slash, sixteen hex digits, ".bin" and the closing zero take 22 of the 40 characters.
    char name[40];
    std::snprintf(name, sizeof name, "/%016llx.bin", (unsigned long long)soundHash(key.data(), key.size()));
    return soundCacheFolder() + name;
}

void put64(std::vector<uint8_t>& b, uint64_t v)
{
    // Lowest byte first whatever the machine's own order, so 258 is written as 2, 1 and six zeros.
    for (int i = 0; i < 8; i++)
        b.push_back(uint8_t(v >> (8 * i)));
}

// Has no bounds check: the caller must already know that eight bytes exist from `at`.
uint64_t get64(const std::vector<uint8_t>& b, size_t at)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; i++)
        v |= uint64_t(b[at + size_t(i)]) << (8 * i);
    return v;
}

} // namespace

// An empty input returns the seed itself, and passing one call's result as the next call's seed
// continues the hash over a second piece.
uint64_t soundHash(const void* data, size_t size, uint64_t seed)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    uint64_t h = seed;
    for (size_t i = 0; i < size; i++) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

const std::string& soundCacheFolder()
{
    static const std::string folder = QUORVANE_SOUND_CACHE;
    return folder;
}

// File: the magic, u64 key length, the key, u64 byte count, the bytes, u64 hash of the bytes.
bool soundCacheGet(const std::string& key, std::vector<uint8_t>& bytes)
{
    std::ifstream in(fileFor(key), std::ios::binary);
    if (!in)
        return false;
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t at = sizeof MAGIC;
    if (file.size() < at + 8 || !std::equal(MAGIC, MAGIC + sizeof MAGIC, file.begin()))
        return false;
    uint64_t keyLength = get64(file, at);
    at += 8;
    // The order matters: once keyLength equals the key's own size, adding 8 cannot overflow, and
    // the comparison of the key stays inside the file.
    if (keyLength != key.size() || file.size() - at < keyLength + 8 ||
        !std::equal(key.begin(), key.end(), file.begin() + long(at)))
        return false;
    at += keyLength;
    uint64_t count = get64(file, at);
    at += 8;
    // The count is compared with what is left, not added to an offset, so a huge value cannot
    // wrap; extra bytes after the hash are refused too.
    if (file.size() - at < 8 || count != file.size() - at - 8)
        return false;
    bytes.assign(file.begin() + long(at), file.begin() + long(at + count));
    // `bytes` is already overwritten at this point, so a caller may use it only when the result is
    // true.
    return get64(file, at + count) == soundHash(bytes.data(), bytes.size());
}

void soundCachePut(const std::string& key, const std::vector<uint8_t>& bytes)
{
    if (!makeDirectories(soundCacheFolder()))
        return;
    std::vector<uint8_t> file(MAGIC, MAGIC + sizeof MAGIC);
    put64(file, key.size());
    file.insert(file.end(), key.begin(), key.end());
    put64(file, bytes.size());
    file.insert(file.end(), bytes.begin(), bytes.end());
    put64(file, soundHash(bytes.data(), bytes.size()));
    // A name of this process and thread of its own, so two writers of one key never share a temporary file.
    const std::string path = fileFor(key);
    const std::string temporary = path + "." + std::to_string(::getpid()) + "." +
        std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())) + ".tmp";
    if (writeWholeFile(temporary.c_str(), file.data(), file.size()))
        std::rename(temporary.c_str(), path.c_str());
    // After a successful rename this name no longer exists and nothing happens; otherwise it
    // clears what a failed write or rename left.
    std::remove(temporary.c_str());
}
