// The sound runtime: banks of events on buses, event instances with parameters, user PCM streams, and a
// mixer that an output plug-in pulls from its own callback.
//
// Threads: every srXxx call is made on one thread (the game's main thread). The mixer runs inside the output's
// callback (SDL's audio thread, or the runtime's silent output thread) and never allocates or waits for a lock;
// it learns of the main thread's changes through per-voice mailboxes and atomics. A stream thread of the
// runtime keeps streamed music and user streams decoded ahead and calls the user read callbacks.
//
// Handles carry a generation count: a null, stale or released handle gives SR_ERR_INVALID_HANDLE.
#pragma once
#include <cstdint>

// ---- results ----
enum SrResult : int {
    SR_OK = 0,
    SR_ERR_FILE = 1,           // a bank file cannot be opened or read
    SR_ERR_FORMAT = 2,         // a bank file is not a valid bank
    SR_ERR_NOT_FOUND = 3,      // no bus or event of that path
    SR_ERR_NO_PARAM = 4,       // the event has no parameter of that name
    SR_ERR_INVALID_HANDLE = 5, // null, stale or released handle
    SR_ERR_INVALID_PARAM = 6,  // an argument out of range
    SR_ERR_OUTPUT_INIT = 7,    // the output could not be started
    SR_ERR_VERSION = 8,        // unknown header version
    SR_ERR_STATE = 9,          // not possible now (a bank before initialize, a second system ...)
    SR_ERR_FULL = 10,          // a fixed pool is full
    SR_ERR_INJECTED = 99,      // default code of a failure injected by a test
};

// Results an output plug-in returns from its callbacks.
enum : int {
    SR_OUTPUT_ERR_FORMAT = 50, // the requested format or speaker layout cannot be served
    SR_OUTPUT_ERR_INIT = 51,   // the output device could not be set up as granted
    // The device could not be opened at all (no sound card): the runtime then plays into its own silent
    // output, so the game runs without sound instead of failing.
    SR_OUTPUT_ERR_NO_DEVICE = 52,
};

constexpr uint32_t SR_HEADER_VERSION = 0x00011018;

// Sample formats of an output.
enum SrFormat : int { SR_FMT_PCM8 = 1, SR_FMT_PCM16 = 2, SR_FMT_PCM24 = 3, SR_FMT_PCM32 = 4, SR_FMT_FLOAT = 5 };
// Speaker modes.
enum SrSpeakerMode : int {
    SR_SPEAKER_MONO = 2,
    SR_SPEAKER_STEREO = 3,
    SR_SPEAKER_QUAD = 4,
    SR_SPEAKER_SURROUND = 5,
    SR_SPEAKER_5POINT1 = 6,
    SR_SPEAKER_7POINT1 = 7,
    SR_SPEAKER_7POINT1POINT4 = 8,
};
enum : int { SR_OUTPUT_METHOD_MIX_DIRECT = 0 };
// Playback states; the game only compares with SR_STOPPED.
enum SrPlaybackState : int { SR_PLAYING = 0, SR_STOPPED = 2, SR_STOPPING = 4 };
enum SrStopMode : int { SR_STOP_FADE = 0, SR_STOP_IMMEDIATE = 1 };
// Stream creation mode bits; a user stream is created with both.
enum : unsigned { SR_MODE_CREATESTREAM = 0x80, SR_MODE_OPENUSER = 0x400 };

// ---- handles ----
struct SrSystem {
    uint32_t id = 0;
};
struct SrCore {
    uint32_t id = 0;
};
struct SrBank {
    uint32_t id = 0;
};
struct SrBus {
    uint32_t id = 0;
};
struct SrEventDesc {
    uint32_t id = 0;
};
struct SrInstance {
    uint32_t id = 0;
};
// A parameter of one instance: the instance handle and the parameter's slot in its event.
struct SrParam {
    uint32_t instance = 0;
    int32_t slot = -1;
};
struct SrSound {
    uint32_t id = 0;
};
struct SrChannel {
    uint32_t id = 0;
};
struct SrPlugin {
    uint32_t id = 0;
};
struct SrChannelGroup; // never used: a stream plays on its own channel, outside every bus

