// The video player over the video file reader, the GL device and a user stream of the sound runtime.
#include "audio/video.h"

#include "audio/sound.h"
#include "render/gldevice.h"
#include "render/viewport.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/log.h"

#include <SDL2/SDL_timer.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const VideoFileEntry videoFiles[VIDEO_IDS] = {
    {"cs_1.ogv", 1628}, {"cs_2.ogv", 1270}, {"cs_3.ogv", 1430}, {"cs_4.ogv", 1474},      {"cs_5.ogv", 1670},
    {"cs_6.ogv", 928},  {"cs_7.ogv", 601},  {"cs_8.ogv", 1031}, {"tr_pageflip.ogv", 33}, {"tr_pageback.ogv", 33},
};

int32_t DO_VIDEO_FLAG[2] = {1, 0};
unsigned int yuvShader = 0;
int videoFadeLoc = -1;
TfFile theora;
int32_t theoraOpen = 0;
SndStream* vorbis = nullptr;
SDL_mutex* mutex = nullptr;
double fps = 0.0;
int32_t prevFmt = -1;
uint8_t* YUVData = nullptr;
unsigned int videoFrameGL[3] = {0, 0, 0};
// The reader decodes no larger picture than this.
int32_t yWidth = TF_MAX_PICTURE_WIDTH, yHeight = TF_MAX_PICTURE_HEIGHT;
int32_t uvWidth = 0, uvHeight = 0;
int32_t totalFrames = 0;
int32_t currentFrame = -1;
uint64_t timeStart = 0;
const float BNK_VOL_ADJUST = 0.5076f;

namespace {

uint64_t sdlCounter() { return SDL_GetPerformanceCounter(); }
uint64_t sdlFrequency() { return SDL_GetPerformanceFrequency(); }

// A picture has been uploaded into the textures since they were made; until then there is nothing to draw.
bool pictureUploaded = false;

constexpr size_t PATH_CAPACITY = 4096;
constexpr int MIN_TEXTURE_EDGE = 2048;

const char* const VERTEX_SOURCE = "#version 110\n"
                                  "void main()\n"
                                  "{\n"
                                  "    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
                                  "    gl_Position = ftransform();\n"
                                  "}\n";

// BT.709 video range.
const char* const FRAGMENT_SOURCE = "#version 110\n"
                                    "uniform sampler2D samp0;\n"
                                    "uniform sampler2D samp1;\n"
                                    "uniform sampler2D samp2;\n"
                                    "uniform float fade;\n"
                                    "void main()\n"
                                    "{\n"
                                    "    vec2 t = gl_TexCoord[0].st;\n"
                                    "    vec3 yuv = vec3(texture2D(samp0, t).r, texture2D(samp1, t).r,\n"
                                    "                    texture2D(samp2, t).r) + vec3(-0.0625, -0.5, -0.5);\n"
                                    "    gl_FragColor = vec4(1.164 * yuv.x + 1.793 * yuv.z,\n"
                                    "                        1.164 * yuv.x - 0.213 * yuv.y - 0.533 * yuv.z,\n"
                                    "                        1.164 * yuv.x + 2.112 * yuv.y, fade);\n"
                                    "}\n";

// Written whatever DEBUG_FLAG says: without the line nobody would learn why the movies are gone.
void logVideoOff(const char* what, const char* detail)
{
    FILE* f = errorLogOpen();
    if (!f)
        return;
    fprintf(f, "%s %s\n", what, detail);
    fclose(f);
}

// A compiled shader, or 0 after logging why not.
GLuint compileShader(GLenum type, const char* source, const char* what)
{
    GLuint shader = GLDevice.glCreateShader(type);
    if (!shader) {
        logVideoOff(what, "could not be created");
        return 0;
    }
    GLint length = GLint(std::strlen(source));
    GLDevice.glShaderSource(shader, 1, &source, &length);
    GLDevice.glCompileShader(shader);
    GLint compiled = GL_FALSE;
    GLDevice.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        char log[1024] = "";
        GLDevice.glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        logVideoOff(what, log);
        GLDevice.glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The linked conversion program, or 0 after logging why not.
GLuint buildProgram()
{
    GLuint vertex = compileShader(GL_VERTEX_SHADER, VERTEX_SOURCE, "VIDEO: the vertex shader does not compile:");
    GLuint fragment =
        vertex ? compileShader(GL_FRAGMENT_SHADER, FRAGMENT_SOURCE, "VIDEO: the fragment shader does not compile:") : 0;
    GLuint program = fragment ? GLDevice.glCreateProgram() : 0;
    if (program) {
        GLDevice.glAttachShader(program, vertex);
        GLDevice.glAttachShader(program, fragment);
        GLDevice.glBindAttribLocation(program, 0, "pos");
        GLDevice.glBindAttribLocation(program, 1, "tex");
        GLDevice.glLinkProgram(program);
    }
    if (vertex)
        GLDevice.glDeleteShader(vertex);
    if (fragment)
        GLDevice.glDeleteShader(fragment);
    if (!program) {
        if (fragment)
            logVideoOff("VIDEO: the program could not be created", "");
        return 0;
    }
    GLint linked = GL_FALSE;
    GLDevice.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        char log[1024] = "";
        GLDevice.glGetProgramInfoLog(program, sizeof log, nullptr, log);
        logVideoOff("VIDEO: the program does not link:", log);
        GLDevice.glDeleteProgram(program);
        return 0;
    }
    return program;
}

void freePlanes()
{
    if (!YUVData)
        return;
    std::free(YUVData);
    YUVData = nullptr;
    GLDevice.glDeleteTextures(3, videoFrameGL);
    videoFrameGL[0] = videoFrameGL[1] = videoFrameGL[2] = 0;
    prevFmt = -1;
    pictureUploaded = false;
}

// The plane buffer and the three luminance textures for a pixel format; false when the buffer cannot be had.
bool makePlanes(int format)
{
    freePlanes();
    uvWidth = format == TF_PF_444 ? yWidth : yWidth / 2;
    uvHeight = format == TF_PF_420 ? yHeight / 2 : yHeight;
    YUVData = static_cast<uint8_t*>(std::malloc(size_t(yWidth) * yHeight + 2 * size_t(uvWidth) * uvHeight));
    if (!YUVData)
        return false;
    prevFmt = format;
    GLDevice.glGenTextures(3, videoFrameGL);
    GLDevice.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < 3; i++) {
        GLDevice.glBindTexture(GL_TEXTURE_2D, videoFrameGL[i]);
        GLDevice.glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, i ? uvWidth : yWidth, i ? uvHeight : yHeight, 0,
                              GL_LUMINANCE, GL_UNSIGNED_BYTE, nullptr);
        GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
    GLDevice.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return true;
}

