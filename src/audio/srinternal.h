// The sound runtime's own state, shared by its bank loader, mixer, stream thread and call layer.
#pragma once
#include "audio/sr.h"
#include "shell/filedata.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// ---- capacities ----
constexpr int SR_MAX_BANKS = 8;
constexpr int SR_MAX_BUSES = 32;
constexpr int SR_MAX_EVENTS = 512;
constexpr int SR_MAX_CLIPS = 512;
constexpr int SR_MAX_EVENT_PARAMS = 4;
constexpr int SR_MAX_LAYERS = 4;
constexpr int SR_MAX_CURVES = 8;
constexpr int SR_MAX_POINTS = 8;
constexpr int SR_MAX_NAME = 32;  // parameter names, with the terminating zero
constexpr int SR_MAX_PATH = 256; // bus and event paths, with the terminating zero
constexpr int SR_MAX_PLUGINS = 4;
constexpr int SR_MAX_SOUNDS = 8;
// Instances and stream channels. Released instances wait here until the mixer has let go of them.
constexpr int SR_MAX_VOICES = 1024;
constexpr int SR_MAX_STREAMS = 32;
constexpr int SR_RING_FRAMES = 1 << 15; // per stream: about 0.7 s at 48 kHz
constexpr int SR_MAX_STREAM_CHANNELS = 8;
constexpr int SR_STREAM_CHUNK = 4096;    // frames the stream thread fills at a time
constexpr int SR_MIX_BLOCK = 1024;       // frames the mixer renders at a time
constexpr int SR_BUFFER_FRAMES = 1024;   // the block asked of an output
constexpr int SR_MAX_CLIP_SECONDS = 600; // a decoded clip longer than this is refused
constexpr int SR_MAX_RATE = 192000;
// Decoded samples of every loaded clip together (1 GiB of floats): a bank whose clips decode to more is refused.
constexpr size_t SR_MAX_DECODED_SAMPLES = size_t(1) << 28;

// ---- bank contents ----
enum SrCurveTarget : uint8_t { SR_TARGET_GAIN = 0, SR_TARGET_PITCH = 1, SR_TARGET_PAN = 2 };

struct SrClip {
    bool used = false;
    bool streamed = false;
    int channels = 0; // 1 or 2
    int rate = 0;
    uint32_t frames = 0;          // decoded length (non-streamed clips)
    std::vector<float> pcm;       // interleaved, decoded at load (non-streamed clips)
    const uint8_t* ogg = nullptr; // streamed clips: the encoded bytes inside their bank's file
    size_t oggBytes = 0;
};

struct SrCurve {
    int param = 0;
    int layer = -1; // -1: every layer
    SrCurveTarget target = SR_TARGET_GAIN;
    int points = 0;
    float x[SR_MAX_POINTS] = {};
    float y[SR_MAX_POINTS] = {};
};

struct SrLayerDesc {
    int clip = 0;
    bool loop = false;
    float gain = 1.0f;
    float pitch = 1.0f;
};

struct SrParamDesc {
    char name[SR_MAX_NAME] = {};
    float min = 0, max = 1, def = 0;
};

struct SrEvent {
    bool used = false;
    uint32_t gen = 0;
    int bus = 0;
    uint32_t fadeoutMs = 0;
    int params = 0, layers = 0, curves = 0;
    bool loops = false; // some layer loops: the event ends only when stopped
    SrParamDesc param[SR_MAX_EVENT_PARAMS];
    SrLayerDesc layer[SR_MAX_LAYERS];
    SrCurve curve[SR_MAX_CURVES];
};

struct SrBusState {
    bool used = false;
    uint32_t gen = 0;
    float initialVolume = 1.0f;
    std::atomic<float> volume{1.0f};
};

struct SrBankState {
    bool used = false;
    uint32_t gen = 0;
    MappedFile file; // the bank file; streamed clips decode from it, and nothing else of it is read after the load
};

struct SrPathEntry {
    int kind = 0; // 0 bus, 1 event
    int object = 0;
    char path[SR_MAX_PATH] = {};
};

