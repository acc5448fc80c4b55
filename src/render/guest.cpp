// The bonus levels' sprite sets: rows of the frame table, shared textures and interface colours swapped in
// place at a level start, and put back from the copies and kept texels.
#include "render/guest.h"

#include "render/frames.h"
#include "render/gldevice.h"
#include "render/guestsets.h"
#include "render/image.h"
#include "shell/config.h"
#include "shell/log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int32_t CURRENT_GUEST_STATE = 0;

float PintsColour[4], ScoreColour[4], ComboColour[4], EPtextColour[4], EPtotalColour[4], ReplayColour[4];

namespace {

struct Rgba {
    float c[4];
};
constexpr Rgba rgb(int r, int g, int b, float a = 1.0f) { return {{r / 255.0f, g / 255.0f, b / 255.0f, a}}; }

// The six colours of one set, in the order of the globals.
struct ColourSet {
    Rgba pints, score, combo, epText, epTotal, replay;
};
constexpr ColourSet NORMAL_COLOURS = {rgb(147, 70, 60), rgb(232, 219, 187, 0.75f), rgb(255, 0, 0),
                                      rgb(155, 45, 37), rgb(44, 41, 34),           rgb(50, 47, 38)};
// Levels 12, 13 and 14; 15 and 16 keep the normal colours.
constexpr ColourSet BONUS_COLOURS[3] = {
    {rgb(255, 255, 255), rgb(255, 255, 255, 0.75f), rgb(252, 231, 147), rgb(255, 255, 255), rgb(252, 231, 147),
     rgb(255, 253, 255)},
    {rgb(78, 184, 245), rgb(78, 184, 245, 0.75f), rgb(244, 77, 213), rgb(78, 184, 245), rgb(244, 77, 213),
     rgb(80, 78, 239)},
    {rgb(0, 0, 0), rgb(0, 0, 0, 0.75f), rgb(255, 0, 0), rgb(0, 0, 0), rgb(1, 0, 0), rgb(0, 0, 0)},
};

// Each texture's picture per bonus level 12..16; null: the normal picture, put back from its kept texels.
struct TextureFiles {
    bool languageFolder;
    const char* files[GUEST_LEVELS];
};
constexpr TextureFiles TEXTURE_FILES[GUEST_TEXTURE_COUNT] = {
    {false,
     {"Content/LevelSpecific/effect_sheet12.png", "Content/LevelSpecific/effect_sheet13.png",
      "Content/LevelSpecific/effect_sheet14.png", nullptr, nullptr}},
    {true,
     {"LevelSpecific/hudDetails12.png", "LevelSpecific/hudDetails13.png", "LevelSpecific/hudDetails14.png",
      "LevelSpecific/hudDetails15.png", "LevelSpecific/hudDetails16.png"}},
    {false,
     {"Content/LevelSpecific/hudFrame12.png", "Content/LevelSpecific/hudFrame13.png",
      "Content/LevelSpecific/hudFrame14.png", nullptr, nullptr}},
    {false,
     {"Content/LevelSpecific/tileset-image12.png", "Content/LevelSpecific/tileset-image13.png",
      "Content/LevelSpecific/tileset-image14.png", nullptr, "Content/LevelSpecific/tileset-image16.png"}},
    {false,
     {"Content/LevelSpecific/tileset-outline12.png", "Content/LevelSpecific/tileset-outline13.png",
      "Content/LevelSpecific/tileset-outline14.png", nullptr, "Content/LevelSpecific/tileset-outline16.png"}},
    {false,
     {"Content/LevelSpecific/particle_sheet12.png", "Content/LevelSpecific/particle_sheet13.png",
      "Content/LevelSpecific/particle_sheet14.png", nullptr, nullptr}},
    {true, {"LevelSpecific/ranks12.png", "LevelSpecific/ranks13.png", "LevelSpecific/ranks14.png", nullptr, nullptr}},
};

// What each owner has named: its texture and the normal texels at the texture's size.
struct KeptTexture {
    unsigned int texture;
    const uint8_t* texels;
    int32_t width, height;
    void (*changed)(const uint8_t* texels, int32_t width, int32_t height);
};
KeptTexture kept[GUEST_TEXTURE_COUNT];

void setColours(const ColourSet& s)
{
    const std::pair<float*, const Rgba*> targets[] = {{PintsColour, &s.pints},     {ScoreColour, &s.score},
                                                      {ComboColour, &s.combo},     {EPtextColour, &s.epText},
                                                      {EPtotalColour, &s.epTotal}, {ReplayColour, &s.replay}};
    for (const auto& t : targets)
        memcpy(t.first, t.second->c, sizeof t.second->c);
}

// The colours start as the normal ones.
struct InitialColours {
    InitialColours() { setColours(NORMAL_COLOURS); }
} initialColours;

void putBackNormal(const KeptTexture& k)
{
    if (!k.texture || !k.texels)
        return;
    GLDevice.glBindTexture(GL_TEXTURE_2D, k.texture);
    GLDevice.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, k.width, k.height, GL_RGBA, GL_UNSIGNED_BYTE, k.texels);
    if (k.changed)
        k.changed(k.texels, k.width, k.height);
}

