// The output plug-in over SDL audio.
#include "audio/sdloutput.h"

namespace {

// Channel counts SDL may give and their speaker modes.
struct SpeakerLayout {
    int channels;
    int mode;
};
constexpr SpeakerLayout SPEAKER_LAYOUTS[] = {
    {1, SR_SPEAKER_MONO},    {2, SR_SPEAKER_STEREO},  {4, SR_SPEAKER_QUAD},           {5, SR_SPEAKER_SURROUND},
    {6, SR_SPEAKER_5POINT1}, {8, SR_SPEAKER_7POINT1}, {12, SR_SPEAKER_7POINT1POINT4},
};

// The runtime's sample formats and SDL's.
struct SampleFormat {
    int runtime;
    SDL_AudioFormat sdl;
    int bytes;
};
constexpr SampleFormat SAMPLE_FORMATS[] = {
    {SR_FMT_PCM8, AUDIO_S8, 1},
    {SR_FMT_PCM16, AUDIO_S16LSB, 2},
    {SR_FMT_PCM32, AUDIO_S32LSB, 4},
    {SR_FMT_FLOAT, AUDIO_F32LSB, 4},
};

int speakerModeOf(int channels)
{
    for (const SpeakerLayout& l : SPEAKER_LAYOUTS)
        if (l.channels == channels)
            return l.mode;
    return -1;
}

// SDL's name of output device `index`, or null when there is none of that index (any more).
const char* deviceName(int index)
{
    if (index < 0 || index >= SDL_GetNumAudioDevices(0))
        return nullptr;
    return SDL_GetAudioDeviceName(index, 0);
}

} // namespace

const SrOutputDesc FMOD_SDL_Driver = {
    3,          // api version
    "FMOD_SDL", // name
    0x0002E9C4, // plug-in version
    SR_OUTPUT_METHOD_MIX_DIRECT,
    FMOD_SDL_GetNumDrivers,
    FMOD_SDL_GetDriverInfo,
    FMOD_SDL_Init,
    FMOD_SDL_Start,
    FMOD_SDL_Stop,
    FMOD_SDL_Close,
};

int FMOD_SDL_GetNumDrivers(SrOutputState*, int* count)
{
    // Driver 0 is the system's default device, driver k SDL's output device k - 1. A count SDL cannot give
    // (negative) is none.
    int n = SDL_GetNumAudioDevices(0);
    *count = n >= 1 ? n + 1 : 0;
    return SR_OK;
}

int FMOD_SDL_GetDriverInfo(SrOutputState*, int driver, char* name, int nameLength, SrGuid* guid, int* rate,
                           int* speakerMode, int* channels)
{
    if (name && nameLength > 0) {
        const char* sdlName = driver == 0 ? "SDL Default" : deviceName(driver - 1);
        SDL_strlcpy(name, sdlName ? sdlName : "", size_t(nameLength));
    }
    if (guid)
        SDL_memset(guid->bytes, 0, sizeof guid->bytes);

    const char* frequency = SDL_getenv("SDL_AUDIO_FREQUENCY");
    int f = frequency ? SDL_atoi(frequency) : 0;
    *rate = f ? f : 48000;

    const char* count = SDL_getenv("SDL_AUDIO_CHANNELS");
    int c = count ? SDL_atoi(count) : 0;
    if (!c) {
        *channels = 2;
        *speakerMode = SR_SPEAKER_STEREO;
        return SR_OK;
    }
    int mode = speakerModeOf(c);
    if (mode < 0) {
        SDL_Log("Unrecognized speaker layout!");
        return SR_OUTPUT_ERR_FORMAT;
    }
    *channels = c;
    *speakerMode = mode;
    return SR_OK;
}

