// The video file reader over libogg, libtheora and libvorbis.
#include "audio/videofile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int BLOCK_BYTES = 4096;

// libtheora stores a header's fields into its enums unchecked, and the header's colour space is eight bits
// where the enum names three values: read as the enum, an unknown one would be undefined. So the field is
// read as the integer it holds.
template <typename Enum>
uint32_t storedValue(const Enum& field)
{
    static_assert(sizeof field == sizeof(uint32_t), "libtheora's enums are stored as 32-bit integers");
    uint32_t value;
    std::memcpy(&value, &field, sizeof value);
    return value;
}

// One block from the datasource into the sync state: 1 bytes came, 0 the data has ended, -1 no buffer or the
// sync state refused the bytes.
int readBlock(TfFile* f)
{
    char* buffer = ogg_sync_buffer(&f->sync, BLOCK_BYTES);
    if (!buffer)
        return -1;
    size_t got = f->callbacks.read(buffer, 1, BLOCK_BYTES, f->datasource);
    if (got < 1)
        return 0;
    if (got > size_t(BLOCK_BYTES) || ogg_sync_wrote(&f->sync, long(got)) != 0)
        return -1;
    return 1;
}

// Hands a page to every stream the file has; each keeps only the pages of its own serial number.
void feedPage(TfFile* f)
{
    if (f->videoHeaders)
        ogg_stream_pagein(&f->videoStream, &f->page);
    if (f->audioHeaders)
        ogg_stream_pagein(&f->audioStream, &f->page);
}

// The next packet a stream already holds. libogg's -1 marks a gap in the data, not a packet: the packet after
// the gap follows.
bool packetAtHand(ogg_stream_state* stream, ogg_packet* packet)
{
    int r;
    while ((r = ogg_stream_packetout(stream, packet)) != 0)
        if (r > 0)
            return true;
    return false;
}

// The beginning-of-stream pages of the first block name the streams.
void scanStreams(TfFile* f, th_setup_info** setup)
{
    int r;
    while ((r = ogg_sync_pageout(&f->sync, &f->page)) != 0) {
        if (r < 0)
            continue; // bytes skipped before a page
        if (!ogg_page_bos(&f->page)) {
            feedPage(f);
            return;
        }
        ogg_stream_state scratch;
        ogg_stream_init(&scratch, ogg_page_serialno(&f->page));
        ogg_stream_pagein(&scratch, &f->page);
        ogg_packet packet;
        bool first = ogg_stream_packetout(&scratch, &packet) > 0;
        if (first && !f->videoHeaders && th_decode_headerin(&f->videoInfo, &f->videoComment, setup, &packet) >= 0) {
            f->videoStream = scratch;
            f->videoHeaders = 1;
        } else if (first && !f->audioHeaders &&
                   vorbis_synthesis_headerin(&f->audioInfo, &f->audioComment, &packet) >= 0) {
            f->audioStream = scratch;
            f->audioHeaders = 1;
        } else
            ogg_stream_clear(&scratch); // a further stream, of whatever kind, is ignored
    }
}

// The remaining headers of the streams found; TF_OPENED or TF_ERR_READ.
int readHeaders(TfFile* f, th_setup_info** setup)
{
    ogg_packet packet;
    while ((f->videoHeaders && f->videoHeaders < 3) || (f->audioHeaders && f->audioHeaders < 3)) {
        while (f->videoHeaders && f->videoHeaders < 3 && packetAtHand(&f->videoStream, &packet)) {
            // 0 is a data packet before the headers are complete, below 0 a corrupt header.
            if (th_decode_headerin(&f->videoInfo, &f->videoComment, setup, &packet) <= 0)
                return TF_ERR_READ;
            f->videoHeaders++;
        }
        while (f->audioHeaders && f->audioHeaders < 3 && packetAtHand(&f->audioStream, &packet)) {
            if (vorbis_synthesis_headerin(&f->audioInfo, &f->audioComment, &packet) != 0)
                return TF_ERR_READ;
            f->audioHeaders++;
        }
        if ((f->videoHeaders && f->videoHeaders < 3) || (f->audioHeaders && f->audioHeaders < 3)) {
            int r = ogg_sync_pageout(&f->sync, &f->page);
            if (r > 0)
                feedPage(f);
            else if (r == 0 && readBlock(f) != 1)
                return TF_ERR_READ; // the data ended, or could not be taken, with headers missing
        }
    }
    return TF_OPENED;
}

