// The program's one image loader, PNG or JPEG into RGBA8 texels, and the making of a texture from texels.
#include "render/image.h"

#include "render/gldevice.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/log.h"

#include <SDL2/SDL.h>
#include <lodepng.h>
#include <malloc.h>

#include <condition_variable>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace {

constexpr int MIN_TEXTURE_EDGE = TEXTURE_EDGE_LOW;
// The loader's bound when the driver gave none; also the most it ever allocates (16384² texels, 1 GiB).
constexpr int MAX_TEXTURE_EDGE = 16384;
constexpr size_t PATH_CAPACITY = 4096;
constexpr uint32_t LODEPNG_CANNOT_OPEN = 78;

// The largest edge the loader lets through: MAX_TEXTURE_SIZE as read, bounded by what can be uploaded.
int textureEdgeLimit()
{
    int upper = GLDevice.maxTextureSize > 0 && GLDevice.maxTextureSize < MAX_TEXTURE_EDGE ? GLDevice.maxTextureSize
                                                                                          : MAX_TEXTURE_EDGE;
    if (MAX_TEXTURE_SIZE < MIN_TEXTURE_EDGE)
        return MIN_TEXTURE_EDGE;
    return MAX_TEXTURE_SIZE > upper ? upper : MAX_TEXTURE_SIZE;
}

// Which decoder reads a file whose first bytes are neither a PNG's nor a JPEG's, and so says why it fails.
bool endsWithPng(const char* name)
{
    size_t n = strlen(name);
    return n >= 4 && strcmp(name + n - 4, ".png") == 0;
}

// A file's first bytes: as far as the end of a PNG's header chunk, which holds its size.
constexpr size_t HEAD_BYTES = 33;
const uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The first bytes of the file into head; false when it cannot be opened.
bool readHead(const char* path, uint8_t (&head)[HEAD_BYTES], size_t* got)
{
    FILE* f = fopen(path, "rb");
    if (!f)
        return false;
    *got = fread(head, 1, HEAD_BYTES, f);
    fclose(f);
    return true;
}

bool isPng(const uint8_t* head, size_t got) { return got >= 8 && memcmp(head, PNG_SIGNATURE, 8) == 0; }
bool isJpeg(const uint8_t* head, size_t got) { return got >= 2 && head[0] == 0xFF && head[1] == 0xD8; }

bool withinEdge(uint32_t w, uint32_t h) { return w >= 1 && h >= 1 && w <= MAX_TEXTURE_EDGE && h <= MAX_TEXTURE_EDGE; }
bool withinBytes(uint32_t w, uint32_t h) { return uint64_t(w) * h * 4 <= IMAGE_MAX_BYTES; }

// A PNG through LodePNG, its size read from the file's first bytes: a picture refused for its size is never
// read whole. Returns LodePNG's code or a size refusal; *why is the reason's text.
uint32_t decodePng(const char* path, const uint8_t* head, size_t headBytes, uint8_t** out, int32_t* w, int32_t* h,
                   const char** why)
{
    unsigned pw = 0, ph = 0;
    LodePNGState state;
    lodepng_state_init(&state);
    unsigned code = lodepng_inspect(&pw, &ph, &state, head, headBytes);
    lodepng_state_cleanup(&state);
    if (!code && (!withinEdge(pw, ph) || !withinBytes(pw, ph))) {
        uint32_t refusal = withinEdge(pw, ph) ? IMAGE_ERROR_TOO_COSTLY : IMAGE_ERROR_TOO_LARGE;
        *why = renderImageErrorText(refusal);
        return refusal;
    }
    unsigned char* file = nullptr;
    size_t size = 0;
    if (!code)
        code = lodepng_load_file(&file, &size, path);
    if (!code)
        code = lodepng_decode32(out, &pw, &ph, file, size);
    free(file);
    if (code) {
        free(*out);
        *out = nullptr;
        *why = lodepng_error_text(code);
        return code;
    }
    *w = (int32_t)pw;
    *h = (int32_t)ph;
    return 0;
}

// libjpeg reports a failure by calling error_exit, which must not return: it jumps back into decodeJpeg.
struct JpegFailure {
    jpeg_error_mgr manager;
    jmp_buf back;
    uint32_t refusal; // a size refusal, or 0 for libjpeg's own failure
    char text[JMSG_LENGTH_MAX];
};

