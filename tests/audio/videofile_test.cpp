// The video file reader: pictures byte for byte against a plain libtheora decode for every pixel format, size and
// picture offset; skipped pictures and duplicates; sound in whole frames equal to a plain Vorbis decode whatever
// the read size; a reset; and the results of opening good and bad files, each failure closing its file once.
#include "audio/videofile.h"
#include "support/soundfixture.h"
#include "support/testhome.h"
#include "support/videodecode.h"
#include "support/videofixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// A small picture with a picture of its own size, 25 frames per second, one new picture per frame.
VideoSpec smallVideo(int frames)
{
    VideoSpec spec;
    spec.width = 64;
    spec.height = 48;
    spec.fpsNumerator = 25;
    spec.frames = frames;
    spec.quality = 63;
    return spec;
}

// The number the bars of the reader's packed Y plane show.
int barsOf(const std::vector<uint8_t>& planes, int w, int h) { return videoBarsNumber(planes.data(), w, w, h); }

struct Opened {
    CountedSource source;
    TfFile file{};
    int result = 0;
    explicit Opened(const std::string& path)
    {
        if (!openCounted(source, path.c_str()))
            ADD_FAILURE() << "cannot open " << path;
        result = tf_open_callbacks(&source, &file, countedCallbacks);
    }
    ~Opened()
    {
        if (result == 0)
            tf_close(&file);
    }
};

// Every float of the file's sound, read n floats at a time.
std::vector<float> readAllAudio(TfFile& file, int n)
{
    std::vector<float> all, chunk(size_t(n) + 1);
    for (int got; (got = tf_readaudio(&file, chunk.data(), n)) > 0;)
        all.insert(all.end(), chunk.begin(), chunk.begin() + got);
    return all;
}

std::string firstDifference(const std::vector<float>& got, const std::vector<float>& want)
{
    if (got.size() != want.size())
        return std::to_string(got.size()) + " floats, expected " + std::to_string(want.size());
    for (size_t i = 0; i < got.size(); i++)
        if (got[i] != want[i])
            return "float " + std::to_string(i) + ": " + std::to_string(got[i]) + ", expected " +
                std::to_string(want[i]);
    return "";
}

} // namespace