// ---- output plug-in interface ----
struct SrGuid {
    uint8_t bytes[16];
};

// The runtime's side of an output: the plug-in keeps its own record in pluginData and calls readFromMixer
// from its device callback for `frames` sample frames in the format it reported from init.
struct SrOutputState {
    void* pluginData;
    int (*readFromMixer)(SrOutputState* state, void* buffer, unsigned frames);
};

struct SrOutputDesc {
    int apiVersion;
    const char* name;
    unsigned version;
    int method;
    int (*getNumDrivers)(SrOutputState* state, int* count);
    int (*getDriverInfo)(SrOutputState* state, int id, char* name, int nameLength, SrGuid* guid, int* rate,
                         int* speakerMode, int* channels);
    // rate, channels and format come in as requested and go out as granted; bufferFrames is the mix block.
    int (*init)(SrOutputState* state, int driver, unsigned flags, int* rate, int* speakerMode, int* channels,
                int* format, int bufferFrames, void* extraDriverData);
    int (*start)(SrOutputState* state);
    int (*stop)(SrOutputState* state);
    int (*close)(SrOutputState* state);
};

// ---- user streams ----
// Read callbacks run on the runtime's stream thread and are asked for whole sample frames only, never past
// the stream's length. They return 0.
struct SrStreamInfo {
    unsigned lengthBytes;
    int channels; // 1..8
    int rate;     // 1..192000
    int format;   // SR_FMT_FLOAT only
    int (*read)(SrSound sound, void* data, unsigned bytes);
    int (*setPosition)(SrSound sound, unsigned position);
    void* userData;
};

// ---- system ----
int srSystemCreate(uint32_t headerVersion, SrSystem* system);
int srSystemGetCore(SrSystem system, SrCore* core);
// Builds the mixer, then initialises and starts the selected output (the plug-in, or the silent output).
int srSystemInitialize(SrSystem system, int maxChannels, unsigned flags, unsigned coreFlags, void* extraDriverData);
int srSystemLoadBankFile(SrSystem system, const char* path, unsigned flags, SrBank* bank);
// When the last srSystemLoadBankFile refused its bank as SR_ERR_FORMAT for an unknown statement or key of the
// manifest, what it was and on which line ("unknown key colour on line 1 of the manifest"); else "".
const char* srBankRefusal();
// Paths are known only once a strings bank is loaded.
int srSystemGetBus(SrSystem system, const char* path, SrBus* bus);
int srSystemGetEvent(SrSystem system, const char* path, SrEventDesc* event);
// Once per simulation step: instances that ended in the mixer become SR_STOPPED, released ones are freed.
int srSystemUpdate(SrSystem system);
// Stops the output, joins the runtime's threads and frees every bank, description, instance and sound.
int srSystemRelease(SrSystem system);

int srBusGetVolume(SrBus bus, float* volume, float* finalVolume);
int srBusSetVolume(SrBus bus, float volume);

int srEventCreateInstance(SrEventDesc event, SrInstance* instance);
// Starts from the beginning, also when the instance already plays or fades.
int srInstanceStart(SrInstance instance);
// SR_STOP_FADE fades over the event's fade-out time; SR_STOP_IMMEDIATE silences at once.
int srInstanceStop(SrInstance instance, int mode);
// The handle is invalid at once; a playing instance plays on until it ends or is stopped.
int srInstanceRelease(SrInstance instance);
int srInstanceGetPlaybackState(SrInstance instance, int* state);
int srInstanceSetVolume(SrInstance instance, float volume);
// SR_ERR_NO_PARAM when the event has no parameter of that name.
int srInstanceGetParameter(SrInstance instance, const char* name, SrParam* param);
int srParamSetValue(SrParam param, float value);
int srParamGetValue(SrParam param, float* value);

