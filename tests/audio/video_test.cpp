// The video player on a recording GL device: pictures paced by a replaceable clock, files refused without a
// hang (those it cannot show with a line saying why), planes and textures kept across movies of one pixel
// format, the sound through the runtime equal to a plain decode at the movie volume, silence without sound,
// and a stop while the sound's read is in progress.
#include "audio/sound.h"
#include "audio/video.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "support/glrecorder.h"
#include "support/soundfixture.h"
#include "support/testhome.h"
#include "support/videodecode.h"
#include "support/videofixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

uint64_t clockNow = 0;
uint64_t testCounter() { return clockNow; }
uint64_t testFrequency() { return 1000000; } // microseconds
constexpr uint64_t CLOCK_BASE = 7000000;     // the clock at the first BnkPlay
void clockAt(double seconds) { clockNow = CLOCK_BASE + uint64_t(std::llround(seconds * 1e6)); }

// Ends the test program when a call does not return in time, instead of hanging it.
struct Watchdog {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::thread thread;
    Watchdog(std::string what, int seconds)
        : thread([this, what, seconds] {
              std::unique_lock<std::mutex> lock(m);
              if (!cv.wait_for(lock, std::chrono::seconds(seconds), [this] { return done; })) {
                  std::fprintf(stderr, "watchdog: %s did not return within %d s\n", what.c_str(), seconds);
                  std::abort();
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m);
            done = true;
        }
        cv.notify_all();
        thread.join();
    }
};

// A page turn as the pacing needs it: 1280 x 720 at 25 frames per second, a new picture every frame.
VideoSpec pageTurn(int frames)
{
    VideoSpec spec;
    spec.fpsNumerator = 25;
    spec.frames = frames;
    return spec;
}

// The number the uploaded Y plane shows.
int shownPicture() { return YUVData ? videoBarsNumber(YUVData, 1280, 1280, 720) : -1; }

int countCalls(const char* prefix)
{
    return int(
        std::count_if(glTrace.begin(), glTrace.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}
int uploads() { return countCalls("glTexSubImage2D(") / 3; }

class VideoPlayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshHome();
        ASSERT_TRUE(folderSetBaseDirectory(freshDir("movies").c_str()));
        glRecorderInstall();
        DO_VIDEO_FLAG[0] = 1;
        videoClockCounter = testCounter;
        videoClockFrequency = testFrequency;
        clockAt(0);
        ASSERT_EQ(BnkInit(), 1);
    }
    void TearDown() override
    {
        BnkEnd();
        videoOpenFile = tf_fopen;
        DO_VIDEO_FLAG[0] = 1;
    }
};

} // namespace

TEST_F(VideoPlayer, PicturesFollowTheClockAndTheTableDecidesTheLength)
{
    writeMovie("tr_pageflip.ogv", pageTurn(40));
    ASSERT_EQ(BnkStart(VIDEO_PAGEFLIP), 33);
    EXPECT_EQ(shownPicture(), 0);
    EXPECT_EQ(uploads(), 1);
    EXPECT_EQ(fps, 25.0);

    // The first call shows the file's second picture: the start already took the first.
    struct Row {
        double clock;
        int left, picture, newUploads;
    };
    const Row rows[] = {
        {0.000, 33, 1, 1},  {0.020, 33, 1, 0},  {0.500, 21, 13, 1},
        {0.500, 21, 13, 0}, {1.000, 8, 26, 1}, // a stall: thirteen packets decoded, one picture uploaded
        {1.340, 0, 34, 1},  {1.400, -1, 34, 0},
    };
    for (const Row& r : rows) {
        clockAt(r.clock);
        int before = uploads();
        EXPECT_EQ(BnkPlay(), r.left) << "at " << r.clock << " s";
        EXPECT_EQ(shownPicture(), r.picture) << "at " << r.clock << " s";
        EXPECT_EQ(uploads() - before, r.newUploads) << "at " << r.clock << " s";
    }

    // A stall past the end: a negative count other than -1, then -1.
    BnkStop();
    ASSERT_EQ(BnkStart(VIDEO_PAGEFLIP), 33);
    clockAt(0);
    EXPECT_EQ(BnkPlay(), 33);
    clockAt(1.0);
    EXPECT_EQ(BnkPlay(), 8);
    clockAt(3.0);
    EXPECT_EQ(BnkPlay(), 33 - 75);
    EXPECT_EQ(shownPicture(), 39) << "the file's last picture";
    EXPECT_EQ(BnkPlay(), -1);

    // After the stop nothing plays, and the last picture is still drawn.
    BnkStop();
    EXPECT_EQ(theoraOpen, 0);
    EXPECT_EQ(mutex, nullptr);
    EXPECT_EQ(BnkPlay(), -1);
    glTrace.clear();
    BnkDraw(0.5f);
    EXPECT_EQ(countCalls("glBegin(7)"), 1);
    EXPECT_EQ(countCalls("glUniform1f("), 1);
}

