// Type for the builder's pictures: Pango over a private fontconfig configuration.
#include "content/typeset.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#ifndef QUORVANE_FONT_BOOK
#error "the build names the font files (tools/CMakeLists.txt)"
#endif

namespace {

const char* const BOOK_FAMILY = "EB Garamond";
const char* const JAPANESE_FAMILY = "IPAexMincho";
const char* const FIGURES_FAMILY = "DejaVu Sans";

std::recursive_mutex typeLock;
std::once_flag configOnce;
FcConfig* config = nullptr;
std::string configError;

// Only the builder's own font files, added by name: no configuration file is read and no folder scanned, so
// the machine's other fonts (and its font settings) never reach a picture.
FcConfig* privateConfig()
{
    std::call_once(configOnce, [] {
        config = FcConfigCreate();
        // One rule: faces are matched without regard to the languages fontconfig guesses they cover. EB Garamond's
        // bold holds ASCII and little more, so a match that weighed the language would pass it over for the
        // regular face.
        static const char RULES[] = "<fontconfig><match target=\"pattern\"><edit name=\"lang\" mode=\"delete_all\"/>"
                                    "</match></fontconfig>";
        if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(RULES), FcTrue))
            configError = "fontconfig refuses the builder's matching rule";
        for (const FontFile& f : fontFiles())
            if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(f.path)) && configError.empty())
                configError = std::string("cannot load the font ") + f.path;
    });
    return config;
}

// Pango's font maps and contexts are not to be shared between threads: each thread makes its own over the one
// configuration, and lets them go when it ends.
struct ThreadType {
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    ~ThreadType()
    {
        auto hold = holdType();
        if (context)
            g_object_unref(context);
        if (fontMap)
            g_object_unref(fontMap);
    }
};
thread_local ThreadType threadType;

PangoContext* context()
{
    if (threadType.context)
        return threadType.context;
    threadType.fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(threadType.fontMap), privateConfig());
    PangoContext* threadContext = threadType.context = pango_font_map_create_context(threadType.fontMap);
    // Unhinted outlines with grey antialiasing, placed at fractional positions: what a glyph looks like does not
    // depend on the machine's font settings or on where it falls on the texel grid.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    pango_cairo_context_set_font_options(threadContext, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(threadContext, FALSE);
    // Left to right in English unless a layout says otherwise, whatever the machine's locale.
    pango_context_set_language(threadContext, pango_language_from_string("en"));
    pango_context_set_base_dir(threadContext, PANGO_DIRECTION_LTR);
    return threadContext;
}

PangoFontDescription* faceDescription(Face face, int language, float size)
{
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, face == FACE_FIGURES ? FIGURES_FAMILY
                                             : language == 1  ? JAPANESE_FAMILY
                                                              : BOOK_FAMILY);
    if (face == FACE_BOOK_ITALIC && language != 1)
        pango_font_description_set_style(d, PANGO_STYLE_ITALIC);
    if (face == FACE_BOOK_BOLD && language != 1)
        pango_font_description_set_weight(d, PANGO_WEIGHT_BOLD);
    pango_font_description_set_absolute_size(d, double(size) * PANGO_SCALE);
    return d;
}

struct Fit {
    float size = 0;
    float x = 0, y = 0; // where the layout's origin goes, from the box's corner
    PangoRectangle ink{}, logical{};
    int lines = 0;
    bool fits = false;
};

