// The sound runtime's stream thread: keeps every streamed clip and user stream decoded ahead into its ring,
// in whole frames. It never holds a lock while it decodes or calls a read callback.
#include "audio/srinternal.h"

#include <algorithm>
#include <chrono>

namespace {

// Decoded frames on their way into a ring (stream thread only).
float staging[SR_STREAM_CHUNK * SR_MAX_STREAM_CHANNELS];

uint64_t freeFrames(const SrStream& s)
{
    return SR_RING_FRAMES - (s.writePos.load(std::memory_order_relaxed) - s.readPos.load(std::memory_order_acquire));
}

void writeRing(SrStream& s, const float* src, uint64_t frames)
{
    uint64_t wp = s.writePos.load(std::memory_order_relaxed);
    const uint64_t mask = SR_RING_FRAMES - 1;
    for (uint64_t i = 0; i < frames; i++)
        std::copy(src + i * s.channels, src + (i + 1) * s.channels, s.ring + ((wp + i) & mask) * s.channels);
    s.writePos.store(wp + frames, std::memory_order_release);
}

void markEnd(SrStream& s)
{
    s.endPos.store(s.writePos.load(std::memory_order_relaxed), std::memory_order_relaxed);
    s.eof.store(true, std::memory_order_release);
}

// One piece of work on a streamed clip; false when there was nothing to do.
bool fillClip(SrStream& s)
{
    const SrClip& clip = srRt.clips[s.clip];
    if (!s.decoder && !s.failed) {
        s.decoder = srVorbisOpen(clip.ogg, clip.oggBytes);
        s.failed = !s.decoder;
    }
    uint32_t want = s.wantEpoch.load(std::memory_order_acquire);
    if (want != s.epochSeen) {
        // A (re)start: the new data begins at the current write position.
        s.eof.store(false, std::memory_order_relaxed);
        if (s.decoder && !srVorbisRewind(s.decoder))
            s.failed = true;
        s.epochStart.store(s.writePos.load(std::memory_order_relaxed), std::memory_order_relaxed);
        if (s.failed)
            markEnd(s);
        s.epochSeen = want;
        s.haveEpoch.store(want, std::memory_order_release);
        return true;
    }
    if (s.epochSeen == 0 || s.failed || s.eof.load(std::memory_order_relaxed))
        return false;
    uint64_t room = freeFrames(s);
    if (room < SR_STREAM_CHUNK / 4)
        return false;
    int n = int(std::min<uint64_t>(room, SR_STREAM_CHUNK));
    long got = srVorbisRead(s.decoder, staging, n, s.channels);
    if (got < 0) {
        s.failed = true;
        markEnd(s);
    } else if (got == 0) {
        // Gapless loop: on from the first frame; an empty clip ends instead of spinning.
        if (!s.loop || s.writePos.load(std::memory_order_relaxed) == s.epochStart.load(std::memory_order_relaxed) ||
            !srVorbisRewind(s.decoder))
            markEnd(s);
    } else
        writeRing(s, staging, uint64_t(got));
    return true;
}

// One piece of work on a user stream: a read of whole frames, never past the stream's length.
bool fillUser(SrStream& s)
{
    const SrSoundState& snd = srRt.sounds[s.sound];
    SrSound handle{srHandle(s.sound, snd.gen)};
    if (!s.setPosDone) {
        s.setPosDone = true;
        if (snd.info.setPosition)
            snd.info.setPosition(handle, 0);
    }
    if (s.eof.load(std::memory_order_relaxed))
        return false;
    unsigned frameBytes = unsigned(s.channels) * 4;
    uint64_t remaining = s.bytesLeft / frameBytes;
    if (remaining == 0) {
        markEnd(s);
        return true;
    }
    uint64_t room = freeFrames(s);
    uint64_t n = std::min<uint64_t>({room, SR_STREAM_CHUNK, remaining});
    if (n < std::min<uint64_t>(SR_STREAM_CHUNK / 4, remaining))
        return false;
    snd.info.read(handle, staging, unsigned(n * frameBytes));
    writeRing(s, staging, n);
    s.bytesLeft -= unsigned(n * frameBytes);
    return true;
}

void freeSlot(SrStream& s)
{
    if (s.decoder)
        srVorbisClose(s.decoder);
    s.decoder = nullptr;
    s.used = s.produce = s.close = false;
}

void streamMain()
{
    std::unique_lock<std::mutex> lock(srRt.streamMutex);
    while (srRt.streamRun) {
        bool worked = false;
        for (int i = 0; i < SR_MAX_STREAMS; i++) {
            SrStream& s = srRt.streams[i];
            if (!s.used)
                continue;
            if (s.close) {
                freeSlot(s);
                continue;
            }
            if (!s.produce)
                continue;
            s.busy = true;
            lock.unlock();
            bool did = s.clip >= 0 ? fillClip(s) : fillUser(s);
            lock.lock();
            s.busy = false;
            srRt.streamIdle.notify_all();
            worked = worked || did;
        }
        // The mixer takes no lock, so it cannot wake this thread: it looks again a few milliseconds later.
        if (!worked)
            srRt.streamWake.wait_for(lock, std::chrono::milliseconds(4));
    }
}

} // namespace