// ---- voices: event instances and stream channels ----
enum SrMailbox : uint32_t { SR_CMD_NONE = 0, SR_CMD_START = 1, SR_CMD_FADE = 2, SR_CMD_STOP = 3 };
// A mailbox word: (start serial << 2) | command. A later command replaces one the mixer has not yet taken,
// which is what the calls mean: start after stop restarts, stop after start stops.
inline uint32_t srMail(uint32_t serial, uint32_t cmd) { return serial << 2 | cmd; }

struct SrVoice {
    // Main thread only.
    uint32_t gen = 0;
    bool allocated = false; // the slot is taken (the handle may already be released)
    bool alive = false;     // the handle is valid
    int event = -1;         // -1: a stream channel
    int sound = -1;         // stream channels: the sound slot
    int state = SR_STOPPED; // as the game sees it
    uint32_t serial = 0;    // of the last start
    float paramValue[SR_MAX_EVENT_PARAMS] = {};

    // Written by the main thread while the mixer does not use the voice, read by the mixer after it took a
    // start from the mailbox.
    int streams[SR_MAX_LAYERS] = {-1, -1, -1, -1}; // stream slot of each streamed layer
    int bus = -1;                                  // -1: no bus (stream channels)

    // Shared.
    std::atomic<uint32_t> mailbox{0};
    std::atomic<uint32_t> endedSerial{0}; // the serial whose playing the mixer has ended
    std::atomic<float> volume{1.0f};
    std::atomic<float> param[SR_MAX_EVENT_PARAMS];

    // Mixer only.
    bool playing = false;
    bool fresh = false; // first block after a start: no gain ramp
    uint32_t playingSerial = 0;
    uint32_t fadeTotal = 0, fadeLeft = 0;
    bool fading = false;
    uint64_t pos[SR_MAX_LAYERS] = {}; // 32.32 frames; streamed layers: ahead of the ring's read position
    bool done[SR_MAX_LAYERS] = {};
    bool waiting[SR_MAX_LAYERS] = {}; // streamed layer waiting for the ring to restart
    float lastL[SR_MAX_LAYERS] = {}, lastR[SR_MAX_LAYERS] = {};
};

// ---- streams: a ring per streamed layer or user stream ----
struct SrStream {
    // Main thread and stream thread, under streamMutex.
    bool used = false;
    bool produce = false; // the stream thread fills it
    bool close = false;   // nothing reads it any more: the stream thread frees it
    bool busy = false;    // the stream thread is decoding or inside the read callback
    int clip = -1;        // streamed clip, or -1 for a user stream
    bool loop = false;
    int sound = -1;

    // Stream thread only.
    void* decoder = nullptr; // OggVorbis_File
    bool failed = false;
    bool setPosDone = false;
    unsigned bytesLeft = 0;
    uint32_t epochSeen = 0;

    // Fixed at creation (main thread, before the stream is produced or read).
    int channels = 0;
    int rate = 0;
    float* ring = nullptr; // SR_RING_FRAMES x channels, in ringStore
    std::vector<float> ringStore;

    // Shared: one producer (the stream thread) and one consumer (the mixer).
    std::atomic<uint64_t> writePos{0}, readPos{0};
    std::atomic<bool> eof{false};
    std::atomic<uint64_t> endPos{0};
    // Restart of a streamed clip: the mixer asks for epoch n, the stream thread seeks to the start, notes
    // where the new data begins and answers with epoch n.
    std::atomic<uint32_t> wantEpoch{0}, haveEpoch{0};
    std::atomic<uint64_t> epochStart{0};
};

struct SrSoundState {
    bool used = false;
    uint32_t gen = 0;
    SrStreamInfo info = {};
    int stream = -1;
    int voice = -1; // the channel once played
};

struct SrPluginState {
    bool used = false;
    SrOutputDesc desc = {};
};

// The one runtime.
struct SrRuntime {
    bool exists = false;
    uint32_t gen = 0;
    bool initialized = false;
    int maxChannels = 0;