// The picture's decoder, without post-processing, once the header has been checked against what it would cost.
int startDecoders(TfFile* f, th_setup_info* setup)
{
    if (f->videoHeaders) {
        const th_info& ti = f->videoInfo;
        if (ti.pic_width > TF_MAX_PICTURE_WIDTH || ti.pic_height > TF_MAX_PICTURE_HEIGHT ||
            ti.frame_width > TF_MAX_FRAME_WIDTH || ti.frame_height > TF_MAX_FRAME_HEIGHT)
            return TF_ERR_TOO_LARGE;
        const uint32_t format = storedValue(ti.pixel_fmt);
        if (storedValue(ti.colorspace) > 2 || format == 1 || format > 3)
            return TF_ERR_FORMAT;
        f->decoder = th_decode_alloc(&ti, setup);
        if (!f->decoder)
            return TF_ERR_READ;
        int level = 0;
        th_decode_ctl(f->decoder, TH_DECCTL_SET_PPLEVEL, &level, sizeof level);
    }
    return TF_OPENED;
}

int startSynthesis(TfFile* f)
{
    if (!f->audioHeaders)
        return TF_OPENED;
    if (vorbis_synthesis_init(&f->dsp, &f->audioInfo) != 0)
        return TF_ERR_READ;
    f->synthesisReady = 1;
    if (vorbis_block_init(&f->dsp, &f->block) != 0)
        return TF_ERR_READ;
    f->blockReady = 1;
    return TF_OPENED;
}

// Rows of a plane into the destination; false when the rectangle does not lie inside the plane.
bool copyPlane(const th_img_plane& plane, int left, int top, int w, int h, uint8_t*& out)
{
    if (left < 0 || top < 0 || left + w > plane.width || top + h > plane.height || plane.stride < plane.width)
        return false;
    const unsigned char* row = plane.data + ptrdiff_t(top) * plane.stride + left;
    for (int r = 0; r < h; r++, row += plane.stride, out += w)
        std::memcpy(out, row, size_t(w));
    return true;
}

size_t freadCallback(void* buffer, size_t size, size_t count, void* datasource)
{
    return std::fread(buffer, size, count, static_cast<FILE*>(datasource));
}
int fseekCallback(void* datasource, long offset, int origin)
{
    return std::fseek(static_cast<FILE*>(datasource), offset, origin);
}
int fcloseCallback(void* datasource) { return std::fclose(static_cast<FILE*>(datasource)); }

} // namespace

size_t tf_planebytes(int width, int height, int format, int* chromaWidth, int* chromaHeight)
{
    int cw = format == TF_PF_444 ? width : width / 2;
    int ch = format == TF_PF_420 ? height / 2 : height;
    if (chromaWidth)
        *chromaWidth = cw;
    if (chromaHeight)
        *chromaHeight = ch;
    return size_t(width) * size_t(height) + 2 * size_t(cw) * size_t(ch);
}

int tf_open_callbacks(void* datasource, TfFile* file, TfCallbacks callbacks)
{
    if (!datasource)
        return TF_ERR_NO_SOURCE;
    std::memset(file, 0, sizeof *file);
    file->datasource = datasource;
    file->callbacks = callbacks;
    ogg_sync_init(&file->sync);
    vorbis_info_init(&file->audioInfo);
    vorbis_comment_init(&file->audioComment);
    th_info_init(&file->videoInfo);
    th_comment_init(&file->videoComment);

    th_setup_info* setup = nullptr;
    int result = readBlock(file) == 1 ? TF_OPENED : TF_ERR_READ;
    if (result == TF_OPENED) {
        // Both beginning-of-stream pages must lie whole in the first block.
        scanStreams(file, &setup);
        if (!file->videoHeaders && !file->audioHeaders)
            result = TF_ERR_READ;
    }
    if (result == TF_OPENED)
        result = readHeaders(file, &setup);
    if (result == TF_OPENED)
        result = startDecoders(file, setup);
    th_setup_free(setup);
    if (result == TF_OPENED)
        result = startSynthesis(file);
    if (result != TF_OPENED)
        tf_close(file);
    return result;
}

const char* tf_resulttext(int result)
{
    switch (result) {
    case TF_OPENED: return "opened";
    case TF_ERR_READ: return "the file cannot be read, holds no Theora or Vorbis stream, or its headers are broken";
    case TF_ERR_FORMAT: return "the picture's colour space or pixel format is not one the reader decodes";
    case TF_ERR_NO_SOURCE: return "the file cannot be opened";
    // The bounds of videofile.h in words.
    case TF_ERR_TOO_LARGE: return "the picture is larger than 1280 x 720, or its coded frame larger than 1536 x 976";
    default: return "unknown result";
    }
}

int tf_fopen(const char* path, TfFile* file)
{
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return TF_ERR_NO_SOURCE;
    return tf_open_callbacks(f, file, TfCallbacks{freadCallback, fseekCallback, fcloseCallback});
}

void tf_close(TfFile* file)
{
    if (file->decoder)
        th_decode_free(file->decoder);
    if (file->blockReady)
        vorbis_block_clear(&file->block);
    if (file->synthesisReady)
        vorbis_dsp_clear(&file->dsp);
    if (file->videoHeaders)
        ogg_stream_clear(&file->videoStream);
    if (file->audioHeaders)
        ogg_stream_clear(&file->audioStream);
    th_info_clear(&file->videoInfo);
    th_comment_clear(&file->videoComment);
    vorbis_info_clear(&file->audioInfo);
    vorbis_comment_clear(&file->audioComment);
    ogg_sync_clear(&file->sync);
    if (file->callbacks.close && file->datasource)
        file->callbacks.close(file->datasource);
    std::memset(file, 0, sizeof *file);
}

