// Video test fixtures: files written with the content builder's video writer, files the reader must refuse, and
// a datasource that counts its reads and closes and can be made slow.
#pragma once
#include "audio/videofile.h"
#include "content/writers.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

// Writes the video (ADD_FAILURE when the writer refuses) and returns the path.
std::string writeVideo(const std::string& path, const VideoSpec& spec);
// A movie where the player looks for it: baseDirectory()/Content/Videos/<name>.
std::string writeMovie(const std::string& name, const VideoSpec& spec);
// The two files' streams in one file: both beginning-of-stream pages first, then the rest of the first file's
// pages and then the second's; the second file's pages get another serial number.
bool muxVideos(const std::string& first, const std::string& second, const std::string& out);
// Only the file's header pages (those whose granule position is 0): a file that opens and holds no data.
bool keepHeaderPages(const std::string& in, const std::string& out);
// VideoSpec::headerPatches that make the Theora identification header claim a coded frame of frameW x frameH
// (whole macroblocks of 16) and a picture of picW x picH at (picX, picY), whatever the pictures hold: the
// header of a file the reader must judge before it decodes anything.
std::vector<std::pair<int, uint8_t>> theoraSizePatches(int frameW, int frameH, int picW, int picH, int picX = 0,
                                                       int picY = 0);

// A file as a reader datasource. Reads and closes are counted (reads after the close apart); a read can be
// made to sleep, and tells while it does.
struct CountedSource {
    FILE* file = nullptr;
    std::atomic<int> reads{0}, closes{0}, readsAfterClose{0};
    std::atomic<int> sleepNextReadMs{0};
    std::atomic<bool> inRead{false};
};
extern const TfCallbacks countedCallbacks;
// Opens path into the source (counters cleared); false when it does not open.
bool openCounted(CountedSource& source, const char* path);

// The player's opener in tests: every movie through movieSource.
extern CountedSource movieSource;
int openMovieCounted(const char* path, TfFile* file);
