// Videos: the Ogg Theora and Vorbis encoder, the numbered test pictures with their tone, and the drawn movies.
#include "content/writers.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

// The 3 x 5 digits of the picture number, drawn into the luma plane.
constexpr uint8_t DIGIT_ROWS[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// What lies in the coded frame around the picture.
constexpr uint8_t BORDER_Y = 200, BORDER_C = 60;

// The frame's three planes as the encoder takes them, and where the picture lies in them.
struct Planes {
    int w, h;   // picture
    int px, py; // picture offset
    int fw, fh; // frame
    int cw, ch; // chroma plane
    int sx, sy; // chroma decimation
    std::vector<uint8_t> y, cb, cr;
    // drawPicture copies this back over y before each picture, so marks from the last number don't
    // linger. The chroma planes need no such copy, because bars, digits and ripples touch luma
    // only.
    std::vector<uint8_t> backgroundY; // the Y plane without bars and digits
};

// Sizes the planes and fills in all that stays the same from picture to picture. Chroma is final
// here, while luma is redrawn by drawPicture. A flatY of 0 or more asks for one plain colour
// instead of the gradients.
Planes makePlanes(const VideoSpec& spec)
{
    Planes p;
    p.w = spec.width, p.h = spec.height, p.px = spec.pictureX, p.py = spec.pictureY;
    // Theora codes whole 16 x 16 macroblocks, so offset plus size is rounded up to a multiple of
    // 16: an offset of 4 and a width of 100 give 119 & ~15 = 112. The chroma divisions below
    // therefore leave no remainder.
    p.fw = (p.px + p.w + 15) & ~15;
    p.fh = (p.py + p.h + 15) & ~15;
    // 4:4:4 keeps full chroma, 4:2:2 halves its width only, and 4:2:0 halves width and height.
    p.sx = spec.pixelFormat == TH_PF_444 ? 1 : 2;
    p.sy = spec.pixelFormat == TH_PF_420 ? 2 : 1;
    p.cw = p.fw / p.sx, p.ch = p.fh / p.sy;
    p.backgroundY.assign(size_t(p.fw) * p.fh, BORDER_Y);
    p.cb.assign(size_t(p.cw) * p.ch, BORDER_C);
    p.cr.assign(size_t(p.cw) * p.ch, BORDER_C);
    const bool flat = spec.flatY >= 0;
    const int seed = spec.colourSeed;
    // For a seed of 0 or more, luma lies in 60..159; seed 3 gives 60 + 111 % 100 = 71. The chroma
    // bases lie in 90..165, and with the gradient's -20..+19 they stay within a byte.
    const uint8_t baseY = flat ? uint8_t(spec.flatY) : uint8_t(60 + (seed * 37) % 100);
    const int baseCb = 90 + (seed * 53) % 76, baseCr = 90 + (seed * 71) % 76;
    const int barH = videoBarHeight(p.h);
    for (int y = 0; y < p.h; y++)
        std::memset(&p.backgroundY[size_t(p.py + y) * p.fw + p.px], baseY, size_t(p.w));
    // Chroma: neutral under the bars, so they decode as plain grey levels; gradients below them.
    for (int cy = 0; cy < p.ch; cy++)
        for (int cx = 0; cx < p.cw; cx++) {
            // Takes a chroma sample back to picture coordinates. Samples that start left of or
            // above the picture come out negative and keep the border colour: with px = 3 and sx =
            // 2, cx = 1 gives -1 and is skipped, cx = 2 gives column 1.
            int x = cx * p.sx - p.px, y = cy * p.sy - p.py;
            if (x < 0 || y < 0 || x >= p.w || y >= p.h)
                continue;
            size_t i = size_t(cy) * p.cw + cx;
            if (flat) {
                p.cb[i] = uint8_t(spec.flatCb);
                p.cr[i] = uint8_t(spec.flatCr);
            } else if (y < barH) {
                p.cb[i] = p.cr[i] = 128;
            } else {
                p.cb[i] = uint8_t(baseCb - 20 + x * 40 / p.w);
                p.cr[i] = uint8_t(baseCr - 20 + y * 40 / p.h);
            }
        }
    p.y = p.backgroundY;
    return p;
}

// Redraws the luma plane for one number; p must come from makePlanes. Order matters: the ripples
// go in first, below the bars, and the digits last, so that they stay readable on top. A flat
// picture gets no marks at all, so each of its numbers looks the same.
void drawPicture(Planes& p, int number, bool flat, bool busy)
{
    p.y = p.backgroundY;
    if (flat)
        return;
    // Points at the picture's left edge in row y, past the border, so the code below can work in
    // picture coordinates.
    auto row = [&](int y) { return &p.y[size_t(p.py + y) * p.fw + p.px]; };
    const int barW = videoBarWidth(p.w), barH = videoBarHeight(p.h);
    if (busy) {
        // Ripples of several sizes drifting across the picture, with a little noise on them.
        uint32_t noise = 0x9E3779B9u * uint32_t(number + 1);
        for (int y = barH; y < p.h; y++) {
            uint8_t* r = row(y);
            for (int x = 0; x < p.w; x++) {
                // The generator is seeded from the number alone and wraps at 32 bits, so a
                // picture's noise doesn't depend on which pictures were drawn before. Its top four
                // bits, less 8, add -8..7 to the ripple.
                noise = noise * 1664525u + 1013904223u;
                double v = 40 * std::sin((x + 3 * number) * 0.21) * std::cos((y - 2 * number) * 0.17) +
                    25 * std::sin((x + y + 5 * number) * 0.05);
                r[x] = uint8_t(std::clamp(int(r[x]) + int(v) + int(noise >> 28) - 8, 16, 235));
            }
        }
    }
    // The number in binary, lowest bit at the left: 5 gives light, dark, light, then dark. Bars
    // that would pass the right edge are left out, which happens only when the picture is narrower
    // than VIDEO_BARS pixels.
    for (int b = 0; b < VIDEO_BARS && (b + 1) * barW <= p.w; b++) {
        uint8_t v = (number >> b) & 1 ? VIDEO_BAR_LIGHT : VIDEO_BAR_DARK;
        for (int y = 0; y < barH; y++)
            std::memset(row(y) + b * barW, v, size_t(barW));
    }
    std::string digits = std::to_string(number);
    // A digit takes 3 columns and a gap, with one spare column for the whole number; the height
    // limit keeps digits to a sixth of the picture. "12" at 320 x 240 gives min(8, 320 / 9) = 8,
    // so it starts at x0 = 128, y0 = 100. A picture too small for scale 1 has bars only.
    const int scale = std::min(p.h / 30, p.w / (int(digits.size()) * 4 + 1));
    if (scale < 1)
        return;
    const int x0 = (p.w - int(digits.size()) * 4 * scale) / 2, y0 = p.h / 2 - 5 * scale / 2;
    for (size_t i = 0; i < digits.size(); i++)
        for (int r = 0; r < 5; r++)
            for (int c = 0; c < 3; c++)
                if (DIGIT_ROWS[digits[i] - '0'][r] & (4 >> c))
                    for (int yy = 0; yy < scale; yy++)
                        std::memset(row(y0 + r * scale + yy) + x0 + (int(i) * 4 + c) * scale, VIDEO_BAR_LIGHT,
                                    size_t(scale));
}

// An Ogg page comes as two separate buffers that must follow each other in the file. A short write
// of either counts as failure.
bool writePage(FILE* f, const ogg_page& page)
{
    return std::fwrite(page.header, 1, page.header_len, f) == size_t(page.header_len) &&
        std::fwrite(page.body, 1, page.body_len, f) == size_t(page.body_len);
}

// Samples per channel, rounded up so the tone is never shorter than the pictures: 30 frames at
// 30000/1001 last 1.001 s, which at 22050 Hz makes 22073.
long toneFrames(const VideoSpec& spec)
{
    const double seconds = double(spec.frames) * spec.fpsDenominator / spec.fpsNumerator;
    return long(std::ceil(seconds * spec.toneRate));
}

} // namespace