TEST(VideoFile, PicturesMatchAPlainDecodeByteForByteForEveryFormatSizeAndOffset)
{
    struct Case {
        int format, w, h, x, y;
    };
    const Case cases[] = {
        {0, 1280, 720, 0, 0}, {0, 98, 58, 3, 5},    {0, 64, 48, 1, 3}, {2, 1280, 720, 0, 0}, {2, 98, 58, 3, 5},
        {2, 64, 48, 1, 3},    {3, 1280, 720, 0, 0}, {3, 98, 58, 3, 5}, {3, 64, 48, 1, 3},
    };
    const std::string dir = freshDir("videofile");
    for (const Case& c : cases) {
        SCOPED_TRACE("format " + std::to_string(c.format) + ", " + std::to_string(c.w) + " x " + std::to_string(c.h) +
                     " at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
        VideoSpec spec = smallVideo(4);
        spec.pixelFormat = c.format, spec.width = c.w, spec.height = c.h, spec.pictureX = c.x, spec.pictureY = c.y;
        spec.quality = c.w > 100 ? 32 : 63;
        std::string path = writeVideo(dir + "planes.ogv", spec);
        DecodedVideo ref;
        DecodeOptions keep;
        keep.keepPictures = true;
        ASSERT_EQ(decodeVideo(path, ref, keep), "");
        ASSERT_EQ(ref.pictures.size(), 4u);
        ASSERT_TRUE(ref.w == c.w && ref.h == c.h && ref.picX == c.x && ref.picY == c.y) << "the fixture's picture";

        TfFile file;
        ASSERT_EQ(tf_fopen(path.c_str(), &file), 0);
        int w, h, format;
        double fps;
        tf_videoinfo(&file, &w, &h, &fps, &format);
        EXPECT_TRUE(w == c.w && h == c.h && format == c.format && fps == 25.0)
            << w << " x " << h << ", format " << format << ", " << fps << " fps";
        const size_t bytes = tf_planebytes(c.w, c.h, c.format);
        constexpr size_t SENTINEL = 64;
        for (int k = 0; k < 4; k++) {
            std::vector<uint8_t> out(bytes + SENTINEL, 0xA5);
            ASSERT_EQ(tf_readvideo(&file, out.data(), 1), 1) << "frame " << k;
            ASSERT_EQ(ref.pictures[k].size(), bytes);
            auto diff = std::mismatch(ref.pictures[k].begin(), ref.pictures[k].end(), out.begin());
            EXPECT_TRUE(diff.first == ref.pictures[k].end())
                << "frame " << k << ": byte " << diff.first - ref.pictures[k].begin() << " is " << int(*diff.second)
                << ", expected " << int(*diff.first);
            EXPECT_TRUE(std::all_of(out.begin() + long(bytes), out.end(), [](uint8_t b) { return b == 0xA5; }))
                << "frame " << k << ": written past the planes";
            EXPECT_EQ(barsOf(out, c.w, c.h), k) << "frame " << k << " shows another picture";
        }
        std::vector<uint8_t> rest(bytes);
        EXPECT_EQ(tf_readvideo(&file, rest.data(), 1), 0);
        EXPECT_EQ(tf_eos(&file), 1);
        tf_close(&file);
    }
}

TEST(VideoFile, SeveralPacketsKeepOnlyTheLastPictureAndDuplicatesCopyNothing)
{
    const std::string dir = freshDir("videofile");
    const size_t bytes = tf_planebytes(64, 48, 0);
    std::vector<uint8_t> out(bytes);

    // Six pictures read three packets at a time: the third and the sixth.
    TfFile file;
    ASSERT_EQ(tf_fopen(writeVideo(dir + "six.ogv", smallVideo(6)).c_str(), &file), 0);
    EXPECT_EQ(tf_readvideo(&file, out.data(), 3), 1);
    EXPECT_EQ(barsOf(out, 64, 48), 2);
    EXPECT_EQ(tf_readvideo(&file, out.data(), 3), 1);
    EXPECT_EQ(barsOf(out, 64, 48), 5);
    EXPECT_EQ(tf_eos(&file), 0);
    EXPECT_EQ(tf_readvideo(&file, out.data(), 3), 0) << "at the end";
    EXPECT_EQ(tf_eos(&file), 1);
    EXPECT_EQ(tf_readvideo(&file, out.data(), 0), 0);
    tf_close(&file);

    // Pictures at 0 and 4, each followed by three duplicate frames.
    VideoSpec dups = smallVideo(8);
    dups.picturesEvery = 4;
    ASSERT_EQ(tf_fopen(writeVideo(dir + "dups.ogv", dups).c_str(), &file), 0);
    EXPECT_EQ(tf_readvideo(&file, out.data(), 1), 1);
    std::fill(out.begin(), out.end(), 0xCD);
    EXPECT_EQ(tf_readvideo(&file, out.data(), 3), 0) << "three duplicates are no new picture";
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint8_t b) { return b == 0xCD; })) << "nothing copied";
    EXPECT_EQ(tf_readvideo(&file, out.data(), 2), 1) << "the picture after them, and a duplicate";
    EXPECT_EQ(barsOf(out, 64, 48), 4);
    EXPECT_EQ(tf_readvideo(&file, out.data(), 5), 0) << "two duplicates, then the end";
    EXPECT_EQ(tf_eos(&file), 1);
    tf_close(&file);
}

