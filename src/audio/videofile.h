// The video file reader: one Theora and/or one Vorbis stream of an Ogg file, read through callbacks in blocks
// of 4096 bytes and decoded on demand into packed Y, Cb, Cr planes and interleaved floats. Not safe for
// concurrent use: the caller serialises every call on one record.
#pragma once
#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <cstddef>
#include <cstdint>

struct TfCallbacks {
    size_t (*read)(void* buffer, size_t size, size_t count, void* datasource); // as fread
    int (*seek)(void* datasource, long offset, int origin);                    // as fseek
    int (*close)(void* datasource);                                            // as fclose, or none
};

struct TfFile {
    ogg_sync_state sync;  // raw bytes in, pages out
    ogg_page page;        // the page last taken out
    int32_t eos;          // a read found no more data, or the sync state refused data
    int32_t videoHeaders; // 0: no Theora stream; 1 to 3: headers read
    int32_t audioHeaders; // 0: no Vorbis stream; 1 to 3: headers read
    ogg_stream_state videoStream;
    ogg_stream_state audioStream;
    th_info videoInfo;
    vorbis_info audioInfo;
    th_comment videoComment;
    vorbis_comment audioComment;
    th_dec_ctx* decoder; // from a successful open
    int32_t synthesisReady;
    vorbis_dsp_state dsp;
    int32_t blockReady;
    vorbis_block block;
    TfCallbacks callbacks;
    void* datasource;
};

// Pixel formats as Theora numbers them; 1 is reserved and refused.
enum TfPixelFormat : int { TF_PF_420 = 0, TF_PF_422 = 2, TF_PF_444 = 3 };

// The results of opening.
enum : int {
    TF_OPENED = 0,
    TF_ERR_READ = -1,      // a read, framing or header failure, no usable stream, or no decoder
    TF_ERR_FORMAT = -2,    // a colour space above 2, or a pixel format of 1 or above 3
    TF_ERR_NO_SOURCE = -3, // no datasource (tf_fopen: the path does not open)
    TF_ERR_TOO_LARGE = -4, // a picture or coded frame larger than the bounds below
};

// The largest picture the reader decodes: the one the player shows. The coded frame may exceed it only by the
// largest offset a header can give the picture (255 on each axis), rounded up to whole macroblocks of 16. A
// header is checked against these before the decoder is set up: a decoder for a frame of 99,999 x 99,999
// costs seconds and gigabytes, and a picture in a needlessly large frame decodes as slowly as the frame.
constexpr uint32_t TF_MAX_PICTURE_WIDTH = 1280, TF_MAX_PICTURE_HEIGHT = 720;
constexpr uint32_t TF_MAX_FRAME_WIDTH = 1536, TF_MAX_FRAME_HEIGHT = 976;
static_assert(TF_MAX_FRAME_WIDTH == (TF_MAX_PICTURE_WIDTH + 255 + 15) / 16 * 16 &&
                  TF_MAX_FRAME_HEIGHT == (TF_MAX_PICTURE_HEIGHT + 255 + 15) / 16 * 16,
              "the frame bound is the picture bound at the largest offset, in whole macroblocks");

// One of the results above. A failure after the datasource was accepted closes the record again, the
// datasource with it.
int tf_open_callbacks(void* datasource, TfFile* file, TfCallbacks callbacks);
// The words for a result of opening.
const char* tf_resulttext(int result);
// Opens path "rb" through fread, fseek and fclose; TF_ERR_NO_SOURCE when it does not open.
int tf_fopen(const char* path, TfFile* file);
// Frees everything the record holds and closes the datasource; the record is left zeroed, so closing it again
// does nothing.
void tf_close(TfFile* file);
int tf_hasvideo(const TfFile* file);
int tf_hasaudio(const TfFile* file);
// Each output optional: the picture size (not the frame's), frames per second (0.0 without a denominator),
// the pixel format.
void tf_videoinfo(const TfFile* file, int* width, int* height, double* fps, int* format);
void tf_audioinfo(const TfFile* file, int* channels, int* rate);
int tf_eos(const TfFile* file);
// Back to the start of the data: the streams, the sync state and the datasource rewound, stale decoded sound
// dropped; the header packets met again are skipped.
void tf_reset(TfFile* file);
// Decodes up to n packets; 1 when a new picture was decoded and copied (only the last one of the call), else 0.
// The destination holds width x height + 2 x cw x ch bytes (tf_planebytes).
int tf_readvideo(TfFile* file, uint8_t* destination, int n);
// Up to n floats of interleaved sound, in whole frames only (n is taken down to a multiple of the channel
// count); returns the floats written.
int tf_readaudio(TfFile* file, float* destination, int n);
// The next packet of one of the record's streams, reading more data as needed; 1 or 0 (end of data).
int INTERNAL_getNextPacket(TfFile* file, ogg_stream_state* stream, ogg_packet* packet);

// The bytes tf_readvideo writes for a picture of w x h in a pixel format, and the chroma plane size.
size_t tf_planebytes(int width, int height, int format, int* chromaWidth = nullptr, int* chromaHeight = nullptr);
