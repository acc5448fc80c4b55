// Videos: Ogg Theora pictures that show their own frame numbers, with an optional quiet Vorbis tone.
#include "content/writers.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The 3 x 5 digits of the picture number, drawn into the luma plane.
constexpr uint8_t DIGIT_ROWS[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

struct Planes {
    int w, h;
    std::vector<uint8_t> y, cb, cr;
};

void drawPicture(Planes& p, int number, int seed)
{
    // Background: a colour of the video's own; luma and chroma in video range.
    uint8_t baseY = uint8_t(60 + (seed * 37) % 100);
    std::memset(p.y.data(), baseY, p.y.size());
    std::memset(p.cb.data(), 90 + (seed * 53) % 76, p.cb.size());
    std::memset(p.cr.data(), 90 + (seed * 71) % 76, p.cr.size());
    for (int b = 0; b < VIDEO_BARS; b++) {
        uint8_t v = (number >> b) & 1 ? VIDEO_BAR_LIGHT : VIDEO_BAR_DARK;
        for (int row = 0; row < VIDEO_BAR_HEIGHT; row++)
            std::memset(&p.y[size_t(row) * p.w + b * VIDEO_BAR_WIDTH], v, VIDEO_BAR_WIDTH);
    }
    // Neutral chroma under the bars, so they decode as plain grey levels.
    for (int row = 0; row < VIDEO_BAR_HEIGHT / 2; row++) {
        std::memset(&p.cb[size_t(row) * (p.w / 2)], 128, p.w / 2);
        std::memset(&p.cr[size_t(row) * (p.w / 2)], 128, p.w / 2);
    }
    std::string digits = std::to_string(number);
    const int scale = 24, x0 = (p.w - int(digits.size()) * 4 * scale) / 2, y0 = p.h / 2 - 60;
    for (size_t i = 0; i < digits.size(); i++)
        for (int r = 0; r < 5; r++)
            for (int c = 0; c < 3; c++)
                if (DIGIT_ROWS[digits[i] - '0'][r] & (4 >> c))
                    for (int yy = 0; yy < scale; yy++)
                        std::memset(&p.y[size_t(y0 + r * scale + yy) * p.w + x0 + (int(i) * 4 + c) * scale],
                                    VIDEO_BAR_LIGHT, scale);
}

bool writePage(FILE* f, const ogg_page& page)
{
    return std::fwrite(page.header, 1, page.header_len, f) == size_t(page.header_len) &&
        std::fwrite(page.body, 1, page.body_len, f) == size_t(page.body_len);
}

// The tone: a soft 220 Hz sine, mono.
constexpr int TONE_RATE = 22050;
constexpr float TONE_LEVEL = 0.05f;

} // namespace