[[noreturn]] void jpegFailed(j_common_ptr info)
{
    JpegFailure* f = reinterpret_cast<JpegFailure*>(info->err);
    (*info->err->format_message)(info, f->text);
    longjmp(f->back, 1);
}

// Corrupt data is a warning to libjpeg, which then decodes on, filling in what is missing (a 760-byte file that
// claims 16384 x 16384 texels would cost seconds and a gigabyte); here it refuses the file.
void jpegMessage(j_common_ptr info, int level)
{
    if (level < 0)
        jpegFailed(info);
}

// The scale, in eighths, a w x h JPEG decodes at for a texture edge of m: the smallest that still covers the
// texture on both sides, so one larger than m both ways decodes no more texels than its square needs. Set into
// info, with the output size it gives.
void chooseJpegScale(jpeg_decompress_struct& info, uint32_t m)
{
    const uint32_t needW = info.image_width < m ? info.image_width : m;
    const uint32_t needH = info.image_height < m ? info.image_height : m;
    info.scale_denom = 8;
    for (info.scale_num = 1; info.scale_num < 8; info.scale_num++) {
        jpeg_calc_output_dimensions(&info);
        if (info.output_width >= needW && info.output_height >= needH)
            return;
    }
    jpeg_calc_output_dimensions(&info);
}

