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
Picture parallaxPicture(int level, bool simple);

// The renderer's own pictures.
// The flame sprite of the plain path, and the sheet the flame post effect samples (red channel).
Picture flameSheetPicture();
Picture flameTonguesPicture();
Picture checkpointRingPicture();
Picture paperTexturePicture();
Picture filmGrainPicture();
Picture loadingPicture(int language, bool second);

// Menu pictures of one language.
Picture controllersPicture();
Picture globalAtlasPicture(int language);
Picture mainAtlasPicture(int language);
Picture selectionAtlasPicture(int language);
Picture ripPicture(int language);
// Whole pages of one language: the instruction pages 0 to 2, the credits page and the novice ending.
Picture instructionPagePicture(int page, int language);
Picture creditsPagePicture(int language);
Picture easyEndPagePicture(int language);
Picture optionsBackPicture(int language);
Picture optionsAtlasPicture(int language);
Picture extrasAtlasPicture(int language);
Picture tutorialSheetPicture(int language);
// Gallery picture g (0 to 18), as Gallery/g_%d.jpg holds it.
Picture galleryPicture(int g);
