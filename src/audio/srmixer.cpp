// The sound runtime's mixer: runs inside the output's callback, takes each voice's mailbox, and mixes every
// playing voice into a float stereo block that is then written in the output's format. It never allocates and
// never takes a lock; the main thread reaches it only through the voices' atomics.
#include "audio/srinternal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Interleaved left/right scratch for srMixerRead. It is one shared buffer, so only one srMixerRead
// may run at a time.
float outBlock[SR_MIX_BLOCK * 2];

// Positions are 32.32 fixed point: the high half is the frame, the low half times 2^-32 the
// fraction, so 0x80000000 gives 0.5.
constexpr float FRAC_SCALE = 1.0f / 4294967296.0f;
constexpr uint64_t FRAC_MASK = 0xffffffffu;

// Reports the end under playingSerial, so callers set that first. The release store makes the
// mixer's earlier writes visible to a thread that acquires endedSerial.
void endVoice(SrVoice& v)
{
    v.playing = false;
    v.fading = false;
    v.endedSerial.store(v.playingSerial, std::memory_order_release);
}

// lastL and lastR keep stale gains here; fresh makes mixVoice replace them before they are used. A
// stream channel counts as one layer and asks for no restart, so its ring plays on from its read
// position.
void startVoice(SrVoice& v, uint32_t serial)
{
    v.playing = true;
    v.playingSerial = serial;
    v.fresh = true;
    v.fading = false;
    int layers = v.event >= 0 ? srRt.events[v.event].layers : 1;
    for (int l = 0; l < layers; l++) {
        v.pos[l] = 0;
        v.done[l] = false;
        v.waiting[l] = false;
        // The serial doubles as the epoch. It must differ from the last one and from 0, or
        // fillClip sees no new request and the layer stays silent.
        if (v.event >= 0 && v.streams[l] >= 0) {
            // A streamed layer starts over from the beginning of its clip: ask the stream thread for it.
            srRt.streams[v.streams[l]].wantEpoch.store(serial, std::memory_order_release);
            v.waiting[l] = true;
        }
    }
}

// The exchange empties the mailbox, so a command runs once. For example, start number 5 arrives as
// 21: 21 >> 2 is 5 and 21 & 3 is SR_CMD_START.
void takeMail(SrVoice& v)
{
    uint32_t mail = v.mailbox.exchange(0, std::memory_order_acq_rel);
    uint32_t serial = mail >> 2;
    switch (mail & 3) {
    case SR_CMD_START: startVoice(v, serial); break;
    case SR_CMD_FADE: {
        uint32_t ms = v.event >= 0 ? srRt.events[v.event].fadeoutMs : 0;
        // 500 ms at 48000 Hz gives 24000 frames. The product needs 64 bits: at that rate 32 would
        // overflow beyond about 89 seconds.
        uint32_t frames = uint32_t(uint64_t(ms) * uint64_t(srRt.deviceRate) / 1000);
        // A voice that is silent, or has no fade time, as with stream channels, ends at once. It
        // still takes the command's serial, since the start with that serial may have been
        // replaced in the mailbox before the mixer saw it.
        if (!v.playing || frames == 0) {
            v.playingSerial = serial;
            // A second fade during a fade changes nothing, so repeated stops cannot stretch the
            // fadeout.
            endVoice(v);
        } else if (!v.fading) {
            v.playingSerial = serial;
            v.fading = true;
            v.fadeTotal = v.fadeLeft = frames;
        }
        break;
    }
    case SR_CMD_STOP:
        v.playingSerial = serial;
        endVoice(v);
        break;
    default: break;
    }
}

// Source frames per output frame in 32.32: 44100 Hz on a 48000 Hz device at pitch 1 gives 0.91875,
// or 3946001203. The lower clamp also keeps a zero or negative pitch from reaching the unsigned
// conversion.
uint64_t stepFor(int rate, float pitch)
{
    double step = double(rate) * double(pitch) / double(srRt.deviceRate) * 4294967296.0;
    return uint64_t(std::clamp(step, 1.0, 1099511627776.0)); // at most 256 frames a frame
}

