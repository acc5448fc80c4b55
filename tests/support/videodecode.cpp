// The plain video decode.
#include "support/videodecode.h"

#include "content/writers.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <cstdio>
#include <cstring>

// Decodes an Ogg file's Theora and Vorbis streams into picture numbers, packed pictures if asked
// for, and interleaved samples. decodeVideo feeds 4096-byte blocks to the page reader, claims the
// first stream of each kind from the opening pages, then hands later pages to the streams and
// drains their packets, audio first. Each new picture is read as a binary number from its bars. An
// error text stops the work, but the stream details are still filled in and the decoders freed; an
// empty text means success.
int videoBarsNumber(const uint8_t* picture, int stride, int w, int h)
{
    const int barW = videoBarWidth(w), barH = videoBarHeight(h);
    int n = 0;
    const uint8_t* row = picture + size_t(stride) * size_t(barH / 2);
    // Samples the middle of each bar, with bar 0 as the lowest bit: bright bars 0 and 2 give 1 + 4
    // = 5. Bars that would pass the right edge are left out and count as dark.
    for (int b = 0; b < VIDEO_BARS && (b + 1) * barW <= w; b++)
        if (row[b * barW + barW / 2] > 128)
            n |= 1 << b;
    return n;
}

void chromaSize(int fmt, int w, int h, int* cw, int* ch)
{
    *cw = fmt == TH_PF_444 ? w : w / 2;
    *ch = fmt == TH_PF_420 ? h / 2 : h;
}

namespace {

std::vector<uint8_t> packPicture(const th_ycbcr_buffer planes, const th_info& ti)
{
    const int w = int(ti.pic_width), h = int(ti.pic_height), x = int(ti.pic_x), y = int(ti.pic_y);
    int cw, ch;
    chromaSize(ti.pixel_fmt, w, h, &cw, &ch);
    // Rounded down so that luma and chroma start at the same spot: x = 5 starts luma at 4 and
    // halved chroma at 2.
    int cx = ti.pixel_fmt == TH_PF_444 ? x & ~1 : x / 2;
    int cy = ti.pixel_fmt == TH_PF_420 ? y / 2 : y & ~1;
    std::vector<uint8_t> out;
    auto copy = [&](const th_img_plane& p, int left, int top, int pw, int ph) {
        for (int r = 0; r < ph; r++) {
            const uint8_t* src = p.data + ptrdiff_t(top + r) * p.stride + left;
            out.insert(out.end(), src, src + pw);
        }
    };
    copy(planes[0], x & ~1, y & ~1, w, h);
    copy(planes[1], cx, cy, cw, ch);
    copy(planes[2], cx, cy, cw, ch);
    return out;
}

} // namespace