int videoBarWidth(int pictureWidth) { return std::max(1, pictureWidth / VIDEO_BARS); }
// A fifteenth of the height, but at least 4 rows and never more than the picture has: 240 gives
// 16, 30 gives 4, 3 gives 3.
int videoBarHeight(int pictureHeight) { return std::min(pictureHeight, std::max(4, pictureHeight / 15)); }

// Interleaved samples, empty when the spec has no tone. Each channel has its own pitch, 220 Hz for
// the first, 330 Hz for the second and 110 Hz more for each further one, so the channels can be
// told apart.
std::vector<float> videoToneSamples(const VideoSpec& spec)
{
    if (!spec.tone)
        return {};
    const long n = toneFrames(spec);
    const int channels = spec.toneChannels;
    std::vector<float> s(size_t(n) * size_t(channels));
    for (long i = 0; i < n; i++)
        for (int c = 0; c < channels; c++)
            s[size_t(i) * channels + c] =
                spec.toneLevel * float(std::sin(2 * M_PI * 110.0 * (c + 2) * double(i) / spec.toneRate + 0.7));
    return s;
}

namespace {

// What the shared encoder writes: the stream's geometry and rate, a source of pictures and the sound.
struct EncodeJob {
    int32_t width = 0, height = 0, pictureX = 0, pictureY = 0, pixelFormat = 0;
    int32_t fpsNumerator = 30, fpsDenominator = 1, frames = 1, quality = 0;
    // Serves twice in encode: as the granule shift and, as 1 << shift, as the longest distance
    // between key frames; 6 allows 64 frames, 9 allows 512.
    int32_t keyframeShift = 6;
    int32_t speedLevel = -1; // the encoder's speed level; -1 the fastest
    // Borrowed, like sound below: the caller keeps both alive until encode returns.
    const std::vector<std::pair<int, uint8_t>>* headerPatches = nullptr;
    bool picture = true;
    // Fills the frame's planes (sizes as given) with the picture from `frame` on and returns how many frames it
    // lasts (at least 1; the rest are written as duplicate frames).
    std::function<int(int frame, Planes& planes)> draw;
    const std::vector<float>* sound = nullptr; // interleaved, or none
    int32_t channels = 1, rate = 22050;
    float soundQuality = -0.1f;
};

// Writes the whole Ogg file: headers first, then pages of both streams interleaved by time. It
// checks no ranges itself, so the callers must do that first. Any failure after the file is opened
// removes it, so no partial file stays behind.
bool encode(const char* path, const EncodeJob& job)
{
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;

    const bool picture = job.picture;
    Planes planes{};
    if (picture) {
        planes.w = job.width, planes.h = job.height, planes.px = job.pictureX, planes.py = job.pictureY;
        // The same rounding as in makePlanes, and the two must stay alike: writeVideoFile copies
        // its planes over these whole, while the row strides given to the encoder are taken from
        // here.
        planes.fw = (planes.px + planes.w + 15) & ~15;
        planes.fh = (planes.py + planes.h + 15) & ~15;
        planes.sx = job.pixelFormat == TH_PF_444 ? 1 : 2;
        planes.sy = job.pixelFormat == TH_PF_420 ? 2 : 1;
        planes.cw = planes.fw / planes.sx, planes.ch = planes.fh / planes.sy;
        planes.y.assign(size_t(planes.fw) * planes.fh, 0);
        planes.cb.assign(size_t(planes.cw) * planes.ch, 128);
        planes.cr.assign(size_t(planes.cw) * planes.ch, 128);
    }
    th_enc_ctx* enc = nullptr;
    if (picture) {
        th_info ti;
        th_info_init(&ti);
        ti.frame_width = uint32_t(planes.fw);
        ti.frame_height = uint32_t(planes.fh);
        ti.pic_width = uint32_t(job.width);
        ti.pic_height = uint32_t(job.height);
        ti.pic_x = uint32_t(job.pictureX);
        ti.pic_y = uint32_t(job.pictureY);
        ti.fps_numerator = uint32_t(job.fpsNumerator);
        ti.fps_denominator = uint32_t(job.fpsDenominator);
        ti.aspect_numerator = ti.aspect_denominator = 1;
        ti.colorspace = TH_CS_UNSPECIFIED;
        ti.pixel_fmt = th_pixel_fmt(job.pixelFormat);
        ti.quality = job.quality;
        // With no target bitrate the encoder works to the fixed quality set above.
        ti.target_bitrate = 0;
        ti.keyframe_granule_shift = job.keyframeShift;
        enc = th_encode_alloc(&ti);
        th_info_clear(&ti);
        if (!enc) {
            std::fclose(f);
            std::remove(path);
            return false;
        }
        int speed = job.speedLevel;
        if (speed < 0)
            th_encode_ctl(enc, TH_ENCCTL_GET_SPLEVEL_MAX, &speed, sizeof speed);
        th_encode_ctl(enc, TH_ENCCTL_SET_SPLEVEL, &speed, sizeof speed);
        // Key frames only where the picture changes, not at a fixed interval: nothing seeks in these files.
        int keyframes = 1 << job.keyframeShift;
        // This is an upper limit; the encoder may still place a key frame sooner. It must not
        // exceed what the granule shift can count, since the low bits of a granule position hold
        // the frames since the last key frame.
        th_encode_ctl(enc, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &keyframes, sizeof keyframes);
    }

    ogg_stream_state video, audio;
    // The serials must differ, as they are how a reader tells the streams' pages apart. Both
    // streams are set up even when one goes unused, so the cleanup can clear both without asking.
    ogg_stream_init(&video, 0x51525601);
    ogg_stream_init(&audio, 0x51525602);
    vorbis_info vi;
    vorbis_comment vc;
    vorbis_dsp_state vd;
    vorbis_block vb;
    bool tone = job.sound != nullptr;
    bool ok = true;
    if (tone) {
        vorbis_info_init(&vi);
        if (vorbis_encode_init_vbr(&vi, job.channels, job.rate, job.soundQuality) != 0) {
            vorbis_info_clear(&vi);
            // Dropping tone keeps the cleanup at the end away from the Vorbis states that were not
            // set up.
            tone = false;
            ok = false;
        } else {
            vorbis_comment_init(&vc);
            vorbis_analysis_init(&vd, &vi);
            vorbis_block_init(&vd, &vb);
        }
    }

    th_comment tc;
    th_comment_init(&tc);
    ogg_packet op;
    ogg_page og;
    // Headers: the Theora beginning-of-stream page alone, then Vorbis's, then the remaining headers.
    if (ok && picture) {
        if (th_encode_flushheader(enc, &tc, &op) > 0) {
            // The packet's memory belongs to the encoder, so the patches go into a copy. They
            // change only what the file declares; the encoder goes on with its own settings.
            std::vector<unsigned char> id(op.packet, op.packet + op.bytes);
            if (job.headerPatches)
                for (const auto& patch : *job.headerPatches)
                    if (patch.first < int(id.size()))
                        id[size_t(patch.first)] = patch.second;
            op.packet = id.data();
            ogg_stream_packetin(&video, &op);
            while (ogg_stream_flush(&video, &og))
                ok = ok && writePage(f, og);
        } else
            ok = false;
    }
    if (ok && tone) {
        ogg_packet id, comment, code;
        vorbis_analysis_headerout(&vd, &vc, &id, &comment, &code);
        ogg_stream_packetin(&audio, &id);
        while (ogg_stream_flush(&audio, &og))
            ok = ok && writePage(f, og);
        ogg_stream_packetin(&audio, &comment);
        ogg_stream_packetin(&audio, &code);
    }
    // The remaining Theora headers must all be fetched before the first picture goes in; the call
    // returns 0 once there are none left.
    while (ok && picture && th_encode_flushheader(enc, &tc, &op) > 0)
        ogg_stream_packetin(&video, &op);
    // Flushing ends the header pages here, so that the first data packet of each stream starts on
    // a fresh page, as both formats require.
    while (ok && ogg_stream_flush(&video, &og))
        ok = writePage(f, og);
    while (ok && tone && ogg_stream_flush(&audio, &og))
        ok = writePage(f, og);
    th_comment_clear(&tc);

    th_ycbcr_buffer buf;
    buf[0] = {planes.fw, planes.fh, planes.fw, planes.y.data()};
    buf[1] = {planes.cw, planes.ch, planes.cw, planes.cb.data()};
    buf[2] = {planes.cw, planes.ch, planes.cw, planes.cr.data()};

    const int channels = job.channels;
    // Counts samples per channel: 5000 interleaved values in 2 channels make 2500.
    const long toneSamples = tone ? long(job.sound->size()) / channels : 0;
    long samplesDone = 0;
    bool audioDone = !tone;
    // Pages go out in time order; one page of each stream waits until the other has caught up.
    ogg_page videoPage{}, audioPage{};
    bool haveVideoPage = false, haveAudioPage = false, videoDone = !picture;
    int frame = 0;

    // Each pass tries to get one waiting page per stream, then writes at most one. It ends when
    // both streams are drained and no page waits.
    while (ok && !(videoDone && audioDone && !haveVideoPage && !haveAudioPage)) {
        if (!haveVideoPage && !videoDone) {
            // Finished pages come first, then new input, and only when that has run out is the
            // partly filled last page flushed. A waiting page points into its stream's buffers, so
            // nothing more is fed to that stream until the page is written.
            if (ogg_stream_pageout(&video, &videoPage) > 0)
                haveVideoPage = true;
            else if (frame < job.frames) {
                // One picture, repeated as duplicates for the rest of its run.
                int run = std::clamp(job.draw(frame, planes), 1, job.frames - frame);
                // Taken afresh after each draw, because draw may assign the vectors and so move
                // their storage.
                buf[0].data = planes.y.data();
                buf[1].data = planes.cb.data();
                buf[2].data = planes.cr.data();
                int dup = run - 1;
                // The count applies to the next picture submitted, so it has to be set before
                // th_encode_ycbcr_in.
                if (dup > 0)
                    th_encode_ctl(enc, TH_ENCCTL_SET_DUP_COUNT, &dup, sizeof dup);
                if (th_encode_ycbcr_in(enc, buf) != 0)
                    ok = false;
                // Must advance before the packets are fetched: the loop below compares frame with
                // the total to mark the stream's last packet.
                frame += run;
                while (ok && th_encode_packetout(enc, frame >= job.frames, &op) > 0)
                    ogg_stream_packetin(&video, &op);
            } else {
                if (ogg_stream_flush(&video, &videoPage) > 0)
                    haveVideoPage = true;
                else
                    videoDone = true;
            }
        }
        if (!haveAudioPage && !audioDone) {
            if (ogg_stream_pageout(&audio, &audioPage) > 0)
                haveAudioPage = true;
            else if (samplesDone < toneSamples) {
                const long chunk = std::min<long>(1024, toneSamples - samplesDone);
                // Vorbis takes one array per channel, so the interleaved samples are split up
                // here, at most 1024 per channel in one pass.
                float** pcm = vorbis_analysis_buffer(&vd, int(chunk));
                const float* from = job.sound->data() + size_t(samplesDone) * channels;
                for (long i = 0; i < chunk; i++)
                    for (int c = 0; c < channels; c++)
                        pcm[c][i] = from[size_t(i) * channels + c];
                vorbis_analysis_wrote(&vd, int(chunk));
                samplesDone += chunk;
                // Writing zero samples tells Vorbis that the sound has ended, so it releases its
                // last blocks and marks the final packet.
                if (samplesDone >= toneSamples)
                    vorbis_analysis_wrote(&vd, 0);
                while (vorbis_analysis_blockout(&vd, &vb) == 1) {
                    vorbis_analysis(&vb, nullptr);
                    vorbis_bitrate_addblock(&vb);
                    while (vorbis_bitrate_flushpacket(&vd, &op))
                        ogg_stream_packetin(&audio, &op);
                }
            } else {
                if (ogg_stream_flush(&audio, &audioPage) > 0)
                    haveAudioPage = true;
                else
                    audioDone = true;
            }
        }
        // Write the earlier of the waiting pages once both streams have one (or one stream has ended).
        if (haveVideoPage && (haveAudioPage || audioDone)) {
            // A page's granule time is the time at which it ends. On a tie the video page goes
            // first, and once the sound has ended 1e300 lets every video page through.
            double vt = th_granule_time(enc, ogg_page_granulepos(&videoPage));
            double at = haveAudioPage ? vorbis_granule_time(&vd, ogg_page_granulepos(&audioPage)) : 1e300;
            if (vt <= at) {
                ok = writePage(f, videoPage);
                haveVideoPage = false;
            } else {
                ok = writePage(f, audioPage);
                haveAudioPage = false;
            }
        } else if (haveAudioPage && videoDone) {
            // The video has ended, so there is nothing left to compare with and the sound pages go
            // out as they come.
            ok = writePage(f, audioPage);
            haveAudioPage = false;
        }
    }

    if (tone) {
        // Taken down in reverse order of setup, since the block uses the DSP state and that in
        // turn uses vi.
        vorbis_block_clear(&vb);
        vorbis_dsp_clear(&vd);
        vorbis_comment_clear(&vc);
        vorbis_info_clear(&vi);
    }
    ogg_stream_clear(&video);
    ogg_stream_clear(&audio);
    if (enc)
        th_encode_free(enc);
    // Buffered data may reach the disk only now, so a failed close counts as a failed write.
    if (std::fclose(f) != 0)
        ok = false;
    if (!ok)
        std::remove(path);
    return ok;
}

} // namespace