// Mixes a decoded clip from pos on; true when a non-looping clip reached its end.
bool mixClip(const SrClip& c, uint64_t& pos, uint64_t step, bool loop, float l0, float r0, float l1, float r1,
             unsigned n, float* out)
{
    const uint64_t frames = c.frames;
    // Ends even a looping layer; with no frames, the reads below would be out of bounds and the
    // wrap would divide by zero.
    if (frames == 0)
        return true;
    const uint64_t end = frames << 32;
    const float* pcm = c.pcm.data();
    // The gain moves before each frame is mixed, so the last frame lands on the target: from 0 to
    // 1 over 4 frames gives 0.25, 0.5, 0.75, 1.
    const float dl = (l1 - l0) / float(n), dr = (r1 - r0) / float(n);
    float gl = l0, gr = r0;
    for (unsigned f = 0; f < n; f++) {
        uint64_t i = pos >> 32;
        float frac = float(pos & FRAC_MASK) * FRAC_SCALE;
        // The last frame blends into frame 0 when looping, which keeps the seam smooth, and into
        // silence otherwise.
        uint64_t j = i + 1 < frames ? i + 1 : 0;
        bool haveNext = i + 1 < frames || loop;
        gl += dl;
        gr += dr;
        if (c.channels == 1) {
            float s0 = pcm[i], s1 = haveNext ? pcm[j] : 0.0f;
            float s = frac == 0.0f ? s0 : s0 + (s1 - s0) * frac;
            out[2 * f] += s * gl;
            out[2 * f + 1] += s * gr;
        } else {
            float a0 = pcm[2 * i], a1 = haveNext ? pcm[2 * j] : 0.0f;
            float b0 = pcm[2 * i + 1], b1 = haveNext ? pcm[2 * j + 1] : 0.0f;
            out[2 * f] += (frac == 0.0f ? a0 : a0 + (a1 - a0) * frac) * gl;
            out[2 * f + 1] += (frac == 0.0f ? b0 : b0 + (b1 - b0) * frac) * gr;
        }
        pos += step;
        if (pos >= end) {
            if (!loop)
                return true;
            // The remainder keeps the overshoot and copes with steps longer than the clip: in a
            // 10-frame clip, position 33.5 becomes 3.5.
            pos %= end;
        }
    }
    return false;
}

// Mixes from a stream's ring; pos holds the fraction ahead of the ring's read position. True when the stream
// has ended and every frame of it was played. Frames not yet decoded play as silence without advancing.
bool mixRing(SrStream& s, uint64_t& pos, uint64_t step, float l0, float r0, float l1, float r1, unsigned n, float* out)
{
    // Must be read before writePos. markEnd sets eof after the last write, so once eof is seen the
    // writePos read next includes the tail; the other order could cut it off.
    bool eof = s.eof.load(std::memory_order_acquire);
    const uint64_t rp = s.readPos.load(std::memory_order_relaxed);
    const uint64_t avail = s.writePos.load(std::memory_order_acquire) - rp;
    const uint64_t mask = SR_RING_FRAMES - 1;
    const int ch = s.channels;
    const float* ring = s.ring;
    const float dl = (l1 - l0) / float(n), dr = (r1 - r0) / float(n);
    float gl = l0, gr = r0;
    bool finished = false;
    int missing = 0;
    for (unsigned f = 0; f < n; f++) {
        gl += dl;
        gr += dr;
        uint64_t i = pos >> 32;
        bool haveNext = i + 1 < avail;
        // Interpolation needs the following frame, so the newest one is held back until eof. With
        // 10 frames available, frame 9 counts as missing before eof and fades towards zero after
        // it.
        if (!haveNext && !(eof && i < avail)) {
            if (eof) {
                finished = true;
                break;
            }
            missing++;
            continue;
        }
        float frac = float(pos & FRAC_MASK) * FRAC_SCALE;
        const float* f0 = ring + ((rp + i) & mask) * ch;
        const float* f1 = ring + ((rp + i + 1) & mask) * ch;
        float a0 = f0[0], a1 = haveNext ? f1[0] : 0.0f;
        float left = frac == 0.0f ? a0 : a0 + (a1 - a0) * frac, right = left;
        if (ch >= 2) {
            float b0 = f0[1], b1 = haveNext ? f1[1] : 0.0f;
            right = frac == 0.0f ? b0 : b0 + (b1 - b0) * frac;
        }
        out[2 * f] += left * gl;
        out[2 * f + 1] += right * gr;
        pos += step;
    }
    // A large step can carry pos past the data, so the count is capped to keep readPos from
    // overtaking writePos, which would upset freeFrames. Normally position 480.25 frees 480 frames
    // and keeps 0.25.
    uint64_t used = std::min<uint64_t>(pos >> 32, avail);
    pos &= FRAC_MASK;
    // Hands the played frames back to the stream thread for overwriting, so it must follow the
    // last read from the ring.
    s.readPos.store(rp + used, std::memory_order_release);
    if (missing)
        srRt.underruns.fetch_add(missing, std::memory_order_relaxed);
    return finished || (eof && used == avail);
}