void srStreamThreadStart()
{
    std::lock_guard<std::mutex> lock(srRt.streamMutex);
    srRt.streamRun = true;
    srRt.streamThread = new std::thread(streamMain);
}

void srStreamThreadStop()
{
    {
        std::lock_guard<std::mutex> lock(srRt.streamMutex);
        srRt.streamRun = false;
    }
    srRt.streamWake.notify_all();
    if (srRt.streamThread) {
        srRt.streamThread->join();
        delete srRt.streamThread;
        srRt.streamThread = nullptr;
    }
}

int srStreamAlloc(int clip, bool loop, int sound, int channels, int rate, unsigned bytes)
{
    std::lock_guard<std::mutex> lock(srRt.streamMutex);
    for (int i = 0; i < SR_MAX_STREAMS; i++) {
        SrStream& s = srRt.streams[i];
        if (s.used)
            continue;
        size_t need = size_t(SR_RING_FRAMES) * size_t(channels);
        if (s.ringStore.size() < need)
            s.ringStore.assign(need, 0.0f);
        s.ring = s.ringStore.data();
        s.used = true;
        s.produce = clip >= 0; // a clip waits for its first start; a user stream for its play
        s.close = s.busy = s.failed = s.setPosDone = false;
        s.clip = clip;
        s.loop = loop;
        s.sound = sound;
        s.channels = channels;
        s.rate = rate;
        s.bytesLeft = bytes;
        s.decoder = nullptr;
        s.epochSeen = 0;
        s.writePos.store(0);
        s.readPos.store(0);
        s.eof.store(false);
        s.endPos.store(0);
        s.wantEpoch.store(0);
        s.haveEpoch.store(0);
        s.epochStart.store(0);
        return i;
    }
    return -1;
}

void srStreamProduce(int slot)
{
    {
        std::lock_guard<std::mutex> lock(srRt.streamMutex);
        srRt.streams[slot].produce = true;
    }
    srRt.streamWake.notify_all();
}

void srStreamStopProducing(int slot)
{
    std::unique_lock<std::mutex> lock(srRt.streamMutex);
    SrStream& s = srRt.streams[slot];
    s.produce = false;
    srRt.streamIdle.wait(lock, [&] { return !s.busy; });
}

void srStreamClose(int slot)
{
    {
        std::lock_guard<std::mutex> lock(srRt.streamMutex);
        SrStream& s = srRt.streams[slot];
        s.produce = false;
        s.close = true;
    }
    srRt.streamWake.notify_all();
}

void srStreamFreeAll()
{
    std::lock_guard<std::mutex> lock(srRt.streamMutex);
    for (SrStream& s : srRt.streams)
        if (s.used)
            freeSlot(s);
}