// A JPEG through libjpeg into RGBA8, its size read from the header before anything is decoded; *w and *h are
// the decoded size, *fileW and *fileH the file's. No object with a destructor lives in this function, so the
// jump back from a failure skips nothing.
uint32_t decodeJpeg(const char* path, uint32_t m, uint8_t** out, int32_t* w, int32_t* h, int32_t* fileW, int32_t* fileH,
                    char (&why)[JMSG_LENGTH_MAX])
{
    // Each decode has its own state: pictures are decoded on several threads at once (see the prefetch).
    JpegFailure failure;
    jpeg_decompress_struct info;
    FILE* volatile file = fopen(path, "rb");
    if (!file) {
        snprintf(why, sizeof why, "%s", "the file cannot be opened");
        return IMAGE_ERROR_MISSING;
    }
    uint8_t* volatile texels = nullptr;
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = jpegFailed;
    failure.manager.emit_message = jpegMessage;
    failure.refusal = 0;
    if (setjmp(failure.back)) {
        // Working memory past the bound asks libjpeg for a backing store, which it has not.
        if (!failure.refusal && failure.manager.msg_code == JERR_NO_BACKING_STORE)
            failure.refusal = IMAGE_ERROR_TOO_COSTLY;
        jpeg_destroy_decompress(&info);
        fclose(file);
        free(texels);
        snprintf(why, sizeof why, "%s", failure.refusal ? renderImageErrorText(failure.refusal) : failure.text);
        return failure.refusal ? failure.refusal : IMAGE_ERROR_UNREADABLE;
    }
    jpeg_create_decompress(&info);
    // A progressive or multi-scan file keeps the coefficients of the whole picture while it decodes; they too
    // stay within the bound.
    info.mem->max_memory_to_use = long(IMAGE_MAX_BYTES);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    if (!withinEdge(info.image_width, info.image_height)) {
        failure.refusal = IMAGE_ERROR_TOO_LARGE;
        longjmp(failure.back, 1);
    }
    info.out_color_space = JCS_EXT_RGBA; // alpha 255
    chooseJpegScale(info, m);
    // A progressive file is counted at its own size: its coefficients are, whatever the scale.
    if (info.progressive_mode ? !withinBytes(info.image_width, info.image_height)
                              : !withinBytes(info.output_width, info.output_height)) {
        failure.refusal = IMAGE_ERROR_TOO_COSTLY;
        longjmp(failure.back, 1);
    }
    jpeg_start_decompress(&info);
    size_t pitch = (size_t)info.output_width * 4;
    texels = static_cast<uint8_t*>(malloc(pitch * info.output_height));
    if (!texels) {
        snprintf(failure.text, sizeof failure.text, "%s", renderImageErrorText(IMAGE_ERROR_MEMORY));
        longjmp(failure.back, 1);
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = texels + pitch * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    *w = (int32_t)info.output_width;
    *h = (int32_t)info.output_height;
    *fileW = (int32_t)info.image_width;
    *fileH = (int32_t)info.image_height;
    jpeg_destroy_decompress(&info);
    fclose(file);
    *out = texels;
    return 0;
}

void loaderFailed(const char* decoder, const char* path, uint32_t code, const char* why)
{
    char text[PATH_CAPACITY + 256];
    snprintf(text, sizeof text, "Unable to %s IMG_Load(%s): %u: %s\n", decoder, path, code, why);
    error(text, SDL_GetError());
}

// Nearest-texel resampling of a w x h picture to m x m; null when the memory cannot be had.
uint8_t* resampleSquare(const uint8_t* src, int32_t w, int32_t h, int m)
{
    uint8_t* dst = static_cast<uint8_t*>(malloc((size_t)m * (size_t)m * 4));
    if (!dst)
        return nullptr;
    thread_local int32_t srcColumn[MAX_TEXTURE_EDGE];
    float sx = (float)m / (float)w;
    float sy = (float)m / (float)h;
    for (int c = 0; c < m; c++) {
        int32_t s = (int32_t)((float)c / sx + 0.5f);
        srcColumn[c] = s < w - 1 ? s : w - 1;
    }
    for (int r = 0; r < m; r++) {
        int32_t sr = (int32_t)((float)r / sy + 0.5f);
        if (sr > h - 1)
            sr = h - 1;
        const uint8_t* srcRow = src + (size_t)sr * (size_t)w * 4;
        uint8_t* dstRow = dst + (size_t)r * (size_t)m * 4;
        for (int c = 0; c < m; c++)
            memcpy(dstRow + (size_t)c * 4, srcRow + (size_t)srcColumn[c] * 4, 4);
    }
    return dst;
}


// A picture decoded, or why it was not: everything renderLoadImage does but the report, so that it can run on
// any thread.
struct Decoded {
    uint8_t* texels = nullptr;
    int32_t imageW = 0, imageH = 0, textureW = 0, textureH = 0;
    uint32_t code = 0;
    const char* decoder = "PNG";
    bool missing = false; // the file is not there: the content is incomplete
    char why[JMSG_LENGTH_MAX] = {};
};

void decodeFile(const char* path, const char* name, int m, Decoded* d)
{
    // The first bytes choose the decoder; the name chooses the one that reports a file of neither kind.
    bool png = endsWithPng(name);
    uint8_t head[HEAD_BYTES];
    size_t headBytes = 0;
    const bool opened = readHead(path, head, &headBytes);
    if (opened && (isPng(head, headBytes) || isJpeg(head, headBytes)))
        png = isPng(head, headBytes);
    d->decoder = png ? "PNG" : "JPEG";

    uint8_t* decoded = nullptr;
    int32_t w = 0, h = 0;         // the decoded texels
    int32_t fileW = 0, fileH = 0; // the file's picture: larger than the texels for a JPEG decoded reduced
    if (!opened) {
        d->code = png ? LODEPNG_CANNOT_OPEN : IMAGE_ERROR_MISSING;
        snprintf(d->why, sizeof d->why, "%s", renderImageErrorText(d->code));
    } else if (png) {
        const char* why = "";
        d->code = decodePng(path, head, headBytes, &decoded, &w, &h, &why);
        snprintf(d->why, sizeof d->why, "%s", why);
        fileW = w, fileH = h;
    } else
        d->code = decodeJpeg(path, (uint32_t)m, &decoded, &w, &h, &fileW, &fileH, d->why);
    if (d->code) {
        d->missing = d->code == LODEPNG_CANNOT_OPEN || d->code == IMAGE_ERROR_MISSING;
        return;
    }

    int32_t tw = w, th = h;
    if (fileW > m || fileH > m) {
        // Squeezed to a square: atlas coordinates in the file's texels stay right, because callers
        // normalise them by the image size. A JPEG decoded reduced to the square's size is that square.
        if (w != m || h != m) {
            uint8_t* square = resampleSquare(decoded, w, h, m);
            free(decoded);
            if (!square) {
                d->code = IMAGE_ERROR_MEMORY;
                snprintf(d->why, sizeof d->why, "%s", renderImageErrorText(IMAGE_ERROR_MEMORY));
                return;
            }
            decoded = square;
        }
        tw = th = m;
    }
    d->texels = decoded;
    d->imageW = fileW;
    d->imageH = fileH;
    d->textureW = tw;
    d->textureH = th;
}

// Pictures decoded ahead of their loads, on worker threads. A slot holds one named file from its request until a
// load takes it. At most LOOKAHEAD pictures are decoding or decoded and not yet taken: the menus' fifteen all
// decode while the loading picture fades in (a shorter look-ahead left the largest for their loads to wait on),
// and each load frees its texels once uploaded, so at start-up the peak stays about 30 MB above the menu's.
constexpr int PREFETCH_SLOTS = 32;
constexpr int PREFETCH_WORKERS = 4;
constexpr int LOOKAHEAD = 16;
enum PrefetchState { SLOT_FREE, SLOT_QUEUED, SLOT_DECODING, SLOT_DONE };
struct PrefetchSlot {
    PrefetchState state = SLOT_FREE;
    uint32_t order = 0; // requests are decoded in the order they were made
    int m = 0;
    char path[PATH_CAPACITY] = {};
    char name[PATH_CAPACITY] = {};
    Decoded result;
};
PrefetchSlot prefetchSlots[PREFETCH_SLOTS];
uint32_t prefetchOrder = 0;
// Never destroyed: the process may end (a quit during a loading wait) while a worker decodes.
std::thread* prefetchWorkers[PREFETCH_WORKERS];
bool prefetchStarted = false, prefetchStop = false;
std::mutex& prefetchLock = *new std::mutex;
std::condition_variable& prefetchChanged = *new std::condition_variable;

int prefetchAhead()
{
    int n = 0;
    for (const PrefetchSlot& p : prefetchSlots)
        n += p.state == SLOT_DECODING || p.state == SLOT_DONE;
    return n;
}

PrefetchSlot* nextQueued()
{
    PrefetchSlot* next = nullptr;
    for (PrefetchSlot& p : prefetchSlots)
        if (p.state == SLOT_QUEUED && (!next || p.order < next->order))
            next = &p;
    return next;
}

void prefetchWorker()
{
    std::unique_lock<std::mutex> lock(prefetchLock);
    for (;;) {
        PrefetchSlot* slot = nullptr;
        prefetchChanged.wait(lock, [&] {
            slot = prefetchAhead() < LOOKAHEAD ? nextQueued() : nullptr;
            return prefetchStop || slot;
        });
        if (prefetchStop)
            return;
        slot->state = SLOT_DECODING;
        lock.unlock();
        Decoded d;
        decodeFile(slot->path, slot->name, slot->m, &d);
        lock.lock();
        slot->result = d;
        slot->state = SLOT_DONE;
        prefetchChanged.notify_all();
    }
}

// The decoded picture of a request for path at edge m, waited for if a worker has it in hand; false when none
// was asked for (or it was asked for at another edge). A request no worker has begun is decoded here.
bool takePrefetched(const char* path, const char* name, int m, Decoded* d)
{
    std::unique_lock<std::mutex> lock(prefetchLock);
    PrefetchSlot* slot = nullptr;
    for (PrefetchSlot& p : prefetchSlots)
        if (p.state != SLOT_FREE && p.m == m && strcmp(p.path, path) == 0)
            slot = &p;
    if (!slot)
        return false;
    if (slot->state == SLOT_QUEUED) {
        slot->state = SLOT_FREE;
        lock.unlock();
        decodeFile(path, name, m, d);
        return true;
    }
    prefetchChanged.wait(lock, [&] { return slot->state == SLOT_DONE; });
    *d = slot->result;
    slot->result = Decoded{};
    slot->state = SLOT_FREE;
    prefetchChanged.notify_all();
    return true;
}

// The path of a picture; false when it does not fit.
bool imagePath(const char* folder, const char* name, char (&path)[PATH_CAPACITY])
{
    int n = snprintf(path, sizeof path, "%s%s%s", baseDirectory(), folder, name);
    return n >= 0 && (size_t)n < sizeof path;
}

} // namespace

