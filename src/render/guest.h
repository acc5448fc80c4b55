// The bonus levels' sprite sets, interface pictures and colours, swapped in place over the normal ones at a
// level start and put back the same way.
#pragma once
#include <cstdint>

// The level whose set is in force, 0 for the normal set.
extern int32_t CURRENT_GUEST_STATE;

// Interface colours (RGBA), read by the score pop-ups, the HUD and the results page.
extern float PintsColour[4];
extern float ScoreColour[4];
extern float ComboColour[4];
extern float EPtextColour[4];
extern float EPtotalColour[4];
extern float ReplayColour[4];

// The shared textures a bonus level overwrites in place.
enum GuestTexture : int {
    GUEST_EFFECTS,     // the effect sheet
    GUEST_HUD_DETAILS, // the HUD atlas (language folder)
    GUEST_HUD_FRAME,
    GUEST_MAP_IMAGE, // the tileset's pictures
    GUEST_MAP_OUTLINE,
    GUEST_PARTICLE,
    GUEST_RANK, // the rank letters (language folder)
    GUEST_TEXTURE_COUNT
};

// The owner of one of those textures tells which texture it is and keeps its normal texels, at the texture's
// own size, for as long as it says; the normal picture is put back from them. A texture nobody has named
// (texture 0) is left alone. Its owner names it again with 0 when it deletes the texture or the texels.
// changed, when given, is told the texels of every picture put into the texture afterwards (the normal ones
// again included).
void guestKeepTexture(int which, unsigned int texture, const uint8_t* texels, int32_t width, int32_t height,
                      void (*changed)(const uint8_t* texels, int32_t width, int32_t height) = nullptr);

// Applies the set of a level: 0 the normal set, 12..16 a bonus level's; the same level again does nothing.
void guestSetFrames(int level);
// Copies the rows of guest frame type guestType over those of liveType, action by action where the guest
// has frames.
void guestSetFramesHelper(int guestType, int liveType);
// Overwrites a texture with baseDirectory() + folder + name. A picture that does not load leaves the texture
// as it was (the loader reports it); one of another size than a kept texture is clipped to it and logged.
void guestSetImage(unsigned int texture, const char* folder, const char* name);