TEST(VideoFile, SoundComesInWholeFramesEqualToAPlainDecodeWhateverTheReadSize)
{
    struct Case {
        int channels, rate, frames, fpsNumerator;
        std::vector<int> reads; // floats per call
    };
    const Case cases[] = {
        {2, 44100, 33, 25, {2, 1000, 4096, 1 << 20, 1001}},
        {1, 22050, 20, 30, {1, 999, 4096}},
    };
    const std::string dir = freshDir("videofile");
    for (const Case& c : cases) {
        VideoSpec spec = smallVideo(c.frames);
        spec.fpsNumerator = c.fpsNumerator;
        spec.tone = true, spec.toneChannels = c.channels, spec.toneRate = c.rate, spec.toneLevel = 0.3f;
        std::string path = writeVideo(dir + "sound.ogv", spec);
        DecodedVideo ref;
        DecodeOptions audio;
        audio.audio = true;
        ASSERT_EQ(decodeVideo(path, ref, audio), "");
        ASSERT_EQ(ref.channels, c.channels);
        // Every frame the writer fed, no more (33 frames at 25 per second of 44.1 kHz: 58,212 frames).
        EXPECT_EQ(ref.audio.size(), videoToneSamples(spec).size());
        for (int n : c.reads) {
            SCOPED_TRACE(std::to_string(c.channels) + " channels, reads of " + std::to_string(n) + " floats");
            TfFile file;
            ASSERT_EQ(tf_fopen(path.c_str(), &file), 0);
            int channels, rate;
            tf_audioinfo(&file, &channels, &rate);
            EXPECT_TRUE(channels == c.channels && rate == c.rate);
            std::vector<float> chunk(static_cast<size_t>(n));
            int first = tf_readaudio(&file, chunk.data(), n);
            EXPECT_EQ(first, std::min(n - n % c.channels, int(ref.audio.size()))) << "a whole number of frames";
            std::vector<float> all(chunk.begin(), chunk.begin() + first), rest = readAllAudio(file, n);
            all.insert(all.end(), rest.begin(), rest.end());
            EXPECT_EQ(firstDifference(all, ref.audio), "");
            EXPECT_EQ(tf_eos(&file), 1);
            tf_close(&file);
        }
        // Pictures read between the sounds' reads feed the same pages; the sound stays the same.
        TfFile file;
        ASSERT_EQ(tf_fopen(path.c_str(), &file), 0);
        std::vector<uint8_t> picture(tf_planebytes(64, 48, 0));
        std::vector<float> all, chunk(512);
        for (int got; (got = tf_readaudio(&file, chunk.data(), 512)) > 0;) {
            all.insert(all.end(), chunk.begin(), chunk.begin() + got);
            tf_readvideo(&file, picture.data(), 1);
        }
        EXPECT_EQ(firstDifference(all, ref.audio), "") << "with pictures read between";
        tf_close(&file);
    }
}

TEST(VideoFile, AResetStartsThePicturesAndTheSoundAgain)
{
    VideoSpec spec = smallVideo(6);
    spec.tone = true, spec.toneChannels = 2, spec.toneRate = 48000;
    std::string path = writeVideo(freshDir("videofile") + "reset.ogv", spec);
    DecodedVideo ref;
    DecodeOptions audio;
    audio.audio = true;
    ASSERT_EQ(decodeVideo(path, ref, audio), "");
    Opened o(path);
    ASSERT_EQ(o.result, 0);
    std::vector<uint8_t> picture(tf_planebytes(64, 48, 0));
    std::vector<float> sound(4000);
    ASSERT_EQ(tf_readvideo(&o.file, picture.data(), 4), 1);
    ASSERT_EQ(tf_readaudio(&o.file, sound.data(), 4000), 4000);
    readAllAudio(o.file, 4096);
    EXPECT_EQ(tf_eos(&o.file), 1);
    tf_reset(&o.file);
    EXPECT_EQ(tf_eos(&o.file), 0);
    EXPECT_EQ(tf_readvideo(&o.file, picture.data(), 1), 1) << "the header packets are passed over";
    EXPECT_EQ(barsOf(picture, 64, 48), 0);
    EXPECT_EQ(firstDifference(readAllAudio(o.file, 4096), ref.audio), "") << "no stale sound after the reset";
}