// Gain and pan targets of one layer: left and right gains at the end of this block.
void layerTargets(const SrEvent& e, int l, const float* p, float scale, float& tl, float& tr, float& pitch)
{
    // Gain and pitch curves multiply the layer's own values, while pan curves add up from the
    // centre.
    float gain = e.layer[l].gain, pan = 0.0f;
    pitch = e.layer[l].pitch;
    for (int c = 0; c < e.curves; c++) {
        const SrCurve& curve = e.curve[c];
        if (curve.layer != -1 && curve.layer != l)
            continue;
        float y = srCurveValue(curve, p[curve.param]);
        if (curve.target == SR_TARGET_GAIN)
            gain *= y;
        else if (curve.target == SR_TARGET_PITCH)
            pitch *= y;
        else
            pan += y;
    }
    // Without the clamp, a pan sum of 1.6 would give the left side a gain of -0.6 and invert it.
    pan = std::clamp(pan, -1.0f, 1.0f);
    gain *= scale;
    // Panning only lowers the far side: 0.25 gives left 0.75 and right 1, and the centre leaves
    // both at full gain.
    tl = gain * std::min(1.0f, 1.0f - pan);
    tr = gain * std::min(1.0f, 1.0f + pan);
}

void mixVoice(SrVoice& v, unsigned n, float* out)
{
    float fadeEnd = 1.0f;
    if (v.fading) {
        // The fade is evaluated at the block's end and the gain ramps fill in between: with 24000
        // frames in total, the first 1024-frame block ends at 22976/24000, about 0.957. fadeTotal
        // is never 0 here because takeMail ends such voices directly.
        v.fadeLeft = v.fadeLeft > n ? v.fadeLeft - n : 0;
        fadeEnd = float(v.fadeLeft) / float(v.fadeTotal);
    }
    float scale = v.volume.load(std::memory_order_relaxed) * fadeEnd;

    if (v.event < 0) {
        // A stream channel: one stream, no bus, no curves.
        SrStream& s = srRt.streams[v.streams[0]];
        if (v.fresh)
            v.lastL[0] = v.lastR[0] = scale;
        v.fresh = false;
        bool ended = mixRing(s, v.pos[0], stepFor(s.rate, 1.0f), v.lastL[0], v.lastR[0], scale, scale, n, out);
        v.lastL[0] = v.lastR[0] = scale;
        if (ended)
            endVoice(v);
        return;
    }

    const SrEvent& e = srRt.events[v.event];
    scale *= srRt.buses[e.bus].volume.load(std::memory_order_relaxed);
    float p[SR_MAX_EVENT_PARAMS];
    // Read once per block so that all layers and curves work from the same values.
    for (int i = 0; i < e.params; i++)
        p[i] = v.param[i].load(std::memory_order_relaxed);
    bool allDone = true;
    for (int l = 0; l < e.layers; l++) {
        float tl, tr, pitch;
        layerTargets(e, l, p, scale, tl, tr, pitch);
        if (v.fresh) {
            v.lastL[l] = tl;
            v.lastR[l] = tr;
        }
        const SrLayerDesc& layer = e.layer[l];
        const SrClip& clip = srRt.clips[layer.clip];
        if (!v.done[l]) {
            if (v.streams[l] >= 0) {
                SrStream& s = srRt.streams[v.streams[l]];
                // The acquire pairs with fillClip's release of haveEpoch, which makes epochStart
                // valid and the old eof cleared. Moving readPos there skips frames left from the
                // previous start. Until then the layer is silent but not done, so the voice stays
                // alive.
                if (v.waiting[l] && s.haveEpoch.load(std::memory_order_acquire) == v.playingSerial) {
                    s.readPos.store(s.epochStart.load(std::memory_order_relaxed), std::memory_order_release);
                    v.waiting[l] = false;
                    v.pos[l] = 0;
                }
                if (!v.waiting[l])
                    v.done[l] = mixRing(s, v.pos[l], stepFor(clip.rate, pitch), v.lastL[l], v.lastR[l], tl, tr, n, out);
            } else
                v.done[l] = mixClip(clip, v.pos[l], stepFor(clip.rate, pitch), layer.loop, v.lastL[l], v.lastR[l], tl,
                                    tr, n, out);
        }
        v.lastL[l] = tl;
        v.lastR[l] = tr;
        allDone = allDone && v.done[l];
    }
    v.fresh = false;
    // Checked after mixing, so the block that ramps to zero is still heard. An event with a
    // looping layer ends here only through a fade, even if all its layers are done.
    if ((allDone && !e.loops) || (v.fading && v.fadeLeft == 0))
        endVoice(v);
}