    SrPluginState plugins[SR_MAX_PLUGINS];
    uint32_t pluginGen = 0;
    int selectedPlugin = -1; // -1: the silent output
    int driver = 0;
    SrOutputState output = {};
    const SrOutputDesc* activeOutput = nullptr; // the plug-in started, or null for the silent output
    int deviceRate = 48000, deviceChannels = 2, deviceFormat = SR_FMT_FLOAT;

    SrBankState banks[SR_MAX_BANKS];
    SrBusState buses[SR_MAX_BUSES];
    int busCount = 0;
    SrEvent events[SR_MAX_EVENTS];
    int eventCount = 0;
    SrClip clips[SR_MAX_CLIPS];
    int clipCount = 0;
    size_t decodedSamples = 0;
    std::vector<SrPathEntry> paths;
    bool stringsLoaded = false;
    // What the last bank refused as SR_ERR_FORMAT did wrong, when the loader can name it; see srBankRefusal.
    std::string bankRefusal;

    SrVoice voices[SR_MAX_VOICES];
    std::atomic<int> voiceHighWater{0};
    SrSoundState sounds[SR_MAX_SOUNDS];
    SrStream streams[SR_MAX_STREAMS];
    std::mutex streamMutex;
    std::condition_variable streamWake; // new work for the stream thread
    std::condition_variable streamIdle; // the stream thread left a callback
    // Threads are held by pointer: a program that exits without releasing the runtime must not end in
    // std::thread's destructor of a running thread.
    std::thread* streamThread = nullptr;
    bool streamRun = false;

    std::thread* silentThread = nullptr;
    std::atomic<bool> silentRun{false};

    std::atomic<int> underruns{0};
};

// Never destroyed: at exit an output thread may still be mixing from it.
extern SrRuntime& srRt;

// Handles: the slot's index + 1 in the low 12 bits, its generation above.
inline uint32_t srHandle(int index, uint32_t gen) { return gen << 12 | uint32_t(index + 1); }
// The slot of a handle, or -1 when it cannot name one of `count` slots of generation gen(index).
template <typename GenOf>
int srHandleSlot(uint32_t id, int count, GenOf genOf)
{
    int index = int(id & 0xfff) - 1;
    if (index < 0 || index >= count || genOf(index) != id >> 12)
        return -1;
    return index;
}
// The next generation of a slot: 20 bits, never 0.
inline uint32_t srNextGen(uint32_t gen) { return (gen + 1) & 0xfffff ? (gen + 1) & 0xfffff : 1; }

// Bank loader (srbank.cpp): parses a built bank file in memory into the runtime's tables.
// Takes the mapped file: the slot keeps it while a streamed clip of the bank reads from it; otherwise, or when
// the bank is refused, it is unmapped.
int srBankLoad(MappedFile&& file, int bankSlot);
// Evaluates a piecewise linear curve at x, clamped at its ends.
float srCurveValue(const SrCurve& curve, float x);

// Ogg Vorbis decoding from memory, for streamed clips (srbank.cpp). Open gives null on a bad stream.
void* srVorbisOpen(const uint8_t* data, size_t size);
// Up to maxFrames interleaved frames of `channels`; 0 at the end, -1 on a fault.
long srVorbisRead(void* decoder, float* out, int maxFrames, int channels);
bool srVorbisRewind(void* decoder);
void srVorbisClose(void* decoder);

// Mixer (srmixer.cpp).
int srMixerRead(SrOutputState* state, void* buffer, unsigned frames);
// Renders frames of float stereo into out (the mixer's core, also used by the silent output).
void srMixerRender(float* out, unsigned frames);
void srMixerReset();

// Stream thread (srstream.cpp).
void srStreamThreadStart();
void srStreamThreadStop();
// A free stream slot set up for a clip or a user stream, or -1. Caller holds no lock.
int srStreamAlloc(int clip, bool loop, int sound, int channels, int rate, unsigned bytes);
// A user stream starts being filled (it plays).
void srStreamProduce(int slot);
// No read callback of the slot runs once this returns; waits for one in progress.
void srStreamStopProducing(int slot);
// Marks a slot for the stream thread to free (nothing reads it any more).
void srStreamClose(int slot);
// Frees every slot at once (the stream thread has stopped).
void srStreamFreeAll();