const KeptTexture* keptFor(unsigned int texture)
{
    for (const KeptTexture& k : kept)
        if (k.texture && k.texture == texture)
            return &k;
    return nullptr;
}

} // namespace

void guestKeepTexture(int which, unsigned int texture, const uint8_t* texels, int32_t width, int32_t height,
                      void (*changed)(const uint8_t* texels, int32_t width, int32_t height))
{
    if (which < 0 || which >= GUEST_TEXTURE_COUNT)
        return;
    kept[which] = texture && texels && width > 0 && height > 0 ? KeptTexture{texture, texels, width, height, changed}
                                                               : KeptTexture{0, nullptr, 0, 0, nullptr};
}

void guestSetFramesHelper(int guestType, int liveType)
{
    if (guestType < 0 || guestType >= FR_MAX_TYPES || liveType < 0 || liveType >= FR_MAX_TYPES)
        return;
    for (int a = 0; a < AN_ACTION_MAX; a++)
        for (int side = 0; side < 2; side++) {
            if (!frameOrgDL[guestType][a][side])
                continue; // the guest has no frames here: the kind keeps its own
            frameDL[liveType][a][side] = frameOrgDL[guestType][a][side];
            frames[liveType][a] = framesOrg[guestType][a];
            framesLen[liveType][a] = framesLenOrg[guestType][a];
        }
}

void guestSetImage(unsigned int texture, const char* folder, const char* name)
{
    if (!texture)
        return;
    uint8_t* texels;
    int32_t w, h, tw, th;
    if (renderLoadImage(&texels, &w, &h, folder, name, &tw, &th))
        return; // reported by the loader; the texture keeps its picture
    // A picture larger than the texture would be refused whole by GL and leave the old one: it is clipped to
    // the texture when its size is known.
    int32_t uw = tw, uh = th;
    const uint8_t* upload = texels;
    std::vector<uint8_t> clipped;
    if (const KeptTexture* k = keptFor(texture); k && (tw != k->width || th != k->height)) {
        char text[256];
        snprintf(text, sizeof text, "%s%s is %dx%d, its texture %dx%d", folder, name, tw, th, k->width, k->height);
        logmsg("Bonus picture of another size:", text);
        uw = tw < k->width ? tw : k->width;
        uh = th < k->height ? th : k->height;
        if (uw < tw) {
            clipped.resize((size_t)uw * (size_t)uh * 4);
            for (int32_t row = 0; row < uh; row++)
                memcpy(&clipped[(size_t)row * (size_t)uw * 4], texels + (size_t)row * (size_t)tw * 4, (size_t)uw * 4);
            upload = clipped.data();
        }
    }
    GLDevice.glBindTexture(GL_TEXTURE_2D, texture);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    GLDevice.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    GLDevice.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, uw, uh, GL_RGBA, GL_UNSIGNED_BYTE, upload);
    if (const KeptTexture* k = keptFor(texture); k && k->changed)
        k->changed(upload, uw, uh);
    free(texels);
}

void guestSetFrames(int level)
{
    if (level == CURRENT_GUEST_STATE)
        return;
    // Every row back to the loaded table first, so nothing of another set survives.
    memcpy(frameDL, frameOrgDL, sizeof frameDL);
    memcpy(frames, framesOrg, sizeof frames);
    memcpy(framesLen, framesLenOrg, sizeof framesLen);
    if (level == 0) {
        setColours(NORMAL_COLOURS);
        for (const KeptTexture& k : kept)
            putBackNormal(k);
    } else if (level >= GUEST_FIRST_LEVEL && level <= GUEST_LAST_LEVEL) {
        int set = level - GUEST_FIRST_LEVEL;
        const GuestSet& guests = guestSet(level);
        for (int i = 0; i < guests.count; i++)
            guestSetFramesHelper(guests.pairs[i].guest, guests.pairs[i].live);
        setColours(set < 3 ? BONUS_COLOURS[set] : NORMAL_COLOURS);
        for (int t = 0; t < GUEST_TEXTURE_COUNT; t++) {
            const char* file = TEXTURE_FILES[t].files[set];
            if (file)
                guestSetImage(kept[t].texture, TEXTURE_FILES[t].languageFolder ? LANG_DIR : "", file);
            else
                putBackNormal(kept[t]);
        }
    }
    CURRENT_GUEST_STATE = level;
}
