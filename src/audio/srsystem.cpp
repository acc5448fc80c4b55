// The sound runtime's calls: the system and its outputs, banks, buses, events, instances, parameters and user
// streams, each checked against its handle's generation; and the test hooks that trace calls and make them fail.
#include "audio/srinternal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

// Turns handle-based sound calls into changes of one shared runtime state, and passes work on to
// the mixer and stream threads. A traced call goes through callBegin, checks its handle and
// arguments, does its work and leaves through callEnd. A system is created first, may then be
// given an output and a driver, and must be initialized before banks or user sounds load. Playing
// goes through voices: the caller's side posts a command with a serial into a voice's mailbox, and
// the mixer answers through endedSerial. srSystemUpdate picks up those answers, so states and
// released slots depend on its being called regularly.
SrRuntime& srRt = *new SrRuntime;

namespace {

// ---- test hooks ----
const char* const CALL_NAMES[SR_CALLS] = {
    "srSystemCreate",       "srSystemGetCore",         "srSystemInitialize",
    "srSystemLoadBankFile", "srSystemGetBus",          "srSystemGetEvent",
    "srSystemUpdate",       "srSystemRelease",         "srBusGetVolume",
    "srBusSetVolume",       "srEventCreateInstance",   "srInstanceStart",
    "srInstanceStop",       "srInstanceRelease",       "srInstanceGetPlaybackState",
    "srInstanceSetVolume",  "srInstanceGetParameter",  "srParamSetValue",
    "srCoreRegisterOutput", "srCoreSetOutputByPlugin", "srCoreGetNumDrivers",
    "srCoreGetDriverInfo",  "srCoreSetDriver",         "srCoreCreateSound",
    "srCorePlaySound",      "srSoundRelease",          "srChannelSetVolume",
};

// The hooks outlive a system: releaseAll leaves them alone, and only srTestReset puts them all
// back.
struct Hooks {
    int failIn[SR_CALLS] = {}; // 0: none; n: the nth call from now fails
    int failCode[SR_CALLS] = {};
    bool tracing = false;
    // trace gathers finished lines, pending holds the call in progress until callEnd adds its
    // result, and taken keeps the copy handed to the test.
    std::string trace, pending, taken;
} hooks;

// Starts a call: records it when tracing, and gives the code of an injected failure or 0.
int callBegin(SrCall call, const char* format = nullptr, ...)
{
    // The name is looked up by the call's number, so CALL_NAMES must stay in the order of SrCall.
    if (hooks.tracing) {
        hooks.pending = CALL_NAMES[call];
        if (format) {
            // Arguments longer than the buffer are cut off, not refused: vsnprintf stops at 511
            // characters and a terminator.
            char args[512];
            va_list ap;
            va_start(ap, format);
            std::vsnprintf(args, sizeof args, format, ap);
            va_end(ap);
            hooks.pending += " ";
            hooks.pending += args;
        }
    }
    // The count runs down on each call of this kind and fires once, on reaching 0. With 2 set, the
    // first call leaves 1 and goes on, the second leaves 0 and gets the code, and later calls pass
    // again. Callers return at once on a code, so an injected failure comes before the handle
    // checks and the call's own work.
    if (hooks.failIn[call] > 0 && --hooks.failIn[call] == 0)
        return hooks.failCode[call];
    return SR_OK;
}

// Gives the result back unchanged so that a call can return through it. A stop with mode 1 that
// succeeds is traced as "srInstanceStop 1 -> 0". A return that bypasses this would leave its call
// out of the trace.
int callEnd(int result)
{
    if (hooks.tracing)
        hooks.trace += hooks.pending + " -> " + std::to_string(result) + "\n";
    return result;
}

// ---- handles ----
bool systemValid(uint32_t id) { return srRt.exists && id != 0 && id == srRt.gen; }

// The slot of a live voice, or -1. Instances and stream channels share one voice table and differ
// only in whether event is set, so a channel's id given to an instance call is refused here. A
// released voice is refused too, even while the mixer still holds its slot.
int voiceSlot(uint32_t id, bool instance)
{
    int i = srHandleSlot(id, SR_MAX_VOICES, [](int k) { return srRt.voices[k].gen; });
    if (i < 0 || !srRt.voices[i].alive || (srRt.voices[i].event >= 0) != instance)
        return -1;
    return i;
}

int soundSlot(uint32_t id)
{
    int i = srHandleSlot(id, SR_MAX_SOUNDS, [](int k) { return srRt.sounds[k].gen; });
    return i >= 0 && srRt.sounds[i].used ? i : -1;
}

int busSlot(uint32_t id)
{
    int i = srHandleSlot(id, SR_MAX_BUSES, [](int k) { return srRt.buses[k].gen; });
    return i >= 0 && srRt.buses[i].used ? i : -1;
}

int eventSlot(uint32_t id)
{
    int i = srHandleSlot(id, SR_MAX_EVENTS, [](int k) { return srRt.events[k].gen; });
    return i >= 0 && srRt.events[i].used ? i : -1;
}

// Plug-in slots have no generation of their own: their handles carry the system's, so they all
// lapse when a new system is created.
int pluginSlot(uint32_t id)
{
    int i = srHandleSlot(id, SR_MAX_PLUGINS, [](int) { return srRt.gen; });
    return i >= 0 && srRt.plugins[i].used ? i : -1;
}

// Null means that no plug-in was selected, and the silent output is used.
const SrOutputDesc* selectedOutput()
{
    return srRt.selectedPlugin >= 0 ? &srRt.plugins[srRt.selectedPlugin].desc : nullptr;
}

// Counts in 30 bits and skips 0, which stands for a voice that was never started: 0x3fffffff is
// followed by 1, not by 0.
uint32_t nextSerial(uint32_t serial) { return (serial + 1) & 0x3fffffff ? (serial + 1) & 0x3fffffff : 1; }

// ---- voices ----
int allocVoice()
{
    for (int i = 0; i < SR_MAX_VOICES; i++) {
        SrVoice& v = srRt.voices[i];
        if (v.allocated)
            continue;
        // A new generation on every reuse keeps handles to the slot's former voice from matching
        // this one.
        v.gen = srNextGen(v.gen);
        v.allocated = v.alive = true;
        v.event = v.sound = v.bus = -1;
        std::fill(std::begin(v.streams), std::end(v.streams), -1);
        v.state = SR_STOPPED;
        v.serial = 0;
        v.mailbox.store(0, std::memory_order_relaxed);
        v.endedSerial.store(0, std::memory_order_relaxed);
        v.volume.store(1.0f, std::memory_order_relaxed);
        // The mark is one past the highest slot used since the system began, and bounds the walk
        // in srSystemUpdate: taking slot 0 and then slot 1 raises it to 1 and then 2, and reusing
        // slot 0 leaves it at 2. The release store comes after the fields are set, so a thread
        // that reads the mark with acquire also sees them.
        if (i >= srRt.voiceHighWater.load(std::memory_order_relaxed))
            srRt.voiceHighWater.store(i + 1, std::memory_order_release);
        return i;
    }
    return -1;
}

// True once the mixer holds nothing of the voice: no command waiting, and its last start ended.
bool mixerIdle(const SrVoice& v)
{
    // With serial 3 and endedSerial 2 the latest start is still running, so the voice is not idle.
    // A voice with serial 0 has no start to wait for.
    return v.mailbox.load(std::memory_order_acquire) == 0 &&
        (v.serial == 0 || v.endedSerial.load(std::memory_order_acquire) == v.serial);
}

// Closes the streams and gives the slot back. Call it only when mixerIdle holds or the voice was
// never started; otherwise the mixer could still be reading a stream that is closed here.
void freeVoice(SrVoice& v)
{
    for (int& s : v.streams) {
        if (s >= 0)
            srStreamClose(s);
        s = -1;
    }
    v.allocated = v.alive = false;
}

// The mailbox holds a single command, so a new one replaces one still waiting. The serial travels
// with it and must be up to date before the call; the release store makes the caller's earlier
// writes visible along with the command.
void postCommand(SrVoice& v, uint32_t cmd) { v.mailbox.store(srMail(v.serial, cmd), std::memory_order_release); }

// ---- the silent output: pulls the mix at real-time pace when no device plays it ----
float silentBuffer[SR_BUFFER_FRAMES * 2];

void silentMain()
{
    using clock = std::chrono::steady_clock;
    // The length of one buffer in microseconds: 480 frames at 48000 Hz would give 10000. The rate
    // is read once, so it must be set before the thread starts.
    auto period = std::chrono::microseconds(1000000LL * SR_BUFFER_FRAMES / srRt.deviceRate);
    auto next = clock::now();
    while (srRt.silentRun.load(std::memory_order_acquire)) {
        srMixerRender(silentBuffer, SR_BUFFER_FRAMES);
        // The deadline moves on from the last deadline, not from the present time, so rendering
        // time and late wake-ups do not add up to a drift.
        next += period;
        std::this_thread::sleep_until(next);
    }
}

// Ends whichever output is running and waits for it. Both pointers are cleared, so calling it with
// nothing running does no harm.
void stopOutput()
{
    if (srRt.activeOutput) {
        // Stop waits out a running callback; close joins the device's thread.
        if (srRt.activeOutput->stop)
            srRt.activeOutput->stop(&srRt.output);
        if (srRt.activeOutput->close)
            srRt.activeOutput->close(&srRt.output);
        srRt.activeOutput = nullptr;
    }
    if (srRt.silentThread) {
        srRt.silentRun.store(false, std::memory_order_release);
        // The thread must be joined before it is deleted, since destroying a joinable std::thread
        // ends the program. The wait is for the current sleep to run out.
        srRt.silentThread->join();
        delete srRt.silentThread;
        srRt.silentThread = nullptr;
    }
}

// Counts one driver when no plug-in is selected or the plug-in cannot count them. An error from
// the plug-in is passed on and leaves count untouched; a negative count becomes 0.
int driverCount(int* count)
{
    const SrOutputDesc* out = selectedOutput();
    int n = 1;
    if (out && out->getNumDrivers) {
        int r = out->getNumDrivers(&srRt.output, &n);
        if (r != SR_OK)
            return r;
    }
    *count = std::max(n, 0);
    return SR_OK;
}

bool validDriver(int id)
{
    int n = 0;
    // Driver 0 is accepted even when the plug-in reports none, so the default choice still holds
    // and its init can answer that there is no device. With 0 drivers only id 0 passes; with 3,
    // ids 0 to 2.
    return driverCount(&n) == SR_OK && id >= 0 && id < std::max(n, 1);
}

// Opens the selected output, or falls back to the silent one, and starts the stream thread. A
// failure leaves initialized false, so the call may be made again.
int initialize(int maxChannels, void* extra)
{
    if (srRt.initialized)
        return SR_ERR_STATE;
    if (maxChannels < 1)
        return SR_ERR_INVALID_PARAM;
    // The mixer is reset and the defaults are set before an output exists, so nothing is pulling
    // the mix while they change.
    srMixerReset();
    srRt.maxChannels = maxChannels;
    srRt.deviceRate = 48000;
    srRt.deviceChannels = 2;
    srRt.deviceFormat = SR_FMT_FLOAT;
    // The plug-in pulls its samples through the srMixerRead pointer in this state.
    srRt.output = SrOutputState{nullptr, srMixerRead};
    srRt.activeOutput = nullptr;

    if (const SrOutputDesc* out = selectedOutput()) {
        // These are proposals: the driver's own figures replace them where the plug-in can tell,
        // and init may change them again through the pointers.
        int rate = 48000, mode = SR_SPEAKER_STEREO, channels = 2, format = SR_FMT_FLOAT;
        if (out->getDriverInfo) {
            char name[256];
            SrGuid guid;
            int r = out->getDriverInfo(&srRt.output, srRt.driver, name, sizeof name, &guid, &rate, &mode, &channels);
            if (r != SR_OK)
                return r;
        }
        int r = out->init(&srRt.output, srRt.driver, 0, &rate, &mode, &channels, &format, SR_BUFFER_FRAMES, extra);
        if (r == SR_OK) {
            // The plug-in's answer is checked before it is stored. For instance, 0 channels or a
            // rate of 500 is refused.
            if (rate < 1000 || rate > 4 * SR_MAX_RATE || channels < 1 || channels > 32 ||
                !(format == SR_FMT_PCM8 || format == SR_FMT_PCM16 || format == SR_FMT_PCM32 ||
                  format == SR_FMT_FLOAT)) {
                // init has succeeded by now, so the device must be closed; activeOutput is not set
                // yet, and stopOutput would not do it.
                if (out->close)
                    out->close(&srRt.output);
                return SR_ERR_OUTPUT_INIT;
            }
            srRt.deviceRate = rate;
            srRt.deviceChannels = channels;
            srRt.deviceFormat = format;
            srRt.activeOutput = out;
        } else if (r != SR_OUTPUT_ERR_NO_DEVICE)
            return r;
        // No device at all: the plug-in has said so; the silent output plays instead.
    }

    // The stream thread runs before the output does, so streams can be served from the first
    // buffer the output asks for.
    srStreamThreadStart();
    srRt.initialized = true;
    if (srRt.activeOutput) {
        int r = srRt.activeOutput->start ? srRt.activeOutput->start(&srRt.output) : SR_OK;
        if (r != SR_OK) {
            // Undoes the steps above in turn: device, stream thread, flag. Here stop is not
            // called, because start did not succeed.
            if (srRt.activeOutput->close)
                srRt.activeOutput->close(&srRt.output);
            srRt.activeOutput = nullptr;
            srStreamThreadStop();
            srRt.initialized = false;
            return r;
        }
    } else {
        // The flag goes up before the thread exists; set afterwards, silentMain could find it
        // false and return at once.
        srRt.silentRun.store(true, std::memory_order_release);
        srRt.silentThread = new std::thread(silentMain);
    }
    return SR_OK;
}

// Maps a bank file and hands it to srBankLoad under the first free slot. The slot counts as used
// only after a successful load, so a refused bank takes up no place.
int loadBank(const char* path, SrBank* bank)
{
    if (!srRt.initialized)
        return SR_ERR_STATE;
    int slot = -1;
    for (int i = 0; i < SR_MAX_BANKS && slot < 0; i++)
        if (!srRt.banks[i].used)
            slot = i;
    if (slot < 0)
        return SR_ERR_FULL;
    // Banks are mapped whole, not read: the music streams from the file as it plays. One past this size is no
    // bank of ours, and an empty file is none either.
    constexpr size_t MAX_BANK_BYTES = size_t(1) << 30;
    MappedFile file;
    if (!mapWholeFile(path, file)) {
        // An empty file is no bank; anything else that cannot be mapped cannot be read.
        struct stat st;
        // The file must also be readable: an empty file without read permission is reported as a
        // file error, not as a bad format.
        bool empty = stat(path, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0 && access(path, R_OK) == 0;
        return empty ? SR_ERR_FORMAT : SR_ERR_FILE;
    }
    if (file.size > MAX_BANK_BYTES) {
        unmapFile(file);
        return SR_ERR_FORMAT;
    }
    // The mapping is moved into srBankLoad, so file must not be used after this line.
    int r = srBankLoad(std::move(file), slot);
    if (r != SR_OK)
        return r;
    SrBankState& b = srRt.banks[slot];
    b.used = true;
    b.gen = srNextGen(b.gen);
    bank->id = srHandle(slot, b.gen);
    return SR_OK;
}

// The object's index for an exact, case-sensitive path, or -1. Until the strings have been loaded
// no path is found, even if the buses and events are there.
int findPath(int kind, const char* path)
{
    if (!srRt.stringsLoaded)
        return -1;
    for (const SrPathEntry& e : srRt.paths)
        if (e.kind == kind && !std::strcmp(e.path, path))
            return e.object;
    return -1;
}

// A bus (kind 0) or an event (kind 1) by its path: the look-up calls.
int findByPath(SrCall call, SrSystem system, const char* path, int kind, uint32_t* id)
{
    if (int f = callBegin(call, "%s", path ? path : "(null)"))
        return callEnd(f);
    if (!systemValid(system.id))
        return callEnd(SR_ERR_INVALID_HANDLE);
    if (!path || !id)
        return callEnd(SR_ERR_INVALID_PARAM);
    int i = findPath(kind, path);
    if (i < 0)
        return callEnd(SR_ERR_NOT_FOUND);
    *id = srHandle(i, kind == 0 ? srRt.buses[i].gen : srRt.events[i].gen);
    return callEnd(SR_OK);
}

// Builds a stopped voice for the event, with one stream for each streamed layer; other layers keep
// -1. Running out of voices or streams gives SR_ERR_FULL and leaves nothing behind.
int createInstance(int event, SrInstance* instance)
{
    const SrEvent& e = srRt.events[event];
    int i = allocVoice();
    if (i < 0)
        return SR_ERR_FULL;
    SrVoice& v = srRt.voices[i];
    v.event = event;
    v.bus = e.bus;
    for (int l = 0; l < e.layers; l++) {
        const SrClip& c = srRt.clips[e.layer[l].clip];
        if (!c.streamed)
            continue;
        v.streams[l] = srStreamAlloc(e.layer[l].clip, e.layer[l].loop, -1, c.channels, c.rate, 0);
        if (v.streams[l] < 0) {
            // Closes the streams opened for earlier layers as well: if layers 0 and 2 are streamed
            // and the one for 2 fails, the one for 0 is closed here.
            freeVoice(v);
            return SR_ERR_FULL;
        }
    }
    for (int p = 0; p < e.params; p++) {
        // Each parameter is kept twice: a plain copy that srParamGetValue reads, and an atomic one
        // that can be read from another thread. Both must be set together.
        v.paramValue[p] = e.param[p].def;
        v.param[p].store(e.param[p].def, std::memory_order_relaxed);
    }
    instance->id = srHandle(i, v.gen);
    return SR_OK;
}

// An instance's or a stream channel's volume: the two volume calls.
int setVoiceVolume(SrCall call, uint32_t id, bool instance, float volume)
{
    if (int f = callBegin(call, "%.4f", double(volume)))
        return callEnd(f);
    int i = voiceSlot(id, instance);
    if (i < 0)
        return callEnd(SR_ERR_INVALID_HANDLE);
    // There is no upper limit, so values above 1 are kept as given. NaN, infinity and negative
    // volumes are refused and the old volume stays.
    if (!std::isfinite(volume) || volume < 0)
        return callEnd(SR_ERR_INVALID_PARAM);
    srRt.voices[i].volume.store(volume, std::memory_order_relaxed);
    return callEnd(SR_OK);
}

// Every start gets a new serial, also when the voice is already playing. If start 1 ends just as
// start 2 is posted, endedSerial is 1 and the serial is 2, so srSystemUpdate does not take the old
// end for the new one.
int startInstance(SrVoice& v)
{
    v.serial = nextSerial(v.serial);
    v.state = SR_PLAYING;
    postCommand(v, SR_CMD_START);
    return SR_OK;
}

int stopInstance(SrVoice& v, int mode)
{
    if (mode != SR_STOP_FADE && mode != SR_STOP_IMMEDIATE)
        return SR_ERR_INVALID_PARAM;
    // A second fade request leaves the running fade alone, while an immediate stop still cuts it
    // short. Stopping a stopped instance succeeds and posts nothing.
    if (v.state == SR_STOPPED || (v.state == SR_STOPPING && mode == SR_STOP_FADE))
        return SR_OK;
    // An immediate stop, or an event with no fade time, reads as stopped at once. A fade reads as
    // stopping until srSystemUpdate sees that the mixer has ended it.
    if (mode == SR_STOP_IMMEDIATE || srRt.events[v.event].fadeoutMs == 0) {
        v.state = SR_STOPPED;
        postCommand(v, SR_CMD_STOP);
    } else {
        v.state = SR_STOPPING;
        postCommand(v, SR_CMD_FADE);
    }
    return SR_OK;
}

int setParam(SrParam param, float value)
{
    int i = voiceSlot(param.instance, true);
    if (i < 0)
        return SR_ERR_INVALID_HANDLE;
    SrVoice& v = srRt.voices[i];
    const SrEvent& e = srRt.events[v.event];
    // An SrParam is a plain pair of instance id and slot, so the slot is checked again here before
    // it indexes the event's parameters.
    if (param.slot < 0 || param.slot >= e.params)
        return SR_ERR_INVALID_HANDLE;
    // This must come before the clamp, which would let NaN through. Infinity is refused too, not
    // pulled to the limit.
    if (!std::isfinite(value))
        return SR_ERR_INVALID_PARAM;
    const SrParamDesc& d = e.param[param.slot];
    // Out-of-range values are not errors: with a range of 0 to 1, a value of 1.5 is stored as 1.
    value = std::clamp(value, d.min, d.max);
    v.paramValue[param.slot] = value;
    v.param[param.slot].store(value, std::memory_order_relaxed);
    return SR_OK;
}

int createSound(const char* name, unsigned mode, const SrStreamInfo* info, SrSound* sound)
{
    if (!srRt.initialized)
        return SR_ERR_STATE;
    // Only user streams are taken: no file name, both mode bits set, a read callback and float
    // samples. Other mode bits are ignored.
    if (name || (mode & (SR_MODE_CREATESTREAM | SR_MODE_OPENUSER)) != (SR_MODE_CREATESTREAM | SR_MODE_OPENUSER) ||
        !info || !info->read || info->channels < 1 || info->channels > SR_MAX_STREAM_CHANNELS || info->rate < 1 ||
        info->rate > SR_MAX_RATE || info->format != SR_FMT_FLOAT)
        return SR_ERR_INVALID_PARAM;
    int slot = -1;
    for (int i = 0; i < SR_MAX_SOUNDS && slot < 0; i++)
        if (!srRt.sounds[i].used)
            slot = i;
    if (slot < 0)
        return SR_ERR_FULL;
    SrSoundState& s = srRt.sounds[slot];
    s.gen = srNextGen(s.gen);
    // The description is copied into the slot before the stream is made, because the stream refers
    // to the sound by its slot.
    s.info = *info;
    s.voice = -1;
    s.stream = srStreamAlloc(-1, false, slot, info->channels, info->rate, info->lengthBytes);
    if (s.stream < 0)
        return SR_ERR_FULL;
    // Marked only now, so a failed stream leaves the slot free.
    s.used = true;
    sound->id = srHandle(slot, s.gen);
    return SR_OK;
}

int playOnChannel(int slot, SrChannelGroup* group, int paused, SrChannel* channel)
{
    SrSoundState& s = srRt.sounds[slot];
    if (group || paused)
        return SR_ERR_INVALID_PARAM;
    // s.voice is cleared only by releaseSound, not when the playing ends, so a sound can be played
    // once in its life.
    if (s.voice >= 0)
        return SR_ERR_STATE;
    int i = allocVoice();
    if (i < 0)
        return SR_ERR_FULL;
    SrVoice& v = srRt.voices[i];
    v.sound = slot;
    // From here on the voice owns the stream and closes it in freeVoice; releaseSound closes it
    // only for a sound that was never played.
    v.streams[0] = s.stream;
    s.voice = i;
    // Producing is set going before the start is posted, so the mixer is not sent to a stream that
    // nobody fills.
    srStreamProduce(s.stream);
    startInstance(v);
    channel->id = srHandle(i, v.gen);
    return SR_OK;
}

int releaseSound(int slot)
{
    SrSoundState& s = srRt.sounds[slot];
    // No read callback runs after this: the stream thread is out of it, and it is not called again.
    srStreamStopProducing(s.stream);
    if (s.voice >= 0) {
        // The channel lets go of the stream once the mixer has stopped it (srSystemUpdate).
        SrVoice& v = srRt.voices[s.voice];
        v.state = SR_STOPPED;
        postCommand(v, SR_CMD_STOP);
        // The channel's handle stops working at once, while the slot and its stream stay taken
        // until the mixer is idle.
        v.alive = false;
    } else
        srStreamClose(s.stream);
    // The sound's slot can be reused right away, even though its old voice may still be waiting
    // for the mixer.
    s.used = false;
    s.voice = s.stream = -1;
    return SR_OK;
}

// The order matters: first the output, so that nothing renders, then the stream thread, then the
// streams, and last the mapped files the streams play from.
void releaseAll()
{
    stopOutput();
    srStreamThreadStop();
    srStreamFreeAll();
    for (SrBankState& b : srRt.banks) {
        b.used = false;
        unmapFile(b.file);
    }
    for (SrBusState& b : srRt.buses)
        b.used = false;
    for (SrEvent& e : srRt.events)
        e.used = false;
    for (SrClip& c : srRt.clips)
        c = SrClip{};
    // The streams are gone already, so the voices are only marked free; freeVoice would close them
    // a second time. Generations are kept, so old handles do not match when the slots are used
    // again.
    for (SrVoice& v : srRt.voices)
        v.allocated = v.alive = false;
    for (SrSoundState& s : srRt.sounds)
        s.used = false;
    for (SrPluginState& p : srRt.plugins)
        p.used = false;
    srRt.voiceHighWater.store(0);
    srRt.busCount = srRt.eventCount = srRt.clipCount = 0;
    srRt.decodedSamples = 0;
    srRt.paths.clear();
    srRt.stringsLoaded = false;
    srRt.selectedPlugin = -1;
    srRt.driver = 0;
    srRt.initialized = false;
    srRt.exists = false;
}

} // namespace

// ---- system ----
int srSystemCreate(uint32_t headerVersion, SrSystem* system)
{
    if (int f = callBegin(SR_CALL_SYSTEM_CREATE, "0x%08x", headerVersion))
        return callEnd(f);
    if (!system)
        return callEnd(SR_ERR_INVALID_PARAM);
    if (headerVersion != SR_HEADER_VERSION)
        return callEnd(SR_ERR_VERSION);
    // One system at a time: a second create fails until the first is released.
    if (srRt.exists)
        return callEnd(SR_ERR_STATE);
    srRt.exists = true;
    srRt.gen = srNextGen(srRt.gen);
    system->id = srRt.gen;
    return callEnd(SR_OK);
}

int srSystemGetCore(SrSystem system, SrCore* core)
{
    if (int f = callBegin(SR_CALL_SYSTEM_GET_CORE))
        return callEnd(f);
    if (!systemValid(system.id) || !core)
        return callEnd(SR_ERR_INVALID_HANDLE);
    core->id = srRt.gen;
    return callEnd(SR_OK);
}

int srSystemInitialize(SrSystem system, int maxChannels, unsigned flags, unsigned coreFlags, void* extraDriverData)
{
    // Both flag words are only traced; nothing else here depends on them.
    if (int f = callBegin(SR_CALL_SYSTEM_INITIALIZE, "%d %u %u", maxChannels, flags, coreFlags))
        return callEnd(f);
    if (!systemValid(system.id))
        return callEnd(SR_ERR_INVALID_HANDLE);
    return callEnd(initialize(maxChannels, extraDriverData));
}

int srSystemLoadBankFile(SrSystem system, const char* path, unsigned flags, SrBank* bank)
{
    // Cleared before all else, even an injected failure, so the text srBankRefusal gives never
    // comes from an earlier load.
    srRt.bankRefusal.clear();
    if (int f = callBegin(SR_CALL_SYSTEM_LOAD_BANK_FILE, "%s %u", path ? path : "(null)", flags))
        return callEnd(f);
    if (!systemValid(system.id))
        return callEnd(SR_ERR_INVALID_HANDLE);
    if (!path || !bank)
        return callEnd(SR_ERR_INVALID_PARAM);
    return callEnd(loadBank(path, bank));
}

// The pointer is good only until the next srSystemLoadBankFile, which changes the string.
const char* srBankRefusal() { return srRt.bankRefusal.c_str(); }

int srSystemGetBus(SrSystem system, const char* path, SrBus* bus)
{
    // A null bus becomes a null id, which findByPath refuses after it has checked the system.
    return findByPath(SR_CALL_SYSTEM_GET_BUS, system, path, 0, bus ? &bus->id : nullptr);
}

int srSystemGetEvent(SrSystem system, const char* path, SrEventDesc* event)
{
    return findByPath(SR_CALL_SYSTEM_GET_EVENT, system, path, 1, event ? &event->id : nullptr);
}

// Brings the voices' states up to date and frees released voices the mixer has finished with.
// Without it a faded or finished instance would go on reading as stopping or playing.
int srSystemUpdate(SrSystem system)
{
    if (int f = callBegin(SR_CALL_SYSTEM_UPDATE))
        return callEnd(f);
    if (!systemValid(system.id))
        return callEnd(SR_ERR_INVALID_HANDLE);
    int high = srRt.voiceHighWater.load(std::memory_order_relaxed);
    for (int i = 0; i < high; i++) {
        SrVoice& v = srRt.voices[i];
        if (!v.allocated)
            continue;
        // The serials are compared so that only the end of the latest start counts; an end left
        // over from before a restart is ignored.
        if (v.state != SR_STOPPED && v.endedSerial.load(std::memory_order_acquire) == v.serial)
            v.state = SR_STOPPED;
        if (!v.alive && mixerIdle(v))
            freeVoice(v);
    }
    return callEnd(SR_OK);
}

int srSystemRelease(SrSystem system)
{
    if (int f = callBegin(SR_CALL_SYSTEM_RELEASE))
        return callEnd(f);
    if (!systemValid(system.id))
        return callEnd(SR_ERR_INVALID_HANDLE);
    releaseAll();
    return callEnd(SR_OK);
}

// ---- buses ----
int srBusGetVolume(SrBus bus, float* volume, float* finalVolume)
{
    if (int f = callBegin(SR_CALL_BUS_GET_VOLUME))
        return callEnd(f);
    int i = busSlot(bus.id);
    if (i < 0)
        return callEnd(SR_ERR_INVALID_HANDLE);
    float v = srRt.buses[i].volume.load(std::memory_order_relaxed);
    if (volume)
        *volume = v;
    if (finalVolume)
        *finalVolume = v;
    return callEnd(SR_OK);
}

int srBusSetVolume(SrBus bus, float volume)
{
    if (int f = callBegin(SR_CALL_BUS_SET_VOLUME, "%.4f", double(volume)))
        return callEnd(f);
    int i = busSlot(bus.id);
    if (i < 0)
        return callEnd(SR_ERR_INVALID_HANDLE);
    if (!std::isfinite(volume) || volume < 0)
        return callEnd(SR_ERR_INVALID_PARAM);
    srRt.buses[i].volume.store(volume, std::memory_order_relaxed);
    return callEnd(SR_OK);
}

// ---- events and instances ----
int srEventCreateInstance(SrEventDesc event, SrInstance* instance)
{
    if (int f = callBegin(SR_CALL_EVENT_CREATE_INSTANCE))
        return callEnd(f);
    int e = eventSlot(event.id);
    if (e < 0)
        return callEnd(SR_ERR_INVALID_HANDLE);
    if (!instance)
        return callEnd(SR_ERR_INVALID_PARAM);
    return callEnd(createInstance(e, instance));
}

int srInstanceStart(SrInstance instance)
{
    if (int f = callBegin(SR_CALL_INSTANCE_START))
        return callEnd(f);
    int i = voiceSlot(instance.id, true);
    if (i < 0)
        return callEnd(SR_ERR_INVALID_HANDLE);
    return callEnd(startInstance(srRt.voices[i]));
}

int srInstanceStop(SrInstance instance, int mode)
{
    if (int f = callBegin(SR_CALL_INSTANCE_STOP, "%d", mode))
        return callEnd(f);
    int i = voiceSlot(instance.id, true);
    if (i < 0)
        return callEnd(SR_ERR_INVALID_HANDLE);
    return callEnd(stopInstance(srRt.voices[i], mode));
}

// Gives up the handle but posts no stop: a playing instance plays on, and srSystemUpdate frees it
// once it has ended. To cut it off, stop it first, since the handle is refused afterwards.
int srInstanceRelease(SrInstance instance)
{
    if (int f = callBegin(SR_CALL_INSTANCE_RELEASE))
        return callEnd(f);
    int i = voiceSlot(instance.id, true);
    if (i < 0)
        return callEnd(SR_ERR_INVALID_HANDLE);
    SrVoice& v = srRt.voices[i];
    v.alive = false;
    if (mixerIdle(v))
        freeVoice(v);
    return callEnd(SR_OK);
}

// Gives the state as last set by a start, a stop or srSystemUpdate; the mixer is not asked, so a
// sound that has just ended may still read as playing.
int srInstanceGetPlaybackState(SrInstance instance, int* state)
{
    if (int f = callBegin(SR_CALL_INSTANCE_GET_STATE))
        return callEnd(f);
    int i = voiceSlot(instance.id, true);
    if (i < 0)
        return callEnd(SR_ERR_INVALID_HANDLE);
    if (!state)
        return callEnd(SR_ERR_INVALID_PARAM);
    *state = srRt.voices[i].state;
    return callEnd(SR_OK);
}

int srInstanceSetVolume(SrInstance instance, float volume)
{
    return setVoiceVolume(SR_CALL_INSTANCE_SET_VOLUME, instance.id, true, volume);
}

// The result carries the instance's id, so it lapses with the instance and must be fetched again
// for each new one.
int srInstanceGetParameter(SrInstance instance, const char* name, SrParam* param)
{
    if (int f = callBegin(SR_CALL_INSTANCE_GET_PARAMETER, "%s", name ? name : "(null)"))
        return callEnd(f);
    int i = voiceSlot(instance.id, true);
    if (i < 0)
        return callEnd(SR_ERR_INVALID_HANDLE);
    if (!name || !param)
        return callEnd(SR_ERR_INVALID_PARAM);
    const SrEvent& e = srRt.events[srRt.voices[i].event];
    for (int p = 0; p < e.params; p++)
        if (!std::strcmp(e.param[p].name, name)) {
            *param = SrParam{instance.id, p};
            return callEnd(SR_OK);
        }
    return callEnd(SR_ERR_NO_PARAM);
}

int srParamSetValue(SrParam param, float value)
{
    if (int f = callBegin(SR_CALL_PARAM_SET_VALUE, "%.4f", double(value)))
        return callEnd(f);
    return callEnd(setParam(param, value));
}

// Gives the value after clamping, which may differ from the one that was set. It has no test hook,
// so it is neither traced nor made to fail.
int srParamGetValue(SrParam param, float* value)
{
    int i = voiceSlot(param.instance, true);
    if (i < 0 || param.slot < 0 || param.slot >= srRt.events[srRt.voices[i].event].params)
        return SR_ERR_INVALID_HANDLE;
    if (!value)
        return SR_ERR_INVALID_PARAM;
    *value = srRt.voices[i].paramValue[param.slot];
    return SR_OK;
}

// ---- core ----
int srCoreRegisterOutput(SrCore core, const SrOutputDesc* desc, SrPlugin* plugin)
{
    if (int f = callBegin(SR_CALL_CORE_REGISTER_OUTPUT, "%s", desc && desc->name ? desc->name : "(null)"))
        return callEnd(f);
    if (!systemValid(core.id))
        return callEnd(SR_ERR_INVALID_HANDLE);
    // init is the one callback a plug-in must have; the others used here are tested for null
    // before they are called.
    if (!desc || !desc->init || !plugin)
        return callEnd(SR_ERR_INVALID_PARAM);
    if (srRt.initialized)
        return callEnd(SR_ERR_STATE);
    for (int i = 0; i < SR_MAX_PLUGINS; i++)
        if (!srRt.plugins[i].used) {
            srRt.plugins[i].used = true;
            srRt.plugins[i].desc = *desc;
            plugin->id = srHandle(i, srRt.gen);
            return callEnd(SR_OK);
        }
    return callEnd(SR_ERR_FULL);
}

int srCoreSetOutputByPlugin(SrCore core, SrPlugin plugin)
{
    if (int f = callBegin(SR_CALL_CORE_SET_OUTPUT))
        return callEnd(f);
    if (!systemValid(core.id))
        return callEnd(SR_ERR_INVALID_HANDLE);
    int i = pluginSlot(plugin.id);
    if (i < 0)
        return callEnd(SR_ERR_INVALID_HANDLE);
    if (srRt.initialized)
        return callEnd(SR_ERR_STATE);
    // Only noted here; the plug-in's init runs in initialize.
    srRt.selectedPlugin = i;
    return callEnd(SR_OK);
}

int srCoreGetNumDrivers(SrCore core, int* count)
{
    if (int f = callBegin(SR_CALL_CORE_GET_NUM_DRIVERS))
        return callEnd(f);
    if (!systemValid(core.id))
        return callEnd(SR_ERR_INVALID_HANDLE);
    if (!count)
        return callEnd(SR_ERR_INVALID_PARAM);
    return callEnd(driverCount(count));
}

int srCoreGetDriverInfo(SrCore core, int id, char* name, int nameLength, SrGuid* guid, int* rate, int* speakerMode,
                        int* channels)
{
    if (int f = callBegin(SR_CALL_CORE_GET_DRIVER_INFO, "%d", id))
        return callEnd(f);
    if (!systemValid(core.id))
        return callEnd(SR_ERR_INVALID_HANDLE);
    if (!validDriver(id))
        return callEnd(SR_ERR_INVALID_PARAM);
    char localName[256];
    SrGuid localGuid;
    int localRate = 48000, localMode = SR_SPEAKER_STEREO, localChannels = 2;
    // The plug-in gets a usable pointer for every result, even those the caller left null or gave
    // no room for; the unwanted ones land in the local variables.
    char* n = name && nameLength > 0 ? name : localName;
    int length = name && nameLength > 0 ? nameLength : int(sizeof localName);
    // A plug-in without getDriverInfo leaves this empty name and the caller's other values as they
    // were, and the call still succeeds.
    n[0] = 0;
    const SrOutputDesc* out = selectedOutput();
    int r = SR_OK;
    if (out && out->getDriverInfo)
        r = out->getDriverInfo(&srRt.output, id, n, length, guid ? guid : &localGuid, rate ? rate : &localRate,
                               speakerMode ? speakerMode : &localMode, channels ? channels : &localChannels);
    else if (!out) {
        std::snprintf(n, size_t(length), "%s", "No output");
        std::memset((guid ? guid : &localGuid)->bytes, 0, 16);
        *(rate ? rate : &localRate) = 48000;
        *(speakerMode ? speakerMode : &localMode) = SR_SPEAKER_STEREO;
        *(channels ? channels : &localChannels) = 2;
    }
    // Ends the name even if the plug-in filled the whole buffer: with a length of 8, n[7] becomes
    // 0.
    n[length - 1] = 0;
    return callEnd(r);
}

int srCoreSetDriver(SrCore core, int driver)
{
    if (int f = callBegin(SR_CALL_CORE_SET_DRIVER, "%d", driver))
        return callEnd(f);
    if (!systemValid(core.id))
        return callEnd(SR_ERR_INVALID_HANDLE);
    if (srRt.initialized)
        return callEnd(SR_ERR_STATE);
    // The id is checked against the output selected at this moment, so select the plug-in before
    // the driver.
    if (!validDriver(driver))
        return callEnd(SR_ERR_INVALID_PARAM);
    srRt.driver = driver;
    return callEnd(SR_OK);
}

int srCoreCreateSound(SrCore core, const char* name, unsigned mode, const SrStreamInfo* info, SrSound* sound)
{
    if (int f = callBegin(SR_CALL_CORE_CREATE_SOUND, "0x%x", mode))
        return callEnd(f);
    if (!systemValid(core.id))
        return callEnd(SR_ERR_INVALID_HANDLE);
    if (!sound)
        return callEnd(SR_ERR_INVALID_PARAM);
    return callEnd(createSound(name, mode, info, sound));
}

int srCorePlaySound(SrCore core, SrSound sound, SrChannelGroup* group, int paused, SrChannel* channel)
{
    if (int f = callBegin(SR_CALL_CORE_PLAY_SOUND))
        return callEnd(f);
    if (!systemValid(core.id))
        return callEnd(SR_ERR_INVALID_HANDLE);
    int s = soundSlot(sound.id);
    if (s < 0)
        return callEnd(SR_ERR_INVALID_HANDLE);
    if (!channel)
        return callEnd(SR_ERR_INVALID_PARAM);
    return callEnd(playOnChannel(s, group, paused, channel));
}

int srSoundGetUserData(SrSound sound, void** userData)
{
    int s = soundSlot(sound.id);
    if (s < 0)
        return SR_ERR_INVALID_HANDLE;
    if (!userData)
        return SR_ERR_INVALID_PARAM;
    *userData = srRt.sounds[s].info.userData;
    return SR_OK;
}

int srSoundRelease(SrSound sound)
{
    if (int f = callBegin(SR_CALL_SOUND_RELEASE))
        return callEnd(f);
    int s = soundSlot(sound.id);
    if (s < 0)
        return callEnd(SR_ERR_INVALID_HANDLE);
    return callEnd(releaseSound(s));
}

int srChannelSetVolume(SrChannel channel, float volume)
{
    return setVoiceVolume(SR_CALL_CHANNEL_SET_VOLUME, channel.id, false, volume);
}

// ---- test hooks ----
void srTestFail(SrCall call, int nth, int code)
{
    hooks.failIn[call] = nth;
    hooks.failCode[call] = code;
}

void srTestReset() { hooks = Hooks{}; }

void srTestTraceBegin()
{
    hooks.tracing = true;
    hooks.trace.clear();
}

const char* srTestTraceTake()
{
    hooks.tracing = false;
    // The copy keeps the returned text valid while trace is emptied; it lasts until the next take
    // or a reset.
    hooks.taken = hooks.trace;
    hooks.trace.clear();
    return hooks.taken.c_str();
}

SrTestCounts srTestCounts()
{
    SrTestCounts c = {};
    for (const SrVoice& v : srRt.voices)
        c.instances += v.allocated && v.event >= 0;
    for (const SrSoundState& s : srRt.sounds)
        c.sounds += s.used;
    {
        // The stream table is shared with other threads, so it is counted under its lock, held no
        // longer than the loop.
        std::lock_guard<std::mutex> lock(srRt.streamMutex);
        for (const SrStream& s : srRt.streams)
            c.streamsBusy += s.used;
    }
    c.underruns = srRt.underruns.load();
    return c;
}