// Clamping comes before scaling so that loud mixes saturate instead of overflowing T. The
// arithmetic is in double because a float cannot hold 2147483647 and would round it up out of
// range. Mono gets the average of both sides, and channels beyond the second get silence.
template <typename T>
void writeInt(T* dst, const float* src, unsigned n, int channels, double scale)
{
    for (unsigned f = 0; f < n; f++) {
        double l = std::clamp(double(src[2 * f]), -1.0, 1.0), r = std::clamp(double(src[2 * f + 1]), -1.0, 1.0);
        if (channels == 1) {
            dst[f] = T(std::lrint((l + r) * 0.5 * scale));
            continue;
        }
        T* frame = dst + size_t(f) * channels;
        frame[0] = T(std::lrint(l * scale));
        frame[1] = T(std::lrint(r * scale));
        for (int c = 2; c < channels; c++)
            frame[c] = 0;
    }
}

void writeOut(uint8_t* dst, const float* src, unsigned n)
{
    int channels = srRt.deviceChannels;
    switch (srRt.deviceFormat) {
    case SR_FMT_PCM8: writeInt(reinterpret_cast<int8_t*>(dst), src, n, channels, 127.0); break;
    case SR_FMT_PCM16: writeInt(reinterpret_cast<int16_t*>(dst), src, n, channels, 32767.0); break;
    case SR_FMT_PCM32: writeInt(reinterpret_cast<int32_t*>(dst), src, n, channels, 2147483647.0); break;
    default: {
        float* out = reinterpret_cast<float*>(dst);
        for (unsigned f = 0; f < n; f++) {
            float l = std::clamp(src[2 * f], -1.0f, 1.0f), r = std::clamp(src[2 * f + 1], -1.0f, 1.0f);
            if (channels == 1) {
                out[f] = (l + r) * 0.5f;
                continue;
            }
            float* frame = out + size_t(f) * channels;
            frame[0] = l;
            frame[1] = r;
            for (int c = 2; c < channels; c++)
                frame[c] = 0.0f;
        }
    }
    }
}

// Must agree with writeOut: formats other than the two narrow ones take 4 bytes, including
// whatever its default case writes as float.
int bytesPerSample(int format) { return format == SR_FMT_PCM8 ? 1 : format == SR_FMT_PCM16 ? 2 : 4; }

} // namespace

// Mail is taken once per block, so commands and volume changes take effect at block boundaries, up
// to 1024 frames apart. The block is cleared first because voices add into it.
void srMixerRender(float* out, unsigned frames)
{
    while (frames > 0) {
        unsigned n = std::min<unsigned>(frames, SR_MIX_BLOCK);
        std::memset(out, 0, sizeof(float) * 2 * n);
        int high = srRt.voiceHighWater.load(std::memory_order_acquire);
        for (int i = 0; i < high; i++) {
            SrVoice& v = srRt.voices[i];
            // A cheap look first, so idle voices avoid the exchange; takeMail's own exchange
            // supplies the ordering.
            if (v.mailbox.load(std::memory_order_relaxed))
                takeMail(v);
            if (v.playing)
                mixVoice(v, n, out);
        }
        out += 2 * n;
        frames -= n;
    }
}

// Splits a request to fit outBlock: 2500 frames become 1024, 1024 and 452. The buffer must hold
// frames times the device's channels and sample size.
int srMixerRead(SrOutputState*, void* buffer, unsigned frames)
{
    uint8_t* dst = static_cast<uint8_t*>(buffer);
    size_t frameBytes = size_t(bytesPerSample(srRt.deviceFormat)) * srRt.deviceChannels;
    while (frames > 0) {
        unsigned n = std::min<unsigned>(frames, SR_MIX_BLOCK);
        srMixerRender(outBlock, n);
        writeOut(dst, outBlock, n);
        dst += frameBytes * n;
        frames -= n;
    }
    return 0;
}

// Writes fields the mixer uses without synchronisation, so no rendering may be under way. It
// leaves mailboxes and endedSerial alone, so pending commands survive and no end is reported.
void srMixerReset()
{
    for (SrVoice& v : srRt.voices) {
        v.playing = v.fading = v.fresh = false;
        v.playingSerial = 0;
    }
}