TEST_F(VideoPlayer, AFileThatEndsEarlyKeepsItsLastPictureUntilTheTablesLength)
{
    writeMovie("cs_7.ogv", pageTurn(60));
    ASSERT_EQ(BnkStart(7), 601);
    EXPECT_EQ(BnkPlay(), 601);
    clockAt(10.0);
    EXPECT_EQ(BnkPlay(), 351);
    EXPECT_EQ(shownPicture(), 59);
    int before = uploads();
    clockAt(20.0);
    EXPECT_EQ(BnkPlay(), 101);
    EXPECT_EQ(uploads(), before) << "no picture left to upload";
    clockAt(24.04);
    EXPECT_EQ(BnkPlay(), 0);
    EXPECT_EQ(BnkPlay(), -1);
    EXPECT_EQ(shownPicture(), 59);
}

TEST_F(VideoPlayer, FilesWithoutAFittingPictureAreRefusedWithoutAHang)
{
    videoOpenFile = openMovieCounted;
    const std::string dir = std::string(baseDirectory()) + "Content/Videos/";
    VideoSpec sound = pageTurn(4);
    sound.tone = true;
    VideoSpec soundOnly = sound;
    soundOnly.video = false;
    VideoSpec small = pageTurn(4);
    small.width = 640, small.height = 360;
    VideoSpec pf1 = sound;
    pf1.headerPatches = {{41, 0xC0 | 1 << 3}}; // a picture libtheora refuses: the file opens as sound alone
    // Headers the reader refuses before it sets up a decoder; the small pictures after them are never decoded.
    VideoSpec frame = small, picture = small, colour = small;
    frame.headerPatches = theoraSizePatches(2048, 1024, 1280, 720);
    picture.headerPatches = theoraSizePatches(1296, 720, 1296, 720);
    colour.headerPatches = {{36, 200}};
    const std::string whole = writeMovie("whole.ogv", pageTurn(4));
    std::mt19937 random(3);
    std::string noise(30000, '\0');
    for (char& b : noise)
        b = char(random());

    const std::string path = dir + "cs_1.ogv";
    const std::string tooLarge = "Unable to tf_fopen(" + path +
        "): -4: the picture is larger than 1280 x 720, or its coded frame larger than 1536 x 976\n";
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        int closes;       // the file opened, so its refusal closes it
        std::string line; // the line in the log, if any
    };
    const Case cases[] = {
        {"sound alone", [&](const std::string& p) { writeVideo(p, soundOnly); }, 1,
         "Unable to BnkStart(" + path + "): the file holds no picture\n"},
        {"a 640 x 360 picture", [&](const std::string& p) { writeVideo(p, small); }, 1,
         "Unable to BnkStart(" + path + "): the picture is 640 x 360, not 1280 x 720\n"},
        {"a reserved pixel format", [&](const std::string& p) { writeVideo(p, pf1); }, 1,
         "Unable to BnkStart(" + path + "): the file holds no picture\n"},
        {"a 1280 x 720 picture in a 2048 x 1024 frame", [&](const std::string& p) { writeVideo(p, frame); }, 1,
         tooLarge},
        {"a 1296 x 720 picture", [&](const std::string& p) { writeVideo(p, picture); }, 1, tooLarge},
        {"colour space 200", [&](const std::string& p) { writeVideo(p, colour); }, 1,
         "Unable to tf_fopen(" + path +
             "): -2: the picture's colour space or pixel format is not one the reader decodes\n"},
        {"headers and no data", [&](const std::string& p) { ASSERT_TRUE(keepHeaderPages(whole, p)); }, 1, ""},
        {"random bytes", [&](const std::string& p) { writeFile(p, noise); }, 1, ""},
        {"no file", [&](const std::string& p) { std::remove(p.c_str()); }, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(path);
        movieSource.closes = 0;
        std::remove((userDir() + "errorLog.txt").c_str());
        glTrace.clear();
        {
            Watchdog watchdog(std::string("BnkStart with ") + c.name, 30);
            EXPECT_EQ(BnkStart(1), -1);
        }
        EXPECT_EQ(theoraOpen, 0);
        EXPECT_EQ(mutex, nullptr);
        EXPECT_EQ(vorbis, nullptr);
        EXPECT_EQ(movieSource.closes, c.closes);
        EXPECT_EQ(readFile(userDir() + "errorLog.txt"), c.line);
        if (!c.line.empty()) {
            EXPECT_EQ(countCalls("glGenTextures("), 0) << "a movie refused for its header makes no planes";
        }
        EXPECT_EQ(BnkPlay(), -1);
    }
    for (int id : {0, 11, -1}) {
        movieSource.reads = 0;
        EXPECT_EQ(BnkStart(id), -1) << id;
        EXPECT_EQ(movieSource.reads, 0) << "id " << id << " opens nothing";
    }
}