uint32_t renderLoadImage(uint8_t** texels, int32_t* imageW, int32_t* imageH, const char* folder, const char* name,
                         int32_t* textureW, int32_t* textureH)
{
    // Nothing is left to upload or free after a failure.
    *texels = nullptr;
    *imageW = *imageH = *textureW = *textureH = 0;

    char path[PATH_CAPACITY];
    if (!imagePath(folder, name, path)) {
        loaderFailed(endsWithPng(name) ? "PNG" : "JPEG", name, IMAGE_ERROR_PATH,
                     renderImageErrorText(IMAGE_ERROR_PATH));
        return IMAGE_ERROR_PATH;
    }
    const int m = textureEdgeLimit();
    Decoded d;
    if (!takePrefetched(path, name, m, &d))
        decodeFile(path, name, m, &d);
    if (d.code) {
        loaderFailed(d.decoder, path, d.code, d.why);
        if (d.missing)
            noteContentMissing();
        return d.code;
    }
    *texels = d.texels;
    *imageW = d.imageW;
    *imageH = d.imageH;
    *textureW = d.textureW;
    *textureH = d.textureH;
    return 0;
}

void renderPrefetchImage(const char* folder, const char* name)
{
    char path[PATH_CAPACITY];
    if (!imagePath(folder, name, path))
        return; // the load reports it
    std::lock_guard<std::mutex> lock(prefetchLock);
    PrefetchSlot* slot = nullptr;
    for (PrefetchSlot& p : prefetchSlots) {
        if (p.state != SLOT_FREE && strcmp(p.path, path) == 0)
            return; // asked for already
        if (!slot && p.state == SLOT_FREE)
            slot = &p;
    }
    if (!slot)
        return; // the load decodes it itself
    if (!prefetchStarted) {
        prefetchStop = false;
        for (std::thread*& t : prefetchWorkers)
            t = new std::thread(prefetchWorker);
        prefetchStarted = true;
    }
    slot->state = SLOT_QUEUED;
    slot->order = prefetchOrder++;
    slot->m = textureEdgeLimit();
    snprintf(slot->path, sizeof slot->path, "%s", path);
    snprintf(slot->name, sizeof slot->name, "%s", name);
    prefetchChanged.notify_all();
}

