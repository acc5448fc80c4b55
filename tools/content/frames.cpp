// The sprite frame table file: every frame of every type and action with its boxes and picture.
#include "content/bytes.h"
#include "content/writers.h"

static void putBox(ByteBuffer& out, const FrameBoxData& b)
{
    for (int32_t v : {b.present, b.leftX0, b.leftX1, b.rightX0, b.rightX1, b.y0, b.y1})
        out.i32(v);
}

bool writeFrameTableFile(const char* path, const FrameTableData& table)
{
    if (table.types < 0 || table.actions < 0 || table.slots.size() != size_t(table.types) * size_t(table.actions))
        return false;
    ByteBuffer out;
    out.i32(table.types);
    out.i32(table.actions);
    for (int t = 0; t < table.types; t++)
        for (int a = 0; a < table.actions; a++) {
            const std::vector<FrameEntry>& frames = table.at(t, a);
            out.i32(int32_t(frames.size()));
            for (const FrameEntry& f : frames) {
                out.i32(t);
                out.i32(a);
                putBox(out, f.body);
                putBox(out, f.attack);
                putBox(out, f.hurt);
                // The file keeps the atlas rectangle before the timing and offset.
                for (int32_t v : {f.atlasX, f.atlasY, f.width, f.height, f.duration, f.offsetX, f.offsetY})
                    out.i32(v);
            }
        }
    return writeBuffer(path, out);
}