int FMOD_SDL_Init(SrOutputState* state, int driver, unsigned, int* rate, int* speakerMode, int* channels, int* format,
                  int bufferFrames, void*)
{
    const SampleFormat* requested = nullptr;
    for (const SampleFormat& f : SAMPLE_FORMATS)
        if (f.runtime == *format)
            requested = &f;
    if (!requested) {
        SDL_Log("Unsupported FMOD PCM format!");
        return SR_OUTPUT_ERR_FORMAT;
    }

    SDL_AudioSpec want, have;
    SDL_zero(want);
    SDL_zero(have);
    want.freq = *rate;
    want.format = requested->sdl;
    want.channels = Uint8(*channels);
    want.silence = 0;
    want.samples = Uint16(bufferFrames);
    want.callback = FMOD_SDL_MixCallback;
    want.userdata = state;

    FmodSdlDevice* dev = static_cast<FmodSdlDevice*>(SDL_malloc(sizeof(FmodSdlDevice)));
    if (!dev)
        return SR_OUTPUT_ERR_INIT;
    // A driver whose device has gone since it was listed opens the default device.
    const char* name = driver == 0 ? nullptr : deviceName(driver - 1);
    dev->device = SDL_OpenAudioDevice(name, 0, &want, &have,
                                      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_FORMAT_CHANGE |
                                          SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (dev->device == 0) {
        // Nothing of the obtained spec is reported: SDL may have filled it in although the open failed.
        SDL_Log("Unable to open the audio device (%s): the game plays without sound", SDL_GetError());
        SDL_free(dev);
        return SR_OUTPUT_ERR_NO_DEVICE;
    }

    int mode = speakerModeOf(have.channels);
    if (mode < 0) {
        SDL_CloseAudioDevice(dev->device);
        SDL_free(dev);
        SDL_Log("Unrecognized speaker layout!");
        return SR_OUTPUT_ERR_INIT;
    }
    const SampleFormat* granted = nullptr;
    for (const SampleFormat& f : SAMPLE_FORMATS)
        if (f.sdl == have.format)
            granted = &f;
    if (!granted) {
        SDL_CloseAudioDevice(dev->device);
        SDL_free(dev);
        SDL_Log("Unexpected SDL audio format!");
        return SR_OUTPUT_ERR_INIT;
    }
    *rate = have.freq;
    *channels = have.channels;
    *speakerMode = mode;
    *format = granted->runtime;
    dev->frameBytes = Uint8(granted->bytes * have.channels);
    // The callback runs under the device lock: the record is in place before it can look.
    SDL_LockAudioDevice(dev->device);
    state->pluginData = dev;
    SDL_UnlockAudioDevice(dev->device);
    return SR_OK;
}

int FMOD_SDL_Start(SrOutputState* state)
{
    SDL_PauseAudioDevice(static_cast<FmodSdlDevice*>(state->pluginData)->device, 0);
    return SR_OK;
}

int FMOD_SDL_Stop(SrOutputState* state)
{
    SDL_PauseAudioDevice(static_cast<FmodSdlDevice*>(state->pluginData)->device, 1);
    return SR_OK;
}

int FMOD_SDL_Close(SrOutputState* state)
{
    FmodSdlDevice* dev = static_cast<FmodSdlDevice*>(state->pluginData);
    SDL_CloseAudioDevice(dev->device);
    SDL_free(dev);
    state->pluginData = nullptr;
    return SR_OK;
}

void FMOD_SDL_MixCallback(void* userdata, Uint8* buffer, int length)
{
    SrOutputState* state = static_cast<SrOutputState*>(userdata);
    const FmodSdlDevice* dev = static_cast<const FmodSdlDevice*>(state->pluginData);
    unsigned frames = unsigned(length) / dev->frameBytes;
    if (state->readFromMixer(state, buffer, frames) != 0) {
        SDL_memset(buffer, 0, size_t(length));
        return;
    }
    // A part frame at the end is silence, not whatever the buffer held.
    unsigned written = frames * dev->frameBytes;
    SDL_memset(buffer + written, 0, size_t(length) - written);
}

void FMOD_SDL_Register(SrCore core)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) >= 0) {
        SrPlugin plugin;
        srCoreRegisterOutput(core, &FMOD_SDL_Driver, &plugin);
        srCoreSetOutputByPlugin(core, plugin);
    } else
        SDL_Log("SDL_INIT_AUDIO failed: %s", SDL_GetError());
}
