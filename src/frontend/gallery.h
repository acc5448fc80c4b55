// The gallery viewer: one picture full screen, fitted or at one picture pixel per screen unit with panning, and
// a caption naming its artist.
#pragma once
#include <cstdint>

constexpr int GALLERY_PICTURES = 19;

extern int32_t GAL_MAG_FLAG;           // 0 fitted, 1 one to one
extern int32_t GAL_MENU_FLAG;          // 1: the caption is shown
extern float galleryPosX, galleryPosY; // the picture's top-left corner in the one-to-one view
// The open picture's size as loaded (its texture, galleryGL, may be smaller); 0 before the first opening.
extern uint32_t galleryWidth, galleryHeight;
// The artists of the pictures: name, web address, and the artist's panel of the extras atlas (430 x 216).
extern const char* const galleryName[GALLERY_PICTURES];
extern const char* const galleryUrl[GALLERY_PICTURES];

// Opens picture g from the extras: the viewer starts fitted with its caption, the picture replaces the one
// before in galleryGL, and the page flips to the viewer. False when the picture cannot be loaded (the loader has
// reported it): the picture before and its texture stay, and the page stays.
bool galleryOpenPicture(int32_t g);

// Where the fitted view draws a picture of w x h: the whole screen's width or height, centred.
struct GalleryRect {
    float x, y, w, h;
};
GalleryRect galleryFittedRect(uint32_t w, uint32_t h);
