// The output plug-in over SDL audio: SDL's output devices as the runtime's drivers, opened in the format the
// runtime asks for (SDL may change rate, format and channels), with the runtime mixing straight into SDL's
// buffer from SDL's audio callback.
#pragma once
#include "audio/sr.h"

#include <SDL2/SDL.h>

#include <cstdint>

// The plug-in's record of an open device, kept as the output state's plug-in data.
struct FmodSdlDevice {
    uint32_t device;    // SDL audio device id
    uint8_t frameBytes; // bytes per sample frame: bytes per sample times channels
};

extern const SrOutputDesc FMOD_SDL_Driver;

int FMOD_SDL_GetNumDrivers(SrOutputState* state, int* count);
int FMOD_SDL_GetDriverInfo(SrOutputState* state, int driver, char* name, int nameLength, SrGuid* guid, int* rate,
                           int* speakerMode, int* channels);
int FMOD_SDL_Init(SrOutputState* state, int driver, unsigned flags, int* rate, int* speakerMode, int* channels,
                  int* format, int bufferFrames, void* extraDriverData);
int FMOD_SDL_Start(SrOutputState* state);
int FMOD_SDL_Stop(SrOutputState* state);
int FMOD_SDL_Close(SrOutputState* state);
void FMOD_SDL_MixCallback(void* userdata, Uint8* buffer, int length);

// Starts SDL's audio and selects this plug-in as the core's output; when SDL's audio does not start, logs
// "SDL_INIT_AUDIO failed: ..." and leaves the runtime's own output. The results of both calls are ignored.
void FMOD_SDL_Register(SrCore core);