TEST_F(VideoPlayer, MoviesAreOffWithoutBigTexturesGlslOrAWorkingProgram)
{
    writeMovie("tr_pageflip.ogv", pageTurn(4));
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        const char* logLine; // what the log says, if anything
    };
    const Case cases[] = {
        {"textures of 1024", [] { MAX_TEXTURE_SIZE = 1024; }, nullptr},
        {"a driver with textures of 1024", [] { GLDevice.maxTextureSize = 1024; }, nullptr},
        {"no GLSL", [] { GLDevice.hasGLSL = 0; }, nullptr},
        {"a shader that does not compile",
         [] { GLDevice.glGetShaderiv = [](GLuint, GLenum, GLint* out) { *out = GL_FALSE; }; },
         "VIDEO: the vertex shader does not compile:"},
        {"a program that does not link",
         [] { GLDevice.glGetProgramiv = [](GLuint, GLenum, GLint* out) { *out = GL_FALSE; }; },
         "VIDEO: the program does not link:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DO_VIDEO_FLAG[0] = 1;
        BnkEnd(); // the program of the last start-up goes
        freshHome();
        glRecorderInstall();
        DO_VIDEO_FLAG[0] = 1;
        c.breakIt();
        EXPECT_EQ(BnkInit(), 0);
        EXPECT_EQ(DO_VIDEO_FLAG[0], 0);
        EXPECT_EQ(yuvShader, 0u);
        if (c.logLine) {
            EXPECT_NE(readFile(userDir() + "errorLog.txt").find(c.logLine), std::string::npos);
            EXPECT_EQ(countCalls("glDeleteProgram(") + countCalls("glDeleteShader("),
                      countCalls("glCreateProgram(") + countCalls("glCreateShader("))
                << "nothing made is left behind";
        }
        glTrace.clear();
        EXPECT_EQ(BnkStart(VIDEO_PAGEFLIP), -1);
        EXPECT_EQ(BnkPlay(), -1);
        BnkDraw(1.0f);
        BnkStop();
        EXPECT_TRUE(glTrace.empty()) << glTrace.front();
    }
}

