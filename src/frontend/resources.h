// The menus' resources: the pictures loaded into their textures, every display list cut from them and the
// intro video, made once at start-up and released once at exit.
#pragma once

// Reads the in-game text tables, loads the pictures, makes the blank pages, builds every list and starts the
// intro video. The first picture that fails to load stops it there (the loader has reported it): nothing after
// it is made and no video starts.
void initScreens();
void screensCleanup();
