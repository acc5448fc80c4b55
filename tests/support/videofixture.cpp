// Video test fixtures.
#include "support/videofixture.h"

#include "shell/folders.h"
#include "support/testhome.h"

#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

// Makes video files for tests, rearranges them and counts how a reader uses them. The Ogg edits
// work on whole pages: pagesOf splits a file, and muxVideos and keepHeaderPages join chosen pages
// again. For counting, openCounted fills a CountedSource, whose address then reaches the three
// callbacks as their datasource. A refused write is a non-fatal test failure, so the path is
// returned either way.
std::string writeVideo(const std::string& path, const VideoSpec& spec)
{
    if (!writeVideoFile(path.c_str(), spec))
        ADD_FAILURE() << "the video writer refused " << path;
    return path;
}

std::string writeMovie(const std::string& name, const VideoSpec& spec)
{
    std::string dir = std::string(baseDirectory()) + "Content/Videos";
    if (!makeDirectories(dir))
        ADD_FAILURE() << "cannot make " << dir;
    return writeVideo(dir + "/" + name, spec);
}

namespace {

struct Page {
    std::string bytes;
    bool bos;
    int64_t granule;
};

// Splits a file into its pages in file order. A newSerial of 0 keeps the serial numbers; any other
// value replaces the number on every page.
std::vector<Page> pagesOf(const std::string& path, int newSerial)
{
    std::string data = readFile(path);
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, long(data.size()));
    std::memcpy(buffer, data.data(), data.size());
    ogg_sync_wrote(&sync, long(data.size()));
    std::vector<Page> pages;
    ogg_page page;
    int r;
    // libogg returns 0 when no whole page is left and a negative number when it skipped bytes to
    // find the next page, so the loop goes on after a negative one.
    while ((r = ogg_sync_pageout(&sync, &page)) != 0) {
        if (r < 0)
            continue;
        if (newSerial) {
            // The serial number lies in header bytes 14 to 17, lowest byte first: 0x51525677 is
            // stored as 77 56 52 51. The checksum covers the header, so it must be set again
            // afterwards.
            for (int i = 0; i < 4; i++)
                page.header[14 + i] = (unsigned char)(newSerial >> (8 * i));
            ogg_page_checksum_set(&page);
        }
        // The page points into the sync state's buffer, so its bytes are copied out before the
        // next call or the clear.
        pages.push_back({std::string((const char*)page.header, size_t(page.header_len)) +
                             std::string((const char*)page.body, size_t(page.body_len)),
                         ogg_page_bos(&page) != 0, ogg_page_granulepos(&page)});
    }
    ogg_sync_clear(&sync);
    return pages;
}

} // namespace

bool muxVideos(const std::string& first, const std::string& second, const std::string& out)
{
    std::vector<Page> a = pagesOf(first, 0), b = pagesOf(second, 0x51525677);
    if (a.empty() || b.empty())
        return false;
    std::string bytes;
    // Ogg wants the beginning-of-stream pages of all multiplexed streams before any other page,
    // hence two passes.
    for (const std::vector<Page>* pages : {&a, &b})
        for (const Page& p : *pages)
            if (p.bos)
                bytes += p.bytes;
    for (const std::vector<Page>* pages : {&a, &b})
        for (const Page& p : *pages)
            if (!p.bos)
                bytes += p.bytes;
    writeFile(out, bytes);
    return true;
}

bool keepHeaderPages(const std::string& in, const std::string& out)
{
    std::vector<Page> pages = pagesOf(in, 0);
    std::string bytes;
    // Pages on which no packet ends have granule position -1, so they are dropped too.
    for (const Page& p : pages)
        if (p.granule == 0)
            bytes += p.bytes;
    writeFile(out, bytes);
    // True only when at least some bytes were left out.
    return bytes.size() < readFile(in).size();
}

std::vector<std::pair<int, uint8_t>> theoraSizePatches(int frameW, int frameH, int picW, int picH, int picX, int picY)
{
    // Big-endian fields from byte 10: the frame in macroblocks (16 bits each), the picture (24 bits each), its
    // offset (8 bits each; the header counts y from the bottom).
    std::vector<std::pair<int, uint8_t>> patches;
    // Emits the highest byte first: a width of 320 in three bytes at 14 gives 0, 1, 64 at 14, 15
    // and 16.
    auto put = [&](int at, int bytes, uint32_t value) {
        for (int i = 0; i < bytes; i++)
            patches.push_back({at + i, uint8_t(value >> (8 * (bytes - 1 - i)))});
    };
    put(10, 2, uint32_t(frameW / 16));
    put(12, 2, uint32_t(frameH / 16));
    put(14, 3, uint32_t(picW));
    put(17, 3, uint32_t(picH));
    put(20, 1, uint32_t(picX));
    put(21, 1, uint32_t(picY));
    return patches;
}

namespace {

size_t countedRead(void* buffer, size_t size, size_t count, void* datasource)
{
    CountedSource* s = static_cast<CountedSource*>(datasource);
    s->reads++;
    if (s->closes)
        s->readsAfterClose++;
    // The exchange takes the delay and clears it in one step, so one request slows one read.
    if (int ms = s->sleepNextReadMs.exchange(0)) {
        s->inRead = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        s->inRead = false;
    }
    return s->file ? std::fread(buffer, size, count, s->file) : 0;
}

int countedSeek(void* datasource, long offset, int origin)
{
    CountedSource* s = static_cast<CountedSource*>(datasource);
    return s->file ? std::fseek(s->file, offset, origin) : -1;
}

int countedClose(void* datasource)
{
    CountedSource* s = static_cast<CountedSource*>(datasource);
    s->closes++;
    if (s->file)
        std::fclose(s->file);
    // With the pointer null, later reads return 0, seeks return -1, and another close is counted
    // without closing the file twice.
    s->file = nullptr;
    return 0;
}

} // namespace

const TfCallbacks countedCallbacks = {countedRead, countedSeek, countedClose};

bool openCounted(CountedSource& source, const char* path)
{
    // A file left open by an earlier use is closed here directly, so it does not show in the
    // closes count.
    if (source.file)
        std::fclose(source.file);
    source.reads = source.closes = source.readsAfterClose = 0;
    source.sleepNextReadMs = 0;
    source.file = std::fopen(path, "rb");
    return source.file != nullptr;
}

CountedSource movieSource;

// All movies share movieSource, so the counters describe only the latest one opened.
int openMovieCounted(const char* path, TfFile* file)
{
    if (!openCounted(movieSource, path))
        return -3;
    return tf_open_callbacks(&movieSource, file, countedCallbacks);
}