int tf_hasvideo(const TfFile* file) { return file->videoHeaders != 0; }
int tf_hasaudio(const TfFile* file) { return file->audioHeaders != 0; }

void tf_videoinfo(const TfFile* file, int* width, int* height, double* fps, int* format)
{
    const th_info& ti = file->videoInfo;
    if (width)
        *width = int(ti.pic_width);
    if (height)
        *height = int(ti.pic_height);
    if (fps)
        *fps = ti.fps_denominator ? double(ti.fps_numerator) / double(ti.fps_denominator) : 0.0;
    if (format)
        *format = int(storedValue(ti.pixel_fmt));
}

void tf_audioinfo(const TfFile* file, int* channels, int* rate)
{
    if (channels)
        *channels = file->audioInfo.channels;
    if (rate)
        *rate = int(file->audioInfo.rate);
}

int tf_eos(const TfFile* file) { return file->eos; }

void tf_reset(TfFile* file)
{
    if (file->videoHeaders)
        ogg_stream_reset(&file->videoStream);
    if (file->audioHeaders)
        ogg_stream_reset(&file->audioStream);
    ogg_sync_reset(&file->sync);
    if (file->callbacks.seek)
        file->callbacks.seek(file->datasource, 0, SEEK_SET);
    file->eos = 0;
    if (file->synthesisReady)
        vorbis_synthesis_restart(&file->dsp);
}

int INTERNAL_getNextPacket(TfFile* file, ogg_stream_state* stream, ogg_packet* packet)
{
    for (;;) {
        if (packetAtHand(stream, packet))
            return 1;
        // Pages already at hand first: the open may have taken in more than its headers.
        bool fed = false;
        int r;
        while ((r = ogg_sync_pageout(&file->sync, &file->page)) != 0)
            if (r > 0) {
                feedPage(file);
                fed = true;
            }
        if (!fed && readBlock(file) != 1) {
            file->eos = 1;
            return 0;
        }
    }
}

int tf_readvideo(TfFile* file, uint8_t* destination, int n)
{
    if (n < 1 || !file->decoder)
        return 0;
    bool picture = false;
    ogg_packet packet;
    for (int taken = 0; taken < n;) {
        if (!INTERNAL_getNextPacket(file, &file->videoStream, &packet))
            break;
        // Header packets come round again only after a reset; they are no pictures.
        if (packet.bytes > 0 && (packet.packet[0] & 0x80))
            continue;
        taken++;
        int r = th_decode_packetin(file->decoder, &packet, nullptr);
        if (r == 0)
            picture = true;
        else if (r != TH_DUPFRAME)
            return 0;
    }
    if (!picture)
        return 0;
    th_ycbcr_buffer planes;
    if (th_decode_ycbcr_out(file->decoder, planes) != 0)
        return 0;

    const th_info& ti = file->videoInfo;
    const int w = int(ti.pic_width), h = int(ti.pic_height), format = int(storedValue(ti.pixel_fmt));
    const int x = int(ti.pic_x), y = int(ti.pic_y);
    int cw, ch;
    tf_planebytes(w, h, format, &cw, &ch);
    const int cx = format == TF_PF_444 ? x & ~1 : x / 2;
    const int cy = format == TF_PF_420 ? y / 2 : y & ~1;
    uint8_t* out = destination;
    return copyPlane(planes[0], x & ~1, y & ~1, w, h, out) && copyPlane(planes[1], cx, cy, cw, ch, out) &&
        copyPlane(planes[2], cx, cy, cw, ch, out);
}

int tf_readaudio(TfFile* file, float* destination, int n)
{
    if (n < 1 || !file->blockReady)
        return 0;
    const int channels = file->audioInfo.channels;
    // Whole frames only: a frame cut off at the end of the destination would come again from its first
    // channel in the next call, and the concatenated sound would gain samples and swap its channels.
    n -= n % channels;
    int count = 0;
    ogg_packet packet;
    while (count < n) {
        float** pcm;
        int frames = vorbis_synthesis_pcmout(&file->dsp, &pcm);
        if (frames > 0) {
            int take = std::min(frames, (n - count) / channels);
            for (int i = 0; i < take; i++)
                for (int c = 0; c < channels; c++)
                    destination[count++] = pcm[c][i];
            vorbis_synthesis_read(&file->dsp, take);
            continue;
        }
        if (!INTERNAL_getNextPacket(file, &file->audioStream, &packet))
            break;
        if (vorbis_synthesis(&file->block, &packet) == 0)
            vorbis_synthesis_blockin(&file->dsp, &file->block);
    }
    return count;
}