// Results are appended to v, which is not emptied first, so pass a new one.
std::string decodeVideo(const std::string& path, DecodedVideo& v, const DecodeOptions& options)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return "cannot open";
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    ogg_stream_state video{}, audio{};
    bool haveVideoStream = false, haveAudioStream = false, bosDone = false, firstBlock = true;
    th_info ti;
    th_comment tc;
    th_setup_info* setup = nullptr;
    th_info_init(&ti);
    th_comment_init(&tc);
    vorbis_info vi;
    vorbis_comment vc;
    vorbis_info_init(&vi);
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    bool synthesis = false;
    int theoraHeaders = 0, vorbisHeaders = 0;
    th_dec_ctx* dec = nullptr;
    std::string error;
    ogg_page page;
    ogg_packet packet;
    bool done = false;
    auto drainAudio = [&] {
        int r;
        while (haveAudioStream && (r = ogg_stream_packetout(&audio, &packet)) != 0) {
            if (r < 0)
                continue; // a gap: the next packet follows
            // The first header was consumed when the stream was recognised, so the count is
            // already 1 here. The other two are checked even with options.audio off; only the
            // samples are then skipped.
            if (vorbisHeaders < 3) {
                if (vorbis_synthesis_headerin(&vi, &vc, &packet) != 0) {
                    error = "a Vorbis header does not decode";
                    return;
                }
                if (++vorbisHeaders == 3 && options.audio) {
                    synthesis = vorbis_synthesis_init(&vd, &vi) == 0 && vorbis_block_init(&vd, &vb) == 0;
                    v.channels = vi.channels;
                    v.rate = int(vi.rate);
                }
                continue;
            }
            if (!synthesis)
                continue;
            if (vorbis_synthesis(&vb, &packet) == 0)
                vorbis_synthesis_blockin(&vd, &vb);
            float** pcm;
            int n;
            // pcmout offers the samples that are ready and vorbis_synthesis_read marks them used;
            // without that call the same ones would come again and the loop would not end.
            while ((n = vorbis_synthesis_pcmout(&vd, &pcm)) > 0) {
                for (int i = 0; i < n; i++)
                    for (int c = 0; c < vi.channels; c++)
                        v.audio.push_back(pcm[c][i]);
                vorbis_synthesis_read(&vd, n);
            }
        }
    };
    auto drainVideo = [&] {
        int r;
        while (haveVideoStream && !done && (r = ogg_stream_packetout(&video, &packet)) != 0) {
            if (r < 0)
                continue;
            if (theoraHeaders < 3) {
                if (th_decode_headerin(&ti, &tc, &setup, &packet) > 0)
                    theoraHeaders++;
                else {
                    error = "a Theora header does not decode";
                    return;
                }
                if (theoraHeaders == 3) {
                    dec = th_decode_alloc(&ti, setup);
                    if (!dec) {
                        error = "the decoder refuses the headers";
                        return;
                    }
                }
                continue;
            }
            int d = th_decode_packetin(dec, &packet, nullptr);
            if (d == 0) {
                th_ycbcr_buffer planes;
                th_decode_ycbcr_out(dec, planes);
                // The plane covers the whole coded frame, so the pointer first moves to the
                // visible picture's corner: pic_y 8, stride 352 and pic_x 0 give 2816 bytes.
                v.numbers.push_back(videoBarsNumber(planes[0].data + ptrdiff_t(ti.pic_y) * planes[0].stride + ti.pic_x,
                                                    planes[0].stride, int(ti.pic_width), int(ti.pic_height)));
                if (options.keepPictures)
                    v.pictures.push_back(packPicture(planes, ti));
            } else if (d == TH_DUPFRAME && !v.numbers.empty()) {
                // A repeated frame has no picture of its own: its number is copied, and an empty
                // entry keeps pictures in step with numbers. As the very first frame it has
                // nothing to repeat and is an error.
                v.numbers.push_back(v.numbers.back());
                if (options.keepPictures)
                    v.pictures.emplace_back();
            } else {
                error = "a picture does not decode";
                return;
            }
            if (int(v.numbers.size()) >= options.maxFrames)
                done = true;
        }
    };
    while (!done && error.empty()) {
        char* buf = ogg_sync_buffer(&sync, 4096);
        size_t got = std::fread(buf, 1, 4096, f);
        ogg_sync_wrote(&sync, long(got));
        // Runs on a copy in a reader of its own, so the page stays in sync for the loop below.
        // Only 1 passes: 0 means the page is incomplete or the file empty, -1 that the block does
        // not start with a page.
        if (firstBlock && ogg_sync_check(&sync) == 0) {
            // The reader's first block must hold a whole page.
            ogg_sync_state probe;
            ogg_sync_init(&probe);
            char* pb = ogg_sync_buffer(&probe, 4096);
            std::memcpy(pb, buf, got);
            ogg_sync_wrote(&probe, long(got));
            ogg_page p;
            if (ogg_sync_pageout(&probe, &p) != 1)
                error = "no whole page in the first 4096 bytes";
            ogg_sync_clear(&probe);
        }
        firstBlock = false;
        if (got == 0)
            done = true;
        int r;
        while (error.empty() && (r = ogg_sync_pageout(&sync, &page)) != 0) {
            if (r < 0)
                continue; // bytes skipped: the next page follows
            if (ogg_page_bos(&page)) {
                // Ogg puts the opening pages of all streams before any other page, so a later one
                // is refused.
                if (bosDone) {
                    error = "a beginning-of-stream page after other pages";
                    break;
                }
                ogg_stream_state s;
                ogg_stream_init(&s, ogg_page_serialno(&page));
                ogg_stream_pagein(&s, &page);
                bool first = ogg_stream_packetout(&s, &packet) == 1;
                // Parsing the header doubles as the test of kind, since a packet of another codec
                // gives a negative result. The claiming stream copies s and takes over its
                // buffers, so s is cleared only when unclaimed.
                if (first && !haveVideoStream && th_decode_headerin(&ti, &tc, &setup, &packet) >= 0) {
                    video = s;
                    haveVideoStream = true;
                    theoraHeaders = 1;
                } else if (first && !haveAudioStream && vorbis_synthesis_headerin(&vi, &vc, &packet) >= 0) {
                    audio = s;
                    haveAudioStream = true;
                    vorbisHeaders = 1;
                } else
                    ogg_stream_clear(&s);
                continue;
            }
            bosDone = true;
            // Both streams are offered the page; ogg_stream_pagein turns down one with another
            // stream's serial number.
            if (haveVideoStream)
                ogg_stream_pagein(&video, &page);
            if (haveAudioStream)
                ogg_stream_pagein(&audio, &page);
            drainAudio();
            if (error.empty())
                drainVideo();
        }
    }
    v.theora = haveVideoStream && theoraHeaders == 3;
    v.vorbis = haveAudioStream && vorbisHeaders == 3;
    v.w = int(ti.pic_width);
    v.h = int(ti.pic_height);
    v.picX = int(ti.pic_x);
    v.picY = int(ti.pic_y);
    v.fmt = ti.pixel_fmt;
    v.colourSpace = ti.colorspace;
    v.fps = ti.fps_denominator ? double(ti.fps_numerator) / ti.fps_denominator : 0;
    if (synthesis) {
        // The block goes before the dsp state, and both before vorbis_info_clear, because the dsp
        // state points to vi.
        vorbis_block_clear(&vb);
        vorbis_dsp_clear(&vd);
    }
    if (dec)
        th_decode_free(dec);
    th_setup_free(setup);
    th_info_clear(&ti);
    th_comment_clear(&tc);
    vorbis_info_clear(&vi);
    vorbis_comment_clear(&vc);
    if (haveVideoStream)
        ogg_stream_clear(&video);
    if (haveAudioStream)
        ogg_stream_clear(&audio);
    ogg_sync_clear(&sync);
    std::fclose(f);
    return error;
}
