// The gallery viewer and the gallery picture it shows: the opening of a picture from the extras, the fitted and
// one-to-one views with panning, and the artist's caption.
#include "frontend/gallery.h"

#include "audio/sound.h"
#include "frontend/drawing.h"
#include "frontend/extraslists.h"
#include "frontend/extrasstate.h"
#include "frontend/menuatlas.h"
#include "frontend/screens.h"
#include "frontend/textures.h"
#include "render/gldevice.h"
#include "render/image.h"
#include "render/text.h"
#include "render/tilemap.h"
#include "shell/inputstate.h"

#include <cstdio>
#include <cstdlib>

int32_t GAL_MAG_FLAG = 0;
int32_t GAL_MENU_FLAG = 1;
float galleryPosX = 0.0f, galleryPosY = 0.0f;
uint32_t galleryWidth = 0, galleryHeight = 0;

// One artist may have drawn several pictures (their panels in the extras atlas are shared too).
const char* const galleryName[GALLERY_PICTURES] = {
    "Ada Winterbourne",  "Bram Okonkwo-Hale", "Celia Moravec", "Celia Moravec",    "Bram Okonkwo-Hale",
    "Dario Lindqvist",   "Esme Tanaka-Reyes", "Fen Abernathy", "Greta Solberg",    "Hollis Varga",
    "Iris Nakamura",     "Jonah Pelletier",   "Kira Halloway", "Lev Marchetti",    "Mina Osei",
    "Bram Okonkwo-Hale", "Bram Okonkwo-Hale", "Nils Ferreira", "Odile Castellane",
};
const char* const galleryUrl[GALLERY_PICTURES] = {
    "winterbourne.example.org", "okonkwohale.example.org", "moravec.example.org",     "moravec.example.org",
    "okonkwohale.example.org",  "lindqvist.example.org",   "tanakareyes.example.org", "abernathy.example.org",
    "solberg.example.org",      "varga.example.org",       "nakamura.example.org",    "pelletier.example.org",
    "halloway.example.org",     "marchetti.example.org",   "osei.example.org",        "okonkwohale.example.org",
    "okonkwohale.example.org",  "ferreira.example.org",    "castellane.example.org",
};

bool galleryOpenPicture(int32_t g)
{
    GAL_MAG_FLAG = 0;
    GAL_MENU_FLAG = 1;
    if (g < 0 || g >= GALLERY_PICTURES)
        return false;
    // Loaded into temporaries first: a picture that fails leaves the one before, and its texture name, as they
    // were, so no name is ever deleted twice.
    char name[64];
    snprintf(name, sizeof name, "Content/Gallery/g_%d.jpg", g);
    uint8_t* texels = nullptr;
    int32_t w = 0, h = 0, tw = 0, th = 0;
    if (renderLoadImage(&texels, &w, &h, "", name, &tw, &th) != 0)
        return false;
    if (w <= 0 || h <= 0 || tw <= 0 || th <= 0) {
        free(texels);
        return false;
    }
    if (galleryGL)
        GLDevice.glDeleteTextures(1, &galleryGL);
    galleryGL = renderMakeAtlasTexture(texels, tw, th);
    // The one texture of the menus drawn smoothed: the fitted view scales it.
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    free(texels);
    galleryWidth = (uint32_t)w;
    galleryHeight = (uint32_t)h;
    playSound[SND_MENU_SELECTED] = 1;
    pageFlipTo(SCREEN_GALLERY);
    return true;
}

GalleryRect galleryFittedRect(uint32_t w, uint32_t h)
{
    if (w == 0 || h == 0)
        return {0, 0, 0, 0};
    // In floating point: the screen's own aspect is 1280 / 720, and a wider picture is letterboxed.
    const float a = (float)w / (float)h;
    float fw = 720.0f * a, fh = 720.0f;
    if (a > 1.7777778f) {
        fw = 1280.0f;
        fh = 1280.0f / a;
    }
    return {(1280.0f - fw) / 2.0f, (720.0f - fh) / 2.0f, fw, fh};
}

// One axis of the one-to-one view: 25 units a step in the held direction, no further than the picture's edges;
// a picture smaller than the screen keeps its far edge on the screen's.
static float pan(float pos, int32_t move, uint32_t size, float screen)
{
    float p = pos - 25.0f * (float)move;
    if (p > 0.0f)
        p = 0.0f;
    const float least = screen - (float)size; // signed: negative for a picture larger than the screen
    if (p < least)
        p = least;
    return p;
}

void updateGallery()
{
    const int32_t m = GAL_MAG_FLAG;
    if (m != 0 && in_cur) {
        galleryPosX = pan(galleryPosX, in_cur->moveX, galleryWidth, 1280.0f);
        galleryPosY = pan(galleryPosY, in_cur->moveY, galleryHeight, 720.0f);
    }
    if (menuAcceptFlag) {
        playSound[SND_MENU_SELECTED] = 1;
        if (m == 0)
            galleryPosX = galleryPosY = 0.0f; // the one-to-one view starts at the top-left corner
        GAL_MAG_FLAG = m == 0 ? 1 : 0;
    } else if (menuOtherFlag) {
        playSound[SND_MENU_SELECTED] = 1;
        GAL_MENU_FLAG = GAL_MENU_FLAG ? 0 : 1;
    } else if (menuCancelFlag) {
        playSound[SND_MENU_SELECTED] = 1;
        pageBackTo(SCREEN_EXTRAS);
    }
}

void renderGallery()
{
    const AtlasRect& p = GLOBAL_PLAIN_PAGE;
    GLDevice.glBindTexture(GL_TEXTURE_2D, globalGL);
    addImagePart((uint32_t)globalWidth, (uint32_t)globalHeight, (float)p.x, (float)p.y, (float)p.w, (float)p.h, 0, 0,
                 1280, 720);
    if (galleryGL && galleryWidth && galleryHeight) {
        GLDevice.glBindTexture(GL_TEXTURE_2D, galleryGL);
        if (GAL_MAG_FLAG) {
            addImagePart(1, 1, 0, 0, 1, 1, galleryPosX, galleryPosY, (float)galleryWidth, (float)galleryHeight);
        } else {
            const GalleryRect r = galleryFittedRect(galleryWidth, galleryHeight);
            GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            addImagePart(1, 1, 0, 0, 1, 1, r.x, r.y, r.w, r.h);
            GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
    }
    GLDevice.glBindTexture(GL_TEXTURE_2D, extraGL);
    if (GAL_MENU_FLAG == 1) {
        const int g = EXTRA_GAL_INDEX >= 0 && EXTRA_GAL_INDEX < GALLERY_PICTURES ? EXTRA_GAL_INDEX : 0;
        GLDevice.glCallList(galleryMenuDL[extrasGlyphSet()]);
        renderText(0, galleryName[g], extraGL, 107, 80, 0, 0, 0, 1, 0.5f);
        renderText(0, galleryUrl[g], extraGL, 107, 97, 0, 0, 0, 1, 0.5f);
    }
}