// Says why a movie cannot be shown, in the manner of the image loader; the front end goes on as if it had ended.
void noteRefused(const char* opener, const char* path, const char* why)
{
    char text[PATH_CAPACITY + 64];
    snprintf(text, sizeof text, "Unable to %s(%s):", opener, path);
    lognote(text, why);
}

// Closes a movie that BnkStart could not finish; its stream does not exist yet.
int refuseMovie()
{
    tf_close(&theora);
    theoraOpen = 0;
    if (mutex)
        SDL_DestroyMutex(mutex);
    mutex = nullptr;
    return -1;
}

// The stream's bytes: channels x rate x the whole seconds of the movie's frames, in 64 bits and kept within what
// the stream's length can hold (a tiny frame rate would otherwise overflow it).
unsigned streamBytes(int channels, int rate)
{
    if (channels < 1 || rate < 1)
        return 0;
    double seconds = fps > 0.0 ? std::trunc(double(totalFrames) / fps) : 0.0;
    double bytes = double(channels) * double(rate) * seconds * 4.0;
    const uint64_t frameBytes = uint64_t(channels) * 4;
    const uint64_t cap = UINT_MAX - UINT_MAX % frameBytes;
    return bytes >= double(cap) ? unsigned(cap) : unsigned(bytes);
}

} // namespace

int32_t VIDEO_LUMA_LINEAR = 0;
uint64_t (*videoClockCounter)() = sdlCounter;
uint64_t (*videoClockFrequency)() = sdlFrequency;
int (*videoOpenFile)(const char* path, TfFile* file) = tf_fopen;