TEST_F(VideoPlayer, NothingIsDrawnBeforeTheFirstPicture)
{
    glTrace.clear();
    BnkDraw(1.0f);
    EXPECT_TRUE(glTrace.empty());
}

TEST_F(VideoPlayer, MoviesOfOnePixelFormatShareThePlanesAndTexturesAndAnotherRebuildsThem)
{
    VideoSpec p444 = pageTurn(2), p422 = pageTurn(2);
    p444.pixelFormat = 3;
    p422.pixelFormat = 2;
    writeMovie("tr_pageflip.ogv", pageTurn(2));
    writeMovie("tr_pageback.ogv", pageTurn(2));
    writeMovie("cs_1.ogv", p444);
    writeMovie("cs_2.ogv", p422);
    struct Step {
        int id, uvW, uvH;
        bool rebuilt;
    };
    const Step steps[] = {
        {VIDEO_PAGEFLIP, 640, 360, true},
        {VIDEO_PAGEBACK, 640, 360, false},
        {1, 1280, 720, true},
        {2, 640, 720, true},
    };
    const uint8_t* planes = nullptr;
    for (const Step& s : steps) {
        SCOPED_TRACE("movie " + std::to_string(s.id));
        glTrace.clear();
        ASSERT_GT(BnkStart(s.id), 0);
        EXPECT_TRUE(uvWidth == s.uvW && uvHeight == s.uvH) << uvWidth << " x " << uvHeight;
        EXPECT_EQ(countCalls("glGenTextures(3,"), s.rebuilt ? 1 : 0);
        EXPECT_EQ(countCalls("glDeleteTextures(3,"), s.rebuilt && planes ? 1 : 0);
        // Luminance storage of the format's chroma size for Cb and Cr (and Y, of that size in 4:4:4).
        const std::string chroma = glCallText("glTexImage2D", GL_TEXTURE_2D, 0, GL_LUMINANCE, s.uvW, s.uvH, 0,
                                              GL_LUMINANCE, GL_UNSIGNED_BYTE, (const void*)nullptr);
        EXPECT_EQ(countCalls(chroma.c_str()), s.rebuilt ? (s.uvW == 1280 ? 3 : 2) : 0);
        if (!s.rebuilt) {
            EXPECT_EQ(YUVData, planes) << "the plane buffer is kept";
        }
        planes = YUVData;
        EXPECT_EQ(uploads(), 1);
        BnkStop();
    }
}

TEST_F(VideoPlayer, WithoutSoundTheMoviePlaysSilentlyAndNeverCallsTheRuntime)
{
    VideoSpec spec = pageTurn(8);
    spec.tone = true;
    writeMovie("tr_pageflip.ogv", spec);
    SOUND_FLAG = 0;
    srTestTraceBegin();
    ASSERT_EQ(BnkStart(VIDEO_PAGEFLIP), 33);
    ASSERT_NE(vorbis, nullptr);
    EXPECT_EQ(vorbis->sound.id, 0u);
    EXPECT_EQ(vorbis->volume, 0.0f);
    clockAt(0);
    EXPECT_EQ(BnkPlay(), 33);
    clockAt(0.2);
    EXPECT_EQ(BnkPlay(), 28);
    BnkVolume(1.0f);
    BnkStop();
    EXPECT_STREQ(srTestTraceTake(), "");
}

