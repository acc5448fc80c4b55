// The menus' resources: the pictures loaded into their textures, every display list cut from them and the
// intro video, made once at start-up and released once at exit.
#pragma once
#include <cstdint>

// Reads the in-game text tables, loads the pictures, makes the blank pages, builds every list and starts the
// intro video. The first picture that fails to load stops it there (the loader has reported it): nothing after
// it is made and no video starts.
void initScreens();
// Asks for initScreens' pictures to be decoded ahead, while the loading pictures show.
void screensPrefetch();
void screensCleanup();
// Loads a picture of the language folder into the top-left corner of an existing page texture of pageW x
// pageH texels, leaving the rest; a part beyond the page is left out. False, with the texture unchanged, when
// the picture cannot be loaded (the loader has reported it).
bool screenLoadPage(unsigned int texture, int32_t pageW, int32_t pageH, const char* name);
