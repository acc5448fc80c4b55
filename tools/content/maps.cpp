// Tile map files: the size, then the logical and graphical layers as byte runs.
#include "content/bytes.h"
#include "content/writers.h"

// Packs each layer as pairs of run length and cell value, taken straight across row ends. No layer
// length is written, so a reader has to stop after width * height cells.
static void putRuns(ByteBuffer& out, const uint8_t* cells, int64_t count)
{
    int64_t p = 0;
    while (p < count) {
        uint8_t value = cells[p];
        int run = 1;
        // The cap keeps the length within one byte: 300 equal cells become runs of 255 and 45.
        while (run < 255 && p + run < count && cells[p + run] == value)
            run++;
        out.u8(uint8_t(run));
        out.u8(value);
        p += run;
    }
}

bool writeMapFile(const char* path, int32_t width, int32_t height, const uint8_t* logical, const uint8_t* graphical)
{
    // Null layers pass only when a side is zero, since putRuns then reads no cell.
    if (width < 0 || height < 0 || ((width > 0 && height > 0) && (!logical || !graphical)))
        return false;
    int64_t cells = int64_t(width) * height;
    ByteBuffer out;
    out.i32(width);
    out.i32(height);
    putRuns(out, logical, cells);
    putRuns(out, graphical, cells);
    return writeBuffer(path, out);
}