void renderPrefetchEnd()
{
    {
        std::lock_guard<std::mutex> lock(prefetchLock);
        prefetchStop = true;
        prefetchChanged.notify_all();
    }
    if (prefetchStarted)
        for (std::thread*& t : prefetchWorkers) {
            t->join();
            delete t;
            t = nullptr;
        }
    prefetchStarted = false;
    for (PrefetchSlot& p : prefetchSlots) {
        free(p.result.texels);
        p = PrefetchSlot{};
    }
    malloc_trim(0); // what the decoders left in the workers' own heaps goes back to the system
}

const char* renderImageErrorText(uint32_t code)
{
    switch (code) {
    case IMAGE_ERROR_UNREADABLE: return "the file cannot be read or decoded";
    case IMAGE_ERROR_PATH: return "the path is too long";
    case IMAGE_ERROR_MEMORY: return "out of memory";
    case IMAGE_ERROR_TOO_LARGE: return "the picture is larger than 16384 texels on a side";
    case IMAGE_ERROR_MISSING: return "the file cannot be opened";
    case IMAGE_ERROR_TOO_COSTLY: return "the picture's texels would take more than 128 MiB";
    default: return lodepng_error_text(code);
    }
}

bool renderRectOpaque(const uint8_t* texels, int32_t w, int32_t h, const AtlasRect& r)
{
    if (!texels || r.x < 0 || r.y < 0 || r.w < 1 || r.h < 1 || (int64_t)r.x + r.w > w || (int64_t)r.y + r.h > h)
        return false;
    for (int32_t y = r.y; y < r.y + r.h; y++)
        for (int32_t x = r.x; x < r.x + r.w; x++)
            if (texels[((size_t)y * (size_t)w + (size_t)x) * 4 + 3] != 255)
                return false;
    return true;
}

unsigned int renderMakeTexture(const uint8_t* texels, int32_t w, int32_t h, const char* reportName)
{
    // The seven steps and the texts that follow them when reported.
    char text[256];
    auto report = [&](const char* step) {
        if (!reportName)
            return;
        snprintf(text, sizeof text, "INIT %s %s", step, reportName);
        recordGlError(text);
    };
    unsigned int texture = 0;
    GLDevice.glGenTextures(1, &texture);
    report("glGenTextures");
    GLDevice.glBindTexture(GL_TEXTURE_2D, texture);
    report("glBindTexture");
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    report("glTexParameteri GL_TEXTURE_WRAP_S");
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    report("glTexParameteri GL_TEXTURE_WRAP_T");
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    report("glTexParameteri GL_TEXTURE_MAG_FILTER");
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    report("glTexParameteri GL_TEXTURE_MIN_FILTER");
    GLDevice.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    report("glTexImage2D");
    return texture;
}