// ---- core: outputs and user streams ----
int srCoreRegisterOutput(SrCore core, const SrOutputDesc* desc, SrPlugin* plugin);
int srCoreSetOutputByPlugin(SrCore core, SrPlugin plugin);
// The selected output's driver count; a negative count is reported as 0.
int srCoreGetNumDrivers(SrCore core, int* count);
// Driver ids 0 .. max(count, 1) - 1 are valid (driver 0 is the default device even when none is listed).
int srCoreGetDriverInfo(SrCore core, int id, char* name, int nameLength, SrGuid* guid, int* rate, int* speakerMode,
                        int* channels);
int srCoreSetDriver(SrCore core, int driver);
// mode must be SR_MODE_CREATESTREAM | SR_MODE_OPENUSER; name must be null.
int srCoreCreateSound(SrCore core, const char* name, unsigned mode, const SrStreamInfo* info, SrSound* sound);
// Plays the stream on a channel of its own, outside every bus; a sound plays at most once.
int srCorePlaySound(SrCore core, SrSound sound, SrChannelGroup* group, int paused, SrChannel* channel);
// The one call made from a read callback, on the stream thread; it is neither traced nor made to fail.
int srSoundGetUserData(SrSound sound, void** userData);
// Ends the sound's playing and frees it. No read callback of the sound runs once it returns: it waits for a
// callback in progress, so never call it while holding a lock that the read callback takes.
int srSoundRelease(SrSound sound);
int srChannelSetVolume(SrChannel channel, float volume);

// ---- test hooks ----
// The calls that can be traced and made to fail.
enum SrCall : int {
    SR_CALL_SYSTEM_CREATE,
    SR_CALL_SYSTEM_GET_CORE,
    SR_CALL_SYSTEM_INITIALIZE,
    SR_CALL_SYSTEM_LOAD_BANK_FILE,
    SR_CALL_SYSTEM_GET_BUS,
    SR_CALL_SYSTEM_GET_EVENT,
    SR_CALL_SYSTEM_UPDATE,
    SR_CALL_SYSTEM_RELEASE,
    SR_CALL_BUS_GET_VOLUME,
    SR_CALL_BUS_SET_VOLUME,
    SR_CALL_EVENT_CREATE_INSTANCE,
    SR_CALL_INSTANCE_START,
    SR_CALL_INSTANCE_STOP,
    SR_CALL_INSTANCE_RELEASE,
    SR_CALL_INSTANCE_GET_STATE,
    SR_CALL_INSTANCE_SET_VOLUME,
    SR_CALL_INSTANCE_GET_PARAMETER,
    SR_CALL_PARAM_SET_VALUE,
    SR_CALL_CORE_REGISTER_OUTPUT,
    SR_CALL_CORE_SET_OUTPUT,
    SR_CALL_CORE_GET_NUM_DRIVERS,
    SR_CALL_CORE_GET_DRIVER_INFO,
    SR_CALL_CORE_SET_DRIVER,
    SR_CALL_CORE_CREATE_SOUND,
    SR_CALL_CORE_PLAY_SOUND,
    SR_CALL_SOUND_RELEASE,
    SR_CALL_CHANNEL_SET_VOLUME,
    SR_CALLS
};

// The nth call (1 = the next one) of `call` from now on fails with `code` and does nothing else.
void srTestFail(SrCall call, int nth, int code = SR_ERR_INJECTED);
// Forgets every injected failure and the trace.
void srTestReset();
// Records every call from now on as one line: its name, its arguments and its result.
void srTestTraceBegin();
// The lines recorded since srTestTraceBegin, one per line ending in '\n'; tracing stops.
const char* srTestTraceTake();
// Live objects, for leak and lifetime checks.
struct SrTestCounts {
    int instances; // created and not yet freed (released ones still playing count)
    int sounds;
    int streamsBusy; // stream slots still in use
    int underruns;   // frames a streamed voice had to play as silence
};
SrTestCounts srTestCounts();
