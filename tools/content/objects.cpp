// Level object files: a count, then one variable-length record per object.
#include "content/bytes.h"
#include "content/writers.h"

// Gathers every record in memory and writes only at the end, so a rejected record leaves the path
// untouched.
bool writeObjectFile(const char* path, const std::vector<ObjectRecord>& records)
{
    ByteBuffer out;
    out.i32(int32_t(records.size()));
    for (const ObjectRecord& r : records) {
        if (r.listB.size() > r.listA.size())
            return false;
        size_t n = r.listA.size();
        out.i32(r.type);
        out.i32(r.flip);
        out.i32(r.x);
        out.i32(r.y);
        out.i32(int32_t(n));
        for (int32_t v : r.listA)
            out.i32(v);
        // One stored count serves both lists, so a shorter listB is padded: three values in listA
        // and one in listB add two zeros.
        for (size_t i = 0; i < n; i++)
            out.i32(i < r.listB.size() ? r.listB[i] : 0);
        out.i32(r.param);
    }
    return writeBuffer(path, out);
}