// Lays the text out at one size and places it in the box.
Fit layoutAt(PangoLayout* layout, AtlasRect box, const TextStyle& style, float size, int language)
{
    PangoFontDescription* d = faceDescription(style.face, language, size);
    pango_layout_set_font_description(layout, d);
    pango_font_description_free(d);
    if (style.wrap) {
        pango_layout_set_width(layout, box.w * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
        pango_layout_set_alignment(layout, style.align == ALIGN_LEFT     ? PANGO_ALIGN_LEFT
                                           : style.align == ALIGN_RIGHT ? PANGO_ALIGN_RIGHT
                                                                        : PANGO_ALIGN_CENTER);
    } else {
        pango_layout_set_width(layout, -1);
    }
    pango_layout_set_line_spacing(layout, style.lineSpacing == 1.0f ? 0.0f : style.lineSpacing);
    Fit f;
    f.size = size;
    pango_layout_get_pixel_extents(layout, &f.ink, &f.logical);
    f.lines = pango_layout_get_line_count(layout);
    if (!style.wrap)
        f.x = style.align == ALIGN_LEFT ? float(-f.logical.x)
            : style.align == ALIGN_RIGHT ? float(box.w - f.logical.width - f.logical.x)
                                         : (float(box.w - f.logical.width) * 0.5f - float(f.logical.x));
    f.y = style.valign == VALIGN_TOP      ? float(-f.logical.y)
        : style.valign == VALIGN_BOTTOM ? float(box.h - f.logical.height - f.logical.y)
                                          : (float(box.h - f.logical.height) * 0.5f - float(f.logical.y));
    // Ink that reaches past the lines' own box (an italic capital's overhang, a swash) is pulled back inside.
    const float ux0 = std::min(f.logical.x, f.ink.x), ux1 = std::max(f.logical.x + f.logical.width, f.ink.x + f.ink.width);
    const float uy0 = std::min(f.logical.y, f.ink.y), uy1 = std::max(f.logical.y + f.logical.height, f.ink.y + f.ink.height);
    f.x += std::max(0.0f, -(f.x + ux0)) - std::max(0.0f, f.x + ux1 - float(box.w));
    f.y += std::max(0.0f, -(f.y + uy0)) - std::max(0.0f, f.y + uy1 - float(box.h));
    // Whole texels, so that one text set into two boxes of one size looks the same in both.
    f.x = std::round(f.x), f.y = std::round(f.y);
    f.fits = f.x + ux0 >= 0 && f.x + ux1 <= float(box.w) && f.y + uy0 >= 0 && f.y + uy1 <= float(box.h);
    return f;
}

PangoLayout* newLayout(const std::string& text, int language, bool proportional = false)
{
    PangoLayout* layout = pango_layout_new(context());
    pango_layout_set_text(layout, text.c_str(), int(text.size()));
    PangoAttrList* attrs = pango_attr_list_new();
    pango_attr_list_insert(attrs, pango_attr_language_new(pango_language_from_string(language == 1 ? "ja" : "en")));
    // Lining figures: the book face's old-style ones make 0 and 1 look like o and I in scores and times.
    pango_attr_list_insert(attrs, pango_attr_font_features_new(proportional && language == 1 ? "lnum 1, palt 1" : "lnum 1"));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
    return layout;
}

// The largest size up to style.size that fits (to a sixteenth of a texel), or minSize when none does.
Fit bestFit(PangoLayout* layout, AtlasRect box, const TextStyle& style, int language)
{
    const float top = std::max(style.size, 1.0f), bottom = std::clamp(style.minSize, 1.0f, top);
    Fit f = layoutAt(layout, box, style, top, language);
    if (f.fits)
        return f;
    Fit low = layoutAt(layout, box, style, bottom, language);
    if (!low.fits)
        return low;
    float lo = bottom, hi = top;
    while (hi - lo > 0.0625f) {
        float mid = std::round((lo + hi) * 8.0f) / 16.0f;
        if (mid <= lo || mid >= hi)
            break;
        Fit m = layoutAt(layout, box, style, mid, language);
        if (m.fits)
            lo = mid, low = m;
        else
            hi = mid;
    }
    return layoutAt(layout, box, style, low.size, language);
}

TextSet resultOf(const Fit& f, AtlasRect box)
{
    TextSet t;
    t.size = f.size;
    t.lines = f.lines;
    t.fits = f.fits;
    int x0 = int(std::floor(box.x + f.x + f.ink.x)), y0 = int(std::floor(box.y + f.y + f.ink.y));
    int x1 = int(std::ceil(box.x + f.x + f.ink.x + f.ink.width)), y1 = int(std::ceil(box.y + f.y + f.ink.y + f.ink.height));
    x0 = std::max(x0, box.x), y0 = std::max(y0, box.y);
    x1 = std::min(x1, box.x + box.w), y1 = std::min(y1, box.y + box.h);
    t.ink = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    return t;
}

} // namespace

const std::vector<FontFile>& fontFiles()
{
    static const std::vector<FontFile> files = {
        {"book face", QUORVANE_FONT_BOOK, QUORVANE_LICENCE_BOOK},
        {"book face italic", QUORVANE_FONT_BOOK_ITALIC, QUORVANE_LICENCE_BOOK},
        {"book face bold", QUORVANE_FONT_BOOK_BOLD, QUORVANE_LICENCE_BOOK},
        {"figures", QUORVANE_FONT_FIGURES, QUORVANE_LICENCE_FIGURES},
        {"Japanese", QUORVANE_FONT_JAPANESE, QUORVANE_LICENCE_JAPANESE},
    };
    return files;
}

bool typeReady(std::string& error)
{
    privateConfig();
    error = configError;
    return configError.empty();
}

std::unique_lock<std::recursive_mutex> holdType() { return std::unique_lock<std::recursive_mutex>(typeLock); }

PangoLayout* faceLayout(Face face, int language, float size)
{
    auto hold = holdType();
    PangoLayout* layout = newLayout("", language);
    PangoFontDescription* d = faceDescription(face, language, size);
    pango_layout_set_font_description(layout, d);
    pango_font_description_free(d);
    return layout;
}

TextSet measureText(AtlasRect box, const std::string& text, int language, const TextStyle& style)
{
    auto hold = holdType();
    PangoLayout* layout = newLayout(text, language, style.proportional);
    Fit f = bestFit(layout, box, style, language);
    g_object_unref(layout);
    return resultOf(f, box);
}

TextSet setText(Canvas& canvas, AtlasRect box, const std::string& text, int language, const TextStyle& style)
{
    auto hold = holdType();
    PangoLayout* layout = newLayout(text, language, style.proportional);
    Fit f = bestFit(layout, box, style, language);
    cairo_t* cr = canvas.cr;
    cairo_save(cr);
    cairo_rectangle(cr, box.x, box.y, box.w, box.h);
    cairo_clip(cr);
    setColour(cr, style.colour);
    cairo_move_to(cr, box.x + f.x, box.y + f.y);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
    TextSet t = resultOf(f, box);
    canvas.texts.push_back({text, box, t.ink, t.size, style.colour, t.fits});
    return t;
}
