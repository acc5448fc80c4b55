// In-level label files: a count, then (kind, x, y) per label.
#include "content/bytes.h"
#include "content/writers.h"

bool writeLabelFile(const char* path, const std::vector<LabelRecord>& labels)
{
    ByteBuffer out;
    out.i32(int32_t(labels.size()));
    for (const LabelRecord& l : labels) {
        out.i32(l.kind);
        out.i32(l.x);
        out.i32(l.y);
    }
    return writeBuffer(path, out);
}
