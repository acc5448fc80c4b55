// Parallax files: the shared rectangle table and the per-level element sets, one array per field.
#include "content/bytes.h"
#include "content/writers.h"

#include <type_traits>

// Writes parallax records to binary files as one array per field: an int32 record count, then each
// field's values for all the records in turn. The two writers fill a ByteBuffer through putArray,
// which chooses the stored form from the field's type (one-byte fields through u8, floats through
// f32, the rest through i32), and return what writeBuffer returns.
template <typename Record, typename Field>
static void putArray(ByteBuffer& out, const std::vector<Record>& records, Field Record::*field)
{
    for (const Record& r : records) {
        if constexpr (sizeof(Field) == 1)
            out.u8(r.*field);
        else if constexpr (std::is_same_v<Field, float>)
            out.f32(r.*field);
        else
            out.i32(r.*field);
    }
}

bool writeParallaxRectFile(const char* path, const std::vector<ParallaxRectRecord>& rects)
{
    using R = ParallaxRectRecord;
    ByteBuffer out;
    out.i32(int32_t(rects.size()));
    for (int32_t R::*f : {&R::offsetX, &R::offsetY, &R::recX, &R::recY, &R::recW, &R::recH})
        putArray(out, rects, f);
    return writeBuffer(path, out);
}

bool writeParallaxElementFile(const char* path, const std::vector<ParallaxElementRecord>& elements)
{
    using E = ParallaxElementRecord;
    ByteBuffer out;
    out.i32(int32_t(elements.size()));
    // The order of these lists is the file's layout: nothing written marks where an array begins
    // or which field it holds, so reordering one changes the format.
    for (int32_t E::*f : {&E::index, &E::x, &E::y, &E::scrW, &E::scrH})
        putArray(out, elements, f);
    for (float E::*f : {&E::dx, &E::dy, &E::tx, &E::ty})
        putArray(out, elements, f);
    for (uint8_t E::*f : {&E::tileUp, &E::tileDown, &E::tileLeft, &E::tileRight})
        putArray(out, elements, f);
    for (float E::*f : {&E::scrollX, &E::scrollY})
        putArray(out, elements, f);
    putArray(out, elements, &E::alphaOffset);
    for (float E::*f : {&E::alphaMin, &E::alphaMax})
        putArray(out, elements, f);
    for (int32_t E::*f : {&E::alphaDRise, &E::alphaDMax, &E::alphaDFall, &E::alphaDMin})
        putArray(out, elements, f);
    return writeBuffer(path, out);
}