TEST(VideoFile, OpeningGivesItsResultAndEveryFailureClosesTheFileOnce)
{
    const std::string dir = freshDir("videofile");
    VideoSpec both = smallVideo(4);
    both.tone = true;
    VideoSpec audioOnly = both;
    audioOnly.video = false;
    std::string good = writeVideo(dir + "good.ogv", both);
    std::string goodBytes = readFile(good);

    // Files made from others: junk before the first page, cut inside the headers, random bytes, empty.
    writeFile(dir + "junk.ogv", std::string(4096, 'x') + goodBytes);
    writeFile(dir + "cut-early.ogv", goodBytes.substr(0, 100));
    writeFile(dir + "cut-headers.ogv", goodBytes.substr(0, 3000));
    std::mt19937 random(7);
    std::string noise(20000, '\0');
    for (char& b : noise)
        b = char(random());
    writeFile(dir + "noise.ogv", noise);
    writeFile(dir + "empty.ogv", "");
    VideoSpec flat = smallVideo(4);
    flat.flatY = 128;
    writeVideo(dir + "flat.ogv", flat);
    ASSERT_TRUE(muxVideos(writeVideo(dir + "first.ogv", smallVideo(4)), dir + "flat.ogv", dir + "two.ogv"));

    // Identification header bytes: colour space at 36; the pixel format in bits 3-4 of byte 41 (its top bits
    // hold the writer's keyframe shift of 6); the frame width in macroblocks at 10-11.
    auto patched = [&](const char* name, std::vector<std::pair<int, uint8_t>> patches, bool tone) {
        VideoSpec spec = smallVideo(2);
        spec.tone = tone;
        spec.headerPatches = std::move(patches);
        return writeVideo(dir + name, spec);
    };
    patched("cs3.ogv", {{36, 3}}, false);
    patched("cs255.ogv", {{36, 255}}, false); // outside libtheora's enum of colour spaces
    patched("pf1.ogv", {{41, 0xC0 | 1 << 3}}, false);
    patched("pf1-sound.ogv", {{41, 0xC0 | 1 << 3}}, true);
    patched("wide.ogv", {{10, 6251 >> 8}, {11, 6251 & 255}}, false);
    // Headers claiming the player's picture and more; the 64 x 48 pictures after them are never decoded.
    patched("screen.ogv", theoraSizePatches(1280, 720, 1280, 720), false);
    patched("offset.ogv", theoraSizePatches(1536, 976, 1280, 720, 255, 1), false);
    patched("frame.ogv", theoraSizePatches(2048, 1024, 1280, 720), false);
    patched("frame-sound.ogv", theoraSizePatches(1552, 720, 1280, 720), true);
    patched("frame-high.ogv", theoraSizePatches(1280, 992, 1280, 720), false);
    patched("picture-wide.ogv", theoraSizePatches(1296, 720, 1296, 720), false);
    patched("picture-high.ogv", theoraSizePatches(1280, 736, 1280, 736), false);

    struct Case {
        const char* file;
        int result, video, audio;
    };
    const Case cases[] = {
        {"good.ogv", 0, 1, 1},
        {"audio.ogv", 0, 0, 1},
        {"first.ogv", 0, 1, 0},
        {"two.ogv", 0, 1, 0}, // a second Theora stream is ignored
        {"junk.ogv", -1, 0, 0},
        {"cut-early.ogv", -1, 0, 0},
        {"cut-headers.ogv", -1, 0, 0},
        {"noise.ogv", -1, 0, 0},
        {"empty.ogv", -1, 0, 0},
        {"cs3.ogv", -2, 0, 0},
        {"cs255.ogv", -2, 0, 0},    // read as a number, not as the enum
        {"pf1.ogv", -1, 0, 0},      // libtheora itself refuses the reserved pixel format
        {"pf1-sound.ogv", 0, 0, 1}, // so the file opens as sound alone
        // The picture and the coded frame, checked before the decoder is set up.
        {"screen.ogv", 0, 1, 0},
        {"offset.ogv", 0, 1, 0}, // the largest frame: the picture at the largest offset
        {"wide.ogv", -4, 0, 0},  // a frame 100,016 wide
        {"frame.ogv", -4, 0, 0},
        {"frame-sound.ogv", -4, 0, 0}, // the sound does not open the file alone
        {"frame-high.ogv", -4, 0, 0},
        {"picture-wide.ogv", -4, 0, 0},
        {"picture-high.ogv", -4, 0, 0},
    };
    writeVideo(dir + "audio.ogv", audioOnly);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Opened o(dir + c.file);
        EXPECT_EQ(o.result, c.result);
        if (o.result == 0) {
            EXPECT_EQ(tf_hasvideo(&o.file), c.video);
            EXPECT_EQ(tf_hasaudio(&o.file), c.audio);
            EXPECT_EQ(o.source.closes, 0);
        } else {
            EXPECT_EQ(o.source.closes, 1) << "a failed open closes its file, once";
            EXPECT_EQ(o.file.datasource, nullptr) << "and leaves nothing to close again";
        }
    }

    // The first of two Theora streams is the one decoded.
    {
        Opened o(dir + "two.ogv");
        std::vector<uint8_t> out(tf_planebytes(64, 48, 0));
        for (int k = 0; k < 4; k++) {
            ASSERT_EQ(tf_readvideo(&o.file, out.data(), 1), 1);
            EXPECT_EQ(barsOf(out, 64, 48), k);
        }
    }
    // A second close does nothing.
    {
        Opened o(good);
        ASSERT_EQ(o.result, 0);
        tf_close(&o.file);
        tf_close(&o.file);
        EXPECT_EQ(o.source.closes, 1);
    }
    TfFile file;
    EXPECT_EQ(tf_fopen((dir + "missing.ogv").c_str(), &file), -3);
    EXPECT_EQ(tf_open_callbacks(nullptr, &file, countedCallbacks), -3);
}
