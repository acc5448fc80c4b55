// The pictures of the content tree. Those drawn in the book style (style.h, typeset.h) are ink on paper in both
// languages; the others are still placeholders drawn so that a screenshot can be read: each rectangle the game
// addresses is outlined, numbered and filled in its own colour, and pages say what they are.
#pragma once

#include "content/writers.h"
#include "render/atlasrect.h"

#include <vector>

// An atlas at least minWidth x minHeight and large enough for every rectangle. Each rectangle is filled in its
// own colour, outlined and numbered with its index in the list; larger ones are drawn first so that pieces lying
// on others stay visible. `seed` varies the colours (a language or a bonus-level set).
Picture drawAtlas(const std::vector<AtlasRect>& rects, int minWidth, int minHeight, int seed,
                  uint32_t background = 0x303030ffu);
// A page drawn whole: a frame, the title in large letters and a number.
Picture drawPage(int width, int height, const char* title, int number, int seed);

// Level pictures; `set` is 0 for the normal pictures or a bonus level's number (12 to 16).
Picture particleSheetPicture(int set);
Picture effectSheetPicture(int set);
Picture tilesetPicture(int set);
Picture tilesetOutlinePicture(int set);
Picture hudFramePicture(int set);
Picture hudDetailsPicture(int set, int language);
Picture ranksPicture(int set, int language);
Picture badgeAtlasPicture();
Picture labelAtlasPicture();

// The renderer's own pictures.
// The flame sprite of the plain path, and the sheet the flame post effect samples (red channel).
Picture flameSheetPicture();
Picture flameTonguesPicture();
Picture checkpointRingPicture();
Picture paperTexturePicture();
Picture filmGrainPicture();
Picture loadingPicture(int language, bool second);

// Gallery picture 0 to 18 (17 tall, 18 very wide), as the extras show it. Each is drawn once until
// forgetGalleryPictures, which every build calls first, so that each build draws its own.
Picture galleryPicture(int index);
void forgetGalleryPictures();

// Menu pictures of one language.
Picture controllersPicture();
Picture globalAtlasPicture(int language);
Picture mainAtlasPicture(int language);
Picture selectionAtlasPicture(int language);
// The selection atlas in two steps: what both languages share, then one language's words over it.
Picture selectionAtlasArt();
Picture selectionAtlasPicture(const Picture& art, int language);

// The level pages of one language, each also in two steps (the art both languages share, then the words).
// A level's title card (scr_start_lv%d).
Picture titleCardArt(int level);
Picture titleCardPicture(const Picture& art, int level, int language);
// A level's results page (scr_end_lv%d), or the second one after the last chapter of a part (scr_end_b_lv%d).
Picture endPageArt(int level, bool second);
Picture endPagePicture(const Picture& art, int level, int language, bool second);
Picture ripPicture(int language);
// Whole pages of one language: the instruction pages 0 to 2, the credits page and the novice ending.
Picture instructionPagePicture(int page, int language);
Picture creditsPagePicture(int language);
Picture easyEndPagePicture(int language);
Picture optionsBackPicture(int language);
Picture optionsAtlasPicture(int language);
Picture extrasAtlasPicture(int language);
Picture tutorialSheetPicture(int language);
