// The cut-scene and page-turn video player: one movie at a time over the menus, its pictures paced by the wall
// clock and converted from Y, Cb, Cr in a GLSL program, its sound streamed through the sound runtime.
#pragma once
#include "audio/videofile.h"

#include <SDL2/SDL_mutex.h>
#include <cstdint>

struct SndStream;

// The argument of BnkStart: 1 to 8 the cut-scenes "cs_N.ogv", then the two page turns.
enum VideoId : int32_t { VIDEO_PAGEFLIP = 9, VIDEO_PAGEBACK = 10 };
constexpr int VIDEO_IDS = 10;
struct VideoFileEntry {
    const char* file;
    int32_t frames; // the movie's length as the player counts it, whatever the file holds
};
// By id - 1.
extern const VideoFileEntry videoFiles[VIDEO_IDS];

// Only the first entry is used: movies enabled (1 at start; BnkInit clears it for the run).
extern int32_t DO_VIDEO_FLAG[2];
extern unsigned int yuvShader;
extern int videoFadeLoc;
extern TfFile theora;
extern int32_t theoraOpen;
extern SndStream* vorbis; // the open movie's sound, or none
extern SDL_mutex* mutex;  // guards theora; exists while a movie is open
extern double fps;
extern int32_t prevFmt;  // the pixel format the planes and textures were made for; -1 at start
extern uint8_t* YUVData; // Y (1280 x 720), then Cb, then Cr (uvWidth x uvHeight each)
extern unsigned int videoFrameGL[3];
extern int32_t yWidth, yHeight;
extern int32_t uvWidth, uvHeight;
extern int32_t totalFrames;
extern int32_t currentFrame; // -1 before the first BnkPlay, then the movie frame reached
extern uint64_t timeStart;   // the clock at the first BnkPlay
extern const float BNK_VOL_ADJUST;

// 1 when movies can play; 0 switches them off for the run (textures below 2048, no GLSL, a program that does not
// compile or link). Once at start-up, after the GL device exists.
int BnkInit();
// Opens movie `id` and shows its first picture; its frame count, or -1 (an id outside 1 to 10, movies off, a file
// that does not open, holds no picture, or whose picture is not 1280 x 720).
int BnkStart(int id);
// Advances to the clock's frame; the frames left, or -1 when movies are off, nothing is open or the movie has
// reached its frame count.
int BnkPlay();
// The last uploaded picture over the virtual screen at alpha fade; nothing before the first picture.
void BnkDraw(float fade);
void BnkStop();
// The fill function of the movie's stream, on the runtime's stream thread.
void BnkStream(float* destination, int count);
void BnkUpdateYUV();
void BnkVolume(float volume);
void BnkEnd();

// Tests: the clock the pictures are paced by (the performance counter and its frequency), and how a movie file
// opens.
// 1 keeps the luma's linear filter at every viewport, the drawing the nearest filter must match; 0 by default.
extern int32_t VIDEO_LUMA_LINEAR;
extern uint64_t (*videoClockCounter)();
extern uint64_t (*videoClockFrequency)();
extern int (*videoOpenFile)(const char* path, TfFile* file);