int BnkInit()
{
    const bool bigTextures = MAX_TEXTURE_SIZE >= MIN_TEXTURE_EDGE &&
        (GLDevice.maxTextureSize <= 0 || GLDevice.maxTextureSize >= MIN_TEXTURE_EDGE);
    if (!bigTextures || !GLDevice.hasGLSL) {
        DO_VIDEO_FLAG[0] = 0;
        return 0;
    }
    yuvShader = buildProgram();
    if (!yuvShader) {
        DO_VIDEO_FLAG[0] = 0;
        return 0;
    }
    GLDevice.glUseProgram(yuvShader);
    GLDevice.glUniform1i(GLDevice.glGetUniformLocation(yuvShader, "samp0"), 0);
    GLDevice.glUniform1i(GLDevice.glGetUniformLocation(yuvShader, "samp1"), 1);
    GLDevice.glUniform1i(GLDevice.glGetUniformLocation(yuvShader, "samp2"), 2);
    videoFadeLoc = GLDevice.glGetUniformLocation(yuvShader, "fade");
    GLDevice.glUseProgram(0);
    return 1;
}

int BnkStart(int id)
{
    if (id < 1 || id > VIDEO_IDS || !DO_VIDEO_FLAG[0])
        return -1;
    if (theoraOpen)
        BnkStop();
    char path[PATH_CAPACITY];
    if (snprintf(path, sizeof path, "%sContent/Videos/%s", baseDirectory(), videoFiles[id - 1].file) >=
        int(sizeof path))
        return -1;
    // The reader checks the header's picture and frame before it sets up a decoder.
    const int opened = videoOpenFile(path, &theora);
    theoraOpen = opened == TF_OPENED;
    if (!theoraOpen) {
        if (opened == TF_ERR_TOO_LARGE || opened == TF_ERR_FORMAT) {
            char why[256];
            snprintf(why, sizeof why, "%d: %s", opened, tf_resulttext(opened));
            noteRefused("tf_fopen", path, why);
        }
        return -1;
    }
    int width = 0, height = 0, format = 0;
    tf_videoinfo(&theora, &width, &height, &fps, &format);
    // The planes hold a 1280 x 720 picture and nothing else; a movie without a picture never shows one.
    if (!tf_hasvideo(&theora) || width != yWidth || height != yHeight) {
        char why[128];
        if (!tf_hasvideo(&theora))
            snprintf(why, sizeof why, "the file holds no picture");
        else
            snprintf(why, sizeof why, "the picture is %d x %d, not %d x %d", width, height, yWidth, yHeight);
        noteRefused("BnkStart", path, why);
        return refuseMovie();
    }
    mutex = SDL_CreateMutex();
    if (!mutex)
        return refuseMovie();
    if (format != prevFmt && !makePlanes(format))
        return refuseMovie();

    // The first picture; no stream exists yet, so no lock is needed. A file whose data ends first is refused.
    while (tf_readvideo(&theora, YUVData, 1) != 1)
        if (tf_eos(&theora))
            return refuseMovie();
    BnkUpdateYUV();

    totalFrames = videoFiles[id - 1].frames;
    if (tf_hasaudio(&theora)) {
        int channels = 0, rate = 0;
        tf_audioinfo(&theora, &channels, &rate);
        vorbis = sndCreateStream(channels, rate, streamBytes(channels, rate), BnkStream);
    }
    currentFrame = -1;
    if (vorbis)
        sndStreamVolume(vorbis, (SOUND_FLAG ? SND_SFX_VOL : 0.0f) * BNK_VOL_ADJUST);
    return totalFrames;
}

void BnkUpdateYUV()
{
    if (!YUVData)
        return;
    const size_t yBytes = size_t(yWidth) * yHeight, uvBytes = size_t(uvWidth) * uvHeight;
    GLDevice.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLDevice.glActiveTexture(GL_TEXTURE0);
    GLDevice.glBindTexture(GL_TEXTURE_2D, videoFrameGL[0]);
    GLDevice.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, yWidth, yHeight, GL_LUMINANCE, GL_UNSIGNED_BYTE, YUVData);
    GLDevice.glActiveTexture(GL_TEXTURE1);
    GLDevice.glBindTexture(GL_TEXTURE_2D, videoFrameGL[1]);
    GLDevice.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, uvWidth, uvHeight, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                             YUVData + yBytes);
    GLDevice.glActiveTexture(GL_TEXTURE2);
    GLDevice.glBindTexture(GL_TEXTURE_2D, videoFrameGL[2]);
    GLDevice.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, uvWidth, uvHeight, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                             YUVData + yBytes + uvBytes);
    GLDevice.glActiveTexture(GL_TEXTURE0);
    GLDevice.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    pictureUploaded = true;
}

