// A plain decode of a video file straight through libogg, libtheora and libvorbis, apart from the game's reader:
// the reference the reader's tests and the content lint compare with.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct DecodedVideo {
    bool theora = false, vorbis = false;
    int w = 0, h = 0, picX = 0, picY = 0, fmt = -1, colourSpace = -1;
    double fps = 0;
    std::vector<int> numbers; // the bars' number, one per frame; duplicate frames repeat the last picture
    // With keepPictures, per frame: the picture packed as Y, Cb, Cr (the Y rows from row pic_y & ~1 and column
    // pic_x & ~1; chroma from the matching corner of each chroma plane); empty for a duplicate frame.
    std::vector<std::vector<uint8_t>> pictures;
    int channels = 0, rate = 0;
    std::vector<float> audio; // with audio: every decoded sample frame, interleaved
};

struct DecodeOptions {
    int maxFrames = 1 << 30;
    bool keepPictures = false;
    bool audio = false;
};

// "" or what is wrong with the file (no whole page in its first 4096 bytes, a late beginning-of-stream page, a
// picture that does not decode ...).
std::string decodeVideo(const std::string& path, DecodedVideo& v, const DecodeOptions& options = {});

// The number the bars at the top of a w x h picture show (plane rows `stride` bytes apart, from its corner).
int videoBarsNumber(const uint8_t* picture, int stride, int w, int h);

// The chroma plane size of a w x h picture in pixel format fmt (0 4:2:0, 2 4:2:2, 3 4:4:4).
void chromaSize(int fmt, int w, int h, int* cw, int* ch);
