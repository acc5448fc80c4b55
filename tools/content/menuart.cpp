// The menu pictures not yet drawn in the book style: the options, extras and tutorial atlases and the option page
// backgrounds. Each lists every rectangle the menus cut from it.
#include "content/art.h"

#include "content/draw.h"
#include "frontend/extrasatlas.h"
#include "frontend/menuatlas.h"
#include "frontend/optionsatlas.h"
#include "tutorial/tutorialatlas.h"

namespace {

void add(std::vector<AtlasRect>& v, const AtlasRect& r) { v.push_back(r); }
template <size_t N>
void add(std::vector<AtlasRect>& v, const AtlasRect (&rs)[N])
{
    for (const AtlasRect& r : rs)
        v.push_back(r);
}

// Languages differ in colour so a screenshot shows which folder a picture came from.
constexpr int LANGUAGE_SEED = 17;

} // namespace

Picture optionsBackPicture(int language)
{
    std::vector<AtlasRect> r = {OPTIONS_BACK_CONTROL, OPTIONS_BACK_CONTROL_GREY, OPTIONS_BACK_VIDEO};
    add(r, OPTIONS_BACK_MAIN);
    Picture p = drawAtlas(r, 2560, 2160, language * LANGUAGE_SEED + 4);
    const char* names[5] = {"CONTROLS", "CONTROLS GREY", "VIDEO", "OPTIONS", "OPTIONS"};
    for (size_t i = 0; i < r.size(); i++)
        drawText(p, r[i].x + 200, r[i].y + 320, names[i], 10, COLOUR_WHITE);
    return p;
}

Picture optionsAtlasPicture(int language)
{
    std::vector<AtlasRect> r;
    for (int i = 0; i < OPTIONS_KEY_TILES; i++)
        add(r, optionsKeyTile(i));
    for (int s = 0; s < 3; s++)
        for (int b = 0; b < 8; b++)
            add(r, optionsPadGlyph(s, b));
    for (const AtlasRect& g :
         {OPTIONS_SELECTOR_TEXEL, OPTIONS_PRESS_KEY, OPTIONS_ARROW_LARGE, OPTIONS_LEFT_ARROW, OPTIONS_RIGHT_ARROW})
        add(r, g);
    add(r, OPTIONS_BUTTON);
    // Both languages' label rectangles lie in each picture; this picture's own language is the one drawn last.
    for (int l = 0; l < 2; l++)
        for (int k = 0; k < OPTIONS_LABELS; k++)
            add(r, optionsLabel(l == language ? 1 - l : l, k));
    add(r, OPTIONS_VIDEO_SIDE);
    return drawAtlas(r, 1248, 893, language * LANGUAGE_SEED + 5);
}

Picture extrasAtlasPicture(int language)
{
    std::vector<AtlasRect> r;
    for (const ExtrasPiece& piece : EXTRAS_TAB_PIECES)
        add(r, piece.atlas);
    add(r, EXTRAS_TOOLBAR);
    for (int l = 0; l < 2; l++)
        add(r, EXTRAS_TOOLBAR_WHITE[l]);
    for (int k = 0; k < 4; k++) // the flat colours of the side panels
        add(r, AtlasRect{EXTRAS_SIDEBAR_LOCKED_BASE + 5 * k, EXTRAS_SIDEBAR_COLOUR_Y, 1, 1});
    for (int s = 0; s < 5; s++)
        for (int k = 0; k < 4; k++)
            add(r, AtlasRect{extrasSidebarBase(s) + 5 * k, EXTRAS_SIDEBAR_COLOUR_Y, 1, 1});
    add(r, EXTRAS_SIDEBAR_PICTURE);
    add(r, EXTRAS_SIDEBAR_LABEL);
    for (int i = 0; i < 5; i++)
        add(r, extrasLevelPicture(i));
    for (int i = 0; i < 2; i++) { // only bonus levels 12 and 13 can be locked
        add(r, extrasLockedPicture(i));
        add(r, extrasLockedPictureWhite(i));
    }
    add(r, EXTRAS_NO_TOKEN_MARK);
    for (int i = 0; i < EXTRAS_GALLERY_PICTURES; i++)
        add(r, extrasGalleryThumb(i));
    add(r, EXTRAS_GALLERY_LOCKED_TEXEL);
    for (int i = 0; i < EXTRAS_GALLERY_PICTURES; i++)
        add(r, extrasGalleryCell(i));
    for (const AtlasRect& g : {EXTRAS_GALLERY_LOCK_OVERLAY, EXTRAS_GALLERY_KEY_OVERLAY_NONE, EXTRAS_GALLERY_KEY_OVERLAY,
                               EXTRAS_GALLERY_LOCK})
        add(r, g);
    add(r, EXTRAS_VIDEO_ICON);
    for (int b = 0; b < 3; b++)
        for (int g = 0; g < 5; g++)
            add(r, extrasButton(b, g));
    add(r, EXTRAS_GALLERY_CAPTION);
    for (const AtlasRect& g :
         {EXTRAS_LEVEL_PLAY_SELECTOR, EXTRAS_LEVEL_TEAR_SELECTOR, EXTRAS_BADGE_SELECTOR, EXTRAS_GALLERY_SELECTOR,
          EXTRAS_VIDEO_SELECTOR, EXTRAS_TOP_SHADE, EXTRAS_BOTTOM_SHADE, EXTRAS_UP_ARROW, EXTRAS_DOWN_ARROW})
        add(r, g);
    for (const auto& xy : EXTRAS_ARTIST_PANEL_XY)
        add(r, extrasArtistPanel(xy[0], xy[1]));
    return drawAtlas(r, 3331, 2640, language * LANGUAGE_SEED + 6);
}

Picture tutorialSheetPicture(int language)
{
    std::vector<AtlasRect> r;
    for (int i = 0; i < TUTORIAL_PANELS; i++)
        add(r, tutorialPanelRect(i));
    for (int i = 0; i < TUTORIAL_TITLES; i++)
        add(r, tutorialTitleRect(i));
    for (int i = 0; i < TUTORIAL_GLYPHS; i++)
        add(r, tutorialGlyphRect(i));
    Picture p = drawAtlas(r, 1917, 2747, language * LANGUAGE_SEED + 7);
    // Lesson titles say which lesson they are.
    for (int i = 0; i < TUTORIAL_TITLES; i++) {
        AtlasRect t = tutorialTitleRect(i);
        drawText(p, t.x + 80, t.y + 60, "LESSON", 4, COLOUR_WHITE);
    }
    return p;
}