int BnkPlay()
{
    if (!DO_VIDEO_FLAG[0] || !theoraOpen || currentFrame >= totalFrames)
        return -1;
    int n = 1;
    if (currentFrame == -1) {
        if (vorbis)
            sndStreamPlay(vorbis);
        timeStart = videoClockCounter();
    } else {
        // In double precision: whole-number division would move the picture once a second.
        double frame = double(videoClockCounter() - timeStart) / double(videoClockFrequency()) * fps;
        int target = frame < double(INT_MAX / 2) ? int(frame) : INT_MAX / 2;
        n = target - currentFrame;
        if (n <= 0) {
            currentFrame = target;
            return totalFrames - currentFrame;
        }
    }
    SDL_LockMutex(mutex);
    int picture = tf_readvideo(&theora, YUVData, n);
    SDL_UnlockMutex(mutex);
    // Only this thread touches the planes, so the upload needs no lock.
    if (picture)
        BnkUpdateYUV();
    currentFrame += n;
    return totalFrames - currentFrame;
}

void BnkDraw(float fade)
{
    if (!DO_VIDEO_FLAG[0] || !pictureUploaded)
        return;
    GLDevice.glActiveTexture(GL_TEXTURE0);
    GLDevice.glBindTexture(GL_TEXTURE_2D, videoFrameGL[0]);
    // Where a luma texel is a pixel, the linear filter samples each pixel at its texel's centre and gives that
    // texel: the nearest filter gives it too, for a fraction of a software renderer's work.
    const GLint luma = vpW == yWidth && vpH == yHeight && !VIDEO_LUMA_LINEAR ? GL_NEAREST : GL_LINEAR;
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, luma);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, luma);
    GLDevice.glActiveTexture(GL_TEXTURE1);
    GLDevice.glBindTexture(GL_TEXTURE_2D, videoFrameGL[1]);
    GLDevice.glActiveTexture(GL_TEXTURE2);
    GLDevice.glBindTexture(GL_TEXTURE_2D, videoFrameGL[2]);
    GLDevice.glActiveTexture(GL_TEXTURE0);
    GLDevice.glUseProgram(yuvShader);
    GLDevice.glUniform1f(videoFadeLoc, fade);
    GLDevice.glBegin(GL_QUADS);
    GLDevice.glTexCoord2f(0, 0);
    GLDevice.glVertex2f(0, 0);
    GLDevice.glTexCoord2f(1, 0);
    GLDevice.glVertex2f(1280, 0);
    GLDevice.glTexCoord2f(1, 1);
    GLDevice.glVertex2f(1280, 720);
    GLDevice.glTexCoord2f(0, 1);
    GLDevice.glVertex2f(0, 720);
    GLDevice.glEnd();
    GLDevice.glUseProgram(0);
}

void BnkStream(float* destination, int count)
{
    int got = 0;
    if (mutex) {
        SDL_LockMutex(mutex);
        if (theoraOpen)
            got = tf_readaudio(&theora, destination, count);
        SDL_UnlockMutex(mutex);
    }
    // The sound ends in silence once the file's sound has run out.
    if (got < count)
        std::memset(destination + got, 0, sizeof(float) * size_t(count - got));
}

void BnkStop()
{
    if (!DO_VIDEO_FLAG[0] || !theoraOpen)
        return;
    // The stream goes first and outside the lock: its release waits for a fill in progress, and that fill
    // takes the lock.
    SndStream* stream = vorbis;
    vorbis = nullptr;
    if (stream)
        sndDestroyStream(stream);
    SDL_LockMutex(mutex);
    tf_close(&theora);
    theoraOpen = 0;
    SDL_UnlockMutex(mutex);
    SDL_DestroyMutex(mutex);
    mutex = nullptr;
}

void BnkVolume(float volume)
{
    if (DO_VIDEO_FLAG[0] && vorbis)
        sndStreamVolume(vorbis, volume * BNK_VOL_ADJUST);
}

void BnkEnd()
{
    if (!DO_VIDEO_FLAG[0])
        return;
    if (theoraOpen)
        BnkStop();
    freePlanes();
    if (yuvShader)
        GLDevice.glDeleteProgram(yuvShader);
    yuvShader = 0;
    videoFadeLoc = -1;
}