// Writes the numbered test video, a tone, or both; false for a spec out of range, before any file
// is touched. Pictures are numbered by the first frame they cover, so with picturesEvery = 4 the
// numbers run 0, 4, 8.
bool writeVideoFile(const char* path, const VideoSpec& spec)
{
    const bool pf = spec.pixelFormat == TH_PF_420 || spec.pixelFormat == TH_PF_422 || spec.pixelFormat == TH_PF_444;
    // Theora stores each picture offset in one byte, hence the limit of 255. A negative flatY is
    // allowed and means a picture that isn't flat.
    if (spec.width <= 0 || spec.height <= 0 || spec.pictureX < 0 || spec.pictureY < 0 || spec.pictureX > 255 ||
        spec.pictureY > 255 || !pf || spec.frames < 1 || spec.fpsNumerator < 1 || spec.fpsDenominator < 1 ||
        spec.picturesEvery < 1 || (!spec.video && !spec.tone) || spec.flatY > 255 ||
        (spec.tone && (spec.toneChannels < 1 || spec.toneChannels > 8 || spec.toneRate < 8000)))
        return false;
    for (const auto& patch : spec.headerPatches)
        if (patch.first < 0 || patch.first >= 42)
            return false;
    Planes numbered = spec.video ? makePlanes(spec) : Planes{};
    const std::vector<float> samples = videoToneSamples(spec);
    EncodeJob job;
    job.width = spec.width, job.height = spec.height, job.pictureX = spec.pictureX, job.pictureY = spec.pictureY;
    job.pixelFormat = spec.pixelFormat, job.fpsNumerator = spec.fpsNumerator;
    job.fpsDenominator = spec.fpsDenominator, job.frames = spec.frames, job.quality = spec.quality;
    job.headerPatches = &spec.headerPatches;
    job.picture = spec.video;
    // Captures numbered and spec by reference, which holds because encode finishes before this
    // function returns.
    job.draw = [&](int frame, Planes& planes) {
        drawPicture(numbered, frame, spec.flatY >= 0, spec.busy);
        planes.y = numbered.y;
        planes.cb = numbered.cb;
        planes.cr = numbered.cr;
        return spec.picturesEvery;
    };
    if (spec.tone) {
        job.sound = &samples;
        job.channels = spec.toneChannels;
        job.rate = spec.toneRate;
    }
    return encode(path, job);
}

