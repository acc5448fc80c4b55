// JPEG encoding through libjpeg-turbo, the library the game decodes its JPEGs with.
#include "content/jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
// After cstdio, which it needs.
#include <jpeglib.h>

namespace {

// libjpeg reports a failure by calling error_exit, which must not return: it jumps back into encodeJpeg.
// The output buffer lives here too, where libjpeg's destination writes it, so a jump finds what there is to free.
struct JpegFailure {
    jpeg_error_mgr manager;
    jmp_buf back;
    unsigned char* buffer;
    unsigned long size;
};

[[noreturn]] void jpegFailed(j_common_ptr info) { longjmp(reinterpret_cast<JpegFailure*>(info->err)->back, 1); }

void jpegSilent(j_common_ptr, int) {}

} // namespace

bool encodeJpeg(std::vector<uint8_t>& out, int width, int height, const uint8_t* rgba, int quality)
{
    out.clear();
    if (width <= 0 || height <= 0 || !rgba)
        return false;
    jpeg_compress_struct info{};
    JpegFailure failure{};
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = jpegFailed;
    failure.manager.emit_message = jpegSilent;
    if (setjmp(failure.back)) {
        jpeg_destroy_compress(&info);
        std::free(failure.buffer);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &failure.buffer, &failure.size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA; // alpha dropped
    jpeg_set_defaults(&info);
    // The default: colour at half resolution both ways, the integer transform, which gives the same bytes on every
    // machine. Huffman tables fitted to each picture take about a tenth off a file at no cost to its texels.
    jpeg_set_quality(&info, quality, TRUE);
    info.dct_method = JDCT_ISLOW;
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgba + size_t(info.next_scanline) * size_t(width) * 4);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    out.assign(failure.buffer, failure.buffer + failure.size);
    jpeg_destroy_compress(&info);
    std::free(failure.buffer);
    return true;
}