namespace {

// The sound module on the capture output, a movie with 1.6 s of 48 kHz stereo sound, and its plain decode.
class VideoSound : public VideoPlayer {
protected:
    DecodedVideo ref;
    void SetUp() override
    {
        VideoPlayer::SetUp();
        srTestReset();
        ASSERT_TRUE(startSoundModule(toneBank()));
    }
    void TearDown() override
    {
        VideoPlayer::TearDown();
        stopSoundModule();
    }
    void writeSoundMovie(const char* name, int frames, int picturesEvery)
    {
        VideoSpec spec = pageTurn(frames);
        spec.picturesEvery = picturesEvery;
        spec.tone = true, spec.toneChannels = 2, spec.toneRate = 48000, spec.toneLevel = 0.4f;
        DecodeOptions audio;
        audio.audio = true;
        ASSERT_EQ(decodeVideo(writeMovie(name, spec), ref, audio), "");
    }
};

} // namespace

TEST_F(VideoSound, TheSoundPlaysOneWholeSecondOfThePlainDecodeAtTheMovieVolumeOutsideTheBuses)
{
    writeSoundMovie("tr_pageflip.ogv", 40, 1);
    SND_SFX_VOL = 0.8f;
    ASSERT_EQ(BnkStart(VIDEO_PAGEFLIP), 33);
    ASSERT_NE(vorbis, nullptr);
    ASSERT_NE(vorbis->sound.id, 0u);
    const float volume = 0.8f * BNK_VOL_ADJUST;
    EXPECT_FLOAT_EQ(vorbis->volume, 0.40608f);
    srBusSetVolume(sfxBus, 0.0f); // the stream plays outside the buses
    BnkPlay();
    std::vector<float> mix = pacedPull(48000 + 16384);

    // 33 frames at 25 per second: one whole second of sound, then silence.
    size_t start = 0;
    while (start < mix.size() / 2 && mix[2 * start] == 0.0f && mix[2 * start + 1] == 0.0f)
        start++;
    EXPECT_LT(start, 4096u) << "the sound starts with the first BnkPlay";
    ASSERT_GE(ref.audio.size(), 2u * 48000);
    int wrong = 0;
    for (size_t i = 0; i < 48000 && 2 * (start + i) + 1 < mix.size(); i++)
        for (int c = 0; c < 2; c++) {
            float got = mix[2 * (start + i) + c], want = ref.audio[2 * i + c] * volume;
            if (std::fabs(got - want) > 1e-6f && wrong++ < 5)
                ADD_FAILURE() << "frame " << i << " channel " << c << ": " << got << ", expected " << want;
        }
    size_t loud = 0;
    for (size_t f = start + 48000; f < mix.size() / 2; f++)
        if (mix[2 * f] != 0.0f || mix[2 * f + 1] != 0.0f)
            loud++;
    EXPECT_EQ(loud, 0u) << "silence after the stream's length";
    BnkVolume(0.5f);
    EXPECT_FLOAT_EQ(vorbis->volume, 0.5f * BNK_VOL_ADJUST);
    BnkStop();
    EXPECT_EQ(srTestCounts().sounds, 0) << "the stop released the stream";
}

TEST_F(VideoSound, AStopWhileTheSoundIsReadingTheFileWaitsForItAndNothingReadsAfter)
{
    videoOpenFile = openMovieCounted;
    writeSoundMovie("cs_1.ogv", 100, 25);
    ASSERT_EQ(BnkStart(1), 1628);
    BnkPlay();
    pacedPull(4096);
    movieSource.sleepNextReadMs = 50;
    // Make room in the stream's ring until its fill is inside the slow read, holding the player's lock.
    for (int k = 0; k < 800 && !movieSource.inRead; k++) {
        capturePull(1024);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(movieSource.inRead) << "the sound's read began";
    // Room for more, so the stream thread fills again at once after the slow read: a stop that took the lock
    // before releasing the stream would then wait for a fill that waits for the lock.
    capturePull(8192);
    {
        Watchdog watchdog("BnkStop during the sound's read", 20);
        BnkStop();
    }
    EXPECT_EQ(theoraOpen, 0);
    EXPECT_EQ(movieSource.closes, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    pacedPull(8192);
    EXPECT_EQ(movieSource.readsAfterClose, 0) << "no read of the file after the stop";
}