// Writes a drawn movie at the fixed movie size, with a sound stream only if the spec has samples.
// Their count must divide evenly by the channels, or the last sample would lack a channel.
bool writeMovieFile(const char* path, const MovieSpec& spec)
{
    if (spec.frames < 1 || spec.fpsNumerator < 1 || spec.fpsDenominator < 1 || !spec.picture ||
        spec.quality < 0 || spec.quality > 63 ||
        (!spec.sound.empty() && (spec.channels < 1 || spec.channels > 2 || spec.rate < 8000 ||
                                 spec.sound.size() % size_t(spec.channels) != 0)))
        return false;
    EncodeJob job;
    job.width = MOVIE_WIDTH, job.height = MOVIE_HEIGHT, job.pixelFormat = TH_PF_420;
    job.fpsNumerator = spec.fpsNumerator, job.fpsDenominator = spec.fpsDenominator;
    job.frames = spec.frames, job.quality = spec.quality;
    job.keyframeShift = 9;
    // Fast analysis, but with motion search: the fastest level codes every camera move as a new picture.
    job.speedLevel = 1;
    // The picture source writes straight into the encoder's planes, whose rows are as wide as the
    // coded frame, not the picture. The planes are allocated once, so what it leaves untouched
    // stays from the call before.
    job.draw = [&](int frame, Planes& planes) {
        return spec.picture(frame, planes.y.data(), planes.cb.data(), planes.cr.data());
    };
    if (!spec.sound.empty()) {
        job.sound = &spec.sound;
        job.channels = spec.channels;
        job.rate = spec.rate;
        job.soundQuality = spec.soundQuality;
    }
    return encode(path, job);
}