bool writeVideoFile(const char* path, const VideoSpec& spec)
{
    if (spec.width <= 0 || spec.height <= 0 || spec.width % 16 || spec.height % 16 || spec.frames < 1 ||
        spec.fpsNumerator < 1 || spec.fpsDenominator < 1 || spec.picturesEvery < 1 ||
        spec.width < VIDEO_BARS * VIDEO_BAR_WIDTH || spec.height < 240)
        return false;
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;

    th_info ti;
    th_info_init(&ti);
    ti.frame_width = ti.pic_width = uint32_t(spec.width);
    ti.frame_height = ti.pic_height = uint32_t(spec.height);
    ti.pic_x = ti.pic_y = 0;
    ti.fps_numerator = uint32_t(spec.fpsNumerator);
    ti.fps_denominator = uint32_t(spec.fpsDenominator);
    ti.aspect_numerator = ti.aspect_denominator = 1;
    ti.colorspace = TH_CS_UNSPECIFIED;
    ti.pixel_fmt = TH_PF_420;
    ti.quality = spec.quality;
    ti.target_bitrate = 0;
    ti.keyframe_granule_shift = 6;
    th_enc_ctx* enc = th_encode_alloc(&ti);
    th_info_clear(&ti);
    if (!enc) {
        std::fclose(f);
        std::remove(path);
        return false;
    }
    // The fastest encoder settings: these pictures are flat colours.
    int speed = 0;
    th_encode_ctl(enc, TH_ENCCTL_GET_SPLEVEL_MAX, &speed, sizeof speed);
    th_encode_ctl(enc, TH_ENCCTL_SET_SPLEVEL, &speed, sizeof speed);

    ogg_stream_state video, audio;
    ogg_stream_init(&video, 0x51525601);
    ogg_stream_init(&audio, 0x51525602);
    vorbis_info vi;
    vorbis_comment vc;
    vorbis_dsp_state vd;
    vorbis_block vb;
    bool tone = spec.tone;
    bool ok = true;
    if (tone) {
        vorbis_info_init(&vi);
        if (vorbis_encode_init_vbr(&vi, 1, TONE_RATE, -0.1f) != 0) {
            vorbis_info_clear(&vi);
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
    if (ok && th_encode_flushheader(enc, &tc, &op) > 0) {
        ogg_stream_packetin(&video, &op);
        while (ogg_stream_flush(&video, &og))
            ok = ok && writePage(f, og);
    } else
        ok = false;
    if (ok && tone) {
        ogg_packet id, comment, code;
        vorbis_analysis_headerout(&vd, &vc, &id, &comment, &code);
        ogg_stream_packetin(&audio, &id);
        while (ogg_stream_flush(&audio, &og))
            ok = ok && writePage(f, og);
        ogg_stream_packetin(&audio, &comment);
        ogg_stream_packetin(&audio, &code);
    }
    while (ok && th_encode_flushheader(enc, &tc, &op) > 0)
        ogg_stream_packetin(&video, &op);
    while (ok && ogg_stream_flush(&video, &og))
        ok = writePage(f, og);
    while (ok && tone && ogg_stream_flush(&audio, &og))
        ok = writePage(f, og);
    th_comment_clear(&tc);

    Planes planes{spec.width, spec.height, std::vector<uint8_t>(size_t(spec.width) * spec.height),
                  std::vector<uint8_t>(size_t(spec.width / 2) * (spec.height / 2)),
                  std::vector<uint8_t>(size_t(spec.width / 2) * (spec.height / 2))};
    th_ycbcr_buffer buf;
    buf[0] = {spec.width, spec.height, spec.width, planes.y.data()};
    buf[1] = {spec.width / 2, spec.height / 2, spec.width / 2, planes.cb.data()};
    buf[2] = {spec.width / 2, spec.height / 2, spec.width / 2, planes.cr.data()};

    const double seconds = double(spec.frames) * spec.fpsDenominator / spec.fpsNumerator;
    const long toneSamples = tone ? long(std::ceil(seconds * TONE_RATE)) : 0;
    long samplesDone = 0;
    bool audioDone = !tone;
    // Pages go out in time order; one page of each stream waits until the other has caught up.
    ogg_page videoPage{}, audioPage{};
    bool haveVideoPage = false, haveAudioPage = false, videoDone = false;
    int frame = 0;

    while (ok && !(videoDone && audioDone && !haveVideoPage && !haveAudioPage)) {
        if (!haveVideoPage && !videoDone) {
            if (ogg_stream_pageout(&video, &videoPage) > 0)
                haveVideoPage = true;
            else if (frame < spec.frames) {
                // One picture, repeated as duplicates for the rest of its run.
                int run = std::min(spec.picturesEvery, spec.frames - frame);
                drawPicture(planes, frame, spec.colourSeed);
                int dup = run - 1;
                if (dup > 0)
                    th_encode_ctl(enc, TH_ENCCTL_SET_DUP_COUNT, &dup, sizeof dup);
                if (th_encode_ycbcr_in(enc, buf) != 0)
                    ok = false;
                frame += run;
                while (ok && th_encode_packetout(enc, frame >= spec.frames, &op) > 0)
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
                float** pcm = vorbis_analysis_buffer(&vd, int(chunk));
                for (long i = 0; i < chunk; i++)
                    pcm[0][i] = TONE_LEVEL * float(std::sin(2 * M_PI * 220.0 * (samplesDone + i) / TONE_RATE));
                vorbis_analysis_wrote(&vd, int(chunk));
                samplesDone += chunk;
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
            ok = writePage(f, audioPage);
            haveAudioPage = false;
        }
    }

    if (tone) {
        vorbis_block_clear(&vb);
        vorbis_dsp_clear(&vd);
        vorbis_comment_clear(&vc);
        vorbis_info_clear(&vi);
    }
    ogg_stream_clear(&video);
    ogg_stream_clear(&audio);
    th_encode_free(enc);
    if (std::fclose(f) != 0)
        ok = false;
    if (!ok)
        std::remove(path);
    return ok;
}
